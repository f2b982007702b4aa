/*
 * Exercises the game screen: level rules, scores, timers, tutorial texts, the pause, the end of a
 * game, and parking a game and taking it back. Tests open a game with openGame(), set members of
 * the form directly and call its methods, so one rule can be checked without playing. A parked
 * game passes through the user form's saveGameForMode() and loadGameForMode() and returns in a new
 * form; pointers to the old one must not be used after that.
 */
#include "game/screens/app_game_form.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "VXF/vxf_application.h"
#include "VXF/vxf_form.h"
#include "VXF/vxf_graphics.h"
#include "game/app_stats_block.h"
#include "game/board/app_board.h"
#include "game/board/app_game_type.h"
#include "game/board/app_tyler.h"
#include "game/screens/app_alert_form.h"
#include "tests/game/screens/screen_test_world.h"

namespace {

class GameFormTest : public ScreenTest {
 protected:
  GameFormTest() : ScreenTest("game") {}

  // A game of that type opened straight over the user form and run to its
  // first level.
  CAppGameForm* openGame(Int32 type) {
    user()->m_runTutorial = 0;
    user()->m_gameType = type;
    // Closes a game left open by an earlier call, so tests can open one game after another. That
    // game is not parked here.
    handler()->closeFormsAbove(CAppUserForm::kFormId, 0);
    // An ASSERT cannot be used in a function that returns a value, so a failure is only recorded
    // here and callers check the returned pointer.
    EXPECT_GE(app()->openScreen(CAppApplication::kGameClass, CAppGameForm::kFormId, 0), 0);
    frames(3);
    return game();
  }
  CAppGameForm* game() { return dynamic_cast<CAppGameForm*>(handler()->findForm(CAppGameForm::kFormId)); }

  // Parks the open game of that type, then takes it back.
  CAppGameForm* parkAndResume(Int32 type) {
    // Parking comes first, while the form still holds the game.
    EXPECT_GE(user()->saveGameForMode(type), 0);
    handler()->closeFormsAbove(CAppUserForm::kFormId, 0);
    // Lets the closed form go before the load opens its successor. Callers must go on with the
    // returned pointer.
    frames(2);
    EXPECT_GE(user()->loadGameForMode(type, true), 0);
    frames(2);
    return game();
  }

