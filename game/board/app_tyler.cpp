/*
 * Moves and animates one character over a board, with a state that advances by the time passed.
 * The start methods set a destination, a state and a row of the animation table; update() then
 * interpolates the position, picks the pictures and lets arrival() begin whatever follows a
 * finished step. Movement, hop, daze and fall share m_animTime, so starting one of them resets it.
 * Flight and invulnerability run beside the state and end by time unless m_useCounter is set.
 * Drawing depends on dirty rectangles, so a change of place or picture is marked both before and
 * after.
 */
#include "game/board/app_tyler.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "KOR/vx_data_node.h"
#include "KOR/vx_random.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_metrics.h"
#include "game/app_application.h"
#include "game/board/app_board.h"
#include "game/board/app_board_host.h"
#include "game/board/app_game_type.h"
#include "game/app_layout_table.h"

namespace {

constexpr UInt16 X = CAppTyler::kNoFrame;
// A row holds picture bases, mostly eight apart, because the facing 0 to 7 is added to them: base
// 519 with facing 2 shows 521. The step count divides the move's duration, and a count of X is
// taken as one step.
const AppTylerAnim kAnimTable[9] = {
    {{519, 527, 535, 543, 551, 519, X, X}, 5},        // ordinary hop
    {{519, 527, 559, 559, 559, 559, X, X}, 5},        // hop while powering
    {{559, 559, 559, 567, 543, 551, 519, X}, 6},      // hop that must land
    {{519, 527, X, X, X, X, X, X}, X},
    {{X, X, X, X, X, X, X, X}, X},                    // flight
    {{551, X, X, X, X, X, X, X}, X},
    {{575, 583, X, X, X, X, X, X}, 2},                // bounce out
    {{591, 599, X, X, X, X, X, X}, 2},                // bounce back
    {{607, 608, 609, 610, 611, 612, 613, 614}, X},    // fall, no facing added
};
constexpr UInt32 kFallFrames = 8;

}  // namespace

CAppTyler::CAppTyler(CVXFObject* parent) : CVXFObject(parent) {
  setName("tyler");
  std::memcpy(m_animTable, kAnimTable, sizeof m_animTable);
  m_eyeTimer = Int32(vxRandom(600));
}

// Looks up the application and its services on first use and keeps pointers that are already set.
// Without an application they stay null, and the helpers here then do nothing or report a size of
// zero.
void CAppTyler::link() {
  if (!m_app) m_app = static_cast<CVXFApplication*>(findAncestor(vxfKindApplication));
  if (!m_app) return;
  if (!m_metrics) m_metrics = m_app->m_metrics;
  if (!m_graphics) m_graphics = m_app->m_graphics;
}

void CAppTyler::keepFramesFast() const {
  if (m_app) m_app->m_fastFrameCount = 0;
}

void CAppTyler::playEffect(UInt16 id, UInt16 volume) const {
  if (m_host) m_host->playEffect(id, volume, 0);
}

Int16 CAppTyler::blobWidth(UInt16 id) const { return m_graphics ? m_graphics->getBlobWidth(id) : 0; }
Int16 CAppTyler::blobHeight(UInt16 id) const { return m_graphics ? m_graphics->getBlobHeight(id) : 0; }

// The rectangle comes from the current position and picture. Callers therefore mark before a
// change, to have the old place repainted, and again after it for the new one.
void CAppTyler::markDirty() const {
  if (m_graphics) m_graphics->markRectDirty(m_posX, m_posY, blobWidth(m_blobID), blobHeight(m_blobID));
}

void CAppTyler::markIndicatorDirty() const {
  if (m_graphics) m_graphics->markRectDirty(0, 40, 40, blobHeight(0));
}

// The row is centred: on a screen 320 wide, two icons of width 20 start at 140. draw() computes
// the same left edge, so the two must change together. A negative count gives an empty row.
void CAppTyler::markLivesDirty() const {
  if (!m_graphics) return;
  const Int32 n = m_numLives > 0 ? m_numLives : 0;
  const Int32 w = blobWidth(kLifeBlob);
  m_graphics->markRectDirty(Int16((vxfLayoutValue(appLayoutScreenWidth) - n * w) / 2),
                            vxfLayoutValue(appLayoutLivesY), Int16(n * w), blobHeight(m_blobID));
}

