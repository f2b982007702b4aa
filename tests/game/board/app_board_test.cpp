/*
 * Drives a CAppBoard through level generation, the tile bag, the tutorial layouts, saving and
 * restoring, the timed start and the collapse. The fixture loads the game's tuning table and hangs
 * it on a host object, from which the board takes its seed, game type and tuning, and to which it
 * reports sounds, trophies and finished levels. A board gets its host, then init, then startLevel,
 * so host settings have to be in place before startLevel runs. The tests then read cells, tiles
 * and path stamps directly, or step the clock with a frame delta and update.
 */
#include "game/board/app_board.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "KOR/vx_data_node.h"
#include "VXF/vxf_application.h"
#include "game/board/app_game_type.h"
#include "game/board/app_tile.h"
#include "game/board/app_tyler.h"
#include "game/board/app_values.h"
#include "support/board_test_host.h"
#include "support/gameobj_test_support.h"
#include "support/storage_fixture.h"

namespace {

class BoardTest : public GameObjTest {
 protected:
  void SetUp() override {
    GameObjTest::SetUp();
    // The game's own tuning table.
    std::ifstream in(std::string(VX_TEST_SOURCE_DIR) + "/assets/appvalues.xml");
    std::stringstream text;
    text << in.rdbuf();
    const std::string xml = text.str();
    // The table is written into app storage under the same name that setName gives below. Name and
    // file have to stay in step, or load looks for a table that was never written.
    vxStorageWriteFile(vxStorageAppDir() + "/boardvalues.xml", std::vector<UInt8>(xml.begin(), xml.end()));
    m_values.setName("boardvalues");
    m_values.load();
    m_host.values = &m_values;
  }

  // The board comes back initialised but without a level, so the caller still chooses the rows and
  // level. It works with the fixture's own m_host, which lets a test change the seed or game type
  // between two boards.
  std::unique_ptr<CAppBoard> makeBoard() {
    std::unique_ptr<CAppBoard> board(new CAppBoard(m_app));
    board->setHost(&m_host);
    board->init();
    return board;
  }

  // Lists the cells row by row from row 0 and only up to m_numRows. Two boards with different row
  // counts therefore compare unequal by length alone.
  static std::vector<AppCellCode> cellsOf(const CAppBoard& board) {
    std::vector<AppCellCode> cells;
    for (UInt32 r = 0; r < board.m_numRows; ++r)
      for (UInt32 c = 0; c < 7; ++c) cells.push_back(board.cell(c, r));
    return cells;
  }

