// The board art as the game gets it: bin/app/QzmtArtBoard.pdb, read through
// the game's own database and blob set code, checked for every picture the
// board, the tiles and the character draw, and drawn once as a board of
// every tile type with the character in mid-hop (the frame is written to
// the test folder as board_art_board.png, to look at).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "KOR/vx_blob.h"
#include "KOR/vx_blob_set.h"
#include "KOR/vx_graphics.h"
#include "KOR/vx_random.h"
#include "KOR/vx_resource_database_linux.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_graphics.h"
#include "game/board/app_board.h"
#include "game/board/app_game_type.h"
#include "game/app_layout_table.h"
#include "game/board/app_tile.h"
#include "game/board/app_tyler.h"
#include "support/board_test_host.h"
#include "support/gameobj_test_support.h"
#include "support/vx_gl_test_support.h"
#include "support/vx_test_resource_source.h"

namespace {

const char kDatabase[] = VX_TEST_BIN_DIR "/app/QzmtArtBoard.pdb";
const UInt32 kSetType = vxFourCC("vBST");
// The fixture's own pictures, which the board art replaces.
const Int16 kFixtureSet = 1;

// Sets loaded when the game starts and never released (start-up ends when
// one is missing, and these are the board art's to fill), and sets loaded
// only while the game screen is open.
const std::set<Int16> kAlwaysLoadedSets = {5, 9, 10, 11, 12, 13, 14, 20, 21};
const std::set<Int16> kGameScreenSets = {7, 8, 22};

struct Range {
  UInt16 first, last;
};

// Every picture the board, its tiles and its character read.
const Range kReadByTheGame[] = {
    {440, 440}, {442, 449}, {450, 457}, {458, 463}, {464, 469}, {494, 510},
    {519, 617}, {623, 787}, {788, 793}, {795, 801}, {804, 808},
};
// The pictures only the game screen draws (its board's banners).
const Range kGameScreenOnly[] = {{464, 469}};

// Pictures drawn in turn at one place with one dirty rectangle: each group
// must share one box, or a frame would jitter or leave a trace behind.
struct Group {
  const char* what;
  std::vector<Range> ranges;
};
const Group kSameBox[] = {
    {"tiles, overlays, breaking and falls", {{623, 787}}},
    {"character poses and shadows", {{495, 510}, {519, 617}}},
    {"dazed stars", {{442, 449}}},
    {"sparkle", {{450, 457}}},
    {"mini game banners", {{458, 463}}},
    {"board banners", {{464, 469}}},
    {"bonuses", {{788, 793}, {795, 801}, {804, 808}}},
};

bool inRanges(UInt16 id, const Range* begin, const Range* end) {
  return std::any_of(begin, end, [id](const Range& r) { return id >= r.first && id <= r.last; });
}

// The smallest box around a blob's pieces (its ink), in the blob's box.
struct Ink {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double cx() const { return (x0 + x1) / 2.0; }
  double cy() const { return (y0 + y1) / 2.0; }
};

Ink inkOf(const VXBlob* b) {
  Ink ink{b->m_width, b->m_height, 0, 0};
  for (const VXBlobRect& p : b->m_pieces) {
    ink.x0 = std::min(ink.x0, int(p.offsetX));
    ink.y0 = std::min(ink.y0, int(p.offsetY));
    ink.x1 = std::max(ink.x1, int(p.offsetX + p.width));
    ink.y1 = std::max(ink.y1, int(p.offsetY + p.height));
  }
  return ink;
}

class BoardArtTest : public GameObjTest {
 protected:
  void SetUp() override {
    GameObjTest::SetUp();
    ASSERT_EQ(vxUnloadBlobSet(kFixtureSet), 0);
    CVXResourceDatabaseLinux db;
    ASSERT_EQ(db.openFile(kDatabase, false), 0) << kDatabase << " is not built";
    for (UInt16 i = 0; i < db.numResources(); ++i) {
      UInt32 type = 0;
      UInt16 id = 0;
      ASSERT_TRUE(db.resourceInfo(i, &type, &id));
      if (type != kSetType) continue;
      const UInt8* data = db.getResource(type, id);
      ASSERT_NE(data, nullptr);
      const UInt32 size = db.resourceSize(type, id);
      m_source->put(type, id, std::vector<UInt8>(data, data + size));
      ASSERT_EQ(vxLoadBlobSet(Int16(id), 0, 0), 0) << "blob set " << id << " does not load";
      m_sets.push_back(Int16(id));
    }
  }

