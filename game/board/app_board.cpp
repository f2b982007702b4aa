/*
 * Runs the playing field, from building a level to its last falling row. A level is laid out first
 * as tile codes in m_cells, and a tile object for each cell is then built in m_tiles; both arrays
 * share one index and must be changed together. Once init has made the character and its helpers,
 * startLevel sets the board up and update drives it each frame. When a slide ends, update calls
 * onTylerLanded, which scores the cell and applies its tile. That either starts another moveTyler
 * or finishes the chain in endMove. Rows meanwhile crumble upwards from m_bottomRow, and the host
 * is told of scores, completion and game over.
 */
#include "game/board/app_board.h"

#include <cstdio>
#include <cstring>

#include "KOR/vx_data_node.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_graphics.h"
#include "game/app_application.h"
#include "game/board/app_board_host.h"
#include "game/board/app_direction.h"
#include "game/board/app_game_type.h"
#include "game/app_layout_table.h"
#include "game/board/app_random.h"
#include "game/board/app_floating_text_manager.h"
#include "game/board/app_tile.h"
#include "game/board/app_trophy_alert.h"
#include "game/board/app_tyler.h"
#include "KOR/vx_random.h"
#include "VXF/vxf_font_manager.h"
#include "VXF/vxf_metrics.h"
#include "VXF/vxf_resource_manager.h"
#include "game/board/app_values.h"

namespace {

// The tuned tile types, each with its tuning section (the type's name).
struct TunedType {
  AppCellCode code;
  const char* name;
};
// fillTileBag works through this table in order and stops at the size of the bag, so later entries
// are the first to lose out. The order also fixes where each code lies in the bag, so changing it
// changes the levels a given seed yields.
const TunedType kTunedTypes[] = {
    {TILE_PUSH, "TILE_PUSH"},     {TILE_POWER_PUSH, "TILE_POWER_PUSH"}, {TILE_BOUNCE, "TILE_BOUNCE"},
    {TILE_POWER_BOUNCE, "TILE_POWER_BOUNCE"}, {TILE_BLOCKER, "TILE_BLOCKER"}, {TILE_CRUMBLE, "TILE_CRUMBLE"},
    {TILE_GAP, "TILE_GAP"},       {TILE_BONUS, "TILE_BONUS"},
};

// The cluster of feature tiles around the big bonus: type, count and the
// first level that gets the type (plain tiles before it).
struct Feature {
  AppCellCode code;
  UInt32 count;
  UInt16 minLevel;
};
// The counts add up to 16, the value of kFeatureItems, while the cluster has only eight cells
// around its centre. About half the list is therefore dealt in any one level, which varies the
// mix. A count raised here needs kFeatureItems raised too, or the entries at the end are cut off.
const Feature kFeatures[] = {
    {TILE_PUSH, 2, 0},    {TILE_POWER_PUSH, 1, 0}, {TILE_BOUNCE, 3, 0}, {TILE_POWER_BOUNCE, 2, 0},
    {TILE_BLOCKER, 2, 0}, {TILE_CRUMBLE, 3, 6},    {TILE_GAP, 3, 9},
};
constexpr UInt32 kFeatureItems = 16;

// The route tries directions in this order: up first, down last.
const UInt32 kStepOrder[8] = {0, 1, 7, 2, 6, 3, 5, 4};

// Rows 5 to 9 of the tutorial's seven levels, columns 0 to 6.
const UInt8 kTutorialRows[7][5][7] = {
    {{0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}},
    {{21, 0, 21, 21, 0, 21, 21}, {0, 0, 0, 0, 21, 21, 21}, {21, 21, 0, 21, 21, 21, 21},
     {21, 21, 0, 0, 0, 0, 21}, {21, 21, 21, 21, 21, 0, 21}},
    {{21, 21, 21, 2, 4, 21, 21}, {13, 21, 2, 21, 21, 2, 21}, {21, 8, 21, 11, 1, 21, 21},
     {21, 21, 21, 21, 21, 21, 21}, {21, 21, 21, 0, 21, 21, 21}},
    {{21, 21, 17, 17, 21, 17, 21}, {0, 21, 18, 1, 17, 21, 0}, {17, 21, 0, 21, 21, 18, 21},
     {4, 21, 21, 21, 21, 21, 21}, {21, 13, 21, 0, 21, 0, 21}},
    {{21, 0, 0, 0, 0, 0, 21}, {21, 18, 0, 0, 0, 0, 21}, {21, 0, 3, 4, 17, 0, 21},
     {19, 19, 19, 19, 19, 19, 19}, {0, 0, 0, 0, 0, 0, 0}},
    {{20, 20, 20, 20, 18, 20, 19}, {20, 19, 19, 19, 19, 20, 19}, {20, 20, 20, 1, 19, 20, 19},
     {19, 20, 19, 19, 19, 7, 19}, {19, 20, 20, 20, 19, 20, 19}},
    {{0, 0, 21, 21, 21, 21, 21}, {23, 0, 0, 0, 23, 0, 0}, {21, 21, 21, 21, 0, 21, 0},
     {0, 0, 0, 23, 0, 0, 23}, {23, 21, 21, 21, 21, 21, 21}},
};
// The base code of the tutorial's middle rows beyond row 9, by level.
const AppCellCode kTutorialBase[7] = {0, 21, 21, 21, 0, 20, 0};

// Bonus kinds of the last tutorial level's bonus cells.
struct TutorialBonus {
  UInt32 column;
  UInt32 row;
  Int32 kind;
};
// The positions match the cells holding 23 in rows 6, 8 and 9 of the last level's table above.
// buildTutorialLevel joins the two by column and row alone, so a cell moved in one table has to
// move in the other.
const TutorialBonus kTutorialBonuses[] = {{0, 6, 16}, {4, 6, 1}, {3, 8, 9}, {6, 8, 15}, {0, 9, 17}};

constexpr UInt32 kTutorialLevels = 7;
// Levels above this one are generated with the tuning of level 18, though createTiles still picks
// the bonus kinds by the real level.
constexpr UInt16 kMaxTunedLevel = 18;
constexpr UInt32 kGenerationAttempts = 20;
// A route that has not reached the top after this many steps is a dead end;
// so is a cell that keeps being dealt refused codes.
constexpr UInt32 kMaxRouteSteps = 20000;
constexpr UInt32 kMaxDealTries = 64;

// A push carries its direction as an offset from TILE_PUSH, so the whole range up to
// TILE_POWER_PUSH counts as a push. TILE_PUSH itself is both the bare tile kept in the bag and a
// push with offset 0.
bool isPush(AppCellCode code) { return code >= TILE_PUSH && code < TILE_POWER_PUSH; }
bool isPowerPush(AppCellCode code) { return code >= TILE_POWER_PUSH && code < TILE_BOUNCE; }
bool isPlainLike(AppCellCode code) {
  return code == TILE_PLAIN || code == TILE_BLOCKER || code == TILE_CRUMBLE || code == TILE_SAFE ||
         code == TILE_BONUS || code == TILE_BONUS_LIFE || code == TILE_BONUS_BIG || code == TILE_BONUS_TIME;
}
// Bounds a tile type read back from a save before it is used as a cell code; restoredStateValid
// rejects the board when one tile fails.
bool isStoredCode(Int32 code) { return code >= Int32(TILE_PLAIN) && code <= Int32(TILE_BONUS_TIME); }

}  // namespace

CAppBoard::CAppBoard(CVXFObject* parent) : CVXFObject(parent) {
  setName("board");
  // resetFields deletes whatever the tile pointers hold, so they must be null before it runs for
  // the first time.
  for (UInt32 i = 0; i < kCells; ++i) m_tiles[i] = nullptr;
  resetFields();
}

// The board owns the objects deleted here. The host, application, metrics and graphics pointers
// are borrowed and are left alone.
CAppBoard::~CAppBoard() {
  deleteTiles();
  delete m_floatManager;
  delete m_tyler;
  delete m_random;
  delete m_trophyAlert;
}

// Every row count the board takes, from the layout table, a level start or a
// caller, is held to the rows the cell arrays have.
UInt8 CAppBoard::boundedRows(Int32 rows) {
  // The count is clamped before it is narrowed: -1 becomes 0, and 256, which a plain cast to UInt8
  // would turn into 0, becomes kMaxRows.
  if (rows < 0) return 0;
  return UInt8(rows > Int32(kMaxRows) ? kMaxRows : UInt32(rows));
}

// Puts the board back to empty and ready, both for a new object and after a rejected save. The
// multiplier starts at 1 because 0 would wipe out all points. m_nextExtraLife starts at 1 because
// it multiplies the score step in endMove, and 0 would grant a life at the first point.
void CAppBoard::resetFields() {
  deleteTiles();
  std::memset(m_cells, 0, sizeof m_cells);
  std::memset(m_path, 0, sizeof m_path);
  std::memset(m_fruits, 0, sizeof m_fruits);
  std::memset(m_tileBag, 0, sizeof m_tileBag);
  m_tileBagCount = 0;
  m_state = boardReady;
  m_numRows = boundedRows(vxfLayoutValue(appLayoutBoardRows));
  m_curTopRow = UInt8(vxfLayoutValue(appLayoutBoardTopRow));
  m_bottomRow = 0;
  m_scrolling = 0;
  m_gameOver = 0;
  m_tylerCol = 3;
  m_tylerRow = 4;
  m_doubleMove = 0;
  m_hitHead = 0;
  m_destroyTileNum = 0;
  m_destroyTime = 0;
  m_destroyQuick = 0;
  m_runningScore = 0;
  m_moveNumber = 0;
  m_multiplier = 1;
  m_nextExtraLife = 1;
  m_safeAnimTimer = 0;
  m_lastLife = 0;
  m_pendingSound = 0;
  m_pendingVolume = 0;
}

void CAppBoard::deleteTiles() {
  for (UInt32 i = 0; i < kCells; ++i) {
    delete m_tiles[i];
    m_tiles[i] = nullptr;
  }
}

// Looks the application up on demand and keeps it, since the board may be made before it hangs
// below one. Each pointer is tried again while it is null, so methods can call this first and then
// only need to test for null.
void CAppBoard::link() {
  if (!m_app) m_app = static_cast<CVXFApplication*>(findAncestor(vxfKindApplication));
  if (!m_app) return;
  if (!m_metrics) m_metrics = m_app->m_metrics;
  if (!m_graphics) m_graphics = m_app->m_graphics;
}

