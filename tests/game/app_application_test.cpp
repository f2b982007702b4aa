#include "game/app_application.h"

#include <gtest/gtest.h>

#include <memory>

#include "KOR/vx_core_prefs.h"
#include "support/skeleton_test_support.h"

namespace {

TEST(AppApplicationTest, FramesAreFastForTwentyFourFramesAfterInputThenIdle) {
  vxTestResetSkeleton("app");
  std::unique_ptr<CVXFApplication> app(createApplication());
  ASSERT_NE(app, nullptr);
  ASSERT_EQ(app->init(), vxErrNone);
  for (int frame = 1; frame <= 24; ++frame) {
    app->onFrame();
    EXPECT_EQ(gVXTimingPrefs.timerTimeout, 2) << "frame " << frame;
  }
  app->onFrame();
  EXPECT_EQ(gVXTimingPrefs.timerTimeout, 10);
  EXPECT_EQ(gVXTimingPrefs.eventTimeout, 10);
  app->onFrame();
  EXPECT_EQ(app->m_fastFrameCount, 25);
  EXPECT_EQ(app->handlePen(vxPenDown, 1, 1, 0), vxfHandled);
  app->onFrame();
  EXPECT_EQ(gVXTimingPrefs.timerTimeout, 2) << "input starts fast frames again";
  vxTestResetSkeleton("app");
}

}  // namespace
