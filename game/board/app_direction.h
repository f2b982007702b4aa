// The board's directions and the facing codes of tap hit tests and of the
// character's pictures.
//
// Row 0 is the bottom row of the board and rows count upwards; column 0 is
// the left column. The conversions between directions and facings are
// members of CAppApplication (game/app_application.h).
#pragma once

#include "KOR/vx_types.h"

// The eight neighbours of a cell, clockwise from straight up the board
// (Int32 in interfaces, UInt8 where stored).
enum AppDirection : Int32 {
  appDirN = 0,   // row + 1
  appDirNE = 1,  // column + 1, row + 1
  appDirE = 2,   // column + 1
  appDirSE = 3,  // column + 1, row - 1
  appDirS = 4,   // row - 1
  appDirSW = 5,  // column - 1, row - 1
  appDirW = 6,   // column - 1
  appDirNW = 7,  // column - 1, row + 1
  appDirNone = 8
};

// The same eight directions counted from W: facing = (direction + 2) mod 8.
// A character pose's picture is its base picture plus the facing.
enum AppFacing : Int32 {
  appFacingW = 0,
  appFacingNW = 1,
  appFacingN = 2,
  appFacingNE = 3,
  appFacingE = 4,
  appFacingSE = 5,
  appFacingS = 6,
  appFacingSW = 7,
  appFacingNone = 8
};

// The column and row change of one step in a direction; 0 for none or any
// value outside 0-7.
Int32 appDirectionColumnStep(UInt32 direction);
Int32 appDirectionRowStep(UInt32 direction);
