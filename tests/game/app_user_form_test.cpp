/*
 * Runs the whole game in a test world and checks the player's record: its defaults, what reaches
 * the settings file, and what returns after a restart. Tests change fields of the live record,
 * save it or stop the game, then compare the file's text or the record of the next run. Saving
 * goes to whichever user is current in the preferences, so tests with two players switch the
 * current user before each save. Pointers taken before a restart belong to the stopped run and
 * have to be fetched again.
 */
#include "game/app_user_form.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "KOR/vx_data_node.h"
#include "KOR/vx_data_tree.h"
#include "VXF/vxf_form_handler.h"
#include "VXF/vxf_system.h"
#include "game/app_application.h"
#include "game/app_preferences.h"
#include "support/app_game_world.h"

namespace {

class AppUserFormTest : public ::testing::Test {
 protected:
  AppUserFormTest() : world("userform") {}
  void SetUp() override { ASSERT_EQ(world.start(), vxErrNone) << "phase " << world.failedPhase(); }
  CAppApplication* app() { return world.app(); }
  CAppUserForm* user() { return app()->userForm(); }
  // The text of the settings file after the running game wrote it.
  std::string saved() {
    // The running game writes its settings here, so the text can be read without stopping it.
    saveKeyStore(0);
    return world.readSettings();
  }
  // Stops, starts again and gives the resumed record.
  CAppUserForm* restart() {
    world.stop();
    EXPECT_EQ(world.start(), vxErrNone);
    return user();
  }

  AppGameWorld world;
};

TEST_F(AppUserFormTest, AFreshRecordHasTheDefaultsOfANewPlayer) {
  CAppUserForm* u = user();
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->m_gameType, 0);
  EXPECT_EQ(u->m_runTutorial, 1);
  EXPECT_EQ(u->m_firstRun, 1);
  EXPECT_EQ(u->m_postScoresOnline, 1);
  EXPECT_EQ(u->m_showOnlineRequest, 1);
  // The first seed is not a fixed number, so only its range can be checked.
  EXPECT_LT(u->m_seed, 1000u);
  EXPECT_EQ(u->m_tilePercentages[0], 400);
  EXPECT_EQ(u->m_tilePercentages[8], 1000);
  EXPECT_NE(u->m_userId[0], 0);
  EXPECT_STREQ(u->name(), "frmuser");
}

// No saveUser call is made, so this also proves that stopping the game stores the record. Flags
// that start at 1 are set to 0, because a field that was not stored would otherwise pass by its
// default. Trophy 29 and bonus 14 are the last valid indexes.
TEST_F(AppUserFormTest, EveryFieldOfTheRecordComesBackAfterARestart) {
  CAppUserForm* u = user();
  u->m_gameType = 1;
  u->m_gameTypeAfterTutorial = 3;
  u->m_runTutorial = 0;
  u->m_firstRun = 0;
  u->m_startLevel = 10;
  u->m_tilePercentages[0] = 444;
  u->m_trophies[29] = 2;
  u->m_stats[5].timePlayed = 123456;
  u->m_stats[5].stepsMade = 77;
  u->m_stats[5].points = 99999;
  u->m_stats[5].combo = 12;
  u->m_stats[5].cakes = 3;
  u->m_seed = 987654;
  u->m_strategyLevels = 151;
  u->m_bonuses[14] = 9;
  snprintf(u->m_highscoreName, sizeof u->m_highscoreName, "Åsa");
  u->m_shownMOTDMessage = 55;
  u->m_postScoresOnline = 0;
  u->m_showOnlineRequest = 0;
  // Copied into a string because the record it points into does not outlast the restart.
  const std::string id = u->m_userId;

  CAppUserForm* r = restart();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->m_gameType, 1);
  EXPECT_EQ(r->m_gameTypeAfterTutorial, 3);
  EXPECT_EQ(r->m_runTutorial, 0);
  EXPECT_EQ(r->m_firstRun, 0);
  EXPECT_EQ(r->m_startLevel, 10);
  EXPECT_EQ(r->m_tilePercentages[0], 444);
  EXPECT_EQ(r->trophy(29), 2);
  EXPECT_EQ(r->m_stats[5].timePlayed, 123456u);
  EXPECT_EQ(r->m_stats[5].stepsMade, 77u);
  EXPECT_EQ(r->m_stats[5].points, 99999u);
  EXPECT_EQ(r->m_stats[5].combo, 12);
  EXPECT_EQ(r->m_stats[5].cakes, 3);
  EXPECT_EQ(r->m_seed, 987654u);
  EXPECT_EQ(r->m_strategyLevels, 151u);
  EXPECT_EQ(r->m_bonuses[14], 9);
  EXPECT_STREQ(r->m_highscoreName, "Åsa");
  EXPECT_EQ(r->m_shownMOTDMessage, 55u);
  EXPECT_EQ(r->m_postScoresOnline, 0);
  EXPECT_EQ(r->m_showOnlineRequest, 0);
  EXPECT_EQ(id, r->m_userId) << "the player's id is made once and kept";
}

