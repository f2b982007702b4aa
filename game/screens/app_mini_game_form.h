// The bonus mini game between moves of the main game (form 1012, short name
// "minigame"): a small board on which the player makes a single move and
// the pushes carry the character to the cake or into a gap. The outcome
// awards trophies, closes the screen and brings the game's music back.
#pragma once

#include "KOR/vx_types.h"
#include "game/board/app_mini_board_host.h"
#include "game/screens/app_pausing_form.h"

class CAppApplication;
class CAppGameForm;
class CAppMiniBoard;
class CAppUserForm;

class CAppMiniGameForm : public CAppPausingForm, public CAppMiniBoardHost {
 public:
  enum : UInt16 { kFormId = 1012 };

  CAppMiniGameForm();
  ~CAppMiniGameForm() override;

  VXStatus serialise(VXDataNode* node) override;
  // Links the application and the user form (-50 without them), lays out
  // the mini board for the player's progress and starts its music.
  VXStatus load(UInt16 formId, UInt32 userData) override;
  Int16 onKey(const VXFKeyEvent* event) override;
  Int16 onPen(const VXFPenEvent* event) override;
  Int16 onFormEvent(const VXFFormEvent* event) override;
  Int16 onUpdate() override;
  Int16 drawBackground() override;
  Int16 drawForeground() override;

  // --- What the mini board asks of the screens.
  void addScore(UInt32 points) override;
  void onMiniGameResult(bool won) override;
  UInt8 trophy(UInt32 index) const override;
  void setTrophy(UInt32 index, UInt8 value) override;
  void playEffect(UInt16 soundID, UInt16 pan, UInt16 note, UInt16 volume, UInt16 priority) override;

  // The mini board's size for the cakes of the game so far: 1 to 4.
  static UInt32 difficultyForCakes(UInt32 cakes);
  CAppMiniBoard* board() const { return m_board; }

  UInt8 m_penDown = 0;
  UInt8 m_madeTap = 0;
  Int32 m_tutorialTimer = 0;
  UInt8 m_displayTutorial = 0;

 private:
  UInt8 touchToDirection(Int16 x, Int16 y) const;
  void dismissTutorial();
  void playSong(UInt16 song);
  CAppGameForm* gameForm() const;
  Int32 gameType() const;

  CAppUserForm* m_userForm = nullptr;
  CAppMiniBoard* m_board = nullptr;
};
