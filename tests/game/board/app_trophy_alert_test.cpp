/*
 * Runs a trophy notice through its life with hand-set frame deltas: it rises from the bottom of
 * the screen while fading in, holds, then fades out where it stands until isFinished reports true.
 * The motion tests call setup and then update repeatedly, while the drawing tests set position and
 * alpha directly to skip the animation.
 */
#include "game/board/app_trophy_alert.h"

#include <gtest/gtest.h>

#include <cstring>

#include "VXF/vxf_application.h"
#include "VXF/vxf_graphics.h"
#include "support/gameobj_test_support.h"

namespace {

// The box of the built-in layout: x 262, width 500, height 100, rising from
// 768 to 668.
const Int16 kBoxX = 262;
// One past the box's last column: 262 + 500. The right-hand corner and edge pieces start here, so
// the frame sticks out beyond the 500 pixels.
const Int16 kBoxRight = 762;
const Int16 kFinalY = 668;

class TrophyAlertTest : public GameObjTest {
 protected:
  void SetUp() override {
    GameObjTest::SetUp();
    m_alert.reset(new CAppTrophyAlert(m_app));
  }
  void TearDown() override {
    // The alert is built on m_app, so it goes before the base class takes its fixture down.
    m_alert.reset();
    GameObjTest::TearDown();
  }

  void drawAlert() {
    clearFrame();
    m_graphics->markAllDirty();
    m_alert->draw();
    readFrame();
  }

  // The first column in [x0, x1) of row y that shows the blob, or -1.
  int findBlob(UInt16 blob, int y, int x0, int x1) const {
    for (int x = x0; x < x1; ++x)
      if (blobAt(x, y) == blob) return x;
    return -1;
  }

