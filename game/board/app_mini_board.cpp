/*
 * Builds and runs a bonus game of one move: the player steps off the start cell and pushes carry
 * the character along a chain that ends on a cake or a gap. generate carves the chains into
 * m_cells and makes a tile for each cell. A step sets m_moveMade, and from then on update calls
 * onTylerLanded when the character arrives, which takes the next step or sets m_resultShown. After
 * the banner's time update tells the host. init must run before generate, or there is no character
 * to place.
 */
#include "game/board/app_mini_board.h"

#include <cstdio>
#include <cstring>

#include "KOR/vx_data_node.h"
#include "KOR/vx_random.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_font_manager.h"
#include "VXF/vxf_form.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_metrics.h"
#include "VXF/vxf_resource_manager.h"
#include "game/app_application.h"
#include "game/board/app_board.h"
#include "game/board/app_direction.h"
#include "game/board/app_floating_text_manager.h"
#include "game/app_layout_table.h"
#include "game/board/app_mini_board_host.h"
#include "game/board/app_tile.h"
#include "game/board/app_tyler.h"

namespace {

constexpr UInt32 kStartColumn = 2;
constexpr UInt32 kStartRow = 0;
constexpr Int32 kCakeKind = 17;
constexpr UInt32 kLongChainTrophy = 13;
constexpr UInt16 kWonBanner = 458;
constexpr UInt16 kLostBanner = 461;

// The five chains in the order they are carved: which end flag each takes
// and the direction of its first cell from the start cell.
struct ChainStart {
  // Index into the ends array of drawEndFlags, not the place in the carving order.
  UInt8 flag;
  UInt8 direction;
};
constexpr ChainStart kChains[5] = {{3, appDirE}, {4, appDirW}, {1, appDirNE}, {2, appDirNW}, {0, appDirN}};

// A layout known to fit, used when the random carving keeps getting stuck:
// from each chain's first cell, three single pushes.
constexpr UInt8 kFallbackSteps[5][3] = {
    {appDirE, appDirN, appDirN},  // (3, 0) (4, 0) (4, 1), ends on (4, 2)
    {appDirW, appDirN, appDirN},  // (1, 0) (0, 0) (0, 1), ends on (0, 2)
    {appDirN, appDirN, appDirE},  // (3, 1) (3, 2) (3, 3), ends on (4, 3)
    {appDirN, appDirN, appDirW},  // (1, 1) (1, 2) (1, 3), ends on (0, 3)
    {appDirN, appDirN, appDirN},  // (2, 1) (2, 2) (2, 3), ends on (2, 4)
};

inline UInt32 index(UInt32 column, UInt32 row) { return column * CAppMiniBoard::kRows + row; }

bool onBoard(Int32 column, Int32 row) {
  return column >= 0 && column < Int32(CAppMiniBoard::kColumns) && row >= 0 && row < Int32(CAppMiniBoard::kRows);
}

bool isPush(UInt32 code) { return code >= TILE_PUSH && code < TILE_PUSH + 8; }
bool isPowerPush(UInt32 code) { return code >= TILE_POWER_PUSH && code < TILE_POWER_PUSH + 8; }

}  // namespace

CAppMiniBoard::CAppMiniBoard(CVXFObject* parent) : CVXFObject(parent) {
  setName("minibord");
  std::memset(m_cells, 0, sizeof m_cells);
  for (UInt32 i = 0; i < kCells; ++i) m_tiles[i] = nullptr;
}

CAppMiniBoard::~CAppMiniBoard() {
  deleteTiles();
  delete m_tyler;
  delete m_floatManager;
}

void CAppMiniBoard::link() {
  if (!m_app) m_app = static_cast<CVXFApplication*>(findAncestor(vxfKindApplication));
  if (!m_app) return;
  if (!m_metrics) m_metrics = m_app->m_metrics;
  if (!m_graphics) m_graphics = m_app->m_graphics;
}

void CAppMiniBoard::deleteTiles() {
  for (UInt32 i = 0; i < kCells; ++i) {
    delete m_tiles[i];
    m_tiles[i] = nullptr;
  }
}