// Makes only what is missing, so it can be called again to take over a new host. The host has to
// be set before the call, as the character gets it here and the random seed is read from it;
// without one the seed is 0.
VXStatus CAppBoard::init() {
  link();
  if (!m_tyler) m_tyler = new CAppTyler(this);
  m_tyler->setBoard(this);
  m_tyler->setHost(m_host);
  if (!m_floatManager) {
    m_floatManager = new CAppFloatManager(this);
    m_floatManager->init();
  }
  if (!m_random) m_random = new CAppRandom();
  m_random->seed(m_host ? m_host->seed() : 0);
  return vxErrNone;
}

Int32 CAppBoard::gameType() const { return m_host ? m_host->gameType() : appGameStandard; }

// Level building takes its random numbers through here, so one seed gives one level. An added,
// dropped or reordered draw changes the levels that follow from it. The sounds and chain words use
// vxRandom instead and do not disturb this sequence.
UInt32 CAppBoard::draw(Int32 n) {
  if (!m_random) m_random = new CAppRandom();
  return UInt32(m_random->random(n));
}

// Out of range reads as TILE_UNFILLED, and a negative coordinate cast to unsigned is out of range
// as well. Code that treats an unfilled cell as free ground, such as chooseRouteStep, must
// therefore test the bounds itself first.
AppCellCode CAppBoard::cell(UInt32 column, UInt32 row) const {
  return column < kColumns && row < kMaxRows ? m_cells[index(column, row)] : TILE_UNFILLED;
}

UInt8 CAppBoard::pathStamp(UInt32 column, UInt32 row) const {
  return column < kColumns && row < kMaxRows ? m_path[index(column, row)] : 0;
}

CAppTile* CAppBoard::tile(UInt32 column, UInt32 row) const {
  return column < kColumns && row < kMaxRows ? m_tiles[index(column, row)] : nullptr;
}

void CAppBoard::setCell(UInt32 column, UInt32 row, AppCellCode code) {
  if (column < kColumns && row < kMaxRows) m_cells[index(column, row)] = code;
}

// Rows run along x and columns along y. When m_curTopRow equals the number of view rows, row 0
// lies exactly at the board's x; each step up of m_curTopRow moves every row one tile towards
// smaller x.
Int16 CAppBoard::rowX(UInt32 row) const {
  return Int16(vxfLayoutValue(appLayoutBoardX) +
               vxfLayoutValue(appLayoutTileSize) *
                   (Int32(row) - Int32(m_curTopRow) + vxfLayoutValue(appLayoutViewRows)));
}

Int16 CAppBoard::columnY(UInt32 column) const {
  return Int16(vxfLayoutValue(appLayoutBoardY) + vxfLayoutValue(appLayoutTileSize) * Int32(column));
}

// ---------------------------------------------------------------------------
// Level generation

void CAppBoard::clearTileBag() {
  std::memset(m_tileBag, 0, sizeof m_tileBag);
  m_tileBagCount = 0;
}

// A full bag drops the code silently, so a caller cannot count on finding it again.
void CAppBoard::addToBag(AppCellCode code) {
  if (m_tileBagCount < 0) m_tileBagCount = 0;
  if (UInt32(m_tileBagCount) >= kBagSize) return;
  m_tileBag[m_tileBagCount++] = code;
}

void CAppBoard::returnCellToBag(UInt32 column, UInt32 row) {
  AppCellCode code = cell(column, row);
  if (code == TILE_UNFILLED) return;
  // A push goes back bare, so that it is turned for the column it is dealt
  // to next and never points into the board from a side column.
  if (isPush(code)) code = TILE_PUSH;
  if (isPowerPush(code)) code = TILE_POWER_PUSH;
  addToBag(code);
}

// Fills the bag for the middle rows of one level. The count is the number of cells to deal, not
// the number of special tiles, and slots that no tuned type reaches keep the code 0 from the
// clearing. Without a host or tuning values all eight types get a count of zero.
void CAppBoard::fillTileBag(UInt16 level) {
  clearTileBag();
  const Int32 rows = m_numRows;
  // Seven rows are never dealt from the bag: three at the bottom and four at the top. A board of
  // 57 rows has 50 x 7 = 350 cells to deal.
  const Int16 cells = Int16(rows > 7 ? (rows - 7) * Int32(kColumns) : 0);
  m_tileBagCount = cells;

  // Drawn at each fill, even when the result goes unused. Moving the draw into the timed test
  // would shift all later draws and so change the levels of the other game types.
  const UInt32 p = draw(100);
  bool firstLife = level == 5 || level == 10 || level == 15;
  bool firstTime = !firstLife && p < 60 && gameType() == appGameTimed;
  const CAppValues* values = m_host ? m_host->tuningValues() : nullptr;

  UInt32 pos = 0;
  for (const TunedType& type : kTunedTypes) {
    const Int32 base = values ? values->getSectionInt(type.name, "base%", 0) : 0;
    const Int32 adj = values ? values->getSectionInt(type.name, "levelAdj", 0) : 0;
    const Int32 maxValue = values ? values->getSectionInt(type.name, "max", 0) : 0;
    const Int32 minValue = values ? values->getSectionInt(type.name, "min", 0) : 0;
    // The tuned value grows with the level and is held between max and min. It counts against a
    // tenth of the cells: with 350 cells, 100 gives 100 x 35 / 100 = 35 tiles, and 50 gives 17
    // after truncation.
    Int16 v = Int16(Int32(level) * adj + base);
    if (v > maxValue) {
      v = Int16(maxValue);
    } else if (v < minValue) {
      v = Int16(minValue);
    }
    const Int16 n = Int16(Int32(v) * Int32(UInt16(cells / 10)) / 100);
    for (Int16 k = 0; k < n && pos < kBagSize; ++k) {
      AppCellCode code = type.code;
      // Only the first bonus of a bag can become a life or a time bonus, so a bag holds one such
      // tile at most, and none when the tuning yields no bonus tiles. On levels 5, 10 and 15 the
      // life takes the place of the time bonus.
      if (type.code == TILE_BONUS && k == 0) {
        if (firstLife) {
          code = TILE_BONUS_LIFE;
          firstLife = false;
        } else if (firstTime) {
          code = TILE_BONUS_TIME;
          firstTime = false;
        }
      }
      m_tileBag[pos++] = code;
    }
  }
}

// Picks the direction for a dealt push. In an edge zone 5, 6 and 7 are mirrored to 3, 2 and 1 on
// the left, and the reverse on the right; a power push crosses two cells, so its zone is two
// columns wide. One time in three 3, 4 and 5 then turn to 1, 0 and 7. In column 0 a drawn 5 thus
// becomes 3 and may end as 1. Both draws are made in every call.
UInt32 CAppBoard::randomPushDirection(UInt32 column, bool power) {
  UInt32 d = draw(8);
  const bool nearLeft = power ? column < 2 : column == 0;
  const bool nearRight = power ? column > 4 : column == 6;
  if (nearLeft) {
    if (d == 6) d = 2;
    else if (d == 7) d = 1;
    else if (d == 5) d = 3;
  } else if (nearRight) {
    if (d == 2) d = 6;
    else if (d == 3) d = 5;
    else if (d == 1) d = 7;
  }
  if (draw(3) == 0) {
    if (d == 4) d = 0;
    else if (d == 5) d = 7;
    else if (d == 3) d = 1;
  }
  return d;
}

AppCellCode CAppBoard::drawFromBag(UInt32 column) {
  // An empty bag deals plain tiles rather than reading past its count.
  if (m_tileBagCount <= 0) return TILE_PLAIN;
  // The count comes from the number of cells, not from the slots the bag has, so it is held to
  // kBagSize before it serves as an index range.
  const UInt32 count = UInt32(m_tileBagCount) < kBagSize ? UInt32(m_tileBagCount) : kBagSize;
  const UInt32 i = draw(Int32(count));
  AppCellCode code = m_tileBag[i];
  // Pushes lie bare in the bag and get their direction only here, because it depends on the column
  // they are dealt to.
  if (code == TILE_PUSH) {
    code = CAppApplication::rotateDirectionLeft(randomPushDirection(column, false)) + TILE_PUSH;
  } else if (code == TILE_POWER_PUSH) {
    code = CAppApplication::rotateDirectionLeft(randomPushDirection(column, true)) + TILE_POWER_PUSH;
  }
  // Closes the hole so that the live codes stay packed at the front. With five codes and slot 1
  // drawn, three codes move down and slot 4 is reset.
  std::memmove(&m_tileBag[i], &m_tileBag[i + 1], (count - i - 1) * sizeof m_tileBag[0]);
  m_tileBag[count - 1] = TILE_PLAIN;
  m_tileBagCount = Int16(count - 1);
  return code;
}

void CAppBoard::placeFeatureTiles(UInt16 level) {
  if (!(level == 3 || level == 6 || level >= 9)) return;
  const Int32 rows = m_numRows;
  // The cluster needs three middle rows.
  if (rows < 10) return;
  // The centre lies in columns 0 to 5 and in rows 3 to rows - 5, clear of the fixed rows at both
  // ends. On a 20-row board that is rows 3 to 15.
  const Int32 c0 = Int32(draw(6));
  const Int32 r0 = Int32(draw(rows - 7)) + 3;

  AppCellCode items[kFeatureItems];
  UInt32 itemCount = 0;
  for (const Feature& feature : kFeatures) {
    for (UInt32 k = 0; k < feature.count && itemCount < kFeatureItems; ++k) {
      items[itemCount++] = level >= feature.minLevel ? feature.code : TILE_PLAIN;
    }
  }

  // The 3 x 3 block is pushed back inside the board and the middle rows, and still contains the
  // centre. With 20 rows and r0 = 15, a block from row 14 would reach row 16, so it starts at rows
  // - 7 = 13 instead.
  Int32 cs = c0 - 1;
  if (cs < 0) cs = 0;
  if (cs > 4) cs = 4;
  const Int32 rs0 = r0 - 1;
  Int32 rs;
  if (rs0 <= 3) {
    rs = 3;
  } else if (rs0 + 2 < rows - 4) {
    rs = rs0;
  } else {
    rs = rows - 7;
  }
  for (Int32 c = cs; c < cs + 3; ++c) {
    for (Int32 r = rs; r < rs + 3; ++r) {
      if (c == c0 && r == r0) continue;
      // On the first call for an attempt all middle cells are unfilled and this skips nothing. It
      // matters when generateLevel places the cluster again after a failed route: tiles already
      // standing in the centre's column are kept, those in the other two columns are replaced.
      if (c == c0 && cell(UInt32(c), UInt32(r)) != TILE_UNFILLED) continue;
      if (itemCount == 0) continue;
      const UInt32 i = draw(Int32(itemCount));
      setCell(UInt32(c), UInt32(r), items[i]);
      for (UInt32 k = i + 1; k < itemCount; ++k) items[k - 1] = items[k];
      --itemCount;
    }
  }
  setCell(UInt32(c0), UInt32(r0), TILE_BONUS_BIG);
}

