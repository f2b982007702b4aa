#include "game/app_font_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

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
  EXPECT_EQ(fonts->textWidth("é", 809, 0xFFFF), g->getBlobWidth(UInt16(809 + position)) + 1);
  EXPECT_EQ(fonts->letterSpacing(0), 1);
  EXPECT_EQ(fonts->spaceWidth(809, 0), g->getBlobWidth(809)) << "a space is as wide as 'A'";
}

}  // namespace
