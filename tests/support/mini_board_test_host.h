// The mini game's screens and user record for mini board tests: it answers
// from its fields and records every call the board makes.
#pragma once

#include <vector>

#include "game/board/app_mini_board_host.h"

class MiniBoardTestHost : public CAppMiniBoardHost {
 public:
  void addScore(UInt32 points) override { scores.push_back(points); }
  void onMiniGameResult(bool won) override { results.push_back(won); }
  UInt8 trophy(UInt32 index) const override { return index < 30 ? trophies[index] : 0; }
  void setTrophy(UInt32 index, UInt8 value) override {
    if (index < 30) trophies[index] = value;
  }
  void playEffect(UInt16 soundID, UInt16 pan, UInt16 note, UInt16 volume, UInt16 priority) override {
    effects.push_back({soundID, pan, note, volume, priority});
  }

  struct Effect {
    UInt16 id, pan, note, volume, priority;
  };

  bool played(UInt16 id) const {
    for (const Effect& e : effects)
      if (e.id == id) return true;
    return false;
  }

  std::vector<UInt32> scores;
  std::vector<bool> results;
  UInt8 trophies[30] = {};
  std::vector<Effect> effects;
};
