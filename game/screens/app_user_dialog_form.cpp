/*
 * Gives user dialogs a common load that finds the application, remembers which user the dialog is
 * about and writes that user's name into a label.
 */
#include "game/screens/app_user_dialog_form.h"

#include "VXF/vxf_form_handler.h"
#include "game/app_application.h"
#include "game/app_preferences.h"

namespace {

const char kSource[] = "app_forms_user_setup";

enum : UInt16 { kNameLabel = 20 };

}  // namespace

VXStatus CAppUserDialogForm::loadForUser(UInt16 formId, UInt32 userData, Int32 lineNoApplication,
                                         Int32 lineNoFormHandler) {
  const VXStatus status = CVXFForm::load(formId, userData);
  if (status < 0) return status;
  m_app = static_cast<CAppApplication*>(findAncestor(vxfKindApplication));
  if (!m_app) return reportFailure(kSource, lineNoApplication, vxErrNoContext);
  if (!m_app->formHandler()) return reportFailure(kSource, lineNoFormHandler, vxErrNoContext);
  // The caller passes the user's index as the form's user data.
  m_userIndex = Int16(userData);
  // Starts empty, so without preferences the token is replaced by nothing.
  char name[CAppPreferences::kNameSize] = {};
  if (m_app->preferences()) m_app->preferences()->getUserName(m_userIndex, name);
  replaceGadgetToken(kNameLabel, "#a", name);
  return vxErrNone;
}
