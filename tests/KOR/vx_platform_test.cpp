/*
 * Exercises the platform layer through its getters, its setters and the global state behind them.
 * The fixture calls vxTestResetSkeleton before and after each test, because screen size, keyboard
 * state and timer interval are shared by the whole process. Tests that change a setting read it
 * back through a getter or a global. Calls that fill a caller's buffer are tried with sizes at and
 * below what the text needs.
 */
#include "KOR/vx_platform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "KOR/vx_core_prefs.h"
#include "platform/vx_pdl.h"
#include "support/skeleton_test_support.h"

namespace {

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override { vxTestResetSkeleton("platform"); }
  void TearDown() override { vxTestResetSkeleton("platform"); }
};

TEST_F(PlatformTest, StartValuesOfTheModuleState) {
  EXPECT_EQ(vxGetNativeWidth(), 240);
  EXPECT_EQ(vxGetNativeHeight(), 320);
  EXPECT_EQ(vxGetScreenBounds()->extent.x, 240);
  EXPECT_EQ(gVXColourDepth, 16u);
  EXPECT_EQ(gVXAppActive, 1);
  EXPECT_EQ(gVXMultiTouch, 0);
}

TEST_F(PlatformTest, ScreenModeAndWindowSize) {
  EXPECT_EQ(vxSetScreenMode(32, 1024, 768), vxErrNone);
  const VXRect* bounds = vxGetScreenBounds();
  EXPECT_EQ(bounds->topLeft.x, 0);
  EXPECT_EQ(bounds->topLeft.y, 0);
  EXPECT_EQ(bounds->extent.x, 1024);
  EXPECT_EQ(bounds->extent.y, 768);
  EXPECT_EQ(gVXColourDepth, 32u);
  EXPECT_TRUE(vxIsDepthSupported(32));
  // The supported depth follows the mode just set: 16, the depth at start, is refused once 32 is
  // in use.
  EXPECT_FALSE(vxIsDepthSupported(16));
  EXPECT_EQ(vxSetWindowSize(800, 600), vxErrNone);
  UInt16 width = 0, height = 0;
  vxGetWindowSize(&width, &height);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
}

TEST_F(PlatformTest, DeviceIdentity) {
  EXPECT_EQ(vxGetDeviceClass(), 267);
  EXPECT_EQ(vxGetDeviceModelString(), "Touchpad");
  char name[9];
  // Nine bytes take the eight letters of the name and the terminator. The 'x' fill makes a missing
  // terminator show, since all nine bytes are compared below.
  memset(name, 'x', sizeof name);
  EXPECT_EQ(vxGetDeviceModelName(name), vxErrNone);
  EXPECT_EQ(std::string(name, 9), std::string("Touchpad\0", 9));
  char version[16];
  EXPECT_EQ(vxGetAppVersion(version, sizeof version), vxErrNone);
  EXPECT_STREQ(version, VX_VERSION_STRING);
  // A buffer too small for the version is an error; the text is not cut to fit.
  EXPECT_EQ(vxGetAppVersion(version, 1), vxErrFailed);
  char path[8];
  EXPECT_EQ(vxGetCallingPath(path, sizeof path), vxErrFailed) << "a buffer too small";
}

TEST_F(PlatformTest, UniqueIdIsCutToTheBuffer) {
  char full[64];
  vxGetUniqueId(full, sizeof full);
  EXPECT_EQ(strlen(full), 32u);
  // Room for eight of the 32 characters plus the terminator.
  char cut[9];
  memset(cut, 'x', sizeof cut);
  EXPECT_EQ(vxGetUniqueId(cut, sizeof cut), cut);
  EXPECT_EQ(std::string(cut), std::string(full, 8));
  char none = 'x';
  vxGetUniqueId(&none, 0);
  EXPECT_EQ(none, 'x') << "a zero-sized buffer is left alone";
}

TEST_F(PlatformTest, BrowserRefusalIsTheBrowserError) {
  EXPECT_EQ(vxLaunchBrowser("mailto:someone@example.org"), vxErrBrowser);
}

TEST_F(PlatformTest, KeyboardAndRunStateSetters) {
  // Any nonzero state is stored as 1, so 5 reads back as 1.
  vxSetKeyboardState(5);
  EXPECT_EQ(vxPdlKeyboardState(), 1);
  vxSetKeyboardState(0);
  EXPECT_EQ(vxPdlKeyboardState(), 0);
  EXPECT_FALSE(vxSetMultiTouch(7));
  EXPECT_EQ(gVXMultiTouch, 1);
  // A negative interval is stored as it is, without clamping.
  vxSetTimerInterval(-1);
  EXPECT_EQ(gVXTimingPrefs.timerTimeout, -1);
  EXPECT_EQ(vxGetOrientationIndex(), 0);
}

}  // namespace
