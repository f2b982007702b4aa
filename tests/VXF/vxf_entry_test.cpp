/*
 * Tests the free functions through which a host drives the one global application: configuring,
 * creating, passing events, running frames, restarting and destroying. A factory set beforehand
 * supplies the application, here one that logs the calls it receives. The tests compare that log
 * with the expected order of calls and check the status codes and the quit flag. Global state is
 * reset before and after each test.
 */
#include "VXF/vxf_entry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "KOR/vx_app_config.h"
#include "KOR/vx_startup.h"
#include "support/skeleton_test_support.h"

namespace {

using Log = std::vector<std::string>;

class EntryTest : public ::testing::Test {
 protected:
  void SetUp() override { vxTestResetSkeleton("entry"); }
  void TearDown() override { vxTestResetSkeleton("entry"); }
};

CVXFApplication* makeRecordingApp() { return new VXTestRecordingApp(); }
// Gives vxfCreateApplication a factory that yields no object.
CVXFApplication* makeNothing() { return nullptr; }

// Input and activation report "not handled", while frames, redraws and lifecycle calls report
// success.
TEST_F(EntryTest, WithoutAnApplicationEventsAreNotHandledAndFramesAreDone) {
  EXPECT_EQ(vxfPen(vxPenDown, 1, 2, 0), vxfNotHandled);
  EXPECT_EQ(vxfKey('a', 0, 0), vxfNotHandled);
  EXPECT_EQ(vxfActivate(1), vxfNotHandled);
  EXPECT_EQ(vxfFrame(), 1);
  EXPECT_EQ(vxfRedraw(), 1);
  EXPECT_EQ(vxfFirstStart(), 1);
  EXPECT_EQ(vxfDestroyApplication(), vxErrNone);
  EXPECT_EQ(vxfRequestRestart(), vxErrNone);
  EXPECT_EQ(vxfFocus(1), vxErrNone);
  EXPECT_EQ(vxfErrorAlertHook(), vxfNotHandled);
}

TEST_F(EntryTest, ConfigureClearsTheFrameworkFieldsAndLetsTheGameFillTheRest) {
  VXAppConfig config{};
  // Both fields start at 1 so that clearing them can be seen.
  config.m_textMode = 1;
  config.m_noSoundPreload = 1;
  EXPECT_EQ(vxfConfigure(&config), vxErrNone);
  EXPECT_EQ(config.m_textMode, 0u);
  EXPECT_EQ(config.m_noSoundPreload, 0);
  EXPECT_EQ(config.m_creator, vxFourCC("Qzmt"));
  EXPECT_EQ(config.m_blobTableSize, 1800);
  EXPECT_EQ(config.m_blobSetTableSize, 25);
  EXPECT_EQ(config.m_imageSlotCount, 10);
  EXPECT_EQ(config.m_orientationMode, 0);
  EXPECT_EQ(config.m_compressSaves, 0);
  EXPECT_EQ(config.m_contentService, nullptr);
  EXPECT_TRUE(config.m_productKey.empty());
  EXPECT_TRUE(config.m_platformName.empty());
}

TEST_F(EntryTest, CreateFailsWithNoMemoryWhenTheFactoryMakesNothing) {
  vxfSetApplicationFactory(makeNothing);
  EXPECT_EQ(vxfCreateApplication(), vxErrNoMemory);
  EXPECT_EQ(vxfGetApplication(), nullptr);
}

// Unlike a factory that returns null, a failed init leaves the object reachable through
// vxfGetApplication.
TEST_F(EntryTest, FailedInitIsReturnedAndTheApplicationStays) {
  vxfSetApplicationFactory(makeRecordingApp);
  VXTestRecordingApp::initStatus = vxErrFailed;
  EXPECT_EQ(vxfCreateApplication(), vxErrFailed);
  EXPECT_NE(vxfGetApplication(), nullptr);
}

TEST_F(EntryTest, EventsReachTheApplicationUnchanged) {
  VXTestRecordingApp* app = vxTestCreateRecordingApp();
  // A negative coordinate and a flag with the top bit set would show a wrong conversion on the
  // way; the log prints flags and key codes in hex.
  EXPECT_EQ(vxfPen(vxPenMove, 1023, -5, 0x80000001u), vxfHandled);
  EXPECT_EQ(vxfKey(vxKeyUp, 7, 9), vxfHandled);
  EXPECT_EQ(vxfActivate(0), vxfNotHandled);
  EXPECT_EQ(vxfRedraw(), 1);
  EXPECT_EQ(vxfFirstStart(), 1);
  EXPECT_EQ(app->log,
            (Log{"pen 2 1023 -5 80000001", "key ff42 7 9", "activate 0", "redraw", "first start"}));
}

TEST_F(EntryTest, FrameDrawsOnlyAfterASuccessfulTick) {
  VXTestRecordingApp* app = vxTestCreateRecordingApp();
  EXPECT_EQ(vxfFrame(), 1);
  EXPECT_EQ(app->log, (Log{"frame", "draw"}));
  app->log.clear();
  // After a quit request the tick fails, so the frame returns vxErrDisplay and neither "frame" nor
  // "draw" is logged.
  app->requestQuit();
  EXPECT_EQ(vxfFrame(), vxErrDisplay);
  EXPECT_TRUE(app->log.empty());
  EXPECT_EQ(gVXQuit, 1);
}

TEST_F(EntryTest, ActivationWhileARestartIsPendingIsBusy) {
  vxTestCreateRecordingApp();
  vxfRequestRestart();
  // The qualified call bypasses the virtual override and reaches the base class directly.
  EXPECT_EQ(vxfGetApplication()->m_restartPending, 1);
  // The base answer; the recording application forwards only when none is pending.
  EXPECT_EQ(vxfGetApplication()->CVXFApplication::onActivate(1), vxErrBusy);
}

TEST_F(EntryTest, PendingRestartRunsExitThenInitAtTheNextFrame) {
  VXTestRecordingApp* app = vxTestCreateRecordingApp();
  // The request only sets a flag; the exit and the new init run inside the next vxfFrame, which
  // then ticks and draws as usual.
  vxfRequestRestart();
  EXPECT_EQ(vxfFrame(), 1);
  EXPECT_EQ(app->log, (Log{"exit tearing down", "init", "frame", "draw"}));
  EXPECT_EQ(app->m_restartPending, 0);
  EXPECT_EQ(app->m_tearingDown, 0);
}

TEST_F(EntryTest, FailedRestartStopsTheProgram) {
  VXTestRecordingApp* app = vxTestCreateRecordingApp();
  vxfRequestRestart();
  // Set after creation, so the first init has succeeded and just the restart's init fails. The
  // frame reports vxErrDisplay and not this status, and the request stays pending.
  VXTestRecordingApp::initStatus = vxErrNotFound;
  EXPECT_EQ(vxfFrame(), vxErrDisplay);
  EXPECT_EQ(gVXQuit, 1);
  EXPECT_EQ(app->m_restartPending, 1);
}

TEST_F(EntryTest, DestroyExitsAndDeletesOnce) {
  vxTestCreateRecordingApp();
  EXPECT_EQ(vxfDestroyApplication(), vxErrNone);
  EXPECT_EQ(vxfGetApplication(), nullptr);
  EXPECT_EQ(vxfDestroyApplication(), vxErrNone);
  // The log is a static member, so it can still be read after the application is deleted.
  EXPECT_EQ(VXTestRecordingApp::log, (Log{"exit tearing down", "deleted"}));
  EXPECT_EQ(vxfPen(vxPenDown, 0, 0, 0), vxfNotHandled);
}

TEST_F(EntryTest, InputTraceWritesOneLinePerPenAndKey) {
  const std::string path = vxTestFolder("entry") + "/trace.txt";
  setenv("VX_TRACE_INPUT", path.c_str(), 1);
  vxfPen(vxPenDown, 100, 200, 0);
  vxfPen(vxPenUp, -1, 2, 0x80000001u);
  vxfKey(97, 0, 0);
  // Once the variable is gone, key 98 must leave no line, so it has to be looked up as events
  // arrive. Events are traced even without an application, and flags appear in decimal: 0x80000001
  // is 2147483649.
  unsetenv("VX_TRACE_INPUT");
  vxfKey(98, 0, 0);
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_EQ(text.str(), "pen 1 100 200 0\npen 0 -1 2 2147483649\nkey 97 0 0\n");
}

}  // namespace
