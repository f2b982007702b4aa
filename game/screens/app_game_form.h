// The screen a game is played on (form 1010, short name "frmgame"). It owns
// the board, turns taps, drags and keys into the character's moves, runs the
// rules that belong to a level rather than to the board (moves or time per
// crumbling row, grace moves, level start and end, game over, score and
// statistics), opens the pause popup, and draws the scrolling sky with its
// twinkles and shooting star, the score, the level line and the tutorial's
// message box around the board (app_game_form_drawing.cpp).
#pragma once

#include "KOR/vx_types.h"
#include "game/board/app_board_host.h"
#include "game/screens/app_pausing_form.h"

class CAppApplication;
class CAppBoard;
class CAppUserForm;
struct AppStatsBlock;

// One background twinkle.
struct AppBgObject {
  UInt8 active = 0;
  Int16 x = 0;
  Int16 y = 0;
  Int32 timer = 0;  // hundredths
  UInt16 frame = 0;
};

class CAppGameForm : public CAppPausingForm, public CAppBoardHost {
 public:
  enum : UInt16 { kFormId = 1010 };
  enum : UInt32 { kBgObjects = 6, kBonusKinds = 10 };

  CAppGameForm();
  ~CAppGameForm() override;

  VXStatus serialise(VXDataNode* node) override;
  // Links the application and the user record (-50 without them), creates
  // the board; the first level starts on the first activation.
  VXStatus load(UInt16 formId, UInt32 userData) override;
  Int16 onKey(const VXFKeyEvent* event) override;
  Int16 onPen(const VXFPenEvent* event) override;
  Int16 onFormEvent(const VXFFormEvent* event) override;
  Int16 onUpdate() override;
  Int16 drawBackground() override;
  Int16 drawForeground() override;

  // --- What the board and the character ask of the screen.
  void addScore(UInt16 points) override { addScore(UInt32(points)); }
  void addScore(UInt32 points);
  void onLevelComplete() override;
  void startNextLevel() override;
  void onGameOver() override;
  void delayNextRow() override { m_rowTime -= 200; }
  void shiftBackground(bool up) override;
  UInt32 score() const override { return m_score; }
  UInt8 movesPerRow() const override { return m_movesPerRow; }
  UInt16 level() const override { return m_level; }
  void setTimerRunning(bool running) override { m_timerRunning = running ? 1 : 0; }
  Int32 invulnerableCount() const override { return 3; }
  Int32 invulnerableTime() const override { return 500; }
  Int32 flyCount() const override { return 3; }
  Int32 flyTime() const override { return 300; }
  Int32 gameType() const override;
  UInt32 seed() const override;
  UInt16 startLevel() const override;
  UInt8 trophy(UInt32 index) const override;
  void setTrophy(UInt32 index, UInt8 value) override;
  UInt32 countBonus(UInt32 index) override;
  void raiseCombo(Int32 gameType, UInt32 moves) override;
  void countCake(Int32 gameType) override;
  const CAppValues* tuningValues() const override;
  void playEffect(UInt16 soundID, UInt16 volume, UInt16 note) override;
  void openMiniGame() override;

  // The facing code (AppFacing) a tap at (x, y) aims at: the tapped
  // neighbour, else the angle from the character's centre.
  UInt8 touchToDirection(Int16 x, Int16 y) const;
  // The facing code of the angle a (degrees, 0 right, 90 up).
  static UInt8 angleToFacing(double a);
  // The facing of a point seen from a character picture at (cx, cy) of
  // w x h: the rule both boards' screens use.
  static UInt8 facingFromCentre(Int16 x, Int16 y, Int16 cx, Int16 cy, Int16 w, Int16 h);
  void moveCharacter(UInt32 direction);
  // Rows of the level n.
  UInt8 getRowsForLevel(UInt16 n) const;
  // The bonus weights of the level before level (0-based count).
  void setBonusPercentages(UInt16 level);
  // Hundredths per crumbling row of the timed game's level n.
  static Int32 timePerRowForLevel(UInt16 n);

  // Drawing and backgrounds (app_game_form_drawing.cpp).
  void scrollBackground(Int32 dt);
  void updateTwinkles(Int32 dt);
  void updateShootingStar(Int32 dt);
  void drawMessageBox();
  void advanceTutorialText();
  // The current tutorial text goes old and text fades in.
  void showTutorialText(UInt16 text);

  CAppBoard* board() const { return m_board; }

  using CAppPausingForm::m_app;
  CAppUserForm* m_userForm = nullptr;
  UInt32 m_score = 0;
  UInt8 m_penDown = 0;
  UInt16 m_level = 0;
  UInt8 m_gameOver = 0;
  UInt8 m_needToLevelUp = 0;
  UInt32 m_moveCounter = 0;
  UInt8 m_movesPerRow = 5;
  UInt8 m_graceMoves = 0;
  UInt8 m_timerRunning = 0;
  Int32 m_rowTime = 0;
  Int32 m_timePerRow = 500;
  UInt8 m_tileCounter = 0;
  UInt8 m_needToShowTutForm = 0;
  UInt16 m_curStringID = 0;
  UInt16 m_oldStringID = 0;
  Int16 m_curStringAlpha = 0;
  Int16 m_oldStringAlpha = 0;
  UInt8 m_stage = 0;
  UInt16 m_curBackground = 2;
  UInt16 m_oldBackground = 2;
  AppBgObject m_bgObjects[kBgObjects];
  Int16 m_curBGPos = 0;
  Int16 m_newBGPos = 0;
  Int32 m_bgScrollAccum = 0;
  Int16 m_starPosX = 0;
  Int16 m_starPosY = 0;
  Int16 m_starAlpha = 0;
  Int32 m_starTimer = 0;
  Int32 m_starStage = 0;
  Int32 m_penMoveTime = 0;
  UInt32 m_penTurnCount = 0;
  UInt32 m_autoMoveTime = 0;
  UInt32 m_autoMovePeriod = 40;
  UInt32 m_autoMoveDirection = 2;
  UInt8 m_bonusPercentages[kBonusKinds] = {};
  // The level this game started after and the seed its levels are drawn
  // from: kept with the game, so that a parked game comes back as it was
  // whatever the player changed in the record meanwhile.
  UInt8 m_startLevel = 0;
  UInt32 m_seed = 0;
  CAppBoard* m_board = nullptr;

 private:
  // The frame delta in hundredths, 0 to 20.
  Int32 frameDelta() const;
  AppStatsBlock* levelBlock() const;
  // The level block settled into the game block.
  void settleLevel();
  void award(UInt32 trophy);
  void playSound(UInt16 id, UInt16 volume, Int16 note = 0);
  void playSong(UInt16 song, UInt16 priority);
  void playJingle(UInt16 id);
  void crumbleRow(bool allAtOnce);
  void updateTimedCrumble(Int32 dt);
  void updateTutorialFade(Int32 dt);
  void countTime(Int32 dt);
  void loadBackground();
  // Restored fields that would index or divide out of range are put back.
  void checkRestored();
  void keepFast();
  Int16 blobWidth(UInt16 id) const;
  Int16 blobHeight(UInt16 id) const;
};
