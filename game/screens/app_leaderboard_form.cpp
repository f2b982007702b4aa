#include "game/screens/app_leaderboard_form.h"

#include "VXF/gadgets/vxf_gadget.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/gadgets/vxf_gadget_params.h"
#include "VXF/vxf_form_handler.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_resource_manager.h"
#include "game/app_application.h"
#include "game/app_layout_table.h"
#include "game/app_user_form.h"
#include "game/screens/app_alert_form.h"
#include "game/screens/app_screen_parts.h"
#include "game/screens/app_title_form.h"

namespace {

const char kSource[] = "app_form_leaderboard";
const Int32 kLineNoApplication = 20;
const Int32 kLineNoUserForm = 21;

enum : UInt16 {
  kFetchOrDone = 1,
  kCentreButton = 1401,
  kDecline = 1403,
  kOnlinePane = 1500,
  kLocalPane = 1700,
  kFirstOnlineId = 1501,
  kFirstLocalId = 1701,
};
const UInt16 kStandardHeaderString = 2006;
const UInt16 kTimedHeaderString = 2007;
const UInt16 kOnlineHeadingString = 2761;
const UInt16 kFetchingString = 2762;
const UInt16 kConnectionProblemString = 2767;
const UInt16 kDoneString = 1012;
const UInt32 kDoneTextSize = 10;
const UInt16 kCommandClose = 1015;
const UInt16 kTitleFormId = 1000;
const UInt16 kScoreEntryFormId = 1020;
const UInt16 kTransferFormId = 1550;
const UInt16 kConnectionProblemPopup = 1601;
const UInt16 kHeaderFont = 0;
const UInt16 kRowFont = 809;

Int16 layout(UInt16 entry) { return vxfLayoutValue(appLayoutTable(), entry); }

}  // namespace

const char CAppLeaderboardForm::kClassName[] = "frmlboard";

CAppLeaderboardForm::CAppLeaderboardForm() { setName(kClassName); }

CAppLeaderboardForm::~CAppLeaderboardForm() = default;

VXStatus CAppLeaderboardForm::load(UInt16 formId, UInt32 userData) {
  m_app = static_cast<CAppApplication*>(findAncestor(vxfKindApplication));
  if (!m_app) return reportFailure(kSource, kLineNoApplication, vxErrNoContext);
  CVXFFormHandler* handler = m_app->formHandler();
  m_userForm = handler ? dynamic_cast<CAppUserForm*>(handler->findForm(CAppUserForm::kFormId)) : nullptr;
  if (!m_userForm) return reportFailure(kSource, kLineNoUserForm, vxErrNoContext);
  m_backgroundPos = 0;
  m_highscores = m_app->highscores();
  const VXStatus status = CVXFForm::load(formId, userData);
  if (status < 0) return status;
  m_lastRowId = 0;
  m_fadingOut = 0;
  m_mode = kModeLocal;
  m_alpha = 0;
  return vxErrNone;
}

CVXFGadgetHandler* CAppLeaderboardForm::onlinePane() { return appNestedHandler(this, kOnlinePane); }

bool CAppLeaderboardForm::isOpen(UInt16 formId) const {
  CVXFFormHandler* handler = m_app ? m_app->formHandler() : nullptr;
  CVXFForm* form = handler ? handler->findForm(formId) : nullptr;
  return form && !form->m_closing;
}

Int16 CAppLeaderboardForm::onFormEvent(const VXFFormEvent* event) {
  if (!event) return vxfHandled;
  if (event->type == vxfFormLoaded) {
    placeButtons();
    showLocalScores();
  } else if (event->type == vxfFormActivated) {
    // A fetch that ended without rows (cancelled, or no server) leaves the
    // online tables empty rather than the fetching message up for good.
    if (m_mode == kModeFetching && !isOpen(kTransferFormId) && !isOpen(kConnectionProblemPopup)) {
      showOnlineScores();
    } else {
      startFetch();
    }
  }
  return vxfHandled;
}

void CAppLeaderboardForm::placeButtons() {
  const Int16 centre = Int16(layout(appLayoutScreenWidth) / 2);
  CVXFGadget* fetch = getGadget(kFetchOrDone);
  appPlaceBottomButton(this, kFetchOrDone, fetch ? fetch->m_alignment : 0, centre);
  appPlaceBottomButton(this, kCentreButton, 1, centre);
  appPlaceBottomButton(this, kDecline, 2, layout(appLayoutScreenWidth));
}

void CAppLeaderboardForm::showLocalScores() {
  appAddLocalScoreTables(appNestedHandler(this, kLocalPane), m_highscores, kFirstLocalId, true);
}

void CAppLeaderboardForm::startFetch() {
  if (isOpen(kScoreEntryFormId) || isOpen(kTransferFormId) || m_mode != kModeLocal) return;
  clearOnlineRows();
  showFetching();
  m_mode = kModeFetching;
  sendRequest();
}

