/*
 * Routes a gadget event to an action by popup id first and button id second. Actions reach the
 * rest of the game through application(), userForm() and formHandler(), which look their object up
 * on each call and can give null, so each use is guarded. Closing is deferred: close() marks the
 * form, and the code after it may still use this object. Where a game or record must be kept,
 * saving the game comes before leaveToTitle, which takes the game screen away, and the user record
 * is written last.
 */
#include "game/screens/app_alert_form.h"

#include <cstdlib>
#include <new>

#include "VXF/gadgets/vxf_gadget_params.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_form_handler.h"
#include "VXF/vxf_highscores.h"
#include "game/app_application.h"
#include "game/app_user_form.h"
#include "game/board/app_game_type.h"
#include "game/screens/app_downloading_form.h"
#include "game/screens/app_fade_form.h"
#include "game/screens/app_leaderboard_form.h"
#include "game/screens/app_title_form.h"

namespace {

enum : UInt16 {
  kButtonClose = 1,
  kButtonCloseToo = 2,
  kButtonSoundSettings = 1003,
  kButtonRestart = 1091,
  kButtonLater = 1092,
  kButtonResetScores = 1131,
  kButtonQuit = 1208,
  kButtonParkGame = 1221,
  kButtonRestoreGame = 1231,
  kButtonKeepGame = 1232,
  kButtonAbout = 1371,
  kButtonResume = 1406,
  kButtonAbandon = 1407,
  kButtonSaveAndLeave = 1408,
  kButtonNewSeed = 1472,
  kButtonRetry = 1603,
  kButtonCancel = 1604,
  kButtonToTitle = 1605,
};

enum : UInt16 {
  kSeedEntry = 1471,
  kUserFormId = 1190,
  kGameFormId = 1010,
  kGameOverFormId = 1013,
  kSoundSettingsFormId = 1049,
  kAboutFormId = 1100,
  kScoresResetPopup = 1140,
  kRestoreFailedPopup = 1240,
  kTransferFormId = 1550,
  kLeaderboardFormId = 1405,
};

const UInt16 kBackgroundImage = 0;
const UInt8 kModeAbandon = 1;

}  // namespace

Int16 CAppAlertForm::onControl(const VXFGadgetEvent* event) {
  if (!event) return vxfNotHandled;
  // This test comes before the check of the gadget kind, so an event from any gadget of the online
  // question counts as an answer, not just a button.
  if (m_formId == kOnlineQuestionPopup) {
    answerOnlineQuestion(event->id);
    return vxfHandled;
  }
  if (event->kind != vxfGadgetButton) return vxfNotHandled;
  return onButton(event->id);
}

void CAppAlertForm::answerOnlineQuestion(UInt16 gadgetId) {
  CAppUserForm* user = userForm();
  if (user) {
    // Button 1 alone means yes; any other id stores no. Clearing m_showOnlineRequest marks the
    // question as answered in both cases.
    user->m_postScoresOnline = gadgetId == kButtonClose ? 1 : 0;
    user->m_showOnlineRequest = 0;
  }
  close();
  // The game-over screen goes on as if its own button had been pressed.
  CVXFFormHandler* handler = formHandler();
  CVXFForm* gameOver = handler ? handler->findForm(kGameOverFormId) : nullptr;
  if (gameOver) {
    // The event is built by hand and delivered in a direct call, so the game-over screen has
    // reacted before this method returns. Without that screen in the stack the answer is stored
    // and nothing more happens.
    VXFGadgetEvent next;
    next.id = kButtonClose;
    next.kind = vxfGadgetButton;
    gameOver->onControl(&next);
  }
}