bool CAppTyler::isDirty() const {
  return m_graphics && m_graphics->isRectDirty(m_posX, m_posY, blobWidth(m_blobID), blobHeight(m_blobID));
}

bool CAppTyler::isLivesDirty() const {
  if (!m_graphics) return false;
  const Int32 n = m_numLives > 0 ? m_numLives : 0;
  const Int32 w = blobWidth(kLifeBlob);
  return m_graphics->isRectDirty(Int16((vxfLayoutValue(appLayoutScreenWidth) - n * w) / 2),
                                 vxfLayoutValue(appLayoutLivesY), Int16(n * w), blobHeight(m_blobID));
}

// Puts the character at rest on (x, y) and ends flight, invulnerability and daze without telling
// the board. The number of lives is left as it was, and a stepAnimTime of zero keeps the present
// duration.
void CAppTyler::setup(Int16 x, Int16 y, bool useCounter, UInt8 stepAnimTime) {
  link();
  m_posX = m_startX = m_destX = x;
  m_posY = m_startY = m_destY = y;
  m_blobID = kStandBlob;
  m_dazedBlob = 0;
  m_useCounter = useCounter;
  if (stepAnimTime) m_stepAnimTime = stepAnimTime;
  m_animate = 0;
  m_state = appTylerStanding;
  m_direction = 0;
  m_flying = 0;
  m_invulnerable = 0;
  m_powering = 0;
  m_bouncing = 0;
  m_dazedTimer = 0;
  m_alpha = 255;
  markDirty();
}

// Stores the way to go in the units of the application's scale functions, which stepMove()
// converts back after interpolating. Without those functions the distances are plain pixels.
// Destination and position must be final before this is called.
void CAppTyler::computeDistances() {
  if (!m_app || !m_app->m_scaleXMul || !m_app->m_scaleYMul) {
    m_distX = m_destX - m_posX;
    m_distY = m_destY - m_posY;
    return;
  }
  m_distX = Int32(m_app->m_scaleXMul(UInt32(Int32(Int16(m_destX - m_posX)))));
  m_distY = Int32(m_app->m_scaleYMul(UInt32(Int32(Int16(m_destY - m_posY)))));
}

void CAppTyler::startMove(UInt32 direction, Int16 x, Int16 y, bool animate) {
  markDirty();
  m_destX = x;
  m_destY = y;
  m_startX = m_posX;
  m_startY = m_posY;
  computeDistances();
  // The facing is what gets added to picture bases and has its own numbering, so the given
  // direction is converted first.
  m_direction = Int32(CAppApplication::rotateDirectionRight(direction));
  m_state = appTylerMoving;
  // In flight the running animation goes on and only the position moves. On foot m_animPos starts
  // at -1, so the first animation step shows entry 0. m_needToLand is used up by the hop that
  // honours it and stays set through hops made while powering.
  if (!m_flying) {
    m_animate = animate;
    m_animType = 0;
    m_animPos = -1;
    if (m_powering) {
      m_animType = 1;
    } else if (m_needToLand) {
      m_animType = 2;
      m_needToLand = 0;
    }
  }
  keepFramesFast();
  m_animTime = 0;
}

// Leaps a quarter tile towards the facing; arrival() then sends the character back. Facing 0 is up
// and the numbers run clockwise, so with a tile of 40 facing 3 moves by (10, 10).
void CAppTyler::startBounce(UInt32 facing) {
  markDirty();
  m_state = appTylerBouncing;
  m_animPos = -1;
  m_startX = m_posX;
  m_startY = m_posY;
  m_animType = 6;
  m_animate = 1;
  m_direction = Int32(facing & 7);
  m_animTime = 0;
  const Int16 q = Int16(vxfLayoutValue(appLayoutTileSize) / 4);
  static const Int8 kX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  static const Int8 kY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
  m_destX = Int16(m_posX + kX[m_direction] * q);
  m_destY = Int16(m_posY + kY[m_direction] * q);
  computeDistances();
  keepFramesFast();
}

