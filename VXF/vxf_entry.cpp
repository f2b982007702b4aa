/*
 * Holds the single application pointer that the entry functions share and checks it for null
 * before each use, so calls before creation or after destruction are harmless to it. Creation must
 * come first for frames, input and commands to have effect. Without an application, frames, first
 * start and redraw return 1, while input, activation and commands return vxfNotHandled.
 */
#include "VXF/vxf_entry.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "KOR/vx_sound.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_game_hooks.h"

namespace {

CVXFApplication* gApplication = nullptr;
VXFApplicationFactory gFactory = createApplication;

// End-to-end tests watch the input that reaches the framework: when
// VX_TRACE_INPUT names a file, each pen and key call appends one line to it.
void traceInput(const char* format, ...) {
  const char* path = getenv("VX_TRACE_INPUT");
  if (!path || !*path) return;
  // Opened for append and closed again on each call, so every line is already in the file when the
  // input is handled.
  FILE* file = fopen(path, "a");
  if (!file) return;
  va_list arguments;
  va_start(arguments, format);
  vfprintf(file, format, arguments);
  va_end(arguments);
  fclose(file);
}

}  // namespace

VXStatus vxfConfigure(VXAppConfig* config) {
  config->m_textMode = 0;
  config->m_noSoundPreload = 0;
  return fillAppConfig(config);
}

VXStatus vxfCreateApplication() {
  // A repeated call keeps the existing object and only runs init again; a failed init also leaves
  // the object in place until vxfDestroyApplication.
  if (!gApplication) {
    gApplication = gFactory();
    if (!gApplication) return vxErrNoMemory;
  }
  return gApplication->init();
}

Int16 vxfFirstStart() {
  if (gApplication) gApplication->onFirstStart();
  return 1;
}

Int16 vxfFrame() {
  if (!gApplication) return 1;
  const Int16 status = gApplication->tick();
  // Only a negative status skips drawing: -9 returns at once, 0 or 1 draws first.
  if (status < 0) return status;
  gApplication->draw();
  return status;
}

Int16 vxfPen(UInt32 type, Int16 x, Int16 y, UInt32 finger) {
  traceInput("pen %u %d %d %u\n", unsigned(type), int(x), int(y), unsigned(finger));
  if (!gApplication) return vxfNotHandled;
  return gApplication->handlePen(type, x, y, finger);
}

Int16 vxfKey(UInt32 key, UInt32 second, UInt32 third) {
  traceInput("key %u %u %u\n", unsigned(key), unsigned(second), unsigned(third));
  if (!gApplication) return vxfNotHandled;
  return gApplication->handleKey(key, second, third);
}

Int16 vxfActivate(UInt32 active) {
  if (!gApplication) return vxfNotHandled;
  return gApplication->onActivate(active);
}

Int16 vxfRedraw() {
  if (gApplication) gApplication->redraw();
  return 1;
}

VXStatus vxfDestroyApplication() {
  if (!gApplication) return vxErrNone;
  // Set before exit so that code run during exit and deletion can see it; vxfGetApplication still
  // returns the object until the delete is done.
  gApplication->m_tearingDown = 1;
  const VXStatus status = gApplication->exit();
  delete gApplication;
  gApplication = nullptr;
  return status;
}

VXStatus vxfRequestRestart() {
  if (gApplication) gApplication->m_restartPending = 1;
  return vxErrNone;
}

Int16 vxfPostCommand(UInt16 command) {
  if (!gApplication) return vxfNotHandled;
  return gApplication->postCommand(command);
}

VXStatus vxfSuspend() {
  if (!gApplication) return vxErrNotSupported;
  return gApplication->suspend();
}

VXStatus vxfFocus(UInt32 focused) {
  vxSoundSetEnabled(focused != 0);
  if (gApplication) gApplication->onFocus(focused);
  return vxErrNone;
}

Int16 vxfErrorAlertHook() { return vxfNotHandled; }

CVXFApplication* vxfGetApplication() { return gApplication; }

void vxfSetApplicationFactory(VXFApplicationFactory factory) {
  // Affects the next creation only; an existing application stays.
  gFactory = factory ? factory : createApplication;
}
