/*
 * Draws the load screen at chosen progress values and compares pixels read back from the screen.
 * SetUp starts a whole game, takes its load screen and graphics, and works out the place of the
 * bar from the size of its picture. drawAt then refreshes the frame that pixel and barPixel read,
 * so it has to run before them. The remaining tests cover the release of the image group and a
 * screen without an application.
 */
#include "game/screens/app_load_screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "VXF/vxf_graphics.h"
#include "game/app_application.h"
#include "support/app_game_world.h"

namespace {

// The load screen of a started game, drawn again at a chosen progress.
class AppLoadScreenTest : public ::testing::Test {
 protected:
  AppLoadScreenTest() : world("loadscreen") {}
  void SetUp() override {
    ASSERT_EQ(world.start(), vxErrNone) << "phase " << world.failedPhase();
    screen = dynamic_cast<CAppLoadScreen*>(world.app()->m_loadScreen);
    ASSERT_NE(screen, nullptr);
    graphics = world.app()->m_graphics;
    barWidth = graphics->getBlobWidth(CAppLoadScreen::kBarFullBlob);
    barHeight = graphics->getBlobHeight(CAppLoadScreen::kBarFullBlob);
    ASSERT_GT(barWidth, 0) << "the bar pictures are in image group 4";
    // The bar is centred on a screen 1024 pixels wide.
    barX = (1024 - barWidth) / 2;
  }
  // Draws with the progress made by steps alone (as during a restart).
  void drawAt(UInt16 percent) {
    // In this mode the progress is the share of steps done, and with a total of 100 the step count
    // is the percentage itself.
    screen->m_stepsOnly = 1;
    screen->m_stepTotal = 100;
    screen->m_stepsDone = percent;
    ASSERT_EQ(screen->draw(), vxErrNone);
    // Each drawing replaces the frame, so a colour needed for a later comparison has to be saved
    // before the next drawAt.
    frame = world.readScreen();
  }
  UInt32 pixel(int x, int y) const {
    // Rows of 1024 pixels with four bytes each: the point (5, 5) starts at byte (5 * 1024 + 5) * 4
    // = 20500. The fourth byte is left out of the result.
    const UInt8* p = &frame[(size_t(y) * 1024 + x) * 4];
    return UInt32(p[0]) << 16 | UInt32(p[1]) << 8 | p[2];
  }
  // A point inside the bar, fraction of the way along it.
  UInt32 barPixel(double fraction) const {
    // The bar starts at row 368, and half its height more gives its middle row.
    return pixel(barX + int(barWidth * fraction), 368 + barHeight / 2);
  }

  AppGameWorld world;
  CAppLoadScreen* screen = nullptr;
  CVXFGraphics* graphics = nullptr;
  std::vector<UInt8> frame;
  int barWidth = 0;
  int barHeight = 0;
  int barX = 0;
};

TEST_F(AppLoadScreenTest, TheFullBarCoversTheEmptyOneUpToTheProgress) {
  drawAt(0);
  const UInt32 emptyLeft = barPixel(0.25);
  const UInt32 emptyRight = barPixel(0.75);
  drawAt(100);
  const UInt32 fullLeft = barPixel(0.25);
  const UInt32 fullRight = barPixel(0.75);
  EXPECT_NE(emptyLeft, fullLeft) << "the empty and the full bar look alike at this point";
  drawAt(50);
  // At 50% the edge between the pictures lies midway between the two sampled points, so one must
  // match the full bar and the other the empty one.
  EXPECT_EQ(barPixel(0.25), fullLeft) << "the first half is full at 50%";
  EXPECT_EQ(barPixel(0.75), emptyRight) << "the second half is empty at 50%";
  // If both pictures had the same colour at this point, the check of the second half would prove
  // nothing.
  EXPECT_NE(fullRight, emptyRight);
}

TEST_F(AppLoadScreenTest, TheScreenIsBlackAroundTheLogoAndTheBar) {
  drawAt(40);
  EXPECT_EQ(pixel(5, 5), 0u);
  EXPECT_EQ(pixel(1018, 760), 0u);
  EXPECT_EQ(pixel(512, 600), 0u);
  // The logo page sits centred from row 132 down.
  const int logoHeight = graphics->getBlobHeight(CAppLoadScreen::kPageBlob);
  bool inked = false;
  // Samples every fourth column of the logo's middle row, 200 pixels to each side of the centre at
  // 512, and stops at the first that is not black.
  for (int x = 312; x < 712 && !inked; x += 4) inked = pixel(x, 132 + logoHeight / 2) != 0;
  EXPECT_TRUE(inked) << "nothing of the logo is drawn";
}

TEST_F(AppLoadScreenTest, ClosingReleasesImageGroupFourAndDrawsNothingMore) {
  EXPECT_TRUE(graphics->isBlobSetLoaded(CAppLoadScreen::kImageGroup));
  EXPECT_EQ(screen->close(), vxErrNone);
  EXPECT_FALSE(graphics->isBlobSetLoaded(CAppLoadScreen::kImageGroup));
  // Drawing a closed screen is no error even though its pictures are gone.
  EXPECT_EQ(screen->draw(), vxErrNone);
  EXPECT_EQ(screen->open(), vxErrNone);
  // Closing is not final, as opening again loads the group once more.
  EXPECT_TRUE(graphics->isBlobSetLoaded(CAppLoadScreen::kImageGroup));
}

TEST(AppLoadScreen, OpeningWithoutAnApplicationFails) {
  CAppLoadScreen screen(nullptr);
  // Only open() reports the missing application. Drawing and closing a screen that never opened
  // succeed.
  EXPECT_EQ(screen.open(), vxErrNoContext);
  EXPECT_EQ(screen.draw(), vxErrNone);
  EXPECT_EQ(screen.close(), vxErrNone);
}

}  // namespace