// The half tile is added to the given target, not to the present position. With a tile of 40 and
// facing 1, (x, y) becomes (x + 20, y + 20), and a double move makes it (x + 20, y + 40). The
// sideways facings 2 and 6 have no double form.
void CAppTyler::startHeadHit(UInt32 facing, Int16 x, Int16 y, bool doubleMove) {
  markDirty();
  m_state = appTylerHeadHit;
  m_startX = m_posX;
  m_startY = m_posY;
  m_destX = x;
  m_destY = y;
  m_direction = Int32(facing & 7);
  m_animPos = -1;
  m_animTime = 0;
  m_animType = 0;
  m_animate = 1;
  const Int16 half = Int16(vxfLayoutValue(appLayoutTileSize) / 2);
  static const Int8 kX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  static const Int8 kY[8] = {0, 1, 0, -1, 0, -1, 0, 1};
  m_destX = Int16(m_destX + kX[m_direction] * half);
  m_destY = Int16(m_destY + kY[m_direction] * half);
  if (doubleMove && m_direction != 2 && m_direction != 6) {
    m_animType = 1;
    m_destY = Int16(m_destY + half);
  }
  computeDistances();
  keepFramesFast();
}

void CAppTyler::startFall() {
  playEffect(4036, 256);
  m_state = appTylerFalling;
  m_animType = 8;
  m_animPos = 0;
  m_animTime = 0;
  markDirty();
  keepFramesFast();
}

// Completes a move on its exact destination. The state must be standing before the invulnerability
// is counted down, because setInvulnerable(false) reports a landing to the board only in that
// state.
void CAppTyler::land() {
  m_posX = m_destX;
  m_posY = m_destY;
  m_blobID = UInt16(kStandBlob + m_direction);
  m_state = appTylerStanding;
  m_animate = 0;
  markDirty();
  if (m_useCounter) {
    markIndicatorDirty();
    if (m_invulnerable) {
      // The first landing after invulnerability begins is free. With a count of 3 the next three
      // take it to 2, 1 and 0, so it ends on the fourth landing.
      if (m_invSkipLanding) {
        m_invSkipLanding = 0;
      } else if (--m_invCounter <= 0) {
        setInvulnerable(false);
      }
    }
  }
}

void CAppTyler::daze() {
  m_dazedBlob = 442;
  m_dazedTimer = 100;
  // An expired eye timer makes the next blink step act at once; while dazed, the pauses between
  // blinks are drawn from a much shorter range.
  m_eyeTimer = 0;
  m_state = appTylerDazed;
  keepFramesFast();
  m_animTime = 0;
}

// Without a host it lasts three counted landings or 500 hundredths of a second. Switching off
// restores full opacity, since the pulse may have stopped at a faint value.
void CAppTyler::setInvulnerable(bool on) {
  m_invulnerable = on;
  markIndicatorDirty();
  if (on) {
    m_alphaTime = 0;
    m_alpha = 255;
    m_invCounter = Int8(m_host ? m_host->invulnerableCount() : 3);
    m_invTimer = m_host ? m_host->invulnerableTime() : 500;
    m_invSkipLanding = 1;
  } else {
    m_alpha = 255;
    if (m_state == appTylerStanding && m_board) m_board->onTylerLanded();
  }
  keepFramesFast();
}