VXStatus CAppMiniBoard::init() {
  link();
  if (!m_tyler) m_tyler = new CAppTyler(this);
  if (!m_floatManager) {
    m_floatManager = new CAppFloatManager(this);
    m_floatManager->init();
  }
  m_moveMade = 0;
  return vxErrNone;
}

// Off the board reads as 0, the same as a cell not carved yet, so carvePath tests onBoard before
// it takes 0 to mean free.
UInt32 CAppMiniBoard::cell(UInt32 column, UInt32 row) const {
  return column < kColumns && row < kRows ? m_cells[index(column, row)] : 0;
}

CAppTile* CAppMiniBoard::tile(UInt32 column, UInt32 row) const {
  return column < kColumns && row < kRows ? m_tiles[index(column, row)] : nullptr;
}

// The board lies on its side: rows advance along the screen's x and columns along y.
Int16 CAppMiniBoard::rowX(UInt32 row) const {
  return Int16(vxfLayoutValue(appLayoutMiniBoardX) + Int32(row) * vxfLayoutValue(appLayoutTileSize));
}

Int16 CAppMiniBoard::columnY(UInt32 column) const {
  return Int16(vxfLayoutValue(appLayoutMiniBoardY) + Int32(column) * vxfLayoutValue(appLayoutTileSize));
}

// Reads the tile when there is one and falls back to the grid position, so generate and serialise
// make the tiles before they place the character.
Int16 CAppMiniBoard::tylerX(UInt32 column, UInt32 row) const {
  const CAppTile* t = tile(column, row);
  return Int16((t ? t->m_slideTargetX : rowX(row)) - vxfLayoutValue(appLayoutTylerOffsetX));
}

Int16 CAppMiniBoard::tylerY(UInt32 column, UInt32 row) const {
  const CAppTile* t = tile(column, row);
  return Int16((t ? t->m_y : columnY(column)) - vxfLayoutValue(appLayoutTylerOffsetY));
}

void CAppMiniBoard::playEffect(UInt16 id, UInt16 note, UInt16 volume, UInt16 priority) {
  if (m_host) m_host->playEffect(id, 8, note, volume, priority);
}

// ---------------------------------------------------------------------------
// Generation

void CAppMiniBoard::resetGame() {
  m_doubleMove = 0;
  m_moveNumber = 0;
  m_multiplier = 1;
  m_moveMade = 0;
  m_won = 1;
  m_resultShown = 0;
  m_resultTimer = 0;
  m_bannerFrame = 0;
  m_bannerTimer = 0;
}

void CAppMiniBoard::generate(UInt32 gaps) {
  link();
  if (m_graphics) m_graphics->markAllDirty();
  m_tylerCol = UInt8(kStartColumn);
  m_tylerRow = UInt8(kStartRow);
  deleteTiles();
  resetGame();

  // A carve can get boxed in; a few hundred fresh layouts practically always
  // give one that fits, and the fixed layout ends the search if not.
  bool fitted = false;
  for (UInt32 attempt = 0; attempt < kMaxAttempts && !fitted; ++attempt) {
    // A failed attempt leaves half a layout behind, so each one starts from empty cells.
    std::memset(m_cells, 0, sizeof m_cells);
    fitted = generateAttempt(gaps);
  }
  if (!fitted) buildFallbackLayout(gaps);

  for (UInt32 r = 0; r < kRows; ++r) {
    for (UInt32 c = 0; c < kColumns; ++c) {
      CAppTile* t = new CAppTile(this);
      t->setName("tile");
      t->setup(Int32(m_cells[index(c, r)]), rowX(r), columnY(c), 45, kCakeKind);
      m_tiles[index(c, r)] = t;
    }
  }

  if (m_tyler) {
    m_tyler->setup(tylerX(kStartColumn, kStartRow), tylerY(kStartColumn, kStartRow), true, 45);
    // No life icons in the mini game.
    m_tyler->markLivesDirty();
    m_tyler->m_numLives = 0;
    m_tyler->markLivesDirty();
  }
  m_moveMade = 0;
}

