#include "game/board/app_fragment.h"

#include <gtest/gtest.h>

#include "VXF/vxf_application.h"
#include "VXF/vxf_graphics.h"
#include "support/gameobj_test_support.h"

namespace {

const UInt16 kBonus = 788;  // 24 x 18, drawn at 12 x 9

class FragmentTest : public GameObjTest {};

TEST_F(FragmentTest, FliesInFineUnitsFallsUnderGravityAndFades) {
  // From (500, 400) at 50 px/s right and 100 px/s up: x * 26 and y * 20 give
  // 13000, 8000 fine and speeds 1300, -2000. Each hundredth adds 100 to the
  // vertical speed; the step uses the new speed; fade 3 costs 54 a 10.
  CAppObjectFragment piece(m_app, kBonus, 500, 400, 50, -100, 3);
  EXPECT_EQ(piece.m_halfWidth, 12);
  EXPECT_EQ(piece.m_halfHeight, 9);
  struct Step {
    UInt32 dt;
    Int16 x, y, speedY, alpha;
    UInt8 alive;
  } steps[] = {
      {10, 505, 395, -1000, 202, 1},                                // still rising, slower
      {10, 510, 395, 0, 148, 1},                                    // at the top
      {10, 515, 400, 1000, 94, 1},                                  // falling back
      {10, 520, 410, 2000, 40, 1},   {10, 525, 425, 3000, -14, 0},  // faded out
  };
  int frame = 0;
  for (const Step& s : steps) {
    ++frame;
    setFrameDelta(s.dt);
    EXPECT_EQ(piece.update(), s.alive) << "frame " << frame;
    EXPECT_EQ(piece.pixelX(), s.x) << "frame " << frame;
    EXPECT_EQ(piece.pixelY(), s.y) << "frame " << frame;
    EXPECT_EQ(piece.m_speedY, s.speedY) << "frame " << frame;
    EXPECT_EQ(piece.m_alpha, s.alpha) << "frame " << frame;
  }
}

TEST_F(FragmentTest, StepsTruncateTowardZeroInBothDirections) {
  // Left at 50 px/s (-1300 fine) and up at 100 px/s for 3 hundredths:
  // x steps by -39 fine, y by 3 x -1700 / 100 = -51.
  CAppObjectFragment piece(m_app, kBonus, 500, 400, -50, -100, 3);
  setFrameDelta(3);
  ASSERT_EQ(piece.update(), 1);
  EXPECT_EQ(piece.m_fineX, 13000 - 39);
  EXPECT_EQ(piece.m_fineY, 8000 - 51);
  EXPECT_EQ(piece.pixelX(), 498);  // 12961 / 26 = 498.5
  EXPECT_EQ(piece.pixelY(), 397);  // 7949 / 20 = 397.45
  EXPECT_EQ(piece.m_alpha, 256 - 3 * 540 / 100);
}

TEST_F(FragmentTest, IsGoneOnceOffScreenOnAnySideOrFadedOut) {
  struct Case {
    const char* what;
    Int16 x, y, speedX, speedY, fade;
    UInt8 alive;
  } cases[] = {
      {"past the right edge", 1020, 300, 1000, 0, 0, 0},
      {"exactly at the right edge", 1024, 300, 0, 0, 0, 1},
      {"its right edge left of the screen", -10, 300, -1000, 0, 0, 0},
      {"partly left of the screen", -11, 300, 0, 0, 0, 1},
      {"below the screen", 500, 765, 0, 1000, 0, 0},
      {"its bottom above the screen", 500, -5, 0, -1000, 0, 0},
      {"faded out in one frame", 500, 300, 0, 0, 200, 0},
      {"on screen", 500, 300, 0, 0, 3, 1},
  };
  setFrameDelta(1);
  for (const Case& c : cases) {
    CAppObjectFragment piece(m_app, kBonus, c.x, c.y, c.speedX, c.speedY, c.fade);
    EXPECT_EQ(piece.update(), c.alive) << c.what;
  }
}

TEST_F(FragmentTest, ALongFrameKeepsTheVerticalSpeedFromWrapping) {
  // 1500 px/s down is 30000 fine; a second-long frame would add 10000 and
  // wrap to a negative speed.
  CAppObjectFragment piece(m_app, kBonus, 500, -300, 0, 1500, 0);
  setFrameDelta(100);
  piece.update();
  EXPECT_EQ(piece.m_speedY, 30000);
  EXPECT_EQ(piece.m_fineY, -6000 + 30000);

  // The first frame after an hour's pause: the steps are taken without
  // overflowing (the sanitizer build would stop here).
  CAppObjectFragment fast(m_app, kBonus, 500, 300, 1000, -1000, 3);
  setFrameDelta(360000);
  fast.update();
  EXPECT_EQ(fast.m_speedX, 26000);
}

TEST_F(FragmentTest, MarksWhereItWasAndWhereItIsAndDrawsAtHalfSizeOnlyWhereDirty) {
  CAppObjectFragment piece(m_app, kBonus, 300, 300, 500, 0, 0);
  cleanScreen();
  // 100 pixels to the right and, gaining 2000 fine of speed, 20 down.
  setFrameDelta(20);
  ASSERT_EQ(piece.update(), 1);
  ASSERT_EQ(piece.pixelX(), 400);
  ASSERT_EQ(piece.pixelY(), 320);
  EXPECT_TRUE(isDirty(300, 300, 12, 9)) << "where it was";
  EXPECT_TRUE(isDirty(400, 320, 12, 9)) << "where it is";
  EXPECT_FALSE(isDirty(600, 300, 12, 9));

  piece.draw();
  readFrame();
  EXPECT_EQ(blobAt(400, 320), kBonus);
  EXPECT_EQ(blobAt(411, 328), kBonus);
  EXPECT_EQ(blobAt(412, 320), kNoBlob) << "drawn at half width";
  EXPECT_EQ(blobAt(400, 329), kNoBlob) << "drawn at half height";

  clearFrame();
  cleanScreen();
  piece.draw();
  readFrame();
  EXPECT_EQ(blobAt(405, 324), kNoBlob) << "nothing is drawn where the screen is clean";
}

}  // namespace
