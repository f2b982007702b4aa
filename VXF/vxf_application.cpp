#include "VXF/vxf_application.h"

#include "KOR/vx_platform.h"
#include "KOR/vx_startup.h"

namespace {
const Int16 kStartTimerTimeout = 5;
const Int16 kStartEventTimeout = 10;
}  // namespace

CVXFApplication::CVXFApplication() : CVXFObject(nullptr) {
  setKind(vxfKindApplication, this);
  setTimeouts(kStartTimerTimeout, kStartEventTimeout);
}

CVXFApplication::~CVXFApplication() = default;

void CVXFApplication::onFrame() {}

VXStatus CVXFApplication::restart() {
  m_tearingDown = 1;
  VXStatus status = exit();
  if (status < 0) return status;
  status = init();
  if (status < 0) return status;
  m_tearingDown = 0;
  m_restartPending = 0;
  return vxErrNone;
}

Int16 CVXFApplication::preUpdate() { return 0; }

VXStatus CVXFApplication::init() {
  m_running = 1;
  return vxErrNone;
}

VXStatus CVXFApplication::exit() { return vxErrNone; }

VXStatus CVXFApplication::suspend() { return vxErrNotSupported; }

Int16 CVXFApplication::draw() { return 0; }

Int16 CVXFApplication::redraw() {
  if (!m_running || m_quitRequested) return 0;
  return draw();
}

VXFEventResult CVXFApplication::handlePen(UInt32, Int16, Int16, UInt32) { return vxfNotHandled; }

VXFEventResult CVXFApplication::handleKey(UInt32, UInt32, UInt32) { return vxfNotHandled; }

Int16 CVXFApplication::onActivate(UInt32) {
  if (m_restartPending) return vxErrBusy;
  return vxfNotHandled;
}

Int16 CVXFApplication::postCommand(UInt16) { return vxfHandled; }

VXFEventResult CVXFApplication::onFirstStart() { return vxfNotHandled; }

Int16 CVXFApplication::onFocus(UInt32) { return vxfNotHandled; }

void CVXFApplication::reportError(const char*, Int32, VXStatus) {}

Int16 CVXFApplication::tick() {
  if (!m_running) return 1;
  if (m_quitRequested) {
    vxRequestQuit();
    return vxErrDisplay;
  }
  if (m_restartPending && restart() < 0) {
    // Retrying a restart that failed would tear the application down and
    // up again every frame; the program stops instead.
    vxRequestQuit();
    return vxErrDisplay;
  }
  onFrame();
  const Int16 status = preUpdate();
  if (status == 1 || status < 0) return status;
  return 1;
}

bool CVXFApplication::isSuspended() const { return m_quitRequested || vxIsShuttingDown(); }

void CVXFApplication::setTimeouts(Int16 timerTimeout, Int16 eventTimeout) {
  vxSetTimerInterval(timerTimeout);
  vxSetEventTimeout(eventTimeout);
}
