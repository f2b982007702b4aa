// The leaderboard (form 1405, short name "frmlboard"): the local tables of
// the standard and the timed game side by side over the moving sky, then
// the online tables once they are fetched. While the game has no
// high-score server to talk to, a fetch ends in the connection-problem
// popup and the online side shows its headers without rows.
#pragma once

#include "KOR/vx_types.h"
#include "VXF/vxf_form.h"

class CAppApplication;
class CAppUserForm;
class CVXFGadgetHandler;
class CVXFHighscores;

class CAppLeaderboardForm : public CVXFForm {
 public:
  enum : UInt16 { kFormId = 1405 };
  enum : UInt32 { kModeLocal = 0, kModeFetching = 1, kModeOnline = 2 };
  static const char kClassName[];

  CAppLeaderboardForm();
  ~CAppLeaderboardForm() override;

  // -50 without the application or the user form.
  VXStatus load(UInt16 formId, UInt32 userData) override;
  // Loaded: the buttons and the local tables; activated: the fetch.
  Int16 onFormEvent(const VXFFormEvent* event) override;
  Int16 onControl(const VXFGadgetEvent* event) override;
  Int16 onCommand(const VXFCommandEvent* event) override;
  Int16 onBack() override;
  Int16 onUpdate() override;
  Int16 drawBackground() override;
  Int16 drawForeground() override;

  // The online tables as they arrived (headers only when nothing came).
  void showOnlineScores();
  // Sends a finished game's score (game type, score, level); the tables
  // are fetched once the player is back here.
  void postScore(Int32 gameType, UInt32 score, UInt8 level);
  Int16 startClosing();
  void closeNow();

  CAppApplication* m_app = nullptr;
  CAppUserForm* m_userForm = nullptr;
  CVXFHighscores* m_highscores = nullptr;
  UInt32 m_mode = kModeLocal;
  UInt16 m_lastRowId = 0;
  Int32 m_backgroundPos = 0;
  // The fade-out has started; the form closes when it ends.
  UInt8 m_fadingOut = 0;

 private:
  void placeButtons();
  void showLocalScores();
  void startFetch();
  void showFetching();
  void clearOnlineRows();
  void buildOnlineRows();
  // Hands the request to the server; without one the player learns at
  // once that it could not be reached.
  void sendRequest();
  bool isOpen(UInt16 formId) const;
  CVXFGadgetHandler* onlinePane();
};
