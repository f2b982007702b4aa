// Queries about the device and its system that have fixed answers on this
// platform. Callers treat them as real queries.
#pragma once

#include <string>

#include "KOR/vx_types.h"

// The application's creator code (from the start-up configuration).
UInt32 vxGetCreatorCode();

// The platform OS version: 0.0 here.
void vxGetOSVersion(Int32* major, Int32* minor);

// True when the platform OS version is at least major.minor.
bool vxIsOSVersionAtLeast(Int32 major, Int32 minor);

// The platform device id: 0 here.
UInt32 vxGetDeviceId();

// The platform device id as decimal text when below 0x10000000, else as its
// four characters between single quotes; out holds at least 11 bytes.
void vxDeviceIdToString(char* out);

// The platform name for content requests: the configured one, else "webos".
std::string vxGetPlatformName();

// System alerts do not exist here: nothing is shown; 0.
VXStatus vxShowAlert(UInt16 alertId);

// There is no debug console: does nothing.
void vxDebugOutput(const char* text);

// The platform's default language: 1033 (US English).
UInt16 vxGetDefaultLanguage();

struct VXStatusLevel {
  UInt32 state;
  UInt8 level;  // percent
};

// The power state: always {0, 100}.
void vxGetStatusLevel(VXStatusLevel* out);

// Memory available to the program, in bytes: 4 MiB.
UInt32 vxGetAvailableMemory();

// Formats the core's build time and date with two application strings and
// discards the result: it has no effect.
void vxFormatBuildBanner(const char* first, const char* second);
