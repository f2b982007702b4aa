/*
 * Checks the leaderboard's gadgets in its three stages: the device's own tables, the fetch, and
 * the online tables. The device rows are built when the board opens, so a test changes the high
 * score entries first and then calls openBoard. Gadget ids are handed out in sequence, which means
 * that a row left out moves the ids of everything after it. Running frames starts the fetch, and
 * closing its error popup brings up the online tables, which use ids from 1501 on.
 */
#include "game/screens/app_leaderboard_form.h"

#include <gtest/gtest.h>

#include <vector>

#include "KOR/vx_highscore_table.h"
#include "VXF/gadgets/vxf_gadget.h"
#include "VXF/vxf_highscores.h"
#include "tests/game/screens/screen_test_world.h"

namespace {

class LeaderboardFormTest : public ScreenTest {
 protected:
  LeaderboardFormTest() : ScreenTest("leaderboard") {}

  // Opening is only expected, not asserted, so callers check the pointer for null before they use
  // it.
  CAppLeaderboardForm* openBoard() {
    EXPECT_GE(app()->openScreen(CAppLeaderboardForm::kClassName, CAppLeaderboardForm::kFormId, 0), 0);
    return dynamic_cast<CAppLeaderboardForm*>(handler()->findForm(CAppLeaderboardForm::kFormId));
  }
};

TEST_F(LeaderboardFormTest, EntriesWithoutAScoreAreLeftOut) {
  startGame();
  // Clears the whole timed table and, below, the fourth classic entry, before the board reads
  // them.
  for (UInt16 i = 0; i < 5; ++i) app()->highscores()->getEntry(1, i)->score = 0;
  app()->highscores()->getEntry(0, 3)->score = 0;
  CAppLeaderboardForm* board = openBoard();
  ASSERT_NE(board, nullptr);
  // Standard: four rows from 1702; the timed header follows with no rows,
  // then the blank last line.
  EXPECT_STREQ(board->getGadgetText(1703), "STARHOPPER");
  // A row takes three ids, for rank, name and score. With entry 3 left out, the fourth row starts
  // at 1702 + 3 * 3 = 1711 and shows the fifth entry, so its rank is 5 and not 4.
  EXPECT_STREQ(board->getGadgetText(1711), "5.") << "the rank stays the entry's own";
  EXPECT_STREQ(board->getGadgetText(1712), "NOVA");
  EXPECT_STREQ(board->getGadgetText(1714), "Timed game");
  EXPECT_STREQ(board->getGadgetText(1715), " ");
  EXPECT_EQ(board->getGadget(1716), nullptr);
}

TEST_F(LeaderboardFormTest, TheDevicesTablesAreNamedAndKeepAGutterBetweenThem) {
  startGame();
  CAppLeaderboardForm* board = openBoard();
  ASSERT_NE(board, nullptr);
  EXPECT_TRUE(board->isGadgetVisible(41));
  EXPECT_STREQ(board->getGadgetText(41), "On this device");
  // The first row of each table: the classic score 1704, the timed rank 1718.
  CVXFGadget* classicScore = board->getGadget(1704);
  CVXFGadget* timedRank = board->getGadget(1718);
  ASSERT_TRUE(classicScore && timedRank);
  EXPECT_STREQ(board->getGadgetText(1718), "1.");
  // Measures from the right edge of the classic score, m_x + m_w, to the left edge of the timed
  // rank.
  EXPECT_GE(timedRank->m_x - (classicScore->m_x + classicScore->m_w), 60)
      << "the classic scores end at " << classicScore->m_x + classicScore->m_w << ", the timed ranks start at "
      << timedRank->m_x;
}

TEST_F(LeaderboardFormTest, WithoutAServerTheFetchEndsInTheConnectionProblemAndEmptyOnlineTables) {
  startGame();
  CAppLeaderboardForm* board = openBoard();
  ASSERT_NE(board, nullptr);
  // After three frames the fetch has already failed: popup 1601 is up, but the board stays in
  // fetching mode until that popup is answered.
  frames(3);
  EXPECT_EQ(board->m_mode, UInt32(CAppLeaderboardForm::kModeFetching));
  EXPECT_EQ(stack(), (std::vector<UInt16>{1190, 1000, 1405, 1550, 1601}));
  EXPECT_STREQ(board->getGadgetText(1502), "Fetching scores…");
  EXPECT_FALSE(board->isGadgetVisible(42)) << "the fetching heading names the online tables itself";
  // Button 1604 answers the connection problem, and the board then goes on to the online tables
  // with nothing in them.
  press(handler()->findForm(1601), 1604);
  frames(2);
  EXPECT_EQ(board->m_mode, UInt32(CAppLeaderboardForm::kModeOnline));
  EXPECT_TRUE(board->isGadgetVisible(42));
  EXPECT_STREQ(board->getGadgetText(42), "Online");
  EXPECT_STREQ(board->getGadgetText(1501), "Classic game");
  // The same gadget id held the fetching text above, so its text must have been replaced by the
  // timed header.
  EXPECT_STREQ(board->getGadgetText(1502), "Timed game");
  EXPECT_TRUE(board->isGadgetVisible(1));
  EXPECT_STREQ(board->getGadgetText(1), "OK");
  EXPECT_FALSE(board->isGadgetVisible(1403));
  // Each empty table says so, below its own header and within its columns.
  const char* const empty = "There are no scores in this table yet.";
  EXPECT_STREQ(board->getGadgetText(1503), empty);
  EXPECT_STREQ(board->getGadgetText(1504), empty);
  CVXFGadget* classicHeader = board->getGadget(1501);
  CVXFGadget* timedHeader = board->getGadget(1502);
  CVXFGadget* classicWords = board->getGadget(1503);
  CVXFGadget* timedWords = board->getGadget(1504);
  // The positions are read through these pointers, so the test has to stop here if one is missing.
  ASSERT_TRUE(classicHeader && timedHeader && classicWords && timedWords);
  EXPECT_GT(classicWords->m_y, classicHeader->m_y);
  EXPECT_EQ(classicWords->m_x, classicHeader->m_x);
  EXPECT_LT(classicWords->m_x + classicWords->m_w, timedHeader->m_x) << "the words run into the timed table";
  EXPECT_GT(timedWords->m_y, timedHeader->m_y);
  EXPECT_EQ(timedWords->m_x, timedHeader->m_x);
  press(board, 1);
  EXPECT_EQ(board->m_fadingOut, 1);
}

TEST_F(LeaderboardFormTest, LeavingWithoutATitleBelowOpensAFreshOne) {
  startGame();
  // Removes the title form 1000, leaving only 1190 below the board, so the 1000 found at the end
  // must have been opened on leaving.
  handler()->closeFormsAbove(1190, 0);
  frames(1);
  CAppLeaderboardForm* board = openBoard();
  ASSERT_NE(board, nullptr);
  board->startClosing();
  frames(1);
  EXPECT_EQ(stack(), (std::vector<UInt16>{1190, 1000}));
}

}  // namespace