  std::unique_ptr<CAppTrophyAlert> m_alert;
};

TEST_F(TrophyAlertTest, SetupNamesTheTrophysStringAndPictureAndRedrawsTheScreen) {
  EXPECT_STREQ(m_alert->name(), "trophy");
  EXPECT_EQ(m_alert->m_y, 768);
  cleanScreen();
  // String and picture follow from the trophy number: strings advance by two, 2272 + 2 * 3 = 2278,
  // and pictures by one, 993 + 3 = 996. Trophy 1 gives 2274 and 994 in the same way.
  m_alert->setup(3);
  EXPECT_EQ(m_alert->m_nameStringID, 2278);
  EXPECT_EQ(m_alert->m_pictureID, 996);
  EXPECT_EQ(m_alert->m_entering, 1);
  EXPECT_EQ(m_alert->m_alpha, 0);
  EXPECT_TRUE(m_graphics->dirtyGrid().whole());
}

TEST_F(TrophyAlertTest, RisesFadingInHoldsForTwoSecondsAndFadesOut) {
  // At the fast frame interval of 2: a pixel and 6 alpha a frame.
  struct Row {
    int frames;
    Int16 y, alpha;
    UInt8 entering;
    Int32 hold;
    bool finished;
  } rows[] = {
      {1, 767, 6, 1, 0, false},         {42, 726, 252, 1, 0, false},        {43, 725, 255, 1, 0, false},
      {99, 669, 255, 1, 0, false},      {100, kFinalY, 255, 0, 200, false}, {200, kFinalY, 255, 0, 0, false},
      {201, kFinalY, 249, 0, 0, false}, {242, kFinalY, 3, 0, 0, false},     {243, kFinalY, -3, 0, 0, true},
  };
  m_alert->setup(0);
  setFrameDelta(2);
  int done = 0;
  for (const Row& row : rows) {
    for (; done < row.frames; ++done) m_alert->update();
    EXPECT_EQ(m_alert->m_y, row.y) << "frame " << done;
    EXPECT_EQ(m_alert->m_alpha, row.alpha) << "frame " << done;
    EXPECT_EQ(m_alert->m_entering, row.entering) << "frame " << done;
    EXPECT_EQ(m_alert->m_holdTimer, row.hold) << "frame " << done;
    EXPECT_EQ(m_alert->isFinished(), row.finished) << "frame " << done;
  }
}

TEST_F(TrophyAlertTest, StopsExactlyAtItsFinalPlaceAndNeverPassesFullAlpha) {
  // Alpha gains 3 per hundredth, so a step of 14 adds 42, and the seventh frame would reach 294
  // without the cap.
  struct Case {
    UInt32 dt;
    int frames;  // until it stops rising
  } cases[] = {
      {14, 15},  // 7 pixels a frame: 670 after 14 frames, the 15th would reach 663
      {20, 10},
      {300, 10},  // a long frame counts as 20 hundredths
  };
  for (const Case& c : cases) {
    m_alert.reset(new CAppTrophyAlert(m_app));
    m_alert->setup(0);
    setFrameDelta(c.dt);
    for (int i = 0; i < c.frames - 1; ++i) {
      m_alert->update();
      EXPECT_LE(m_alert->m_alpha, 255) << "dt " << c.dt;
      EXPECT_GT(m_alert->m_y, kFinalY) << "dt " << c.dt;
    }
    m_alert->update();
    EXPECT_EQ(m_alert->m_y, kFinalY) << "dt " << c.dt;
    EXPECT_EQ(m_alert->m_entering, 0) << "dt " << c.dt;
    EXPECT_EQ(m_alert->m_alpha, 255) << "dt " << c.dt;
  }
}

TEST_F(TrophyAlertTest, MarksTheBoxWhereItWasAndWhereItIsAndKeepsFramesFast) {
  m_alert->setup(0);
  for (int i = 0; i < 5; ++i) {
    setFrameDelta(20);
    m_alert->update();  // 50 pixels up, to 718
  }
  cleanScreen();
  m_app->m_fastFrameCount = 4;
  // The screen was cleaned with the box at 718, so rows 708 to 711 can be marked only for its new
  // place. The box reaches past the bottom of the screen here, 708 + 100 = 808, so its right end
  // is probed just down to 768.
  m_alert->update();  // to 708
  EXPECT_EQ(m_app->m_fastFrameCount, 0);
  EXPECT_TRUE(isDirty(kBoxX, 708, 500, 4)) << "the top of the box where it is";
  EXPECT_TRUE(isDirty(kBoxX + 499, 760, 1, 8)) << "the box's right end";
  EXPECT_FALSE(isDirty(kBoxX, 600, 500, 50));
  EXPECT_TRUE(m_alert->isDirty());
}

TEST_F(TrophyAlertTest, DrawsItsFramePictureTitleAndNameInTheBox) {
  putString(2270, "WON");
  putString(2274, "CUP");
  m_alert->setup(1);
  m_alert->m_y = kFinalY;
  m_alert->m_entering = 0;
  m_alert->m_alpha = 255;
  drawAlert();

  // Corners 10 x 10, the right ones at the box's right edge.
  EXPECT_EQ(blobAt(kBoxX, kFinalY), 200);
  EXPECT_EQ(blobAt(kBoxRight, kFinalY), 202);
  EXPECT_EQ(blobAt(kBoxRight, kFinalY + 90), 204);
  EXPECT_EQ(blobAt(kBoxX, kFinalY + 90), 206);
  EXPECT_EQ(blobAt(kBoxX + 10, kFinalY), 201);
  EXPECT_EQ(blobAt(kBoxX + 489, kFinalY), 201) << "the top edge runs to the box's width";
  EXPECT_EQ(blobAt(kBoxX + 10, kFinalY + 90), 205);
  EXPECT_EQ(blobAt(kBoxX, kFinalY + 10), 207);
  EXPECT_EQ(blobAt(kBoxRight, kFinalY + 80), 203);
  EXPECT_EQ(blobAt(kBoxX + 14, kFinalY + 5), 994) << "the trophy's picture";

  // A point left of the text column, where the box's own fill shows.
  const UInt8* inside = &m_frame[(size_t(kFinalY + 70) * kWidth + 300) * 4];
  EXPECT_EQ(inside[0], 140);
  EXPECT_EQ(inside[1], 136);
  EXPECT_EQ(inside[2], 66);

  // Glyph 'W' of font 0 and 'C' of font 809 (positions 33 and 13 of the
  // glyph order), centred in the 344-pixel text column from x 366.
  const int title = findBlob(33, kFinalY + 1, 366, 710);
  EXPECT_GT(title, 366 + 100) << "the title, centred";
  EXPECT_LT(title, 366 + 244);
  const int name = findBlob(809 + 13, kFinalY + 51, 366, 710);
  EXPECT_GT(name, 366 + 100) << "the name, centred";
  EXPECT_LT(name, 366 + 244);
}

TEST_F(TrophyAlertTest, IsNeverDrawnOnceFadedOut) {
  m_alert->setup(1);
  m_alert->m_y = kFinalY;
  m_alert->m_entering = 0;
  // A fade can end on this value, as alpha drops in steps of 6 at the fast interval. Read as an
  // unsigned byte it would be 253, almost opaque, so drawing has to treat a negative alpha as
  // invisible.
  m_alert->m_alpha = -3;
  drawAlert();
  for (int y = kFinalY; y < kHeight; y += 3)
    for (int x = kBoxX; x <= kBoxRight; x += 3) ASSERT_FALSE(drawnAt(x, y)) << x << ", " << y;
}

}  // namespace
