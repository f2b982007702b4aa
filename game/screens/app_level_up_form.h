// The screen over the game after a finished level (form 1011: a band closes
// across the sky, "Level" and "Up!" rise into it) or after a game over
// (form 1013: the game-over words sparkle in letter by letter). Then the
// figures of the level or the game appear one by one, the character cheers
// from the bottom right corner, and the button leads on: to the next level,
// or after a game over to the online question, the high-score entry, the
// trophy room or the title. Short name "frmlevel".
#pragma once

#include "KOR/vx_types.h"
#include "VXF/vxf_form.h"

class CAppApplication;
class CAppGameForm;
class CAppUserForm;

class CAppLevelUpForm : public CVXFForm {
 public:
  enum : UInt16 { kLevelUpFormId = 1011, kGameOverFormId = 1013, kContinueButton = 1 };
  enum : Int32 {
    kStateBandCloses = 0,
    kStateBandShut = 1,
    kStateWordsRise = 2,
    kStateLetters = 3,
    kStateFigures = 4,
    kStateIdle = 5,
  };
  // The two game-over words, at most 10 characters each.
  enum : UInt32 { kWordLength = 10, kMaxLetters = 2 * kWordLength };

  CAppLevelUpForm();
  ~CAppLevelUpForm() override;

  VXStatus serialise(VXDataNode* node) override;
  // Links the application and the user form (-50 without them) and puts the
  // button at the bottom centre.
  VXStatus load(UInt16 formId, UInt32 userData) override;
  Int16 onControl(const VXFGadgetEvent* event) override;
  Int16 onKey(const VXFKeyEvent* event) override;
  Int16 onCommand(const VXFCommandEvent* event) override;
  Int16 onUpdate() override;
  Int16 drawBackground() override;
  Int16 drawForeground() override;
  // The back gesture is swallowed: the button is the way on.
  Int16 onBack() override;

  // The show after a level; the game screen calls it once it opened 1011.
  void startLevelUp();
  // The show after a game over: the game's figures are shown, then settled
  // into every game's, and the score's place in the local table is found.
  void startGameOver();
  // Leads on from the screen; 1 when the screen is done, 0 while the online
  // question is asked first.
  virtual Int16 close();

  Int32 m_state = kStateBandCloses;
  Int32 m_timer = 0;
  Int16 m_levelPosX = 0;
  Int16 m_levelPosY = 0;
  Int16 m_upPosX = 0;
  Int16 m_upPosY = 0;
  UInt8 m_showStage = 0;
  char m_txtLevel[kWordLength + 1] = {};
  char m_txtUp[kWordLength + 1] = {};
  UInt16 m_lvlTxtW = 200;
  UInt16 m_bgAlpha = 150;
  UInt8 m_showTyler = 1;
  Int16 m_tylerPosX = 0;
  Int16 m_tylerPosY = 0;
  Int32 m_tylerTimer = 0;
  UInt8 m_letterState[kMaxLetters] = {};
  Int32 m_letterTimer = 0;
  UInt8 m_showHighScore = 0;
  UInt8 m_gameOverClosed = 0;

 private:
  bool isGameOver() const { return m_formId == kGameOverFormId; }
  Int32 gameType() const;
  void showFigures(UInt32 block);
  void hideFigures();
  void closeBand(Int16 v);
  void raiseWords(Int16 v);
  void revealLetters(Int32 dt);
  void revealFigures(Int32 dt);
  void slideTyler(Int16 v);
  // The letters of the game-over words and where each is drawn.
  UInt32 letterCount() const;
  void letterPlace(UInt32 index, Int16* x, Int16* y, UInt32* character) const;
  void loadTexts();
  CAppGameForm* gameForm() const;
  void keepFast();
  Int16 screenWidth() const;
  Int16 screenHeight() const;
  Int16 blobWidth(UInt16 id) const;
  Int16 blobHeight(UInt16 id) const;

  CAppApplication* m_app = nullptr;
  CAppUserForm* m_userForm = nullptr;
  // The game-over words, "Game" and "Over" (not stored: read at start).
  char m_txtGame[kWordLength + 1] = {};
  char m_txtOver[kWordLength + 1] = {};
};
