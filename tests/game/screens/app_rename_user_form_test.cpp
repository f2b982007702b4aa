/*
 * Renames players through the rename form and checks the player list, the stored record and the
 * message shown on failure. The rename helper opens the form for one player index, sets the name
 * in gadget 1209 and presses button 1204. A successful rename moves the record to a new key and
 * lasts over a restart, while a refused one leaves the old name in place and sets a pending
 * message.
 */
#include "game/screens/app_rename_user_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app_preferences.h"
#include "tests/game/screens/screen_test_world.h"

namespace {

class RenameUserFormTest : public ScreenTest {
 protected:
  RenameUserFormTest() : ScreenTest("rename_user") {}

  // The index travels as the form's opening value. A failed ASSERT leaves only this helper, so the
  // calling test still runs on.
  void rename(Int16 index, const char* name) {
    ASSERT_GE(app()->openScreen("frmrenusr", CAppRenameUserForm::kFormId, UInt32(index)), 0);
    CVXFForm* form = handler()->findForm(CAppRenameUserForm::kFormId);
    ASSERT_NE(form, nullptr);
    form->setGadgetText(1209, name);
    press(form, 1204);
  }
};

TEST_F(RenameUserFormTest, TheRecordMovesToTheNewNameAndComesBackAfterARestart) {
  startGame();
  user()->m_startLevel = 15;
  // Saves the start level into the record under the old name, so that there is something to move.
  user()->saveUser();
  rename(0, "MAX");
  frames(2);
  char name[CAppPreferences::kNameSize] = {};
  app()->preferences()->getUserName(0, name);
  EXPECT_STREQ(name, "MAX");
  const std::string settings = world.readSettings();
  // A record's key is the letter U followed by the player's name, so USER is stored under UUSER
  // and MAX under UMAX.
  EXPECT_NE(settings.find("<UMAX>"), std::string::npos) << "the record is under the new key";
  EXPECT_EQ(settings.find("<UUSER>"), std::string::npos) << "and no longer under the old one";

  world.stop();
  startGame();
  ASSERT_EQ(app()->preferences()->getNumUsers(), 1);
  app()->preferences()->getUserName(0, name);
  EXPECT_STREQ(name, "MAX");
  // The level 15 comes back under the new name, so the contents of the record moved along with its
  // key.
  EXPECT_EQ(user()->m_startLevel, 15);
}

TEST_F(RenameUserFormTest, ATakenNameIsRefusedAndNothingMoves) {
  startGame();
  Int16 index = -1;
  ASSERT_TRUE(app()->preferences()->addUser("ZOE", &index));
  rename(0, "ZOE");
  // Message 7 stands for a name already in the list. The next test expects 4, for a name that is
  // free in the list but whose record cannot be written.
  EXPECT_EQ(app()->pendingMessage(), 7);
  char name[CAppPreferences::kNameSize] = {};
  app()->preferences()->getUserName(0, name);
  EXPECT_STREQ(name, "USER");
}

TEST_F(RenameUserFormTest, ARenameTheRecordStoreRefusesIsReported) {
  startGame();
  // A record under MAX's key that is not in the list (left by an earlier
  // player): the store will not write over it.
  Int16 index = -1;
  ASSERT_TRUE(app()->preferences()->addUser("MAX", &index));
  user()->saveUser();
  ASSERT_TRUE(app()->preferences()->removeUser(index));
  // Index 0 is the only player left in the list and the one to be renamed.
  app()->preferences()->setCurrentUser(0);
  rename(0, "MAX");
  EXPECT_EQ(app()->pendingMessage(), 4) << "the player is told the rename failed";
  char name[CAppPreferences::kNameSize] = {};
  app()->preferences()->getUserName(0, name);
  EXPECT_STREQ(name, "USER");
  frames(2);
  EXPECT_EQ(stack(), (std::vector<UInt16>{1190, 1000, 1191, 1194}));
}

TEST_F(RenameUserFormTest, TheBackGestureStays) {
  startGame();
  ASSERT_GE(app()->openScreen("frmrenusr", CAppRenameUserForm::kFormId, 0), 0);
  CVXFForm* form = handler()->findForm(CAppRenameUserForm::kFormId);
  // The gesture counts as handled, yet the form does not start to close.
  EXPECT_EQ(form->onBack(), vxfHandled);
  EXPECT_EQ(form->m_closing, 0);
}

}  // namespace
