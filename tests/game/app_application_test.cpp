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
#include "support/app_game_world.h"

namespace {

class AppApplicationTest : public ::testing::Test {
 protected:
  AppApplicationTest() : world("app") {}
  CAppApplication* app() { return world.app(); }
  CVXFForm* bottomForm() { return app()->formHandler()->getBottomForm(); }

  AppGameWorld world;
};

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

TEST_F(AppApplicationTest, AMissingBackgroundImageEndsStartUp) {
  std::remove((world.folder() + "/QzmtArtUi.pdb").c_str());
  EXPECT_LT(world.start(), 0);
}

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
  const std::string head = "<?xml version=\"1.0\" ?><Qzmt-Settings><VXF>";
  const std::string prefs =
      "<prefs><SA_7072><m_numUsers value=\"7fff\" ver=\"0\"/><m_currentUser value=\"0005\" ver=\"0\"/>"
      "<m_userName ver=\"0\">Zed</m_userName></SA_7072></prefs>";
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
      {"a record with values out of range",
       head + prefs +
           "<app><users><UZed><name ver=\"0\">Zed</name><prefs><frmuser0>"
           "<m_gameType value=\"00000063\" ver=\"0\"/><m_startLevel value=\"c8\" ver=\"0\"/>"
           "<m_trophies_4 value=\"00000007\" ver=\"0\"/><m_userId ver=\"0\"></m_userId>"
           "</frmuser0></prefs></UZed></users></app></VXF></Qzmt-Settings>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    world.stop();
    std::remove(world.settingsPath().c_str());
    world.writeSettings(c.text);
    ASSERT_EQ(world.start(), vxErrNone) << "phase " << world.failedPhase();
    ASSERT_NE(app()->userForm(), nullptr);
    EXPECT_EQ(bottomForm(), app()->userForm());
    CAppPreferences* p = app()->preferences();
    EXPECT_GE(p->getNumUsers(), 1);
    EXPECT_LE(p->getNumUsers(), 8);
    EXPECT_GE(p->getCurrentUser(), 0);
    EXPECT_LT(p->getCurrentUser(), p->getNumUsers());
    CAppUserForm* user = app()->userForm();
    EXPECT_GE(user->m_gameType, 0);
    EXPECT_LE(user->m_gameType, 4);
    EXPECT_LE(user->m_startLevel, 15);
    EXPECT_LE(user->trophy(4), 2);
    EXPECT_NE(user->m_userId[0], 0);
    EXPECT_TRUE(world.runPastLoadScreen());
    world.frame();
    int records = 0;
    for (UInt32 i = 0; CVXFForm* form = app()->formHandler()->formAt(i); ++i) {
      records += dynamic_cast<CAppUserForm*>(form) != nullptr;
    }
    EXPECT_EQ(records, 1);
  }
}

TEST_F(AppApplicationTest, ARestartKeepsTheUserAndItsRecord) {
  ASSERT_EQ(world.start(), vxErrNone);
  ASSERT_TRUE(world.runPastLoadScreen());
  app()->userForm()->m_seed = 777;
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

TEST_F(AppApplicationTest, OnlyTheTabletProfileHasALayoutTable) {
  ASSERT_EQ(world.start(), vxErrNone) << "phase " << world.failedPhase();
  EXPECT_NE(app()->selectDisplayProfile('T'), nullptr);
  EXPECT_EQ(app()->selectDisplayProfile('A'), nullptr);
  const DisplayProfile* profile = nullptr;
  EXPECT_EQ(app()->getForcedDisplayProfile(&profile), 1);
  ASSERT_NE(profile, nullptr);
}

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
  EXPECT_EQ(app()->m_quitRequested, 0);

  VXFCommandEvent tutorial{0, 1, 1012};
  EXPECT_EQ(app()->onMenuCommand(&tutorial), vxfNotHandled) << "reported unhandled although it starts";
  EXPECT_EQ(app()->userForm()->m_gameType, 2);

  VXFCommandEvent quit{0, 1, 1001};
  EXPECT_EQ(app()->onMenuCommand(&quit), vxfHandled);
  EXPECT_EQ(app()->m_quitRequested, 1);
}

TEST_F(AppApplicationTest, APendingMessageRebuildsTheStackWithNoCurrentUserAndIsCleared) {
  ASSERT_EQ(world.start(), vxErrNone) << "phase " << world.failedPhase();
  ASSERT_TRUE(world.runPastLoadScreen());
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
    EXPECT_EQ(app()->preferences()->getCurrentUser(), -1);
    ASSERT_NE(bottomForm(), nullptr);
    EXPECT_EQ(bottomForm()->m_formId, 1190);
    EXPECT_EQ(app()->formHandler()->formCount(), c.forms);
    EXPECT_EQ(app()->formHandler()->getTopFormId(), c.top);
  }
}

TEST_F(AppApplicationTest, TheUserFormIsTheOnlyRestorableScreenSoFar) {
  ASSERT_EQ(world.start(), vxErrNone) << "phase " << world.failedPhase();
  CVXFForm* form = app()->classRegistry().createForm("frmuser");
  EXPECT_NE(dynamic_cast<CAppUserForm*>(form), nullptr);
  delete form;
  EXPECT_EQ(app()->classRegistry().createForm("frmalert"), nullptr);
  EXPECT_EQ(CAppApplication::createScreen("nosuch"), nullptr);
}

}  // namespace
