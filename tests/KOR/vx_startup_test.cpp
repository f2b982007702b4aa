/*
 * Drives startup, frame pacing, shutdown and the request functions through their entry points and
 * compares the global state they leave behind. The clock is set by hand, so a time such as 1004 is
 * a plain number weighed against gVXLastTick. A recording application, made by the factory in
 * phase five or created directly by a test, logs what reaches it, and the tests compare that log
 * to see which calls were made and in what order.
 */
#include "KOR/vx_startup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "KOR/vx_core_prefs.h"
#include "KOR/vx_language.h"
#include "KOR/vx_platform.h"
#include "VXF/vxf_entry.h"
#include "support/skeleton_test_support.h"

namespace {

using Log = std::vector<std::string>;

class StartupTest : public ::testing::Test {
 protected:
  // The tests change globals such as gVXSavedPrefs, gVXRunning and gVXQuit and do not restore
  // them, so the reset stands on both sides of each test.
  void SetUp() override { vxTestResetSkeleton("startup"); }
  void TearDown() override { vxTestResetSkeleton("startup"); }
};

CVXFApplication* makeRecordingApp() { return new VXTestRecordingApp(); }
CVXFApplication* makeNothing() { return nullptr; }

TEST_F(StartupTest, PhaseOneReadsThePreferencesAndSeedsTheGeneratorWithTheTime) {
  vxTestSetNow(123456);
  ASSERT_EQ(vxStartupPhase(1), vxErrNone);
  // A first start: no frames until the application chooses its pace.
  EXPECT_EQ(gVXTimingPrefs.timerTimeout, -1);
  EXPECT_EQ(gVXTimingPrefs.eventTimeout, 10);
  EXPECT_EQ(gVXSavedPrefs.loudness, 3u);
  // This value has to be drawn before the generator is seeded again. Equality with the first value
  // after srand(123456) shows that phase one used the clock value as its seed.
  const int first = rand();
  srand(123456);
  EXPECT_EQ(first, rand());
}

TEST_F(StartupTest, EveryPhaseOfAPlainStartSucceeds) {
  vxfSetApplicationFactory(makeRecordingApp);
  // Phases run in ascending order on shared state. Phase five makes the application through the
  // factory, so the factory must be set before the loop.
  for (UInt16 phase = 0; phase < 10; ++phase) EXPECT_EQ(vxStartupPhase(phase), vxErrNone) << phase;
  EXPECT_NE(vxfGetApplication(), nullptr);
}

TEST_F(StartupTest, FirstRunTakesTheDefaultLanguageAndRecordsTheRun) {
  vxfSetApplicationFactory(makeRecordingApp);
  vxTestSetNow(777);
  gVXSavedPrefs.previouslyRun = 0;
  // The stored language differs from the expected 1033, so the check can tell a language that was
  // set from one that was merely left alone.
  gVXSavedPrefs.language = 1031;
  ASSERT_EQ(vxStartupPhase(5), vxErrNone);
  EXPECT_EQ(gVXSavedPrefs.previouslyRun, 1);
  EXPECT_EQ(vxGetLanguage(), 1033);
  EXPECT_EQ(gVXSavedPrefs.defaultLandscapeOrientation, 4);
  EXPECT_EQ(gVXRunning, 1);
  EXPECT_EQ(gVXLastTick, 777u);
  // The application does not exist yet when the first start is announced.
  EXPECT_EQ(VXTestRecordingApp::log, (Log{"init"}));
}

TEST_F(StartupTest, LaterRunKeepsTheStoredLanguage) {
  vxfSetApplicationFactory(makeRecordingApp);
  gVXSavedPrefs.previouslyRun = 1;
  gVXSavedPrefs.language = 1031;
  // Zero differs from the 4 that a first run writes, so finding it unchanged shows that the
  // first-run defaults were not applied.
  gVXSavedPrefs.defaultLandscapeOrientation = 0;
  ASSERT_EQ(vxStartupPhase(5), vxErrNone);
  EXPECT_EQ(vxGetLanguage(), 1031);
  EXPECT_EQ(gVXSavedPrefs.defaultLandscapeOrientation, 0);
  EXPECT_EQ(gVXRunning, 1);
}

TEST_F(StartupTest, PhaseFiveFailsWhenTheApplicationCannotBeMadeOrStarted) {
  gVXSavedPrefs.previouslyRun = 1;
  vxfSetApplicationFactory(makeNothing);
  EXPECT_EQ(vxStartupPhase(5), vxErrNoMemory);
  // The first attempt left no application behind, so the second call asks the new factory. The
  // error of the application's own start is passed through as the result.
  vxfSetApplicationFactory(makeRecordingApp);
  VXTestRecordingApp::initStatus = vxErrNotFound;
  EXPECT_EQ(vxStartupPhase(5), vxErrNotFound);
}

TEST_F(StartupTest, FrameRunsOnceTheIntervalHasPassedSinceTheLastTick) {
  VXTestRecordingApp* app = vxTestCreateRecordingApp();
  // With an interval of 5 and a last tick of 1000, time 1004 gives 4 and no frame, while 1005
  // gives exactly 5 and is due. A good frame moves the last tick to the current time.
  gVXTimingPrefs.timerTimeout = 5;
  gVXLastTick = 1000;
  vxTestSetNow(1004);
  EXPECT_EQ(vxFrameTick(), vxErrNone);
  EXPECT_TRUE(app->log.empty());
  EXPECT_EQ(gVXLastTick, 1000u);
  vxTestSetNow(1005);
  EXPECT_EQ(vxFrameTick(), vxErrNone);
  EXPECT_EQ(app->log, (Log{"frame", "draw"}));
  EXPECT_EQ(gVXLastTick, 1005u);
}

TEST_F(StartupTest, NoFrameWhileTheIntervalIsNotPositive) {
  VXTestRecordingApp* app = vxTestCreateRecordingApp();
  vxTestSetNow(100000);
  for (Int16 timeout : {Int16(-1), Int16(0)}) {
    gVXTimingPrefs.timerTimeout = timeout;
    EXPECT_EQ(vxFrameTick(), vxErrNone);
  }
  EXPECT_TRUE(app->log.empty());
}

TEST_F(StartupTest, FailedFrameKeepsTheLastTickSoTheNextPassTriesAgain) {
  VXTestRecordingApp* app = vxTestCreateRecordingApp();
  // After a quit request the frame fails with vxErrDisplay and raises gVXQuit.
  app->requestQuit();
  gVXTimingPrefs.timerTimeout = 5;
  gVXLastTick = 1000;
  vxTestSetNow(1010);
  EXPECT_EQ(vxFrameTick(), vxErrDisplay);
  EXPECT_EQ(gVXLastTick, 1000u);
  EXPECT_EQ(gVXQuit, 1);
  // Cleared by hand, so that a 1 after the next pass can only come from a second frame. The clock
  // still reads 1010, and 1010 - 1000 remains past the interval.
  gVXQuit = 0;
  EXPECT_EQ(vxFrameTick(), vxErrDisplay);
  EXPECT_EQ(gVXQuit, 1) << "the frame ran again at once";
  EXPECT_TRUE(app->log.empty()) << "a failed tick is not drawn";
}

TEST_F(StartupTest, ShutdownDestroysTheApplicationOnlyWhenItWasStarted) {
  vxTestCreateRecordingApp();
  EXPECT_EQ(vxShutdown(), vxErrNone);
  EXPECT_EQ(vxIsShuttingDown(), 1);
  EXPECT_NE(vxfGetApplication(), nullptr) << "never started: not destroyed";
  EXPECT_TRUE(VXTestRecordingApp::log.empty());

  // Clears the shutdown state left by the first call. From here gVXRunning alone decides that the
  // application is torn down, its exit running before its deletion.
  vxResetStartupState();
  gVXRunning = 1;
  EXPECT_EQ(vxShutdown(), vxErrNone);
  EXPECT_EQ(vxfGetApplication(), nullptr);
  EXPECT_EQ(VXTestRecordingApp::log, (Log{"exit tearing down", "deleted"}));
  EXPECT_EQ(gVXRunning, 1) << "the running flag is not cleared";
}

TEST_F(StartupTest, NoBufferIsSwappedOnceShutdownBegan) {
  EXPECT_EQ(vxSwapBuffers(), vxErrNone);
  gVXSwapHold = 1;
  EXPECT_EQ(vxSwapBuffers(), vxErrFailed);
  // The hold is released first, so the last failure comes from the shutdown alone.
  gVXSwapHold = 0;
  vxShutdown();
  EXPECT_EQ(vxSwapBuffers(), vxErrFailed);
}

TEST_F(StartupTest, TimeoutSettersChangeTheCorePreferences) {
  vxSetTimerInterval(7);
  vxSetEventTimeout(9);
  EXPECT_EQ(gVXTimingPrefs.timerTimeout, 7);
  EXPECT_EQ(gVXTimingPrefs.eventTimeout, 9);
}

}  // namespace

