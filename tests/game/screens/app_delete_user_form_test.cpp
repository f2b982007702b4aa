/*
 * Takes the delete-player popup through real screens: a test starts a game, opens the form with a
 * player's index as its argument, presses a button and then reads the user list and the stack of
 * open forms. The press takes effect over the following frames, so the results are checked after
 * frames() has run.
 */
#include "game/screens/app_delete_user_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app_preferences.h"
#include "tests/game/screens/screen_test_world.h"

namespace {

class DeleteUserFormTest : public ScreenTest {
 protected:
  DeleteUserFormTest() : ScreenTest("delete_user") {}

  void remove(Int16 index) {
    ASSERT_GE(app()->openScreen("frmdelusr", CAppDeleteUserForm::kFormId, UInt32(index)), 0);
    CVXFForm* form = handler()->findForm(CAppDeleteUserForm::kFormId);
    ASSERT_NE(form, nullptr);
    press(form, 1205);
    frames(2);
  }

  // Goes through the current index rather than a remembered name, so an index that points at the
  // wrong entry after a deletion shows up here.
  std::string currentName() {
    char name[CAppPreferences::kNameSize] = {};
    app()->preferences()->getUserName(app()->preferences()->getCurrentUser(), name);
    return name;
  }
};

TEST_F(DeleteUserFormTest, DeletingThePlayerBeforeTheCurrentOneKeepsTheSamePersonCurrent) {
  startGame();
  Int16 index = -1;
  ASSERT_TRUE(app()->preferences()->addUser("ZOE", &index));
  user()->saveUser();
  // Entry 0 goes and one entry is left, so a current index that pointed at the second one has to
  // move down with it for the name to stay ZOE.
  remove(0);
  EXPECT_EQ(app()->preferences()->getNumUsers(), 1);
  EXPECT_EQ(currentName(), "ZOE");
  EXPECT_EQ(stack(), (std::vector<UInt16>{1190, 1000, 1191}));
  EXPECT_EQ(world.readSettings().find("<UUSER>"), std::string::npos) << "the record is gone from the file";
}

TEST_F(DeleteUserFormTest, DeletingTheOnlyPlayerAsksForANewOneWithoutAWayOut) {
  startGame();
  remove(0);
  EXPECT_EQ(app()->preferences()->getNumUsers(), 0);
  EXPECT_EQ(stack(), (std::vector<UInt16>{1190, 1000, 1195}));
  CVXFForm* create = handler()->findForm(1195);
  ASSERT_NE(create, nullptr);
  EXPECT_EQ(create->getGadget(2), nullptr) << "no cancel button";
}

TEST_F(DeleteUserFormTest, CancelKeepsThePlayer) {
  startGame();
  ASSERT_GE(app()->openScreen("frmdelusr", CAppDeleteUserForm::kFormId, 0), 0);
  CVXFForm* form = handler()->findForm(CAppDeleteUserForm::kFormId);
  EXPECT_STREQ(form->getGadgetText(20), "Delete USER with all trophies and saved games?");
  press(form, 2);
  frames(2);
  EXPECT_EQ(app()->preferences()->getNumUsers(), 1);
  EXPECT_EQ(stack(), (std::vector<UInt16>{1190, 1000}));
}

}  // namespace
