/*
 * Turns pen events into a pressed state and a quit request, marking the button's rectangle dirty
 * on each press or release it acts on. A press captures the pen, so later events outside the
 * rectangle are still handled until the release.
 */
#include "VXF/vxf_minimise.h"

#include "VXF/vxf_application.h"
#include "VXF/vxf_graphics.h"

CVXFMinimise::CVXFMinimise(CVXFObject* parent) : CVXFObject(parent) {
  setKind(vxfKindMinimise, this);
  if (parent && parent->kind() == vxfKindApplication)
    m_graphics = static_cast<CVXFApplication*>(parent->self())->m_graphics;
}

void CVXFMinimise::markDirty() {
  if (m_graphics) m_graphics->markRectDirty(&m_rect);
}

Int16 CVXFMinimise::handlePen(UInt32 type, Int16 x, Int16 y) {
  const bool inside = x >= m_rect.topLeft.x && x <= m_rect.topLeft.x + m_rect.extent.x && y >= m_rect.topLeft.y &&
                      y <= m_rect.topLeft.y + m_rect.extent.y;
  if (inside) {
    if (type == vxPenDown) {
      m_pressed = 1;
      markDirty();
    } else if (type == vxPenUp) {
      m_pressed = 0;
      markDirty();
      CVXFApplication* app = static_cast<CVXFApplication*>(getParentSelf());
      if (app && parent()->kind() == vxfKindApplication) app->requestQuit();
    }
    return vxfHandled;
  }
  // A release outside ends the press without asking to quit.
  if (!m_pressed) return vxfNotHandled;
  if (type == vxPenUp) {
    m_pressed = 0;
    markDirty();
  }
  return vxfHandled;
}