TEST_F(AppUserFormTest, ValuesEqualToTheirDefaultsAreLeftOutButTheRawFieldsAlwaysWritten) {
  user()->saveUser();
  std::string text = saved();
  // The default used for leaving a field out differs here from a new record's value: a new player
  // starts with 1, yet 0 is the value left out. A missing element therefore has to load as 0, or
  // turning the option off would be lost.
  EXPECT_NE(text.find("<m_postScoresOnline value=\"1\""), std::string::npos) << "a new user posts online";
  // Raw fields are written even when they are zero, unlike the statistics checked below.
  EXPECT_NE(text.find("<m_gameType value=\"00000000\""), std::string::npos);
  EXPECT_NE(text.find("<m_trophies_0 value=\"00000000\""), std::string::npos);
  EXPECT_EQ(text.find("<m_runTutorial"), std::string::npos);
  EXPECT_EQ(text.find("<m_stats_0.points"), std::string::npos);
  user()->m_postScoresOnline = 0;
  user()->saveUser();
  text = saved();
  EXPECT_EQ(text.find("<m_postScoresOnline"), std::string::npos) << "turned off, nothing is stored";
}

// The count is unsigned, but a stored value with the top bit set is taken as negative: 4294967294
// is -2 and loads as 0. 0x7FFFFFFF is the largest value that survives.
TEST_F(AppUserFormTest, ALevelCountThatWentBelowZeroLoadsAsNone) {
  const struct {
    UInt32 stored, loaded;
  } cases[] = {{4294967294u, 0}, {0x80000000u, 0}, {0x7FFFFFFFu, 0x7FFFFFFFu}, {151, 151}};
  for (const auto& c : cases) {
    user()->m_strategyLevels = c.stored;
    ASSERT_EQ(user()->saveUser(), vxErrNone);
    CAppUserForm* r = restart();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_strategyLevels, c.loaded) << "stored " << c.stored;
  }
}

TEST_F(AppUserFormTest, EachGameTakesTheRecordsSeedAndLeavesAnotherForTheNext) {
  user()->m_seed = 4242;
  EXPECT_EQ(user()->takeGameSeed(), 4242u);
  const UInt32 next = user()->m_seed;
  // Only the low 30 bits are compared. A seed of 4242 + 0x40000000 would be a different number and
  // still give the board the same bits.
  EXPECT_NE(next & 0x3FFFFFFFu, 4242u) << "the next game's seed differs in the bits the board keeps";
  EXPECT_EQ(user()->takeGameSeed(), next);
}

TEST_F(AppUserFormTest, AParkedGameIsKeptPerModeUntilItIsTakenBack) {
  CAppUserForm* u = user();
  EXPECT_FALSE(u->hasSavedGame(0));
  EXPECT_EQ(u->saveGameForMode(0), vxErrNone);
  EXPECT_TRUE(u->hasSavedGame(0));
  EXPECT_FALSE(u->hasSavedGame(1));
  EXPECT_NE(world.readSettings().find("<mode-0"), std::string::npos) << "parking writes the file";
  // The second argument decides whether the parked copy is dropped after loading; with false it
  // can be loaded again.
  EXPECT_EQ(u->loadGameForMode(0, false), vxErrNone);
  EXPECT_TRUE(u->hasSavedGame(0)) << "kept without discard";
  EXPECT_EQ(u->loadGameForMode(0, true), vxErrNone);
  EXPECT_FALSE(u->hasSavedGame(0));
  u->saveGameForMode(1);
  u->deleteSavedGame(1);
  EXPECT_FALSE(u->hasSavedGame(1));
  // Loading a parked game must leave the record as the bottom form.
  EXPECT_EQ(app()->formHandler()->getBottomForm(), u);
}

// Saving or loading the record reports failure, while parking and taking back a game report
// success and do nothing. Callers cannot tell from that result whether a game was parked.
TEST_F(AppUserFormTest, WithoutACurrentUserNothingIsLoadedSavedOrParked) {
  app()->preferences()->setCurrentUser(-1);
  CAppUserForm* u = user();
  const UInt32 forms = app()->formHandler()->formCount();
  EXPECT_EQ(u->saveUser(), vxErrFailed);
  EXPECT_EQ(u->loadUser(-1), vxErrFailed);
  EXPECT_EQ(u->loadUser(5), vxErrFailed);
  EXPECT_EQ(u->saveGameForMode(0), vxErrNone);
  EXPECT_FALSE(u->hasSavedGame(0));
  EXPECT_EQ(u->loadGameForMode(0, true), vxErrNone);
  EXPECT_EQ(app()->formHandler()->formCount(), forms) << "the screens stay as they were";
}

