/*
 * Plays the small bonus board from generation to reported result. Each board has five chains of
 * pushes leading away from the start cell, each ending on a bonus or a gap, and the player has one
 * move to choose among them. After that move the updates carry the character along the chain, and
 * the host receives scores, sounds, trophies and the outcome. Random seeds or sources have to be
 * set before makeBoard, because that is where the layout is drawn.
 */
#include "game/board/app_mini_board.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <vector>

#include "KOR/vx_data_node.h"
#include "KOR/vx_random.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_form.h"
#include "game/app_application.h"
#include "game/board/app_board.h"
#include "game/board/app_direction.h"
#include "game/board/app_tile.h"
#include "game/board/app_tyler.h"
#include "support/gameobj_test_support.h"
#include "support/mini_board_test_host.h"

namespace {

// The directions that stay on the board from the start cell at column 2, row 0. The three southern
// ones would lead to row -1.
constexpr UInt32 kHeads[5] = {appDirE, appDirW, appDirNE, appDirNW, appDirN};

class MiniBoardTest : public GameObjTest {
 protected:
  void SetUp() override {
    GameObjTest::SetUp();
    putString(2750, "Wow ");
    putString(2751, "Yes ");
    putString(2752, "Go ");
    putString(2753, "Hey ");
    setFrameDelta(10);
  }
  void TearDown() override {
    // A test may install a constant random source; without this reset it would stay in force for
    // the tests that follow.
    vxSetRandomSource(nullptr);
    GameObjTest::TearDown();
  }

  // The number of gaps is the number of chains that end badly, so 5 - gaps of them reach a bonus.
  std::unique_ptr<CAppMiniBoard> makeBoard(UInt32 gaps) {
    std::unique_ptr<CAppMiniBoard> board(new CAppMiniBoard(m_app));
    board->setHost(&m_host);
    board->init();
    board->generate(gaps);
    return board;
  }

  struct Chain {
    UInt32 end = 0;  // the code the chain ends on, 0 when it leads nowhere
    UInt32 steps = 0;
  };

  // Follows the pushes from the start cell's neighbour in that direction.
  static Chain follow(const CAppMiniBoard& board, UInt32 head) {
    Chain chain;
    Int32 c = 2 + appDirectionColumnStep(head);
    Int32 r = 0 + appDirectionRowStep(head);
    // Pushes could lead round in a circle, so the walk gives up after ten cells. The end code then
    // stays 0, just as it does when the walk leaves the board or meets a tile that does not push.
    for (UInt32 guard = 0; guard < 10; ++guard) {
      if (c < 0 || c > 4 || r < 0 || r > 6) return chain;
      const UInt32 code = board.cell(UInt32(c), UInt32(r));
      if (code == TILE_BONUS || code == TILE_GAP) {
        chain.end = code;
        return chain;
      }
      UInt32 length = 0;
      UInt32 facing = 0;
      if (code >= TILE_PUSH && code < TILE_PUSH + 8) {
        length = 1;
        facing = code - TILE_PUSH;
      } else if (code >= TILE_POWER_PUSH && code < TILE_POWER_PUSH + 8) {
        length = 2;
        facing = code - TILE_POWER_PUSH;
      } else {
        return chain;
      }
      // Tiles store a facing, while the step functions want a direction, so it is turned back a
      // quarter. TILE_PUSH + 2 is facing 2, direction 0, and moves one row up; the power push with
      // the same facing moves two rows and can jump over a cell.
      const UInt32 d = CAppApplication::rotateDirectionLeft(facing);
      c += appDirectionColumnStep(d) * Int32(length);
      r += appDirectionRowStep(d) * Int32(length);
      ++chain.steps;
    }
    return chain;
  }