  // Every cell code of the board's level, row by row.
  static std::vector<UInt32> cellsOf(const CAppGameForm* g) {
    // Boards are seven columns wide, so a level with another number of rows gives a vector of
    // another length and compares as different.
    std::vector<UInt32> cells;
    const CAppBoard* b = g->board();
    for (UInt32 r = 0; r < b->m_numRows; ++r)
      for (UInt32 c = 0; c < 7; ++c) cells.push_back(UInt32(b->cell(c, r)));
    return cells;
  }
};

// Facings count clockwise in eighths of a turn from 0, straight up on the screen, with y growing
// downwards. The last case has dx = 150 and dy = -30, about 11 degrees, which is less than half of
// a 45-degree sector and so still gives 2.
TEST(GameFormFacing, TapAnglesMapToFacings) {
  // The character's picture is 100 x 100 at (200, 300): its centre is (250, 350).
  const struct {
    Int16 x, y;
    UInt8 facing;
  } cases[] = {
      {250, 350, 6},  // on the centre: no angle at all
      {400, 350, 2},  // right: up the board
      {250, 200, 0},  // above
      {250, 500, 4},  // below
      {100, 350, 6},  // left
      {400, 200, 1},  // up and right
      {100, 500, 5},  // down and left
      {100, 200, 7},  // up and left
      {400, 500, 3},  // down and right
      {400, 320, 2},  // 11 degrees is still straight right
  };
  for (const auto& c : cases)
    EXPECT_EQ(CAppGameForm::facingFromCentre(c.x, c.y, 200, 300, 100, 100), c.facing) << c.x << "," << c.y;
}

TEST_F(GameFormTest, LevelsSetRowsAndCrumbleRules) {
  ASSERT_NO_FATAL_FAILURE(startGame());
  const struct {
    Int32 type;
    UInt16 level;  // the level that starts
    UInt8 rows, movesPerRow;
    Int32 timePerRow;
  } cases[] = {
      {appGameStandard, 1, 17, 3, -1}, {appGameStandard, 2, 17, 2, -1}, {appGameStandard, 5, 22, 2, -1},
      {appGameStandard, 6, 23, 1, -1}, {appGameStandard, 12, 41, 1, -1}, {appGameStandard, 15, 62, 1, 50},
      {appGameTimed, 1, 17, 3, 98},    {appGameTimed, 3, 17, 1, 94},     {appGameTimed, 7, 24, 1, 70},
      {appGameTimed, 14, 45, 1, 50},   {appGameTimed, 20, 62, 1, 50},
  };
  for (const auto& c : cases) {
    CAppGameForm* g = openGame(c.type);
    ASSERT_NE(g, nullptr);
    // startNextLevel() raises the level by one, so the one before is set: 14 leads to level 15.
    g->m_level = UInt16(c.level - 1);
    g->startNextLevel();
    EXPECT_EQ(g->m_level, c.level);
    EXPECT_EQ(g->board()->m_numRows, c.rows) << "type " << c.type << " level " << c.level;
    EXPECT_EQ(g->m_movesPerRow, c.movesPerRow) << "type " << c.type << " level " << c.level;
    // -1 in the table leaves the time unchecked. Among the standard levels only 15 has an expected
    // time.
    if (c.timePerRow >= 0) {
      EXPECT_EQ(g->m_timePerRow, c.timePerRow) << "level " << c.level;
    }
    // Level 1 gives 9 grace moves, level 20 gives 28.
    EXPECT_EQ(g->m_graceMoves, c.level + 8);
    EXPECT_NE(g->m_curBackground, g->m_oldBackground) << "each level gets another sky";
  }
}

// Each row of weights adds up to 100, and a change to one weight has to be balanced by others. The
// values move from level 0 to level 15 in whole-number steps: at level 14 the first weight has
// lost 20 * 14 / 15 = 18 and stands at 30 - 18 = 12, while the fifth has gained 18 and stands at
// 28.
TEST_F(GameFormTest, BonusWeightsFollowTheLevel) {
  ASSERT_NO_FATAL_FAILURE(startGame());
  CAppGameForm* g = openGame(appGameStandard);
  ASSERT_NE(g, nullptr);
  const struct {
    UInt16 level;
    UInt8 weights[7];
  } cases[] = {
      {0, {30, 20, 20, 10, 10, 8, 2}},
      {14, {12, 11, 20, 19, 28, 8, 2}},
      {15, {10, 10, 20, 20, 30, 8, 2}},
      {45, {0, 10, 20, 20, 30, 12, 8}},
  };
  for (const auto& c : cases) {
    g->setBonusPercentages(c.level);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(g->m_bonusPercentages[i], c.weights[i]) << "level " << c.level << " kind " << i;
  }
}

TEST_F(GameFormTest, DelayCanSendTheRowTimerNegative) {
  ASSERT_NO_FATAL_FAILURE(startGame());
  CAppGameForm* g = openGame(appGameTimed);
  ASSERT_NE(g, nullptr);
  g->m_rowTime = 50;
  g->delayNextRow();
  // The delay takes 200 off without stopping at zero: 50 - 200 = -150. The timer therefore has to
  // stay a signed value.
  EXPECT_EQ(g->m_rowTime, -150);
}

TEST_F(GameFormTest, BackAndTheKeyPOpenThePause) {
  ASSERT_NO_FATAL_FAILURE(startGame());
  CAppGameForm* g = openGame(appGameStandard);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->onBack(), vxfHandled);
  ASSERT_NE(handler()->findForm(CAppAlertForm::kPausePopup), nullptr);
  // The first pause is closed and confirmed gone, so the one found at the end must come from the
  // key.
  handler()->closeFormsAbove(CAppGameForm::kFormId, 0);
  frames(2);
  ASSERT_EQ(handler()->findForm(CAppAlertForm::kPausePopup), nullptr);
  VXFKeyEvent p = {'p', 0, 0};
  // The key opens the pause but is reported as not handled, unlike onBack().
  EXPECT_EQ(g->onKey(&p), vxfNotHandled);
  EXPECT_NE(handler()->findForm(CAppAlertForm::kPausePopup), nullptr);
}