// Picks a free step for the route: a weighted draw chooses where in kStepOrder to start, and the
// following directions are tried in turn until one leads to an unfilled or TILE_SAFE cell. From
// level 16 on, the weights favour going straight up more strongly. False means that seven
// directions failed, which ends the attempt.
bool CAppBoard::chooseRouteStep(UInt16 level, Int32 column, Int32 row, Int32* outColumn, Int32* outRow,
                                UInt32* outDirection) {
  const Int32 rows = m_numRows;
  const UInt32 p = draw(100);
  UInt32 i;
  if (gameType() == appGameTimed) {
    if (level < 16) {
      i = p < 70 ? 0 : p < 85 ? 1 : 2;
    } else {
      i = p < 86 ? 0 : p < 93 ? 1 : 2;
    }
  } else if (level < 16) {
    i = p < 50 ? 0 : p < 70 ? 1 : p < 90 ? 2 : p < 95 ? 3 : 4;
  } else {
    i = p < 70 ? 0 : p < 83 ? 1 : p < 96 ? 2 : p < 98 ? 3 : 4;
  }
  // Seven of the eight directions are tried; the one just before the starting point is left out. A
  // draw of 72 on a standard level 4 starts at index 2 and tries 7, 2, 6, 3, 5, 4 and 0, but not
  // 1.
  for (UInt32 tries = 0; tries < 7; ++tries) {
    const UInt32 d = kStepOrder[i];
    i = (i + 1) & 7;
    const Int32 c = column + appDirectionColumnStep(d);
    const Int32 r = row + appDirectionRowStep(d);
    bool accepted = r >= rows - 2;
    if (!accepted && c >= 0 && c < Int32(kColumns) && r >= 0) {
      const AppCellCode code = cell(UInt32(c), UInt32(r));
      accepted = code == TILE_UNFILLED || code == TILE_SAFE;
    }
    if (accepted) {
      *outColumn = c;
      *outRow = r;
      *outDirection = d;
      return true;
    }
  }
  return false;
}

// Deals one route cell, refusing gaps, and blockers too unless they are allowed. On success a cell
// without a stamp gets the next one. On false the cell still holds a refused code, so the caller
// has to give up the attempt.
bool CAppBoard::dealCell(Int32 column, Int32 row, bool allowBlocker, UInt8* stamp) {
  const UInt32 c = UInt32(column);
  const UInt32 r = UInt32(row);
  UInt32 tries = 0;
  for (;;) {
    const AppCellCode code = drawFromBag(c);
    setCell(c, r, code);
    if (code != TILE_GAP && (code != TILE_BLOCKER || allowBlocker)) break;
    // The refused code goes back to the bag, so the mix for the remaining cells is unchanged. If
    // the bag holds little else the loop could go on for ever, hence the limit on tries.
    addToBag(code);
    if (++tries >= kMaxDealTries) return false;
  }
  // A stamp of 0 means that the cell is not on the route, which is why the counter goes from 255
  // to 1. findRespawnCell relies on this to find cells that can be reached. A cell dealt a second
  // time keeps its first stamp.
  UInt8& cellStamp = m_path[index(c, r)];
  if (cellStamp == 0) {
    *stamp = *stamp == 255 ? 1 : UInt8(*stamp + 1);
    cellStamp = *stamp;
  }
  return true;
}

// Walks one way from row 3 to the top rows, dealing tiles as it goes and following them as the
// character would, so that at least one route exists. Returns 0 when it arrives or when there are
// no middle rows, and -1 for a dead end. At the start the cell is normally unfilled: no branch
// moves the position, and the target branch below deals the start cell itself.
Int16 CAppBoard::carveRoute(UInt16 level) {
  const Int32 rows = m_numRows;
  if (rows <= 7) return 0;
  Int32 col = Int32(draw(7));
  Int32 row = 3;
  UInt8 s = 1;
  bool onFilled = false;
  UInt32 streak = 0;
  UInt32 dir = 0;

  for (UInt32 steps = 0; row < rows - 4; ++steps) {
    if (steps >= kMaxRouteSteps) return -1;
    const AppCellCode code = cell(UInt32(col), UInt32(row));
    Int32 nc = col;
    Int32 nr = row;
    auto stampPassed = [&](Int32 c, Int32 r) {
      if (c >= 0 && c < Int32(kColumns) && r >= 0 && r < Int32(kMaxRows) && m_path[index(UInt32(c), UInt32(r))] == 0) {
        m_path[index(UInt32(c), UInt32(r))] = 1;
      }
    };
    // Following tiles that were already standing could lead round a ring, for instance two pushes
    // pointing at each other. On codes 1 to 16 found standing, or after more than ten standing
    // cells in a row, the route therefore takes a free step instead.
    if ((onFilled && ((code >= 1 && code <= 16) || streak > 10)) || isPlainLike(code)) {
      if (!chooseRouteStep(level, col, row, &nc, &nr, &dir)) return -1;
    } else if (isPush(code) || isPowerPush(code)) {
      const UInt32 k = isPush(code) ? code - TILE_PUSH : code - TILE_POWER_PUSH;
      dir = CAppApplication::rotateDirectionLeft(k);
      nc = col + appDirectionColumnStep(dir);
      nr = row + appDirectionRowStep(dir);
      // A power push or power bounce carries two cells. The cell jumped over is stamped as part of
      // the route, but it is not dealt, so it may still become any tile later.
      if (isPowerPush(code)) {
        stampPassed(nc, nr);
        nc += appDirectionColumnStep(dir);
        nr += appDirectionRowStep(dir);
      }
    } else if (code == TILE_BOUNCE || code == TILE_POWER_BOUNCE) {
      // A bounce keeps the direction of the step that led here, so dir has to survive from one
      // pass of the loop to the next.
      nc = col + appDirectionColumnStep(dir);
      nr = row + appDirectionRowStep(dir);
      if (code == TILE_POWER_BOUNCE) {
        stampPassed(nc, nr);
        nc += appDirectionColumnStep(dir);
        nr += appDirectionRowStep(dir);
      }
    }

    const bool currentBounces = code == TILE_BOUNCE || code == TILE_POWER_BOUNCE;
    bool redeal = false;
    if (nc < 0 || nc >= Int32(kColumns) || nr < 0) {
      // A step below row 0 leaves the board as surely as one off its sides.
      redeal = true;
    } else if (nr >= Int32(kMaxRows) || nr >= rows) {
      // Past the last row: the route has reached the top.
      return 0;
    } else {
      const AppCellCode target = cell(UInt32(nc), UInt32(nr));
      if (target == TILE_GAP) {
        redeal = true;
      } else if (target == TILE_CRUMBLE) {
        // When the current cell carries the newest stamp it can simply be dealt again to lead
        // elsewhere. From an older cell the route stays as it is, and the crumbling tile in its
        // way is turned into a plain one.
        if (m_path[index(UInt32(col), UInt32(row))] >= s) {
          redeal = true;
        } else {
          setCell(UInt32(nc), UInt32(nr), TILE_PLAIN);
          col = nc;
          row = nr;
          onFilled = true;
          ++streak;
        }
      } else if (target == TILE_UNFILLED) {
        // A blocker may be dealt only behind a bounce, because moveTyler stops a walking character
        // at a blocker but lets a bouncing one land on it.
        if (!dealCell(nc, nr, currentBounces, &s)) return -1;
        col = nc;
        row = nr;
        onFilled = false;
        streak = 0;
      } else {
        col = nc;
        row = nr;
        onFilled = true;
        ++streak;
      }
    }
    // The current tile leads off the board or into a gap, so it is swapped for another from the
    // bag. The position does not change, and the next pass follows the new tile.
    if (redeal) {
      returnCellToBag(UInt32(col), UInt32(row));
      setCell(UInt32(col), UInt32(row), TILE_UNFILLED);
      if (!dealCell(col, row, false, &s)) return -1;
      onFilled = false;
      streak = 0;
    }
  }
  return 0;
}

// Builds the codes of a generated level. With 20 rows, rows 0 to 2 and 16 to 19 become TILE_SAFE,
// and rows 3 to 15 hold the route, the feature cluster and the fill. startLevel must have set the
// row count and the seed before.
void CAppBoard::generateLevel(UInt16 level) {
  const UInt32 rows = boundedRows(m_numRows);
  for (UInt32 r = 0; r < rows; ++r) {
    if (r <= 2 || r + 4 >= rows) {
      for (UInt32 c = 0; c < kColumns; ++c) setCell(c, r, TILE_SAFE);
    }
  }
  const UInt16 tunedLevel = level < kMaxTunedLevel ? level : kMaxTunedLevel;
  Int16 result = -1;
  // Each attempt starts from a full bag and unfilled, unstamped middle rows; leftovers of a failed
  // route would otherwise distort the next one. The random sequence runs on, so attempts differ
  // and yet repeat from the same seed.
  for (UInt32 attempt = 0; attempt < kGenerationAttempts && result != 0; ++attempt) {
    fillTileBag(tunedLevel);
    for (UInt32 r = 3; r + 4 < rows; ++r) {
      for (UInt32 c = 0; c < kColumns; ++c) {
        setCell(c, r, TILE_UNFILLED);
        m_path[index(c, r)] = 0;
      }
    }
    placeFeatureTiles(tunedLevel);
    result = carveRoute(tunedLevel);
  }
  // After the last failed attempt its partial route stays on the board. The cluster is placed once
  // more over it, and the loop below fills the rest, so the level is complete even without a
  // finished route.
  if (result != 0) placeFeatureTiles(tunedLevel);
  for (UInt32 r = 3; r + 4 < rows; ++r) {
    for (UInt32 c = 0; c < kColumns; ++c) {
      if (cell(c, r) == TILE_UNFILLED) setCell(c, r, drawFromBag(c));
    }
  }
}

// ---------------------------------------------------------------------------
// Level start