  // Checks what a player sees of a new board; gaps chains end on a gap.
  void expectPlayableLayout(const CAppMiniBoard& board, UInt32 gaps) {
    for (UInt32 c = 0; c < 5; ++c) {
      for (UInt32 r = 0; r < 7; ++r) {
        EXPECT_NE(0u, board.cell(c, r)) << c << "," << r;
        const CAppTile* t = board.tile(c, r);
        ASSERT_NE(nullptr, t);
        EXPECT_EQ(Int32(board.cell(c, r)), t->m_type);
        // The board lies on its side: rows run along x and columns along y, 86 pixels apart. The
        // start cell at column 2, row 0 is at x 210 and y 140 + 172 = 312, which puts the
        // character at 146, 223 after its own offsets.
        EXPECT_EQ(210 + Int32(r) * 86, t->m_x);
        EXPECT_EQ(140 + Int32(c) * 86, t->m_y);
        if (board.cell(c, r) == TILE_BONUS) {
          EXPECT_EQ(30000, t->m_bonusPoints);
        }
      }
    }
    EXPECT_EQ(TILE_SAFE, board.cell(2, 0));
    UInt32 bonuses = 0, holes = 0;
    for (UInt32 head : kHeads) {
      const Chain chain = follow(board, head);
      // Good and bad chains are equally long, so their length does not tell the player which one
      // to take.
      EXPECT_EQ(3u, chain.steps) << "head " << head;
      if (chain.end == TILE_BONUS) ++bonuses;
      if (chain.end == TILE_GAP) ++holes;
    }
    EXPECT_EQ(5 - gaps, bonuses);
    EXPECT_EQ(gaps, holes);
    EXPECT_EQ(2, board.m_tylerCol);
    EXPECT_EQ(0, board.m_tylerRow);
    EXPECT_EQ(210 - 64, board.m_tyler->m_posX);
    EXPECT_EQ(140 + 2 * 86 - 89, board.m_tyler->m_posY);
    EXPECT_EQ(0, board.m_moveMade);
    EXPECT_EQ(0, board.m_tyler->m_numLives);
  }

  // Returns the first matching direction in the order of kHeads, or appDirNone when no chain ends
  // on that code.
  static UInt32 headEndingOn(const CAppMiniBoard& board, UInt32 end) {
    for (UInt32 head : kHeads)
      if (follow(board, head).end == end) return head;
    return appDirNone;
  }

  // Runs frames until the screen is told the outcome; the hundredths from
  // the result showing to the report.
  Int32 playOut(CAppMiniBoard& board, std::vector<UInt8>* multipliers = nullptr) {
    // Stays at -1 until the result shows, becomes 0 on that frame and then grows by 10 a frame.
    // This is right only while the frame delta is the 10 set in SetUp. The limit of 600 frames is
    // a minute of play, so a board that never reports cannot hang the test.
    Int32 sinceResult = -1;
    UInt8 moves = board.m_moveNumber;
    for (int frame = 0; frame < 600 && m_host.results.empty(); ++frame) {
      board.update();
      // The multiplier is noted only when the move counter changes, which gives one entry for each
      // counted move instead of one for each frame.
      if (multipliers && board.m_moveNumber != moves) multipliers->push_back(board.m_multiplier);
      moves = board.m_moveNumber;
      if (board.m_resultShown) sinceResult = sinceResult < 0 ? 0 : sinceResult + 10;
    }
    return sinceResult;
  }