// All five flags start as 1, a cake, and one set flag is cleared for each gap: with gaps at 2, two
// chains end in gaps and three in cakes. The limit of 5 also guarantees that the last search below
// finds a set flag.
void CAppMiniBoard::drawEndFlags(UInt32 gaps, UInt8 ends[5]) const {
  for (UInt32 i = 0; i < 5; ++i) ends[i] = 1;
  const UInt32 wanted = gaps > 5 ? 5 : gaps;
  for (UInt32 cleared = 0; cleared < wanted; ++cleared) {
    UInt32 pick = vxRandom(5);
    // A source that keeps hitting cleared flags must not hold up the game.
    for (UInt32 tries = 0; !ends[pick] && tries < 64; ++tries) pick = vxRandom(5);
    while (!ends[pick]) pick = (pick + 1) % 5;
    ends[pick] = 0;
  }
}

bool CAppMiniBoard::generateAttempt(UInt32 gaps) {
  // These six cells are the start and the first cell of each chain. Being non-zero they are
  // refused as landing cells, so no chain runs into another's beginning; carvePath later
  // overwrites all but the start.
  for (UInt32 c = 1; c <= 3; ++c) {
    for (UInt32 r = 0; r <= 1; ++r) m_cells[index(c, r)] = TILE_SAFE;
  }
  UInt8 ends[5];
  drawEndFlags(gaps, ends);
  for (const ChainStart& chain : kChains) {
    if (!carvePath(ends[chain.flag] != 0, chain.direction)) return false;
  }
  for (UInt32 r = 0; r < kRows; ++r) {
    for (UInt32 c = 0; c < kColumns; ++c) {
      UInt32& code = m_cells[index(c, r)];
      // Filled last, because empty cells are what the carving looks for. The filler is a push of
      // either kind, so gaps and cakes stand only at chain ends.
      if (code != 0) continue;
      code = vxRandom(100) < 50 ? TILE_PUSH + vxRandom(8) : TILE_POWER_PUSH + vxRandom(8);
    }
  }
  return true;
}

// Three times it finds a free landing cell one or two steps away, writes the push that leads there
// and moves on; the last cell gets the cake or gap. On false the cells written so far stay.
bool CAppMiniBoard::carvePath(bool endsInBonus, UInt32 direction) {
  Int32 c = Int32(m_tylerCol) + appDirectionColumnStep(direction);
  Int32 r = Int32(m_tylerRow) + appDirectionRowStep(direction);
  if (!onBoard(c, r)) return false;
  for (UInt32 step = 0; step < 3; ++step) {
    const UInt32 a = vxRandom(8);
    UInt32 kind = vxRandom(2) + 1;  // 1 push, 2 power push
    UInt32 e = a;
    bool found = false;
    Int32 tc = 0, tr = 0, mc = 0, mr = 0;
    // Sixteen tries cover each direction with each kind once. With a = 3 and kind 1, directions 4
    // to 7 and 0 to 2 are tried as single pushes; kind flips when e returns to 3, so 3 and then 4
    // to 2 are tried as power pushes, and last 3 as a single push.
    for (UInt32 tries = 0; tries < 16 && !found; ++tries) {
      e = (e + 1) & 7;
      if (e == a) kind = 3 - kind;
      mc = c + appDirectionColumnStep(e);
      mr = r + appDirectionRowStep(e);
      tc = c + appDirectionColumnStep(e) * Int32(kind);
      tr = r + appDirectionRowStep(e) * Int32(kind);
      // The halfway landing of a power push collects a bonus but ignores the cell's code, so the
      // middle cell may be a gap but not a cake.
      found = onBoard(tc, tr) && cell(UInt32(tc), UInt32(tr)) == 0 &&
              (kind == 1 || cell(UInt32(mc), UInt32(mr)) != TILE_BONUS);
    }
    if (!found) return false;
    // Push codes hold facings: direction 0 is stored as facing 2, and onTylerLanded turns it back
    // with rotateDirectionLeft.
    const UInt32 facing = CAppApplication::rotateDirectionRight(e);
    if (kind == 1) {
      m_cells[index(UInt32(c), UInt32(r))] = TILE_PUSH + facing;
    } else {
      m_cells[index(UInt32(c), UInt32(r))] = TILE_POWER_PUSH + facing;
      UInt32& middle = m_cells[index(UInt32(mc), UInt32(mr))];
      // An empty middle cell is filled at once, which keeps later steps from choosing it as a
      // landing cell.
      if (middle == 0) middle = TILE_PUSH + CAppApplication::rotateDirectionRight(vxRandom(8));
    }
    c = tc;
    r = tr;
  }
  m_cells[index(UInt32(c), UInt32(r))] = endsInBonus ? TILE_BONUS : TILE_GAP;
  return true;
}

