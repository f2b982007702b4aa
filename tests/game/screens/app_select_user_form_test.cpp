/*
 * Runs the player list screen inside a started application and checks what it does to the stored
 * players and to the form stack. The tests add the players they need through the preferences
 * before the screen opens, then send list events or button presses to the form. Results are read
 * back from gadget texts, the preferences, the user record and the stack of form ids, mostly after
 * a few frames because forms come and go between frames.
 */
#include "game/screens/app_select_user_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app_preferences.h"
#include "tests/game/screens/screen_test_world.h"

namespace {

class SelectUserFormTest : public ScreenTest {
 protected:
  SelectUserFormTest() : ScreenTest("select_user") {}

  // A failed open is recorded without ending the test. The lookup then gives null, also for a form
  // of another type, so callers assert on the pointer before using it.
  CAppSelectUserForm* openSelect() {
    EXPECT_GE(app()->openScreen(CAppApplication::kSelectUserClass, CAppSelectUserForm::kFormId, 0), 0);
    return dynamic_cast<CAppSelectUserForm*>(handler()->findForm(CAppSelectUserForm::kFormId));
  }

  // A second player, stored with a record of their own, the first one
  // current again.
  void addSecondPlayer(const char* name, UInt8 startLevel) {
    Int16 index = -1;
    ASSERT_TRUE(app()->preferences()->addUser(name, &index));
    // The new player has to be current before the record is changed and saved, or the start level
    // would be stored for the first player.
    app()->preferences()->setCurrentUser(index);
    user()->m_startLevel = startLevel;
    user()->saveUser();
    app()->preferences()->setCurrentUser(0);
    // Zeroed in memory so that a later start level of 10 must come from the stored record and
    // cannot be left over from this helper.
    user()->m_startLevel = 0;
  }

  // Rows count from 0, so row 1 is the second player. The event goes straight to the form, without
  // a pen or the list gadget taking part.
  static void touchRow(CVXFForm* form, UInt16 row) {
    VXFGadgetEvent event;
    event.id = 1211;
    event.kind = vxfGadgetList;
    event.listIndex = row;
    form->onControl(&event);
  }
};

TEST_F(SelectUserFormTest, TheCurrentPlayerIsSelectedAndNamed) {
  startGame();
  addSecondPlayer("ZOE", 5);
  app()->preferences()->setCurrentUser(1);
  CAppSelectUserForm* form = openSelect();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->selectedRow(), 1);
  EXPECT_STREQ(form->getGadgetText(20), "Now playing: ZOE");
}

TEST_F(SelectUserFormTest, PickingAPlayerLoadsTheirRecordUnderATitle) {
  startGame();
  addSecondPlayer("ZOE", 10);
  CAppSelectUserForm* form = openSelect();
  ASSERT_NE(form, nullptr);
  touchRow(form, 1);
  EXPECT_EQ(form->selectedRow(), 1);
  press(form, 1202);
  frames(2);
  EXPECT_EQ(app()->preferences()->getCurrentUser(), 1);
  EXPECT_EQ(user()->m_startLevel, 10) << "ZOE's own record";
  EXPECT_EQ(stack(), (std::vector<UInt16>{1190, 1000}));
}

TEST_F(SelectUserFormTest, WithEightPlayersCreatingSaysTheListIsFull) {
  startGame();
  // Seven more players join the one that startGame leaves, which makes eight.
  for (int i = 1; i < 8; ++i) {
    Int16 index = -1;
    ASSERT_TRUE(app()->preferences()->addUser(("P" + std::to_string(i)).c_str(), &index));
  }
  CAppSelectUserForm* form = openSelect();
  ASSERT_NE(form, nullptr);
  press(form, 1207);
  EXPECT_EQ(handler()->findForm(1195), nullptr) << "no create screen";
  frames(2);
  EXPECT_EQ(stack(), (std::vector<UInt16>{1190, 1000, 1191, 1194}));
}

TEST_F(SelectUserFormTest, RenameAndDeleteOpenForTheSelectedRow) {
  startGame();
  addSecondPlayer("ZOE", 0);
  CAppSelectUserForm* form = openSelect();
  ASSERT_NE(form, nullptr);
  touchRow(form, 1);
  press(form, 1200);
  CVXFForm* rename = handler()->findForm(1192);
  ASSERT_NE(rename, nullptr);
  EXPECT_EQ(rename->m_userData, 1u);
  EXPECT_STREQ(rename->getGadgetText(20), "A new name for ZOE:");
}

TEST_F(SelectUserFormTest, AfterARenameTheListNamesThePlayerAnew) {
  startGame();
  CAppSelectUserForm* form = openSelect();
  ASSERT_NE(form, nullptr);
  EXPECT_STREQ(form->getGadgetText(20), "Now playing: USER");
  press(form, 1200);
  CVXFForm* rename = handler()->findForm(1192);
  ASSERT_NE(rename, nullptr);
  // The text is put in the field directly, then the button press makes the form read it. The list
  // form below stays the same object and has to refresh its own text.
  rename->setGadgetText(1209, "MAX");
  press(rename, 1204);
  frames(2);
  ASSERT_EQ(top(), form);
  EXPECT_STREQ(form->getGadgetText(20), "Now playing: MAX");
}

}  // namespace
