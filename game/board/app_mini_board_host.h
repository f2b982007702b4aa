// What the mini game's board needs of the screens around it: the game screen
// underneath that keeps the score, the mini game screen that is told the
// outcome, the current user's record for the trophy a long chain earns, and
// the effect player.
//
// The mini game screen implements it; the board holds a pointer it does not
// own.
#pragma once

#include "KOR/vx_types.h"

class CAppMiniBoardHost {
 public:
  virtual ~CAppMiniBoardHost() = default;

  // The game screen's score grows by points (the bonus times the chain
  // multiplier, which can pass 65535).
  virtual void addScore(UInt32 points) = 0;
  // The mini game is over: won or lost. Called on every update once the
  // result has shown for 200 hundredths.
  virtual void onMiniGameResult(bool won) = 0;
  // The current user's m_trophies_%d, 0 to 29: 0 not awarded, 1 awarded,
  // 2 announced.
  virtual UInt8 trophy(UInt32 index) const = 0;
  virtual void setTrophy(UInt32 index, UInt8 value) = 0;
  // A sound effect at pan (8 is the centre) with note, volume and priority.
  virtual void playEffect(UInt16 soundID, UInt16 pan, UInt16 note, UInt16 volume, UInt16 priority) = 0;
};
