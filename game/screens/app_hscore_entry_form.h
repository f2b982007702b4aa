// The name entry after a game whose score made the local table of its game
// type (form 1020, short name "frmhsent"). OK stores the score under the
// name, remembers the name for next time, and leaves the game: to the
// leaderboard with the score being posted when the player posts scores
// online, else to the trophy room's tables.
#pragma once

#include "KOR/vx_types.h"
#include "VXF/vxf_form.h"

class CAppApplication;
class CAppBoardHost;
class CAppUserForm;
class CVXFHighscores;

class CAppHScoreEntryForm : public CVXFForm {
 public:
  enum : UInt16 { kFormId = 1020, kOkButton = 1, kNameEntry = 1021 };

  CAppHScoreEntryForm();
  ~CAppHScoreEntryForm() override;

  // -50 without the application; the entry starts with the last name.
  VXStatus load(UInt16 formId, UInt32 userData) override;
  // Enter is OK.
  Int16 onKey(const VXFKeyEvent* event) override;
  // The back gesture does nothing: the score waits for a name.
  Int16 onBack() override;
  // Gadget 1, whatever the event: OK.
  Int16 onControl(const VXFGadgetEvent* event) override;

  CAppApplication* m_app = nullptr;
  CVXFHighscores* m_highscores = nullptr;
  CAppUserForm* m_userForm = nullptr;
  // The game form (1010), null when none is open.
  CAppBoardHost* m_game = nullptr;

 private:
  void confirm();
};