  CAppValues m_values;
  BoardTestHost m_host;
};

// Gives the row count the tests ask for at each level: 17 up to level 4, 22 to 26 for levels 5 to
// 9, 37 to 45 for levels 10 to 14, then 62. Level 12, for example, gives 2 x 12 + 17 = 41.
UInt8 rowsOfLevel(UInt16 level) {
  if (level <= 4) return 17;
  if (level <= 9) return UInt8(level + 17);
  if (level <= 14) return UInt8(2 * level + 17);
  return 62;
}

// Only the constructor has run here, without host or init. The restore tests lean on the 100 rows
// checked here to recognise a board whose save was dropped.
TEST_F(BoardTest, NewBoardHoldsTheDefaults) {
  CAppBoard board(m_app);
  EXPECT_EQ(100, board.m_numRows);
  EXPECT_EQ(3, board.m_curTopRow);
  EXPECT_EQ(3, board.m_tylerCol);
  EXPECT_EQ(4, board.m_tylerRow);
  EXPECT_EQ(1, board.m_nextExtraLife);
  EXPECT_EQ(1, board.m_multiplier);
  EXPECT_TRUE(board.canFallOffEdge());
}

TEST_F(BoardTest, ASeedGivesTheSameLevelAndOtherSeedsOthers) {
  // One level from each branch of rowsOfLevel, so boards of 17, 23, 41 and 62 rows are all
  // compared.
  for (UInt16 level : {1, 6, 12, 20}) {
    m_host.userSeed = 4242;
    auto a = makeBoard();
    a->startLevel(rowsOfLevel(level), level);
    auto b = makeBoard();
    b->startLevel(rowsOfLevel(level), level);
    EXPECT_EQ(cellsOf(*a), cellsOf(*b)) << "level " << level;
    m_host.userSeed = 777;
    auto c = makeBoard();
    c->startLevel(rowsOfLevel(level), level);
    EXPECT_NE(cellsOf(*a), cellsOf(*c)) << "level " << level;
  }
}

TEST_F(BoardTest, OneSeedGivesEveryLevelOfTheGameItsOwnBoard) {
  // Past the last tuned level every level has the same rows and tuning, so
  // only the seed the board takes for the level can tell them apart.
  m_host.userSeed = 4242;
  std::vector<std::vector<AppCellCode>> seen;
  for (UInt16 level : {30, 31, 32}) {
    auto board = makeBoard();
    board->startLevel(rowsOfLevel(level), level);
    const auto cells = cellsOf(*board);
    // Each level is held against all the earlier ones, not just its neighbour. The second board
    // built below then shows that the difference comes from the level and not from state left over
    // between boards.
    for (const auto& other : seen) EXPECT_NE(cells, other) << "level " << level;
    seen.push_back(cells);
    auto again = makeBoard();
    again->startLevel(rowsOfLevel(level), level);
    EXPECT_EQ(cellsOf(*again), cells) << "level " << level << " comes back from the seed";
  }
}

TEST_F(BoardTest, GeneratedLevelsHaveSafeEndsATunedMixAndAWalkableRoute) {
  for (UInt32 seed = 1; seed <= 30; ++seed) {
    // Levels 1 and 5 have no feature cluster, while 3, 9, 15 and 19 have one, so both kinds of
    // board are generated with each seed.
    for (UInt16 level : {1, 3, 5, 9, 15, 19}) {
      m_host.userSeed = seed;
      auto board = makeBoard();
      const UInt8 rows = rowsOfLevel(level);
      board->startLevel(rows, level);
      ASSERT_EQ(rows, board->m_numRows);
      UInt32 plain = 0, bonusBig = 0, stamped = 0;
      for (UInt32 r = 0; r < rows; ++r) {
        for (UInt32 c = 0; c < 7; ++c) {
          const AppCellCode code = board->cell(c, r);
          // Rows 0 to 2 and the last four are the safe ends. With 17 rows that leaves rows 3 to
          // 12, which is 10 x 7 = 70 dealt cells. The continue keeps the end rows out of the tile
          // counts and the route check.
          if (r <= 2 || r + 4 >= rows) {
            EXPECT_EQ(TILE_SAFE, code);
            continue;
          }
          EXPECT_NE(TILE_UNFILLED, code);
          EXPECT_NE(TILE_SAFE, code);
          plain += code == TILE_PLAIN;
          bonusBig += code == TILE_BONUS_BIG;
          // The route never stands on a gap.
          if (board->pathStamp(c, r) > 1) {
            ++stamped;
            EXPECT_NE(TILE_GAP, code) << "seed " << seed << " level " << level;
          }
          ASSERT_NE(nullptr, board->tile(c, r));
          EXPECT_EQ(Int32(code), board->tile(c, r)->m_type);
          // Dealt pushes on the side columns never point into the board
          // (the feature cluster's pushes are bare codes that push west).
          const bool hasCluster = level == 3 || level == 6 || level >= 9;
          if (code >= TILE_PUSH && code < TILE_BOUNCE && !(hasCluster && (code == 1 || code == 9))) {
            // Codes eight apart share a facing: 1 and 9 both give 0, 5 and 13 both give 4. A
            // facing is the direction plus 2, modulo 8, so west (6) becomes 0 and east (2) becomes
            // 4. Those are the two that would carry the character inwards from column 6 and column
            // 0.
            const UInt32 k = (code - 1) % 8;  // facing of the push
            if (c == 0) {
              EXPECT_NE(4u, k) << "east push on column 0";
            }
            if (c == 6) {
              EXPECT_NE(0u, k) << "west push on column 6";
            }
          }
        }
      }
      EXPECT_GT(stamped, 0u);
      // Bags keep plain tiles; the big bonus only on levels with a cluster.
      EXPECT_GT(plain, 0u);
      const bool cluster = level == 3 || level == 6 || level >= 9;
      EXPECT_EQ(cluster ? 1u : 0u, bonusBig) << "level " << level;
      // The character starts on the bottom safe rows, the view at row 12.
      EXPECT_EQ(2, board->m_tylerRow);
      EXPECT_EQ(12, board->m_curTopRow);
      // With the host's game type left at its default, play is open as soon as startLevel returns.
      // A timed game is still in boardReady at this point.
      EXPECT_EQ(boardInPlay, board->m_state);
    }
  }
}

// A level asked for with more rows than the board holds gets the most it
// holds, generated whole: safe rows at both ends, every cell dealt.
TEST_F(BoardTest, ARowCountPastTheBoardIsHeldToItsRows) {
  auto board = makeBoard();
  board->startLevel(255, 12);
  // Fatal on purpose: the loops below index up to kMaxRows - 1 and mean nothing if the board took
  // another row count.
  ASSERT_EQ(CAppBoard::kMaxRows, board->m_numRows);
  for (UInt32 c = 0; c < 7; ++c) {
    EXPECT_EQ(TILE_SAFE, board->cell(c, 0)) << c;
    EXPECT_EQ(TILE_SAFE, board->cell(c, CAppBoard::kMaxRows - 1)) << c;
  }
  for (UInt32 r = 0; r < CAppBoard::kMaxRows; ++r)
    for (UInt32 c = 0; c < 7; ++c) ASSERT_NE(TILE_UNFILLED, board->cell(c, r)) << c << "," << r;
}

TEST_F(BoardTest, TileBagFollowsTheTuningTable) {
  auto board = makeBoard();
  // The row count is set by hand because fillTileBag sizes the bag from it and no level needs to
  // be laid out. The 70 comes from 17 rows less the 3 + 4 safe ones, times 7 columns.
  board->m_numRows = 17;  // 70 middle cells: a share of 100 deals 7
  board->fillTileBag(1);
  EXPECT_EQ(70, board->m_tileBagCount);
  // TILE_PUSH at level 1: 1 x 4 + 80 = 84 -> 84 x 7 / 100 = 5 entries first.
  const Int32 base = m_values.getSectionInt("TILE_PUSH", "base%", 0);
  const Int32 adj = m_values.getSectionInt("TILE_PUSH", "levelAdj", 0);
  // The expected share is worked out from the table, so retuning the values does not break the
  // test. The level adjustment is added once because the level is 1. The maximum is applied before
  // the minimum, so the minimum wins if the two ever cross.
  Int32 v = base + adj;
  v = std::min(v, m_values.getSectionInt("TILE_PUSH", "max", 0));
  v = std::max(v, m_values.getSectionInt("TILE_PUSH", "min", 0));
  const Int32 pushes = v * 7 / 100;
  for (Int32 i = 0; i < pushes; ++i) EXPECT_EQ(TILE_PUSH, board->m_tileBag[i]);
  // The bag is filled type by type in order, so a different code right after the run proves that
  // the count is exact and not merely large enough.
  EXPECT_NE(TILE_PUSH, board->m_tileBag[pushes]);

  // Levels 5, 10 and 15 begin their bonuses with a life.
  for (UInt16 level : {5, 10, 15}) {
    // Each call starts the bag afresh. If it appended instead, level 10 would find two lives, and
    // the level 4 refill below would still hold those of the earlier levels.
    board->fillTileBag(level);
    UInt32 lives = 0;
    for (Int16 i = 0; i < board->m_tileBagCount; ++i) lives += board->m_tileBag[i] == TILE_BONUS_LIFE;
    EXPECT_EQ(1u, lives) << level;
  }
  board->fillTileBag(4);
  for (Int16 i = 0; i < board->m_tileBagCount; ++i) EXPECT_NE(TILE_BONUS_LIFE, board->m_tileBag[i]);
}

// Covers a host that has no tuning table at all. Rows 3 to 12 are the dealt rows of a 17-row
// board, and level 2 has no feature cluster that could put other codes among them.
TEST_F(BoardTest, WithoutTuningValuesOnlyPlainTilesAreDealt) {
  m_host.values = nullptr;
  auto board = makeBoard();
  board->startLevel(17, 2);
  for (UInt32 r = 3; r < 13; ++r)
    for (UInt32 c = 0; c < 7; ++c) EXPECT_EQ(TILE_PLAIN, board->cell(c, r));
}

TEST_F(BoardTest, DrawingFromAnEmptyBagGivesPlainTiles) {
  auto board = makeBoard();
  board->clearTileBag();
  EXPECT_EQ(TILE_PLAIN, board->drawFromBag(3));
  // The count has to stay at 0 after a draw from an empty bag. Had it gone to -1, the tile added
  // next would not be the one drawn.
  EXPECT_EQ(0, board->m_tileBagCount);
  board->addToBag(TILE_BOUNCE);
  EXPECT_EQ(TILE_BOUNCE, board->drawFromBag(3));
  EXPECT_EQ(0, board->m_tileBagCount);
}

TEST_F(BoardTest, TutorialLevelsAreLaidOutAsFixed) {
  m_host.type = appGameTutorial;
  // Each case names one telling cell of a tutorial level. The bare 2 on level 3 is a push: (2 - 1)
  // % 8 is facing 1, which is direction 7, so it carries the character one column down and one row
  // up. Bonus tiles also have to hold the listed m_bonus; the others hold kNoBonus.
  struct Case {
    UInt16 level;
    UInt32 column, row;
    AppCellCode code;
    Int32 bonus;
  } cases[] = {
      {1, 0, 5, TILE_PLAIN, CAppTile::kNoBonus}, {2, 0, 5, TILE_GAP, CAppTile::kNoBonus},
      {3, 3, 5, 2, CAppTile::kNoBonus},          {5, 0, 8, TILE_BLOCKER, CAppTile::kNoBonus},
      {6, 0, 5, TILE_CRUMBLE, CAppTile::kNoBonus}, {7, 0, 6, TILE_BONUS, 16},
      {7, 3, 8, TILE_BONUS, 9},                  {7, 0, 9, TILE_BONUS, 17},
      {7, 0, 11, TILE_SAFE, CAppTile::kNoBonus},
  };
  for (const Case& t : cases) {
    m_host.currentLevel = t.level;
    auto board = makeBoard();
    board->startLevel(14, t.level);
    EXPECT_EQ(3, board->m_tylerRow);
    EXPECT_EQ(3, board->m_tylerCol);
    EXPECT_EQ(TILE_SAFE, board->cell(3, 3));
    EXPECT_EQ(t.code, board->cell(t.column, t.row)) << t.level << " " << t.column << "," << t.row;
    ASSERT_NE(nullptr, board->tile(t.column, t.row));
    EXPECT_EQ(t.bonus, board->tile(t.column, t.row)->m_bonus);
    // The layout is fixed, so no route is marked in these columns: the stamp stays at 1, and only
    // stamps above 1 count as route in the generated levels.
    EXPECT_EQ(1, board->pathStamp(t.column, 7));
  }
  EXPECT_TRUE(m_host.effects.empty());  // no start sound in the tutorial
}

TEST_F(BoardTest, LevelStartAwardsTrophiesAndPlaysItsSound) {
  m_host.firstLevel = 1;
  auto board = makeBoard();
  board->startLevel(17, 2);  // the game's first level
  ASSERT_EQ(1u, m_host.effects.size());
  EXPECT_EQ(4044, m_host.effects[0].id);
  EXPECT_EQ(0, m_host.trophies[4]);
  board->startLevel(17, 3);
  // The host keeps adding to its list of effects, so the second start is found at index 1. The
  // list is cleared before the timed start so that index 0 is that start's own sound.
  EXPECT_EQ(4045, m_host.effects[1].id);
  EXPECT_EQ(1, m_host.trophies[4]);
  m_host.type = appGameTimed;
  m_host.effects.clear();
  // Column 5 differs from the constructor's 3, so a start that reset the column would show.
  board->m_tylerCol = 5;
  board->startLevel(17, 3);
  EXPECT_EQ(1, m_host.trophies[7]);
  EXPECT_EQ(4049, m_host.effects[0].id);
  EXPECT_EQ(5, board->m_tylerCol);  // the timed game keeps the column
  EXPECT_EQ(boardReady, board->m_state);
}

TEST_F(BoardTest, SavedBoardRestoresAndATamperedOneIsDropped) {
  m_host.userSeed = 31;
  auto board = makeBoard();
  board->startLevel(19, 6);
  // These fields are moved away from what startLevel leaves, such as row 2 for the character. If
  // the restore skipped them, the checks below would see the difference.
  board->m_tylerRow = 7;
  board->m_bottomRow = 2;
  board->m_fruits[3] = 1;

  TiXmlElement root("board");
  VXDataNode out(&root, VXDataNode::kWrite);
  ASSERT_EQ(vxErrNone, board->serialise(&out));

  auto restored = makeBoard();
  VXDataNode in(&root, VXDataNode::kRead);
  ASSERT_EQ(vxErrNone, restored->serialise(&in));
  EXPECT_EQ(cellsOf(*board), cellsOf(*restored));
  EXPECT_EQ(7, restored->m_tylerRow);
  EXPECT_EQ(2, restored->m_bottomRow);
  EXPECT_EQ(1, restored->m_fruits[3]);
  for (UInt32 c = 0; c < 7; ++c) {
    EXPECT_EQ(board->pathStamp(c, 8), restored->pathStamp(c, 8));
    // Standing rows stand at their places at once.
    EXPECT_EQ(restored->rowX(5), restored->tile(c, 5)->m_x);
    EXPECT_EQ(0, restored->tile(c, 5)->m_sliding);
  }

  // Stored numbers are big-endian hex bytes.
  struct Tamper {
    const char* key;
    // In decimal, c8 asks for 200 rows, 5a puts the character on row 90 of a 19-row board and 09
    // puts it on column 9 where the last is 6. Each case damages one field of an otherwise good
    // save, so each range check has to catch its own.
    const char* value;
  } tampers[] = {{"m_numRows", "c8"},        {"m_tylerRow", "5a"}, {"m_tylerCol", "09"},
                 {"m_state", "00000007"},   {"m_destroyTileNum", "1e"}, {"m_bottomRow", "ff"}};
  for (const Tamper& t : tampers) {
    TiXmlElement copy(root);
    TiXmlElement* field = copy.FirstChildElement(t.key);
    // A field that the save did not write is added, so the damaged value is there to be read
    // either way. TinyXML takes ownership of the linked element.
    if (!field) field = copy.LinkEndChild(new TiXmlElement(t.key))->ToElement();
    field->SetAttribute("value", t.value);
    field->SetAttribute("ver", 0);
    std::unique_ptr<CAppBoard> target(new CAppBoard(m_app));
    target->setHost(&m_host);
    target->init();
    VXDataNode tampered(&copy, VXDataNode::kRead);
    EXPECT_EQ(vxErrCheckMismatch, target->serialise(&tampered)) << t.key;
    // Dropped: the board is as new, with no tiles.
    EXPECT_EQ(100, target->m_numRows) << t.key;
    EXPECT_EQ(nullptr, target->tile(0, 0)) << t.key;
  }

  // A tile with an unknown code drops the save.
  ASSERT_NE(nullptr, root.FirstChildElement("tile10"));
  auto bad = makeBoard();
  // The board is changed after root was written, so it has to be saved again into root2. Column 3
  // of row 1 is 1 x 7 + 3 = 10, which matches the tile10 element looked up above.
  board->tile(3, 1)->m_type = 77;
  TiXmlElement root2("board");
  VXDataNode out2(&root2, VXDataNode::kWrite);
  board->serialise(&out2);
  VXDataNode in2(&root2, VXDataNode::kRead);
  EXPECT_EQ(vxErrCheckMismatch, bad->serialise(&in2));
  EXPECT_EQ(100, bad->m_numRows);
  EXPECT_EQ(nullptr, bad->tile(0, 0));
}

TEST_F(BoardTest, BoardWithoutRowsRestoresNothingElse) {
  auto board = makeBoard();
  board->m_numRows = 0;
  TiXmlElement root("board");
  VXDataNode out(&root, VXDataNode::kWrite);
  board->serialise(&out);
  // Without the key the character's row reads 2, not the constructor's 4.
  for (TiXmlElement* e = root.FirstChildElement(); e; e = e->NextSiblingElement()) {
    const char* name = e->Attribute("name");
    if (std::string(e->Value()) == "m_tylerRow" || (name && std::string(name) == "m_tylerRow")) {
      // RemoveChild deletes the element, so the loop has to end here: asking e for its next
      // sibling would read freed memory.
      root.RemoveChild(e);
      break;
    }
  }
  auto restored = makeBoard();
  VXDataNode in(&root, VXDataNode::kRead);
  // Zero rows is a valid save and not a mismatch, unlike the 200 rows refused above. The restore
  // succeeds and simply creates no tiles.
  EXPECT_EQ(vxErrNone, restored->serialise(&in));
  EXPECT_EQ(0, restored->m_numRows);
  EXPECT_EQ(nullptr, restored->tile(0, 0));
  EXPECT_EQ(2, restored->m_tylerRow);
}

}  // namespace