// Takes the steps from the table instead of searching. Nothing here checks edges or overlaps, so a
// changed kFallbackSteps must keep its chains on the board and off each other.
void CAppMiniBoard::buildFallbackLayout(UInt32 gaps) {
  std::memset(m_cells, 0, sizeof m_cells);
  for (UInt32 c = 1; c <= 3; ++c) {
    for (UInt32 r = 0; r <= 1; ++r) m_cells[index(c, r)] = TILE_SAFE;
  }
  UInt8 ends[5];
  drawEndFlags(gaps, ends);
  for (UInt32 i = 0; i < 5; ++i) {
    Int32 c = Int32(kStartColumn) + appDirectionColumnStep(kChains[i].direction);
    Int32 r = Int32(kStartRow) + appDirectionRowStep(kChains[i].direction);
    for (UInt32 step = 0; step < 3; ++step) {
      const UInt32 e = kFallbackSteps[i][step];
      m_cells[index(UInt32(c), UInt32(r))] = TILE_PUSH + CAppApplication::rotateDirectionRight(e);
      c += appDirectionColumnStep(e);
      r += appDirectionRowStep(e);
    }
    m_cells[index(UInt32(c), UInt32(r))] = ends[kChains[i].flag] ? TILE_BONUS : TILE_GAP;
  }
  for (UInt32 r = 0; r < kRows; ++r) {
    for (UInt32 c = 0; c < kColumns; ++c) {
      UInt32& code = m_cells[index(c, r)];
      if (code == 0) code = vxRandom(100) < 50 ? TILE_PUSH + vxRandom(8) : TILE_POWER_PUSH + vxRandom(8);
    }
  }
}

// ---------------------------------------------------------------------------
// Moves

UInt8 CAppMiniBoard::getMoveFromTap(Int16 x, Int16 y) const {
  // The result is a facing: rotateDirectionLeft must turn it into a direction for moveTyler, so
  // appFacingN, 2, becomes 0. Test for appFacingNone first, since 8 would turn into 6, which is W.
  const Int32 c = m_tylerCol;
  const Int32 r = m_tylerRow;
  auto hit = [&](Int32 cc, Int32 rr) {
    const CAppTile* t = onBoard(cc, rr) ? tile(UInt32(cc), UInt32(rr)) : nullptr;
    return t && t->hitTest(x, y);
  };
  if (hit(c, r)) return appFacingNone;
  static const struct {
    Int8 dc, dr;
    UInt8 facing;
  } kNeighbours[8] = {
      {0, 1, appFacingN},  {1, 1, appFacingNE},  {1, 0, appFacingE},  {1, -1, appFacingSE},
      {0, -1, appFacingS}, {-1, -1, appFacingSW}, {-1, 0, appFacingW}, {-1, 1, appFacingNW},
  };
  for (const auto& n : kNeighbours) {
    if (hit(c + n.dc, r + n.dr)) return n.facing;
  }
  return appFacingNone;
}

bool CAppMiniBoard::stepTyler(UInt32 direction) {
  // Only the eight directions step; anything else would "move" onto the
  // character's own cell and count as the player's move.
  if (direction > 7) return false;
  const Int32 c = Int32(m_tylerCol) + appDirectionColumnStep(direction);
  const Int32 r = Int32(m_tylerRow) + appDirectionRowStep(direction);
  if (!onBoard(c, r)) {
    m_tyler->startBounce(CAppApplication::rotateDirectionRight(direction));
    return false;
  }
  // The cell changes at once while the picture still travels, so during a step these name the
  // destination.
  m_tylerCol = UInt8(c);
  m_tylerRow = UInt8(r);
  m_tyler->startMove(direction, tylerX(UInt32(c), UInt32(r)), tylerY(UInt32(c), UInt32(r)), true);
  m_moveMade = 1;
  return true;
}

