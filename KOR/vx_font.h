// VXFont: a bitmap font kept as a blob set. Its glyphs (VXBlobCharacter)
// are blobs of one atlas with bearings, an advance and kerning for the
// characters that may follow; fonts are registered under font ids in the
// core font map.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "KOR/vx_blob.h"
#include "KOR/vx_blob_set.h"
#include "KOR/vx_types.h"

class VXBlobCharacter : public VXBlob {
 public:
  ~VXBlobCharacter() override;

  UInt16 m_code = 0;
  Int32 m_xBearing = 0;  // unsigned 16-bit values of the file; the
  Int32 m_yBearing = 0;  // arithmetic with them is 16-bit
  Int32 m_advance = 0;   // whole pixels (the file's 10.6 value >> 6)
  std::map<UInt32, Int32> m_kerning;

  // The adjustment before the character next; 0 without a pair.
  Int32 kerningFor(UInt32 next) const;
};

// The first 20 bytes of a vFN2 resource.
struct VXFontHeader {
  Int16 tableOffset;
  UInt32 unpackedSize;
  UInt32 packedSize;
  Int16 glyphCount;
  UInt8 pixelFormat;
  UInt16 baseline;
  UInt16 lineHeight;
};

const UInt32 kVXFontHeaderBytes = 20;

class VXFont : public VXBlobSet {
 public:
  VXFont();
  ~VXFont() override;

  // Loads resource ("vFN2", fontId).
  VXStatus load(UInt16 fontId);
  // Parses a whole vFN2 resource of size bytes: 0; -5 for an empty one; -1
  // for corrupt pixel data; -10 when an offset or count reaches past the end.
  VXStatus parse(const UInt8* data, UInt32 size, UInt16 fontId);

  // The glyph for drawing and measuring: the "?" glyph when the code has
  // none (null when that is missing too).
  const VXBlobCharacter* glyphFor(UInt32 code) const;
  // The glyph for line breaking: null when the code has none.
  const VXBlobCharacter* glyphExact(UInt32 code) const;

  void measureLine(const std::string& text, UInt16* width, UInt16* height, UInt16 maxChars) const;
  Int16 alignOffset(const std::string& text, Int16 boxWidth, UInt16 align) const;
  Int16 findLineBreak(const std::string& text, Int16 start, Int16 maxWidth, UInt8 breakAnywhere,
                      UInt16* width) const;
  void wrapText(const std::string& text, Int16 maxWidth, VXRect* extent, UInt16* longestLine, UInt16* lineCount,
                UInt16 maxHeight) const;

  const VXBlobCharacter* measureCodePoints(const std::u32string& codePoints, UInt16* width, UInt16* height,
                                           UInt16 maxChars) const;
  Int16 alignOffsetCodePoints(const std::u32string& codePoints, Int16 boxWidth, UInt16 align) const;
  Int16 findLineBreakCodePoints(const std::u32string& codePoints, Int16 start, Int16 maxWidth,
                                UInt8 breakAnywhere, UInt16* width) const;
  Int16 fitFromEnd(const std::u32string& codePoints, Int32 from, Int32 maxWidth, UInt8 breakAnywhere) const;

  std::map<UInt16, VXBlobCharacter*> m_glyphs;
  VXBlobCharacter* m_direct[224];
  UInt32 m_baseline = 0;
  UInt32 m_lineHeight = 0;

 private:
  UInt16 textWidth(const std::u32string& codePoints, UInt32 maxChars, const VXBlobCharacter** last) const;
};

// What a vFN2 resource is written from.
struct VXGlyphDesc {
  UInt16 code = 0;
  Int16 xBearing = 0;
  Int16 yBearing = 0;
  UInt16 advance64 = 0;  // pixels x 64
  UInt16 width = 0;
  UInt16 height = 0;
  std::vector<VXBlobRect> pieces;
  std::vector<std::pair<UInt16, Int16>> kerning;  // following code, adjustment
};

struct VXFontDesc {
  UInt16 baseline = 0;
  UInt16 lineHeight = 0;
  UInt16 textureWidth = 0;
  UInt16 textureHeight = 0;
  UInt8 pixelFormat = 0;
  std::vector<UInt8> storagePixels;
  std::vector<VXGlyphDesc> glyphs;
};

std::vector<UInt8> vxWriteFont(const VXFontDesc& desc);

bool vxParseFontHeader(const UInt8* data, UInt32 size, VXFontHeader* out);

// The font map.
VXStatus vxLoadFont(UInt16 fontId);
VXStatus vxReleaseAllFonts();
VXStatus vxAddFontAlias(UInt16 fontId, VXFont* font);
VXStatus vxUnloadFont(UInt16 fontId);
VXStatus vxReloadFontTextures();
// The font registered under fontId, or null.
VXFont* vxFindFont(UInt16 fontId);
