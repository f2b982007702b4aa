// The game types, kept in the user record ("m_gameType" and
// "m_gameTypeAfterTutorial"). The standard and timed types are also the
// "mode" of parked games ("mode-%d") and of the online score tables.
#pragma once

#include "KOR/vx_types.h"

enum AppGameType : Int32 {
  // The bottom row crumbles after a number of moves.
  appGameStandard = 0,
  // The bottom row crumbles on a timer.
  appGameTimed = 1,
  // Fixed short levels with teaching pages.
  appGameTutorial = 2,
  // Only as the type after the tutorial: return to the title.
  appGameTitleAfterTutorial = 3,
  // The standard rules with the auto-move timer; no screen sets it.
  appGameAutoMove = 4
};
