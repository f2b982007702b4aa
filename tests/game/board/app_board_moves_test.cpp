// Moves, tile effects, scoring, lives, crumbling and the view, played through
// the board's frame update as the game screen drives it.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <vector>

#include "KOR/vx_data_node.h"
#include "KOR/vx_random.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_graphics.h"
#include "game/board/app_board.h"
#include "game/board/app_game_type.h"
#include "game/board/app_tile.h"
#include "game/board/app_tyler.h"
#include "support/board_test_host.h"
#include "support/gameobj_test_support.h"

namespace {

// Every draw returns this one value, so random choices made by the board are the same on each run.
UInt32 gRandomValue = 1;
UInt32 fixedRandom() { return gRandomValue; }

class BoardMovesTest : public GameObjTest {
 protected:
  void SetUp() override {
    GameObjTest::SetUp();
    vxSetRandomSource(fixedRandom);
    // A fixed step makes frame counts a measure of game time: the 400 frames allowed in settle()
    // cover 8000 units.
    setFrameDelta(20);
  }
  void TearDown() override {
    // The board was built on the application of the base fixture, so it has to go before the base
    // is torn down; leaving it to the member's destructor would be too late.
    m_board.reset();
    vxSetRandomSource(nullptr);
    GameObjTest::TearDown();
  }

  // An all-plain level of 14 rows (the first tutorial level) played as the
  // given game type, the character on column 3, row 3.
  void makeBoard(Int32 type = appGameStandard) {
    // The level is built as the tutorial's first, which gives plain tiles, and only then is the
    // wanted type set. Play follows the rules of that type on a known layout.
    m_host.type = appGameTutorial;
    m_host.currentLevel = 1;
    m_board.reset(new CAppBoard(m_app));
    m_board->setHost(&m_host);
    m_board->init();
    m_board->startLevel(14, 1);
    m_host.type = type;
    settle();
    // Building and settling may already have reported scores and sounds; they are dropped so that
    // tests see only what their own moves cause.
    m_host.scores.clear();
    m_host.effects.clear();
  }

  // Replaces a cell's code and tile.
  void put(UInt32 c, UInt32 r, AppCellCode code, Int32 bonus = CAppTile::kNoBonus) {
    // The code grid and the tile object are separate and must agree, so both are changed. The row
    // gives the tile's x and the column its y.
    m_board->setCell(c, r, code);
    CAppTile* t = m_board->tile(c, r);
    t->setup(Int32(code), m_board->rowX(r), m_board->columnY(c), 45, bonus);
  }

  // Frames until the board rests (bounded).
  void settle() {
    for (int i = 0; i < 400; ++i) {
      m_board->update();
      const Int32 s = m_board->m_tyler->m_state;
      if (!m_board->m_scrolling && (s == appTylerStanding || s == appTylerDazed || s == appTylerLost)) {
        // A lost character is not at rest yet: the frames go on until it is back or the limit is
        // reached.
        if (s != appTylerLost) return;
      }
    }
  }