void CAppTyler::setFlying(bool on) {
  m_flying = on;
  markIndicatorDirty();
  if (on) {
    m_alpha = 255;
    // The flag is cleared directly rather than through setInvulnerable(false), which could report
    // a landing to the board. The opacity is therefore reset here as well.
    m_invulnerable = 0;
    m_flyCounter = Int8((m_host ? m_host->flyCount() : 3) + 1);
    m_flyTimer = m_host ? m_host->flyTime() : 300;
    m_animate = 1;
    // Row 4 holds no pictures, so stepFlight() leaves the present one in place and faceDirection()
    // falls back to the standing set.
    m_animType = 4;
    m_animPos = 0;
    m_shadowBlobID = 617;
    m_flyAnimTimer = 0;
  } else {
    // m_flying is already clear when the board hears of the landing, and the standing picture is
    // chosen afterwards from whatever facing is then current.
    if (m_board) m_board->onTylerLanded();
    m_blobID = UInt16(kStandBlob + m_direction);
    m_shadowBlobID = kGroundShadow;
    m_animate = 0;
    markDirty();
  }
  keepFramesFast();
}

void CAppTyler::faceDirection(UInt32 facing) {
  if (m_state != appTylerStanding) return;
  markDirty();
  m_direction = Int32(facing & 7);
  UInt16 base = kStandBlob;
  if (m_flying && m_animType >= 0 && m_animType < 9 && m_animPos >= 0 && m_animPos < 8 &&
      m_animTable[m_animType].frames[m_animPos] != kNoFrame) {
    base = m_animTable[m_animType].frames[m_animPos];
  }
  m_blobID = UInt16(base + m_direction);
  markDirty();
}

// Tests only the upper and lower sides of the seven rows. With a board top of 60, tiles of 40 and
// an offset of 10, a position of 30 or less, or of 330 or more, lies outside.
bool CAppTyler::beyondSide() const {
  const Int32 top = vxfLayoutValue(appLayoutBoardY);
  const Int32 size = vxfLayoutValue(appLayoutTileSize);
  const Int32 offset = vxfLayoutValue(appLayoutTylerOffsetY);
  return m_posY <= (top - size / 2) - offset || m_posY >= (top + 7 * size) - offset;
}

// Places the character by the share of the duration that has passed, counted from the start each
// time so that rounding errors do not add up. A distance of 40 after 9 of 45 hundredths gives 8.
// When time is up the exact destination is taken.
void CAppTyler::stepMove() {
  const Int32 t = m_animTime;
  const Int32 total = m_stepAnimTime ? m_stepAnimTime : 1;
  if (t >= total) {
    m_posX = m_destX;
    m_posY = m_destY;
    if (beyondSide()) {
      playEffect(4036, 256);
      m_state = appTylerFalling;
      m_animType = 8;
      m_animPos = 0;
      m_animTime = 0;
      markDirty();
      keepFramesFast();
      m_flying = 1;
    } else {
      m_state = appTylerStanding;
    }
    return;
  }
  // The scaling works on the magnitude and the sign is put back at the end, so both directions
  // round alike. The 64-bit product keeps a large scaled distance from overflowing.
  auto along = [&](Int32 d, Int16 start, VXFScaleDiv down) -> Int16 {
    const int64_t part = int64_t(d >= 0 ? d : -d) * t / total;
    const Int32 scaled = down ? down(Int32(part)) : Int32(part);
    return Int16(d >= 0 ? start + scaled : start - scaled);
  };
  m_posY = along(m_distY, m_startY, m_app ? m_app->m_scaleYDiv : nullptr);
  m_posX = along(m_distX, m_startX, m_app ? m_app->m_scaleXDiv : nullptr);
}