TEST_F(GameFormTest, ThePauseButtonNeverHidesTheCharacter) {
  ASSERT_NO_FATAL_FAILURE(startGame());
  CAppGameForm* g = openGame(appGameStandard);
  ASSERT_NE(g, nullptr);
  ASSERT_NE(g->board(), nullptr);
  CAppTyler* tyler = g->board()->m_tyler;
  ASSERT_NE(tyler, nullptr);
  VXRect pause = {};
  g->getGadgetRect(5, &pause);
  ASSERT_GT(pause.extent.x, 0) << "no pause button";
  // The character standing on the top row under the button: its picture's
  // middle on the button's.
  const Int16 cx = Int16(pause.topLeft.x + pause.extent.x / 2);
  const Int16 cy = Int16(pause.topLeft.y + pause.extent.y / 2);
  const Int16 x = Int16(cx - g->m_graphics->getBlobWidth(tyler->m_blobID) / 2);
  const Int16 y = Int16(cy - g->m_graphics->getBlobHeight(tyler->m_blobID) / 2);
  // Without its shadow, which lets what lies below show through.
  tyler->m_shadowBlobID = 0xFFFF;
  auto drawn = [&](bool character, bool button) {
    // At -1000 the character lies outside the screen, so the same scene can be drawn without it.
    tyler->m_posX = character ? x : Int16(-1000);
    tyler->m_posY = y;
    g->setGadgetVisible(5, button ? 1 : 0);
    // Forces a complete redraw; otherwise parts of the previous picture could remain and spoil the
    // comparison.
    g->m_graphics->markAllDirty();
    app()->draw();
    return world.readScreen();
  };
  // Three pictures of one scene: sky and alone differ where the character is, and alone and
  // withButton differ where the button changes it.
  const std::vector<UInt8> sky = drawn(false, false);
  const std::vector<UInt8> alone = drawn(true, false);
  const std::vector<UInt8> withButton = drawn(true, true);
  // Where the character shows over the sky inside the button's rectangle, it
  // must still show with the button there.
  int characterPixels = 0, hidden = 0;
  for (int py = pause.topLeft.y; py < pause.topLeft.y + pause.extent.y; ++py) {
    for (int px = pause.topLeft.x; px < pause.topLeft.x + pause.extent.x; ++px) {
      // The screen is read as rows of 1024 pixels with four bytes each; the loop below compares
      // the first three.
      const size_t i = (size_t(py) * 1024 + size_t(px)) * 4;
      // Opaque pixels of the character only: the soft edge blends with what
      // lies below.
      bool character = false, same = true;
      for (int c = 0; c < 3; ++c) {
        // One channel more than 48 away from the sky makes a character pixel, and one channel
        // changed by more than 8 makes it a hidden one.
        character = character || std::abs(int(sky[i + c]) - int(alone[i + c])) > 48;
        same = same && std::abs(int(alone[i + c]) - int(withButton[i + c])) <= 8;
      }
      if (!character) continue;
      ++characterPixels;
      if (!same) ++hidden;
    }
  }
  // Too few pixels would make the ratio below meaningless. That ratio allows less than a tenth to
  // be hidden: of 1000 character pixels, at most 99.
  ASSERT_GT(characterPixels, 200) << "the character is not under the button";
  // The character's translucent touches (cheeks, highlights) let the button
  // show through a little; in front of the character it would hide most.
  EXPECT_LT(hidden * 10, characterPixels)
      << "the button hides " << hidden << " of the character's " << characterPixels << " pixels";
}