void CAppBoard::createTiles(UInt8 slideTime, UInt16 level) {
  link();
  const Int32 width = m_graphics ? m_graphics->getScreenWidth() : vxfLayoutValue(appLayoutScreenWidth);
  const Int32 size = vxfLayoutValue(appLayoutTileSize);
  const Int32 startX = width - size * vxfLayoutValue(appLayoutBoardTopRow);
  // Bonus tiers widen and climb with the level; from level 16 on all ten.
  Int32 lo = Int32(0.6 * double(level) - 1.0) - 1;
  if (lo < 0) lo = 0;
  if (lo > 9) lo = 9;
  if (level > 15) lo = 0;
  Int32 hi = Int32(0.6 * double(level) + 2.0);
  if (hi > 9) hi = 9;
  for (UInt32 r = 0; r < m_numRows; ++r) {
    for (UInt32 c = 0; c < kColumns; ++c) {
      const AppCellCode code = cell(c, r);
      Int32 bonus = CAppTile::kNoBonus;
      if (code == TILE_BONUS) {
        // At level 8, lo is int(3.8) - 1 = 2 and hi is int(6.8) = 6, which gives kinds 21 to 25.
        // At level 16 and above the range is 19 to 28.
        bonus = 19 + lo + Int32(draw(hi + 1 - lo));
      } else if (code == TILE_BONUS_LIFE) {
        bonus = 16;
      } else if (code == TILE_BONUS_BIG) {
        bonus = 17;
      } else if (code == TILE_BONUS_TIME) {
        bonus = 15;
      }
      CAppTile*& t = m_tiles[index(c, r)];
      delete t;
      t = new CAppTile(this);
      // The tiles start at a position counted from the right of the screen; startLevel then slides
      // them to rowX. The kind is fixed here and stays with the tile, not with the cell code.
      t->setup(Int32(code), Int16(startX + Int32(r) * size), columnY(c), slideTime, bonus);
    }
  }
}

// Builds a tutorial level from the fixed tables, with no random draws. Rows 0 to 4 and the last
// four are TILE_SAFE, rows 5 to 9 come from the level's table, and middle rows beyond them repeat
// one base code. The level number is read from the host.
void CAppBoard::buildTutorialLevel() {
  const UInt16 level = m_host ? m_host->level() : 1;
  const UInt32 rows = m_numRows;
  for (UInt32 r = 0; r < rows; ++r) {
    if (r <= 4 || r + 4 >= rows) {
      for (UInt32 c = 0; c < kColumns; ++c) setCell(c, r, TILE_SAFE);
    }
  }
  const bool known = level >= 1 && level <= kTutorialLevels;
  if (rows > 9) {
    for (UInt32 r = 5; r + 5 <= rows; ++r) {
      for (UInt32 c = 0; c < kColumns; ++c) {
        // There is no carved route here, so all middle cells are stamped and findRespawnCell may
        // choose among them.
        m_path[index(c, r)] = 1;
        if (known) setCell(c, r, kTutorialBase[level - 1]);
      }
    }
    if (known) {
      for (UInt32 r = 5; r <= 9 && r + 5 <= rows; ++r) {
        for (UInt32 c = 0; c < kColumns; ++c) setCell(c, r, kTutorialRows[level - 1][r - 5][c]);
      }
    }
  }
  for (UInt32 r = 0; r < rows; ++r) {
    for (UInt32 c = 0; c < kColumns; ++c) {
      Int32 bonus = CAppTile::kNoBonus;
      if (level == kTutorialLevels) {
        for (const TutorialBonus& b : kTutorialBonuses) {
          if (b.column == c && b.row == r) bonus = b.kind;
        }
      }
      AppCellCode code = cell(c, r);
      // Cells a level outside the seven leaves unfilled stand as plain tiles.
      if (code == TILE_UNFILLED) {
        code = TILE_PLAIN;
        setCell(c, r, code);
      }
      CAppTile*& t = m_tiles[index(c, r)];
      delete t;
      t = new CAppTile(this);
      t->setup(Int32(code), Int16(vxfLayoutValue(appLayoutBoardX) + Int32(r) * vxfLayoutValue(appLayoutTileSize)),
               columnY(c), 45, bonus);
    }
  }
}

// Gives the tiles of the end rows staggered start delays, so that the shimmer sweeps across the
// columns. Row 1, column 2 waits 30 - 5 + 20 = 45. When the bottom rows were included, the two top
// rows start from 15 instead of 30. Rows out of reach of the view are left out.
void CAppBoard::startSafeShimmer() {
  Int32 b = 30;
  if (m_bottomRow < 4) {
    for (UInt32 r = 0; r < 3; ++r) {
      for (UInt32 c = 0; c < kColumns; ++c) {
        CAppTile* t = tile(c, r);
        if (!t) continue;
        t->m_animTimer = 30 - 5 * Int32(r) + 10 * Int32(c);
        t->m_animMode = appAnimWaiting;
      }
    }
    b = 15;
  }
  if (m_numRows >= 2 && Int32(m_numRows) - 2 <= Int32(m_curTopRow)) {
    for (UInt32 c = 0; c < kColumns; ++c) {
      if (CAppTile* t = tile(c, m_numRows - 1u)) {
        t->m_animTimer = b + 10 * Int32(c);
        t->m_animMode = appAnimWaiting;
      }
      if (CAppTile* t = tile(c, m_numRows - 2u)) {
        t->m_animTimer = b - 5 + 10 * Int32(c);
        t->m_animMode = appAnimWaiting;
      }
    }
  }
}

// Starts a level; the order matters. The generator is seeded before anything is drawn, the old
// tiles go before new cells are laid, the codes exist before their tiles, and the character is set
// up last because it takes its position from a tile.
void CAppBoard::startLevel(UInt8 rows, UInt16 level) {
  link();
  const Int32 g = gameType();
  if (m_graphics) m_graphics->markAllDirty();
  if (!m_random) m_random = new CAppRandom();
  // Level n of a game draws from the game's seed plus n - 1: each level of a
  // game differs from the others and comes back the same from the seed.
  m_random->seed((m_host ? m_host->seed() : 0) + UInt32(level) - 1u);

  m_scrolling = 0;
  m_numRows = boundedRows(rows);
  m_destroyTileNum = 0;
  m_destroyQuick = 0;
  m_bottomRow = 0;
  m_curTopRow = UInt8(vxfLayoutValue(appLayoutBoardTopRow));
  // A timed game leaves m_tylerCol alone, so the character enters in the column it had before. It
  // also begins in boardReady, and update opens play once the rows have slid in.
  if (g == appGameTimed) {
    m_state = boardReady;
    m_tylerRow = 2;
  } else {
    m_tylerCol = 3;
    m_state = boardInPlay;
    m_tylerRow = g == appGameTutorial ? 3 : 2;
  }
  if (m_tylerCol >= kColumns) m_tylerCol = 3;

  deleteTiles();
  std::memset(m_path, 0, sizeof m_path);
  for (UInt32 i = 0; i < kCells; ++i) m_cells[i] = TILE_UNFILLED;

  if (g == appGameTimed) {
    // Slides get shorter as the level rises, from 45 down to 30: level 5 gives 40, and level 15
    // and above give 30. The character gets the same time further down, so that it keeps pace with
    // its tile.
    const Int32 d = 45 - Int32(level) > 30 ? 45 - Int32(level) : 30;
    generateLevel(level);
    createTiles(UInt8(d), level);
  } else if (g == appGameTutorial) {
    buildTutorialLevel();
  } else {
    generateLevel(level);
    createTiles(45, level);
  }

  if (m_tyler) {
    const UInt8 d = g == appGameTimed ? UInt8(45 - Int32(level) > 30 ? 45 - Int32(level) : 30) : 45;
    const CAppTile* t = tile(m_tylerCol, m_tylerRow);
    const Int16 x = Int16((t ? t->m_x : 0) - vxfLayoutValue(appLayoutTylerOffsetX));
    m_tyler->setup(x, tylerY(m_tylerCol, m_tylerRow), g != appGameTimed, d);
  }

  // The view: the first twelve rows fill the screen and every standing row
  // slides to its place.
  const Int32 viewRows = vxfLayoutValue(appLayoutViewRows);
  if (Int32(m_curTopRow) < viewRows) m_curTopRow = UInt8(viewRows);
  for (UInt32 r = m_bottomRow; r < m_numRows; ++r) {
    for (UInt32 c = 0; c < kColumns; ++c) {
      if (CAppTile* t = tile(c, r)) t->startSlide(rowX(r));
    }
  }

  // The character rides in with its row: set up where the tile stands now,
  // moving to where it slides.
  if (m_tyler) m_tyler->startMove(UInt32(m_tyler->m_direction), tylerX(m_tylerCol, m_tylerRow), tylerY(m_tylerCol, m_tylerRow), false);

  startSafeShimmer();
  m_safeAnimTimer = 500;

  if (m_host) {
    const Int32 reached = Int32(level) - Int32(m_host->startLevel());
    // Only a trophy still at 0 is set. One that was awarded or already announced is left as it is,
    // so it is not shown twice.
    auto award = [this](UInt32 trophy) {
      if (m_host->trophy(trophy) == 0) m_host->setTrophy(trophy, 1);
    };
    if (g == appGameStandard || g == appGameAutoMove) {
      if (reached == 2) award(4);
      if (reached == 16) award(5);
    } else if (g == appGameTimed && reached == 2) {
      award(7);
    }
  }
  std::memset(m_fruits, 0, sizeof m_fruits);
  // m_lastLife still describes the start of the previous level here, so this test must come before
  // the assignment below. Trophy 1 is given when that level was begun with no lives in reserve and
  // no life was won since, as a won life clears the flag.
  if (g != appGameTutorial && m_lastLife && m_host && m_host->trophy(1) == 0) m_host->setTrophy(1, 1);
  m_lastLife = m_tyler && m_tyler->m_numLives == 0;

  if (m_host) {
    if (g == appGameTimed) {
      m_host->playEffect(4049, 150, 0);
    } else if (g == appGameStandard || g == appGameAutoMove) {
      m_host->playEffect(Int32(level) - Int32(m_host->startLevel()) == 1 ? 4044 : 4045, 150, 0);
    }
  }
}

// ---------------------------------------------------------------------------
// Saved state

bool CAppBoard::restoredStateValid() const {
  // Checks a restored board before its numbers serve as indices. A board with no rows is accepted
  // early, as it has neither tiles nor a character row to check. Seven crumbled tiles are allowed,
  // since that is the count while update waits to move to the next row, and 30 is the cap
  // onTylerLanded puts on the chain.
  if (m_numRows > kMaxRows) return false;
  if (m_state < boardReady || m_state > boardCollapsing) return false;
  if (m_tylerCol >= kColumns) return false;
  if (m_destroyTileNum > kColumns) return false;
  if (m_moveNumber > 30) return false;
  if (m_numRows == 0) return true;
  if (m_tylerRow >= m_numRows) return false;
  if (m_bottomRow > m_numRows) return false;
  if (m_curTopRow > m_numRows + Int32(vxfLayoutValue(appLayoutViewRows))) return false;
  for (UInt32 r = 0; r < m_numRows; ++r) {
    for (UInt32 c = 0; c < kColumns; ++c) {
      const CAppTile* t = tile(c, r);
      if (!t || !isStoredCode(t->m_type)) return false;
      if (t->m_bonus < 1 || t->m_bonus > CAppTile::kNoBonus) return false;
      if (t->m_state < appTileNormal || t->m_state > appTileTransforming) return false;
      if (t->m_direction < 0 || t->m_direction > 7) return false;
      if (t->m_stepAnimTime == 0 || t->m_stepAnimTime > 1000) return false;
    }
  }
  return true;
}

