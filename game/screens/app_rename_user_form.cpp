#include "game/screens/app_rename_user_form.h"

#include "VXF/gadgets/vxf_gadget_params.h"
#include "VXF/vxf_system.h"
#include "game/app_application.h"
#include "game/app_preferences.h"
#include "game/app_user_form.h"
#include "game/screens/app_create_user_form.h"

namespace {

const Int32 kLineNoApplication = 548;
const Int32 kLineNoFormHandler = 549;

// 10 erases the last letter: the on-screen keyboard has no key for it.
enum : UInt16 { kNameLabel = 20, kErase = 10, kCancel = 2, kOk = 1204, kNameEntry = 1209 };
const UInt16 kShiftKey = 16;
const UInt16 kBackspaceKey = 8;
// Pending message 4: string 2239, the player could not be renamed.
const Int32 kMessageNotRenamed = 4;

}  // namespace

CAppRenameUserForm::CAppRenameUserForm() = default;

CAppRenameUserForm::~CAppRenameUserForm() = default;

VXStatus CAppRenameUserForm::load(UInt16 formId, UInt32 userData) {
  const VXStatus status = loadForUser(formId, userData, kLineNoApplication, kLineNoFormHandler);
  if (status < 0) return status;
  handleKey(kShiftKey, 0, 0);
  CAppCreateUserForm::greyWhileEmpty(this, kNameEntry);
  return vxErrNone;
}

Int16 CAppRenameUserForm::onControl(const VXFGadgetEvent* event) {
  if (!event) return vxfNotHandled;
  if (event->kind == vxfGadgetTextEntry) {
    CAppCreateUserForm::greyWhileEmpty(this, kNameEntry);
    return vxfNotHandled;
  }
  if (event->kind == vxfGadgetButton && event->id == kErase) {
    handleKey(kBackspaceKey, 0, 0);
    return vxfHandled;
  }
  if (event->kind != vxfGadgetButton || (event->id != kOk && event->id != kCancel)) return vxfNotHandled;
  if (event->id == kOk) rename();
  invalidate();
  m_closing = 1;
  return vxfHandled;
}

Int16 CAppRenameUserForm::onBack() { return vxfHandled; }

void CAppRenameUserForm::rename() {
  CAppPreferences* prefs = m_app->preferences();
  CAppUserForm* user = m_app->userForm();
  if (!prefs || !user) return;
  char name[CAppPreferences::kNameSize * 4] = {};
  strCopy(name, getGadgetText(kNameEntry));
  const Int32 refused = CAppCreateUserForm::refusedNameMessage(prefs, name, m_userIndex);
  if (refused != 0) {
    m_app->setPendingMessage(refused);
    return;
  }
  // The stored record moves to the new name's key with it. When the store
  // refuses (another record already lies under that key), the player is
  // told rather than left wondering why the name stayed.
  if (user->renameUser(m_userIndex, name) < 0) m_app->setPendingMessage(kMessageNotRenamed);
}
