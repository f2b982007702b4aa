// CVXFFontManager: measures and draws text from glyph fonts, runs of
// consecutive blobs in the global blob table, one per character in the order
// of the manager's glyph-order string. A glyph font is named by the global
// blob id of its first glyph; character i of the order is drawn with blob
// font + i. Texts and the order are UTF-8 and are worked on whole character
// by whole character; positions, counts and lengths are byte offsets into
// the text, always at the start of a character. The image of a character is
// found through one program-wide glyph cache, which holds one font at a
// time. A glyph font may come with a glyph metrics resource ("vGLM", id =
// the font id): then each character advances the pen by the typeface's own
// advance and kerning, not by its picture's width, and its picture, which
// holds the outline and shadow, is drawn where the typeface places the ink,
// reaching into its neighbours' room. A font id registered as a core VXFont
// is measured and drawn with that font instead. The game derives its own
// font manager from this one.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "KOR/vx_types.h"
#include "VXF/vxf_object.h"

class CVXFGraphics;
class VXBlob;

// Forgets the font the glyph cache holds and every entry (tests start many
// times).
void vxfResetGlyphCache();

class CVXFFontManager : public CVXFObject {
 public:
  enum : UInt16 { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };

  // Kind 5 with every field clear; clears the glyph cache's entries.
  explicit CVXFFontManager(CVXFObject* parent);
  ~CVXFFontManager() override;

  // Takes the application's graphics facade and the glyph-order string (not
  // copied; it must outlive the manager): 0, or -50 without an application,
  // a graphics facade or a string.
  virtual VXStatus init(const char* glyphOrder);
  // Back to the constructed state (the glyph cache is left alone); 0.
  virtual VXStatus reset();
  // Pixels between lines and around text in boxes.
  virtual Int16 lineGap() { return 2; }
  virtual Int16 textMargin() { return 2; }
  // The height of the font's first glyph.
  virtual UInt16 fontHeight(UInt16 fontId);
  // Added after every character that has a glyph: 1, and 0 for a font with
  // glyph metrics, whose advances hold the typeface's own spacing.
  virtual Int16 letterSpacing(UInt16 fontId);
  // The width of the font's first glyph, or the space advance of its glyph
  // metrics.
  virtual Int16 spaceWidth(UInt16 fontId, UInt16 ignored);

  // The glyph of the character c (a code point), or null: spaces and
  // characters missing from the glyph order. A letter missing from the order
  // falls back to its other case.
  VXBlob* getGlyph(UInt32 c, UInt16 fontId);
  // How far the character moves the pen: its advance (the picture's width
  // without glyph metrics). A character without a glyph measures as the
  // font's first glyph, a space as spaceWidth.
  Int16 charWidth(UInt32 c, UInt16 fontId);
  // The pen adjustment between the characters a and b that follow each
  // other (0 without a kerning pair for them).
  Int16 kerning(UInt32 a, UInt32 b, UInt16 fontId);
  // 1 when a glyph was drawn (mirrored left to right when mirror is set),
  // with the pen at x: the picture lies where the font places it from the
  // pen.
  Int16 drawChar(UInt32 c, Int16 x, Int16 y, UInt8 mirror, UInt16 fontId, UInt8 alpha);
  // The width of the characters within the first maxChars bytes (a
  // character cut by the limit does not count), letter spacing included.
  UInt16 textWidth(const char* text, UInt16 fontId, UInt16 maxChars);
  // Where a line starts in a box of boxWidth: align 1 centre, 2 right, else
  // left; 0 for a text wider than the box.
  Int16 alignOffset(const char* text, Int16 boxWidth, UInt16 align, UInt16 fontId);
  // How many bytes of whole characters before position n fit into maxWidth
  // when the text is shown up to there.
  Int16 fitFromEnd(const char* text, Int16 n, Int16 maxWidth, UInt16 fontId, UInt8 breakAnywhere);
  // How many bytes from position start form the next line of at most
  // maxWidth pixels: up to a newline, else up to the last space before the
  // overflow; never part of a character. width (when given) receives the
  // measured width.
  Int16 lineLength(const char* text, Int16 start, Int16 maxWidth, UInt16 fontId, UInt8 breakAnywhere,
                   UInt16* width);
  // The size of the text wrapped into maxWidth, until its height reaches
  // maxHeight; size's x and y are not touched. longestLine is in bytes, the
  // room a copy of the longest line needs without its terminator.
  void measureWrapped(const char* text, UInt16 fontId, Int16 maxWidth, VXRect* size, UInt16* longestLine,
                      UInt16* lineCount, UInt16 maxHeight);
  // One line, aligned in a box of boxWidth; nothing where the screen is not
  // dirty. Straight quotes alternate between an opening (mirrored) and a
  // closing form.
  void drawText(const char* text, Int16 x, Int16 y, Int16 boxWidth, UInt16 align, UInt16 fontId, UInt16 alpha);
  // The text wrapped into lines of boxWidth from y down; the last line drawn
  // is the one whose top reaches y + boxHeight.
  void drawTextInBox(const char* text, Int16 x, Int16 y, Int16 boxWidth, Int16 boxHeight, UInt16 align,
                     UInt16 fontId, UInt16 alpha);

  const char* glyphOrder() const { return m_glyphOrder; }
  // The characters of the glyph order: the font's glyphs run from font to
  // font + glyphCount() - 1.
  UInt16 glyphCount() const { return m_glyphCount; }
  CVXFGraphics* graphics() const { return m_graphics; }

 protected:
  const char* m_glyphOrder = nullptr;
  UInt16 m_upperStart = 0;
  UInt16 m_lowerStart = 0;
  UInt16 m_digitStart = 0;
  UInt16 m_otherStart = 0;
  UInt8 m_hasUpper = 0;
  UInt8 m_hasLower = 0;
  UInt8 m_hasDigit = 0;
  UInt8 m_hasOther = 0;
  UInt16 m_glyphCount = 0;
  CVXFGraphics* m_graphics = nullptr;

 private:
  // A font's glyph metrics, read once from its vGLM resource; present is 0
  // for a font without one (or with a malformed one), which is set with its
  // pictures' widths.
  struct GlyphMetrics {
    UInt8 present = 0;
    Int16 space = 0;
    std::vector<Int16> left;
    std::vector<Int16> advance;
    std::unordered_map<UInt32, Int16> kerning;  // first << 16 | second position
  };
  const GlyphMetrics& metricsOf(UInt16 fontId);
  // The advance of the glyph at position index of the order (its picture's
  // width without metrics) and where its picture starts from the pen.
  Int16 glyphAdvance(UInt16 fontId, Int32 index);
  Int16 glyphLeft(UInt16 fontId, Int32 index);
  // The position in the order of c's glyph, or -1.
  Int32 glyphIndex(UInt32 c, UInt16 fontId);
  // The character's width plus the letter spacing when it has a glyph.
  UInt16 advance(UInt32 c, UInt16 fontId, Int16 spacing);
  // The position of c in the glyph order from its class's start, or -1.
  Int32 findInOrder(UInt32 c) const;
  void clearFields();

  // The glyph order decoded, one code point per glyph.
  std::u32string m_orderCodes;
  std::map<UInt16, GlyphMetrics> m_metrics;
};