  std::unique_ptr<CAppBoard> m_board;
  BoardTestHost m_host;
};

// The character starts on column 3, row 3. Direction 0 adds a row and 1 adds a row and a column.
// The number added to a push code counts differently: 2 is up and 4 is east. A power push east on
// (3,4) therefore ends on (5,4), passing over (4,4), even when that cell is a gap.
TEST_F(BoardMovesTest, EachTileMovesTheCharacterWhereItSays) {
  struct Case {
    const char* what;
    AppCellCode code;       // at column 3, row 4 (one step up the board)
    AppCellCode nextCode;   // at column 4, row 4
    UInt32 direction;
    UInt8 column, row;      // where the character ends
    Int32 state;
  } cases[] = {
      {"plain", TILE_PLAIN, TILE_PLAIN, 0, 3, 4, appTylerStanding},
      {"push east", TILE_PUSH + 4, TILE_PLAIN, 0, 4, 4, appTylerStanding},
      {"push up", TILE_PUSH + 2, TILE_PLAIN, 0, 3, 5, appTylerStanding},
      {"power push east", TILE_POWER_PUSH + 4, TILE_PLAIN, 0, 5, 4, appTylerStanding},
      {"power push over a gap", TILE_POWER_PUSH + 4, TILE_GAP, 0, 5, 4, appTylerStanding},
      {"bounce", TILE_BOUNCE, TILE_PLAIN, 0, 3, 5, appTylerStanding},
      {"power bounce", TILE_POWER_BOUNCE, TILE_PLAIN, 0, 3, 6, appTylerStanding},
      {"blocker: head hit", TILE_BLOCKER, TILE_PLAIN, 0, 3, 3, appTylerDazed},
      {"push onto a blocker lands on it", TILE_PUSH + 4, TILE_BLOCKER, 0, 4, 4, appTylerStanding},
      {"gap", TILE_GAP, TILE_PLAIN, 0, 3, 4, appTylerStanding /* respawned */},
      {"diagonal plain", TILE_PLAIN, TILE_PLAIN, 1, 4, 4, appTylerStanding},
  };
  for (const Case& t : cases) {
    // A new board for each case, since a push is used up by one landing and a fall costs a life.
    makeBoard();
    put(3, 4, t.code);
    put(4, 4, t.nextCode);
    const Int8 lives = m_board->m_tyler->m_numLives;
    EXPECT_TRUE(m_board->moveTyler(t.direction, true)) << t.what;
    settle();
    // The cell and state in the gap's row are not compared, because the character is put back at a
    // place the board picks.
    if (t.code == TILE_GAP) {
      // The fall cost a life and the character came back on the route.
      EXPECT_EQ(lives - 1, m_board->m_tyler->m_numLives) << t.what;
      EXPECT_TRUE(m_board->m_tyler->m_invulnerable) << t.what;
      continue;
    }
    EXPECT_EQ(t.column, m_board->m_tylerCol) << t.what;
    EXPECT_EQ(t.row, m_board->m_tylerRow) << t.what;
    EXPECT_EQ(t.state, m_board->m_tyler->m_state) << t.what;
    EXPECT_EQ(lives, m_board->m_tyler->m_numLives) << t.what;
  }
}

TEST_F(BoardMovesTest, PushWorksOnceAndBlockerTurnsPlain) {
  makeBoard();
  put(3, 4, TILE_PUSH + 4);
  put(4, 4, TILE_BLOCKER);
  m_board->moveTyler(0, true);
  settle();
  EXPECT_EQ(TILE_PLAIN, m_board->cell(3, 4));  // the push was used up
  // The character has already landed; the extra frames give the blocker's tile time to turn plain.
  for (int i = 0; i < 100; ++i) m_board->update();
  EXPECT_EQ(Int32(TILE_PLAIN), m_board->tile(4, 4)->m_type);
}

// Three separate reasons to refuse: no row below, a scrolling view, and a board still in its ready
// state. The scrolling flag is cleared again so that the last refusal comes from the state alone.
TEST_F(BoardMovesTest, RefusedMoves) {
  makeBoard();
  m_board->m_tylerRow = 0;
  EXPECT_FALSE(m_board->moveTyler(4, true));  // down from row 0 bumps
  settle();
  EXPECT_EQ(0, m_board->m_tylerRow);
  m_board->m_scrolling = 1;
  EXPECT_FALSE(m_board->moveTyler(0, true));
  m_board->m_scrolling = 0;
  m_board->m_state = boardReady;
  EXPECT_FALSE(m_board->moveTyler(0, true));
}

TEST_F(BoardMovesTest, StepOffTheSideFalls) {
  makeBoard();
  m_board->m_tylerCol = 6;
  const Int8 lives = m_board->m_tyler->m_numLives;
  // Column 6 is the last of seven. The step is accepted although no tile lies there, and the life
  // is lost in a later frame, so the loop waits for the count to change.
  EXPECT_TRUE(m_board->moveTyler(2, true));
  for (int i = 0; i < 200 && m_board->m_tyler->m_numLives == lives; ++i) m_board->update();
  EXPECT_EQ(lives - 1, m_board->m_tyler->m_numLives);
}

// Two pushes carry the character from (3,4) over (4,4) to (5,4) in one move. The first two
// landings score their plain points and the third scores three times its own.
TEST_F(BoardMovesTest, ChainMultiplierScoresMoveSequences) {
  struct Case {
    const char* what;
    std::vector<AppCellCode> path;  // codes at (3,4), (4,4), (5,4)
    std::vector<UInt32> multipliers;
  } cases[] = {
      {"one plain step", {TILE_PLAIN}, {1}},
      {"push, push, plain", {TILE_PUSH + 4, TILE_PUSH + 4, TILE_PLAIN}, {1, 1, 3}},
  };
  for (const Case& t : cases) {
    makeBoard();
    std::vector<UInt32> points;
    for (size_t i = 0; i < t.path.size(); ++i) {
      put(UInt32(3 + i), 4, t.path[i]);
      // Read before the move, because a landing can change the tile and with it its points.
      points.push_back(m_board->tile(UInt32(3 + i), 4)->m_points);
    }
    m_board->moveTyler(0, true);
    settle();
    // Must stop here on a mismatch, since the loop below indexes both lists by the path's length.
    ASSERT_EQ(t.path.size(), m_host.scores.size()) << t.what;
    for (size_t i = 0; i < t.path.size(); ++i) {
      EXPECT_EQ(points[i] * t.multipliers[i], m_host.scores[i]) << t.what << " landing " << i;
    }
    EXPECT_EQ(1, m_board->m_multiplier);  // the move has ended
  }
}

TEST_F(BoardMovesTest, ExtraLivesAndLifeBonus) {
  makeBoard();
  m_board->m_tyler->m_numLives = 2;
  // One move at this score gives a single life, 2 to 3, and leaves the counter at 3.
  m_host.currentScore = 7500000;
  m_board->moveTyler(0, true);
  settle();
  EXPECT_EQ(3, m_board->m_tyler->m_numLives);
  EXPECT_EQ(3, m_board->m_nextExtraLife);  // next at 9,000,000

  // With five lives a life bonus is worth exactly 2500.
  m_board->m_tyler->m_numLives = 5;
  // The first move ended on row 4, so this is the next cell upwards. The life count is already
  // full, so the bonus pays points and the count stays at 5.
  put(3, 5, TILE_BONUS_LIFE);
  m_host.scores.clear();
  m_board->moveTyler(0, true);
  settle();
  EXPECT_EQ(5, m_board->m_tyler->m_numLives);
  ASSERT_FALSE(m_host.scores.empty());
  EXPECT_EQ(2500, m_host.scores.back());
}

TEST_F(BoardMovesTest, LosingTheLastLifeEndsTheGameAndTutorialKeepsLives) {
  makeBoard();
  // With no lives left the next fall ends the game rather than bringing the character back.
  m_board->m_tyler->m_numLives = 0;
  put(3, 4, TILE_GAP);
  m_board->moveTyler(0, true);
  for (int i = 0; i < 200 && !m_board->m_gameOver; ++i) m_board->update();
  EXPECT_TRUE(m_board->m_gameOver);
  EXPECT_GE(m_host.gameOvers, 1);

  makeBoard(appGameTutorial);
  const Int8 lives = m_board->m_tyler->m_numLives;
  put(3, 4, TILE_GAP);
  m_board->moveTyler(0, true);
  // Runs all 200 frames, because a life that is not taken gives no event to wait for.
  for (int i = 0; i < 200; ++i) m_board->update();
  EXPECT_EQ(lives, m_board->m_tyler->m_numLives);
}

TEST_F(BoardMovesTest, ReachingTheTopRowsCompletesTheLevel) {
  makeBoard();
  m_board->m_tylerRow = 9;  // 14 rows: rows 10 to 13 are the top four
  // Setting the row alone does not move the character, so it is placed to match row 9 before it
  // steps.
  m_board->m_tyler->setup(m_board->rowX(9) - 64, m_board->columnY(3) - 89, true, 45);
  m_board->moveTyler(0, true);
  settle();
  EXPECT_EQ(10, m_board->m_tylerRow);
  EXPECT_EQ(1, m_host.levelsCompleted);
}

TEST_F(BoardMovesTest, BottomRowCrumblesOverTimeAndTheCharacterOnItFalls) {
  makeBoard();
  m_board->m_tylerRow = 0;
  m_board->startRowCrumble(false);
  // The floor rises once the whole row has been let go, which must happen within 30 frames.
  for (int i = 0; i < 30 && m_board->m_bottomRow == 0; ++i) m_board->update();
  EXPECT_EQ(1, m_board->m_bottomRow);
  for (UInt32 c = 0; c < 7; ++c) {
    const Int32 s = m_board->tile(c, 0)->m_state;
    // Tiles are released one after another, so some may be gone while others are still falling.
    EXPECT_TRUE(s == appTileFalling || s == appTileGone);
  }
  EXPECT_NE(appTylerStanding, m_board->m_tyler->m_state);

  // No row left: crumbling ends the game.
  m_board->m_bottomRow = m_board->m_numRows;
  m_board->crumbleNextTile();
  EXPECT_TRUE(m_board->m_gameOver);
}

TEST_F(BoardMovesTest, ViewFollowsTheCharacterUp) {
  makeBoard();
  // Only the row count is raised, so that the 14 rows of the level do not stop the view from
  // moving.
  m_board->m_numRows = 40;
  m_board->m_tylerRow = 7;  // in the view's top five rows
  const UInt8 top = m_board->m_curTopRow;
  m_board->scrollView(true, false);
  EXPECT_EQ(top + 1, m_board->m_curTopRow);
  ASSERT_EQ(1u, m_host.backgroundShifts.size());
  EXPECT_TRUE(m_host.backgroundShifts[0]);
  // Row 39 is the last of 40, so a further scroll must leave the view where it is.
  m_board->m_curTopRow = 39;
  m_board->m_tylerRow = 38;
  m_board->scrollView(true, true);
  EXPECT_EQ(39, m_board->m_curTopRow);  // never past the last row
}

// The result 8 means no move: a tap on the character's own tile or far outside the board. Up is 2
// and right is 4, numbered like the push codes, whereas moveTyler takes 0 for up and 2 for right.
TEST_F(BoardMovesTest, TapsPickTheNeighbour) {
  makeBoard();
  const CAppTile* own = m_board->tile(3, 3);
  const CAppTile* up = m_board->tile(3, 4);
  const CAppTile* right = m_board->tile(4, 3);
  auto centre = [](const CAppTile* t) { return std::make_pair(Int16(t->m_x + 43), Int16(t->m_y + 60)); };
  EXPECT_EQ(8, m_board->getMoveFromTap(centre(own).first, centre(own).second));
  EXPECT_EQ(2, m_board->getMoveFromTap(centre(up).first, centre(up).second));
  EXPECT_EQ(4, m_board->getMoveFromTap(centre(right).first, centre(right).second));
  EXPECT_EQ(8, m_board->getMoveFromTap(-500, -500));
}

TEST_F(BoardMovesTest, BoardWithCharacterSurvivesSaveAndTamperedCharacterIsDropped) {
  makeBoard();
  m_board->moveTyler(0, true);
  settle();
  TiXmlElement root("board");
  VXDataNode out(&root, VXDataNode::kWrite);
  ASSERT_EQ(vxErrNone, m_board->serialise(&out));

  std::unique_ptr<CAppBoard> restored(new CAppBoard(m_app));
  restored->setHost(&m_host);
  // A board that is read back needs its host and init() but no startLevel(), as the rows come from
  // the stored data.
  restored->init();
  VXDataNode in(&root, VXDataNode::kRead);
  ASSERT_EQ(vxErrNone, restored->serialise(&in));
  EXPECT_EQ(4, restored->m_tylerRow);
  EXPECT_EQ(m_board->m_tyler->m_posX, restored->m_tyler->m_posX);

  ASSERT_NE(nullptr, root.FirstChildElement("tyler0"));
  // A stored animation index past the table drops the save.
  m_board->m_tyler->m_animType = 40;
  TiXmlElement root2("board");
  VXDataNode out2(&root2, VXDataNode::kWrite);
  m_board->serialise(&out2);
  std::unique_ptr<CAppBoard> dropped(new CAppBoard(m_app));
  dropped->setHost(&m_host);
  dropped->init();
  VXDataNode in2(&root2, VXDataNode::kRead);
  EXPECT_EQ(vxErrCheckMismatch, dropped->serialise(&in2));
  EXPECT_EQ(nullptr, dropped->tile(0, 0));
}

}  // namespace

