/*
 * Creates players through the form and follows the result into the preferences, the settings file
 * and the screen stack. A name is first checked for length, for an exact match and for a clash of
 * storage keys. An accepted one becomes the current player with a new record, while a refused one
 * leaves a pending message and no user. Two frames after the press let the form close and any
 * message open before the stack is compared.
 */
#include "game/screens/app_create_user_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VXF/gadgets/vxf_gadget.h"
#include "game/app_preferences.h"
#include "tests/game/screens/screen_test_world.h"

namespace {

class CreateUserFormTest : public ScreenTest {
 protected:
  CreateUserFormTest() : ScreenTest("create_user") {}

  CVXFForm* openCreate() {
    EXPECT_GE(app()->openScreen("frmnewusr", CAppCreateUserForm::kFormId, 0), 0);
    return handler()->findForm(CAppCreateUserForm::kFormId);
  }

  // Types the text as keys reach the form, then presses its create button.
  void create(const std::string& name) {
    CVXFForm* form = openCreate();
    ASSERT_NE(form, nullptr);
    form->setGadgetText(1210, name.c_str());
    press(form, 1206);
  }

  std::string userName(Int16 index) {
    char name[CAppPreferences::kNameSize] = {};
    app()->preferences()->getUserName(index, name);
    return name;
  }
};

TEST_F(CreateUserFormTest, ANewUserBecomesCurrentWithAFreshRecordAndIsStored) {
  startGame();
  // A mark on the old player's record: if the new player took that record over, the 10 would still
  // be there.
  user()->m_startLevel = 10;
  create("ANNA");
  frames(2);
  CAppPreferences* prefs = app()->preferences();
  ASSERT_EQ(prefs->getNumUsers(), 2);
  EXPECT_EQ(userName(1), "ANNA");
  EXPECT_EQ(prefs->getCurrentUser(), 1);
  EXPECT_EQ(stack(), (std::vector<UInt16>{1190, 1000}));
  EXPECT_EQ(user()->m_startLevel, 0) << "a fresh record, not the previous player's";
  EXPECT_NE(world.readSettings().find("<name ver=\"0\">ANNA</name>"), std::string::npos)
      << "the new player reaches the settings file at once";
}

TEST_F(CreateUserFormTest, NamesAreRefusedWhenEmptyTooLongTakenOrSharingAStorageKey) {
  startGame();
  // Filled by addUser with the place of A B, which the renaming cases below pass as the user to
  // leave out of the key check.
  Int16 index = -1;
  ASSERT_TRUE(app()->preferences()->addUser("A B", &index));
  struct Case {
    std::string name;
    Int16 except;
    Int32 message;
  };
  // The longest accepted name has 31 characters. Names are compared with their case, so user is
  // free although USER is taken. An except of -1 leaves nobody out.
  const Case cases[] = {
      {"", -1, CAppCreateUserForm::kMessageBadName},
      {std::string(32, 'a'), -1, CAppCreateUserForm::kMessageBadName},
      {std::string(31, 'a'), -1, 0},
      {"USER", -1, CAppCreateUserForm::kMessageNameTaken},
      {"user", -1, 0},
      // Another name with the storage key of "A B" (the space is stored as
      // "_20").
      {"A_20B", -1, CAppCreateUserForm::kMessageNameTaken},
      // Renaming "A B" itself to a name of its own key is no clash...
      {"A_20B", index, 0},
      // ...but keeping its very name is.
      {"A B", index, CAppCreateUserForm::kMessageNameTaken},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CAppCreateUserForm::refusedNameMessage(app()->preferences(), c.name.c_str(), c.except), c.message)
        << "name \"" << c.name << "\" for user " << c.except;
  }
}

TEST_F(CreateUserFormTest, ARefusedNameSaysWhyAndAddsNoUser) {
  startGame();
  const std::pair<std::string, Int32> cases[] = {
      {"", CAppCreateUserForm::kMessageBadName},
      {"USER", CAppCreateUserForm::kMessageNameTaken},
  };
  for (const auto& c : cases) {
    create(c.first);
    // Read before any frame runs, while the message is still waiting to be shown.
    EXPECT_EQ(app()->pendingMessage(), c.second) << "name \"" << c.first << "\"";
    EXPECT_EQ(app()->preferences()->getNumUsers(), 1) << "name \"" << c.first << "\"";
    frames(2);
    // The second round begins with the list and the message still open, and the stack must come
    // out the same, with neither of them doubled.
    EXPECT_EQ(stack(), (std::vector<UInt16>{1190, 1000, 1191, 1194})) << "the message over the user list";
  }
}

TEST_F(CreateUserFormTest, CreatingFromTheUserListBringsTheListBack) {
  startGame();
  // The list is already open under the form, and it must appear once afterwards, not a second
  // time.
  ASSERT_GE(app()->openScreen(CAppApplication::kSelectUserClass, 1191, 0), 0);
  create("Bo");
  frames(2);
  EXPECT_EQ(stack(), (std::vector<UInt16>{1190, 1000, 1191}));
}

TEST_F(CreateUserFormTest, TheEraseButtonIsGreyedWhileTheNameIsEmpty) {
  startGame();
  CVXFForm* form = openCreate();
  ASSERT_NE(form, nullptr);
  CVXFGadget* erase = form->getGadget(10);
  ASSERT_NE(erase, nullptr);
  EXPECT_FALSE(erase->isEnabled());
  // The key goes through the form and not straight into the text gadget, because the form has to
  // notice the change and update the button.
  form->handleKey('K', 0, 0);
  EXPECT_TRUE(erase->isEnabled());
  EXPECT_STREQ(form->getGadgetText(1210), "K");
  // Erasing empties the name, which disables the very button that was pressed.
  press(form, 10);
  EXPECT_STREQ(form->getGadgetText(1210), "");
  EXPECT_FALSE(erase->isEnabled());
}

}  // namespace
