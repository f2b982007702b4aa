/*
 * Takes a name for the finished game's score, files the score and leads the player out of the
 * game. The application, the user record and the game form are looked up once in load, and confirm
 * works from those links. Enter and the OK gadget both arrive at confirm through onControl, and an
 * empty name leaves the screen as it is. The user record supplies the game type that picks the
 * table and the two flags that pick the next screen.
 */
#include "game/screens/app_hscore_entry_form.h"

#include "VXF/gadgets/vxf_gadget_params.h"
#include "VXF/vxf_form_handler.h"
#include "VXF/vxf_highscores.h"
#include "VXF/vxf_system.h"
#include "game/app_application.h"
#include "game/app_user_form.h"
#include "game/board/app_board_host.h"
#include "game/board/app_game_type.h"
#include "game/screens/app_leaderboard_form.h"
#include "game/screens/app_trophy_room_form.h"

namespace {

const char kSource[] = "app_form_hscore_entry";
const Int32 kLineNoApplication = 21;

const UInt16 kRemovedGadget = 10;
const UInt16 kEraseButton = 31;
const UInt16 kBackspaceKey = 8;
const UInt16 kGameFormId = 1010;
const UInt16 kTitleFormId = 1000;
const UInt16 kEnterKey = 13;
const UInt32 kNameLimit = 63;

}  // namespace

CAppHScoreEntryForm::CAppHScoreEntryForm() { setName("frmhsent"); }

CAppHScoreEntryForm::~CAppHScoreEntryForm() {
  // The tables and the game form are borrowed, so the links are dropped and nothing is deleted.
  m_highscores = nullptr;
  m_game = nullptr;
}

VXStatus CAppHScoreEntryForm::load(UInt16 formId, UInt32 userData) {
  m_app = static_cast<CAppApplication*>(findAncestor(vxfKindApplication));
  if (!m_app) return reportFailure(kSource, kLineNoApplication, vxErrNoContext);
  m_highscores = m_app->highscores();
  CVXFFormHandler* handler = m_app->formHandler();
  // By its class, not by an id read from a settings file.
  m_userForm = m_app->userForm();
  m_game = handler ? dynamic_cast<CAppBoardHost*>(handler->findForm(kGameFormId)) : nullptr;
  // A form without an application fails before this base load; the gadgets are touched after it
  // has succeeded.
  const VXStatus status = CVXFForm::load(formId, userData);
  if (status < 0) return status;
  if (m_userForm) setGadgetText(kNameEntry, m_userForm->m_highscoreName);
  removeGadget(kRemovedGadget);
  return vxErrNone;
}

Int16 CAppHScoreEntryForm::onKey(const VXFKeyEvent* event) {
  if (!event || event->key != kEnterKey) return vxfNotHandled;
  // Enter is passed on as a press of the OK button, so both take the same path.
  VXFGadgetEvent ok;
  ok.id = kOkButton;
  ok.kind = vxfGadgetButton;
  onControl(&ok);
  return vxfHandled;
}

Int16 CAppHScoreEntryForm::onBack() { return vxfHandled; }

Int16 CAppHScoreEntryForm::onControl(const VXFGadgetEvent* event) {
  if (!event) return vxfNotHandled;
  // The on-screen keyboard has no key to take a letter back; this does.
  if (event->id == kEraseButton && event->kind == vxfGadgetButton) {
    // Sent as a key code, so the entry erases a letter as it would for a real backspace.
    handleKey(kBackspaceKey, 0, 0);
    return vxfHandled;
  }
  if (event->id != kOkButton) return vxfNotHandled;
  confirm();
  return vxfHandled;
}

void CAppHScoreEntryForm::confirm() {
  const char* typed = getGadgetText(kNameEntry);
  if (!typed || !typed[0] || !m_userForm) return;
  char name[CAppUserForm::kHighscoreNameSize];
  strCopy(name, kNameLimit + 1, typed);
  const Int32 type = m_userForm->m_gameType;
  // Copied now, so that nothing below needs the game form once closeFormsAbove has run. Without a
  // game both are 0.
  const UInt32 score = m_game ? m_game->score() : 0;
  const UInt16 level = m_game ? m_game->level() : 0;
  // A game type without a table (the tutorial) stores nothing.
  if (m_highscores && type >= 0 && type < Int32(m_highscores->tableCount()))
    m_highscores->insertScore(UInt16(type), score, name, 0);
  // The name is remembered even when the game type has no table.
  strCopy(m_userForm->m_highscoreName, name);

  CVXFFormHandler* handler = m_app->formHandler();
  if (!handler) return;
  handler->closeFormsAbove(CAppUserForm::kFormId, 0);
  m_app->openScreen(CAppApplication::kTitleClass, kTitleFormId, 0);
  if (m_userForm->m_postScoresOnline && !m_userForm->m_showOnlineRequest) {
    m_app->openScreen(CAppLeaderboardForm::kClassName, CAppLeaderboardForm::kFormId, 0);
    // Other game types open the leaderboard without a post. The level goes out one higher in a
    // single byte: level 7 as 8, level 255 as 0.
    if (type == appGameStandard || type == appGameTimed) {
      if (CAppLeaderboardForm* board =
              dynamic_cast<CAppLeaderboardForm*>(handler->findForm(CAppLeaderboardForm::kFormId)))
        board->postScore(type, score, UInt8((level + 1) % 256));
    }
    return;
  }
  handler->closeFormsAbove(CAppUserForm::kFormId, 0);
  CAppTrophyRoomForm::openOnTables(m_app);
  m_app->saveUser();
}
