// A game screen and user record for board tests: it answers from its fields
// and records every call the board makes.
#pragma once

#include <vector>

#include "game/board/app_board_host.h"

// A test sets the answer fields before it drives the board and reads the records afterwards.
// Trophies, bonuses, combos and cakes are both: the board's calls change them and the test can
// preset or inspect them.
class BoardTestHost : public CAppBoardHost {
 public:
  // The points are only listed; currentScore stays as the test set it, so score() does not follow.
  void addScore(UInt16 points) override { scores.push_back(points); }
  void onLevelComplete() override { ++levelsCompleted; }
  void startNextLevel() override { ++nextLevels; }
  void onGameOver() override { ++gameOvers; }
  void delayNextRow() override { ++rowDelays; }
  void shiftBackground(bool up) override { backgroundShifts.push_back(up); }
  UInt32 score() const override { return currentScore; }
  UInt8 movesPerRow() const override { return moves; }
  UInt16 level() const override { return currentLevel; }
  void setTimerRunning(bool running) override { timerRunning = running; }
  Int32 invulnerableCount() const override { return 3; }
  Int32 invulnerableTime() const override { return 500; }
  Int32 flyCount() const override { return 3; }
  Int32 flyTime() const override { return 300; }

  Int32 gameType() const override { return type; }
  UInt32 seed() const override { return userSeed; }
  UInt16 startLevel() const override { return firstLevel; }
  // An index past the 30 trophies reads as 0, and setTrophy ignores it, so neither leaves the
  // array.
  UInt8 trophy(UInt32 index) const override { return index < 30 ? trophies[index] : 0; }
  void setTrophy(UInt32 index, UInt8 value) override {
    if (index < 30) trophies[index] = value;
  }
  // Returns the count including this call, so the first for an index gives 1; an index of 15 or
  // more gives 0.
  UInt32 countBonus(UInt32 index) override { return index < 15 ? ++bonuses[index] : 0; }
  void raiseCombo(Int32 gameType, UInt32 value) override {
    // Keeps the highest value for each of the two game types: 4, 7, then 5 leaves 7.
    if (gameType >= 0 && gameType < 2 && value > combo[gameType]) combo[gameType] = value;
  }
  void countCake(Int32 gameType) override {
    if (gameType >= 0 && gameType < 2) ++cakes[gameType];
  }
  const CAppValues* tuningValues() const override { return values; }
  void playEffect(UInt16 soundID, UInt16 volume, UInt16 note) override {
    effects.push_back({soundID, volume, note});
  }
  void openMiniGame() override { ++miniGames; }

  struct Effect {
    UInt16 id, volume, note;
  };

  // Answers.
  Int32 type = 0;
  UInt32 userSeed = 1;
  UInt16 firstLevel = 1;
  UInt16 currentLevel = 1;
  UInt32 currentScore = 0;
  UInt8 moves = 3;
  // Not owned: the test keeps the values alive while the board uses them, and null is handed out
  // until it sets them.
  const CAppValues* values = nullptr;
  UInt8 trophies[30] = {};
  UInt32 bonuses[15] = {};
  UInt32 combo[2] = {};
  UInt32 cakes[2] = {};

  // Records.
  std::vector<UInt16> scores;
  // One entry per call, true for a shift up.
  std::vector<bool> backgroundShifts;
  std::vector<Effect> effects;
  int levelsCompleted = 0, nextLevels = 0, gameOvers = 0, rowDelays = 0, miniGames = 0;
  bool timerRunning = false;
};