// Advances at most one table entry per call. With a duration of 45 and five steps an entry lasts
// 9: entry 0 shows on the first call, entry 1 on the next, entry 2 from 9 and entry 5 from 36. At
// 45 the end mark is reached.
void CAppTyler::stepHopAnimation() {
  if (m_animType < 0 || m_animType >= 9) {
    m_animate = 0;
    return;
  }
  const AppTylerAnim& anim = m_animTable[m_animType];
  const Int32 steps = anim.steps == kNoFrame || anim.steps == 0 ? 1 : anim.steps;
  Int32 frameLength = m_stepAnimTime / steps;
  if (frameLength <= 0) frameLength = 1;
  const Int32 index = m_animTime / frameLength;
  UInt16 frame = kNoFrame;
  if (index >= m_animPos) {
    if (m_animPos < 7) ++m_animPos;
    frame = m_animPos >= 0 && m_animPos < 8 ? anim.frames[m_animPos] : kNoFrame;
  } else {
    return;
  }
  // The end of the list also ends the movement, so the position jumps to the destination even if
  // the duration has not run out. While powering, the last picture in the air is kept.
  if (frame < kStandBlob || frame == kNoFrame) {
    m_animate = 0;
    m_posX = m_destX;
    m_posY = m_destY;
    if (!m_powering) {
      m_blobID = UInt16(kStandBlob + m_direction);
      m_shadowBlobID = kGroundShadow;
    }
    return;
  }
  m_blobID = UInt16(frame + m_direction);
  // The shadow follows the height of the hop: an ordinary one passes through 615, 616, 617, 617,
  // 616 and 615.
  if (frame == 527 || frame == 551) {
    m_shadowBlobID = 616;
  } else if (frame == 535 || frame == 543 || frame == 559 || frame == 567) {
    m_shadowBlobID = 617;
  } else {
    m_shadowBlobID = kGroundShadow;
  }
}

// Shows a new picture every ten hundredths, at most one per update, so the eight take at least 80.
// The state then becomes lost, which keeps a second life from being taken.
void CAppTyler::stepFall() {
  if (m_animTime / 10 > m_animPos) ++m_animPos;
  if (m_animPos >= 0 && UInt32(m_animPos) < kFallFrames) {
    m_blobID = m_animTable[8].frames[m_animPos];
  } else {
    m_state = appTylerLost;
    // The row is marked while it still has its old width. The shorter centred row lies inside that
    // area, so the icon that disappears is repainted too.
    markLivesDirty();
    --m_numLives;
  }
}

void CAppTyler::stepDazed(Int32 dt) {
  m_dazedTimer -= dt;
  markDirty();
  if (m_dazedTimer <= 0) {
    m_state = appTylerStanding;
  } else if (m_animTime > 10) {
    // Cycles through 442 to 449. A value outside that range, such as the 0 left by setup(),
    // returns to 442.
    m_dazedBlob = m_dazedBlob >= 449 || m_dazedBlob < 442 ? 442 : UInt16(m_dazedBlob + 1);
    m_animTime = 0;
  }
}

void CAppTyler::stepFlight(Int32 dt) {
  m_flyAnimTimer = Int16(m_flyAnimTimer + dt);
  m_flyTimer -= dt;
  markDirty();
  if (m_flyAnimTimer > 10 && m_animType >= 0 && m_animType < 9) {
    ++m_animPos;
    const AppTylerAnim& anim = m_animTable[m_animType];
    if (m_animPos < 0 || m_animPos >= 8 || anim.frames[m_animPos] == kNoFrame) m_animPos = 0;
    if (anim.frames[m_animPos] != kNoFrame) m_blobID = UInt16(anim.frames[m_animPos] + m_direction);
    m_flyAnimTimer = 0;
  }
  keepFramesFast();
  markDirty();
  // With m_useCounter set the timer still runs down but does not end the flight.
  if (!m_useCounter) {
    markIndicatorDirty();
    if (m_flyTimer <= 0) setFlying(false);
  }
}

void CAppTyler::stepBlink(Int32 dt) {
  m_eyeTimer -= dt;
  if (m_eyeTimer <= 0) {
    markDirty();
    if (m_eyesClosed) {
      m_blobID = UInt16(kStandBlob + m_direction);
      m_eyeTimer = Int32(vxRandom(m_state == appTylerDazed ? 30 : 600));
      m_eyesClosed = 0;
    } else {
      m_blobID = UInt16(kEyesClosedBlob + m_direction);
      m_eyeTimer = 10;
      m_eyesClosed = 1;
    }
    markDirty();
  }
  keepFramesFast();
}

