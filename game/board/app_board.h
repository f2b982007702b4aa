// The board of one game: seven columns of cells, up to 160 rows, that the
// character climbs from row 0 towards the last row. It holds the cell codes,
// the route stamps of the generated level and one tile object per cell,
// generates levels from the tuning table, lays out the tutorial's fixed
// levels and saves and restores itself.
//
// Rows run along x on the landscape screen (up the board is to the right),
// columns along y.
#pragma once

#include "KOR/vx_types.h"
#include "VXF/vxf_object.h"

class CAppBoardHost;
class CAppFloatManager;
class CAppRandom;
class CAppTile;
class CAppTrophyAlert;
class CAppTyler;
class CVXFApplication;
class CVXFGraphics;
class CVXFMetrics;
class VXDataNode;

// The code of one board cell.
typedef UInt32 AppCellCode;
enum : AppCellCode {
  TILE_PLAIN = 0,
  TILE_PUSH = 1,         // 1 + k pushes one cell towards facing k
  TILE_POWER_PUSH = 9,   // 9 + k: two cells
  TILE_BOUNCE = 17,
  TILE_POWER_BOUNCE = 18,
  TILE_BLOCKER = 19,
  TILE_CRUMBLE = 20,
  TILE_GAP = 21,
  TILE_SAFE = 22,
  TILE_BONUS = 23,
  TILE_BROKEN = 24,
  TILE_BONUS_LIFE = 25,
  TILE_BONUS_BIG = 26,
  TILE_BONUS_TIME = 27,
  TILE_UNFILLED = 99,
};

// The board's "m_state".
enum BoardState : Int32 {
  boardReady = 0,       // a timed level slides in; moves are refused
  boardInPlay = 1,      // moves are accepted
  boardCollapsing = 2,  // the remaining rows crumble; moves are refused
};

class CAppBoard : public CVXFObject {
 public:
  static constexpr UInt32 kColumns = 7;
  static constexpr UInt32 kMaxRows = 160;
  static constexpr UInt32 kCells = kColumns * kMaxRows;
  static constexpr UInt32 kBagSize = 1120;
  static constexpr UInt32 kFruitKinds = 10;

  explicit CAppBoard(CVXFObject* parent);
  ~CAppBoard() override;

  // The game around the board (not owned); set before init.
  void setHost(CAppBoardHost* host) { m_host = host; }
  // Links the application and its services and seeds the generator with the
  // user's seed.
  VXStatus init();

  // Saves or restores the board. A restored board that does not hold
  // together (rows, the view, the character's cell, tile codes) is dropped:
  // the board is left as a new one and vxErrCheckMismatch is returned, so
  // the caller can start afresh as if nothing had been saved.
  VXStatus serialise(VXDataNode* node) override;

  // A fresh level of rows rows (at most 160).
  void startLevel(UInt8 rows, UInt16 level);
  void setGameOver() { m_gameOver = 1; }
  // The character always may fall off the board's sides.
  bool canFallOffEdge() const { return true; }

  // Moves and tile effects. moveTyler is true when the step counts as a
  // move; getMoveFromTap gives the facing of the tapped neighbour, or 8.
  bool moveTyler(UInt32 direction, bool fromPlayer);
  UInt8 getMoveFromTap(Int16 x, Int16 y) const;
  void onTylerLanded();
  void applyTile();
  void spendTile();
  void moveTylerToCell(UInt32 direction, bool animate);
  void moveTylerOffBoard(UInt32 direction, Int32 column, Int32 row);
  void playLandingSound();

  // Scoring, bonuses and lives.
  void collectBonus();
  void endMove();
  void loseLife();
  void findRespawnCell(UInt8* column, UInt8* row) const;
  void recentreView();
  void showFloatingText(const char* text);
  void updateTrophyAlert();
  void addScore(UInt16 points);

  // Crumbling, collapse, the view and the frame update.
  void update();
  void crumbleNextTile();
  void startRowCrumble(bool allAtOnce);
  void startCollapse();
  Int8 getTylerRowsAboveBottom() const;
  void scrollView(bool up, bool force);
  void markBannerDirty() const;
  bool isBannerDirty() const;

  // Paints tiles, bonuses, fragments, the character, the blockers' tops in
  // front of it, the floating texts, the banner and the trophy alert.
  void draw();