// One routine both reads and writes, so each key and its default are given once; renaming a key
// makes older saves fall back to the default. The row count has to be exchanged before the tiles,
// because it decides how many are walked.
VXStatus CAppBoard::serialise(VXDataNode* node) {
  link();
  if (!node) return vxErrFailed;
  const bool reading = node->direction() == VXDataNode::kRead;

  if (reading) {
    m_state = boardReady;
    node->exchangeI32("m_state", &m_state, boardReady, 0);
  } else {
    const Int32 state = m_state;
    node->writeValue("m_state", 4, VXDataNode::kKindI32, &state, 0);
  }
  node->exchangeU8("m_numRows", &m_numRows, UInt8(vxfLayoutValue(appLayoutBoardRows)), 0);
  node->exchangeU8("m_curTopRow", &m_curTopRow, UInt8(vxfLayoutValue(appLayoutBoardTopRow)), 0);
  node->exchangeU8("m_bottomRow", &m_bottomRow, 0, 0);
  node->exchangeBool("m_scrolling", &m_scrolling, 0, 0);
  node->exchangeBool("m_gameOver", &m_gameOver, 0, 0);
  node->exchangeU8("m_tylerCol", &m_tylerCol, 3, 0);
  node->exchangeU8("m_tylerRow", &m_tylerRow, 2, 0);
  node->exchangeBool("m_doubleMove", &m_doubleMove, 0, 0);
  node->exchangeBool("m_hitHead", &m_hitHead, 0, 0);
  node->exchangeU8("m_destroyTileNum", &m_destroyTileNum, 0, 0);
  node->exchangeU32("m_destroyTime", &m_destroyTime, 0, 0);
  node->exchangeBool("m_destroyQuick", &m_destroyQuick, 0, 0);
  node->exchangeU16("m_runningScore", &m_runningScore, 0, 0);
  node->exchangeU8("m_moveNumber", &m_moveNumber, 0, 0);
  node->exchangeU8("m_nextExtraLife", &m_nextExtraLife, 1, 0);
  node->exchangeI32("m_safeAnimTimer", &m_safeAnimTimer, 0, 0);

  char key[32];
  for (UInt32 r = 0; r < kMaxRows; ++r) {
    for (UInt32 c = 0; c < kColumns; ++c) {
      std::snprintf(key, sizeof key, "m_path_%u_%u", unsigned(c), unsigned(r));
      node->exchangeU8(key, &m_path[index(c, r)], 0, 0);
    }
  }
  for (UInt32 i = 0; i < kFruitKinds; ++i) {
    std::snprintf(key, sizeof key, "m_fruits_%u", unsigned(i));
    node->exchangeBool(key, &m_fruits[i], 0, 0);
  }
  node->exchangeBool("m_lastLife", &m_lastLife, 0, 0);

  // A stored row count past the board's size cannot be walked.
  const bool rowsFit = m_numRows <= kMaxRows;
  // The saved board may have another row count, so the present tiles are dropped and made anew
  // from the data.
  if (reading) deleteTiles();
  if (rowsFit) {
    for (UInt32 r = 0; r < m_numRows; ++r) {
      for (UInt32 c = 0; c < kColumns; ++c) {
        CAppTile*& t = m_tiles[index(c, r)];
        if (!t) {
          t = new CAppTile(this);
          t->setup(0, 0, 0, 45, CAppTile::kNoBonus);
        }
        t->setName("tile");
        // The child number is row x 7 + column, so column 2 in row 3 is child 23. The cell codes
        // are not stored; the next line takes them from the tile types.
        t->serialiseChild(node, Int32(r * kColumns + c));
        m_cells[index(c, r)] = AppCellCode(t->m_type);
      }
    }
  }

  VXStatus tylerStatus = vxErrNone;
  if (m_tyler) tylerStatus = m_tyler->serialiseChild(node, 0);

  if (reading) {
    m_multiplier = 1;
    // The tile this pointed to was deleted above, so it may not be kept.
    m_blockerTile = nullptr;
    m_pendingSound = 0;
    m_pendingVolume = 0;
    m_tileBagCount = 0;
    // A board that fails the checks is not used in part: it goes back to empty, the character gets
    // two lives, and the caller learns of it from the status.
    if (!rowsFit || !restoredStateValid() || tylerStatus < 0) {
      resetFields();
      if (m_tyler) {
        m_tyler->setup(0, 0, true, 45);
        m_tyler->m_numLives = 2;
      }
      return vxErrCheckMismatch;
    }
    for (UInt32 r = m_bottomRow; r < m_numRows; ++r) {
      for (UInt32 c = 0; c < kColumns; ++c) {
        if (CAppTile* t = tile(c, r)) t->setPosition(rowX(r), columnY(c));
      }
    }
  }
  return vxErrNone;
}

// ---------------------------------------------------------------------------
// Moves and tile effects

void CAppBoard::award(UInt32 trophy) {
  if (m_host && m_host->trophy(trophy) == 0) m_host->setTrophy(trophy, 1);
}

void CAppBoard::playEffect(UInt16 id, UInt16 volume, UInt16 note) {
  if (m_host) m_host->playEffect(id, volume, note);
}

void CAppBoard::keepFramesFast() {
  if (m_app) m_app->m_fastFrameCount = 0;
}

// Uses where the tile will come to rest, not where it is now. A character sent to a tile that is
// still sliding therefore ends up on it.
Int16 CAppBoard::tylerX(UInt32 column, UInt32 row) const {
  const CAppTile* t = tile(column, row);
  const Int32 x = t ? t->m_slideTargetX : rowX(row);
  return Int16(x - vxfLayoutValue(appLayoutTylerOffsetX));
}

Int16 CAppBoard::tylerY(UInt32 column, UInt32 row) const {
  const CAppTile* t = tile(column, row);
  const Int32 y = t ? t->m_y : columnY(column);
  return Int16(y - vxfLayoutValue(appLayoutTylerOffsetY));
}

// A missing tile counts as fallen, so nothing can stand on it.
bool CAppBoard::tileFallen(UInt32 column, UInt32 row) const {
  const CAppTile* t = tile(column, row);
  return !t || t->m_state == appTileFalling || t->m_state == appTileGone;
}

// Tries one step. It is refused while something still slides, outside play, and while the
// character is dazed, falling or lost. Steps set m_scrolling, which holds back further moves until
// update sees the motion end and calls onTylerLanded. A player's step spends the tile being left;
// steps forced by a tile pass false, because applyTile has dealt with the tile already.
bool CAppBoard::moveTyler(UInt32 d, bool fromPlayer) {
  if (!m_tyler) return false;
  if (m_scrolling || m_gameOver || m_state != boardInPlay) return false;
  if (m_tyler->m_state == appTylerDazed || m_tyler->m_state == appTylerFalling || m_tyler->m_state == appTylerLost) {
    return false;
  }
  if (fromPlayer && !m_tyler->m_flying) spendTile();
  m_pendingSound = 0;
  m_pendingVolume = 128;

  const Int32 dc = appDirectionColumnStep(d);
  const Int32 dr = appDirectionRowStep(d);
  Int32 c = Int32(m_tylerCol) + dc;
  const Int32 r = Int32(m_tylerRow) + dr;

  if (dr < 0 && m_tylerRow == 0) {
    m_tyler->startBounce(CAppApplication::rotateDirectionRight(d));
    m_scrolling = 1;
    return false;
  }
  // The target row has already crumbled. The character still moves there, held to the board's
  // columns, and onTylerLanded then lets it fall. The test above has ruled out a negative row, so
  // the narrowing is exact.
  if (r < Int32(m_bottomRow)) {
    if (c < 0) c = 0;
    if (c > 6) c = 6;
    m_tylerCol = UInt8(c);
    m_tylerRow = UInt8(r);
    m_tyler->startMove(d, tylerX(m_tylerCol, m_tylerRow), tylerY(m_tylerCol, m_tylerRow), true);
    m_scrolling = 1;
    return false;
  }
  if (c < 0 || c > 6) {
    // The stored cell stays the last one on the board; only the picture is sent past the edge.
    moveTylerOffBoard(d, c, r);
    return true;
  }
  // A step past the last row has nowhere to land: it is a bump, as at row 0.
  if (r >= Int32(m_numRows)) {
    m_tyler->startBounce(CAppApplication::rotateDirectionRight(d));
    m_scrolling = 1;
    return false;
  }
  const AppCellCode target = cell(UInt32(c), UInt32(r));
  // A character that is flying, invulnerable or bouncing goes onto the blocker. Otherwise it
  // bumps, and m_hitHead makes endMove daze it.
  if (target == TILE_BLOCKER && !m_tyler->m_flying && !m_tyler->m_invulnerable && !m_tyler->m_bouncing) {
    m_hitHead = 1;
    m_tyler->startBounce(CAppApplication::rotateDirectionRight(d));
    m_scrolling = 1;
    playEffect(4035, 128);
    return true;
  }
  // A step into a hole moves the character without scrolling the view after it. While powering or
  // flying it takes the normal way below and passes over.
  if ((target == TILE_GAP || target == TILE_BROKEN) && !m_tyler->m_powering && !m_tyler->m_flying) {
    m_tylerCol = UInt8(c);
    m_tylerRow = UInt8(r);
    moveTylerToCell(d, true);
    m_scrolling = 1;
    return true;
  }
  // The view must scroll before the character is sent off: scrollView sets the slide targets that
  // tylerX reads, and it does nothing once m_scrolling is set.
  if (dr > 0) scrollView(true, false);
  if (dr < 0) scrollView(false, false);
  m_tylerCol = UInt8(c);
  m_tylerRow = UInt8(r);
  moveTylerToCell(d, true);
  m_scrolling = 1;
  return true;
}

void CAppBoard::moveTylerToCell(UInt32 d, bool animate) {
  if (m_tyler) m_tyler->startMove(d, tylerX(m_tylerCol, m_tylerRow), tylerY(m_tylerCol, m_tylerRow), animate);
}

// Keeps the x of the present row and places y one tile beyond the first or last column. A row
// below 0 is treated as row 0.
void CAppBoard::moveTylerOffBoard(UInt32 d, Int32 column, Int32 row) {
  if (!m_tyler) return;
  const Int16 x = tylerX(m_tylerCol, m_tylerRow);
  const UInt32 r = row < 0 ? 0 : UInt32(row);
  Int32 y = tylerY(m_tylerCol, r);
  const Int32 size = vxfLayoutValue(appLayoutTileSize);
  if (column < 0) y -= size;
  if (column > 6) y += size;
  m_tyler->startMove(d, x, Int16(y), true);
}

