/*
 * Removes a user's stored record, then the list entry, and rebuilds the form stack for whoever is
 * current afterwards. The order matters: the storage key is looked up through the list index, so
 * it must be copied before the entry goes. With users left, a user form is loaded and the user
 * list opens again; with none left, the title opens with the create screen over it.
 */
#include "game/screens/app_delete_user_form.h"

#include <memory>
#include <new>

#include "KOR/vx_data_node.h"
#include "VXF/gadgets/vxf_gadget_params.h"
#include "VXF/vxf_form_handler.h"
#include "VXF/vxf_system.h"
#include "game/app_application.h"
#include "game/app_preferences.h"
#include "game/app_user_form.h"
#include "game/screens/app_create_user_form.h"
#include "game/screens/app_title_form.h"

namespace {

const Int32 kLineNoApplication = 410;
const Int32 kLineNoFormHandler = 411;

enum : UInt16 { kNameLabel = 20, kCancel = 2, kOk = 1205 };
const UInt16 kTitleFormId = 1000;
const UInt16 kSelectFormId = 1191;
const char kCreateClass[] = "frmnewusr";

// The walk ends at the first null from formAt. A title marked as closing is still in the stack but
// about to leave, so it does not count, and deleteUser opens a new one.
bool hasLiveTitle(CVXFFormHandler* handler) {
  for (UInt32 i = 0; CVXFForm* form = handler->formAt(i); ++i) {
    if (form->m_formId == kTitleFormId && !form->m_closing) return true;
  }
  return false;
}

}  // namespace

CAppDeleteUserForm::CAppDeleteUserForm() = default;

CAppDeleteUserForm::~CAppDeleteUserForm() = default;

VXStatus CAppDeleteUserForm::load(UInt16 formId, UInt32 userData) {
  const VXStatus status = loadForUser(formId, userData, kLineNoApplication, kLineNoFormHandler);
  if (status < 0) return status;
  return vxErrNone;
}

Int16 CAppDeleteUserForm::onControl(const VXFGadgetEvent* event) {
  if (!event || event->kind != vxfGadgetButton || (event->id != kOk && event->id != kCancel)) return vxfNotHandled;
  if (event->id == kOk) deleteUser();
  // OK and cancel both end here, also when deleteUser returned early, so the dialog closes either
  // way.
  invalidate();
  m_closing = 1;
  return vxfHandled;
}

void CAppDeleteUserForm::deleteUser() {
  CAppPreferences* prefs = m_app->preferences();
  CVXFFormHandler* handler = m_app->formHandler();
  char key[CAppPreferences::kUserKeySize];
  if (!prefs || !handler || !prefs->getUserKey(m_userIndex, key)) return;

  {
    // The nodes are released in reverse order at the end of this block, children before parents
    // and all before the store is saved. Groups are opened only if they exist, so a user without a
    // stored record simply skips the removal.
    std::unique_ptr<VXDataNode> app(getAppDataNode());
    std::unique_ptr<VXDataNode> users(app ? app->openGroup("users", VXDataNode::kOpenExisting) : nullptr);
    std::unique_ptr<VXDataNode> group(users ? users->openGroup(key, VXDataNode::kOpenExisting) : nullptr);
    if (group) users->removeChild(group.get());
  }
  saveKeyStore(0);
  // The comparison is made before removeUser changes the list, after which the index no longer
  // stands for the deleted user.
  const bool wasCurrent = prefs->getCurrentUser() == m_userIndex;
  prefs->removeUser(m_userIndex);
  handler->closeAllForms();

  CAppUserForm* user = new (std::nothrow) CAppUserForm();
  if (prefs->getNumUsers() == 0) {
    // The index -1 records that there is no current user, and no record is loaded into the user
    // form.
    prefs->setCurrentUser(-1);
    if (handler->openForm(CAppUserForm::kFormId, user, 0) < 0) return;
    m_app->openScreen(CAppApplication::kTitleClass, kTitleFormId, 0);
    if (m_app->openScreen(kCreateClass, CAppCreateUserForm::kFormId, 0) >= 0) {
      // The cancel button is removed after the screen has opened, since it belongs to the form's
      // own gadgets.
      if (CVXFForm* create = handler->findForm(CAppCreateUserForm::kFormId))
        create->removeGadget(CAppCreateUserForm::kCancelGadget);
    }
    return;
  }
  // When the current user was deleted, the first one in the list takes over; otherwise the choice
  // is left as it is.
  if (wasCurrent) prefs->setCurrentUser(0);
  if (handler->openForm(CAppUserForm::kFormId, user, 0) < 0) return;
  user->loadUser(prefs->getCurrentUser());
  if (!hasLiveTitle(handler)) m_app->openScreen(CAppApplication::kTitleClass, kTitleFormId, 0);
  m_app->openScreen(CAppApplication::kSelectUserClass, kSelectFormId, 0);
}
