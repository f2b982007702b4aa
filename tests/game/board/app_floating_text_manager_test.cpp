/*
 * Runs a CAppFloatManager through the life of its texts: they are added at a point, rise and fade
 * at each update, and are removed once their alpha drops below 0. Drawing is checked by reading
 * back the frame, and it depends on which parts of the screen are marked dirty. The manager keeps
 * its texts in the order added, which is also the order they are drawn in.
 */
#include "game/board/app_floating_text_manager.h"

#include <gtest/gtest.h>

#include <cstring>

#include "VXF/vxf_application.h"
#include "VXF/vxf_graphics.h"
#include "support/gameobj_test_support.h"

namespace {

class FloatingTextTest : public GameObjTest {
 protected:
  void SetUp() override {
    GameObjTest::SetUp();
    m_manager.reset(new CAppFloatManager(m_app));
    m_manager->init();
  }
  void TearDown() override {
    // The manager was built on the fixture's application, so it goes before the base class tears
    // down.
    m_manager.reset();
    GameObjTest::TearDown();
  }

  const CAppFloater& text(UInt32 index) const {
    auto it = m_manager->floaters().begin();
    std::advance(it, index);
    return **it;
  }

  void drawAll() {
    clearFrame();
    m_manager->draw();
    readFrame();
  }

  std::unique_ptr<CAppFloatManager> m_manager;
};

TEST_F(FloatingTextTest, ATextRisesFourPixelsAFrameFadesByTheHundredthAndEnds) {
  m_manager->addFloater(100, 500, "3!");
  ASSERT_EQ(m_manager->count(), 1u);
  EXPECT_STREQ(text(0).name(), "tile");
  EXPECT_EQ(text(0).m_height, kGameObjFloaterHeight);
  EXPECT_GT(text(0).m_width, 0);

  struct Row {
    int updates;
    Int16 y;
    Int16 alpha;
  } rows[] = {{1, 496, 235}, {2, 492, 215}, {12, 452, 15}};
  // At 20 hundredths an update takes 20 from an alpha of 255 and 4 from y. After 12 updates that
  // is 255 - 240 = 15 and 500 - 48 = 452; the thirteenth would reach -5.
  setFrameDelta(20);
  int done = 0;
  for (const Row& row : rows) {
    for (; done < row.updates; ++done) m_manager->update();
    ASSERT_EQ(m_manager->count(), 1u) << "after " << done << " updates";
    EXPECT_EQ(text(0).m_y, row.y) << "after " << done << " updates";
    EXPECT_EQ(Int16(text(0).m_alpha), row.alpha) << "after " << done << " updates";
  }
  // The last frame takes the alpha below 0: the text ends at that update and
  // is never drawn with it.
  m_manager->update();
  EXPECT_EQ(m_manager->count(), 0u);
  // With the whole screen dirty, an empty spot can only mean that the text is gone, not that
  // drawing was skipped there.
  m_graphics->markAllDirty();
  drawAll();
  EXPECT_FALSE(drawnAt(101, 449));
}

TEST_F(FloatingTextTest, TheFadeTakesAtMostTwentyHundredthsAFrame) {
  m_manager->addFloater(100, 500, "3!");
  setFrameDelta(300);
  m_manager->update();
  ASSERT_EQ(m_manager->count(), 1u);
  EXPECT_EQ(text(0).m_alpha, 235);
}

TEST_F(FloatingTextTest, TextsAddedTogetherRiseTogetherAndDrawInTheOrderAdded) {
  m_manager->addFloater(100, 500, "1");
  m_manager->addFloater(100, 500, "2");
  // The rise goes by updates and not by time, so the texts still move 4 pixels with a delta of 0.
  setFrameDelta(0);  // full alpha, so the later text covers the earlier
  m_manager->update();
  ASSERT_EQ(m_manager->count(), 2u);
  EXPECT_EQ(text(0).m_y, 496);
  EXPECT_EQ(text(1).m_y, 496);
  drawAll();
  EXPECT_EQ(blobAt(101, 497), 2) << "the glyph of the text added last";
}

TEST_F(FloatingTextTest, ALongTextIsCutTo19Characters) {
  m_manager->addFloater(100, 500, "1234567890123456789012345");
  EXPECT_EQ(std::strlen(text(0).m_text), 19u);
  EXPECT_STREQ(text(0).m_text, "1234567890123456789");
}

TEST_F(FloatingTextTest, MarksWhereItWasAndWhereItIsDrawsOnlyThereAndKeepsFramesFast) {
  m_manager->addFloater(300, 500, "3");
  cleanScreen();
  // Starts above 0 so that the reset by update can be seen.
  m_app->m_fastFrameCount = 9;
  setFrameDelta(0);
  for (int i = 0; i < 10; ++i) m_manager->update();  // 40 pixels up: other grid rows
  EXPECT_EQ(m_app->m_fastFrameCount, 0);
  EXPECT_TRUE(isDirty(300, 500, 5, kGameObjFloaterHeight));
  EXPECT_TRUE(isDirty(300, 460, 5, kGameObjFloaterHeight));
  EXPECT_FALSE(isDirty(600, 300, 5, kGameObjFloaterHeight));

  drawAll();
  EXPECT_EQ(blobAt(300, 460), 3) << "the glyph drawn at the text's new place";
  cleanScreen();
  drawAll();
  EXPECT_FALSE(drawnAt(300, 460)) << "nothing is drawn where the screen is clean";
}

}  // namespace