void CAppBoard::spendTile() {
  CAppTile* t = tile(m_tylerCol, m_tylerRow);
  if (!t) return;
  if (cell(m_tylerCol, m_tylerRow) == TILE_CRUMBLE) playEffect(4051, 50);
  t->spend();
  AppCellCode code = AppCellCode(t->m_type);
  // A blocker that is turning keeps its type until the change is over, but its cell already counts
  // as plain, so it no longer stops a step.
  if (t->m_type == Int32(TILE_BLOCKER) && t->m_state == appTileTransforming) code = TILE_PLAIN;
  setCell(m_tylerCol, m_tylerRow, code);
}

void CAppBoard::playLandingSound() {
  if (m_pendingSound) {
    playEffect(m_pendingSound, m_pendingVolume, m_moveNumber);
  } else {
    playEffect(UInt16(4029 + vxRandom(3)), 128, m_moveNumber);
  }
}

// Carries out the effect of the tile just landed on. onTylerLanded calls it only when the tile has
// not fallen. Tiles that end the move call land; pushes and bounces call moveTyler again, so a
// chain runs on over several frames and not in a loop here.
void CAppBoard::applyTile() {
  if (!m_tyler) return;
  CAppTile* t = tile(m_tylerCol, m_tylerRow);
  const UInt32 d = CAppApplication::rotateDirectionLeft(UInt32(m_tyler->m_direction));
  const AppCellCode code = cell(m_tylerCol, m_tylerRow);
  if (isPush(code) || isPowerPush(code)) {
    const bool power = isPowerPush(code);
    m_pendingSound = power ? 4018 : 4017;
    m_pendingVolume = 100;
    // The direction is read before spendTile, which may change the tile's type and the cell code.
    const UInt32 k = t ? UInt32(t->m_direction) & 7 : (code - (power ? TILE_POWER_PUSH : TILE_PUSH));
    spendTile();
    m_tyler->m_bouncing = 1;
    playLandingSound();
    if (power) {
      // m_doubleMove makes the next landing a mere halfway point: onTylerLanded then repeats the
      // step instead of applying the tile there.
      m_doubleMove = 1;
      if (m_tyler->m_powering) m_tyler->m_needToLand = 1;
      m_tyler->m_powering = 1;
    }
    moveTyler(CAppApplication::rotateDirectionLeft(k), false);
    return;
  }
  switch (code) {
    case TILE_PLAIN:
    case TILE_SAFE:
    case TILE_BONUS:
    case TILE_BONUS_LIFE:
    case TILE_BONUS_BIG:
    case TILE_BONUS_TIME:
      m_tyler->land();
      playLandingSound();
      break;
    case TILE_BOUNCE:
    case TILE_POWER_BOUNCE: {
      const bool power = code == TILE_POWER_BOUNCE;
      m_pendingSound = power ? 4016 : 4015;
      if (t) {
        t->spend();
        setCell(m_tylerCol, m_tylerRow, AppCellCode(t->m_type));
      }
      m_tyler->m_bouncing = 1;
      playEffect(m_pendingSound, m_pendingVolume, m_moveNumber);
      if (power) {
        m_doubleMove = 1;
        if (m_tyler->m_powering) m_tyler->m_needToLand = 1;
        m_tyler->m_powering = 1;
      }
      moveTyler(d, false);
      break;
    }
    case TILE_BLOCKER:
      m_tyler->land();
      if (t) t->startTransform();
      playEffect(4053, 64);
      // Remembered so that draw can add the sparkle; update forgets it when the tile is back to
      // normal.
      m_blockerTile = t;
      break;
    case TILE_CRUMBLE:
      playLandingSound();
      m_tyler->land();
      break;
    case TILE_BROKEN:
    case TILE_GAP:
      if (code == TILE_BROKEN && gameType() != appGameTutorial) award(10);
      // An invulnerable character, as it is just after a respawn, lands on the hole instead of
      // falling.
      if (m_tyler->m_invulnerable) {
        m_tyler->land();
        playLandingSound();
      } else {
        m_hitHead = 0;
        m_tyler->startFall();
      }
      break;
    default:
      break;
  }
}

// Settles one finished step. Points and bonuses are taken first and also at the halfway cell of a
// double move, with the multiplier as it stood before this landing. Then the tile acts, and the
// outcome decides whether the chain ends or grows.
void CAppBoard::onTylerLanded() {
  if (!m_tyler) return;
  CAppTile* t = tile(m_tylerCol, m_tylerRow);
  // Scoring side.
  if (t) {
    const UInt16 points = (m_tyler->m_powering || m_tyler->m_flying) ? t->m_poweredPoints : t->m_points;
    const UInt16 p = UInt16(UInt32(points) * m_multiplier);
    m_runningScore = UInt16(m_runningScore + p);
    addScore(p);
    if (t->m_bonus != CAppTile::kNoBonus) collectBonus();
  }
  // Effect side.
  const UInt32 d = CAppApplication::rotateDirectionLeft(UInt32(m_tyler->m_direction));
  bool counts = false;
  if (!m_doubleMove) {
    if (!tileFallen(m_tylerCol, m_tylerRow)) {
      m_tyler->m_bouncing = 0;
      applyTile();
      counts = true;
    } else {
      m_tyler->startFall();
    }
  } else {
    if (cell(m_tylerCol, m_tylerRow) == TILE_BLOCKER) playEffect(4043, 256);
    if (m_tyler->m_powering) m_tyler->m_needToLand = 1;
    m_tyler->m_powering = 0;
    m_doubleMove = 0;
    moveTyler(d, false);
    if (vxRandom(20) == 0) playEffect(UInt16(4037 + vxRandom(6)), 128);
  }
  if (m_tyler->m_state == appTylerStanding) {
    endMove();
  } else if (counts && m_tyler->m_state != appTylerFalling) {
    // The chain: the first two landings count once, then 3, 5, 7 ... 30.
    if (m_moveNumber < 30) {
      const UInt8 before = m_moveNumber;
      ++m_moveNumber;
      // Raised after the points were added, so the number shown applies to the next landing. The
      // second landing brings 3, the fifth 9, and 29 goes to 30 rather than 31.
      if (before != 0) m_multiplier = UInt8(m_multiplier + 2 > 30 ? 30 : m_multiplier + 2);
      if (m_multiplier >= 3) {
        char word[16] = "";
        if (m_app && m_app->m_resources) m_app->m_resources->copyString(UInt16(2750 + vxRandom(4)), word, 15);
        word[14] = 0;
        char text[32];
        std::snprintf(text, sizeof text, "%s%d!", word, int(m_multiplier));
        showFloatingText(text);
      }
    }
  }
}

// Turns a tap into a direction by testing the tiles around the character. 2 is the next row, 4 the
// next column, 6 the row before, 0 the column before, and odd numbers are the diagonals between. 8
// means no move: the tap hit the character's own cell, which is tested first, or none of its
// neighbours.
UInt8 CAppBoard::getMoveFromTap(Int16 x, Int16 y) const {
  const Int32 c = m_tylerCol;
  const Int32 r = m_tylerRow;
  const Int32 rows = m_numRows;
  if (r > 159) return 8;
  auto hit = [&](Int32 cc, Int32 rr) {
    const CAppTile* t = cc >= 0 && rr >= 0 ? tile(UInt32(cc), UInt32(rr)) : nullptr;
    return t && t->hitTest(x, y);
  };
  if (hit(c, r)) return 8;
  if (r < rows - 1 && hit(c, r + 1)) return 2;
  if (c < 6) {
    if (r < rows - 1 && hit(c + 1, r + 1)) return 3;
    if (hit(c + 1, r)) return 4;
    if (r > 0 && hit(c + 1, r - 1)) return 5;
  }
  if (r > 0 && hit(c, r - 1)) return 6;
  if (c > 0) {
    if (r > 0 && hit(c - 1, r - 1)) return 7;
    if (hit(c - 1, r)) return 0;
    if (r < rows - 1 && hit(c - 1, r + 1)) return 1;
  }
  return 8;
}

// ---------------------------------------------------------------------------
// Scoring, bonuses and lives

void CAppBoard::addScore(UInt16 points) {
  if (m_host) m_host->addScore(points);
}

// Centres the text over the character's picture and then shifts it back onto the screen. Without a
// font manager the width counts as 0.
void CAppBoard::showFloatingText(const char* text) {
  if (!m_tyler || !m_floatManager || !text) return;
  const Int32 w = m_app && m_app->m_fontManager ? m_app->m_fontManager->textWidth(text, 0, 0xFFFF) : 0;
  const Int32 pictureWidth = m_graphics ? m_graphics->getBlobWidth(CAppTyler::kStandBlob) : 0;
  Int32 x = m_tyler->m_posX + (pictureWidth - w) / 2;
  const Int32 screen = vxfLayoutValue(appLayoutScreenWidth);
  if (x < 0) {
    x = 0;
  } else if (x + w > screen) {
    x = screen - w;
  }
  m_floatManager->addFloater(Int16(x), m_tyler->m_posY, text);
}

// Takes the bonus off the tile under the character. Kind 17 opens the mini game and scores nothing
// here; the others give their points times the current multiplier, and some add a life, a pause or
// a trophy.
void CAppBoard::collectBonus() {
  CAppTile* t = tile(m_tylerCol, m_tylerRow);
  if (!t || !m_tyler) return;
  const Int32 kind = t->m_bonus;
  const Int32 g = gameType();
  if (kind == 17) {
    if (m_host) {
      if (g == appGameStandard || g == appGameTimed) m_host->countCake(g);
      m_host->openMiniGame();
    }
  } else {
    UInt32 p = UInt32(t->m_bonusPoints) * m_multiplier;
    bool ownSound = false;
    // Kinds 1 to 9 use slots 0 to 8 and kind 13 uses slot 9. startLevel clears them, so trophy 0
    // needs four different ones within one level.
    if (kind >= 1 && kind <= 9) m_fruits[kind - 1] = 1;
    if (kind == 13) m_fruits[9] = 1;
    if (kind == 15) {
      if (m_host) m_host->delayNextRow();
      playEffect(4014, 128);
      ownSound = true;
    }
    if (kind == 16) {
      // A life is added only up to five. With five already in hand the bonus pays a flat 2500
      // instead, without the multiplier.
      if (m_tyler->m_numLives <= 4) {
        ++m_tyler->m_numLives;
        m_tyler->markLivesDirty();
      } else {
        p = 2500;
      }
      m_lastLife = 0;
      playEffect(4050, 128);
      ownSound = true;
    }
    if (kind == 10 && CAppApplication::useAlternateBonus()) {
      playEffect(4013, 128);
      ownSound = true;
    }
    if (g != appGameTutorial && m_host && m_host->trophy(0) == 0) {
      UInt32 fruits = 0;
      for (UInt8 f : m_fruits) fruits += f ? 1 : 0;
      if (fruits > 3) award(0);
    }
    if (kind >= 1 && kind < 15 && m_host) {
      // Kind 3 uses counter 2 and earns trophy 17 at its hundredth pick-up. The alternate form of
      // kind 10 has a counter of its own, 14, but leads to the same trophy 24.
      const UInt32 counter = kind == 10 && CAppApplication::useAlternateBonus() ? 14 : UInt32(kind - 1);
      if (m_host->countBonus(counter) > 99) award(UInt32(14 + kind));
    }
    const UInt16 points = UInt16(p);
    char text[16];
    std::snprintf(text, sizeof text, "%u", unsigned(points));
    addScore(points);
    showFloatingText(text);
    if (!ownSound) {
      // Not played yet: applyTile runs next, and playLandingSound picks it up when the tile below
      // is an ordinary landing.
      m_pendingSound = UInt16(4032 + vxRandom(3));
      m_pendingVolume = 160;
    }
  }
  t->shatterBonus();
  // Clearing the kind keeps a later landing on this tile from collecting it again.
  t->m_bonus = CAppTile::kNoBonus;
  t->m_bonusPoints = 0;
  t->markDirty();
}