namespace {

TEST_F(BoardTest, TimedLevelsSlideInFasterAndWaitForTheirRows) {
  m_host.type = appGameTimed;
  struct Case {
    UInt16 level;
    // The expected times follow 45 minus the level with a floor of 30: level 1 gives 44, level 10
    // gives 35, and from level 15 on it stays at 30. The character and the tiles share the value.
    UInt8 stepTime;
  } cases[] = {{1, 44}, {10, 35}, {15, 30}, {30, 30}};
  for (const Case& t : cases) {
    auto board = makeBoard();
    board->startLevel(rowsOfLevel(t.level), t.level);
    EXPECT_EQ(t.stepTime, board->m_tyler->m_stepAnimTime) << t.level;
    EXPECT_EQ(t.stepTime, board->tile(0, 0)->m_stepAnimTime) << t.level;
    EXPECT_EQ(boardReady, board->m_state);
    EXPECT_FALSE(board->moveTyler(0, true));
    setFrameDelta(20);
    // Fifty updates of 20 hundredths are ten seconds at most. The limit turns a board that never
    // leaves boardReady into a failed check instead of an endless loop.
    for (int i = 0; i < 50 && board->m_state == boardReady; ++i) board->update();
    EXPECT_EQ(boardInPlay, board->m_state) << t.level;
  }
}

TEST_F(BoardTest, CollapseLiftsAFarFloorFirst) {
  auto board = makeBoard();
  board->startLevel(62, 20);
  board->m_curTopRow = 50;
  board->m_bottomRow = 10;
  board->startCollapse();
  EXPECT_EQ(boardCollapsing, board->m_state);
  // The floor jumps as soon as the collapse starts, before any update, to 15 rows below the top
  // row in view: 50 - 15 = 35. From there it climbs during the updates until it reaches 62 - 4 =
  // 58.
  EXPECT_EQ(35, board->m_bottomRow);
  setFrameDelta(20);
  for (int i = 0; i < 2000 && m_host.nextLevels == 0; ++i) board->update();
  EXPECT_EQ(1, m_host.nextLevels);
  EXPECT_EQ(58, board->m_bottomRow);  // up to the top four rows
}

}  // namespace
