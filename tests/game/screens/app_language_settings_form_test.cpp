/*
 * Checks the language list: which row is selected on opening, and what button 1 does with an
 * unchanged and with a changed choice. The current language is set through vxSetLanguage before
 * the form opens, since the selection follows from it. An unchanged choice only closes the form,
 * while a new one changes the language at once and leaves the restart to the next frame. After
 * that restart the load screen has to run through before the application's state can be checked.
 */
#include "game/screens/app_language_settings_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOR/vx_language.h"
#include "VXF/gadgets/vxf_gadget_list.h"
#include "VXF/vxf_audio_manager.h"
#include "game/app_preferences.h"
#include "tests/game/screens/screen_test_world.h"

namespace {

class LanguageSettingsFormTest : public ScreenTest {
 protected:
  LanguageSettingsFormTest() : ScreenTest("language") {}

  // The result is null if the form is not open or is of another class.
  CAppLanguageSettingsForm* openLanguages() {
    EXPECT_GE(app()->openScreen(CAppApplication::kLanguageClass, CAppLanguageSettingsForm::kFormId, 0), 0);
    return dynamic_cast<CAppLanguageSettingsForm*>(handler()->findForm(CAppLanguageSettingsForm::kFormId));
  }
  CVXFGadgetList* list(CVXFForm* form) { return dynamic_cast<CVXFGadgetList*>(form->getGadget(1301)); }
};

TEST_F(LanguageSettingsFormTest, TheTwelveLanguagesAreListedWithTheCurrentOneSelected) {
  startGame();
  struct Case {
    UInt16 lcid;
    UInt16 row;
  };
  // A language the game does not speak (British English) shows the first row.
  const Case cases[] = {{1033, 2}, {1031, 1}, {1053, 11}, {2070, 8}, {2057, 0}};
  // The item ids follow the rows from 1310, so language 1033 in row 2 must select item 1312.
  for (const Case& c : cases) {
    vxSetLanguage(c.lcid);
    CAppLanguageSettingsForm* form = openLanguages();
    ASSERT_NE(form, nullptr);
    CVXFGadgetList* rows = list(form);
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->itemCount(), 12u);
    EXPECT_EQ(rows->getSelectedItemId(), 1310 + c.row) << "language " << c.lcid;
    // Closes the form without button 1, which would restart the game for 2057, as its selected
    // first row is another language.
    form->m_closing = 1;
    frames(1);
  }
  vxSetLanguage(1033);
  CAppLanguageSettingsForm* form = openLanguages();
  // The languages are listed under their own names even while 1033 is current.
  EXPECT_STREQ(list(form)->getItemTextAt(4), "Français");
  EXPECT_STREQ(list(form)->getItemTextAt(9), "Português (BR)");
}

TEST_F(LanguageSettingsFormTest, KeepingTheLanguageOnlyCloses) {
  startGame();
  vxSetLanguage(1033);
  CAppLanguageSettingsForm* form = openLanguages();
  press(form, 1);
  EXPECT_EQ(form->m_closing, 1);
  EXPECT_EQ(app()->m_restartPending, 0);
}

TEST_F(LanguageSettingsFormTest, ANewLanguageRestartsTheGameKeepingPlayersAndSettings) {
  startGame();
  vxSetLanguage(1033);
  Int16 index = -1;
  ASSERT_TRUE(app()->preferences()->addUser("ZOE", &index));
  // The new player is made current before the start level is set, so the name and the level
  // checked after the restart belong together.
  app()->preferences()->setCurrentUser(index);
  user()->m_startLevel = 10;
  app()->m_audio->setMusicVolume(128);

  CAppLanguageSettingsForm* form = openLanguages();
  // Index 1 is the row of language 1031, as in the table of the first test.
  list(form)->setSelectedIndex(1);
  press(form, 1);
  // The press has already changed the language, but the restart is only marked as pending and
  // happens in the next frame.
  EXPECT_EQ(vxGetLanguage(), 1031);
  EXPECT_EQ(app()->m_restartPending, 1);
  frames(1);
  EXPECT_EQ(app()->m_restartPending, 0) << "the application restarted";
  // The restart goes through the load screen again. The form opened before it must not be used any
  // more, so everything below is asked of the application anew.
  ASSERT_TRUE(world.runPastLoadScreen());
  EXPECT_EQ(vxGetLanguage(), 1031);
  ASSERT_NE(app()->m_audio, nullptr);
  EXPECT_NE(app()->m_audio->device(), nullptr) << "the audio device opened again";
  EXPECT_EQ(app()->m_audio->getMusicVolume(), 128);
  ASSERT_EQ(app()->preferences()->getNumUsers(), 2);
  char name[CAppPreferences::kNameSize] = {};
  app()->preferences()->getUserName(app()->preferences()->getCurrentUser(), name);
  EXPECT_STREQ(name, "ZOE");
  EXPECT_EQ(user()->m_startLevel, 10);
  EXPECT_EQ(stack(), (std::vector<UInt16>{1190, 1000}));
}

}  // namespace
