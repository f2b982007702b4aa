/*
 * Plays the mini game form over a standard, timed or tutorial game and checks its input, its
 * result and its return from a saved game. openMini lets the game form open it, and the tests then
 * call the form's own handlers, such as onPen, onKey and onMiniGameResult, so that their return
 * values can be checked. A result marks the form as closing, may award a trophy to the user and
 * may change the timer of the game below. The form goes away only in the frames after that, which
 * is why the tests run frames before going on.
 */
#include "game/screens/app_mini_game_form.h"

#include <gtest/gtest.h>

#include "VXF/vxf_audio_manager.h"
#include "game/board/app_game_type.h"
#include "game/board/app_mini_board.h"
#include "game/screens/app_game_form.h"
#include "tests/game/screens/screen_test_world.h"

namespace {

class MiniGameFormTest : public ScreenTest {
 protected:
  MiniGameFormTest() : ScreenTest("minigame") {}

  // The game is used without a check, so it must not be null. One frame runs before the form is
  // looked up.
  CAppMiniGameForm* openMini(CAppGameForm* game) {
    game->openMiniGame();
    frames(1);
    return dynamic_cast<CAppMiniGameForm*>(handler()->findForm(CAppMiniGameForm::kFormId));
  }
  // Hands the event straight to the form, so the result is this form's own answer.
  static Int16 pen(CAppMiniGameForm* form, UInt32 type, Int16 x, Int16 y) {
    VXFPenEvent e = {type, x, y, 0};
    return form->onPen(&e);
  }
};

TEST(MiniGameDifficulty, GrowsWithTheCakesOfTheGame) {
  // The pairs hold cakes and difficulty at the edges of each step: up to 5 cakes give 1, 6 to 10
  // give 2, 11 to 15 give 3, and from 16 on it stays at 4.
  const UInt32 cases[][2] = {{0, 1}, {5, 1}, {6, 2}, {10, 2}, {11, 3}, {15, 3}, {16, 4}, {400, 4}};
  for (const auto& c : cases) EXPECT_EQ(CAppMiniGameForm::difficultyForCakes(c[0]), c[1]) << c[0] << " cakes";
}

TEST_F(MiniGameFormTest, OnlyTheFirstTapMoves) {
  ASSERT_NO_FATAL_FAILURE(startGame());
  CAppMiniGameForm* mini = openMini(openGame(appGameStandard));
  ASSERT_NE(mini, nullptr);
  CAppMiniBoard* board = mini->board();
  // Aims at the row after Tyler's, 60 pixels past the start of his column. The point is worked out
  // once, so the second tap lands exactly where the first did.
  const Int16 x = board->rowX(board->m_tylerRow + 1);
  const Int16 y = Int16(board->columnY(board->m_tylerCol) + 60);
  EXPECT_EQ(pen(mini, vxPenDown, x, y), vxfHandled);
  EXPECT_EQ(pen(mini, vxPenUp, x, y), vxfHandled);
  EXPECT_EQ(mini->m_madeTap, 1);
  EXPECT_EQ(pen(mini, vxPenDown, x, y), vxfNotHandled) << "a second tap does nothing";
  EXPECT_EQ(pen(mini, vxPenUp, x, y), vxfNotHandled);
}

TEST_F(MiniGameFormTest, TutorialTextSwallowsEarlyInputAndAKeyOnlyHidesIt) {
  ASSERT_NO_FATAL_FAILURE(startGame());
  CAppGameForm* game = openGame(appGameTutorial);
  ASSERT_NE(game, nullptr);
  // Clears whatever the tutorial has put over the game, so that the mini game opens directly above
  // the game form.
  handler()->closeFormsAbove(CAppGameForm::kFormId, 0);
  frames(2);
  CAppMiniGameForm* mini = openMini(game);
  ASSERT_NE(mini, nullptr);
  ASSERT_EQ(mini->m_displayTutorial, 1);
  // Both events count as handled although the text stays, so the early tap is used up and does not
  // reach the board.
  EXPECT_EQ(pen(mini, vxPenDown, 300, 300), vxfHandled);
  EXPECT_EQ(pen(mini, vxPenUp, 300, 300), vxfHandled);
  EXPECT_EQ(mini->m_displayTutorial, 1) << "the first second of the text is not dismissed";
  // Sets the timer past the first second by hand, which saves running that many frames.
  mini->m_tutorialTimer = 150;
  VXFKeyEvent key = {'r', 0, 0};
  EXPECT_EQ(mini->onKey(&key), vxfHandled);
  EXPECT_EQ(mini->m_displayTutorial, 0);
  // The key is spent on hiding the text, so the player's only move is still to come.
  EXPECT_EQ(mini->m_madeTap, 0) << "the key made no move";
}

TEST_F(MiniGameFormTest, ResultClosesAndDelaysTheTimedRowOnlyWhenItsMusicComesBack) {
  ASSERT_NO_FATAL_FAILURE(startGame());
  for (UInt8 muted : {0, 1}) {
    app()->m_audio->setMusicMuted(muted);
    CAppGameForm* game = openGame(appGameTimed);
    ASSERT_NE(game, nullptr);
    CAppMiniGameForm* mini = openMini(game);
    ASSERT_NE(mini, nullptr);
    // Cleared only after the mini game is open, so any change found below comes from the result.
    game->m_rowTime = 0;
    user()->setTrophy(3, 0);
    mini->onMiniGameResult(false);
    // The second report must change nothing: the row time below is -200 and not -400.
    mini->onMiniGameResult(false);  // the board reports again until the screen is gone
    EXPECT_EQ(mini->m_closing, 1);
    EXPECT_EQ(user()->trophy(3), 1) << "a lost mini game's trophy";
    // With music on, the timed row is set back by 200. Muted, there is no music to come back and
    // the time stays at 0.
    EXPECT_EQ(game->m_rowTime, muted ? 0 : -200) << "muted " << int(muted);
    frames(2);
  }
}

TEST_F(MiniGameFormTest, AWonGameAfterFifteenCakesOfTheGameAwardsTrophyTwo) {
  // 14 and 15 lie on either side of the limit.
  ASSERT_NO_FATAL_FAILURE(startGame());
  const struct {
    UInt16 gameCakes;
    UInt8 awarded;
  } cases[] = {{14, 0}, {15, 1}, {40, 1}};
  for (const auto& c : cases) {
    CAppGameForm* game = openGame(appGameStandard);
    ASSERT_NE(game, nullptr);
    // Cakes are counted into the game block as the player finds them; the
    // level in progress holds none of them.
    user()->statsBlock(appGameStandard, CAppUserForm::kGameBlock)->cakes = c.gameCakes;
    user()->statsBlock(appGameStandard, CAppUserForm::kLevelBlock)->cakes = 0;
    // Cleared for each case, as the trophy won with 15 cakes would otherwise still be there for
    // the case with 40.
    user()->setTrophy(2, 0);
    CAppMiniGameForm* mini = openMini(game);
    ASSERT_NE(mini, nullptr);
    mini->onMiniGameResult(true);
    EXPECT_EQ(user()->trophy(2), c.awarded) << c.gameCakes << " cakes";
    frames(2);
  }
}

TEST_F(MiniGameFormTest, AGameParkedInTheMiniGameComesBackUnderOnePausePopup) {
  ASSERT_NO_FATAL_FAILURE(startGame());
  CAppGameForm* game = openGame(appGameStandard);
  ASSERT_NE(game, nullptr);
  ASSERT_NE(openMini(game), nullptr);
  // Saved while the mini game is open, so the saved game includes it. The forms are then closed,
  // and loading has to build the stack again.
  ASSERT_GE(user()->saveGameForMode(appGameStandard), 0);
  handler()->closeFormsAbove(CAppUserForm::kFormId, 0);
  frames(2);
  // The game pointer from before belongs to a closed form, so only ids and new lookups are used
  // from here on.
  ASSERT_GE(user()->loadGameForMode(appGameStandard, true), 0);
  frames(2);
  const std::vector<UInt16> expected = {CAppUserForm::kFormId, CAppGameForm::kFormId, CAppMiniGameForm::kFormId,
                                        1409};
  EXPECT_EQ(stack(), expected) << "one pause popup, over the mini game";

  // Resumed, the mini game plays out and the game goes on without a pause.
  handler()->closeFormsAbove(CAppMiniGameForm::kFormId, 0);
  frames(2);
  CAppMiniGameForm* mini = dynamic_cast<CAppMiniGameForm*>(handler()->findForm(CAppMiniGameForm::kFormId));
  ASSERT_NE(mini, nullptr);
  mini->onMiniGameResult(false);
  frames(2);
  const std::vector<UInt16> after = {CAppUserForm::kFormId, CAppGameForm::kFormId};
  EXPECT_EQ(stack(), after);
}

}  // namespace
