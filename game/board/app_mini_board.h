// The mini game between levels: a board of five columns by seven rows where
// the player makes exactly one move off the safe start cell. Five chains of
// push tiles then carry the character along automatically; a chain ends on
// the cake (a win worth its points times the chain multiplier) or on a gap
// (a loss). The outcome goes to the mini game screen 200 hundredths after it
// shows.
//
// Laid out like the main board: rows along x, columns along y.
#pragma once

#include "KOR/vx_types.h"
#include "VXF/vxf_object.h"

class CAppFloatManager;
class CAppMiniBoardHost;
class CAppTile;
class CAppTyler;
class CVXFApplication;
class CVXFGraphics;
class CVXFMetrics;
class VXDataNode;
struct VXFKeyEvent;

class CAppMiniBoard : public CVXFObject {
 public:
  static constexpr UInt32 kColumns = 5;
  static constexpr UInt32 kRows = 7;
  static constexpr UInt32 kCells = kColumns * kRows;
  // Layouts tried before the built-in one is used.
  static constexpr UInt32 kMaxAttempts = 200;

  explicit CAppMiniBoard(CVXFObject* parent);
  ~CAppMiniBoard() override;

  void setHost(CAppMiniBoardHost* host) { m_host = host; }
  VXStatus init();
  VXStatus serialise(VXDataNode* node) override;

  // A new layout with that many of the five chains ending on a gap.
  void generate(UInt32 gaps);
  bool generateAttempt(UInt32 gaps);
  bool carvePath(bool endsInBonus, UInt32 direction);

  // The facing of the neighbour of the character's cell the point hits, or 8
  // for the character's own tile and for no neighbour.
  UInt8 getMoveFromTap(Int16 x, Int16 y) const;
  bool moveTyler(UInt32 direction, bool playerMove);
  bool handleKey(const VXFKeyEvent* event);
  void onTylerLanded();
  void spendTile();

  void update();
  void draw();

  UInt32 cell(UInt32 column, UInt32 row) const;
  CAppTile* tile(UInt32 column, UInt32 row) const;
  Int16 rowX(UInt32 row) const;
  Int16 columnY(UInt32 column) const;

  CVXFApplication* m_app = nullptr;
  CVXFMetrics* m_metrics = nullptr;
  CVXFGraphics* m_graphics = nullptr;
  CAppMiniBoardHost* m_host = nullptr;  // the screens and the user record
  CAppFloatManager* m_floatManager = nullptr;
  UInt32 m_cells[kCells];  // AppCellCode, cell (c, r) at 7c + r
  CAppTile* m_tiles[kCells];
  CAppTyler* m_tyler = nullptr;
  UInt8 m_tylerCol = 3;
  UInt8 m_tylerRow = 2;
  UInt8 m_doubleMove = 0;
  UInt8 m_moveNumber = 0;
  UInt8 m_multiplier = 1;
  UInt8 m_moveMade = 0;
  UInt8 m_won = 1;
  UInt8 m_resultShown = 0;
  UInt32 m_resultTimer = 0;
  UInt8 m_bannerFrame = 0;
  UInt32 m_bannerTimer = 0;

 private:
  void link();
  void deleteTiles();
  void resetGame();
  void drawEndFlags(UInt32 gaps, UInt8 ends[5]) const;
  void buildFallbackLayout(UInt32 gaps);
  bool stepTyler(UInt32 direction);
  Int16 tylerX(UInt32 column, UInt32 row) const;
  Int16 tylerY(UInt32 column, UInt32 row) const;
  void showFloatingText(const char* text);
  void playEffect(UInt16 id, UInt16 note, UInt16 volume, UInt16 priority);
  void markBannerDirty() const;
};
