/*
 * Starts the whole game application in a test world with its own folder and settings file, then
 * checks start, exit, restart, frame timing, menu commands and the stack of forms. The stack is
 * expected to have one user record, form 1190, at its bottom with the screens above it. State
 * passes from one run to the next through the settings file, so several tests stop the world, read
 * or rewrite that file and start again. Forms and preferences are fetched anew after a start, as
 * they belong to the run that made them.
 */
#include "game/app_application.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "KOR/vx_core_prefs.h"
#include "VXF/vxf_form.h"
#include "VXF/vxf_form_handler.h"
#include "VXF/vxf_highscores.h"
#include "game/app_font_manager.h"
#include "game/app_preferences.h"
#include "game/app_user_form.h"
#include "game/screens/app_hscore_entry_form.h"
#include "game/screens/app_title_form.h"
#include "support/app_game_world.h"

namespace {

// The accessors ask the world each time instead of keeping pointers, because a test may stop and
// start the application several times.
class AppApplicationTest : public ::testing::Test {
 protected:
  AppApplicationTest() : world("app") {}
  CAppApplication* app() { return world.app(); }
  CVXFForm* bottomForm() { return app()->formHandler()->getBottomForm(); }

  AppGameWorld world;
};

// The load screen is still up when start() returns and goes away once its pages have run, so the
// pointer is checked on both sides of runPastLoadScreen().
TEST_F(AppApplicationTest, StartUpBringsUpEveryServiceUnderTheLoadScreen) {
  ASSERT_EQ(world.start(), vxErrNone) << "phase " << world.failedPhase();
  ASSERT_NE(app(), nullptr);
  EXPECT_NE(app()->m_loadScreen, nullptr) << "the load screen shows until its pages ran";
  EXPECT_NE(dynamic_cast<CAppFontManager*>(app()->m_fontManager), nullptr);
  ASSERT_NE(app()->highscores(), nullptr);
  EXPECT_EQ(app()->highscores()->tableCount(), 2);
  EXPECT_EQ(app()->highscores()->entriesPerTable(), 5);
  EXPECT_NE(app()->values(), nullptr);
  EXPECT_EQ(app()->currentSong(), 4000) << "the title's music";
  EXPECT_EQ(app()->m_backClosesForm, 1);
  // Groups 5, 7 and others are the board art's: their absence does not
  // stop the start.
  EXPECT_TRUE(world.runPastLoadScreen());
  EXPECT_EQ(app()->m_loadScreen, nullptr);
  EXPECT_EQ(world.frame(), 1) << "an idle frame after the load screen";
}

// The file is removed before the start, which must then report a negative status rather than come
// up without the image.
TEST_F(AppApplicationTest, AMissingBackgroundImageEndsStartUp) {
  std::remove((world.folder() + "/QzmtArtUi.pdb").c_str());
  EXPECT_LT(world.start(), 0);
}

// With no stored user the application makes one called USER. The settings are read while the
// application is still running, so finding the user there shows that the write did not wait for
// the exit.
TEST_F(AppApplicationTest, FirstStartMakesTheDefaultUserAtTheBottomOfTheStackAndSavesIt) {
  ASSERT_EQ(world.start(), vxErrNone) << "phase " << world.failedPhase();
  CAppPreferences* prefs = app()->preferences();
  ASSERT_EQ(prefs->getNumUsers(), 1);
  char name[32];
  ASSERT_TRUE(prefs->getUserName(prefs->getCurrentUser(), name));
  EXPECT_STREQ(name, "USER");
  ASSERT_NE(bottomForm(), nullptr);
  EXPECT_EQ(bottomForm()->m_formId, 1190);
  EXPECT_NE(dynamic_cast<CAppUserForm*>(bottomForm()), nullptr);
  EXPECT_EQ(app()->userForm(), bottomForm());
  EXPECT_EQ(bottomForm()->m_formRect.extent.x, 0) << "the record covers nothing";
  EXPECT_EQ(bottomForm()->m_formRect.extent.y, 0);
  const std::string saved = world.readSettings();
  EXPECT_NE(saved.find("<UUSER>"), std::string::npos) << "the new user is written at once";
  EXPECT_NE(saved.find("<name ver=\"0\">USER</name>"), std::string::npos);
}

// A seed and a trophy are changed in the first run without an explicit save; stop() has to write
// them. The second run must find them and still count one user, which rules out that a new default
// record took the place of the stored one.
TEST_F(AppApplicationTest, ASecondStartResumesTheStoredUser) {
  ASSERT_EQ(world.start(), vxErrNone) << "phase " << world.failedPhase();
  app()->userForm()->m_seed = 4242;
  app()->userForm()->setTrophy(3, 1);
  world.stop();
  ASSERT_EQ(world.start(), vxErrNone) << "phase " << world.failedPhase();
  ASSERT_NE(app()->userForm(), nullptr);
  EXPECT_EQ(app()->userForm()->m_seed, 4242u);
  EXPECT_EQ(app()->userForm()->trophy(3), 1);
  EXPECT_EQ(app()->preferences()->getNumUsers(), 1);
  EXPECT_EQ(app()->preferences()->getCurrentUser(), 0);
}

// The score is added in memory and looked for in the file after stop(), because it is the exit
// that is being tested here.
TEST_F(AppApplicationTest, ExitSavesThePreferencesAndTheScoreTables) {
  ASSERT_EQ(world.start(), vxErrNone) << "phase " << world.failedPhase();
  ASSERT_TRUE(world.runPastLoadScreen());
  app()->highscores()->insertScore(0, 123456, "ANNA", 0);
  world.stop();
  const std::string saved = world.readSettings();
  EXPECT_NE(saved.find("<SA_7072>"), std::string::npos);
  EXPECT_NE(saved.find("hsTable-26672"), std::string::npos);
  EXPECT_NE(saved.find("ANNA"), std::string::npos);
}

// Each settings file below was damaged or edited by hand; every one starts
// the game with a user record at the bottom of the stack.
TEST_F(AppApplicationTest, ATamperedSettingsFileGivesAWorkingStart) {
  // Start of a well-formed file, shared by the cases so that each one differs in the damage it
  // carries and not in its frame.
  const std::string head = "<?xml version=\"1.0\" ?><Qzmt-Settings><VXF>";
  // The numbers are hexadecimal: 7fff claims 32767 users and the current index is 5, while one
  // name is stored. The cases built on this carry that damage in addition to their own.
  const std::string prefs =
      "<prefs><SA_7072><m_numUsers value=\"7fff\" ver=\"0\"/><m_currentUser value=\"0005\" ver=\"0\"/>"
      "<m_userName ver=\"0\">Zed</m_userName></SA_7072></prefs>";
  // In the saved stacks form id 04a6 is 1190, the user record's, and 03e8 is 1000, the title's.
  // Several cases pair an id with a class it does not belong to, or store a second record, to see
  // that the restored stack still ends up with one.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"not XML at all", "\x01\x02garbage<<<"},
      {"a cut-off file", head + "<prefs><SA_7072><m_numUs"},
      {"a count and index out of range", head + prefs + "</VXF></Qzmt-Settings>"},
      {"a user stored under another name's key",
       head + prefs + "<app><users><UBob><name ver=\"0\">Zed</name></UBob></users></app></VXF></Qzmt-Settings>"},
      {"a saved stack naming unknown and gadget classes",
       head + prefs +
           "<app><users><UZed><name ver=\"0\">Zed</name><current>"
           "<form-0><formId value=\"03e8\" ver=\"0\"/><formName ver=\"0\">676474427574746f6e0000</formName><startupLanguage value=\"0409\" ver=\"0\"/></form-0>"
           "<form-1><formId value=\"03f2\" ver=\"0\"/><formName ver=\"0\">7a7a7a</formName><startupLanguage value=\"0409\" ver=\"0\"/></form-1>"
           "</current></UZed></users></app></VXF></Qzmt-Settings>"},
      {"a saved stack bringing back a second user record",
       head + prefs +
           "<app><users><UZed><name ver=\"0\">Zed</name><current>"
           "<form-0><formId value=\"04a6\" ver=\"0\"/><formName ver=\"0\">66726d7573657200</formName><startupLanguage value=\"0409\" ver=\"0\"/></form-0>"
           "</current></UZed></users></app></VXF></Qzmt-Settings>"},
      {"a stray user record saved below a title",
       head + prefs +
           "<app><users><UZed><name ver=\"0\">Zed</name><current>"
           "<form-0><formId value=\"04a6\" ver=\"0\"/><formName ver=\"0\">66726d7573657200</formName><startupLanguage value=\"0409\" ver=\"0\"/></form-0>"
           "<form-1><formId value=\"03e8\" ver=\"0\"/><formName ver=\"0\">66726d7469746c65</formName><startupLanguage value=\"0409\" ver=\"0\"/></form-1>"
           "</current></UZed></users></app></VXF></Qzmt-Settings>"},
      {"a title saved under the user record's id",
       head + prefs +
           "<app><users><UZed><name ver=\"0\">Zed</name><current>"
           "<form-0><formId value=\"04a6\" ver=\"0\"/><formName ver=\"0\">66726d7469746c65</formName><startupLanguage value=\"0409\" ver=\"0\"/></form-0>"
           "</current></UZed></users></app></VXF></Qzmt-Settings>"},
      {"a stray user record saved below a score entry",
       head + prefs +
           "<app><users><UZed><name ver=\"0\">Zed</name><current>"
           "<form-0><formId value=\"04a6\" ver=\"0\"/><formName ver=\"0\">66726d7573657200</formName><startupLanguage value=\"0409\" ver=\"0\"/></form-0>"
           "<form-1><formId value=\"03fc\" ver=\"0\"/><formName ver=\"0\">66726d6873656e74</formName><startupLanguage value=\"0409\" ver=\"0\"/></form-1>"
           "</current></UZed></users></app></VXF></Qzmt-Settings>"},
      {"a record with values out of range",
       head + prefs +
           "<app><users><UZed><name ver=\"0\">Zed</name><prefs><frmuser0>"
           "<m_gameType value=\"00000063\" ver=\"0\"/><m_startLevel value=\"c8\" ver=\"0\"/>"
           "<m_trophies_4 value=\"00000007\" ver=\"0\"/><m_userId ver=\"0\"></m_userId>"
           "</frmuser0></prefs></UZed></users></app></VXF></Qzmt-Settings>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Stopping writes the settings, so it has to come before the damaged text is put in place; the
    // other way round the exit would overwrite it.
    world.stop();
    std::remove(world.settingsPath().c_str());
    world.writeSettings(c.text);
    ASSERT_EQ(world.start(), vxErrNone) << "phase " << world.failedPhase();
    ASSERT_NE(app()->userForm(), nullptr);
    // Whatever the file said about the stack, the record the application works with must be the
    // form at the bottom.
    EXPECT_EQ(bottomForm(), app()->userForm());
    CAppPreferences* p = app()->preferences();
    EXPECT_GE(p->getNumUsers(), 1);
    // Eight is the upper limit for users, so the claimed 32767 has to be brought down, and the
    // current index must then lie below the count.
    EXPECT_LE(p->getNumUsers(), 8);
    EXPECT_GE(p->getCurrentUser(), 0);
    EXPECT_LT(p->getCurrentUser(), p->getNumUsers());
    CAppUserForm* user = app()->userForm();
    // The last case stores game type 63 (99), start level c8 (200), trophy 7 and an empty user id.
    // They have to come back within 0 to 4, at most 15, at most 2 and not empty; the other cases
    // must keep to the same bounds.
    EXPECT_GE(user->m_gameType, 0);
    EXPECT_LE(user->m_gameType, 4);
    EXPECT_LE(user->m_startLevel, 15);
    EXPECT_LE(user->trophy(4), 2);
    EXPECT_NE(user->m_userId[0], 0);
    EXPECT_TRUE(world.runPastLoadScreen());
    world.frame();
    int records = 0;
    // The declaration is also the loop's condition: formAt() returning null past the top of the
    // stack ends the walk.
    for (UInt32 i = 0; CVXFForm* form = app()->formHandler()->formAt(i); ++i) {
      records += dynamic_cast<CAppUserForm*>(form) != nullptr;
      if (form->m_formId == 1190) {
        EXPECT_EQ(form, app()->userForm()) << "only the record has the record's id";
      }
      // The screens that keep the record work on the one at the bottom.
      if (CAppTitleForm* t = dynamic_cast<CAppTitleForm*>(form)) {
        // A title holding a different record would show and change data that is not the current
        // player's.
        EXPECT_EQ(t->m_userForm, app()->userForm());
      }
      if (CAppHScoreEntryForm* e = dynamic_cast<CAppHScoreEntryForm*>(form)) {
        EXPECT_EQ(e->m_userForm, app()->userForm());
      }
    }
    EXPECT_EQ(records, 1);
  }
}

// The player who quit comes back, whatever screen was open: the screens
// that are made only by the game itself, and any screen saved in another
// language, are left out.
TEST_F(AppApplicationTest, ThePlayerWhoQuitIsThePlayerAtTheNextStartWhateverScreenWasOpen) {
  // Five of the screens are opened before the game is quit. The title case opens nothing and has
  // its saved language changed instead.
  const struct {
    const char* className;
    UInt16 formId;
    bool otherLanguage;
  } cases[] = {
      {"frmabt", 1100, false},    {"frmsound", 1040, false}, {"frmlang", 1300, false},
      {"frmlboard", 1405, false}, {"frmtrophy", 1400, false}, {"frmtitle", 1000, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.className);
    // Ends the run of the case before. Its users stay in the settings, so each case adds one to
    // the first USER, reaching seven after the sixth.
    world.stop();
    ASSERT_EQ(world.start(), vxErrNone) << "phase " << world.failedPhase();
    ASSERT_TRUE(world.runPastLoadScreen());
    CAppPreferences* prefs = app()->preferences();
    // The name is built from the class name and so differs from case to case; a player left over
    // from an earlier case cannot pass for this one.
    const std::string player = std::string("P") + c.className;
    Int16 index = -1;
    ASSERT_TRUE(prefs->addUser(player.c_str(), &index));
    const Int16 users = prefs->getNumUsers();
    // The seed marks this player's record. If the next start made a fresh record or took another
    // user's, the value would not be 4321.
    app()->userForm()->m_seed = 4321;
    app()->saveUser();
    if (!c.otherLanguage) {
      ASSERT_EQ(app()->openScreen(c.className, c.formId, 0), vxErrNone);
    }
    // A frame runs with the screen open before stop() saves the stack, so the file describes a
    // game that was quit on that screen.
    world.frame();
    world.stop();
    std::string text = world.readSettings();
    // The text searched for is 24 characters long, so at + 24 is the first of the four language
    // digits. They are replaced by as many, which keeps later positions valid, and ++at moves past
    // the match so that it is not found again. The file is written after stop(), so nothing saves
    // over it.
    if (c.otherLanguage) {
      // Saved before the language changed (a change answered with "Later").
      for (size_t at = 0; (at = text.find("<startupLanguage value=\"", at)) != std::string::npos; ++at)
        text.replace(at + 24, 4, "0407");
      world.writeSettings(text);
    }
    ASSERT_EQ(world.start(), vxErrNone) << "phase " << world.failedPhase();
    // Fetched again because the pointer from before the stop belonged to the earlier run.
    prefs = app()->preferences();
    char name[32] = {};
    ASSERT_TRUE(prefs->getUserName(prefs->getCurrentUser(), name));
    EXPECT_EQ(name, player);
    EXPECT_EQ(prefs->getNumUsers(), users) << "no user was made";
    ASSERT_NE(app()->userForm(), nullptr);
    EXPECT_EQ(app()->userForm()->m_seed, 4321u) << "the record is the player's";
    EXPECT_EQ(bottomForm(), app()->userForm());
    // The screen that was open is dropped and the title takes its place as the top form above the
    // record.
    EXPECT_NE(app()->formHandler()->findForm(1000), nullptr) << "the title";
    EXPECT_EQ(app()->formHandler()->getTopFormId(), 1000);
  }
}

TEST_F(AppApplicationTest, ARestartKeepsTheUserAndItsRecord) {
  ASSERT_EQ(world.start(), vxErrNone);
  ASSERT_TRUE(world.runPastLoadScreen());
  app()->userForm()->m_seed = 777;
  // The request is a flag that the next frame picks up and clears. The restart brings the load
  // screen back, so its pages have to run a second time before the game is idle.
  app()->m_restartPending = 1;
  world.frame();
  EXPECT_EQ(app()->m_restartPending, 0);
  EXPECT_TRUE(world.runPastLoadScreen());
  ASSERT_NE(app()->userForm(), nullptr);
  EXPECT_EQ(bottomForm(), app()->userForm());
  EXPECT_EQ(app()->userForm()->m_seed, 777u);
  EXPECT_EQ(app()->preferences()->getNumUsers(), 1);
  EXPECT_EQ(world.frame(), 1);
}

// The counter rises with each frame: 1 to 24 give a timeout of 2 and the 25th switches to 10. It
// then stops at 25, so the 26th frame leaves it unchanged, and pen input brings the fast frames
// back.
TEST_F(AppApplicationTest, FramesAreFastForTwentyFourFramesAfterInputThenIdle) {
  ASSERT_EQ(world.start(), vxErrNone) << "phase " << world.failedPhase();
  app()->m_fastFrameCount = 0;
  for (int frame = 1; frame <= 24; ++frame) {
    app()->onFrame();
    EXPECT_EQ(gVXTimingPrefs.timerTimeout, 2) << "frame " << frame;
  }
  app()->onFrame();
  EXPECT_EQ(gVXTimingPrefs.timerTimeout, 10);
  EXPECT_EQ(gVXTimingPrefs.eventTimeout, 10);
  app()->onFrame();
  EXPECT_EQ(app()->m_fastFrameCount, 25);
  app()->handlePen(vxPenDown, 1, 1, 0);
  app()->onFrame();
  EXPECT_EQ(gVXTimingPrefs.timerTimeout, 2) << "input starts fast frames again";
}

// Profile A is answered with null, so a caller has to cope with having no table. The forced
// profile comes back through the pointer, with 1 as the result.
TEST_F(AppApplicationTest, OnlyTheTabletProfileHasALayoutTable) {
  ASSERT_EQ(world.start(), vxErrNone) << "phase " << world.failedPhase();
  EXPECT_NE(app()->selectDisplayProfile('T'), nullptr);
  EXPECT_EQ(app()->selectDisplayProfile('A'), nullptr);
  const DisplayProfile* profile = nullptr;
  EXPECT_EQ(app()->getForcedDisplayProfile(&profile), 1);
  ASSERT_NE(profile, nullptr);
}

// 1000 and 1015 lie just outside the range and are refused, as is type 0 with a number inside it.
// 1003 is within the range but still not handled, so the range alone does not decide the result.
TEST_F(AppApplicationTest, MenuCommandsInTheirRangeOfTypeOneAreHandled) {
  ASSERT_EQ(world.start(), vxErrNone) << "phase " << world.failedPhase();
  ASSERT_TRUE(world.runPastLoadScreen());
  const struct {
    UInt32 type;
    UInt16 command;
    Int16 result;
  } cases[] = {
      {1, 1000, vxfNotHandled}, {1, 1015, vxfNotHandled}, {0, 1005, vxfNotHandled},
      {1, 1003, vxfNotHandled}, {1, 1005, vxfHandled},    {1, 1008, vxfHandled},
      {1, 1014, vxfHandled},
  };
  for (const auto& c : cases) {
    VXFCommandEvent event{0, c.type, c.command};
    EXPECT_EQ(app()->onMenuCommand(&event), c.result) << c.type << " " << c.command;
  }
  // None of the commands so far may ask to quit. Quit itself is tried last, since its flag would
  // spoil this check.
  EXPECT_EQ(app()->m_quitRequested, 0);

  VXFCommandEvent tutorial{0, 1, 1012};
  EXPECT_EQ(app()->onMenuCommand(&tutorial), vxfNotHandled) << "reported unhandled although it starts";
  // The return value does not tell that the tutorial was started, so the changed game type is
  // checked instead.
  EXPECT_EQ(app()->userForm()->m_gameType, 2);

  VXFCommandEvent quit{0, 1, 1001};
  EXPECT_EQ(app()->onMenuCommand(&quit), vxfHandled);
  EXPECT_EQ(app()->m_quitRequested, 1);
}

// The first code leaves three forms with the user list, 1191, on top; the second adds the message,
// 1194. The second case runs on the stack the first one left, so its count of four also shows that
// the old forms were cleared and not built upon.
TEST_F(AppApplicationTest, APendingMessageRebuildsTheStackAroundTheSamePlayerAndIsCleared) {
  ASSERT_EQ(world.start(), vxErrNone) << "phase " << world.failedPhase();
  ASSERT_TRUE(world.runPastLoadScreen());
  CAppUserForm* record = app()->userForm();
  record->m_seed = 999;
  // The user form, the title, the user list and, for a known code, the
  // message.
  const struct {
    Int32 code;
    UInt32 forms;
    UInt16 top;
  } cases[] = {{9, 3u, 1191}, {3, 4u, 1194}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    app()->setPendingMessage(c.code);
    EXPECT_EQ(app()->preUpdate(), 0);
    EXPECT_EQ(app()->pendingMessage(), 0);
    // A refused name leaves the player who they were, record and all, so
    // that backing out of the list plays on as them.
    EXPECT_EQ(app()->preferences()->getCurrentUser(), 0);
    ASSERT_NE(bottomForm(), nullptr);
    // The pointer is compared, not just the contents: the rebuild has to keep this very record and
    // may not delete it and load another.
    EXPECT_EQ(bottomForm(), record);
    EXPECT_EQ(app()->userForm()->m_seed, 999u);
    EXPECT_EQ(app()->formHandler()->formCount(), c.forms);
    EXPECT_EQ(app()->formHandler()->getTopFormId(), c.top);
  }
  EXPECT_EQ(app()->userForm()->saveUser(), vxErrNone);
}

// A parked game that cannot come back, started where no title is open (the
// tutorial's end, the game menu's tutorial): the title comes with the popup
// that says so, and the park goes, so the next start is a fresh game.
TEST_F(AppApplicationTest, AParkedGameThatCannotComeBackLeavesATitleAndIsDropped) {
  ASSERT_EQ(world.start(), vxErrNone) << "phase " << world.failedPhase();
  ASSERT_TRUE(world.runPastLoadScreen());
  CVXFFormHandler* handler = app()->formHandler();
  CAppUserForm* user = app()->userForm();
  // Everything above the user record is closed, then a frame runs before the stack is used again.
  // The same pair of steps is repeated once the park is made.
  handler->closeFormsAbove(1190, 0);
  world.frame();
  // A park holding only a screen that is never made from a saved stack.
  ASSERT_EQ(app()->openScreen("frmabt", 1100, 0), vxErrNone);
  // Saves the stack as it is now, with frmabt as the one screen above the record, as the parked
  // game of mode 0.
  ASSERT_EQ(user->saveGameForMode(0), vxErrNone);
  handler->closeFormsAbove(1190, 0);
  world.frame();
  // Makes sure that no title is open before the start; a title found later must then have come
  // from the failed return to the parked game.
  ASSERT_EQ(handler->getTopFormId(), 1190);
  user->m_gameType = 0;
  // Game type 0 selects the mode parked above, so this first tries to bring that game back. The
  // attempt ends with popup 1240 on top, a title below it and the park removed from memory and
  // file.
  app()->startGame();
  world.frame();
  EXPECT_FALSE(user->hasSavedGame(0));
  ASSERT_EQ(handler->getTopFormId(), 1240);
  EXPECT_NE(dynamic_cast<CAppTitleForm*>(handler->findForm(1000)), nullptr);
  EXPECT_EQ(world.readSettings().find("<mode-0"), std::string::npos) << "dropped from the file too";
}

TEST_F(AppApplicationTest, TheUserFormIsTheOnlyRestorableScreenSoFar) {
  ASSERT_EQ(world.start(), vxErrNone) << "phase " << world.failedPhase();
  CVXFForm* form = app()->classRegistry().createForm("frmuser");
  EXPECT_NE(dynamic_cast<CAppUserForm*>(form), nullptr);
  // The form came straight from the registry and was not put on the stack, so the test has to
  // delete it.
  delete form;
  EXPECT_EQ(app()->classRegistry().createForm("frmalert"), nullptr);
  EXPECT_EQ(CAppApplication::createScreen("nosuch"), nullptr);
}

}  // namespace
