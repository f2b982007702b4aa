// What the board needs of the game around it: the game screen it reports to
// (scores, the level's end, the next row's timer) and the current user's
// record it reads and writes (game type, seed, trophies, bonus counts and
// statistics), plus the tuning table and the effect player.
//
// The game screen implements it; the board holds a pointer it does not own.
#pragma once

#include "KOR/vx_types.h"

class CAppValues;

class CAppBoardHost {
 public:
  virtual ~CAppBoardHost() = default;

  // --- The game screen ---
  virtual void addScore(UInt16 points) = 0;
  virtual void onLevelComplete() = 0;
  virtual void startNextLevel() = 0;
  virtual void onGameOver() = 0;
  // The timed game's row timer goes back by 200 hundredths.
  virtual void delayNextRow() = 0;
  virtual void shiftBackground(bool up) = 0;
  // The game screen's "m_score", "m_movesPerRow" and "m_level".
  virtual UInt32 score() const = 0;
  virtual UInt8 movesPerRow() const = 0;
  virtual UInt16 level() const = 0;
  // The game screen's "m_timerRunning".
  virtual void setTimerRunning(bool running) = 0;
  // The character's invulnerability (landings and hundredths) and flight
  // (steps and hundredths): 3, 500, 3 and 300 in the game.
  virtual Int32 invulnerableCount() const = 0;
  virtual Int32 invulnerableTime() const = 0;
  virtual Int32 flyCount() const = 0;
  virtual Int32 flyTime() const = 0;

  // --- The current user's record ---
  // m_gameType (AppGameType), m_seed, m_startLevel.
  virtual Int32 gameType() const = 0;
  virtual UInt32 seed() const = 0;
  virtual UInt16 startLevel() const = 0;
  // m_trophies_%d, 0 to 29: 0 not awarded, 1 awarded, 2 announced.
  virtual UInt8 trophy(UInt32 index) const = 0;
  virtual void setTrophy(UInt32 index, UInt8 value) = 0;
  // m_bonuses_%d, 0 to 14: the count after adding one.
  virtual UInt32 countBonus(UInt32 index) = 0;
  // Statistics block 3 x game type: the combo becomes moves when larger.
  virtual void raiseCombo(Int32 gameType, UInt32 moves) = 0;
  // Statistics block 3 x game type + 1: one more cake.
  virtual void countCake(Int32 gameType) = 0;

  // --- The application ---
  // The tuning table (null: every value reads as its default).
  virtual const CAppValues* tuningValues() const = 0;
  // An effect at the centre pan and priority 30.
  virtual void playEffect(UInt16 soundID, UInt16 volume, UInt16 note) = 0;
  // Opens the bonus mini game (form 1012).
  virtual void openMiniGame() = 0;
};
