/*
 * Answers the program's platform calls from three sources: PDL for identity, keyboard and browser,
 * the graphics pipe and EGL window for frames, and plain globals for sizes and modes. A frame
 * starts with vxClearScreen and ends with vxSwapBuffers, and the pipe takes part in both. Timer
 * and quit requests only store a value in globals that are read elsewhere.
 */
#include "KOR/vx_platform.h"

#include <GLES/gl.h>

#include <cstring>

#include "KOR/vx_app_config.h"
#include "KOR/vx_core_prefs.h"
#include "KOR/vx_graphics.h"
#include "KOR/vx_graphics_pipe_opengles.h"
#include "KOR/vx_startup.h"
#include "platform/vx_egl_window.h"
#include "platform/vx_pdl.h"

VXRect gVXNativeRect{{0, 0}, {240, 320}};
VXRect gVXScreenBounds{{0, 0}, {240, 320}};
UInt32 gVXColourDepth = 16;
UInt16 gVXScreenTargetWidth = 0;
UInt16 gVXScreenTargetHeight = 0;
UInt8 gVXAppActive = 1;
UInt8 gVXMultiTouch = 0;

namespace {

const int kTabletHardwareId = 601;

// A name of 8 characters and its terminating zero.
const size_t kModelNameBytes = 9;

bool isTablet() { return PDL_GetHardwareID() == kTabletHardwareId; }

}  // namespace

// Repeats the initial values of the definitions above, so a start value changed there must be
// changed here as well.
void vxResetPlatformState() {
  gVXNativeRect = VXRect{{0, 0}, {240, 320}};
  gVXScreenBounds = VXRect{{0, 0}, {240, 320}};
  gVXColourDepth = 16;
  gVXScreenTargetWidth = 0;
  gVXScreenTargetHeight = 0;
  gVXAppActive = 1;
  gVXMultiTouch = 0;
}

VXStatus vxSetKeyboardState(UInt32 show) {
  PDL_SetKeyboardState(show != 0);
  return vxErrNone;
}

VXStatus vxGetAppVersion(char* buffer, UInt32 size) {
  return PDL_GetAppinfoValue("version", buffer, int(size)) == PDL_NOERROR ? vxErrNone : vxErrFailed;
}

VXStatus vxGetCallingPath(char* buffer, UInt32 size) {
  return PDL_GetCallingPath(buffer, int(size)) == PDL_NOERROR ? vxErrNone : vxErrFailed;
}

char* vxGetUniqueId(char* dest, UInt32 size) {
  // PDL's result is not checked; the zeroed buffer turns a call that writes nothing into an empty
  // id.
  char id[64] = {};
  PDL_GetUniqueID(id, sizeof id);
  // Without this return, size - 1 would wrap around; dest is left untouched.
  if (size == 0) return dest;
  strncpy(dest, id, size - 1);
  dest[size - 1] = 0;
  return dest;
}

VXStatus vxLaunchBrowser(const char* url) {
  switch (PDL_LaunchBrowser(url)) {
    case 1:
      return vxErrFull;
    case 2:
      return vxErrBrowser;
    default:
      return vxErrNone;
  }
}

Int32 vxGetDeviceClass() { return isTablet() ? 267 : 264; }

std::string vxGetDeviceModelString() { return isTablet() ? "Touchpad" : "Palm Pre"; }

VXStatus vxGetDeviceModelName(char* dest) {
  // Both names are exactly 8 characters, so the fixed count takes the terminator along. A shorter
  // name would be read past its end, and a longer one would lose its zero.
  memcpy(dest, isTablet() ? "Touchpad" : "Palm Pre", kModelNameBytes);
  return vxErrNone;
}

VXStatus vxSetScreenMode(UInt32 depth, UInt16 width, UInt16 height) {
  gVXColourDepth = depth;
  // The bounds are Int16, so width and height must not exceed 32767.
  gVXScreenBounds = VXRect{{0, 0}, {Int16(width), Int16(height)}};
  return vxErrNone;
}

bool vxIsDepthSupported(UInt32 depth) { return depth == 32; }

VXRect* vxGetScreenBounds() { return &gVXScreenBounds; }

VXRect* vxGetNativeRect() { return &gVXNativeRect; }

Int16 vxGetNativeWidth() { return gVXNativeRect.extent.x; }

Int16 vxGetNativeHeight() { return gVXNativeRect.extent.y; }

VXStatus vxSetWindowSize(UInt16 width, UInt16 height) {
  gVXScreenTargetWidth = width;
  gVXScreenTargetHeight = height;
  vxSelectScreenTarget();
  return vxErrNone;
}

void vxGetWindowSize(UInt16* width, UInt16* height) {
  if (width) *width = gVXScreenTargetWidth;
  if (height) *height = gVXScreenTargetHeight;
}

Int32 vxGetOrientationMode() { return gVXAppConfig.m_orientationMode; }

Int32 vxGetOrientationIndex() { return 0; }

VXStatus vxClearScreen() {
  // The pipe issues the clear with the frame's first draw, or leaves it
  // out when that draw covers the whole screen.
  if (vxPipeTakeClear(VXRGBColour{0, 255, 0, 0})) return vxErrNone;
  // Reached only when the pipe does not take the clear. The red must match the one offered to the
  // pipe, or the background would depend on the path taken.
  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  return vxErrNone;
}

VXStatus vxSwapBuffers() {
  if (gVXShuttingDown || gVXSwapHold) return vxErrFailed;
  // The pipe gets its turn before the swap, as anything it issued afterwards would land in the
  // next frame.
  vxPipeBeforeSwap();
  vxEglWindowSwap();
  return vxErrNone;
}

bool vxSetMultiTouch(UInt32 on) {
  const bool previous = gVXMultiTouch != 0;
  // The comparison comes before the narrowing to 8 bits, so on = 256 still counts as on.
  gVXMultiTouch = on != 0;
  return previous;
}

VXStatus vxSetTimerInterval(Int16 hundredths) {
  gVXTimingPrefs.timerTimeout = hundredths;
  return vxErrNone;
}

void vxRequestQuit() { gVXQuit = 1; }

VXStatus vxGraphicsHook() { return vxErrNone; }
