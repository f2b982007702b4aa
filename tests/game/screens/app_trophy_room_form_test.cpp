/*
 * Exercises the trophy screen in a running application: the grid of trophies, the details of a
 * tapped one, the switch to the score tables and the way back to the title. Earned trophies and
 * counts are written into the user record before the screen opens, since the grid is built from
 * them. Taps are sent as pen events and buttons as presses, and the results are read from the
 * gadgets, which the screen adds and removes as its pages and selection change.
 */
#include "game/screens/app_trophy_room_form.h"

#include <gtest/gtest.h>

#include <vector>

#include "VXF/gadgets/vxf_gadget.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "tests/game/screens/screen_test_world.h"

namespace {

class TrophyRoomFormTest : public ScreenTest {
 protected:
  TrophyRoomFormTest() : ScreenTest("trophy_room") {}

  CAppTrophyRoomForm* openRoom() {
    EXPECT_GE(app()->openScreen(CAppTrophyRoomForm::kClassName, CAppTrophyRoomForm::kFormId, 0), 0);
    return dynamic_cast<CAppTrophyRoomForm*>(handler()->findForm(CAppTrophyRoomForm::kFormId));
  }
  CVXFGadgetHandler* pane(CVXFForm* form) { return dynamic_cast<CVXFGadgetHandler*>(form->getGadget(1500)); }

  // The trophy ids of the grid's buttons, row by row.
  std::vector<std::vector<UInt16>> grid(CVXFForm* form) {
    // Rebuilds the rows from the buttons' heights: a button whose y differs from the one before
    // starts a new row. This relies on the grid holding its buttons row by row. Starting at -1
    // makes the first button open a row, and without a grid the result is empty.
    CVXFGadgetHandler* g = dynamic_cast<CVXFGadgetHandler*>(form->getGadget(1700));
    std::vector<std::vector<UInt16>> rows;
    Int16 lastY = -1;
    for (UInt16 i = 0; g && i < g->count(); ++i) {
      CVXFGadget* b = g->getNodeAt(i)->gadget;
      if (b->m_y != lastY) rows.emplace_back();
      lastY = b->m_y;
      rows.back().push_back(UInt16(b->m_id - 1900));
    }
    return rows;
  }