namespace {

TEST_F(BoardMovesTest, DrawsStandingRowsOnlyAndCrumbledRowsVanish) {
  makeBoard();
  CAppTile* low = m_board->tile(2, 3);
  const int lx = low->m_x + 2, ly = low->m_y + 2;
  // Everything is marked dirty so that the board is redrawn in full; otherwise a picture left from
  // the earlier pass could decide the second check.
  auto drawBoard = [&]() {
    cleanScreen();
    m_graphics->markAllDirty();
    clearFrame();
    m_board->draw();
    readFrame();
  };
  drawBoard();
  EXPECT_TRUE(drawnAt(lx, ly));
  const UInt16 shown = blobAt(lx, ly);
  EXPECT_GE(shown, 623);
  EXPECT_LE(shown, 787);

  // Once the floor passes a row, its tiles are no longer drawn.
  m_board->m_bottomRow = 4;
  drawBoard();
  EXPECT_FALSE(drawnAt(lx, ly));
}

}  // namespace

namespace {

// A value of 1 is a trophy waiting to be shown and 2 one already announced. The lower index goes
// first, and the next waits until the open alert has closed.
TEST_F(BoardMovesTest, TrophiesAreAnnouncedOneAtATimeLowestFirst) {
  makeBoard();
  m_host.trophies[5] = 1;
  m_host.trophies[3] = 1;
  m_board->update();
  ASSERT_NE(nullptr, m_board->m_trophyAlert);
  EXPECT_EQ(2, m_host.trophies[3]);
  EXPECT_EQ(1, m_host.trophies[5]);  // waits for the first alert to close
  for (int i = 0; i < 5000 && m_host.trophies[5] == 1; ++i) m_board->update();
  EXPECT_EQ(2, m_host.trophies[5]);

  // The game ends only once no alert is showing.
  m_board->setGameOver();
  m_board->update();
  EXPECT_EQ(0, m_host.gameOvers);
  for (int i = 0; i < 5000 && m_board->m_trophyAlert; ++i) m_board->update();
  // One more frame after the alert has closed, as the end is reported from the update.
  m_board->update();
  EXPECT_GE(m_host.gameOvers, 1);
}

TEST_F(BoardMovesTest, HeadHitDazesAndPlaysItsSounds) {
  makeBoard();
  put(3, 4, TILE_BLOCKER);
  EXPECT_TRUE(m_board->moveTyler(0, true));
  settle();
  EXPECT_EQ(appTylerDazed, m_board->m_tyler->m_state);
  bool bump = false, daze = false;
  // Other sounds may be recorded too, so the whole list is searched, and id and volume must match
  // on the same entry.
  for (const auto& e : m_host.effects) {
    bump = bump || (e.id == 4035 && e.volume == 128);
    daze = daze || (e.id == 4019 && e.volume == 32);
  }
  EXPECT_TRUE(bump);
  EXPECT_TRUE(daze);
  EXPECT_EQ(TILE_BLOCKER, m_board->cell(3, 4));  // a head hit leaves the blocker
}

}  // namespace
