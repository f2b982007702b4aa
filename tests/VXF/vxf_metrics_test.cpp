/*
 * Drives a frame timer with a clock set by hand, in hundredths of a second, and checks the time
 * since the last tick, the whole seconds passed and the limits applied to both.
 */
#include "VXF/vxf_metrics.h"

#include <gtest/gtest.h>

#include "support/skeleton_test_support.h"

namespace {

class MetricsTest : public ::testing::Test {
 protected:
  void SetUp() override { vxTestResetSkeleton("metrics"); }
  void TearDown() override { vxTestResetSkeleton("metrics"); }
};

TEST_F(MetricsTest, TicksMeasureTheFrameTimeAndWholeSeconds) {
  vxTestSetNow(1050);
  CVXFMetrics metrics(nullptr);
  EXPECT_EQ(metrics.m_lastSecond, 10u);
  struct Step {
    UInt32 now;
    UInt32 frameDelta;
    UInt32 secondsDelta;
    UInt32 lastSecond;
  };
  // Seconds are counted by the boundaries crossed: 1101 to 1400 is 299 hundredths, short of three
  // seconds, yet the second goes from 11 to 14.
  const Step steps[] = {
      {1050, 0, 0, 10},   // the same hundredth
      {1080, 30, 0, 10},  //
      {1101, 21, 1, 11},  // across a whole second
      {1400, 299, 3, 14},
  };
  for (const Step& s : steps) {
    vxTestSetNow(s.now);
    metrics.tick();
    EXPECT_EQ(metrics.m_frameDelta, s.frameDelta) << s.now;
    EXPECT_EQ(metrics.m_secondsDelta, s.secondsDelta) << s.now;
    EXPECT_EQ(metrics.m_lastSecond, s.lastSecond) << s.now;
    EXPECT_EQ(metrics.m_lastFrameTime, s.now);
  }
  // The last frame time, 299, is cut to 100 here and raised to 300 below; the 3 seconds are cut to
  // 2.
  EXPECT_EQ(metrics.clampValue(0, 100), 100u);
  EXPECT_EQ(metrics.clampValue(300, 400), 300u);
  EXPECT_EQ(metrics.getSecondsDelta(0, 2), 2u);
  metrics.reset();
  EXPECT_EQ(metrics.m_frameDelta, 0u);
  EXPECT_EQ(metrics.m_secondsDelta, 0u);
}

}  // namespace
