/*
 * Pins the direction arithmetic to literal tables: mirror, opposite, quarter turns, column and row
 * steps, and the keys that stand for directions. Directions run clockwise from 0 for north to 7
 * for north-west, with 8 for none. A facing is a direction turned right by a quarter, and the
 * board code converts between the two with the rotate functions, so a shift in either numbering
 * shows up here first.
 */
#include "game/board/app_direction.h"

#include <gtest/gtest.h>

#include "game/app_application.h"
#include "game/board/app_game_type.h"

namespace {

TEST(AppDirectionTest, ConversionsOfEveryDirection) {
  struct Row {
    UInt32 direction;
    UInt32 mirror;
    UInt32 opposite;
    UInt32 left;
    UInt32 right;
    Int32 columnStep;
    Int32 rowStep;
  };
  // The last rows are values callers never pass: neither rotation checks its range.
  const Row rows[] = {
      {0, 0, 4, 6, 2, 0, 1},   {1, 7, 5, 7, 3, 1, 1},   {2, 6, 6, 0, 4, 1, 0},
      {3, 5, 7, 1, 5, 1, -1},  {4, 4, 0, 2, 6, 0, -1},  {5, 3, 1, 3, 7, -1, -1},
      {6, 2, 2, 4, 0, -1, 0},  {7, 1, 3, 5, 1, -1, 1},  {8, 8, 8, 6, 2, 0, 0},
      {9, 9, 8, 7, 3, 0, 0},
  };
  for (const Row& r : rows) {
    const UInt32 d = r.direction;
    EXPECT_EQ(CAppApplication::mirrorDirection(d), r.mirror) << "mirror " << d;
    EXPECT_EQ(CAppApplication::oppositeDirection(d), r.opposite) << "opposite " << d;
    EXPECT_EQ(CAppApplication::rotateDirectionLeft(d), r.left) << "left " << d;
    EXPECT_EQ(CAppApplication::rotateDirectionRight(d), r.right) << "right " << d;
    EXPECT_EQ(appDirectionColumnStep(d), r.columnStep) << "column step " << d;
    EXPECT_EQ(appDirectionRowStep(d), r.rowStep) << "row step " << d;
  }
  EXPECT_EQ(CAppApplication::oppositeDirection(0xFFFFFFFFu), 8u);
  EXPECT_EQ(CAppApplication::mirrorDirection(0xFFFFFFFFu), 0xFFFFFFFFu);
}

TEST(AppDirectionTest, FacingIsTheDirectionTurnedAQuarterClockwise) {
  EXPECT_EQ(CAppApplication::rotateDirectionRight(appDirN), UInt32(appFacingN));
  EXPECT_EQ(CAppApplication::rotateDirectionRight(appDirW), UInt32(appFacingW));
  EXPECT_EQ(CAppApplication::rotateDirectionLeft(appFacingSW), UInt32(appDirSW));
  for (UInt32 d = 0; d < 8; ++d) {
    EXPECT_EQ(CAppApplication::rotateDirectionRight(d), (d + 2) % 8) << d;
    EXPECT_EQ(CAppApplication::rotateDirectionLeft(CAppApplication::rotateDirectionRight(d)), d) << d;
    EXPECT_EQ(CAppApplication::oppositeDirection(CAppApplication::oppositeDirection(d)), d) << d;
  }
}

TEST(AppDirectionTest, KeysFormACompassAroundF) {
  // The position in the string is the direction, so R is 0 (north) and C is 4 (south).
  const char* letters = "RTGVCXDE";
  for (UInt32 d = 0; d < 8; ++d) {
    EXPECT_EQ(CAppApplication::keyToDirection(UInt32(letters[d])), d) << letters[d];
    EXPECT_EQ(CAppApplication::keyToDirection(UInt32(letters[d] - 'A' + 'a')), d) << letters[d];
  }
  // R plus 0x100 has the low byte of a valid key, so it shows that the whole key value is
  // compared.
  const UInt32 others[] = {'F', 'f', '0', '8', ' ', 'P', 0, vxKeyUp, vxKeyDown, vxKeyLeft, vxKeyRight,
                           vxKeyEnter, UInt32('R') + 0x100};
  for (UInt32 key : others) EXPECT_EQ(CAppApplication::keyToDirection(key), UInt32(appDirNone)) << key;
}

TEST(AppDirectionTest, CodesAreThoseStoredInUserRecords) {
  EXPECT_EQ(appGameStandard, 0);
  EXPECT_EQ(appGameTimed, 1);
  EXPECT_EQ(appGameTutorial, 2);
  EXPECT_EQ(appGameTitleAfterTutorial, 3);
  EXPECT_EQ(appGameAutoMove, 4);
  EXPECT_EQ(appDirNone, 8);
  EXPECT_FALSE(CAppApplication::useAlternateBonus());
}

}  // namespace