// Pulses the opacity along half a sine wave. m_alphaTime stays within 0 to 127, so the sine is
// never negative; at 64 the result is 256, which draw() limits to 255. The part of dt * 1.5 after
// the point is dropped, so a dt of 3 adds 4.
void CAppTyler::stepInvulnerable(Int32 dt) {
  m_alphaTime += UInt32(double(dt) * 1.5);
  m_invTimer -= dt;
  if (m_alphaTime > 127) m_alphaTime = 0;
  m_alpha = Int16(256.0 * std::sin(double(m_alphaTime) * 3.14159265358979323846 / 128.0));
  markDirty();
  if (!m_useCounter) {
    markIndicatorDirty();
    // Ending must come after the opacity has been computed, or the pulse would overwrite the
    // restored 255.
    if (m_invTimer <= 0) setInvulnerable(false);
  }
  keepFramesFast();
}

// Acts once the destination is reached and the hop has ended; flight is exempt because its
// animation keeps looping.
void CAppTyler::arrival() {
  if (m_posX != m_destX || m_posY != m_destY) return;
  if (m_animate && !m_flying) return;
  // On foot with a duration of 45, the two-step bounce ends at 22, while the state is still
  // bouncing. The way back starts in that same update as an ordinary move in the opposite
  // direction, so it cannot bounce again.
  if (m_state == appTylerBouncing) {
    const UInt32 back = CAppApplication::oppositeDirection(UInt32(m_direction));
    m_startX = m_posX;
    m_startY = m_posY;
    const Int16 q = Int16(vxfLayoutValue(appLayoutTileSize) / 4);
    static const Int8 kX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    static const Int8 kY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    m_destX = Int16(m_posX + kX[back & 7] * q);
    m_destY = Int16(m_posY + kY[back & 7] * q);
    computeDistances();
    m_animType = 7;
    m_animPos = 0;
    m_animate = 1;
    m_state = appTylerMoving;
    m_animTime = 0;
  } else if (m_state == appTylerHeadHit) {
    if (!m_powering) {
      m_direction = Int32(CAppApplication::mirrorDirection(UInt32(m_direction)));
      if (m_board) m_board->moveTylerToCell(UInt32(m_direction), true);
    }
  } else if (m_state == appTylerMoving && beyondSide()) {
    startFall();
  }
}

void CAppTyler::update() {
  link();
  if (!m_metrics) return;
  const Int32 dt = Int32(m_metrics->clampValue(0, 20));
  m_animTime = Int16(m_animTime + dt);
  if (m_flying) {
    stepFlight(dt);
  } else if (!m_animate) {
    stepBlink(dt);
  } else if (m_posX == m_destX && m_posY == m_destY && m_state == appTylerStanding) {
    m_animate = 0;
  }
  switch (m_state) {
    case appTylerMoving:
    case appTylerBouncing:
    case appTylerHeadHit:
      markDirty();
      stepMove();
      if (m_animate && !m_flying) stepHopAnimation();
      keepFramesFast();
      markDirty();
      break;
    case appTylerDazed:
      stepDazed(dt);
      markDirty();
      keepFramesFast();
      break;
    case appTylerFalling:
      markDirty();
      stepFall();
      markDirty();
      keepFramesFast();
      break;
    default:
      break;
  }
  // Runs after the state's own step so that it sees the new position and the ended hop without
  // waiting for another update.
  arrival();
  if (m_invulnerable) stepInvulnerable(dt);
}