  // The button must exist on the form. The pen needs screen coordinates, while the button sits
  // inside nested panes, so its absolute rectangle is used. The point lies 20 units inside the top
  // left corner.
  void tap(CVXFForm* form, UInt16 buttonId) {
    VXRect r = {};
    form->getGadgetRect(buttonId, &r);
    CVXFGadget* b = form->getGadget(buttonId);
    VXRect abs = {};
    b->getAbsoluteRect(&abs);
    VXFPenEvent pen = {vxPenDown, Int16(abs.topLeft.x + 20), Int16(abs.topLeft.y + 20), 0};
    form->onPen(&pen);
  }
};

TEST_F(TrophyRoomFormTest, TheGridShowsEarnedTrophiesFirstInRowsOfSevenSevenSevenFour) {
  startGame();
  user()->m_trophies[20] = 1;
  user()->m_trophies[3] = 1;
  CAppTrophyRoomForm* room = openRoom();
  ASSERT_NE(room, nullptr);
  const std::vector<std::vector<UInt16>> rows = grid(room);
  ASSERT_EQ(rows.size(), 4u);
  // The earned trophies 3 and 20 lead in order of id, and the locked ones follow from 0 with 3
  // left out.
  EXPECT_EQ(rows[0], (std::vector<UInt16>{3, 20, 0, 1, 2, 4, 5}));
  // The ids have gaps: 26 is missing from this row. Positions in the grid therefore cannot be
  // worked out from ids.
  EXPECT_EQ(rows[3], (std::vector<UInt16>{24, 25, 27, 28}));
  EXPECT_EQ(room->pictureOf(3), 996);
  EXPECT_EQ(room->pictureOf(4), 1023) << "a locked trophy shows the lock";
  CVXFGadget* first = room->getGadget(1903);
  CVXFGadget* rowEnd = room->getGadget(1905);
  CVXFGadget* last = room->getGadget(1924);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(rowEnd, nullptr);
  ASSERT_NE(last, nullptr);
  const int left = first->m_x, right = rowEnd->m_x + rowEnd->m_w;
  // Equal margins mean that the left edge and the right edge add up to the screen's width. One
  // unit is allowed for rounding.
  EXPECT_NEAR(left + right, 1024, 1) << "the full rows are centred on the screen: " << left << ".." << right;
  EXPECT_EQ(last->m_x - first->m_x, 238 - 91) << "the short last row keeps its indent";
}

TEST_F(TrophyRoomFormTest, TappingATrophyShowsItsDetailsAndCollectionCountsStopAtAHundred) {
  startGame();
  // The counts start at trophy 15, so trophy 16 uses entry 1. The 140 is above the limit on
  // purpose.
  user()->m_bonuses[16 - 15] = 140;
  CAppTrophyRoomForm* room = openRoom();
  ASSERT_NE(room, nullptr);
  tap(room, 1916);
  EXPECT_EQ(room->m_selected, 1916);
  EXPECT_STREQ(room->getGadgetText(1504), "100/100");
  EXPECT_NE(room->getGadget(1502), nullptr);
  tap(room, 1916);
  EXPECT_EQ(room->m_selected, 1916) << "a second tap changes nothing";
  // The details of the trophy before must be taken down, or its count would still be found here.
  tap(room, 1902);
  EXPECT_EQ(room->getGadget(1504), nullptr) << "trophy 2 has no count";
  // A point outside the buttons, which clears the selection and removes the details.
  VXFPenEvent away = {vxPenDown, 1000, 10, 0};
  room->onPen(&away);
  EXPECT_EQ(room->m_selected, CAppTrophyRoomForm::kNoSelection);
  EXPECT_EQ(room->getGadget(1501), nullptr);
}

TEST_F(TrophyRoomFormTest, TheTablesPaneShowsEveryEntryAndSwitchesBack) {
  startGame();
  CAppTrophyRoomForm* room = openRoom();
  ASSERT_NE(room, nullptr);
  press(room, 1403);
  EXPECT_EQ(room->m_page, CAppTrophyRoomForm::kPageTables);
  EXPECT_EQ(room->m_lastRowId, 1533);
  EXPECT_STREQ(room->getGadgetText(1503), "STARHOPPER");
  EXPECT_STREQ(room->getGadgetText(1532), "10000");
  EXPECT_STREQ(room->getGadgetText(1403), "Trophies");
  EXPECT_FALSE(room->isGadgetVisible(1401)) << "a second button reading Trophies beside the switch";
  press(room, 1403);
  EXPECT_EQ(room->m_page, CAppTrophyRoomForm::kPageTrophy);
  EXPECT_STREQ(room->getGadgetText(1403), "High scores") << "the switch leads to the tables again";
  EXPECT_TRUE(room->isGadgetVisible(1401));
  EXPECT_EQ(room->getGadget(1503), nullptr);
  EXPECT_EQ(grid(room).size(), 4u) << "the grid built once, not twice";
  // Switching back must rebuild the grid from nothing. Three rows of seven and one of four make
  // 25, and a leftover grid would give more.
  EXPECT_EQ(dynamic_cast<CVXFGadgetHandler*>(room->getGadget(1700))->count(), 25u);
}

TEST_F(TrophyRoomFormTest, ClosingFadesBackToTheTitleOrOpensOneAfterAGame) {
  startGame();
  CAppTrophyRoomForm* room = openRoom();
  press(room, 1);
  EXPECT_EQ(room->m_fadingOut, 1);
  frames(40);
  EXPECT_EQ(stack(), (std::vector<UInt16>{1190, 1000}));

  // Now the title is removed as well, so closing the room has no title to return to and must open
  // one. The stack ends up the same in both cases.
  handler()->closeFormsAbove(1190, 0);
  frames(1);
  room = openRoom();
  press(room, 1);
  frames(1);
  EXPECT_EQ(stack(), (std::vector<UInt16>{1190, 1000}));
}

TEST_F(TrophyRoomFormTest, TheTrophiesButtonPressedByKeyLeavesNoTrophySelected) {
  startGame();
  user()->m_trophies[3] = 1;
  CAppTrophyRoomForm* room = openRoom();
  ASSERT_NE(room, nullptr);
  tap(room, 1903);
  ASSERT_EQ(room->m_selected, 1903);
  ASSERT_NE(pane(room)->getGadget(1502), nullptr);
  // A key press reaches the button without any pen event before it.
  press(room, 1401);
  // The selection has to be cleared together with the details. If the old id stayed, the next tap
  // on trophy 3 would count as a second tap and show nothing.
  EXPECT_EQ(room->m_selected, 0xFFFF);
  EXPECT_EQ(pane(room)->getGadget(1502), nullptr);
  tap(room, 1903);
  EXPECT_EQ(room->m_selected, 1903);
  EXPECT_NE(pane(room)->getGadget(1502), nullptr) << "the same trophy shows its details again";
}

}  // namespace
