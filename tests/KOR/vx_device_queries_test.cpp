#include "KOR/vx_device_queries.h"

#include <gtest/gtest.h>

#include "KOR/vx_app_config.h"
#include "KOR/vx_core_prefs.h"
#include "KOR/vx_language.h"

namespace {

TEST(DeviceQueriesTest, FixedAnswersOfThisPlatform) {
  vxResetAppConfig();
  gVXAppConfig.m_creator = vxFourCC("Qzmt");
  EXPECT_EQ(vxGetCreatorCode(), vxFourCC("Qzmt"));
  Int32 major = -1, minor = -1;
  vxGetOSVersion(&major, &minor);
  EXPECT_EQ(major, 0);
  EXPECT_EQ(minor, 0);
  EXPECT_TRUE(vxIsOSVersionAtLeast(0, 0));
  EXPECT_TRUE(vxIsOSVersionAtLeast(-1, 5));
  EXPECT_FALSE(vxIsOSVersionAtLeast(0, 1));
  EXPECT_EQ(vxGetDeviceId(), 0u);
  char id[11];
  vxDeviceIdToString(id);
  EXPECT_STREQ(id, "0");
  VXStatusLevel level{9, 9};
  vxGetStatusLevel(&level);
  EXPECT_EQ(level.state, 0u);
  EXPECT_EQ(level.level, 100);
  EXPECT_EQ(vxGetAvailableMemory(), 0x400000u);
  EXPECT_EQ(vxShowAlert(51), vxErrNone);
  vxResetAppConfig();
}

TEST(DeviceQueriesTest, PlatformNameDefaultsToWebos) {
  vxResetAppConfig();
  EXPECT_EQ(vxGetPlatformName(), "webos");
  gVXAppConfig.m_platformName = "desk";
  EXPECT_EQ(vxGetPlatformName(), "desk");
  vxResetAppConfig();
}

TEST(DeviceQueriesTest, LanguageIsTheSavedPreference) {
  gVXSavedPrefs.language = 0;
  vxInitLanguage();
  EXPECT_EQ(vxGetLanguage(), 1033);
  vxSetLanguage(1031);
  EXPECT_EQ(gVXSavedPrefs.language, 1031);
  gVXSavedPrefs = VXSavedPrefs{};
}

}  // namespace