Int16 CAppAlertForm::onButton(UInt16 id) {
  CAppApplication* app = application();
  CAppUserForm* user = userForm();
  CVXFFormHandler* handler = formHandler();
  switch (id) {
    case kButtonClose:
    case kButtonCloseToo:
    case kButtonLater:
    case kButtonKeepGame:
      close();
      return vxfHandled;
    case kButtonSoundSettings:
      if (app) app->openScreen(CAppApplication::kSoundSettingsClass, kSoundSettingsFormId, 0);
      return vxfNotHandled;
    case kButtonRestart:
      // The handler and the application were fetched at the top of the method, so the restart flag
      // can be set after the forms above the user form are closed without searching up from this
      // popup again.
      if (handler) handler->closeFormsAbove(kUserFormId, 0);
      if (app) app->m_restartPending = 1;
      return vxfHandled;
    case kButtonResetScores:
      // The question is marked as closing before the confirmation popup 1140 opens, so the two do
      // not remain open together.
      close();
      if (app && app->highscores()) app->highscores()->resetAllTables();
      if (app) app->openScreen(CAppApplication::kAlertClass, kScoresResetPopup, 0);
      return vxfHandled;
    case kButtonQuit:
      if (app) app->requestQuit();
      return vxfHandled;
    case kButtonParkGame:
      // Parking needs a running game: without the game form nothing is saved and the popup stays
      // open. The game is saved under its own type while its screen still exists.
      if (user && handler && handler->findForm(kGameFormId)) {
        user->saveGameForMode(user->m_gameType);
        leaveToTitle();
        if (app) app->saveUser();
      }
      return vxfNotHandled;
    case kButtonRestoreGame:
      restoreParkedGame();
      return vxfHandled;
    case kButtonAbout:
      if (app) app->openScreen(CAppApplication::kAboutClass, kAboutFormId, 0);
      return vxfHandled;
    case kButtonResume:
      close();
      return vxfNotHandled;
    case kButtonAbandon: {
      CAppFadeForm* fade = new (std::nothrow) CAppFadeForm();
      // The fade form is set up only after the form handler has accepted it; when opening fails
      // the game goes on and the popup stays.
      if (fade && handler && handler->openForm(CAppFadeForm::kFormId, fade, 0) >= 0)
        fade->setup(kModeAbandon, kBackgroundImage);
      return vxfNotHandled;
    }
    case kButtonSaveAndLeave:
      // A tutorial is not worth parking: it starts again from its first page.
      if (user && user->m_gameType != appGameTutorial) user->saveGameForMode(user->m_gameType);
      leaveToTitle();
      if (app) app->saveUser();
      return vxfNotHandled;
    case kButtonNewSeed:
      // The seed has to be read from the entry gadget while the popup still has it, so closing
      // comes second.
      takeNewSeed();
      close();
      return vxfNotHandled;
    case kButtonRetry:
      close();
      if (handler) {
        // The cast gives null when the transfer screen has gone or is of another class, and then
        // the retry merely closes the popup.
        if (CAppDownloadingForm* transfer = dynamic_cast<CAppDownloadingForm*>(handler->findForm(kTransferFormId)))
          transfer->retryRequest();
      }
      return vxfNotHandled;
    case kButtonCancel:
      close();
      if (handler) {
        if (CVXFForm* transfer = handler->findForm(kTransferFormId)) {
          transfer->invalidate();
          // Marking the transfer screen is enough to end the transfer, because its destructor
          // closes the request. The leaderboard is then told to show the scores it can get.
          transfer->m_closing = 1;
        }
        if (CAppLeaderboardForm* board = dynamic_cast<CAppLeaderboardForm*>(handler->findForm(kLeaderboardFormId)))
          board->showOnlineScores();
      }
      return vxfNotHandled;
    case kButtonToTitle:
      leaveToTitle();
      return vxfNotHandled;
    default:
      return vxfNotHandled;
  }
}

// There are three outcomes. A successful load closes the popup and the game continues; a failed
// load with the game screen present is passed to parkedGameFailed, and the popup is not closed
// here. Without a user or game screen it returns to the title and reports the failure in popup
// 1240.
void CAppAlertForm::restoreParkedGame() {
  CAppUserForm* user = userForm();
  CVXFFormHandler* handler = formHandler();
  if (user && handler && handler->findForm(kGameFormId)) {
    if (user->loadGameForMode(user->m_gameType, true) >= 0) {
      close();
      return;
    }
    if (CAppApplication* app = application()) {
      app->parkedGameFailed(user->m_gameType);
      return;
    }
  }
  leaveToTitle();
  if (CAppApplication* app = application())
    app->openScreen(CAppApplication::kAlertClass, kRestoreFailedPopup, 0);
}

void CAppAlertForm::takeNewSeed() {
  CAppUserForm* user = userForm();
  if (!user) return;
  const char* text = getGadgetText(kSeedEntry);
  // Reading stops at the first character that is not a digit, so "42abc" gives 42, and text
  // without a number gives 0, as does a missing gadget text.
  user->m_seed = text ? UInt32(std::strtoul(text, nullptr, 10)) : 0;
  // The saved standard and timed games are dropped together with the seed that was in force
  // before; saved games of other types stay.
  user->deleteSavedGame(appGameStandard);
  user->deleteSavedGame(appGameTimed);
}

Int16 CAppAlertForm::onKey(const VXFKeyEvent*) { return vxfNotHandled; }

Int16 CAppAlertForm::onFormEvent(const VXFFormEvent* event) {
  // Removal happens at activation, when the gadgets of the form resource exist, and is repeated
  // harmlessly if the popup is activated again.
  if (event && event->type == vxfFormActivated && m_formId == kPausePopup) removeGadget(kButtonQuit);
  return vxfHandled;
}

Int16 CAppAlertForm::onBack() {
  if (m_formId == kPausePopup) close();
  // The gesture is reported as handled for every popup, also when it does not close, so these
  // popups have to be left through a button.
  return vxfHandled;
}

void CAppAlertForm::setText(UInt16 stringId) { setGadgetValue(kTextGadget, stringId); }

// Nothing is destroyed here. Callers rely on that when they go on to look up forms or open another
// popup after closing.
void CAppAlertForm::close() {
  invalidate();
  m_closing = 1;
}

void CAppAlertForm::leaveToTitle() { CAppTitleForm::openFresh(formHandler()); }

CAppApplication* CAppAlertForm::application() const {
  return static_cast<CAppApplication*>(findAncestor(vxfKindApplication));
}

CAppUserForm* CAppAlertForm::userForm() const {
  CAppApplication* app = application();
  return app ? app->userForm() : nullptr;
}

CVXFFormHandler* CAppAlertForm::formHandler() const {
  CAppApplication* app = application();
  return app ? app->formHandler() : nullptr;
}