// m_moveMade stays set until the game is reset, so the player gets one move here; pushes pass
// playerMove as false to go on.
bool CAppMiniBoard::moveTyler(UInt32 direction, bool playerMove) {
  if (!m_tyler || m_tyler->m_state == appTylerLost) return false;
  if (playerMove && m_moveMade) return false;
  return stepTyler(direction);
}

// Goes straight to stepTyler, so m_moveMade does not hold a key back. A compass key counts as
// handled even when the step bounces.
bool CAppMiniBoard::handleKey(const VXFKeyEvent* event) {
  if (!event) return false;
  const UInt32 direction = CAppApplication::keyToDirection(event->key);
  if (direction == appDirNone) return false;
  if (!m_tyler || m_tyler->m_state == appTylerLost) return true;
  stepTyler(direction);
  return true;
}

// Copies the tile's new type back into m_cells, because landings are decided by the cell code.
void CAppMiniBoard::spendTile() {
  CAppTile* t = tile(m_tylerCol, m_tylerRow);
  if (!t) return;
  t->spend();
  m_cells[index(m_tylerCol, m_tylerRow)] = UInt32(t->m_type);
}

void CAppMiniBoard::showFloatingText(const char* text) {
  if (!m_tyler || !m_floatManager || !text) return;
  const Int32 w = m_app && m_app->m_fontManager ? m_app->m_fontManager->textWidth(text, 0, 0xFFFF) : 0;
  const Int32 pictureWidth = m_graphics ? m_graphics->getBlobWidth(CAppTyler::kStandBlob) : 0;
  Int32 x = m_tyler->m_posX + (pictureWidth - w) / 2;
  const Int32 right = vxfLayoutValue(appLayoutScreenWidth) - w;
  // The left edge is applied last: a text wider than the screen makes right negative and still
  // starts at 0.
  if (x > right) x = right;
  if (x < 0) x = 0;
  m_floatManager->addFloater(Int16(x), m_tyler->m_posY, text);
}

