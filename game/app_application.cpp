#include "game/app_application.h"

#include <new>

#include "KOR/vx_image.h"
#include "KOR/vx_platform.h"
#include "VXF/vxf_scale_functions.h"
#include "game/app_layout_table.h"

namespace {
const Int32 kFastFrames = 25;
const Int16 kFastFrameInterval = 2;
const Int16 kIdleFrameInterval = 10;
const UInt16 kDisplayCode = 'T';
const DisplayProfile kDisplayProfile = {Int16(kDisplayCode), 32, 1024, 768, 0, {}};
}  // namespace

Int16 CAppApplication::getForcedDisplayProfile(const DisplayProfile** out) {
  if (out) *out = &kDisplayProfile;
  return 1;
}

const LayoutTable* CAppApplication::selectDisplayProfile(UInt16 displayCode) {
  if (displayCode != kDisplayCode) return nullptr;
  m_scaleXMul = scaleMul26;
  m_scaleXDiv = scaleDiv26;
  m_scaleYMul = scaleMul20;
  m_scaleYDiv = scaleDiv20;
  return appLayoutTable();
}

void CAppApplication::onFrame() {
  if (m_fastFrameCount < kFastFrames) ++m_fastFrameCount;
  const Int16 interval = m_fastFrameCount < kFastFrames ? kFastFrameInterval : kIdleFrameInterval;
  setTimeouts(interval, interval);
}

VXStatus CAppApplication::init() {
  const VXStatus status = CVXFApplication::init();
  if (status < 0) return status;
  m_dirty = 1;
  return vxErrNone;
}

Int16 CAppApplication::draw() {
  if (!m_running || !m_dirty || m_quitRequested) return 0;
  vxClearScreen();
  vxSwapBuffers();
  m_dirty = 0;
  return 0;
}

Int16 CAppApplication::redraw() {
  m_dirty = 1;
  return CVXFApplication::redraw();
}

VXFEventResult CAppApplication::handlePen(UInt32, Int16, Int16, UInt32) {
  onInput();
  return vxfHandled;
}

VXFEventResult CAppApplication::handleKey(UInt32, UInt32, UInt32) {
  onInput();
  return vxfHandled;
}

void CAppApplication::onInput() {
  m_fastFrameCount = 0;
  m_dirty = 1;
}

CVXFApplication* createApplication() { return new (std::nothrow) CAppApplication(); }