TEST_F(AppUserFormTest, ARenamedUserComesBackOnceUnderTheNewName) {
  user()->m_seed = 31337;
  // The game is parked before the rename so that there is something to move to the new name.
  user()->saveGameForMode(1);
  EXPECT_EQ(user()->renameUser(0, "Anna Lee"), vxErrNone);
  EXPECT_STREQ(user()->m_userName, "Anna Lee");
  CAppUserForm* r = restart();
  CAppPreferences* prefs = app()->preferences();
  ASSERT_EQ(prefs->getNumUsers(), 1) << "the old name must not come back as a second user";
  char name[32];
  ASSERT_TRUE(prefs->getUserName(prefs->getCurrentUser(), name));
  EXPECT_STREQ(name, "Anna Lee");
  EXPECT_EQ(r->m_seed, 31337u);
  EXPECT_TRUE(r->hasSavedGame(1)) << "the parked game moves with the user";
}

TEST_F(AppUserFormTest, ARenameOntoAnotherPlayersKeyIsRefusedAndTouchesNothing) {
  CAppPreferences* prefs = app()->preferences();
  Int16 bob = -1;
  // Adding Bob also makes him current. The seeds 11 and 22 then mark whose record is loaded later.
  ASSERT_TRUE(prefs->addUser("Bob", &bob));
  prefs->setCurrentUser(bob);
  user()->m_seed = 11;
  user()->saveUser();
  prefs->setCurrentUser(0);
  user()->m_seed = 22;
  user()->saveUser();

  // Bob's key is already in use, so the rename must fail before it changes the list or either
  // record.
  EXPECT_EQ(user()->renameUser(0, "Bob"), vxErrFailed);
  char name[32];
  ASSERT_TRUE(prefs->getUserName(0, name));
  EXPECT_STREQ(name, "USER");
  // Renaming someone who is not current moves their record too.
  EXPECT_EQ(user()->renameUser(bob, "Rob"), vxErrNone);
  restart();
  prefs = app()->preferences();
  ASSERT_EQ(prefs->getNumUsers(), 2);
  const Int16 rob = prefs->findUser("Rob");
  ASSERT_GE(rob, 0);
  EXPECT_EQ(prefs->findUser("Bob"), -1);
  EXPECT_EQ(user()->m_seed, 22u) << "the current player kept their record";
  // The list index and the loaded record are separate: making Rob current does not by itself load
  // his record.
  prefs->setCurrentUser(rob);
  EXPECT_EQ(user()->loadUser(rob), vxErrNone);
  EXPECT_EQ(user()->m_seed, 11u) << "the renamed player kept theirs";
}

TEST_F(AppUserFormTest, TheBoardsReadAndCountIntoTheRecord) {
  CAppUserForm* u = user();
  u->setTrophy(7, 1);
  EXPECT_EQ(u->trophy(7), 1);
  EXPECT_EQ(u->trophy(30), 0);
  // Index 30 is one past the last trophy, so the call must be ignored; likewise bonus 15 counts
  // nothing and returns 0.
  u->setTrophy(30, 1);
  EXPECT_EQ(u->countBonus(2), 1u);
  EXPECT_EQ(u->countBonus(2), 2u);
  EXPECT_EQ(u->countBonus(15), 0u);
  u->raiseCombo(1, 5);
  // A lower combo does not replace a higher one, so 5 stays.
  u->raiseCombo(1, 3);
  EXPECT_EQ(u->statsBlock(1, CAppUserForm::kLevelBlock)->combo, 5);
  u->countCake(0);
  u->countCake(0);
  EXPECT_EQ(u->statsBlock(0, CAppUserForm::kGameBlock)->cakes, 2);
  EXPECT_EQ(u->statsBlock(2, CAppUserForm::kLevelBlock), nullptr) << "the tutorial keeps no statistics";
  // These calls have no result to compare; the test needs them to return. The tutorial has no
  // block, so raiseCombo has to cope with null.
  u->raiseCombo(2, 9);
  u->countCake(3);
}

// Every field is added, the combo too: 4 and 2 give 6, where raiseCombo would keep the larger.
// Fields not set here start at zero, which is why game ends with exactly 100 and 20.
TEST(AppStatsBlock, SettlingAddsIntoTheNextBlockAndClears) {
  AppStatsBlock level;
  level.timePlayed = 100;
  level.stepsMade = 20;
  level.points = 3000;
  level.combo = 4;
  level.cakes = 1;
  AppStatsBlock game;
  game.points = 500;
  game.combo = 2;
  level.settleInto(&game);
  EXPECT_EQ(game.timePlayed, 100u);
  EXPECT_EQ(game.stepsMade, 20u);
  EXPECT_EQ(game.points, 3500u);
  EXPECT_EQ(game.combo, 6);
  EXPECT_EQ(game.cakes, 1);
  EXPECT_EQ(level.points, 0u);
  EXPECT_EQ(level.combo, 0);
}

}  // namespace