  // Level generation.
  void generateLevel(UInt16 level);
  void fillTileBag(UInt16 level);
  void placeFeatureTiles(UInt16 level);
  Int16 carveRoute(UInt16 level);
  AppCellCode drawFromBag(UInt32 column);
  UInt32 randomPushDirection(UInt32 column, bool power);
  void clearTileBag();
  void addToBag(AppCellCode code);
  void returnCellToBag(UInt32 column, UInt32 row);

  // Level start.
  void createTiles(UInt8 slideTime, UInt16 level);
  void buildTutorialLevel();
  void startSafeShimmer();

  // The cell's code, stamp and tile; TILE_UNFILLED, 0 and null outside.
  AppCellCode cell(UInt32 column, UInt32 row) const;
  UInt8 pathStamp(UInt32 column, UInt32 row) const;
  CAppTile* tile(UInt32 column, UInt32 row) const;
  void setCell(UInt32 column, UInt32 row, AppCellCode code);

  // The x at which a row's tiles stand for the current view, and a column's y.
  Int16 rowX(UInt32 row) const;
  Int16 columnY(UInt32 column) const;

  CVXFApplication* m_app = nullptr;
  CVXFMetrics* m_metrics = nullptr;
  CVXFGraphics* m_graphics = nullptr;
  CAppBoardHost* m_host = nullptr;
  CAppRandom* m_random = nullptr;
  CAppTyler* m_tyler = nullptr;
  CAppFloatManager* m_floatManager = nullptr;
  CAppTrophyAlert* m_trophyAlert = nullptr;
  CAppTile* m_blockerTile = nullptr;  // not owned
  Int32 m_bannerTimer = 0;
  UInt8 m_bannerFrame = 0;

  CAppTile* m_tiles[kCells];
  AppCellCode m_cells[kCells];
  UInt8 m_path[kCells];

  Int32 m_state = boardReady;
  UInt8 m_numRows = 100;
  UInt8 m_curTopRow = 3;
  UInt8 m_bottomRow = 0;
  UInt8 m_scrolling = 0;
  UInt8 m_gameOver = 0;
  UInt8 m_tylerCol = 3;
  UInt8 m_tylerRow = 4;
  UInt8 m_doubleMove = 0;
  UInt8 m_hitHead = 0;
  UInt8 m_destroyTileNum = 0;
  UInt32 m_destroyTime = 0;
  UInt8 m_destroyQuick = 0;
  UInt16 m_runningScore = 0;
  UInt8 m_moveNumber = 0;
  UInt8 m_multiplier = 1;
  UInt8 m_nextExtraLife = 1;
  Int32 m_safeAnimTimer = 0;
  UInt8 m_fruits[kFruitKinds];
  UInt8 m_lastLife = 0;
  UInt16 m_pendingSound = 0;
  UInt16 m_pendingVolume = 0;

  AppCellCode m_tileBag[kBagSize];
  Int16 m_tileBagCount = 0;

 private:
  static UInt32 index(UInt32 column, UInt32 row) { return row * kColumns + column; }
  static UInt8 boundedRows(Int32 rows);
  void link();
  void deleteTiles();
  // Every field as a new board has it (tiles deleted).
  void resetFields();
  // True when restored fields and tiles hold together.
  bool restoredStateValid() const;
  Int32 gameType() const;
  void award(UInt32 trophy);
  void playEffect(UInt16 id, UInt16 volume, UInt16 note = 0);
  void keepFramesFast();
  // The point the character stands at on a cell.
  Int16 tylerX(UInt32 column, UInt32 row) const;
  Int16 tylerY(UInt32 column, UInt32 row) const;
  bool tileFallen(UInt32 column, UInt32 row) const;
  void crumbleTile(UInt32 column, UInt32 row);
  // A draw from the board's generator: 0 .. n - 1, 0 when n is 0.
  UInt32 draw(Int32 n);
  // A route step from (column, row): false when no candidate was accepted.
  bool chooseRouteStep(UInt16 level, Int32 column, Int32 row, Int32* outColumn, Int32* outRow,
                       UInt32* outDirection);
  // Deals the bag's codes to the cell until one is accepted; false when the
  // bag keeps giving refused codes.
  bool dealCell(Int32 column, Int32 row, bool allowBlocker, UInt8* stamp);
};