TEST_F(GameFormTest, ScoreCountsIntoTheLevelBlock) {
  ASSERT_NO_FATAL_FAILURE(startGame());
  CAppGameForm* g = openGame(appGameStandard);
  ASSERT_NE(g, nullptr);
  const UInt32 before = user()->statsBlock(appGameStandard, CAppUserForm::kLevelBlock)->points;
  // 70000 is more than 16 bits can hold; a counter that narrow would end up at 4464.
  g->addScore(UInt32(70000));
  EXPECT_EQ(g->m_score, 70000u);
  EXPECT_EQ(user()->statsBlock(appGameStandard, CAppUserForm::kLevelBlock)->points, before + 70000u);
}

TEST_F(GameFormTest, ParkedTimedGameComesBackWithItsTimer) {
  ASSERT_NO_FATAL_FAILURE(startGame());
  CAppGameForm* g = openGame(appGameTimed);
  ASSERT_NE(g, nullptr);
  g->m_level = 6;
  g->startNextLevel();
  g->m_score = 4321;
  // A negative timer is a valid state, as the delay test shows, so it has to survive the save with
  // its sign.
  g->m_rowTime = -120;
  ASSERT_GE(user()->saveGameForMode(appGameTimed), 0);
  handler()->closeFormsAbove(CAppUserForm::kFormId, 0);
  frames(2);
  ASSERT_GE(user()->loadGameForMode(appGameTimed, true), 0);
  frames(2);
  CAppGameForm* back = game();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->m_level, 7);
  EXPECT_EQ(back->m_score, 4321u);
  EXPECT_EQ(back->m_timePerRow, 70);
  EXPECT_EQ(back->m_rowTime, -120);
  EXPECT_EQ(back->m_needToLevelUp, 0) << "a restored game goes on with its level";
  EXPECT_NE(handler()->findForm(CAppAlertForm::kPausePopup), nullptr) << "a restored game waits under the pause";
}

TEST_F(GameFormTest, TamperedSaveCannotDivideByZeroOrDrawAnyImage) {
  ASSERT_NO_FATAL_FAILURE(startGame());
  CAppGameForm* g = openGame(appGameStandard);
  ASSERT_NE(g, nullptr);
  // Both values are parked as they stand, and the load has to bring them into range: at least one
  // move per row, and a background from 2 to 5.
  g->m_movesPerRow = 0;
  g->m_curBackground = 9;
  ASSERT_GE(user()->saveGameForMode(appGameStandard), 0);
  handler()->closeFormsAbove(CAppUserForm::kFormId, 0);
  frames(2);
  ASSERT_GE(user()->loadGameForMode(appGameStandard, true), 0);
  frames(2);
  CAppGameForm* back = game();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->m_movesPerRow, 1);
  EXPECT_GE(back->m_curBackground, 2);
  EXPECT_LE(back->m_curBackground, 5);
}

TEST_F(GameFormTest, TutorialOpensItsPageAndShowsTheFirstText) {
  ASSERT_NO_FATAL_FAILURE(startGame());
  CAppGameForm* g = openGame(appGameTutorial);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->m_level, 1);
  EXPECT_EQ(g->m_curStringID, 2425);
  EXPECT_EQ(g->m_movesPerRow, 255);
  EXPECT_NE(handler()->findForm(1180), nullptr) << "the opening page";
}

TEST_F(GameFormTest, TutorialTextsAdvanceWithMoves) {
  ASSERT_NO_FATAL_FAILURE(startGame());
  CAppGameForm* g = openGame(appGameTutorial);
  ASSERT_NE(g, nullptr);
  // Starts level 7, whose first text is 2416.
  g->m_level = 6;
  g->startNextLevel();
  EXPECT_EQ(g->m_curStringID, 2416);
  // The first call keeps 2416. After that a text lasts three calls: 2417 for calls 2 to 4, 2418
  // for calls 5 to 7, and 2419 from call 8.
  const UInt16 expected[] = {2416, 2417, 2417, 2417, 2418, 2418, 2418, 2419};
  for (UInt16 text : expected) {
    g->advanceTutorialText();
    EXPECT_EQ(g->m_curStringID, text) << "after move " << g->m_moveCounter;
  }
  // The old id is the text that was just replaced, not the level's first.
  EXPECT_EQ(g->m_oldStringID, 2418);
}