// The order matters. A bonus is taken first, at the multiplier earned so far; a character halfway
// through a power push then steps on without looking at the cell's code; only a full landing acts
// on that code and can count in m_moveNumber.
void CAppMiniBoard::onTylerLanded() {
  if (!m_tyler) return;
  const UInt32 d = CAppApplication::rotateDirectionLeft(UInt32(m_tyler->m_direction));
  CAppTile* t = tile(m_tylerCol, m_tylerRow);

  if (t && t->m_bonus != CAppTile::kNoBonus) {
    const UInt32 points = UInt32(t->m_bonusPoints) * m_multiplier;
    if (m_host) m_host->addScore(points);
    t->shatterBonus();
    t->m_bonus = CAppTile::kNoBonus;
    t->m_bonusPoints = 0;
    t->markDirty();
    char text[16];
    std::snprintf(text, sizeof text, "%u", unsigned(points));
    showFloatingText(text);
  }

  if (m_doubleMove) {
    // The second half of a power push: not a move of its own.
    if (m_tyler->m_powering) m_tyler->m_needToLand = 1;
    m_tyler->m_powering = 0;
    // Cleared before the step, so that the landing after it is handled in full.
    m_doubleMove = 0;
    if (m_tyler->m_state == appTylerLost) return;
    stepTyler(d);
    return;
  }

  const UInt32 code = cell(m_tylerCol, m_tylerRow);
  if (code == TILE_GAP) {
    playEffect(4025, 0, 256, 30);
    m_tyler->startFall();
    m_resultShown = 1;
    m_won = 0;
    return;
  }
  if (isPush(code) || isPowerPush(code)) {
    const UInt32 k = t ? UInt32(t->m_direction) & 7 : code - (isPush(code) ? TILE_PUSH : TILE_POWER_PUSH);
    const UInt32 next = CAppApplication::rotateDirectionLeft(k);
    // Must come before moveTyler, which changes the character's cell and so the tile this would
    // spend. The code and facing are already read, as spending rewrites the cell.
    spendTile();
    if (isPush(code)) {
      moveTyler(next, false);
      playEffect(4017, 0, 256, 50);
    } else {
      m_doubleMove = 1;
      if (m_tyler->m_powering) m_tyler->m_needToLand = 1;
      m_tyler->m_powering = 1;
      moveTyler(next, false);
      playEffect(4018, m_moveNumber, 256, 30);
    }
  } else {
    // The cake, a spent push and anything else the character can be put on
    // (a restored game, a second key) are somewhere to stand; a character
    // left moving on its destination would be landed again on every frame.
    m_tyler->land();
  }

  if (m_tyler->m_state == appTylerStanding && code == TILE_BONUS) {
    m_won = 1;
    m_resultShown = 1;
    // The cake's own landing is not counted yet, so this takes at least five counted landings
    // before it.
    if (m_moveNumber > 4 && m_host && m_host->trophy(kLongChainTrophy) == 0) m_host->setTrophy(kLongChainTrophy, 1);
    playEffect(4024, 0, 256, 30);
    playEffect(UInt16(4032 + vxRandom(3)), 0, 256, 50);
    return;
  }

  if (m_moveNumber < 255) ++m_moveNumber;
  // The first counted landing leaves the multiplier at 1, the second makes it 3, the third 5, and
  // so on to 29 and then 30. After three pushes a cake is therefore worth five times its points.
  if (m_moveNumber >= 2) m_multiplier = UInt8(m_multiplier + 2 > 30 ? 30 : m_multiplier + 2);
  if (m_multiplier >= 3) {
    char word[16] = "";
    if (m_app && m_app->m_resources) m_app->m_resources->copyString(UInt16(2750 + vxRandom(4)), word, 15);
    word[14] = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%s%d!", word, int(m_multiplier));
    showFloatingText(text);
  }
}

// ---------------------------------------------------------------------------
// Frame update and drawing

void CAppMiniBoard::markBannerDirty() const {
  if (!m_graphics) return;
  const Int16 w = m_graphics->getBlobWidth(kLostBanner);
  const Int16 h = m_graphics->getBlobHeight(kLostBanner);
  m_graphics->markRectDirty(Int16((vxfLayoutValue(appLayoutBannerWidth) - w) / 2),
                            Int16((vxfLayoutValue(appLayoutScreenHeight) - h) / 2), w, h);
}

void CAppMiniBoard::update() {
  link();
  const Int32 dt = m_metrics ? Int32(m_metrics->clampValue(0, 20)) : 0;
  if (m_floatManager) m_floatManager->update();
  if (m_tyler) m_tyler->update();
  for (UInt32 i = 0; i < kCells; ++i) {
    if (m_tiles[i]) m_tiles[i]->update(dt, 0);
  }

  if (m_resultShown) {
    m_resultTimer += UInt32(dt);
    if (m_resultTimer > 199) {
      // Members are read again after this call, so the host must not delete the board inside it.
      // m_resultShown stays set, so the call repeats on later updates until the game is reset.
      if (m_host) m_host->onMiniGameResult(m_won != 0);
    } else {
      m_bannerTimer += UInt32(dt);
      if (m_bannerTimer > 10) {
        // Frames count 0, 1, 2, 3 and draw shows 3 as 1, so the banner swings 0, 1, 2, 1.
        m_bannerFrame = m_bannerFrame >= 3 ? 0 : UInt8(m_bannerFrame + 1);
        m_bannerTimer = 0;
      }
      markBannerDirty();
    }
  }

  // Arrival is judged by position, because the cell changed when the step began. m_resultShown
  // ends the landings once the game is decided.
  if (m_moveMade && !m_resultShown && m_tyler && m_tyler->m_posX == m_tyler->m_destX &&
      m_tyler->m_posY == m_tyler->m_destY && (!m_tyler->m_animate || m_tyler->m_flying) &&
      m_tyler->m_state != appTylerFalling && m_tyler->m_state != appTylerLost) {
    onTylerLanded();
  }
}