  std::vector<Int16> m_sets;
};

TEST_F(BoardArtTest, SetsHoldEveryPictureOnceInTheRightSet) {
  std::map<UInt16, Int16> setOf;
  for (Int16 setId : m_sets) {
    const bool always = kAlwaysLoadedSets.count(setId) != 0;
    EXPECT_TRUE(always || kGameScreenSets.count(setId)) << "set " << setId << " is not a board art set";
    const VXBlobSet* set = vxFindBlobSet(setId);
    ASSERT_NE(set, nullptr);
    for (const VXBlob* b : set->m_blobs) {
      const UInt16 id = UInt16(b->m_globalId);
      EXPECT_LT(id, 1800) << "set " << setId;
      EXPECT_TRUE(setOf.emplace(id, setId).second) << "blob " << id << " is in sets " << setOf[id] << " and " << setId;
      EXPECT_TRUE(inRanges(id, std::begin(kReadByTheGame), std::end(kReadByTheGame)))
          << "blob " << id << " (set " << setId << ") is not a board picture";
      if (!always) {
        EXPECT_TRUE(inRanges(id, std::begin(kGameScreenOnly), std::end(kGameScreenOnly)))
            << "blob " << id << " is drawn off the game screen too, but its set " << setId
            << " is loaded only with it";
      }
      EXPECT_GT(b->m_width, 0);
      EXPECT_GT(b->m_height, 0);
      EXPECT_FALSE(b->m_pieces.empty()) << "blob " << id << " shows nothing";
    }
  }
  for (const Range& r : kReadByTheGame)
    for (UInt32 id = r.first; id <= r.last; ++id) EXPECT_TRUE(setOf.count(UInt16(id))) << "blob " << id << " is missing";
  for (Int16 setId : kAlwaysLoadedSets)
    EXPECT_NE(std::find(m_sets.begin(), m_sets.end(), setId), m_sets.end())
        << "set " << setId << " is missing: the game would not start";
}

TEST_F(BoardArtTest, AnimationsShareOneBox) {
  for (const Group& g : kSameBox) {
    const VXBlob* first = vxGetBlob(Int16(g.ranges.front().first));
    ASSERT_NE(first, nullptr) << g.what;
    for (const Range& r : g.ranges)
      for (UInt32 id = r.first; id <= r.last; ++id) {
        const VXBlob* b = vxGetBlob(Int16(id));
        ASSERT_NE(b, nullptr) << g.what << ": " << id;
        EXPECT_EQ(first->m_width, b->m_width) << g.what << ": blob " << id;
        EXPECT_EQ(first->m_height, b->m_height) << g.what << ": blob " << id;
      }
  }
}

// The pictures are drawn at offsets from their tile that the layout table
// fixes; these check that what is drawn there lands where it belongs.
TEST_F(BoardArtTest, PicturesLineUpWithTheirTile) {
  const int cell = vxfLayoutValue(appLayoutTileSize);
  const int hitTop = vxfLayoutValue(appLayoutTileHitTop);
  const VXBlob* tile = vxGetBlob(623);
  ASSERT_NE(tile, nullptr);

  // Every stone fits its cell: no wider than the row pitch, its face on the
  // tapped square.
  for (UInt16 id : {623, 631, 639, 647, 663, 701}) {
    const Ink ink = inkOf(vxGetBlob(Int16(id)));
    EXPECT_GE(ink.x0, 0) << id;
    EXPECT_LE(ink.x1, cell) << id;
    EXPECT_GE(ink.y0, hitTop - 4) << id;
    EXPECT_LE(ink.y1, hitTop + cell + 6) << id;
    EXPECT_NEAR(ink.cx(), cell / 2.0, 2.0) << id;
  }

  // The character stands on the middle of the tile's face: its shadow,
  // drawn at the character's place, centres there.
  const Ink shadow = inkOf(vxGetBlob(615));
  const double groundX = cell / 2.0 + vxfLayoutValue(appLayoutTylerOffsetX);
  const double groundY = hitTop + cell / 2.0 + vxfLayoutValue(appLayoutTylerOffsetY);
  EXPECT_NEAR(shadow.cx(), groundX, 2.0);
  EXPECT_NEAR(shadow.cy(), groundY, 6.0);
  for (UInt16 id = 495; id <= 502; ++id) {
    const Ink body = inkOf(vxGetBlob(Int16(id)));
    EXPECT_NEAR(body.cx(), groundX, 8.0) << "standing pose " << id;
    EXPECT_NEAR(body.y1, groundY, 8.0) << "standing pose " << id << " does not stand on the tile";
  }

  // The dazed stars, drawn 20 px right of and below the character's
  // corner, circle over its head.
  const Ink head = inkOf(vxGetBlob(499));
  for (UInt16 id = 442; id <= 449; ++id) {
    const Ink stars = inkOf(vxGetBlob(Int16(id)));
    EXPECT_NEAR(stars.cx() + 20, head.cx(), 6.0) << id;
    EXPECT_LT(stars.y0 + 20, head.y0) << id;
    EXPECT_LT(stars.y1 + 20, head.y0 + 30) << id;
  }

  // A bonus is drawn entry 95 left of its tile: its box is centred on the
  // stone when it is that much wider on both sides.
  const VXBlob* bonus = vxGetBlob(788);
  EXPECT_EQ(bonus->m_width, tile->m_width + 2 * vxfLayoutValue(appLayoutBonusX));
  // The sparkle is drawn entries 149 and 150 up and left of its tile, and
  // centres on the tapped square.
  const VXBlob* sparkle = vxGetBlob(450);
  EXPECT_NEAR(sparkle->m_width / 2.0 - vxfLayoutValue(149), cell / 2.0, 1.0);
  EXPECT_NEAR(sparkle->m_height / 2.0 - vxfLayoutValue(150), hitTop + cell / 2.0, 4.0);

  // The level-up picture is the big one; the life icon fits the top band.
  EXPECT_GT(vxGetBlob(494)->m_height, 2 * (head.y1 - head.y0));
  EXPECT_LE(vxGetBlob(440)->m_height, 40);
}

// RGBA components of a palette colour.
struct Colour {
  int r, g, b;
};

bool near(const UInt8* p, Colour c, int tolerance) {
  return std::abs(p[0] - c.r) <= tolerance && std::abs(p[1] - c.g) <= tolerance && std::abs(p[2] - c.b) <= tolerance;
}

UInt32 fixedRandom() { return 3; }

// A board of every tile type, drawn by the game's own board, tiles and
// character: each stone shows its colour on its tapped square, and the
// character shows in mid-hop over its tile.
TEST_F(BoardArtTest, BoardOfEveryTileDrawsWhereItIsTapped) {
  vxSetRandomSource(fixedRandom);
  BoardTestHost host;
  host.type = appGameTutorial;
  std::unique_ptr<CAppBoard> board(new CAppBoard(m_app));
  board->setHost(&host);
  board->init();
  board->startLevel(14, 1);
  host.type = appGameStandard;
  // The whole board in view: rows 0 to 11 across the screen.
  board->m_curTopRow = 12;
  setFrameDelta(2);

  struct Cell {
    UInt32 column, row;
    AppCellCode code;
    Int32 bonus;
  };
  std::vector<Cell> cells;
  for (UInt32 r = 0; r < 12; ++r) {
    cells.push_back({0, r, r < 8 ? TILE_PUSH + r : TILE_PLAIN, CAppTile::kNoBonus});
    cells.push_back({1, r, r < 8 ? TILE_POWER_PUSH + r : AppCellCode(TILE_BOUNCE + (r - 8)), CAppTile::kNoBonus});
    cells.push_back({2, r, TILE_BONUS, Int32(r + 1)});
    cells.push_back({6, r, r % 2 ? TILE_SAFE : TILE_PLAIN, CAppTile::kNoBonus});
  }
  const AppCellCode column3[12] = {TILE_BONUS, TILE_BONUS, TILE_BONUS_LIFE, TILE_BONUS_BIG, TILE_BONUS_TIME,
                                   TILE_PLAIN, TILE_PLAIN, TILE_PLAIN, TILE_CRUMBLE, TILE_GAP, TILE_SAFE, TILE_PLAIN};
  const AppCellCode column4[12] = {TILE_BLOCKER, TILE_CRUMBLE, TILE_BOUNCE, TILE_POWER_BOUNCE, TILE_PLAIN,
                                   TILE_PLAIN, TILE_BLOCKER,   TILE_PLAIN,  TILE_SAFE,         TILE_GAP,
                                   TILE_PLAIN, TILE_BLOCKER};
  for (UInt32 r = 0; r < 12; ++r) {
    cells.push_back({3, r, column3[r], r == 0 ? 13 : r == 1 ? 14 : CAppTile::kNoBonus});
    cells.push_back({4, r, column4[r], CAppTile::kNoBonus});
    cells.push_back({5, r, TILE_PLAIN, CAppTile::kNoBonus});
  }
  for (const Cell& c : cells) {
    board->setCell(c.column, c.row, c.code);
    // A fresh tile: a plain one keeps the picture it had.
    board->tile(c.column, c.row)->m_blobID = 0;
    board->tile(c.column, c.row)->setup(Int32(c.code), board->rowX(c.row), board->columnY(c.column), 45, c.bonus);
  }
  // Column 5: tiles falling, a crumble tile breaking and one turning plain,
  // each a few frames in.
  for (UInt32 r = 0; r < 12; ++r) {
    CAppTile* t = board->tile(5, r);
    if (r < 8) {
      const AppCellCode kinds[8] = {TILE_PLAIN, TILE_PUSH, TILE_SAFE, TILE_BOUNCE,
                                    TILE_POWER_BOUNCE, TILE_BLOCKER, TILE_POWER_PUSH, TILE_CRUMBLE};
      t->m_blobID = 0;
      t->setup(Int32(kinds[r]), t->m_x, t->m_y, 45, CAppTile::kNoBonus);
      t->startFall();
    } else if (r == 9) {
      t->setup(TILE_CRUMBLE, t->m_x, t->m_y, 45, CAppTile::kNoBonus);
      t->spend();
    } else if (r == 10) {
      t->setup(TILE_BLOCKER, t->m_x, t->m_y, 45, CAppTile::kNoBonus);
      t->startTransform();
      board->m_blockerTile = t;
    }
    const int frames = r < 8 ? 18 + int(r) * 6 : 14;
    for (int f = 0; f < frames && r < 11; ++f) t->update(2, 0);
  }

  // The character hops from column 3 row 6 towards row 7 (right on screen)
  // and is drawn at the top of its hop, with the blocker below it in front.
  CAppTyler* tyler = board->m_tyler;
  board->m_tylerCol = 3;
  board->m_tylerRow = 6;
  const CAppTile* from = board->tile(3, 6);
  const CAppTile* to = board->tile(3, 7);
  const Int16 offX = Int16(vxfLayoutValue(appLayoutTylerOffsetX));
  const Int16 offY = Int16(vxfLayoutValue(appLayoutTylerOffsetY));
  tyler->setup(Int16(from->m_x - offX), Int16(from->m_y - offY), true, 45);
  tyler->m_invulnerable = false;
  tyler->m_alpha = 255;
  tyler->startMove(0, Int16(to->m_x - offX), Int16(to->m_y - offY), true);
  for (int i = 0; i < 40 && tyler->m_blobID != 535 + 2; ++i) tyler->update();
  ASSERT_EQ(tyler->m_blobID, 535 + 2) << "the hop never reaches its high frame";

  cleanScreen();
  m_graphics->markAllDirty();
  clearFrame();
  board->draw();
  readFrame();
  vxTestWritePNG(std::string(VX_TEST_TMP_DIR) + "/board_art_board.png", kWidth, kHeight, m_frame);

  // Every stone shows its own colour at the lower left of its tapped square
  // (where no symbol stands).
  const Colour plain{0x5f, 0xa8, 0xe8}, push{0xf2, 0xa9, 0x3b}, bounce{0x5e, 0xd1, 0x7a}, block{0x8a, 0x8f, 0xa8},
      safe{0xff, 0xe0, 0x66}, crumble{0xc9, 0x8a, 0x5a};
  const struct {
    UInt32 column, row;
    Colour colour;
  } samples[] = {{0, 9, plain}, {0, 2, push}, {1, 3, push}, {1, 8, bounce}, {1, 9, bounce}, {1, 10, block},
                 {1, 11, crumble}, {6, 1, safe}, {4, 0, block}};
  for (const auto& s : samples) {
    const CAppTile* t = board->tile(s.column, s.row);
    const int x = t->m_x + 12, y = t->m_y + vxfLayoutValue(appLayoutTileHitTop) + 66;
    const UInt8* p = &m_frame[(size_t(y) * kWidth + size_t(x)) * 4];
    EXPECT_TRUE(near(p, s.colour, 70)) << "column " << s.column << " row " << s.row << " shows " << int(p[0]) << ","
                                       << int(p[1]) << "," << int(p[2]);
  }
  // A gap shows the sky through it.
  const CAppTile* gap = board->tile(3, 9);
  const UInt8* hole = &m_frame[(size_t(gap->m_y + 84) * kWidth + size_t(gap->m_x + 43)) * 4];
  EXPECT_LT(hole[0] + hole[1] + hole[2], 30);
  // The character's body shows over the middle of its box, raised off its
  // tile.
  const Colour body{0xff, 0xb3, 0x47};
  bool bodyShown = false;
  for (int y = tyler->m_posY + 60; y < tyler->m_posY + 150; ++y) {
    const UInt8* p = &m_frame[(size_t(y) * kWidth + size_t(tyler->m_posX + 107)) * 4];
    bodyShown = bodyShown || near(p, body, 60);
  }
  EXPECT_TRUE(bodyShown);
  vxSetRandomSource(nullptr);
}

}  // namespace