  MiniBoardTestHost m_host;
};

TEST_F(MiniBoardTest, GenerationLaysFiveThreeStepChainsWithTheAskedGaps) {
  for (UInt32 gaps = 0; gaps <= 4; ++gaps) {
    for (UInt32 seed = 1; seed <= 40; ++seed) {
      SCOPED_TRACE(testing::Message() << "gaps " << gaps << " seed " << seed);
      // The number of gaps is at most 4, so every pair of seed and gaps gets a seed of its own and
      // 200 different draws are tried.
      vxSeedRandom(seed * 7919u + gaps);
      auto board = makeBoard(gaps);
      expectPlayableLayout(*board, gaps);
    }
  }
}

UInt32 alwaysZero() { return 0; }
UInt32 alwaysSeven() { return 7; }
UInt32 alwaysOdd() { return 12345; }

TEST_F(MiniBoardTest, ADegenerateRandomSourceStillEndsInAPlayableBoard) {
  // Constant draws box every carve in the same way and keep hitting the
  // same end flag: the search must still end with a board to play.
  for (VXRandomSource source : {alwaysZero, alwaysSeven, alwaysOdd}) {
    for (UInt32 gaps : {1u, 4u}) {
      vxSetRandomSource(source);
      auto board = makeBoard(gaps);
      expectPlayableLayout(*board, gaps);
    }
  }
}

TEST_F(MiniBoardTest, TapsChooseTheNeighbourTheyHit) {
  auto board = makeBoard(1);
  // From column 2, row 1 all eight neighbours are on the board, which the start cell on the bottom
  // row could not offer. Its own cell and one three rows away have to give no move.
  board->m_tylerCol = 2;
  board->m_tylerRow = 1;
  // A point inside the hit area of the tile of cell (c, r).
  auto at = [](Int32 c, Int32 r) { return VXPoint{Int16(210 + r * 86 + 4), Int16(140 + c * 86 + 41 + 4)}; };
  const struct {
    Int32 c, r;
    UInt8 facing;
  } cases[] = {
      {2, 1, appFacingNone}, {2, 2, appFacingN}, {3, 2, appFacingNE}, {3, 1, appFacingE}, {3, 0, appFacingSE},
      {2, 0, appFacingS},    {1, 0, appFacingSW}, {1, 1, appFacingW}, {1, 2, appFacingNW}, {2, 4, appFacingNone},
  };
  for (const auto& t : cases) {
    const VXPoint p = at(t.c, t.r);
    EXPECT_EQ(t.facing, board->getMoveFromTap(p.x, p.y)) << t.c << "," << t.r;
  }
  EXPECT_EQ(appFacingNone, board->getMoveFromTap(2, 2));
}

TEST_F(MiniBoardTest, MovesOffTheBoardBounceAndLeaveTheChoiceOpen) {
  for (UInt32 d : {UInt32(appDirSE), UInt32(appDirS), UInt32(appDirSW)}) {
    auto board = makeBoard(1);
    EXPECT_FALSE(board->moveTyler(d, true)) << d;
    EXPECT_EQ(0, board->m_moveMade);
    EXPECT_EQ(appTylerBouncing, board->m_tyler->m_state);
    // A refused move still turns the character: south is direction 4 and shows as facing 6.
    EXPECT_EQ(Int32(CAppApplication::rotateDirectionRight(d)), board->m_tyler->m_direction);
    EXPECT_EQ(2, board->m_tylerCol);
    EXPECT_EQ(0, board->m_tylerRow);
    // The tap may choose again; then the one move is spent.
    EXPECT_TRUE(board->moveTyler(appDirN, true));
    EXPECT_EQ(1, board->m_moveMade);
    EXPECT_EQ(1, board->m_tylerRow);
    EXPECT_FALSE(board->moveTyler(appDirE, true));
    EXPECT_EQ(2, board->m_tylerCol);
  }
  auto board = makeBoard(1);
  EXPECT_FALSE(board->moveTyler(appDirNone, true));
  EXPECT_EQ(0, board->m_moveMade);
}

TEST_F(MiniBoardTest, KeysMoveTheCharacterAndOnlyDirectionKeysAreHandled) {
  auto board = makeBoard(1);
  VXFKeyEvent other{UInt16('Q'), 0, 0};
  EXPECT_FALSE(board->handleKey(&other));
  EXPECT_EQ(0, board->m_moveMade);
  VXFKeyEvent down{UInt16('C'), 0, 0};  // south: off the board
  EXPECT_TRUE(board->handleKey(&down));
  EXPECT_EQ(appTylerBouncing, board->m_tyler->m_state);
  EXPECT_EQ(0, board->m_moveMade);
  VXFKeyEvent up{UInt16('R'), 0, 0};
  EXPECT_TRUE(board->handleKey(&up));
  EXPECT_EQ(1, board->m_moveMade);
  EXPECT_EQ(1, board->m_tylerRow);
  // A direction key counts as handled even when the character cannot move, so the return value
  // says whose key it is and not whether anything happened.
  board->m_tyler->m_state = appTylerLost;
  EXPECT_TRUE(board->handleKey(&up));
  EXPECT_EQ(1, board->m_tylerRow);
}

TEST_F(MiniBoardTest, AChainToTheCakeScoresFiveTimesItsPointsAndWins) {
  for (UInt32 seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    vxSeedRandom(seed);
    // The host is reset by assignment and stays the same object, so results and scores start empty
    // for each seed.
    m_host = MiniBoardTestHost();
    auto board = makeBoard(2);
    const UInt32 head = headEndingOn(*board, TILE_BONUS);
    ASSERT_NE(UInt32(appDirNone), head);
    ASSERT_TRUE(board->moveTyler(head, true));
    std::vector<UInt8> multipliers;
    const Int32 waited = playOut(*board, &multipliers);
    ASSERT_EQ(std::vector<bool>{true}, m_host.results);
    EXPECT_GE(waited, 200);
    EXPECT_LE(waited, 210);
    EXPECT_EQ(std::vector<UInt32>{150000}, m_host.scores);
    // The three pushes of a chain count as moves and raise the multiplier from 1 to 3 to 5. The
    // bonus of 30000 is then paid at the last value, which makes the 150000 checked above.
    EXPECT_EQ((std::vector<UInt8>{1, 3, 5}), multipliers);
    EXPECT_EQ(TILE_BONUS, board->cell(board->m_tylerCol, board->m_tylerRow));
    EXPECT_EQ(appTylerStanding, board->m_tyler->m_state);
    EXPECT_TRUE(m_host.played(4024));
    EXPECT_TRUE(m_host.played(4032) || m_host.played(4033) || m_host.played(4034));
    EXPECT_EQ(0, m_host.trophies[13]);  // three counted moves are not a long chain
    // The pushes the character rode are spent.
    const Chain again = follow(*board, head);
    EXPECT_EQ(0u, again.end);
  }
}

TEST_F(MiniBoardTest, ALongChainEarnsItsTrophyOnce) {
  // Only a trophy still at 0 is changed. The values 1 and 2 come back as they were, so a trophy
  // already earned is not awarded again.
  const struct {
    UInt8 before, after;
  } cases[] = {{0, 1}, {2, 2}, {1, 1}};
  for (const auto& t : cases) {
    vxSeedRandom(99);
    m_host = MiniBoardTestHost();
    m_host.trophies[13] = t.before;
    // Without gaps all five chains end on a bonus, so going north wins whatever the seed laid out.
    auto board = makeBoard(0);
    board->m_moveNumber = 4;  // as if earlier moves had counted
    ASSERT_TRUE(board->moveTyler(appDirN, true));
    playOut(*board);
    EXPECT_EQ(t.after, m_host.trophies[13]) << int(t.before);
  }
}

TEST_F(MiniBoardTest, AChainToAGapDropsTheCharacterAndReportsTheLossLater) {
  vxSeedRandom(5);
  auto board = makeBoard(4);
  const UInt32 head = headEndingOn(*board, TILE_GAP);
  ASSERT_NE(UInt32(appDirNone), head);
  ASSERT_TRUE(board->moveTyler(head, true));
  const Int32 waited = playOut(*board);
  ASSERT_FALSE(m_host.results.empty());
  EXPECT_FALSE(m_host.results.front());
  EXPECT_GE(waited, 200);
  EXPECT_LE(waited, 210);
  EXPECT_TRUE(m_host.played(4025));
  EXPECT_TRUE(m_host.scores.empty());
  // The report comes about two seconds after the banner shows, and by then the fall may or may not
  // have ended, so both states are accepted.
  EXPECT_TRUE(board->m_tyler->m_state == appTylerFalling || board->m_tyler->m_state == appTylerLost);
  EXPECT_EQ(TILE_GAP, board->cell(board->m_tylerCol, board->m_tylerRow));
  // The screen hears it again on later frames until it acts on it.
  board->update();
  EXPECT_EQ(2u, m_host.results.size());
}

TEST_F(MiniBoardTest, TheResultBannerCyclesItsFrames) {
  auto board = makeBoard(1);
  board->m_resultShown = 1;
  // One update of 11 hundredths is enough to change the frame, and the fourth wraps back to 0.
  // With 5, the time gathers as 5, 10, 15 and the frame changes only once it is past 10. The
  // remainder is dropped, which is why each later frame holds for three updates.
  setFrameDelta(11);
  std::vector<UInt8> frames;
  for (int i = 0; i < 5; ++i) {
    board->update();
    frames.push_back(board->m_bannerFrame);
  }
  EXPECT_EQ((std::vector<UInt8>{1, 2, 3, 0, 1}), frames);
  // At 5 hundredths a frame holds for three updates.
  auto slow = makeBoard(1);
  slow->m_resultShown = 1;
  setFrameDelta(5);
  frames.clear();
  for (int i = 0; i < 6; ++i) {
    slow->update();
    frames.push_back(slow->m_bannerFrame);
  }
  EXPECT_EQ((std::vector<UInt8>{0, 0, 1, 1, 1, 2}), frames);
}

TEST_F(MiniBoardTest, ASavedGameComesBackWhereItWasAndPlaysOut) {
  vxSeedRandom(21);
  auto board = makeBoard(2);
  const UInt32 head = headEndingOn(*board, TILE_BONUS);
  ASSERT_TRUE(board->moveTyler(head, true));
  // Seven updates of 10 hundredths stop the game after the move was made but before its result, so
  // the save has to carry a ride in progress.
  for (int i = 0; i < 7; ++i) board->update();

  TiXmlElement root("minibord");
  VXDataNode out(&root, VXDataNode::kWrite);
  ASSERT_EQ(vxErrNone, board->serialise(&out));

  std::unique_ptr<CAppMiniBoard> restored(new CAppMiniBoard(m_app));
  restored->setHost(&m_host);
  // No generate call follows, so the tiles and the chain played out below can only come from the
  // save.
  restored->init();
  VXDataNode in(&root, VXDataNode::kRead);
  ASSERT_EQ(vxErrNone, restored->serialise(&in));
  EXPECT_EQ(board->m_tylerCol, restored->m_tylerCol);
  EXPECT_EQ(board->m_tylerRow, restored->m_tylerRow);
  EXPECT_EQ(board->m_moveMade, restored->m_moveMade);
  EXPECT_EQ(board->m_moveNumber, restored->m_moveNumber);
  EXPECT_EQ(board->m_doubleMove, restored->m_doubleMove);
  for (UInt32 c = 0; c < 5; ++c) {
    for (UInt32 r = 0; r < 7; ++r) {
      EXPECT_EQ(board->cell(c, r), restored->cell(c, r));
      ASSERT_NE(nullptr, restored->tile(c, r));
      EXPECT_EQ(board->tile(c, r)->m_x, restored->tile(c, r)->m_x);
      EXPECT_EQ(board->tile(c, r)->m_y, restored->tile(c, r)->m_y);
    }
  }
  // Only the restored board is run on. The first one stays where it was saved, so the single score
  // counted below belongs to the restored game.
  playOut(*restored);
  ASSERT_FALSE(m_host.results.empty());
  EXPECT_TRUE(m_host.results.front());
  EXPECT_EQ(1u, m_host.scores.size());
}

TEST_F(MiniBoardTest, ADamagedCharacterCellIsRefused) {
  vxSeedRandom(3);
  auto board = makeBoard(1);
  for (const char* key : {"m_tylerCol", "m_tylerRow"}) {
    TiXmlElement root("minibord");
    VXDataNode out(&root, VXDataNode::kWrite);
    ASSERT_EQ(vxErrNone, board->serialise(&out));
    TiXmlElement* field = root.FirstChildElement(key);
    ASSERT_NE(nullptr, field);
    // The value c8 is 200, past both the last column (4) and the last row (6). The board is saved
    // anew for each key so that only one field is damaged at a time.
    field->SetAttribute("value", "c8");  // stored numbers are hex bytes
    field->SetAttribute("ver", 0);
    std::unique_ptr<CAppMiniBoard> restored(new CAppMiniBoard(m_app));
    restored->setHost(&m_host);
    restored->init();
    VXDataNode in(&root, VXDataNode::kRead);
    EXPECT_EQ(vxErrCheckMismatch, restored->serialise(&in)) << key;
    EXPECT_EQ(2, restored->m_tylerCol);
    EXPECT_EQ(0, restored->m_tylerRow);
    // A refused save leaves the character on its start cell on a board that was never generated.
    // Updating and drawing it must still work, since a screen may run a frame before it lays out a
    // new board.
    restored->update();
    restored->draw();
  }
}

}  // namespace
