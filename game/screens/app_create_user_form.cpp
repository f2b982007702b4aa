/*
 * Checks a typed name, adds it to the preferences and rebuilds the form stack around the new user.
 * Refusals are not shown here: they are left with the application as a pending message code, and
 * the screen stays open for another try. The name check and the greying of button 10 are static,
 * so another form with a name entry can share them.
 */
#include "game/screens/app_create_user_form.h"

#include <cstring>
#include <new>

#include "VXF/gadgets/vxf_gadget.h"
#include "VXF/gadgets/vxf_gadget_params.h"
#include "VXF/vxf_form_handler.h"
#include "VXF/vxf_system.h"
#include "game/app_application.h"
#include "game/app_preferences.h"
#include "game/app_user_form.h"

namespace {

const char kSource[] = "app_forms_user_setup";
const Int32 kLineNoApplication = 24;
const Int32 kLineNoFormHandler = 25;

// 10 erases the last letter (the on-screen keyboard has no key for it), so
// it is greyed while there is none.
enum : UInt16 { kErase = 10, kOk = 1206, kNameEntry = 1210 };
const UInt16 kSelectFormId = 1191;
const UInt16 kTitleFormId = 1000;
const UInt16 kShiftKey = 16;
const UInt16 kBackspaceKey = 8;

}  // namespace

CAppCreateUserForm::CAppCreateUserForm() = default;

CAppCreateUserForm::~CAppCreateUserForm() = default;

Int32 CAppCreateUserForm::refusedNameMessage(const CAppPreferences* prefs, const char* name, Int16 except) {
  if (!name || !name[0] || std::strlen(name) > kMaxNameLength) return kMessageBadName;
  // Without the preferences there is no list to compare with, so just the length rules apply.
  if (!prefs) return 0;
  char key[CAppPreferences::kUserKeySize];
  CAppPreferences::makeUserKey(name, key);
  for (Int16 i = 0; i < prefs->getNumUsers(); ++i) {
    char listed[CAppPreferences::kNameSize];
    char listedKey[CAppPreferences::kUserKeySize];
    if (!prefs->getUserName(i, listed) || !prefs->getUserKey(i, listedKey)) continue;
    // The exact comparison covers the entry at except as well, so a user's own unchanged name is
    // refused. The key comparison leaves that entry out, so a user may take a different name that
    // produces the same storage key as before.
    if (std::strcmp(listed, name) == 0) return kMessageNameTaken;
    if (i != except && std::strcmp(listedKey, key) == 0) return kMessageNameTaken;
  }
  return 0;
}

void CAppCreateUserForm::greyWhileEmpty(CVXFForm* form, UInt16 entryId) {
  const char* text = form->getGadgetText(entryId);
  form->setGadgetEnabled(kErase, text && text[0] ? 1 : 0);
  if (CVXFGadget* confirm = form->getGadget(kErase)) confirm->invalidate();
}

VXStatus CAppCreateUserForm::load(UInt16 formId, UInt32 userData) {
  const VXStatus status = CVXFForm::load(formId, userData);
  if (status < 0) return status;
  m_app = static_cast<CAppApplication*>(findAncestor(vxfKindApplication));
  // The base load has already run at this point; a missing application or handler is still
  // reported as a failed load, which lets createUser use m_app without a check.
  if (!m_app) return reportFailure(kSource, kLineNoApplication, vxErrNoContext);
  if (!m_app->formHandler()) return reportFailure(kSource, kLineNoFormHandler, vxErrNoContext);
  // The name starts with a capital.
  handleKey(kShiftKey, 0, 0);
  greyWhileEmpty(this, kNameEntry);
  return vxErrNone;
}

Int16 CAppCreateUserForm::onControl(const VXFGadgetEvent* event) {
  if (!event) return vxfNotHandled;
  // Typing is reported as not handled after the button state has been brought up to date, because
  // the event needs no further action here.
  if (event->kind == vxfGadgetTextEntry) {
    greyWhileEmpty(this, kNameEntry);
    return vxfNotHandled;
  }
  if (event->kind != vxfGadgetButton) return vxfNotHandled;
  if (event->id == kErase) {
    handleKey(kBackspaceKey, 0, 0);
    return vxfHandled;
  }
  if (event->id == kCancelGadget) {
    invalidate();
    m_closing = 1;
    return vxfHandled;
  }
  if (event->id != kOk) return vxfNotHandled;
  if (createUser()) {
    invalidate();
    m_closing = 1;
  }
  return vxfHandled;
}

bool CAppCreateUserForm::createUser() {
  CAppPreferences* prefs = m_app->preferences();
  CVXFFormHandler* handler = m_app->formHandler();
  if (!prefs || !handler) return false;
  // The buffer is four times the size of a stored name, so an entry that is too long still arrives
  // with its excess length and is refused instead of being shortened unnoticed.
  char name[CAppPreferences::kNameSize * 4] = {};
  strCopy(name, getGadgetText(kNameEntry));
  // The index -1 matches no user, so both comparisons run against the whole list.
  const Int32 refused = refusedNameMessage(prefs, name, -1);
  if (refused != 0) {
    m_app->setPendingMessage(refused);
    return false;
  }
  Int16 index = -1;
  if (!prefs->addUser(name, &index)) {
    m_app->setPendingMessage(kMessageListRefused);
    // True although no user was made: the screen closes and the pending message tells the player
    // why.
    return true;
  }

  // This has to be asked before closeAllForms empties the stack; it decides whether the user list
  // is opened again on top of the title.
  const bool selectWasOpen = handler->findForm(kSelectFormId) != nullptr;
  CAppUserForm* user = new (std::nothrow) CAppUserForm();
  prefs->setCurrentUser(index);
  handler->closeAllForms();
  if (handler->openForm(CAppUserForm::kFormId, user, 0) < 0) return true;
  m_app->openScreen(CAppApplication::kTitleClass, kTitleFormId, 0);
  // The new record is written after its form has opened, and saveKeyStore follows so that the
  // store includes it.
  user->saveUser();
  saveKeyStore(0);
  if (selectWasOpen) m_app->openScreen(CAppApplication::kSelectUserClass, kSelectFormId, 0);
  return true;
}