TEST_F(GameFormTest, StandardGameOverSettlesTheLevelAndOpensTheGameOverScreen) {
  ASSERT_NO_FATAL_FAILURE(startGame());
  CAppGameForm* g = openGame(appGameStandard);
  ASSERT_NE(g, nullptr);
  AppStatsBlock* level = user()->statsBlock(appGameStandard, CAppUserForm::kLevelBlock);
  // A non-zero count makes it visible that the game's end empties the level block.
  level->stepsMade = 12;
  g->onGameOver();
  g->onGameOver();  // the board asks again on the next frame
  EXPECT_EQ(g->m_gameOver, 1);
  EXPECT_EQ(top()->m_formId, 1013);
  EXPECT_EQ(level->stepsMade, 0u);
  EXPECT_EQ(stack().size(), 3u) << "one game-over screen over the game";
}

TEST_F(GameFormTest, GameOverCountsTheLevelsFinishedFromWhereTheGameStarted) {
  ASSERT_NO_FATAL_FAILURE(startGame());
  const struct {
    UInt8 startLevel;      // when the game began
    UInt8 changedTo;       // the start level in the options while it was parked
    UInt16 lostAt;         // the level the game ended on
    // Equals lostAt - 1 - startLevel. Started at 5 and lost on 9, the game finished levels 6, 7
    // and 8, so 3 count. changedTo must have no influence.
    UInt32 levelsFinished;
  } cases[] = {
      {0, 5, 3, 2},
      {0, 0, 3, 2},
      {5, 0, 6, 0},
      {5, 15, 9, 3},
      {10, 0, 11, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "started at " << int(c.startLevel) << ", changed to " << int(c.changedTo)
                                    << ", lost at " << c.lostAt);
    user()->m_startLevel = c.startLevel;
    // The user's record outlives the single games, so the count and the trophy are reset for each
    // case.
    user()->m_strategyLevels = 0;
    user()->setTrophy(6, 0);
    CAppGameForm* g = openGame(appGameStandard);
    ASSERT_NE(g, nullptr);
    while (g->m_level + 1 < c.lostAt) g->startNextLevel();
    user()->m_startLevel = c.changedTo;
    g = parkAndResume(appGameStandard);
    ASSERT_NE(g, nullptr);
    // The loop above stops one level short, so the resumed game takes the last step itself: with
    // start 0 and loss on 3 it is parked on level 2. A game lost on its first level, such as start
    // 5 and loss on 6, skips this part.
    if (g->m_level < c.lostAt) {
      AppStatsBlock* level = user()->statsBlock(appGameStandard, CAppUserForm::kLevelBlock);
      const UInt32 before = user()->statsBlock(appGameStandard, CAppUserForm::kGameBlock)->stepsMade;
      // Starting the next level must move these 7 steps from the level block to the game block.
      level->stepsMade = 7;
      g->startNextLevel();
      EXPECT_EQ(user()->statsBlock(appGameStandard, CAppUserForm::kGameBlock)->stepsMade, before + 7)
          << "the level before was settled into the game";
    }
    ASSERT_EQ(g->m_level, c.lostAt);
    g->onGameOver();
    EXPECT_EQ(user()->m_strategyLevels, c.levelsFinished);
    EXPECT_EQ(user()->trophy(6), 0);
  }
}

TEST_F(GameFormTest, ARestoredTimedGameKeepsItsRowsTakingTime) {
  ASSERT_NO_FATAL_FAILURE(startGame());
  // Zero, a negative number, two short times and a huge one. 49 lies just below 50, the shortest
  // time in the level table above. All five must come back as the 70 of level 7.
  for (Int32 stored : {0, -40, 6, 49, 100000}) {
    CAppGameForm* g = openGame(appGameTimed);
    ASSERT_NE(g, nullptr);
    g->m_level = 6;
    g->startNextLevel();
    g->m_timePerRow = stored;
    CAppGameForm* back = parkAndResume(appGameTimed);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_timePerRow, 70) << "stored " << stored << ": the level's own time per row";
  }
}