void CAppTyler::draw() {
  link();
  if (!m_graphics) return;
  const UInt16 alpha = UInt16(m_alpha < 0 ? 0 : m_alpha > 255 ? 255 : m_alpha);
  if (isDirty()) {
    switch (m_state) {
      case appTylerFalling:
        m_graphics->drawBlob(m_blobID, m_posX, m_posY, 0, alpha);
        break;
      case appTylerLost:
        break;
      default:
        // The shadow goes first so that the character covers it. A falling character has none, and
        // a lost one is not drawn.
        m_graphics->drawBlob(m_shadowBlobID, m_posX, m_posY, 0, alpha);
        m_graphics->drawBlob(m_blobID, m_posX, m_posY, 0, alpha);
        if (m_state == appTylerDazed) m_graphics->drawBlob(m_dazedBlob, Int16(m_posX + 20), Int16(m_posY + 20), 0, alpha);
        break;
    }
  }
  if (isLivesDirty() && !(m_host && m_host->gameType() == appGameTutorial)) {
    const Int32 w = blobWidth(kLifeBlob);
    const Int32 left = (vxfLayoutValue(appLayoutScreenWidth) - Int32(m_numLives > 0 ? m_numLives : 0) * w) / 2;
    for (Int32 i = 0; i < m_numLives; ++i) {
      // The icons are drawn fully opaque, so they do not pulse with the character.
      m_graphics->drawBlob(kLifeBlob, Int16(left + i * w), vxfLayoutValue(appLayoutLivesY), 0, 255);
    }
  }
}

VXStatus CAppTyler::serialise(VXDataNode* node) {
  link();
  if (!node) return vxErrFailed;
  node->exchangeI16("m_posX", &m_posX, 0, 0);
  node->exchangeI16("m_posY", &m_posY, 0, 0);
  node->exchangeI16("m_destX", &m_destX, 0, 0);
  node->exchangeI16("m_destY", &m_destY, 0, 0);
  node->exchangeI32("m_distX", &m_distX, 0, 0);
  node->exchangeI32("m_distY", &m_distY, 0, 0);
  node->exchangeU16("m_blobID", &m_blobID, kStandBlob, 1);
  node->exchangeBool("m_useCounter", &m_useCounter, 0, 0);
  node->exchangeBool("m_animate", &m_animate, 0, 0);
  node->exchangeI32("m_animType", &m_animType, 0, 0);
  node->exchangeI8("m_animPos", &m_animPos, 0, 0);
  node->exchangeI16("m_animTime", &m_animTime, 0, 0);
  node->exchangeI16("m_flyAnimTimer", &m_flyAnimTimer, 0, 0);
  node->exchangeU8("m_stepAnimTime", &m_stepAnimTime, 45, 0);
  node->exchangeI8("m_numLives", &m_numLives, 2, 0);
  node->exchangeI32("m_state", &m_state, 0, 0);
  node->exchangeI32("m_direction", &m_direction, 0, 0);
  node->exchangeBool("m_powering", &m_powering, 0, 0);
  node->exchangeBool("m_bouncing", &m_bouncing, 0, 0);
  node->exchangeBool("m_needToLand", &m_needToLand, 0, 0);
  node->exchangeBool("m_flying", &m_flying, 0, 0);
  node->exchangeI8("m_flyCounter", &m_flyCounter, 0, 0);
  node->exchangeI32("m_flyTimer", &m_flyTimer, 0, 0);
  node->exchangeBool("m_invulnerable", &m_invulnerable, 0, 0);
  node->exchangeI16("m_alpha", &m_alpha, 255, 0);
  node->exchangeU32("m_alphaTime", &m_alphaTime, 0, 0);
  node->exchangeI8("m_invCounter", &m_invCounter, 0, 0);
  node->exchangeI32("m_invTimer", &m_invTimer, 0, 0);
  node->exchangeI32("m_dazedTimer", &m_dazedTimer, 0, 0);
  node->exchangeU16("m_dazedBlob", &m_dazedBlob, 0, 0);
  // The start point and the free landing are not stored. Reading sets the start to the restored
  // position, and the next landing counts towards the end of invulnerability.
  if (node->direction() == VXDataNode::kRead) {
    m_startX = m_posX;
    m_startY = m_posY;
    m_invSkipLanding = 0;
    // Indexes into the animation table and the timings must be usable.
    const bool valid = m_animType >= 0 && m_animType < 9 && m_animPos >= -1 && m_animPos < 8 &&
                       m_stepAnimTime > 0 && m_state >= appTylerStanding && m_state <= appTylerLost &&
                       m_direction >= 0 && m_direction < 8 && m_numLives <= 5 && m_alphaTime < 128;
    if (!valid) return vxErrCheckMismatch;
  }
  return vxErrNone;
}
