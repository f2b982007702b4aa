/*
 * Drives the level up and game over screens from a running standard game and follows them to where
 * they lead. Both screens are one class under two form ids, opened by the game's onLevelComplete
 * and onGameOver. The figures shown come from the user's statistics blocks, so the tests fill
 * those before ending the level or the game. The form first plays its figures or letters and then
 * goes idle, and leaving it leads to the next level, the online question or the trophy room.
 */
#include "game/screens/app_level_up_form.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/app_stats_block.h"
#include "game/board/app_game_type.h"
#include "game/screens/app_game_form.h"
#include "game/screens/app_trophy_room_form.h"
#include "tests/game/screens/screen_test_world.h"

namespace {

class LevelUpFormTest : public ScreenTest {
 protected:
  LevelUpFormTest() : ScreenTest("levelup") {}

  CAppGameForm* openGame() { return openStandardGame(); }
  // The id tells the two screens apart. The result is null if that one is not open.
  CAppLevelUpForm* levelUp(UInt16 id) { return dynamic_cast<CAppLevelUpForm*>(handler()->findForm(id)); }

  // Frames until the screen waits for its button (at most limit).
  bool runToIdle(CAppLevelUpForm* form, int limit = 600) {
    // The state is checked before each frame, so an idle form runs none. The limit turns an
    // animation that never ends into a failed test.
    for (int i = 0; i < limit && form->m_state != CAppLevelUpForm::kStateIdle; ++i) frames(1);
    return form->m_state == CAppLevelUpForm::kStateIdle;
  }
};

TEST_F(LevelUpFormTest, LevelUpShowsTheLevelsFiguresThenLeadsToTheNextLevel) {
  ASSERT_NO_FATAL_FAILURE(startGame());
  CAppGameForm* game = openGame();
  ASSERT_NE(game, nullptr);
  AppStatsBlock* level = user()->statsBlock(appGameStandard, CAppUserForm::kLevelBlock);
  level->stepsMade = 23;
  // The time is in hundredths of a second: 12575 is 125.75 seconds, the fraction is dropped, and
  // 125 = 2 * 60 + 5 gives the 2:05 expected below.
  level->timePlayed = 12575;  // 125 seconds
  game->onLevelComplete();
  CAppLevelUpForm* form = levelUp(CAppLevelUpForm::kLevelUpFormId);
  ASSERT_NE(form, nullptr);
  EXPECT_STREQ(form->getGadgetText(21), "23");
  EXPECT_STREQ(form->getGadgetText(23), "2:05");
  // Checked before any frame has run. Once the form is idle, the button must be visible.
  EXPECT_EQ(form->isGadgetVisible(1), 0) << "the button waits for the figures";
  ASSERT_TRUE(runToIdle(form));
  for (UInt16 id = 20; id <= 27; ++id) EXPECT_EQ(form->isGadgetVisible(id), 1) << "figure " << id;
  EXPECT_EQ(form->isGadgetVisible(28), 0) << "no high score after a level";
  EXPECT_EQ(form->isGadgetVisible(1), 1);

  EXPECT_EQ(press(form, 1), vxfHandled);
  frames(2);
  // The same game form is on top again and has moved on a level, so no new game was opened.
  EXPECT_EQ(game->m_level, 2);
  EXPECT_EQ(top(), game);
}

TEST_F(LevelUpFormTest, GameOverShowsTheGameOnceAndWritesItsLetters) {
  ASSERT_NO_FATAL_FAILURE(startGame());
  CAppGameForm* game = openGame();
  ASSERT_NE(game, nullptr);
  AppStatsBlock* block = user()->statsBlock(appGameStandard, CAppUserForm::kGameBlock);
  AppStatsBlock* all = user()->statsBlock(appGameStandard, CAppUserForm::kAllGamesBlock);
  *block = AppStatsBlock();
  block->points = 900;
  // The total is read before the game ends, since the check below is on the increase of 900 and
  // not on a fixed sum.
  const UInt32 allBefore = all->points;
  game->onGameOver();
  CAppLevelUpForm* form = levelUp(CAppLevelUpForm::kGameOverFormId);
  ASSERT_NE(form, nullptr);
  EXPECT_STREQ(form->getGadgetText(25), "900");
  // The block is already empty while the form still shows 900. The points have moved into the
  // all-games block, and the emptied block cannot add them again.
  EXPECT_EQ(block->points, 0u);
  EXPECT_EQ(all->points, allBefore + 900u);
  EXPECT_EQ(form->m_state, CAppLevelUpForm::kStateLetters);
  ASSERT_TRUE(runToIdle(form));
  // Each of the eight letters must have reached state 2 by the time the form is idle.
  for (UInt32 i = 0; i < std::strlen("GameOver"); ++i) EXPECT_EQ(form->m_letterState[i], 2) << "letter " << i;
}

TEST_F(LevelUpFormTest, ScoreOutsideTheTableForAPlayerWhoDoesNotPostOpensTheTablesWithOnlyTheUserBelow) {
  ASSERT_NO_FATAL_FAILURE(startGame());
  CAppGameForm* game = openGame();
  ASSERT_NE(game, nullptr);
  // With the question not due, posting off and a score of 1, which is too low for the table,
  // neither the question nor the name entry comes up.
  user()->m_showOnlineRequest = 0;
  user()->m_postScoresOnline = 0;
  game->m_score = 1;
  game->onGameOver();
  CAppLevelUpForm* form = levelUp(CAppLevelUpForm::kGameOverFormId);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->close(), vxfHandled);
  frames(2);
  const std::vector<UInt16> ids = stack();
  // The size is asserted first because the ids are indexed next.
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(ids[0], CAppUserForm::kFormId);
  auto* room = dynamic_cast<CAppTrophyRoomForm*>(handler()->findForm(CAppTrophyRoomForm::kFormId));
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->m_page, CAppTrophyRoomForm::kPageTables) << "the room opens on the score tables";
  EXPECT_NE(room->m_lastRowId, 0) << "the tables' rows are in the pane";
}

TEST_F(LevelUpFormTest, TheOnlineQuestionComesFirstAndIsAskedOnce) {
  ASSERT_NO_FATAL_FAILURE(startGame());
  CAppGameForm* game = openGame();
  ASSERT_NE(game, nullptr);
  user()->m_showOnlineRequest = 1;
  game->onGameOver();
  CAppLevelUpForm* form = levelUp(CAppLevelUpForm::kGameOverFormId);
  ASSERT_NE(form, nullptr);
  // While the question is due, close() opens form 1650 and does not lead on. The answer both
  // clears the flag, so it is not asked again, and takes the game form off the stack.
  EXPECT_EQ(form->close(), 0);
  CVXFForm* question = handler()->findForm(1650);
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(press(question, 2), vxfHandled);
  frames(2);
  EXPECT_EQ(user()->m_showOnlineRequest, 0);
  EXPECT_EQ(handler()->findForm(CAppGameForm::kFormId), nullptr) << "the answer led on from the game";
}

}  // namespace
