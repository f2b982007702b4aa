/*
 * Lets the player pick a language from a fixed table and switches to it. Loading the form fills
 * the list and notes the language in force at that moment. OK sets the chosen language first and
 * then compares it with the noted one: no difference just closes the screen, a difference leads to
 * a restart or to the question about one. The list rows follow the table's order, which is what
 * lets a table row serve as a list index.
 */
#include "game/screens/app_language_settings_form.h"

#include "KOR/vx_language.h"
#include "VXF/gadgets/vxf_gadget_list.h"
#include "VXF/vxf_form_handler.h"
#include "VXF/vxf_resource_manager.h"
#include "game/app_application.h"

namespace {

const char kSource[] = "app_form_languagesettings";
const Int32 kLineFillNoList = 69;
const Int32 kLineApplyNoList = 137;

enum : UInt16 { kOk = 1, kCancel = 2, kList = 1301 };
const UInt16 kGameFormId = 1010;
const UInt16 kUserFormId = 1190;
const UInt16 kRestartPopup = 1090;
const UInt16 kListFont = 0;
const UInt32 kCentred = 1;
const UInt32 kLanguageNameSize = 100;

}  // namespace

const CAppLanguageSettingsForm::Language CAppLanguageSettingsForm::kLanguages[kLanguageCount] = {
    {1310, 2510, 1030}, {1311, 2511, 1031}, {1312, 2512, 1033}, {1313, 2513, 1034},
    {1314, 2514, 1036}, {1315, 2515, 1040}, {1316, 2516, 1043}, {1317, 2517, 1044},
    {1318, 2518, 2070}, {1319, 2519, 1046}, {1320, 2520, 1035}, {1321, 2521, 1053},
};

CAppLanguageSettingsForm::CAppLanguageSettingsForm() { setName("frmlang"); }

CAppLanguageSettingsForm::~CAppLanguageSettingsForm() = default;

// Language 1034 stands in the fourth entry and gives row 3.
UInt16 CAppLanguageSettingsForm::rowOfLanguage(UInt16 lcid) {
  for (UInt16 row = 0; row < kLanguageCount; ++row) {
    if (kLanguages[row].lcid == lcid) return row;
  }
  return 0;
}

Int16 CAppLanguageSettingsForm::onFormEvent(const VXFFormEvent* event) {
  if (event && event->type == vxfFormLoaded) fillLanguageList();
  return vxfHandled;
}

Int16 CAppLanguageSettingsForm::onControl(const VXFGadgetEvent* event) {
  if (!event) return vxfNotHandled;
  if (event->id == kOk) return apply();
  if (event->id == kCancel) {
    invalidate();
    m_closing = 1;
    return vxfHandled;
  }
  return vxfNotHandled;
}

Int16 CAppLanguageSettingsForm::fillLanguageList() {
  CVXFGadgetList* list = dynamic_cast<CVXFGadgetList*>(getGadget(kList));
  if (!list) return reportFailure(kSource, kLineFillNoList, vxErrNoContext);
  // Emptied first, so that filling the list again does not double the rows.
  list->removeAllItems();
  for (const Language& language : kLanguages) {
    char name[kLanguageNameSize] = {};
    if (m_resourceManager) m_resourceManager->copyString(language.nameString, name, sizeof name);
    list->addItem(language.itemId, kCentred, kListFont, name);
  }
  // apply measures a change against this value, so it has to be read before a choice is set.
  m_startLanguage = vxGetLanguage();
  list->setSelectedIndex(rowOfLanguage(m_startLanguage));
  return vxfHandled;
}

Int16 CAppLanguageSettingsForm::applyListLanguage() {
  CVXFGadgetList* list = dynamic_cast<CVXFGadgetList*>(getGadget(kList));
  if (!list) return reportFailure(kSource, kLineApplyNoList, vxErrNoContext);
  // An id that matches no row leaves the language as it was.
  const UInt16 itemId = list->getSelectedItemId();
  for (const Language& language : kLanguages) {
    if (language.itemId == itemId) vxSetLanguage(language.lcid);
  }
  return vxfNotHandled;
}

Int16 CAppLanguageSettingsForm::apply() {
  // The rows' own values first, then definitively the selected row.
  if (CVXFGadgetList* list = dynamic_cast<CVXFGadgetList*>(getGadget(kList))) {
    // If several rows have the value 1, the last one wins here, until the selected row has its say
    // below.
    for (const Language& language : kLanguages) {
      if (list->getItemValue(language.itemId) == 1) vxSetLanguage(language.lcid);
    }
  }
  applyListLanguage();

  // Picking the language already in use needs no restart, so the screen simply closes.
  if (vxGetLanguage() == m_startLanguage) {
    invalidate();
    m_closing = 1;
    return vxfHandled;
  }
  CAppApplication* app = static_cast<CAppApplication*>(findAncestor(vxfKindApplication));
  CVXFFormHandler* handler = app ? app->formHandler() : nullptr;
  if (!handler) return vxfHandled;
  // With no game to lose, the screens above the user form close and the restart is requested
  // directly.
  if (!handler->findForm(kGameFormId)) {
    handler->closeFormsAbove(kUserFormId, 0);
    app->m_restartPending = 1;
    return vxfHandled;
  }
  // The popup is handed the language from before the change; this screen stays open beneath it.
  app->openScreen(CAppApplication::kAlertClass, kRestartPopup, m_startLanguage);
  return vxfHandled;
}
