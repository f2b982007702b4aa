// The game's font manager over the built fonts: the glyph order of the
// art, the metric queries, and words set as the typeface sets them, their
// pens and their ink compared with the same words set by FreeType from the
// font the build renders.
#include "game/app_font_manager.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "KOR/vx_text.h"
#include "VXF/vxf_graphics.h"
#include "game/app_application.h"
#include "game/app_layout_table.h"
#include "support/app_game_world.h"

namespace {

TEST(AppFontManager, TheGlyphOrderIsTheOneTheInterfaceArtIsDrawnIn) {
  std::ifstream file(std::string(VX_TEST_SOURCE_DIR) + "/assets/art/ui/glyph_order.txt", std::ios::binary);
  ASSERT_TRUE(file.good());
  std::stringstream text;
  text << file.rdbuf();
  std::string order = text.str();
  while (!order.empty() && (order.back() == '\n' || order.back() == '\r')) order.pop_back();
  EXPECT_EQ(std::string(CAppFontManager::gameGlyphOrder()), order);
  EXPECT_EQ(order.compare(0, 78, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!$'-,.?:/+()={}@abcdefghijklmnopqrstuvwxyz"), 0)
      << "the 78 ASCII characters come first";
}

TEST(AppFontManager, TheMetricQueriesFollowTheLayoutTableAndThePictures) {
  AppGameWorld world("fontmanager");
  ASSERT_EQ(world.start(), vxErrNone) << "phase " << world.failedPhase();
  CAppFontManager* fonts = dynamic_cast<CAppFontManager*>(world.app()->m_fontManager);
  ASSERT_NE(fonts, nullptr);
  CVXFGraphics* g = world.app()->m_graphics;
  EXPECT_STREQ(fonts->glyphOrder(), CAppFontManager::gameGlyphOrder());
  ASSERT_GT(g->getBlobHeight(1171), 0) << "font 1171 is in the interface art";

  const struct {
    UInt32 font;
    Int16 height, spacing, width;
  } cases[] = {
      {0, 8, 2, 8},
      {809, 8, 2, 8},
      {1024, 8, 0, g->getBlobWidth(1024)},
      {1171, g->getBlobHeight(1171), 1, g->getBlobWidth(1171)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fonts->getHeightOf(c.font), c.height) << c.font;
    EXPECT_EQ(fonts->getSpacingOf(c.font), c.spacing) << c.font;
    EXPECT_EQ(fonts->getWidthOf(c.font), c.width) << c.font;
    EXPECT_EQ(fonts->getImageHeight(c.font), g->getBlobHeight(UInt16(c.font))) << c.font;
  }
  EXPECT_EQ(fonts->getFixedMetric(), 8);

  // An accented letter is one glyph of the font: the picture at its place in
  // the order.
  const std::string order = CAppFontManager::gameGlyphOrder();
  const size_t at = order.find("é");
  ASSERT_NE(at, std::string::npos);
  UInt16 position = 0;
  for (size_t i = 0; i < at; ++i) position += (UInt8(order[i]) & 0xC0) != 0x80;
  UInt32 bytes = 0;
  EXPECT_EQ(fonts->textWidth("é", 809, 0xFFFF), fonts->charWidth(vxUtf8Decode("é", 2, &bytes), 809));
  EXPECT_NE(g->getBlobHeight(UInt16(809 + position)), 0);
  EXPECT_EQ(fonts->letterSpacing(0), 0) << "the advances hold the typeface's spacing";
  EXPECT_LT(fonts->spaceWidth(809, 0), g->getBlobWidth(809)) << "a space is narrower than 'A'";
}

// One glyph font as the build renders it: its id and the typeface's size.
struct BuiltFont {
  UInt16 id;
  int size;
  double outline;
  int shadow;
};

std::vector<BuiltFont> builtFonts() {
  std::ifstream in(std::string(VX_TEST_SOURCE_DIR) + "/assets/art/ui/fonts.txt");
  std::vector<BuiltFont> fonts;
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    std::istringstream fields(line);
    int id = 0, set = 0;
    BuiltFont f = {};
    if (fields >> id >> set >> f.size >> f.outline >> f.shadow) {
      f.id = UInt16(id);
      fonts.push_back(f);
    }
  }
  return fonts;
}

// A word set by FreeType: the pen before each character and the fill's
// coverage per column from the first pen on.
struct TypesetWord {
  std::vector<int> pens;  // one per character, then the end
  std::vector<int> coverage;
};

TypesetWord typeset(FT_Face face, const std::u32string& word) {
  TypesetWord out;
  int pen = 0;
  FT_UInt previous = 0;
  for (char32_t c : word) {
    const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(c));
    if (previous && FT_HAS_KERNING(face)) {
      FT_Vector k = {0, 0};
      if (FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &k) == 0) pen += int((k.x + 32) >> 6);
    }
    out.pens.push_back(pen);
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
      return out;
    const FT_Bitmap& b = face->glyph->bitmap;
    for (unsigned x = 0; x < b.width; ++x) {
      const int column = pen + face->glyph->bitmap_left + int(x);
      if (column < 0) continue;
      if (size_t(column) >= out.coverage.size()) out.coverage.resize(size_t(column) + 1, 0);
      for (unsigned y = 0; y < b.rows; ++y)
        out.coverage[size_t(column)] = std::max<int>(out.coverage[size_t(column)], b.buffer[y * unsigned(b.pitch) + x]);
    }
    pen += int((face->glyph->advance.x + 32) >> 6);
    previous = index;
  }
  out.pens.push_back(pen);
  return out;
}

