/*
 * Owns one form handler and passes drawing, updating, pen, key and command traffic on to it. The
 * handler exists from a successful init() until closeAll(), and outside that span each forwarding
 * call does nothing or gives a fixed answer.
 */
#include "VXF/vxf_ui.h"

#include <new>

#include "VXF/vxf_application.h"
#include "VXF/vxf_form_handler.h"
#include "VXF/vxf_load_screen.h"

CVXFUI::CVXFUI(CVXFObject* parent) : CVXFObject(parent) { setKind(vxfKindUI, this); }

CVXFUI::~CVXFUI() { closeAll(); }

VXStatus CVXFUI::init() {
  // A repeated call keeps the existing handler and the forms it holds.
  if (m_formHandler) return vxErrNone;
  m_formHandler = new (std::nothrow) CVXFFormHandler(this);
  if (!m_formHandler) return reportFailure("vxf_ui", 34, vxErrNoMemory);
  return vxErrNone;
}

void CVXFUI::draw() {
  if (m_formHandler) m_formHandler->draw();
}

void CVXFUI::updateForms() {
  if (m_formHandler) m_formHandler->update();
}

Int16 CVXFUI::handlePen(UInt32 type, Int16 x, Int16 y, UInt32 finger) {
  return m_formHandler ? m_formHandler->handlePen(type, x, y, finger) : Int16(vxfNotHandled);
}

Int16 CVXFUI::handleKey(UInt16 key, UInt16 second, UInt8 navFlag) {
  const CVXFApplication* app = static_cast<CVXFApplication*>(findAncestor(vxfKindApplication));
  // While a load screen is up, keys are reported as handled without reaching the forms.
  if (app && app->m_loadScreen) return vxfHandled;
  return m_formHandler ? m_formHandler->handleKey(key, second, navFlag) : Int16(vxfNotHandled);
}

void CVXFUI::setAllActive(UInt32 active) {
  if (m_formHandler) m_formHandler->setAllActive(active ? 1 : 0);
}

Int16 CVXFUI::postCommand(UInt16 command) {
  // Unlike the input calls, this one answers handled when there is no handler.
  return m_formHandler ? m_formHandler->postCommand(command) : Int16(vxfHandled);
}

Int16 CVXFUI::signalTopForm() { return m_formHandler ? m_formHandler->signalTopForm() : Int16(vxfNotHandled); }

VXStatus CVXFUI::closeAll() {
  // The handler's destructor closes and removes every form.
  delete m_formHandler;
  // Cleared so that the destructor's closeAll() cannot delete it twice and init() can make a new
  // one.
  m_formHandler = nullptr;
  return vxErrNone;
}