void CAppLeaderboardForm::showFetching() {
  setGadgetVisible(kFetchOrDone, 0);
  setGadgetVisible(kDecline, 0);
  CVXFGadgetHandler* pane = onlinePane();
  appAddTextLabel(pane, kFirstOnlineId, layout(appLayoutFetchTextX), layout(appLayoutFetchTitleY),
                  kOnlineHeadingString, kHeaderFont, 1);
  appAddTextLabel(pane, kFirstOnlineId + 1, layout(appLayoutFetchTextX), layout(appLayoutFetchTextY), kFetchingString,
                  kRowFont, 1);
  m_lastRowId = kFirstOnlineId + 1;
}

void CAppLeaderboardForm::sendRequest() {
  if (m_app->openScreen(CAppApplication::kAlertClass, kConnectionProblemPopup, 0) < 0) return;
  if (CAppAlertForm* popup = dynamic_cast<CAppAlertForm*>(m_app->formHandler()->findForm(kConnectionProblemPopup)))
    popup->setText(kConnectionProblemString);
}

void CAppLeaderboardForm::postScore(Int32, UInt32, UInt8) { sendRequest(); }

void CAppLeaderboardForm::clearOnlineRows() {
  CVXFGadgetHandler* pane = onlinePane();
  if (!pane) return;
  if (m_lastRowId >= kFirstOnlineId) appRemoveGadgets(pane, kFirstOnlineId, m_lastRowId);
  m_lastRowId = 0;
  pane->layout();
}

void CAppLeaderboardForm::showOnlineScores() {
  clearOnlineRows();
  buildOnlineRows();
  m_mode = kModeOnline;
}

void CAppLeaderboardForm::buildOnlineRows() {
  CVXFGadgetHandler* pane = onlinePane();
  appAddTextLabel(pane, kFirstOnlineId, layout(appLayoutScoreRankX), layout(appLayoutScoreHeaderY),
                  kStandardHeaderString, kHeaderFont, 0);
  // The received rows go between the headers once the game talks to a
  // server; until then both tables stay empty.
  const UInt16 timedHeader = kFirstOnlineId + 1;
  appAddTextLabel(pane, timedHeader, layout(appLayoutScoreTimedRankX), layout(appLayoutScoreTimedHeaderY),
                  kTimedHeaderString, kHeaderFont, 0);
  m_lastRowId = timedHeader;
  if (pane) pane->layout();

  appPlaceBottomButton(this, kFetchOrDone, 1, Int16(layout(appLayoutScreenWidth) / 2));
  setGadgetVisible(kFetchOrDone, 1);
  char done[kDoneTextSize] = {};
  if (m_resourceManager) m_resourceManager->copyString(kDoneString, done, sizeof done);
  setGadgetText(kFetchOrDone, done);
  setGadgetVisible(kDecline, 0);
}

Int16 CAppLeaderboardForm::onControl(const VXFGadgetEvent* event) {
  if (!event || event->kind != vxfGadgetButton) return vxfNotHandled;
  if (m_mode == kModeOnline) {
    if (event->id == kFetchOrDone) startClosing();
  } else if (m_mode == kModeLocal) {
    if (event->id == kFetchOrDone) {
      m_userForm->m_postScoresOnline = 1;
      startFetch();
    } else if (event->id == kDecline) {
      m_userForm->m_postScoresOnline = 0;
      closeNow();
    }
  }
  return vxfNotHandled;
}

Int16 CAppLeaderboardForm::onCommand(const VXFCommandEvent* event) {
  if (event && event->type == vxfCommandChosen && event->commandId == kCommandClose) return startClosing();
  return vxfNotHandled;
}

Int16 CAppLeaderboardForm::onBack() {
  closeNow();
  return 0;
}

Int16 CAppLeaderboardForm::startClosing() {
  CVXFFormHandler* handler = m_app->formHandler();
  if (!handler) return vxfHandled;
  if (handler->findForm(kTitleFormId)) {
    m_fadingOut = 1;
    return vxfHandled;
  }
  CAppTitleForm::openFresh(handler);
  return vxfHandled;
}

void CAppLeaderboardForm::closeNow() { appCloseToTitle(this); }

Int16 CAppLeaderboardForm::onUpdate() {
  const Int16 delta = appFrameDelta(m_app);
  appUpdateFade(this, m_fadingOut, delta);
  appScrollSky(m_app, m_graphics, &m_backgroundPos, delta);
  return vxfHandled;
}

Int16 CAppLeaderboardForm::drawBackground() {
  appDrawSky(m_app, m_graphics, m_backgroundPos);
  return vxfHandled;
}

Int16 CAppLeaderboardForm::drawForeground() {
  appDrawSolidHeader(this);
  return vxfHandled;
}
