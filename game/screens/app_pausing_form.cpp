/*
 * Turns the pausing inputs into openPause, which asks the application for the alert screen, and
 * passes other commands to the application's menu handling.
 */
#include "game/screens/app_pausing_form.h"

#include "VXF/gadgets/vxf_gadget_params.h"
#include "VXF/vxf_form_handler.h"
#include "game/app_application.h"
#include "game/screens/app_alert_form.h"

namespace {

enum : UInt16 { kCommandPause = 1016 };

}  // namespace

Int16 CAppPausingForm::onControl(const VXFGadgetEvent* event) {
  // The event stays unhandled even when it opened the popup.
  if (event && event->kind == vxfGadgetButton && event->id == kPauseGadget) openPause();
  return vxfNotHandled;
}

Int16 CAppPausingForm::onCommand(const VXFCommandEvent* event) {
  if (!event) return vxfNotHandled;
  if (event->type == vxfCommandChosen && event->commandId == kCommandPause) {
    openPause();
    return vxfHandled;
  }
  if (!m_app) return vxfNotHandled;
  // onMenuCommand is given a copy, so the caller's event stays unchanged.
  VXFCommandEvent copy = *event;
  return m_app->onMenuCommand(&copy);
}

Int16 CAppPausingForm::onBack() {
  openPause();
  return vxfHandled;
}

Int16 CAppPausingForm::setActive(UInt8 flag) {
  // Tested before the base call, so it sees the earlier state: a first activation does not pause.
  if (flag && isActive()) openPause();
  return CVXFForm::setActive(flag);
}

void CAppPausingForm::openPause() {
  if (m_app) m_app->openScreen(CAppApplication::kAlertClass, CAppAlertForm::kPausePopup, 0);
}

void CAppPausingForm::closePause(CVXFFormHandler* handler) {
  if (CVXFForm* pause = handler ? handler->findForm(CAppAlertForm::kPausePopup) : nullptr) {
    pause->invalidate();
    pause->m_closing = 1;
  }
}
