// Fonts: vFN2 bytes with every length checked, the font map, and measuring,
// line breaking and wrapping.
#include "KOR/vx_font.h"

#include <gtest/gtest.h>

#include "KOR/vx_graphics.h"
#include "KOR/vx_power_of_two.h"
#include "support/vx_gl_test_support.h"

namespace {

const UInt32 kFontType = vxFourCC("vFN2");

// Glyphs 'a' to 'e', ' ' and '?': each 4 wide with an advance of 5 and an x
// bearing of 1, the space 0 x 0 with an advance of 3; 'a' kerns before 'b'
// by -2 (65534 in the file).
std::vector<UInt8> measureFont(bool withKerning = true) {
  VXFontDesc desc;
  desc.baseline = 7;
  desc.lineHeight = 10;
  desc.textureWidth = 32;
  desc.textureHeight = 8;
  desc.pixelFormat = vxPixelAlpha8;
  const std::vector<UInt8> atlas = vxTestSolid(32, 8, 0xFFFFFFFF);
  desc.storagePixels = vxStorageImage(atlas.data(), 32, 8, 32, 8, desc.pixelFormat);
  const std::string codes = "abcde ?";
  for (size_t i = 0; i < codes.size(); ++i) {
    VXGlyphDesc g;
    g.code = UInt8(codes[i]);
    const bool space = codes[i] == ' ';
    g.xBearing = space ? 0 : 1;
    g.yBearing = 7;
    g.advance64 = UInt16((space ? 3 : 5) * 64 + 63);  // the fraction is dropped
    g.width = space ? 0 : 4;
    g.height = space ? 0 : 7;
    if (!space) {
      VXBlobRect piece;
      piece.width = 4;
      piece.height = 7;
      piece.textureX = Int32(4 * i);
      g.pieces.push_back(piece);
    }
    if (codes[i] == 'a' && withKerning) g.kerning = {{'c', 1}, {'b', -2}};
    desc.glyphs.push_back(g);
  }
  return vxWriteFont(desc);
}

class FontTest : public VXGLTest {
 protected:
  void SetUp() override {
    VXGLTest::SetUp();
    const std::vector<UInt8> bytes = measureFont();
    ASSERT_EQ(m_font.parse(bytes.data(), UInt32(bytes.size()), 3), 0);
  }
  UInt16 width(const std::string& text, UInt16 maxChars = 0xFFFF) {
    UInt16 w = 0, h = 0;
    m_font.measureLine(text, &w, &h, maxChars);
    EXPECT_EQ(h, 10);
    return w;
  }
  VXFont m_font;
};

TEST_F(FontTest, GlyphFieldsAreRead) {
  const VXBlobCharacter* a = m_font.glyphExact('a');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->m_advance, 5);
  EXPECT_EQ(a->m_xBearing, 1);
  EXPECT_EQ(a->m_kerning.at('b'), 65534) << "kept as the unsigned value of the file";
  EXPECT_EQ(a->m_globalId, 0);
  EXPECT_EQ(m_font.m_baseline, 7u);
  EXPECT_EQ(m_font.glyphExact('z'), nullptr);
  EXPECT_EQ(m_font.glyphFor('z'), m_font.glyphExact('?'));
  EXPECT_EQ(m_font.m_setId, 3);
}

TEST_F(FontTest, WidthsRunFromTheFirstInkToTheLastInk) {
  struct Case {
    const char* text;
    UInt16 maxChars;
    UInt16 width;
  } cases[] = {
      {"c", 0xFFFF, 4},         // a single glyph: its width
      {"cd", 0xFFFF, 9},        // -1 + 5 + (4 + 1)
      {"ab", 0xFFFF, 7},        // 2 narrower than "cd" through the kerning pair
      {"ac", 0xFFFF, 10},       // a positive pair
      {"cd\nabcde", 0xFFFF, 9},  // the first line, ending with an advance
      {"cde", 2, 9},            // cut by maxChars: ends with the advance
      {"cde", 0, 0},
      {"", 0xFFFF, 0},
      {"\ncd", 0xFFFF, 0},
      {"zz", 0xFFFF, 9},  // without glyphs: measured as "?"
  };
  for (const Case& c : cases) EXPECT_EQ(width(c.text, c.maxChars), c.width) << '"' << c.text << '"';
  EXPECT_EQ(m_font.alignOffset("cd", 20, 1), 5);
  EXPECT_EQ(m_font.alignOffset("cd", 20, 2), 11);
  EXPECT_EQ(m_font.alignOffset("cd", 20, 0), 0);
  EXPECT_EQ(m_font.alignOffset("cdcdcd", 20, 1), 0) << "wider than the box";
}