TEST(AppFontManager, WordsAreSetWithTheTypefacesAdvancesAndDrawnWhereItsInkLies) {
  AppGameWorld world("fontwords");
  ASSERT_EQ(world.start(), vxErrNone) << "phase " << world.failedPhase();
  CVXFFontManager* fonts = world.app()->m_fontManager;
  CVXFGraphics* g = world.app()->m_graphics;
  ASSERT_NE(fonts, nullptr);
  const std::vector<BuiltFont> built = builtFonts();
  ASSERT_EQ(built.size(), 4u);
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face = nullptr;
  ASSERT_EQ(FT_New_Face(library, "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", 0, &face), 0);

  const char* const words[] = {"Classic game", "Trophies", "Niveau terminé", "Größte", "¿Qué?"};
  const Int16 x0 = 40, y0 = 40;
  const VXRGBColour black = {0, 0, 0, 0};
  for (const BuiltFont& font : built) {
    ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, FT_UInt(font.size)), 0);
    for (const char* word : words) {
      std::u32string codes;
      std::vector<UInt16> starts;
      for (UInt32 pos = 0, length = 0; word[pos]; pos += length) {
        starts.push_back(UInt16(pos));
        codes.push_back(vxUtf8Decode(word + pos, SIZE_MAX, &length));
      }
      const TypesetWord set = typeset(face, codes);
      ASSERT_EQ(set.pens.size(), codes.size() + 1);
      // The pen before each character, as measuring, cutting and wrapping
      // see it, is FreeType's.
      for (size_t k = 1; k < codes.size(); ++k)
        EXPECT_EQ(fonts->textWidth(word, font.id, starts[k]), set.pens[k])
            << "font " << font.id << ", \"" << word << "\" before character " << k;
      EXPECT_EQ(fonts->textWidth(word, font.id, 0xFFFF), set.pens.back()) << "font " << font.id << " " << word;

      // The white fill of the drawn word covers the columns where
      // FreeType's ink is solid, and lies nowhere FreeType has no ink.
      g->fillRect(0, 0, 1024, 768, 0, 255, black);
      g->markRectDirty(0, 0, 1024, 768);
      fonts->drawText(word, x0, y0, 900, 0, font.id, 255);
      g->flush();
      const std::vector<UInt8> screen = world.readScreen();
      const int height = fonts->fontHeight(font.id);
      std::set<int> bright;
      for (int y = y0; y < y0 + height; ++y)
        for (int x = 0; x < 1024; ++x) {
          const UInt8* p = &screen[(size_t(y) * 1024 + size_t(x)) * 4];
          if (p[0] > 200 && p[1] > 200 && p[2] > 200) bright.insert(x - x0);
        }
      auto near = [](const std::set<int>& columns, int x) {
        return columns.count(x - 1) || columns.count(x) || columns.count(x + 1);
      };
      std::set<int> inked;
      for (size_t x = 0; x < set.coverage.size(); ++x)
        if (set.coverage[x] > 0) inked.insert(int(x));
      int missing = 0, stray = 0;
      for (size_t x = 0; x < set.coverage.size(); ++x)
        if (set.coverage[x] >= 224 && !near(bright, int(x))) ++missing;
      for (int x : bright)
        if (!near(inked, x)) ++stray;
      EXPECT_EQ(missing, 0) << "font " << font.id << ", \"" << word << "\": solid columns of the typeface undrawn";
      EXPECT_EQ(stray, 0) << "font " << font.id << ", \"" << word << "\": fill where the typeface has none";
    }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

TEST(AppFontManager, BodyAndButtonTextsHaveCapitalsOfAtLeastFourteenPixels) {
  AppGameWorld world("fontcaps");
  ASSERT_EQ(world.start(), vxErrNone) << "phase " << world.failedPhase();
  CVXFFontManager* fonts = world.app()->m_fontManager;
  CVXFGraphics* g = world.app()->m_graphics;
  const VXRGBColour black = {0, 0, 0, 0};
  // Headings, and the rows, buttons, popups and message boxes.
  for (UInt16 font : {UInt16(0), UInt16(809)}) {
    g->fillRect(0, 0, 1024, 768, 0, 255, black);
    g->markRectDirty(0, 0, 1024, 768);
    fonts->drawText("H", 40, 40, 200, 0, font, 255);
    g->flush();
    const std::vector<UInt8> screen = world.readScreen();
    int rows = 0;
    for (int y = 0; y < 200; ++y) {
      bool fill = false;
      for (int x = 0; x < 200 && !fill; ++x) {
        const UInt8* p = &screen[(size_t(y) * 1024 + size_t(x)) * 4];
        fill = p[0] > 200 && p[1] > 200 && p[2] > 200;
      }
      rows += fill;
    }
    EXPECT_GE(rows, 14) << "the capital H of font " << font;
  }
}

}  // namespace
