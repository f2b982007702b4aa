/*
 * Fills a list gadget with the local player names from the preferences and acts on the row chosen
 * in it. Loading and each activation refill the list, and m_selectedRow carries the choice from
 * there to the label and the buttons. Rename, delete and create open a further screen, while
 * select saves the present player, closes the whole stack and rebuilds it on the chosen record.
 * List rows and user indices are the same numbers, so a row goes to the preferences unchanged.
 */
#include "game/screens/app_select_user_form.h"

#include <new>

#include "VXF/gadgets/vxf_gadget_list.h"
#include "VXF/gadgets/vxf_gadget_params.h"
#include "VXF/vxf_form_handler.h"
#include "VXF/vxf_resource_manager.h"
#include "VXF/vxf_system.h"
#include "game/app_application.h"
#include "game/app_preferences.h"
#include "game/app_user_form.h"
#include "game/screens/app_create_user_form.h"

namespace {

const char kSource[] = "app_forms_user_setup";
const Int32 kLineNoApplication = 188;
const Int32 kLineNoFormHandler = 189;

enum : UInt16 {
  kSelect = 1,
  kNameLabel = 20,
  kRename = 1200,
  kDelete = 1201,
  kSelectToo = 1202,
  kCreate = 1207,
  kList = 1211,
};
const UInt16 kNoUserString = 2226;
const UInt32 kNoUserSize = 33;
const UInt16 kTitleFormId = 1000;
const UInt16 kRowFont = 809;
const UInt32 kCentred = 1;
const char kRenameClass[] = "frmrenusr";
const char kDeleteClass[] = "frmdelusr";
const char kCreateClass[] = "frmnewusr";

}  // namespace

CAppSelectUserForm::CAppSelectUserForm() = default;

CAppSelectUserForm::~CAppSelectUserForm() = default;

VXStatus CAppSelectUserForm::load(UInt16 formId, UInt32 userData) {
  const VXStatus status = CVXFForm::load(formId, userData);
  if (status < 0) return status;
  m_app = static_cast<CAppApplication*>(findAncestor(vxfKindApplication));
  if (!m_app) return reportFailure(kSource, kLineNoApplication, vxErrNoContext);
  if (!m_app->formHandler()) return reportFailure(kSource, kLineNoFormHandler, vxErrNoContext);

  CAppPreferences* prefs = m_app->preferences();
  char current[CAppPreferences::kNameSize];
  if (prefs && prefs->getUserName(prefs->getCurrentUser(), current)) {
    if (CAppUserForm* user = m_app->userForm()) user->saveUser();
  }
  fillList();
  const char* label = getGadgetText(kNameLabel);
  // Taken before showSelectedName first changes the gadget; read later, it would hold a player's
  // name and no "#a" left to replace.
  m_nameLabel = label ? label : "";
  showSelectedName();
  return vxErrNone;
}

void CAppSelectUserForm::showSelectedName() {
  // The label is made again from the form's own text, so a player renamed
  // meanwhile is shown under the new name.
  CAppPreferences* prefs = m_app ? m_app->preferences() : nullptr;
  char name[CAppPreferences::kNameSize] = {};
  // When no name is found for the row, string 2226 stands in. Without a resource manager the
  // zeroed array leaves the name empty.
  if (!prefs || !prefs->getUserName(m_selectedRow, name)) {
    if (m_resourceManager) m_resourceManager->copyString(kNoUserString, name, kNoUserSize);
  }
  setGadgetText(kNameLabel, m_nameLabel.c_str());
  replaceGadgetToken(kNameLabel, "#a", name);
}

void CAppSelectUserForm::fillList() {
  CVXFGadgetList* list = dynamic_cast<CVXFGadgetList*>(getGadget(kList));
  CAppPreferences* prefs = m_app ? m_app->preferences() : nullptr;
  if (!list || !prefs) return;
  // The list is filled again on every activation, so without clearing it the names would pile up.
  list->removeAllItems();
  for (Int16 i = 0; i < prefs->getNumUsers(); ++i) {
    char name[CAppPreferences::kNameSize] = {};
    prefs->getUserName(i, name);
    list->addItem(UInt16(i), kCentred, kRowFont, name);
  }
  const Int16 current = prefs->getCurrentUser();
  // With 3 users, a current index of -1 or 5 falls back to row 0. With no users, row 0 fails the
  // range check in selectRow and the selection becomes -1.
  selectRow(current >= 0 && current < prefs->getNumUsers() ? current : 0);
}

void CAppSelectUserForm::selectRow(Int16 row) {
  CVXFGadgetList* list = dynamic_cast<CVXFGadgetList*>(getGadget(kList));
  // A row outside the list clears the selection, and -1 is what keeps select, rename and delete
  // from acting.
  if (!list || row < 0 || row >= Int16(list->itemCount())) {
    m_selectedRow = -1;
    return;
  }
  m_selectedRow = row;
  list->setSelectedIndex(UInt16(row));
}

Int16 CAppSelectUserForm::onFormEvent(const VXFFormEvent* event) {
  if (event && event->type == vxfFormActivated) {
    fillList();
    showSelectedName();
  }
  return vxfNotHandled;
}

Int16 CAppSelectUserForm::onControl(const VXFGadgetEvent* event) {
  if (!event) return vxfNotHandled;
  if (event->kind == vxfGadgetList) {
    selectRow(Int16(event->listIndex));
    return vxfNotHandled;
  }
  if (event->kind != vxfGadgetButton) return vxfNotHandled;
  switch (event->id) {
    case kSelect:
    case kSelectToo:
      if (m_selectedRow >= 0) selectUser(m_selectedRow);
      break;
    case kRename:
      if (m_selectedRow >= 0) m_app->openScreen(kRenameClass, 1192, UInt32(m_selectedRow));
      break;
    case kDelete:
      if (m_selectedRow >= 0) m_app->openScreen(kDeleteClass, 1193, UInt32(m_selectedRow));
      break;
    case kCreate: {
      CAppPreferences* prefs = m_app->preferences();
      if (prefs && prefs->getNumUsers() >= CAppPreferences::kMaxUsers) {
        m_app->setPendingMessage(CAppCreateUserForm::kMessageListFull);
      } else {
        m_app->openScreen(kCreateClass, CAppCreateUserForm::kFormId, 0);
      }
      break;
    }
    default:
      break;
  }
  return vxfHandled;
}

void CAppSelectUserForm::selectUser(Int16 row) {
  CVXFFormHandler* handler = m_app->formHandler();
  CAppPreferences* prefs = m_app->preferences();
  if (!handler || !prefs) return;
  // The save concerns the player who is leaving, so it comes before closeAllForms takes the record
  // away and before setCurrentUser names the new player.
  handler->closeFormsAbove(CAppUserForm::kFormId, 0);
  m_app->saveUser();
  saveKeyStore(0);
  handler->closeAllForms();
  CAppUserForm* user = new (std::nothrow) CAppUserForm();
  if (handler->openForm(CAppUserForm::kFormId, user, 0) < 0) return;
  prefs->setCurrentUser(row);
  user->loadUser(row);
  // Loading the user may already have brought a title back. One that is closing does not count,
  // and the walk ends at the first null form; a title is opened only if none was found.
  for (UInt32 i = 0; CVXFForm* form = handler->formAt(i); ++i) {
    if (form->m_formId == kTitleFormId && !form->m_closing) return;
  }
  m_app->openScreen(CAppApplication::kTitleClass, kTitleFormId, 0);
}
