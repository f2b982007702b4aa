// The font manager over glyph fonts in a surfaceless context: glyph lookup
// with its case fallbacks, measuring, line breaking and wrapping in tables of
// cases, and the pixels of drawn text; UTF-8 texts in a font whose glyphs
// each have a colour of their own, and a core font under a font id.
#include "VXF/vxf_font_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOR/vx_app_config.h"
#include "KOR/vx_blob_set.h"
#include "KOR/vx_font.h"
#include "KOR/vx_graphics_pipe_opengles.h"
#include "KOR/vx_text.h"
#include "support/vxf_fwdraw_support.h"

namespace {

const VXTestRGBA kWhite = 0xFFFFFFFF;
const VXTestRGBA kBlack = 0x000000FF;
const VXTestRGBA kRed = 0xFF0000FF;
const UInt32 kSetType = vxFourCC("vBST");

// Font 100: every glyph 4 x 6, so a letter advances 5 (with its spacing)
// and a space 4 (the first glyph's width, no spacing).
const char kOrder[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!?-'\"";
const UInt16 kFont = 100;
const UInt16 kQuoteIndex = 41;  // position of ' in kOrder; " follows

// Font 200 for the glyph order "ABC": widths 3, 4 and 5.
const UInt16 kSmallFont = 200;

class FontManagerTest : public VXFDrawTest {
 protected:
  void SetUp() override {
    VXFDrawTest::SetUp();
    if (HasFatalFailure()) return;
    const std::string order = kOrder;
    // The quotes are white with a red left column, so a mirrored one shows
    // its red column on the right.
    std::vector<UInt8> atlas = vxTestSolid(UInt32(order.size() * 4), 6, kWhite);
    for (UInt32 q = kQuoteIndex; q < order.size(); ++q)
      for (UInt32 y = 0; y < 6; ++y) vxTestSetPixel(atlas, UInt32(order.size() * 4), q * 4, y, kRed);
    std::vector<VXBlobDesc> blobs;
    for (size_t i = 0; i < order.size(); ++i) blobs.push_back(vxTestBlob(UInt16(kFont + i), 4, 6, UInt16(i * 4), 0));
    m_source->put(kSetType, 1,
                  vxTestBlobSet(atlas, UInt16(order.size() * 4), 6, vxPixelRGBA8888, blobs));
    m_source->put(kSetType, 2, vxfFwdrawBlockSet(kSmallFont, {3, 4, 5}, 6, kWhite));
    ASSERT_EQ(m_graphics->loadBlobSet(1, 0, 0), 0);
    ASSERT_EQ(m_graphics->loadBlobSet(2, 0, 0), 0);
    m_fonts = new CVXFFontManager(m_app);
    m_app->m_fontManager = m_fonts;
    ASSERT_EQ(m_fonts->init(kOrder), 0);
  }

  // Counts white (or red) pixels in a column range of the frame.
  int lit(int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (pixel(x, y) != kBlack) ++n;
    return n;
  }

  CVXFFontManager* m_fonts = nullptr;
};

TEST_F(FontManagerTest, InitNeedsAnApplicationWithGraphicsAndAGlyphOrder) {
  CVXFFontManager orphan(nullptr);
  EXPECT_EQ(orphan.init(kOrder), vxErrNoContext);
  CVXFApplication bare;
  CVXFFontManager noGraphics(&bare);
  EXPECT_EQ(noGraphics.init(kOrder), vxErrNoContext);
  CVXFFontManager noOrder(m_app);
  EXPECT_EQ(noOrder.init(nullptr), vxErrNoContext);
  CVXFFontManager empty(m_app);
  EXPECT_EQ(empty.init(""), 0);
  EXPECT_EQ(empty.getGlyph('A', kFont), nullptr);
  EXPECT_EQ(m_fonts->lineGap(), 2);
  EXPECT_EQ(m_fonts->textMargin(), 2);
  EXPECT_EQ(m_fonts->graphics(), m_graphics);
}

TEST_F(FontManagerTest, LettersFallBackToTheOtherCase) {
  CVXFFontManager abc(m_app);
  ASSERT_EQ(abc.init("ABC"), 0);
  EXPECT_EQ(abc.getGlyph('b', kSmallFont), m_graphics->getBlob(kSmallFont + 1)) << "the upper-case glyph";
  EXPECT_EQ(abc.charWidth('b', kSmallFont), 4);
  EXPECT_EQ(abc.charWidth('C', kSmallFont), 5);
  // Missing characters measure as wide as the first glyph and have no image;
  // a space measures the space width.
  EXPECT_EQ(abc.getGlyph('z', kSmallFont), nullptr);
  EXPECT_EQ(abc.charWidth('z', kSmallFont), 3);
  EXPECT_EQ(abc.getGlyph(' ', kSmallFont), nullptr);
  EXPECT_EQ(abc.charWidth(' ', kSmallFont), 3);

  CVXFFontManager lower(m_app);
  ASSERT_EQ(lower.init("abc"), 0);
  EXPECT_EQ(lower.getGlyph('C', kSmallFont), m_graphics->getBlob(kSmallFont + 2)) << "the lower-case glyph";
}

TEST_F(FontManagerTest, AGlyphPlacedFirstInTheOrderIsFound) {
  CVXFFontManager punct(m_app);
  ASSERT_EQ(punct.init("!AB"), 0);
  EXPECT_EQ(punct.getGlyph('!', kSmallFont), m_graphics->getBlob(kSmallFont));
  EXPECT_EQ(punct.getGlyph('B', kSmallFont), m_graphics->getBlob(kSmallFont + 2));
}

TEST_F(FontManagerTest, SwitchingFontsRefillsTheCache) {
  CVXFFontManager abc(m_app);
  ASSERT_EQ(abc.init("ABC"), 0);
  EXPECT_EQ(abc.charWidth('C', kSmallFont), 5);
  EXPECT_EQ(abc.charWidth('C', kFont), 4) << "the same character of another font";
  EXPECT_EQ(abc.charWidth('C', kSmallFont), 5);
}

TEST_F(FontManagerTest, TextWidthAddsSpacingAfterGlyphsOnly) {
  struct Case {
    const char* text;
    UInt16 maxChars;
    UInt16 width;
  } cases[] = {
      {"ABC", 0, 0},        // no characters asked for
      {"", 10, 0},          // empty
      {"ABC", 0xFFFF, 15},  // three letters of 4 plus spacing 1
      {"ABCDE", 3, 15},     // only the first three count
      {"A B", 0xFFFF, 14},  // a space: 4, no spacing
      {"A~", 0xFFFF, 9},    // no glyph for ~: the first glyph's width, no spacing
      {"a\nb", 0xFFFF, 14}, // a newline is measured like any character without a glyph
  };
  for (const Case& c : cases)
    EXPECT_EQ(m_fonts->textWidth(c.text, kFont, c.maxChars), c.width) << '"' << c.text << "\" " << c.maxChars;
}

TEST_F(FontManagerTest, AlignOffsetsPlaceTheLineInItsBox) {
  struct Case {
    const char* text;
    Int16 box;
    UInt16 align;
    Int16 offset;
  } cases[] = {
      {"AB", 30, 0, 0},  {"AB", 30, 1, 10}, {"AB", 30, 2, 20}, {"AB", 31, 1, 10}, {"AB", 30, 7, 0},
      {"ABCDEFG", 30, 0, 0}, {"ABCDEFG", 30, 1, 0}, {"ABCDEFG", 30, 2, 0},  // wider than the box
  };
  for (const Case& c : cases)
    EXPECT_EQ(m_fonts->alignOffset(c.text, c.box, c.align, kFont), c.offset)
        << '"' << c.text << "\" box " << c.box << " align " << c.align;
}

TEST_F(FontManagerTest, LineLengthBreaksBeforeTheLastSpace) {
  struct Case {
    const char* text;
    Int16 start, maxWidth;
    UInt8 breakAnywhere;
    Int16 length;
    UInt16 width;
  } cases[] = {
      {"one two", 0, 29, 0, 3, 34},       // room for six: the line ends before the space
      {"one two", 0, 29, 1, 5, 34},       // anywhere: the overflowing position minus one
      {"one two", 0, 100, 0, 7, 34},      // everything fits
      {"abcdefgh", 0, 12, 0, 1, 15},      // no space: the overflowing position minus one
      {"ab\ncd", 0, 100, 0, 2, 14},       // a newline ends the line, its width included
      {"one two three", 4, 100, 0, 9, 44},
      {"one two three", 4, 12, 1, 1, 15},  // counted from the start
      {"abc", 3, 10, 0, 0, 0},            // at the end
      {"", 0, 10, 0, 0, 0},
  };
  for (const Case& c : cases) {
    UInt16 width = 0xEEEE;
    EXPECT_EQ(m_fonts->lineLength(c.text, c.start, c.maxWidth, kFont, c.breakAnywhere, &width), c.length)
        << '"' << c.text << "\" from " << c.start << " in " << c.maxWidth;
    if (*c.text) {
      EXPECT_EQ(width, c.width) << '"' << c.text << "\" from " << c.start;
    }
  }
}

TEST_F(FontManagerTest, FitFromEndCountsWhatFitsBeforeAPosition) {
  struct Case {
    const char* text;
    Int16 n, maxWidth;
    UInt8 breakAnywhere;
    Int16 fit;
  } cases[] = {
      {"ab cd", 5, 100, 0, 5},  // everything fits, the terminator measured too
      {"ab cd", 5, 20, 0, 3},   // back to the space
      {"ab cd", 5, 12, 0, 1},   // no space passed: one short of the overflow
      {"ab cd", 5, 20, 1, 3},
      {"ab\ncd", 5, 100, 0, 3},  // a newline at 2 limits it to 5 - 2
      {"ab cd", 0, 100, 0, 0},
      {"ab", 40, 100, 0, 2},  // never past the terminator
  };
  for (const Case& c : cases)
    EXPECT_EQ(m_fonts->fitFromEnd(c.text, c.n, c.maxWidth, kFont, c.breakAnywhere), c.fit)
        << '"' << c.text << "\" n " << c.n << " in " << c.maxWidth;
}

TEST_F(FontManagerTest, MeasureWrappedBreaksTextIntoLines) {
  struct Case {
    const char* text;
    Int16 maxWidth;
    UInt16 maxHeight;
    Int16 width, height;
    UInt16 longest, lines;
  } cases[] = {
      {"hi", 100, 100, 11, 6, 2, 1},               // one line: its width and the spacing
      {"one two three", 40, 100, 40, 12, 7, 2},    // "one two" / "three"; the overflow counts, held to 40
      {"a\nb", 100, 100, 10, 12, 1, 2},            // the newline's width is part of the first line
      {"aa bb cc", 12, 6, 12, 6, 2, 1},            // stops once the height reaches the limit
      {"aa bb cc", 12, 100, 12, 18, 2, 3},
      {"abcdefgh", 12, 100, 12, 42, 2, 7},         // a long word breaks one short of the overflow
      {"", 100, 100, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    VXRect size = {{7, 9}, {-1, -1}};
    UInt16 longest = 99, lines = 99;
    m_fonts->measureWrapped(c.text, kFont, c.maxWidth, &size, &longest, &lines, c.maxHeight);
    EXPECT_EQ(size.extent.x, c.width) << '"' << c.text << '"';
    EXPECT_EQ(size.extent.y, c.height) << '"' << c.text << '"';
    EXPECT_EQ(longest, c.longest) << '"' << c.text << '"';
    EXPECT_EQ(lines, c.lines) << '"' << c.text << '"';
    EXPECT_EQ(size.topLeft.x, 7);
    EXPECT_EQ(size.topLeft.y, 9);
  }
  // The facade forwards to the same measurement.
  VXRect size = {};
  UInt16 longest = 0, lines = 0;
  m_graphics->measureTextWrapped("one two three", kFont, 40, &size, &longest, &lines, 100);
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(m_graphics->getFontLineHeight(kFont), 6);
  EXPECT_EQ(m_graphics->getFontBaseline(kFont), 6);
}

TEST_F(FontManagerTest, DrawTextPlacesGlyphsAndSkipsSpacesAndMissingCharacters) {
  m_graphics->drawTextInBox("A B~C", 2, 3, 60, 0, kFont, 255);
  readFrame();
  // A at 2, space 4 wide, B at 11, ~ (no glyph, 4 wide) undrawn, C at 20.
  EXPECT_EQ(lit(2, 6, 3, 9), 24);
  EXPECT_EQ(lit(6, 11, 3, 9), 0);
  EXPECT_EQ(lit(11, 15, 3, 9), 24);
  EXPECT_EQ(lit(15, 20, 3, 9), 0);
  EXPECT_EQ(lit(20, 24, 3, 9), 24);
  EXPECT_EQ(lit(0, 64, 0, 64), 72);

  // Right-aligned and cut once the pen passes the box.
  clearFrame();
  m_graphics->drawTextInBox("AB", 0, 20, 30, 2, kFont, 255);
  m_fonts->drawText("ABCDEFGHIJ", 0, 40, 12, 0, kFont, 255);
  readFrame();
  EXPECT_EQ(lit(20, 24, 20, 26), 24);
  EXPECT_EQ(lit(25, 29, 20, 26), 24);
  EXPECT_EQ(lit(0, 64, 40, 46), 3 * 24) << "pens 0, 5 and 10 lie inside 12";
}

TEST_F(FontManagerTest, StraightQuotesAlternateBetweenMirroredAndPlain) {
  m_graphics->drawTextInBox("'A\"\"B'", 0, 0, 60, 0, kFont, 255);
  readFrame();
  // Pens 0, 10, 15, 25 hold the quotes: first and third mirrored (red on the
  // right), second and fourth plain (red on the left).
  const struct {
    int pen;
    bool mirrored;
  } quotes[] = {{0, true}, {10, false}, {15, true}, {25, false}};
  for (const auto& q : quotes) {
    EXPECT_EQ(pixel(q.pen + (q.mirrored ? 3 : 0), 2), kRed) << "quote at " << q.pen;
    EXPECT_EQ(pixel(q.pen + (q.mirrored ? 0 : 3), 2), kWhite) << "quote at " << q.pen;
  }
}

TEST_F(FontManagerTest, TextBoxDrawsTheLineThatStartsOnItsBottomEdgeAndNoneBelow) {
  // One letter per line (a letter and a space do not fit into 8); lines 6 high.
  m_graphics->drawTextBlock("a b c d e", 0, 0, 8, 12, 0, kFont, 255);
  readFrame();
  EXPECT_EQ(lit(0, 4, 0, 6), 24);
  EXPECT_EQ(lit(0, 4, 6, 12), 24);
  EXPECT_EQ(lit(0, 4, 12, 18), 24) << "its top lies exactly on y + boxHeight";
  EXPECT_EQ(lit(0, 64, 18, 64), 0);
}

TEST_F(FontManagerTest, TextIsDrawnOnlyWhereTheScreenIsDirty) {
  m_graphics->clearDirtyGrid();
  m_graphics->drawTextInBox("ABC", 0, 0, 60, 0, kFont, 255);
  m_graphics->markRectDirty(0, 0, 20, 6);
  m_graphics->drawTextInBox("ABC", 0, 10, 60, 0, kFont, 255);
  readFrame();
  EXPECT_EQ(lit(0, 64, 0, 64), 0) << "marks count only once promoted";
  m_graphics->promoteDirty();
  m_graphics->drawTextInBox("ABC", 0, 10, 60, 0, kFont, 255);
  readFrame();
  EXPECT_EQ(lit(0, 64, 10, 16), 72);
}

// Glyph metrics for font 200 (glyphs A, B, C of widths 3, 4 and 5): the
// pictures start 1 left of the pen, at it and 1 right of it, the pen
// advances 2, 3 and 4, a space 2, and A before B comes 1 closer.
std::vector<UInt8> smallFontMetrics(UInt16 count, bool cut) {
  const Int16 left[] = {-1, 0, 1}, advance[] = {2, 3, 4};
  std::vector<UInt8> out;
  auto put = [&out](Int32 v) {
    out.push_back(UInt8(UInt32(v) >> 8));
    out.push_back(UInt8(v));
  };
  put(count);
  put(2);
  for (int i = 0; i < (cut ? 2 : 3); ++i) {
    put(left[i]);
    put(advance[i]);
  }
  put(1);
  put(0);
  put(1);
  put(-1);
  return out;
}

TEST_F(FontManagerTest, GlyphMetricsSetTextWithTheirAdvancesKerningAndPicturePlaces) {
  m_source->put(vxFourCC("vGLM"), kSmallFont, smallFontMetrics(3, false));
  EXPECT_EQ(m_fonts->letterSpacing(kSmallFont), 0);
  EXPECT_EQ(m_fonts->spaceWidth(kSmallFont, 0), 2);
  EXPECT_EQ(m_fonts->letterSpacing(kFont), 1) << "a font without metrics keeps its spacing";
  const struct {
    const char* text;
    UInt16 width;
  } widths[] = {
      {"A", 2}, {"AB", 4}, {"BA", 5}, {"ABC", 8}, {"A B", 7}, {"CAB", 8}, {"A~", 4},
  };
  for (const auto& c : widths) EXPECT_EQ(m_fonts->textWidth(c.text, kSmallFont, 0xFFFF), c.width) << c.text;
  // Breaking and cutting count the same advances: "AB AB" is 4 + 2 + 4.
  UInt16 width = 0;
  EXPECT_EQ(m_fonts->lineLength("AB AB", 0, 10, kSmallFont, 0, &width), 5);
  EXPECT_EQ(width, 10);
  EXPECT_EQ(m_fonts->lineLength("AB AB", 0, 9, kSmallFont, 0, &width), 2);
  // Back from B: 3, A 2 - 1, C 4: all of "CA" before B fits into 8 only
  // with the kerning.
  EXPECT_EQ(m_fonts->fitFromEnd("CAB", 2, 8, kSmallFont, 0), 2);
  EXPECT_EQ(m_fonts->fitFromEnd("CAB", 2, 7, kSmallFont, 0), 1);

  // A at pen 10 covers 9..11, B at pen 11 (2 - 1) covers 11..14: they meet.
  m_fonts->drawText("AB", 10, 0, 60, 0, kSmallFont, 255);
  m_fonts->drawChar('C', 30, 10, 0, kSmallFont, 255);
  readFrame();
  EXPECT_EQ(lit(0, 9, 0, 6), 0);
  EXPECT_EQ(lit(9, 10, 0, 6), 6);
  EXPECT_EQ(lit(14, 15, 0, 6), 6);
  EXPECT_EQ(lit(15, 64, 0, 6), 0);
  EXPECT_EQ(lit(31, 36, 10, 16), 30) << "a single character's picture lies where the metrics place it too";
  EXPECT_EQ(lit(30, 31, 10, 16), 0);
}

TEST_F(FontManagerTest, CutGlyphMetricsLeaveTheFontSetWithItsPictures) {
  // Three glyphs announced, two given: the resource is not used.
  m_source->put(vxFourCC("vGLM"), kSmallFont, smallFontMetrics(3, true));
  EXPECT_EQ(m_fonts->letterSpacing(kSmallFont), 1);
  EXPECT_EQ(m_fonts->textWidth("AB", kSmallFont, 0xFFFF), 9);
  EXPECT_EQ(m_fonts->spaceWidth(kSmallFont, 0), 3);
}

// Font 300: the glyph order below, every glyph 2 x 4 in a colour of its own
// (red = 12 x (index + 1)), so a frame tells which glyph lies where. It has
// capitals only for the Æ, as the game's fonts have few.
const char kUtfOrder[] = "acdefgqru\u00df\u00e7\u00e9\u00f8\u00fc\u00c6\u00bf?\u201e\u201c\u2013";
const UInt16 kUtfFont = 300;

VXTestRGBA glyphColour(size_t index) { return (VXTestRGBA(12 * (index + 1)) << 24) | 0x60A0FFu; }

class FontManagerUtf8Test : public VXFDrawTest {
 protected:
  void SetUp() override {
    VXFDrawTest::SetUp();
    if (HasFatalFailure()) return;
    UInt32 pos = 0;
    while (kUtfOrder[pos]) {
      UInt32 length = 0;
      m_codes.push_back(vxUtf8Decode(kUtfOrder + pos, sizeof kUtfOrder - pos, &length));
      pos += length;
    }
    const UInt32 w = UInt32(m_codes.size() * 2);
    std::vector<UInt8> atlas = vxTestSolid(w, 4, kBlack);
    std::vector<VXBlobDesc> blobs;
    for (size_t i = 0; i < m_codes.size(); ++i) {
      for (UInt32 y = 0; y < 4; ++y)
        for (UInt32 x = 0; x < 2; ++x) vxTestSetPixel(atlas, w, UInt32(i * 2 + x), y, glyphColour(i));
      blobs.push_back(vxTestBlob(UInt16(kUtfFont + i), 2, 4, UInt16(i * 2), 0));
    }
    m_source->put(kSetType, 3, vxTestBlobSet(atlas, UInt16(w), 4, vxPixelRGBA8888, blobs));
    ASSERT_EQ(m_graphics->loadBlobSet(3, 0, 0), 0);
    m_fonts = new CVXFFontManager(m_app);
    m_app->m_fontManager = m_fonts;
    ASSERT_EQ(m_fonts->init(kUtfOrder), 0);
  }

  // Row y as the player sees it, one entry per column up to the last lit
  // one: the character whose glyph lies there, or '.'.
  std::string picture(int y) {
    std::string out, lit;
    for (int x = 0; x < kWidth; ++x) {
      const VXTestRGBA p = pixel(x, y);
      const size_t index = size_t(p >> 24) / 12;
      if (p == kBlack || index == 0 || index > m_codes.size()) {
        out += '.';
        continue;
      }
      char bytes[4];
      out.append(bytes, vxUtf8Encode(m_codes[index - 1], bytes));
      lit = out;
    }
    return lit;
  }

  // Whether pos is where a character starts.
  static bool isStart(const char* text, Int32 pos) { return vxUtf8CharStart(text, UInt32(pos)) == UInt32(pos); }

  std::u32string m_codes;
  CVXFFontManager* m_fonts = nullptr;
};

TEST_F(FontManagerUtf8Test, AccentedWordsDrawAsTheirLettersAndMissingCapitalsAsLowerCase) {
  const struct {
    const char* text;
    const char* seen;
  } cases[] = {
      {"\u00c6r\u00f8", "\u00c6\u00c6.rr.\u00f8\u00f8"},
      {"\u00c6R\u00d8", "\u00c6\u00c6.rr.\u00f8\u00f8"},  // R and Ø are not in the font
      {"Gr\u00fc\u00dfe", "gg.rr.\u00fc\u00fc.\u00df\u00df.ee"},
      {"fa\u00e7ade", "ff.aa.\u00e7\u00e7.aa.dd.ee"},
      {"\u00bfQu\u00e9?", "\u00bf\u00bf.qq.uu.\u00e9\u00e9.??"},
      {"\u201e\u2013\u201c", "\u201e\u201e.\u2013\u2013.\u201c\u201c"},  // beyond Latin-1
      {"a\xC3" "c", "aa...cc"},  // a broken sequence: one character without a glyph
  };
  int y = 0;
  for (const auto& c : cases) {
    m_fonts->drawText(c.text, 0, Int16(y), 64, 0, kUtfFont, 255);
    y += 6;
  }
  readFrame();
  y = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(picture(y + 1), c.seen) << c.text;
    y += 6;
  }
}

TEST_F(FontManagerUtf8Test, WholeCharactersAreMeasured) {
  const struct {
    const char* text;
    UInt16 maxBytes;
    UInt16 width;
  } cases[] = {
      {"fa\u00e7ade", 0xFFFF, 18},  // six letters of 2 and their spacing
      {"\u00c6R\u00d8", 0xFFFF, 9},
      {"a\u00e7", 2, 3},            // the limit cuts the ç: it does not count
      {"a\u00e7", 3, 6},
      {"\xC3\xC3\xA9", 0xFFFF, 5},  // a broken lead as wide as the first glyph, then é
  };
  for (const auto& c : cases)
    EXPECT_EQ(m_fonts->textWidth(c.text, kUtfFont, c.maxBytes), c.width) << c.text << " in " << c.maxBytes;
  EXPECT_EQ(m_fonts->glyphCount(), m_codes.size());
  EXPECT_EQ(m_fonts->getGlyph(0xC9, kUtfFont), m_graphics->getBlob(kUtfFont + 11)) << "É as é";
  EXPECT_EQ(m_fonts->getGlyph(0xE6, kUtfFont), m_graphics->getBlob(kUtfFont + 14)) << "æ as Æ";
  EXPECT_EQ(m_fonts->getGlyph(0x2013, kUtfFont), m_graphics->getBlob(kUtfFont + 19));
  EXPECT_EQ(m_fonts->getGlyph(0x2013, 100), nullptr) << "another font empties the cache, beyond Latin-1 too";
  EXPECT_EQ(m_fonts->getGlyph(0x2013, kUtfFont), m_graphics->getBlob(kUtfFont + 19));
}

TEST_F(FontManagerUtf8Test, LinesAndCutsNeverSplitACharacter) {
  const char* texts[] = {
      "\u00e9\u00e9\u00e9 \u00e9\u00e9\u00e9",
      "\u00f8\u00f8\u00f8\u00f8\u00f8\u00f8\u00f8\u00f8",
      "fa\u00e7ade Gr\u00fc\u00dfe \u00bfQu\u00e9?",
      "\u201e\u00e7\u201c \u2013\n\u00e7\xC3\xC3\xA9",
  };
  for (const char* text : texts) {
    const Int32 length = Int32(strlen(text));
    for (Int16 width = 1; width <= 40; ++width) {
      for (UInt8 anywhere = 0; anywhere <= 1; ++anywhere) {
        for (Int32 pos = 0; pos < length; pos = Int32(vxUtf8Next(text, UInt32(pos)))) {
          const Int16 n = m_fonts->lineLength(text, Int16(pos), width, kUtfFont, anywhere, nullptr);
          if (n > 0) {
            EXPECT_TRUE(isStart(text, pos + n)) << text << " from " << pos << " in " << width;
          }
          const Int16 fit = m_fonts->fitFromEnd(text, Int16(pos), width, kUtfFont, anywhere);
          if (fit >= 0) {
            EXPECT_TRUE(isStart(text, pos - fit)) << text << " back from " << pos << " in " << width;
          }
        }
      }
      VXRect size = {};
      UInt16 longest = 0, lines = 0;
      m_fonts->measureWrapped(text, kUtfFont, width, &size, &longest, &lines, 0xFFFF);
      EXPECT_LE(longest, length);
    }
  }
  // The line of "ééé ééé" that fits 10 pixels is the first word, six bytes;
  // the space that overflows is measured.
  UInt16 w = 0;
  EXPECT_EQ(m_fonts->lineLength("\u00e9\u00e9\u00e9 \u00e9\u00e9\u00e9", 0, 10, kUtfFont, 0, &w), 6);
  EXPECT_EQ(w, 11);
  // Three é fit 9 pixels back from the end of "aéééé" (its terminator
  // measures 2 too): two of them, four bytes.
  EXPECT_EQ(m_fonts->fitFromEnd("a\u00e9\u00e9\u00e9\u00e9", 9, 9, kUtfFont, 1), 4);
}

TEST_F(FontManagerUtf8Test, WrappedLinesShowOnlyWholeLetters) {
  // A box 8 wide; lines are the font's height, 4, apart. A word too long for
  // the box breaks one character short of the overflow, as every line does.
  m_graphics->drawTextBlock("\u00f8\u00f8\u00f8 \u00e7\u00e7 \u00c6\u00fc", 0, 0, 8, 30, 0, kUtfFont, 255);
  readFrame();
  EXPECT_EQ(picture(1), "\u00f8\u00f8");
  EXPECT_EQ(picture(5), "\u00f8\u00f8.\u00f8\u00f8");
  EXPECT_EQ(picture(9), "\u00e7\u00e7.\u00e7\u00e7");
  EXPECT_EQ(picture(13), "\u00c6\u00c6.\u00fc\u00fc");
}

// A core font registered under a font id takes the place of the glyph font
// in the operations that measure, break and draw.
class FontManagerCoreFontTest : public FontManagerUtf8Test {
 protected:
  static constexpr UInt16 kCoreFont = 700;

  void SetUp() override {
    FontManagerUtf8Test::SetUp();
    if (HasFatalFailure()) return;
    // Glyphs a, é and the space: 3 wide blocks advancing 4, lines 6 high.
    const std::vector<UInt8> bytes = vxTestBlockFont(U"a\u00e9 ", 3, 4, kWhite);
    VXFont* font = new VXFont;
    ASSERT_EQ(font->parse(bytes.data(), UInt32(bytes.size()), kCoreFont), 0);
    vxAddFontAlias(kCoreFont, font);
  }
  void TearDown() override {
    vxUnloadFont(kCoreFont);
    FontManagerUtf8Test::TearDown();
  }
};

TEST_F(FontManagerCoreFontTest, MeasuresBreaksAndDrawsWithTheCoreFontInBytesOfWholeCharacters) {
  const char* text = "a\u00e9 \u00e9a";
  // The last glyph ends at its ink: 4 + 4 + 4 + 4 + 3.
  EXPECT_EQ(m_fonts->textWidth(text, kCoreFont, 0xFFFF), 19);
  EXPECT_EQ(m_fonts->textWidth(text, kCoreFont, 2), 3) << "the é cut by the limit is left out";
  UInt16 width = 0;
  EXPECT_EQ(m_fonts->lineLength(text, 0, 10, kCoreFont, 0, &width), 3) << "the bytes of \"aé\"";
  EXPECT_EQ(m_fonts->lineLength(text, 4, 100, kCoreFont, 0, &width), 3) << "the bytes of \"éa\"";
  EXPECT_EQ(m_fonts->fitFromEnd(text, 7, 8, kCoreFont, 1), 3) << "\"éa\" fits before the end";
  VXRect size = {};
  UInt16 longest = 0, lines = 0;
  m_fonts->measureWrapped(text, kCoreFont, 10, &size, &longest, &lines, 0xFFFF);
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(longest, 3);
  EXPECT_EQ(size.extent.y, 12) << "two lines of the core font's line height";

  m_fonts->drawText("aa", 0, 0, 64, 0, kCoreFont, 255);
  readFrame();
  EXPECT_EQ(pixel(0, 1), kWhite);
  EXPECT_EQ(pixel(3, 1), kBlack);
  EXPECT_EQ(pixel(4, 1), kWhite) << "the second a at the core font's advance, through the pipe";
}

}  // namespace
