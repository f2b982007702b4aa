/*
 * The answers are constants or come from gVXAppConfig, so no call here can fail or wait, and only
 * a change to that configuration can alter a result.
 */
#include "KOR/vx_device_queries.h"

#include <cstdio>

#include "KOR/vx_app_config.h"

namespace {
const Int32 kOSMajor = 0;
const Int32 kOSMinor = 0;
}  // namespace

UInt32 vxGetCreatorCode() { return gVXAppConfig.m_creator; }

void vxGetOSVersion(Int32* major, Int32* minor) {
  if (major) *major = kOSMajor;
  if (minor) *minor = kOSMinor;
}

bool vxIsOSVersionAtLeast(Int32 major, Int32 minor) {
  // With version 0.0, a question about 0.0 gives true, while 0.1 and 1.0 give false.
  return kOSMajor > major || (kOSMajor == major && kOSMinor >= minor);
}

UInt32 vxGetDeviceId() { return 0; }

void vxDeviceIdToString(char* out) {
  const UInt32 id = vxGetDeviceId();
  if (id < 0x10000000) {
    // The largest number printed here is 268435455, nine digits and a terminator; the quoted form
    // takes six characters and a terminator, so both fit in 11 bytes.
    snprintf(out, 11, "%u", unsigned(id));
  } else {
    snprintf(out, 11, "'%c%c%c%c'", char(id >> 24), char(id >> 16), char(id >> 8), char(id));
  }
}

std::string vxGetPlatformName() {
  return gVXAppConfig.m_platformName.empty() ? std::string("webos") : gVXAppConfig.m_platformName;
}

VXStatus vxShowAlert(UInt16) { return vxErrNone; }

void vxDebugOutput(const char*) {}

UInt16 vxGetDefaultLanguage() { return 1033; }

void vxGetStatusLevel(VXStatusLevel* out) {
  out->state = 0;
  out->level = 100;
}

UInt32 vxGetAvailableMemory() { return 0x400000; }

void vxFormatBuildBanner(const char* first, const char* second) {
  char banner[256];
  std::snprintf(banner, sizeof banner, "%s %s %s %s", first ? first : "", second ? second : "", __DATE__, __TIME__);
  vxDebugOutput(banner);
}