TEST_F(FontTest, LineBreaksFallAtSpacesOrWhereTheLimitIsExceeded) {
  struct Case {
    const char* text;
    Int16 start, maxWidth;
    UInt8 anywhere;
    Int16 result;
  } cases[] = {
      // "cd ce": widths 4, 9, 12, 17, 21: the limit 16 is exceeded at the fifth.
      {"cd ce", 0, 18, 0, 2},
      {"cd ce", 0, 18, 1, 3},
      // "cdcde": 4, 9, 14, 19: exceeded at the fourth, no space.
      {"cdcde", 0, 15, 0, 2},
      {"cd\nce", 0, 100, 0, 2},
      {"cdcde", 0, 100, 0, 5},
      {"cdcde", 5, 100, 0, 0},
      {"", 0, 100, 0, 0},
  };
  for (const Case& c : cases) {
    UInt16 w = 0xFFFF;
    EXPECT_EQ(m_font.findLineBreak(c.text, c.start, c.maxWidth, c.anywhere, &w), c.result)
        << '"' << c.text << "\" limit " << c.maxWidth << " anywhere " << int(c.anywhere);
  }
}

TEST_F(FontTest, WrappingCountsLinesUntilTheHeightIsReached) {
  struct Case {
    const char* text;
    Int16 maxWidth;
    UInt16 maxHeight;
    UInt16 lines, longest;
    Int16 width, height;
  } cases[] = {
      {"cd\nce", 100, 100, 2, 2, 9, 20},
      {"cd\nce", 100, 10, 1, 2, 9, 10},
      {"\ncd", 100, 100, 0, 0, 0, 0},
      {"cd cd cd", 12, 100, 3, 2, 12, 30},  // each line overflows at its space+c
      {"cdcdcdcd", 100, 100, 1, 8, 39, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    VXRect extent{{0, 0}, {-1, -1}};
    UInt16 longest = 99, lines = 99;
    m_font.wrapText(c.text, c.maxWidth, &extent, &longest, &lines, c.maxHeight);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(longest, c.longest);
    EXPECT_EQ(extent.extent.x, c.width);
    EXPECT_EQ(extent.extent.y, c.height);
  }
}

TEST_F(FontTest, TheFontMapRegistersLoadsAndAliases) {
  m_source->put(kFontType, 7, measureFont(false));
  EXPECT_EQ(vxLoadFont(8), -5);
  ASSERT_EQ(vxLoadFont(7), 0);
  VXFont* font = vxFindFont(7);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(vxLoadFont(7), 0);
  EXPECT_EQ(vxFindFont(7), font);
  EXPECT_EQ(vxAddFontAlias(9, font), 0);
  EXPECT_EQ(vxAddFontAlias(9, nullptr), 0) << "an id keeps its first font";
  EXPECT_EQ(vxFindFont(9), font);
  EXPECT_EQ(vxUnloadFont(7), 0);
  EXPECT_EQ(vxFindFont(9), font) << "still registered under the alias";
  EXPECT_EQ(vxUnloadFont(7), -5);
  EXPECT_EQ(vxAddFontAlias(10, font), 0);
  EXPECT_EQ(vxReleaseAllFonts(), 0) << "a font under two ids is deleted once";
  EXPECT_EQ(vxFindFont(9), nullptr);
  EXPECT_EQ(vxReloadFontTextures(), 0);
  // The glyphs never enter the global blob table.
  ASSERT_EQ(vxLoadFont(7), 0);
  EXPECT_EQ(vxGetBlob(0), nullptr);
}

TEST_F(FontTest, BadResourcesFail) {
  const std::vector<UInt8> good = measureFont();
  std::vector<UInt8> badZlib = good, manyGlyphs = good, manyPairs = good, negativeOffset = good;
  badZlib[good.size() - 8] ^= 0xFF;
  manyGlyphs[11] = 50;
  manyPairs[20 + 4 + 14 + 1] = 0xFF;
  negativeOffset[0] = 0x80;
  struct Case {
    const char* name;
    std::vector<UInt8> bytes;
    VXStatus status;
  } cases[] = {
      {"corrupt zlib", badZlib, -1},
      {"more glyphs than records", manyGlyphs, -10},
      {"more kerning pairs than bytes", manyPairs, -10},
      {"negative table offset", negativeOffset, -10},
      {"empty", {}, -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_source->put(kFontType, 7, c.bytes);
    EXPECT_EQ(vxLoadFont(7), c.status);
    EXPECT_EQ(vxFindFont(7), nullptr);
  }
  for (size_t n = 0; n < good.size(); ++n) {
    m_source->put(kFontType, 7, std::vector<UInt8>(good.begin(), good.begin() + long(n)));
    EXPECT_LT(vxLoadFont(7), 0) << n << " bytes";
  }
}

}  // namespace