// Ends a chain once the character stands. The combo and trophy 11 depend on the chain's numbers,
// so they are read before these are reset.
void CAppBoard::endMove() {
  if (!m_tyler) return;
  const Int32 g = gameType();
  m_tyler->m_bouncing = 0;
  if (m_hitHead) {
    m_tyler->daze();
    m_hitHead = 0;
    playEffect(4019, 32);
  }
  if (m_host && (g == appGameStandard || g == appGameTimed)) {
    // Thresholds in 32 bits: scores pass 65535 quickly.
    const UInt32 step = g == appGameStandard ? 3000000u : 2000000u;
    const UInt32 score = m_host->score();
    // One life is given per call, however many steps were passed. With a step of 3000000 and a
    // score of 7000000, a first check grants one life and sets the next mark to 7000000 / 3000000
    // + 1 = 3, that is 9000000.
    if (uint64_t(score) > uint64_t(step) * m_nextExtraLife) {
      if (m_tyler->m_numLives <= 4) ++m_tyler->m_numLives;
      m_tyler->markLivesDirty();
      m_lastLife = 0;
      const UInt32 next = score / step + 1;
      m_nextExtraLife = UInt8(next > 255 ? 255 : next);
    }
  }
  if (m_multiplier > 8) award(11);
  if (m_host && (g == appGameStandard || g == appGameTimed)) m_host->raiseCombo(g, m_moveNumber);
  m_runningScore = 0;
  m_moveNumber = 0;
  m_multiplier = 1;
  // The timer stands still in the three starting rows and runs in the middle rows. Reaching one of
  // the last four rows completes the level.
  if (m_tylerRow < 3) {
    if (m_host) m_host->setTimerRunning(false);
  } else if (Int32(m_tylerRow) < Int32(m_numRows) - 4) {
    if (m_host) m_host->setTimerRunning(true);
  } else if (m_host) {
    m_host->onLevelComplete();
  }
}

// Looks for a cell to come back on, upwards from a starting row and from the middle column
// outwards. The first pass takes only plain, bonus and crumbling tiles on the route, the second
// any route cell but a hole or blocker; failing both, it is column 3 of the last row. loseLife
// passes the character's own column and row as the outputs, so they may be written only once the
// search is done.
void CAppBoard::findRespawnCell(UInt8* column, UInt8* row) const {
  static const UInt8 kOrder[7] = {3, 4, 2, 5, 1, 6, 0};
  const Int32 rows = m_numRows;
  Int32 s;
  // Column 0 is the first to crumble, so its tile tells whether the row has begun to go. If it
  // has, the search starts some rows above the floor, nearer the more moves per row the host
  // reports, and at most in the last middle row.
  if (m_tylerRow > m_bottomRow && !tileFallen(0, m_tylerRow)) {
    s = m_tylerRow;
  } else {
    const UInt8 moves = m_host ? m_host->movesPerRow() : 0;
    s = UInt8(m_bottomRow + 6 - moves);
    if (s >= rows - 4) s = rows - 5;
  }
  if (s < 0) s = 0;
  for (Int32 r = s; r < rows; ++r) {
    for (UInt8 c : kOrder) {
      const AppCellCode code = cell(c, UInt32(r));
      if (pathStamp(c, UInt32(r)) && (code == TILE_PLAIN || code == TILE_BONUS || code == TILE_CRUMBLE)) {
        *column = c;
        *row = UInt8(r);
        return;
      }
    }
  }
  for (Int32 r = s; r < rows; ++r) {
    for (UInt8 c : kOrder) {
      const AppCellCode code = cell(c, UInt32(r));
      if (pathStamp(c, UInt32(r)) && code != TILE_GAP && code != TILE_BROKEN && code != TILE_BLOCKER) {
        *column = c;
        *row = UInt8(r);
        return;
      }
    }
  }
  *column = 3;
  *row = UInt8(rows > 0 ? rows - 1 : 0);
}

void CAppBoard::recentreView() {
  const Int32 rows = m_numRows;
  const Int32 viewRows = vxfLayoutValue(appLayoutViewRows);
  // Aims the view half a screen above the character: with 12 view rows and the character in row
  // 20, the top is 20 + 1 + 6 = 27. The result is held between the view height and the row count.
  Int32 v = UInt8(m_tylerRow + 1 + viewRows / 2);
  if (v <= rows) {
    if (v < viewRows) v = viewRows;
  } else {
    v = rows;
  }
  if (m_curTopRow < v) {
    m_curTopRow = UInt8(v);
    scrollView(false, false);
  }
  // Each forced step lowers the view by one row unless the floor is in
  // view; the bound keeps a view that cannot move from spinning.
  for (UInt32 guard = 0; guard < kMaxRows && Int32(m_curTopRow) - Int32(m_tylerRow) > v; ++guard) {
    const UInt8 before = m_curTopRow;
    scrollView(false, true);
    if (m_curTopRow == before) break;
  }
  if (m_tyler) m_tyler->startMove(UInt32(m_tyler->m_direction), tylerX(m_tylerCol, m_tylerRow),
                                  tylerY(m_tylerCol, m_tylerRow), false);
}

// Runs when the character is lost. A tutorial hands the life back before the count is tested, so
// running out there takes longer than the count suggests. Otherwise a negative count ends the
// game. With lives left, the character is set up on a new cell, made invulnerable, and the view is
// brought to it.
void CAppBoard::loseLife() {
  if (!m_tyler) return;
  const Int32 g = gameType();
  const Int32 rows = m_numRows;
  if (g == appGameTutorial && m_tyler->m_numLives <= 4) {
    ++m_tyler->m_numLives;
    m_tyler->markLivesDirty();
  }
  if (Int32(m_tylerRow) >= rows - 10 && m_bottomRow > m_tylerRow) award(14);
  if (m_tyler->m_numLives < 0) {
    m_gameOver = 1;
    return;
  }
  findRespawnCell(&m_tylerCol, &m_tylerRow);
  m_tyler->setup(tylerX(m_tylerCol, m_tylerRow), tylerY(m_tylerCol, m_tylerRow), g != appGameTimed, 0);
  m_tyler->setInvulnerable(true);
  recentreView();
  if (Int32(m_tylerRow) < rows - 4) {
    if (g == appGameTimed && m_host) m_host->delayNextRow();
  } else if (m_host) {
    m_host->onLevelComplete();
    if (g == appGameTimed) m_host->delayNextRow();
  }
}

// Shows one trophy at a time. Setting the value from 1 to 2 as the alert opens keeps it from being
// shown again, and the next waiting trophy follows in the call that removes the finished alert.
void CAppBoard::updateTrophyAlert() {
  if (m_trophyAlert) {
    m_trophyAlert->update();
    if (m_trophyAlert->m_alpha > 0 || m_trophyAlert->m_entering) return;
    delete m_trophyAlert;
    m_trophyAlert = nullptr;
  }
  if (!m_host) return;
  for (UInt32 i = 0; i < 30; ++i) {
    if (m_host->trophy(i) == 1) {
      m_trophyAlert = new CAppTrophyAlert(this);
      m_trophyAlert->setup(i);
      m_host->setTrophy(i, 2);
      playEffect(4052, 64);
      return;
    }
  }
}

// ---------------------------------------------------------------------------
// Crumbling, collapse, the view and the frame update

namespace {
// From both sides towards the middle. Other code relies on the ends of this order: column 0 shows
// that a row has started to fall, column 3 that it has finished.
const UInt8 kCrumbleOrder[7] = {0, 6, 1, 5, 2, 4, 3};
}

void CAppBoard::crumbleTile(UInt32 column, UInt32 row) {
  if (CAppTile* t = tile(column, row)) t->startFall();
}

// Drops the next tile of the floor row. After seven it does nothing until m_destroyTileNum is
// reset, so extra calls are harmless. With no row left the game is over.
void CAppBoard::crumbleNextTile() {
  if (m_bottomRow < m_numRows) {
    if (m_destroyTileNum < 7) {
      crumbleTile(kCrumbleOrder[m_destroyTileNum], m_bottomRow);
      ++m_destroyTileNum;
    }
  } else {
    m_gameOver = 1;
  }
}

// Starts the floor row falling. If that row is already going in a standard or automatic game, it
// is finished at once and the row above takes its place, so no request is lost. update drops the
// tiles one by one unless all are to go now.
void CAppBoard::startRowCrumble(bool allAtOnce) {
  const Int32 g = gameType();
  if ((g == appGameStandard || g == appGameAutoMove) && m_bottomRow < m_numRows && tileFallen(0, m_bottomRow)) {
    while (m_destroyTileNum < 7) crumbleNextTile();
    m_destroyTileNum = 0;
    ++m_bottomRow;
  }
  m_destroyTime = 0;
  m_destroyQuick = 1;
  if (allAtOnce) {
    for (int i = 0; i < 7; ++i) crumbleNextTile();
  }
}

void CAppBoard::startCollapse() {
  m_state = boardCollapsing;
  // Skips the rows far below the view, so the collapse does not spend time on them: with the top
  // at 30 and the floor at 5, it begins at row 15.
  if (m_curTopRow > 15 && m_bottomRow < m_curTopRow - 15) m_bottomRow = UInt8(m_curTopRow - 15);
  m_destroyTileNum = 0;
  m_destroyTime = 0;
  m_destroyQuick = 1;
  if (m_bottomRow < m_numRows) {
    for (UInt32 c = 0; c < kColumns; ++c) crumbleTile(c, m_bottomRow);
  } else {
    m_gameOver = 1;
  }
}

