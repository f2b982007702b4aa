/*
 * Runs the high score entry form over a finished game and checks which name and score reach the
 * tables, the user and the next screen. A test starts the game, lets finishGame put a small game
 * form on the stack with the entry form above it, then fills gadget 1021 and presses button 1 or
 * sends Enter. The results are read back from the table entries, from the user's m_highscoreName
 * and from the ids on the form stack. The user's name has to be set before finishGame, because the
 * entry form takes it over when it opens.
 */
#include "game/screens/app_hscore_entry_form.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "KOR/vx_highscore_table.h"
#include "VXF/vxf_highscores.h"
#include "game/board/app_game_type.h"
#include "game/screens/app_trophy_room_form.h"
#include "support/board_test_host.h"
#include "tests/game/screens/screen_test_world.h"

namespace {

// A finished game in place of the game screen: only its score and level
// are read, and it has no form resource of its own.
class FinishedGame : public CVXFForm, public BoardTestHost {
 public:
  // The base load is not called, so the id has to be stored here.
  VXStatus load(UInt16 formId, UInt32) override {
    m_formId = formId;
    return vxErrNone;
  }
  void draw() override {}
  Int16 onUpdate() override { return vxfHandled; }
};

class HScoreEntryFormTest : public ScreenTest {
 protected:
  HScoreEntryFormTest() : ScreenTest("hscore_entry") {}

  // The game type is set and the game form opened before the entry form, so both are in place when
  // that form loads. The EXPECT checks do not stop the test and the result is null if the form did
  // not open, so callers assert on it before use.
  CVXFForm* finishGame(Int32 type, UInt32 score, UInt16 level) {
    user()->m_gameType = type;
    FinishedGame* game = new (std::nothrow) FinishedGame();
    game->currentScore = score;
    game->currentLevel = level;
    EXPECT_GE(handler()->openForm(1010, game, 0), 0);
    EXPECT_GE(app()->openScreen(CAppApplication::kScoreEntryClass, CAppHScoreEntryForm::kFormId, 0), 0);
    return handler()->findForm(CAppHScoreEntryForm::kFormId);
  }

  // A missing entry gives an empty string, so a wrong index shows up as a failed comparison and
  // not as a null access.
  std::string nameAt(UInt16 table, UInt16 index) {
    const VXHighscoreEntry* entry = app()->highscores()->getEntry(table, index);
    return entry ? std::string(entry->name) : std::string();
  }
  UInt32 scoreAt(UInt16 table, UInt16 index) {
    const VXHighscoreEntry* entry = app()->highscores()->getEntry(table, index);
    return entry ? entry->score : 0;
  }
};

TEST_F(HScoreEntryFormTest, OkStoresTheScoreAndLeavesForTheTrophyRoomTables) {
  startGame();
  // The online question is still due, yet the stack checked below goes straight from the entry to
  // the trophy room.
  user()->m_showOnlineRequest = 1;
  CVXFForm* form = finishGame(appGameTimed, 52000, 7);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->getGadget(10), nullptr) << "gadget 10 goes at load";
  form->setGadgetText(1021, "KIM");
  press(form, 1);
  frames(2);
  // A timed game goes to table 1, and 52000 lands at index 1, the second row.
  EXPECT_EQ(nameAt(1, 1), "KIM");
  EXPECT_EQ(scoreAt(1, 1), 52000u);
  EXPECT_STREQ(user()->m_highscoreName, "KIM");
  EXPECT_EQ(stack(), (std::vector<UInt16>{1190, 1400}));
  CAppTrophyRoomForm* room = dynamic_cast<CAppTrophyRoomForm*>(handler()->findForm(1400));
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->m_page, CAppTrophyRoomForm::kPageTables);

  // Stopping and starting again makes the last two checks read what was kept between runs. The
  // form and room pointers belong to the first run and must not be used from here on.
  world.stop();
  startGame();
  EXPECT_EQ(nameAt(1, 1), "KIM") << "the table is kept";
  EXPECT_STREQ(user()->m_highscoreName, "KIM");
}

