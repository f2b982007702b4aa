// One block of play statistics in the user record. Per scored game type the
// record keeps three: the level in progress, the finished levels of the game
// in progress, and every finished game; a block is settled into the next one
// when its level or game ends.
#pragma once

#include "KOR/vx_types.h"

struct AppStatsBlock {
  UInt32 timePlayed = 0;  // hundredths of a second
  UInt32 stepsMade = 0;
  UInt32 points = 0;
  UInt8 combo = 0;
  UInt16 cakes = 0;

  // Adds this block to next and clears it.
  void settleInto(AppStatsBlock* next) {
    if (next) {
      next->combo = UInt8(next->combo + combo);
      next->timePlayed += timePlayed;
      next->cakes = UInt16(next->cakes + cakes);
      next->points += points;
      next->stepsMade += stepsMade;
    }
    *this = AppStatsBlock();
  }
};