Int8 CAppBoard::getTylerRowsAboveBottom() const {
  return m_tylerRow > m_bottomRow ? Int8(m_tylerRow - m_bottomRow) : 0;
}

// Moves the view by at most one row and then sends all standing tiles to their places. Unless
// forced, it does nothing while a slide is running.
void CAppBoard::scrollView(bool up, bool force) {
  if (!force && m_scrolling) return;
  const Int32 top = m_curTopRow;
  if (up) {
    // The two limits leave a gap so that the view does not swing back and forth. With the top at
    // 20 it rises for a character in row 15 or above and sinks for one below row 14.
    if (top < Int32(m_numRows) - 1 && Int32(m_tylerRow) >= top - 5) {
      ++m_curTopRow;
      if (m_host) m_host->shiftBackground(true);
    }
  } else if (Int32(m_bottomRow) < top - 12 && Int32(m_tylerRow) < top - 6) {
    --m_curTopRow;
    if (m_host) m_host->shiftBackground(false);
  }
  for (UInt32 r = m_bottomRow; r < m_numRows; ++r) {
    for (UInt32 c = 0; c < kColumns; ++c) {
      if (CAppTile* t = tile(c, r)) t->startSlide(rowX(r));
    }
  }
  // Drops rows once the floor trails the top by 21 or more. A floor row already crumbling is
  // finished first, and its crumble state is cleared, as it would otherwise be applied to the new
  // floor row.
  if (m_bottomRow <= 159 && Int32(m_curTopRow) - Int32(m_bottomRow) >= 21) {
    auto dropRow = [this]() {
      for (UInt32 c = 0; c < kColumns; ++c) {
        if (CAppTile* t = tile(c, m_bottomRow)) {
          t->m_state = appTileGone;
          t->markDirty();
        }
      }
      ++m_bottomRow;
    };
    if (tileFallen(0, m_bottomRow)) {
      dropRow();
      m_destroyQuick = 0;
      m_destroyTileNum = 0;
    }
    if (m_bottomRow < m_numRows) dropRow();
  }
  for (Int32 r = Int32(m_bottomRow) - 1; r >= 1; --r) {
    for (UInt32 c = 0; c < kColumns; ++c) {
      CAppTile* t = tile(c, UInt32(r));
      if (t && t->m_state != appTileFalling && t->m_state != appTileGone) {
        t->m_state = appTileGone;
        t->markDirty();
      }
    }
  }
}

// Advances one frame. Slides are moved first, then a finished move is settled, then a lost life,
// the crumbling floor and the banner. Trophy alerts come last, so that they can hold back the end
// of the game.
void CAppBoard::update() {
  link();
  const Int32 dt = m_metrics ? Int32(m_metrics->clampValue(0, 20)) : 0;
  if (m_floatManager) m_floatManager->update();
  if (m_tyler) m_tyler->update();

  const bool wasScrolling = m_scrolling;
  m_scrolling = 0;
  for (UInt32 r = 0; r < m_numRows; ++r) {
    CAppTile* first = tile(0, r);
    // The offset of the first tile is used for the whole row, so the row moves as one piece.
    const Int16 offset = first ? first->getSlideOffset(dt) : 0;
    for (UInt32 c = 0; c < kColumns; ++c) {
      if (CAppTile* t = tile(c, r)) {
        t->update(dt, offset);
        if (t->m_sliding) m_scrolling = 1;
      }
    }
  }
  if (m_blockerTile && m_blockerTile->m_state == appTileNormal) m_blockerTile = nullptr;
  if (m_scrolling) keepFramesFast();

  // Acts once, in the frame where the sliding stops. The first stop after boardReady opens play.
  // Later ones count as a landing, but only when the character has arrived too; otherwise
  // m_scrolling is set again so that the test repeats in the next frame.
  if (wasScrolling && !m_scrolling && !m_gameOver && m_tyler) {
    if (m_state == boardReady) {
      markBannerDirty();
      m_state = boardInPlay;
    } else if (m_tyler->m_posX != m_tyler->m_destX || m_tyler->m_posY != m_tyler->m_destY) {
      m_scrolling = 1;
    } else if (!m_tyler->m_animate || m_tyler->m_flying) {
      onTylerLanded();
    } else {
      m_scrolling = 1;
    }
  }
  if (m_tyler && m_tyler->m_state == appTylerLost) loseLife();

  if (m_destroyQuick) {
    m_destroyTime += UInt32(dt);
    if (m_destroyTileNum < 7) {
      if (m_destroyTime > 10) {
        crumbleNextTile();
        m_destroyTime = 0;
      }
    } else if (m_state != boardCollapsing) {
      // The last tile in the crumble order has gone, so the next row becomes the floor and
      // crumbling rests until startRowCrumble is called again.
      if (m_bottomRow >= m_numRows || tileFallen(3, m_bottomRow)) {
        m_destroyQuick = 0;
        ++m_bottomRow;
        m_destroyTileNum = 0;
      }
    } else if (m_destroyTime > 30) {
      // In the collapse each row follows the one before after a short wait, until only the last
      // four rows are left; then the next level starts.
      ++m_bottomRow;
      m_destroyTime = 0;
      m_destroyTileNum = 0;
      m_destroyQuick = 0;
      if (Int32(m_bottomRow) < Int32(m_numRows) - 4) {
        startRowCrumble(true);
      } else if (m_host) {
        m_host->startNextLevel();
      }
    }
    keepFramesFast();
  }

  // Covers a character that stands still while its tile goes from under it, since no landing would
  // notice that.
  if (!m_gameOver && m_tyler && m_bottomRow >= m_tylerRow && m_tyler->m_state == appTylerStanding &&
      tileFallen(m_tylerCol, m_tylerRow)) {
    m_tyler->startFall();
  }
  if (m_state != boardInPlay) {
    m_bannerTimer += dt;
    markBannerDirty();
    if (m_bannerTimer > 10) {
      m_bannerTimer = 0;
      m_bannerFrame = m_bannerFrame >= 3 ? 0 : UInt8(m_bannerFrame + 1);
    }
    keepFramesFast();
  }
  if (!(m_bottomRow > 3 && Int32(m_numRows) - 2 > Int32(m_curTopRow))) {
    m_safeAnimTimer -= dt;
    if (m_safeAnimTimer < 1) {
      startSafeShimmer();
      m_safeAnimTimer = 500;
    }
  }
  updateTrophyAlert();
  // Waits until no alert is showing, so trophies won with the last move are still seen. The host
  // is told in each such frame while m_gameOver stays set.
  if (m_gameOver && !m_trophyAlert && m_host) m_host->onGameOver();
}

// ---------------------------------------------------------------------------
// Drawing

void CAppBoard::markBannerDirty() const {
  if (!m_graphics) return;
  const Int16 w = m_graphics->getBlobWidth(467);
  const Int16 h = m_graphics->getBlobHeight(467);
  m_graphics->markRectDirty(Int16((vxfLayoutValue(197) - w) / 2), Int16((vxfLayoutValue(appLayoutScreenHeight) - h) / 2),
                            w, h);
}

bool CAppBoard::isBannerDirty() const {
  if (!m_graphics) return false;
  const Int16 w = m_graphics->getBlobWidth(467);
  const Int16 h = m_graphics->getBlobHeight(467);
  return m_graphics->isRectDirty(Int16((vxfLayoutValue(197) - w) / 2),
                                 Int16((vxfLayoutValue(appLayoutScreenHeight) - h) / 2), w, h);
}

void CAppBoard::draw() {
  link();
  if (!m_graphics) return;
  // A falling character is drawn before the tiles so that they cover it; otherwise it is drawn
  // after them.
  const bool behind = m_tyler && (m_tyler->m_state == appTylerFalling || m_tyler->m_state == appTylerLost);
  if (behind) m_tyler->draw();
  const Int32 top = (Int32(m_curTopRow) + 2 < Int32(m_numRows) ? Int32(m_curTopRow) + 2 : Int32(m_numRows)) - 1;
  for (Int32 r = top; r >= Int32(m_bottomRow); --r) {
    for (UInt32 c = 0; c < kColumns; ++c) {
      if (CAppTile* t = tile(c, UInt32(r))) t->draw(false);
    }
  }
  // Bonuses and fragments get passes of their own, so that no tile drawn later covers those of its
  // neighbours.
  for (Int32 r = top; r >= Int32(m_bottomRow); --r) {
    for (UInt32 c = 0; c < kColumns; ++c) {
      if (CAppTile* t = tile(c, UInt32(r))) t->drawBonus(false);
    }
  }
  if (m_blockerTile) m_blockerTile->drawSparkle();
  for (Int32 r = top; r >= Int32(m_bottomRow); --r) {
    for (UInt32 c = 0; c < kColumns; ++c) {
      if (CAppTile* t = tile(c, UInt32(r))) t->drawFragments();
    }
  }
  if (m_tyler && !behind) m_tyler->draw();
  if (m_tyler) {
    // Blockers in the columns after the character's are drawn again on top of it, so that it
    // appears behind them. In row 10 this covers rows 8 to 11, or 7 to 10 while bouncing.
    const Int32 b = Int32(m_tylerRow) - 1 - (m_tyler->m_bouncing ? 1 : 0);
    for (UInt32 c = UInt32(m_tylerCol) + 1; c < kColumns; ++c) {
      for (Int32 r = b - 1; r <= b + 2; ++r) {
        if (r < 0 || r >= Int32(m_numRows)) continue;
        if (cell(c, UInt32(r)) != TILE_BLOCKER) continue;
        if (CAppTile* t = tile(c, UInt32(r))) t->drawOverlay(false);
      }
    }
  }
  if (m_floatManager) m_floatManager->draw();
  if (m_state != boardInPlay && isBannerDirty()) {
    // The frame counter runs from 0 to 3 over three pictures; showing picture 1 for frame 3 makes
    // the banner swing 0, 1, 2, 1.
    const UInt16 f = m_bannerFrame == 3 ? 1 : m_bannerFrame;
    const UInt16 base = m_state == boardReady ? 467 : 464;
    const Int16 w = m_graphics->getBlobWidth(base);
    const Int16 h = m_graphics->getBlobHeight(base);
    m_graphics->drawBlob(UInt16(base + f), Int16((vxfLayoutValue(197) - w) / 2),
                         Int16((vxfLayoutValue(appLayoutScreenHeight) - h) / 2), 0, 255);
  }
  if (m_trophyAlert) m_trophyAlert->draw();
}
