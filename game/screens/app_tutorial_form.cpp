/*
 * Shows one of two text pages, picked on load from the level of the game screen below. The button
 * on the opening page just closes the popup so that play goes on; on the final page it clears the
 * forms down to the user form and starts the next game or the title. m_level drives both the texts
 * and the button, and is saved with the form.
 */
#include "game/screens/app_tutorial_form.h"

#include "KOR/vx_data_node.h"
#include "VXF/gadgets/vxf_gadget_params.h"
#include "VXF/vxf_form_handler.h"
#include "game/app_application.h"
#include "game/app_user_form.h"
#include "game/board/app_game_type.h"
#include "game/screens/app_alert_form.h"
#include "game/screens/app_game_form.h"
#include "game/screens/app_pausing_form.h"
#include "game/screens/app_title_form.h"

namespace {

const char kSource[] = "app_form_tutorial";
const Int32 kLineNoApplication = 33;
const Int32 kLineNoGameForm = 34;

// The two texts of each page: gadget 1185, then gadget 1184.
const UInt16 kPageTexts[2][2] = {{2400, 2401}, {2420, 2421}};

}  // namespace

CAppTutorialForm::CAppTutorialForm() { setName("tutorial"); }

CAppTutorialForm::~CAppTutorialForm() = default;

VXStatus CAppTutorialForm::load(UInt16 formId, UInt32 userData) {
  m_app = static_cast<CAppApplication*>(findAncestor(vxfKindApplication));
  if (!m_app) return reportFailure(kSource, kLineNoApplication, vxErrNoContext);
  CVXFFormHandler* handler = m_app->formHandler();
  const CAppGameForm* game =
      handler ? dynamic_cast<const CAppGameForm*>(handler->findForm(CAppGameForm::kFormId)) : nullptr;
  if (!game) return reportFailure(kSource, kLineNoGameForm, vxErrNoContext);
  const VXStatus status = CVXFForm::load(formId, userData);
  if (status < 0) return status;
  // Level 1 gives page 0 and level 2 gives page 1. Higher levels are held at the final page, and
  // so is level 0, which wraps to 255.
  const UInt8 page = UInt8(game->m_level - 1);
  m_level = page > kFinalPage ? UInt8(kFinalPage) : page;
  showPage();
  return vxErrNone;
}

VXStatus CAppTutorialForm::serialise(VXDataNode* node) {
  if (!node) return vxErrNodeMissing;
  node->exchangeU8("m_level", &m_level, 0, 0);
  if (node->direction() == VXDataNode::kRead) {
    // The value read back indexes kPageTexts, which has two rows, so it is limited before showPage
    // uses it.
    if (m_level > kFinalPage) m_level = kFinalPage;
    showPage();
  }
  return vxErrNone;
}

void CAppTutorialForm::showPage() {
  setGadgetValue(kTitleText, kPageTexts[m_level][0]);
  setGadgetValue(kBodyText, kPageTexts[m_level][1]);
  centre();
}

Int16 CAppTutorialForm::onControl(const VXFGadgetEvent* event) {
  if (!event || event->kind != vxfGadgetButton || event->id != kButton) return vxfNotHandled;
  if (m_level == kOpeningPage) {
    invalidate();
    m_closing = 1;
  } else {
    leaveTutorial();
  }
  return vxfHandled;
}

// Handler and user form are checked before anything closes, so a failure leaves the forms as they
// were.
void CAppTutorialForm::leaveTutorial() {
  if (!m_app) return;
  CVXFFormHandler* handler = m_app->formHandler();
  CAppUserForm* user = m_app->userForm();
  if (!handler || !user) return;
  handler->closeFormsAbove(CAppUserForm::kFormId, 0);
  if (user->m_gameTypeAfterTutorial == appGameTitleAfterTutorial) {
    CAppTitleForm::openFresh(handler);
    return;
  }
  // The chosen type replaces the tutorial's before the new game starts.
  user->m_gameType = user->m_gameTypeAfterTutorial;
  m_app->startGame();
}

Int16 CAppTutorialForm::onFormEvent(const VXFFormEvent* event) {
  if (!event || event->type != vxfFormBeforeRestore || !m_app) return vxfHandled;
  CAppPausingForm::closePause(m_app->formHandler());
  return vxfHandled;
}

// Swallows the back gesture, leaving the button as the way on.
Int16 CAppTutorialForm::onBack() { return vxfHandled; }
