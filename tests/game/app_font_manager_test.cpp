// The game's font manager over the built fonts: the glyph order of the
// art, the metric queries, and words set as the typeface sets them, their
// pens and their ink compared with the same words set from the font the
// build renders by HarfBuzz (the typeface's advances and kerning) over
// FreeType (its outlines).
#include "game/app_font_manager.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <hb-ft.h>
#include <hb.h>

#include <cmath>
#include <cstdlib>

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

// A word set by the typeface at whole pixels: FreeType's hinted advances and
// the kerning that HarfBuzz's shaping adds to them. The pen before each
// character (whole pixels, then the end), how many kerned pairs lie before
// it, and its glyphs.
struct TypesetWord {
  std::vector<int> pens;
  std::vector<int> kerned;
  std::vector<FT_UInt> glyphs;
};

TypesetWord typeset(FT_Face face, const std::u32string& word) {
  TypesetWord out;
  hb_font_t* font = hb_ft_font_create_referenced(face);
  hb_ft_font_set_load_flags(font, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT);
  hb_buffer_t* buffer = hb_buffer_create();
  const std::vector<uint32_t> codes(word.begin(), word.end());
  hb_buffer_add_utf32(buffer, codes.data(), int(codes.size()), 0, int(codes.size()));
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(font, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, nullptr);
  long pen64 = 0;
  int kerned = 0;
  for (unsigned i = 0; i < count; ++i) {
    out.pens.push_back(int(std::lround(double(pen64) / 64.0)));
    out.kerned.push_back(kerned);
    out.glyphs.push_back(info[i].codepoint);
    const hb_position_t kerning = pos[i].x_advance - hb_font_get_glyph_h_advance(font, info[i].codepoint);
    if (FT_Load_Glyph(face, info[i].codepoint, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) break;
    pen64 += face->glyph->advance.x + kerning;
    kerned += kerning != 0;
  }
  out.pens.push_back(int(std::lround(double(pen64) / 64.0)));
  out.kerned.push_back(kerned);
  hb_buffer_destroy(buffer);
  hb_font_destroy(font);
  return out;
}

// The typeface's fill of the glyphs with their pens at the given columns:
// its coverage per column.
std::vector<int> fillCoverage(FT_Face face, const std::vector<FT_UInt>& glyphs, const std::vector<int>& pens) {
  std::vector<int> coverage;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    if (FT_Load_Glyph(face, glyphs[i], FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
      continue;
    const FT_Bitmap& b = face->glyph->bitmap;
    for (unsigned x = 0; x < b.width; ++x) {
      const int column = pens[i] + face->glyph->bitmap_left + int(x);
      if (column < 0) continue;
      if (size_t(column) >= coverage.size()) coverage.resize(size_t(column) + 1, 0);
      for (unsigned y = 0; y < b.rows; ++y)
        coverage[size_t(column)] = std::max<int>(coverage[size_t(column)], b.buffer[y * unsigned(b.pitch) + x]);
    }
  }
  return coverage;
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

  // Plain words, accented ones and pairs the typeface kerns (T and a, V
  // and o, r and a full stop).
  const char* const words[] = {"Classic game", "Trophies", "Niveau terminé", "Größte", "¿Qué?", "Tap a tile",
                               "Voyez", "Avoir.", "Ta"};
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
      ASSERT_EQ(set.glyphs.size(), codes.size()) << "one glyph per character of " << word;
      // The pen where each character is set, as measuring, cutting and
      // wrapping see it (the width up to and with the character, less its
      // own advance), is the typeface's: each step within a pixel, and the
      // word within a pixel and the half pixel that rounding each kerned
      // pair to whole pixels may lose.
      starts.push_back(0xFFFF);
      std::vector<int> pens = {0};
      for (size_t k = 1; k < codes.size(); ++k) {
        pens.push_back(fonts->textWidth(word, font.id, starts[k + 1]) - fonts->charWidth(codes[k], font.id));
        const int step = pens[k] - pens[k - 1], typeStep = set.pens[k] - set.pens[k - 1];
        EXPECT_LE(std::abs(step - typeStep), 1) << "font " << font.id << ", \"" << word << "\" character " << k
                                                  << ": steps " << step << " against " << typeStep;
        EXPECT_LE(std::abs(pens[k] - set.pens[k]), 1 + set.kerned[k] / 2)
            << "font " << font.id << ", \"" << word << "\" character " << k << ": " << pens[k] << " against "
            << set.pens[k];
      }
      EXPECT_LE(std::abs(fonts->textWidth(word, font.id, 0xFFFF) - set.pens.back()), 1 + set.kerned.back() / 2)
          << "font " << font.id << " " << word;
      const std::vector<int> coverage = fillCoverage(face, set.glyphs, pens);

      // The white fill of the drawn word covers the columns where the
      // typeface's ink is solid with its pens where the game set them, and
      // lies nowhere it has no ink.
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
      for (size_t x = 0; x < coverage.size(); ++x)
        if (coverage[x] > 0) inked.insert(int(x));
      int missing = 0, stray = 0;
      for (size_t x = 0; x < coverage.size(); ++x)
        if (coverage[x] >= 224 && !near(bright, int(x))) ++missing;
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
