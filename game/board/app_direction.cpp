#include "game/board/app_direction.h"

#include "game/app_application.h"

namespace {

const Int32 kColumnStep[8] = {0, 1, 1, 1, 0, -1, -1, -1};
const Int32 kRowStep[8] = {1, 1, 0, -1, -1, -1, 0, 1};

}  // namespace

Int32 appDirectionColumnStep(UInt32 direction) { return direction < 8 ? kColumnStep[direction] : 0; }

Int32 appDirectionRowStep(UInt32 direction) { return direction < 8 ? kRowStep[direction] : 0; }

// The conversions below belong to the application so that every game object
// reaches them through it; they keep no state and live beside the direction
// types they convert.

UInt32 CAppApplication::mirrorDirection(UInt32 direction) {
  if (direction >= 1 && direction <= 7) return 8 - direction;
  return direction;
}

UInt32 CAppApplication::oppositeDirection(UInt32 direction) {
  return direction < 8 ? (direction + 4) % 8 : UInt32(appDirNone);
}

// Neither rotation checks its range: callers pass 0-7, and 8 turns into a
// direction like any other value.
UInt32 CAppApplication::rotateDirectionLeft(UInt32 direction) {
  const Int32 turned = Int32(direction - 2u);
  return UInt32(turned < 0 ? turned + 8 : turned);
}

UInt32 CAppApplication::rotateDirectionRight(UInt32 direction) {
  const UInt32 turned = direction + 2u;
  return turned >= 8 ? turned - 8 : turned;
}

// The keyboard compass around the F key.
UInt32 CAppApplication::keyToDirection(UInt32 key) {
  switch (key) {
    case 'R': case 'r': return appDirN;
    case 'T': case 't': return appDirNE;
    case 'G': case 'g': return appDirE;
    case 'V': case 'v': return appDirSE;
    case 'C': case 'c': return appDirS;
    case 'X': case 'x': return appDirSW;
    case 'D': case 'd': return appDirW;
    case 'E': case 'e': return appDirNW;
    default: return appDirNone;
  }
}

bool CAppApplication::useAlternateBonus() { return false; }
