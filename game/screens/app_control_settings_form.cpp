/*
 * Shows one stored percentage on a slider and writes it back when OK is pressed. load fills the
 * slider and label from the user record, each later event refreshes the label, and leaving without
 * OK changes nothing in the record.
 */
#include "game/screens/app_control_settings_form.h"

#include <cstdio>

#include "VXF/gadgets/vxf_gadget_params.h"
#include "VXF/vxf_form_handler.h"
#include "game/app_application.h"
#include "game/app_user_form.h"
#include "game/screens/app_screen_parts.h"

namespace {

const char kSource[] = "app_form_controlsettings";
const Int32 kLineNoApplication = 7;
const Int32 kLineNoUserForm = 8;
const UInt16 kStep = 4;

// The rows of other tuning values that this screen does not offer.
const UInt16 kRemovedGadgets[] = {1061, 22, 23, 1062, 24, 25, 1063, 26, 27, 1064, 28, 29,
                                  1065, 30, 31, 1066, 32, 33, 1067, 34, 35, 1068, 36, 37};

}  // namespace

CAppControlSettingsForm::CAppControlSettingsForm() = default;

CAppControlSettingsForm::~CAppControlSettingsForm() = default;

VXStatus CAppControlSettingsForm::load(UInt16 formId, UInt32 userData) {
  // Linking comes first because the rest of the class uses m_userForm without a null check; a
  // failure here refuses the screen.
  const VXStatus linked = appLinkScreen(this, kSource, kLineNoApplication, kLineNoUserForm, &m_app, &m_userForm);
  if (linked < 0) return linked;
  const VXStatus status = CVXFForm::load(formId, userData);
  if (status < 0) return status;
  for (UInt16 id : kRemovedGadgets) removeGadget(id);
  // The division drops the remainder: a stored 50 sets the slider to 12 and the label to 50, while
  // the slider itself then reads back as 12 * 4 = 48.
  setGadgetValue(kSlider, m_userForm->m_tilePercentages[0] / kStep);
  showValue(m_userForm->m_tilePercentages[0]);
  return vxErrNone;
}

void CAppControlSettingsForm::showValue(UInt32 value) {
  char text[16];
  std::snprintf(text, sizeof text, "%u", unsigned(value));
  setGadgetText(kValueLabel, text);
}

Int16 CAppControlSettingsForm::onControl(const VXFGadgetEvent* event) {
  if (!event) return vxfNotHandled;
  const UInt32 value = getGadgetValue(kSlider) * kStep;
  if (event->id == kOk) {
    m_userForm->m_tilePercentages[0] = UInt16(value);
    invalidate();
    m_closing = 1;
    return vxfHandled;
  }
  showValue(value);
  return vxfNotHandled;
}