TEST_F(HScoreEntryFormTest, AnEmptyNameDoesNothingAndEnterIsOk) {
  startGame();
  CVXFForm* form = finishGame(appGameStandard, 45000, 3);
  ASSERT_NE(form, nullptr);
  form->setGadgetText(1021, "");
  press(form, 1);
  frames(1);
  // The finished game (1010) and the entry form (1020) are both still there, so the press closed
  // nothing.
  EXPECT_EQ(stack(), (std::vector<UInt16>{1190, 1000, 1010, 1020}));
  EXPECT_EQ(form->onBack(), vxfHandled);
  EXPECT_EQ(form->m_closing, 0) << "the back gesture waits for a name";

  // Typed on the on-screen keyboard, erased and retyped, then Enter.
  for (char c : std::string("LUX")) form->handleKey(UInt16(c), 0, 0);
  // Button 31 erases the last character: LUX becomes LU, the Y makes it LUY, and key 13 then does
  // the work of button 1.
  press(form, 31);
  form->handleKey('Y', 0, 0);
  form->handleKey(13, 0, 0);
  frames(2);
  EXPECT_EQ(nameAt(0, 1), "LUY");
  EXPECT_EQ(stack(), (std::vector<UInt16>{1190, 1400}));
}

TEST_F(HScoreEntryFormTest, TheEntryStartsWithTheLastNameAndTheTutorialStoresNothing) {
  startGame();
  snprintf(user()->m_highscoreName, sizeof user()->m_highscoreName, "%s", "PIA");
  CVXFForm* form = finishGame(appGameTutorial, 99999, 1);
  ASSERT_NE(form, nullptr);
  EXPECT_STREQ(form->getGadgetText(1021), "PIA");
  press(form, 1);
  // Looks through five rows of both tables, so the score would be found at any of those ranks.
  for (UInt16 table = 0; table < 2; ++table)
    for (UInt16 i = 0; i < 5; ++i) EXPECT_NE(scoreAt(table, i), 99999u);
}

TEST_F(HScoreEntryFormTest, TheNameBoxKeepsEveryCharacterTheFontDrawsUpToTheTablesLength) {
  startGame();
  // In the fourth case the ë takes two bytes, so "Zoë" is 4 bytes and " & Coop" another 7, which
  // makes exactly 11. In the last case five é fill 10 bytes and a sixth would need 12, so it is
  // dropped whole and one byte stays free.
  const struct {
    const char* stored;
    const char* shown;  // also what the table and the record then hold
  } cases[] = {
      {"Zo\xC3\xAB & Co", "Zo\xC3\xAB & Co"},
      {"ann-marie", "ann-marie"},
      {"O'Neil 2", "O'Neil 2"},
      // The table's names hold 11 bytes; the name is cut between characters.
      {"Zo\xC3\xAB & Cooperative", "Zo\xC3\xAB & Coop"},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
  };
  // The score rises before each use (90001, 90002 and so on), so the newest entry takes the top
  // row and nameAt(0, 0) reads the name of the current case.
  UInt32 score = 90000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // Takes down the forms left by the case before, so that a new entry form opens and picks up
    // the name stored below.
    handler()->closeFormsAbove(CAppUserForm::kFormId, 0);
    frames(2);
    snprintf(user()->m_highscoreName, sizeof user()->m_highscoreName, "%s", c.stored);
    CVXFForm* form = finishGame(appGameStandard, ++score, 3);
    ASSERT_NE(form, nullptr);
    EXPECT_STREQ(form->getGadgetText(1021), c.shown);
    press(form, 1);
    EXPECT_STREQ(user()->m_highscoreName, c.shown);
    EXPECT_EQ(nameAt(0, 0), c.shown);
  }
}

TEST_F(HScoreEntryFormTest, TypedLettersMarksAndSpacesGoInAsTyped) {
  startGame();
  user()->m_highscoreName[0] = 0;
  CVXFForm* form = finishGame(appGameStandard, 91000, 3);
  ASSERT_NE(form, nullptr);
  // The key 0xEB is one character code but becomes the two bytes C3 AB in the text, so these eight
  // keys give nine bytes.
  for (UInt16 key : {UInt16('Z'), UInt16('o'), UInt16(0xEB), UInt16(' '), UInt16('&'), UInt16(' '), UInt16('C'),
                     UInt16('o')})
    form->handleKey(key, 0, 0);
  EXPECT_STREQ(form->getGadgetText(1021), "Zo\xC3\xAB & Co");
  press(form, 1);
  EXPECT_STREQ(user()->m_highscoreName, "Zo\xC3\xAB & Co");
}

}  // namespace