void CAppMiniBoard::draw() {
  link();
  if (!m_graphics) return;
  // Drawn before the tiles, a falling or lost character disappears behind them.
  const bool behind = m_tyler && (m_tyler->m_state == appTylerFalling || m_tyler->m_state == appTylerLost);
  if (behind) m_tyler->draw();
  for (Int32 r = Int32(kRows) - 1; r >= 0; --r) {
    for (UInt32 c = 0; c < kColumns; ++c) {
      if (CAppTile* t = tile(c, UInt32(r))) t->draw(false);
    }
  }
  // A second pass, so that no tile is drawn over a neighbour's bonus.
  for (Int32 r = Int32(kRows) - 1; r >= 0; --r) {
    for (UInt32 c = 0; c < kColumns; ++c) {
      if (CAppTile* t = tile(c, UInt32(r))) t->drawBonus(false);
    }
  }
  if (m_tyler && !behind) m_tyler->draw();
  if (m_floatManager) m_floatManager->draw();
  if (m_resultShown) {
    const UInt16 frame = m_bannerFrame == 3 ? 1 : m_bannerFrame;
    const UInt16 base = m_won ? kWonBanner : kLostBanner;
    const Int16 w = m_graphics->getBlobWidth(base);
    const Int16 h = m_graphics->getBlobHeight(base);
    m_graphics->drawBlob(UInt16(base + frame), Int16((vxfLayoutValue(appLayoutBannerWidth) - w) / 2),
                         Int16((vxfLayoutValue(appLayoutScreenHeight) - h) / 2), 0, 255);
  }
}

// ---------------------------------------------------------------------------
// Saved state

VXStatus CAppMiniBoard::serialise(VXDataNode* node) {
  link();
  if (!node) return vxErrFailed;
  const bool reading = node->direction() == VXDataNode::kRead;
  node->exchangeU8("m_tylerCol", &m_tylerCol, 3, 0);
  node->exchangeU8("m_tylerRow", &m_tylerRow, 2, 0);
  node->exchangeBool("m_doubleMove", &m_doubleMove, 0, 0);
  node->exchangeBool("m_moveMade", &m_moveMade, 0, 0);
  node->exchangeU8("m_moveNumber", &m_moveNumber, 0, 0);

  for (UInt32 r = 0; r < kRows; ++r) {
    for (UInt32 c = 0; c < kColumns; ++c) {
      CAppTile*& t = m_tiles[index(c, r)];
      if (!t) {
        t = new CAppTile(this);
        t->setup(0, 0, 0, 45, CAppTile::kNoBonus);
      }
      t->setName("tile");
      // Saved tiles are numbered row by row, unlike m_cells: column 3, row 2 is child 2 * kColumns
      // + 3. Changing this would put the tiles of stored games in other cells.
      t->serialiseChild(node, Int32(r * kColumns + c));
      // Taken from the tiles, so the cell codes are not stored themselves.
      m_cells[index(c, r)] = UInt32(t->m_type);
      if (reading) t->setPosition(rowX(r), columnY(c));
    }
  }
  VXStatus status = vxErrNone;
  if (m_tyler) status = m_tyler->serialiseChild(node, 0);

  // The character's cell indexes the board: one from a damaged file starts
  // the game over on the start cell rather than reaching past the tiles.
  if (reading && (m_tylerCol >= kColumns || m_tylerRow >= kRows)) {
    // Clearing m_moveMade below gives the player the move again; the tiles stay as read.
    m_tylerCol = UInt8(kStartColumn);
    m_tylerRow = UInt8(kStartRow);
    m_doubleMove = 0;
    m_moveMade = 0;
    m_moveNumber = 0;
    if (m_tyler) m_tyler->setup(tylerX(kStartColumn, kStartRow), tylerY(kStartColumn, kStartRow), true, 45);
    return vxErrCheckMismatch;
  }
  return status;
}