TEST_F(StartupTest, RestartAndRedrawRequestsReachTheApplication) {
  CVXFApplication* app = vxTestCreateRecordingApp();
  EXPECT_EQ(vxRequestRestart(), vxErrNone);
  EXPECT_EQ(app->m_restartPending, 1);
  EXPECT_EQ(gVXSwapHold, 0) << "swaps are allowed again after the request";

  EXPECT_EQ(vxRequestRedraw(), 1);
  EXPECT_EQ(VXTestRecordingApp::log, (Log{"redraw"}));
  vxSetScreenCovered(1);
  EXPECT_EQ(vxIsScreenCovered(), 1);
  EXPECT_EQ(vxRequestRedraw(), 0);
  EXPECT_EQ(VXTestRecordingApp::log, (Log{"redraw"})) << "no redraw while the screen is covered";
}

TEST_F(StartupTest, ErrorAlertsAnswerByStatus) {
  // Statuses with an alert of their own and those with no alert both answer 1; the general alert
  // answers 2. Status 0 is no exception and also gets the general alert.
  const struct {
    VXStatus status;
    Int16 result;
  } cases[] = {
      {-17, 1}, {-10, 1}, {-9, 1}, {-7, 1}, {-2, 1},  // an alert of their own
      {vxErrBusy, 1}, {vxErrDisplay, 1},             // no alert at all
      {-5, 2}, {-1, 2}, {0, 2},                     // the general alert
  };
  for (const auto& c : cases) EXPECT_EQ(vxShowErrorAlert(c.status), c.result) << "status " << c.status;
}