TEST_F(GameFormTest, EveryNewGameBeginsOnItsOwnBoardAndAResumedGameKeepsItsSeed) {
  ASSERT_NO_FATAL_FAILURE(startGame());
  // The seed in the record (one the player typed, say) is the next game's.
  user()->m_seed = 4242;
  CAppGameForm* first = openGame(appGameStandard);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->m_seed, 4242u);
  const std::vector<UInt32> firstBoard = cellsOf(first);
  // Read after the game has opened, because opening takes the seed from the record and leaves a
  // new one there.
  const UInt32 next = user()->m_seed;
  EXPECT_NE(next, 4242u) << "the record holds a new seed for the next game";

  // Given up on level 1, twice: every game begins elsewhere.
  CAppGameForm* second = openGame(appGameStandard);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->m_seed, next);
  const std::vector<UInt32> secondBoard = cellsOf(second);
  EXPECT_NE(secondBoard, firstBoard);
  CAppGameForm* third = openGame(appGameStandard);
  ASSERT_NE(third, nullptr);
  EXPECT_NE(third->m_seed, next);
  const std::vector<UInt32> thirdBoard = cellsOf(third);
  EXPECT_NE(thirdBoard, secondBoard);

  // A parked game's next level comes from its own seed, whatever the record
  // holds by then: the same level 2 as a game begun on that seed.
  const UInt32 parkedSeed = third->m_seed;
  // A resumed game that took its seed from the record would now show 99 instead of its own.
  user()->m_seed = 99;
  CAppGameForm* resumed = parkAndResume(appGameStandard);
  ASSERT_NE(resumed, nullptr);
  EXPECT_EQ(resumed->m_seed, parkedSeed);
  resumed->startNextLevel();
  const std::vector<UInt32> resumedLevel2 = cellsOf(resumed);
  // Starts a fresh game on the parked game's seed. Its level 1 must equal the third board and its
  // level 2 the one the resumed game made, so the boards depend on the seed and not on the
  // interruption.
  user()->m_seed = parkedSeed;
  CAppGameForm* again = openGame(appGameStandard);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(cellsOf(again), thirdBoard) << "the seed gives the same level 1";
  again->startNextLevel();
  EXPECT_EQ(cellsOf(again), resumedLevel2);
}

TEST_F(GameFormTest, AGameParkedBeforeItKeptItsStartLevelAndSeedTakesTheRecords) {
  ASSERT_NO_FATAL_FAILURE(startGame());
  user()->m_startLevel = 5;
  CAppGameForm* g = openGame(appGameStandard);
  ASSERT_NE(g, nullptr);
  ASSERT_GE(user()->saveGameForMode(appGameStandard), 0);
  handler()->closeFormsAbove(CAppUserForm::kFormId, 0);
  frames(2);
  // The game is stopped before the file is edited, so it cannot write over the change, and the
  // next start() reads the edited text.
  world.stop();
  // The park as it was written before the game kept these two fields.
  std::string text = world.readSettings();
  for (const char* key : {"<m_startLevel value=\"05\"", "<m_seed value=\""}) {
    // Searching from the parked game's element skips an earlier field of the same name elsewhere
    // in the file.
    const size_t mode = text.find("<mode-0");
    ASSERT_NE(mode, std::string::npos);
    const size_t at = text.find(key, mode);
    ASSERT_NE(at, std::string::npos) << key;
    // Removes the whole element, from its name through the two characters of the closing "/>".
    text.erase(at, text.find("/>", at) + 2 - at);
  }
  world.writeSettings(text);
  ASSERT_EQ(world.start(), vxErrNone);
  ASSERT_TRUE(world.runPastLoadScreen());
  // Set after the restart and before the load, so a game that comes back with 777 can have taken
  // it only from the record.
  user()->m_seed = 777;
  ASSERT_GE(user()->loadGameForMode(appGameStandard, true), 0);
  frames(2);
  CAppGameForm* back = game();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->m_level, 6);
  EXPECT_EQ(back->m_startLevel, 5);
  EXPECT_EQ(back->m_seed, 777u);
}

}  // namespace
