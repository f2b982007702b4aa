/*
 * Turns one square's cell code into pictures and points, steps its slide and frame animations, and
 * draws only where the screen is dirty. setup, or serialise on a restore, finds the application
 * and graphics first, since measuring, scaling and drawing all go through them. For each frame the
 * caller asks getSlideOffset for the offset and hands it to update with the same dt, then draws.
 * startFall and startTransform enter a state that animationStep later ends, and m_state decides
 * which draw methods show anything.
 */
#include "game/board/app_tile.h"

#include <cstdint>
#include <cstdlib>

#include "KOR/vx_data_node.h"
#include "KOR/vx_random.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_metrics.h"
#include "game/app_application.h"
#include "game/board/app_fragment.h"
#include "game/app_layout_table.h"

namespace {

// Cell codes the tile treats apart (the board's AppCellCode).
enum : Int32 {
  kPlain = 0,
  kPushFirst = 1,
  kPushLast = 8,
  kPowerPushFirst = 9,
  kPowerPushLast = 16,
  kBounce = 17,
  kPowerBounce = 18,
  kBlocker = 19,
  kCrumble = 20,
  kGap = 21,
  kSafe = 22,
  kBonus = 23,
  kUsedCrumble = 24,
  kBonusLife = 25,
  kBonusBig = 26,
  kBonusTime = 27,
};

// The pictures of a sequence have consecutive IDs, drawn as first ID plus m_animFrame: the sparkle
// runs from 450 to 457, a crumble tile's break from 701 to 707, a plain tile's fall from 708 to
// 717.
const UInt16 kSparkleBlob = 450;
const UInt16 kSparkleFrames = 8;
const UInt8 kFallFrames = 10;
const UInt8 kBreakFrames = 7;
// A frame of a tile animation lasts until more than this many hundredths
// have passed in it.
const Int32 kFrameTime = 10;

const UInt16 kHighlightFlags = 0x4000;  // vxDrawAdditive
const UInt16 kHighlightAlpha = 50;
const UInt16 kHighlightOverlayAlpha = 25;

struct BonusKind {
  UInt16 picture;
  UInt16 points;
};

// Kinds 1 to 17.
const BonusKind kBonusKinds[17] = {
    {788, 2500},  {797, 2500},  {796, 2500}, {800, 4000}, {804, 4000},  {805, 4000},
    {801, 5000},  {798, 5000},  {789, 5000}, {806, 5000}, {807, 10000}, {790, 10000},
    {799, 25000}, {791, 25000}, {792, 1000}, {793, 1000}, {795, 30000},
};
const UInt16 kAlternateBonus10 = 808;

// Bonus codes 19 to 28 of level generation to kinds.
const Int32 kBonusCodeKinds[10] = {1, 2, 4, 6, 7, 8, 10, 11, 13, 14};

// A picture variant 0 to 7.
UInt16 variant() { return UInt16(vxRandom(8)); }

}  // namespace

CAppTile::CAppTile(CVXFObject* parent) : CVXFObject(parent) {
  setName("tile");
  m_size = UInt16(vxfLayoutValue(appLayoutTileSize));
}

// Defined here because destroying the list's unique_ptrs needs the complete CAppObjectFragment,
// which the header only declares.
CAppTile::~CAppTile() { m_fragments.clear(); }

void CAppTile::link() {
  if (!m_app) m_app = static_cast<CVXFApplication*>(findAncestor(vxfKindApplication));
  if (!m_app) return;
  if (!m_metrics) m_metrics = m_app->m_metrics;
  if (!m_graphics) m_graphics = m_app->m_graphics;
}

void CAppTile::setup(Int32 code, Int16 x, Int16 y, UInt8 stepAnimTime, Int32 bonus) {
  // link fills only null pointers, so clearing them forces a fresh lookup through the present
  // parents. It has to come before applyType, which measures the picture through m_graphics and
  // sets both sizes to 0 without it.
  m_app = nullptr;
  m_metrics = nullptr;
  m_graphics = nullptr;
  link();
  m_x = x;
  m_slideTargetX = x;
  m_y = y;
  m_type = code;
  // Both push ranges map to directions 0 to 7: code 4 and power code 12 each give 3. Other codes
  // leave m_direction as it was.
  if (code >= kPushFirst && code <= kPushLast) m_direction = code - kPushFirst;
  if (code >= kPowerPushFirst && code <= kPowerPushLast) m_direction = code - kPowerPushFirst;
  applyType();

  if (code == kBonus) {
    // Values above 17 are generation codes rather than kinds. 18 is kNoBonus and matches no code,
    // so it leaves the current kind in place.
    if (bonus > 17) {
      setBonusFromCode(bonus);
    } else {
      m_bonus = bonus;
      if (bonus >= 1) applyBonusKind();
    }
  } else if (code == kBonusLife) {
    m_bonus = 16;
    applyBonusKind();
  } else if (code == kBonusBig) {
    m_bonus = 17;
    applyBonusKind();
  } else if (code == kBonusTime) {
    m_bonus = 15;
    applyBonusKind();
  }

  m_stepAnimTime = stepAnimTime;
  m_size = UInt16(vxfLayoutValue(appLayoutTileSize));
}

void CAppTile::stopAnimation() {
  m_animMode = appAnimIdle;
  m_animFrame = 0;
  m_animTimer = 0;
  m_animFrames = 0;
}

void CAppTile::runAnimation(Int32 state, UInt8 frames) {
  m_state = state;
  m_animMode = appAnimRunning;
  m_animFrames = frames;
  m_animFrame = 0;
  m_animTimer = 0;
}

// Resets the animation but not m_state, so a caller that ends a state has to set the new one
// itself, and one that starts an animation must do so after this call.
void CAppTile::applyType() {
  stopAnimation();
  m_overlayBlobID = 0;

  // A tile's picture, its overlay, its crumble-away sequence and its two
  // point values by cell code; variants are drawn at random.
  auto looks = [this](UInt16 firstVariant, UInt16 overlay, UInt16 fall, UInt16 points, UInt16 powered) {
    m_blobID = UInt16(firstVariant + variant());
    m_overlayBlobID = overlay;
    m_fallStartID = fall;
    m_points = points;
    m_poweredPoints = powered;
  };

  switch (m_type) {
    case kPlain:
    case kBonus:
    case kBonusLife:
    case kBonusBig:
    case kBonusTime:
      // A plain tile keeps its variant for life: through being spent,
      // transformed, saved and restored.
      if (m_blobID == 0) {
        // An ID of 0 means no picture yet. A spent push tile still has one from 631 to 638, so it
        // keeps that and its fall at 718 and loses only overlay and points; a transformed gap has
        // 0 and gets one from 623 to 630.
        m_blobID = UInt16(623 + variant());
        m_fallStartID = 708;
      }
      m_points = 100;
      m_poweredPoints = 100;
      break;
    case kBounce:
      looks(647, 690, 738, 1000, 1000);
      break;
    case kPowerBounce:
      looks(655, 691, 748, 1500, 1500);
      break;
    case kBlocker:
      looks(663, 692, 758, 0, 1000);
      break;
    case kCrumble:
      m_blobID = 701;
      m_fallStartID = 778;
      m_points = 500;
      m_poweredPoints = 2500;
      break;
    case kGap:
    case kUsedCrumble:
      m_blobID = 0;
      m_points = 0;
      m_poweredPoints = 500;
      break;
    case kSafe:
      looks(639, 687, 728, 0, 0);
      // Three overlay frames, 687 to 689. stopAnimation has just left the mode idle, so they do
      // not advance until m_animMode is set to running; one pass then returns it to idle.
      m_animFrames = 3;
      break;
    // The overlay follows the direction: push code 3 gives 679 + 2 = 681, power push code 12 gives
    // 693 + 3 = 696.
    default:
      if (m_type >= kPushFirst && m_type <= kPushLast)
        looks(631, UInt16(679 + m_type - kPushFirst), 718, 250, 250);
      else if (m_type >= kPowerPushFirst && m_type <= kPowerPushLast)
        looks(671, UInt16(693 + m_type - kPowerPushFirst), 768, 500, 500);
      break;
  }

  m_blobWidth = m_graphics ? Int16(m_graphics->getBlobWidth(m_blobID)) : 0;
  m_blobHeight = m_graphics ? Int16(m_graphics->getBlobHeight(m_blobID)) : 0;
}

void CAppTile::setBonusFromCode(Int32 code) {
  // Code 25 reads entry 6, kind 8, which applyBonusKind turns into picture 798 and 5000 points.
  if (code >= 19 && code <= 28) m_bonus = kBonusCodeKinds[code - 19];
  applyBonusKind();
}

void CAppTile::applyBonusKind() {
  // Tested ahead of the range check: kNoBonus is 18, so that check would return with the points of
  // an earlier bonus still set.
  if (m_bonus == kNoBonus) {
    m_bonusPoints = 0;
    return;
  }
  // A kind outside the table (a tampered save) changes nothing.
  if (m_bonus < 1 || m_bonus > 17) return;
  m_bonusBlobID = kBonusKinds[m_bonus - 1].picture;
  if (m_bonus == 10 && CAppApplication::useAlternateBonus()) m_bonusBlobID = kAlternateBonus10;
  m_bonusPoints = kBonusKinds[m_bonus - 1].points;
}

void CAppTile::setPosition(Int16 x, Int16 y) {
  // Marked before and after the move, so that both the place left and the place taken are redrawn.
  markDirty();
  m_x = x;
  m_y = y;
  m_slideTargetX = x;
  markDirty();
}

bool CAppTile::hitTest(Int16 px, Int16 py) const {
  const Int32 top = Int32(m_y) + vxfLayoutValue(appLayoutTileHitTop);
  return m_x <= px && px <= Int32(m_x) + m_size && top <= py && py <= top + m_size;
}

void CAppTile::spend() {
  if (m_type == kCrumble) {
    // The type changes at once, but applyType is not called: it would set m_blobID to 0 while the
    // break frames still have to be drawn from 701 on.
    m_type = kUsedCrumble;
    runAnimation(appTileBreaking, kBreakFrames);
  } else if (m_type >= kPushFirst && m_type <= kPowerPushLast) {
    m_type = kPlain;
    m_overlayBlobID = 0;
    applyType();
  }
}

void CAppTile::startFall() {
  m_blobID = m_fallStartID;
  runAnimation(appTileFalling, kFallFrames);
  markDirty();
}

// m_type keeps its old code until the eight frames have run and animationStep makes the tile
// plain, so a reader of m_type sees the old code in the meantime.
void CAppTile::startTransform() {
  runAnimation(appTileTransforming, kSparkleFrames);
  m_overlayBlobID = 0;
}

void CAppTile::startSlide(Int16 targetX) {
  m_sliding = 1;
  m_slideStartX = m_x;
  m_slideTargetX = targetX;
  // The difference keeps its sign through the casts, and slideStep reads the direction from it.
  // Without m_app the distance is 0: the tile stays put until the slide's time is up, then takes
  // the target position.
  m_slideDistance = m_app ? Int32(m_app->m_scaleXMul(UInt32(Int32(Int16(targetX - m_x))))) : 0;
  m_slideTime = 0;
}

// Returns a magnitude without a sign and changes nothing, so it has to be called before slideStep
// adds the same dt to m_slideTime.
Int16 CAppTile::getSlideOffset(Int32 dt) const {
  if (!m_sliding || !m_app || !m_graphics) return 0;
  // Far off screen the tile is held at its slide start, and slideStep puts it on the target when
  // the time is up.
  if (m_x <= -3 * Int32(m_size) || m_x >= 2 * Int32(m_graphics->getScreenWidth())) return 0;
  const int64_t distance = std::abs(int64_t(m_slideDistance));
  // A slide of no duration covers all its distance at once.
  if (m_stepAnimTime == 0) return m_app->m_scaleXDiv(Int32(distance));
  // With a distance of 90 fine units, a duration of 45, 10 already spent and dt 5, this is 90 * 15
  // / 45 = 30 units, then scaled to pixels. The last frame can overshoot, which slideStep
  // corrects.
  return m_app->m_scaleXDiv(Int32(distance * (m_slideTime + dt) / m_stepAnimTime));
}

void CAppTile::slideStep(Int32 dt, Int16 slideOffset) {
  if (!m_sliding) return;
  markDirty();
  m_slideTime = Int16(m_slideTime + dt);
  // Measured from the slide's start rather than added to the last position, so rounding does not
  // build up over the frames.
  m_x = m_slideDistance < 0 ? Int16(m_slideStartX - slideOffset) : Int16(m_slideStartX + slideOffset);
  // Landing exactly on the target removes both rounding and overshoot: at time 40 of 45 a dt of 20
  // would otherwise carry the tile a third too far.
  if (Int32(m_slideTime) >= Int32(m_stepAnimTime)) {
    m_sliding = 0;
    m_x = m_slideTargetX;
  }
  if (m_app) m_app->m_fastFrameCount = 0;
  markDirty();
}

// Time left over at a frame change is dropped. With dt 4 the timer reads 4, 8, 12 and the frame
// advances on the third call, so a fall of 10 frames takes 30 calls.
void CAppTile::animationStep(Int32 dt) {
  if (m_animMode == appAnimWaiting) {
    m_animTimer -= dt;
    if (m_animTimer < 1) {
      m_animMode = appAnimRunning;
      m_animTimer = 0;
      markDirty();
    }
    return;
  }
  if (m_animMode != appAnimRunning) return;

  // This mark must precede the state change: when a transformation ends, the state is already
  // normal at the second mark, which then no longer covers the sparkle.
  markDirty();
  m_animTimer += dt;
  if (m_animTimer > kFrameTime) {
    ++m_animFrame;
    m_animTimer = 0;
  }
  if (m_animFrame >= m_animFrames) {
    m_animFrame = 0;
    switch (m_state) {
      case appTileBreaking:
        // Runs one more cycle unseen before it goes idle.
        m_state = appTileNormal;
        break;
      case appTileTransforming:
        m_type = kPlain;
        m_state = appTileNormal;
        m_animMode = appAnimIdle;
        applyType();
        break;
      case appTileFalling:
        // The mode stays running, so the frames cycle once more without being drawn before the
        // default case makes it idle.
        m_state = appTileGone;
        break;
      default:
        m_animMode = appAnimIdle;
        break;
    }
  }
  // Frames stay fast while anything animates.
  if (m_app) m_app->m_fastFrameCount = 0;
  markDirty();
}

void CAppTile::updateFragments() {
  for (auto it = m_fragments.begin(); it != m_fragments.end();) {
    if ((*it)->update())
      ++it;
    else
      it = m_fragments.erase(it);
  }
}

// slideOffset must come from getSlideOffset with this same dt; slideStep advances the time by dt
// and would otherwise end the slide out of step with its position.
void CAppTile::update(Int32 dt, Int16 slideOffset) {
  slideStep(dt, slideOffset);
  animationStep(dt);
  updateFragments();
}

void CAppTile::shatterBonus() {
  if (!m_graphics) return;
  const Int32 w = m_graphics->getBlobWidth(m_bonusBlobID);
  const Int32 h = m_graphics->getBlobHeight(m_bonusBlobID);
  const Int32 hw = w / 2;
  const Int32 hh = h / 2;
  // Six steps cover half the picture in each direction. A picture 72 wide gives hw 36, stepX 6 and
  // hb0 33 - 18 = 15, so hb runs from 15 to 45 over the columns.
  const Int32 stepX = hw / 6;
  const Int32 stepY = hh / 6;
  const Int32 x0 = m_x - Int32(m_size) / 2 + (w - stepX) / 2 - stepX / 2;
  const Int32 y0 = m_y + (h - stepY) / 2 - stepY / 2;
  const Int32 hb0 = (w - stepX) / 2 - hw / 2;

  // A 6 x 6 grid over the picture, two pieces per cell: a slower and a
  // faster one, each scattered within its cell and thrown outwards from the
  // picture's middle, half of them mirrored.
  const Int16 kFadeRate = 3;
  for (Int32 c = 0; c < 6; ++c) {
    for (Int32 r = 0; r < 6; ++r) {
      const Int32 hb = hb0 + c * stepX;
      const Int32 vb = -hh + r * stepY;
      const Int32 xc = x0 + c * stepX;
      const Int32 yr = y0 + r * stepY;
      for (Int32 piece = 0; piece < 2; ++piece) {
        const Int32 dx = Int32(vxRandom(UInt32(stepX)));
        const Int32 dy = Int32(vxRandom(UInt32(stepY)));
        const Int32 spread = Int32(vxRandom(25));
        const Int32 side = Int32(vxRandom(100));
        const Int32 lift = Int32(vxRandom(30));
        // With hb 15 and spread 0 the slower piece gets 3 * 15 - 36 = 9 and the faster 5 * 15 - 60
        // = 15. speedY is never positive, because vb starts at -hh and its five steps cannot pass
        // 0.
        Int32 speedX = piece == 0 ? 3 * (hb + spread) - 36 : 5 * (hb + spread) - 60;
        const Int32 speedY = piece == 0 ? 2 * (vb - lift) : 3 * (vb - lift);
        if (side <= 49) speedX = -speedX;
        m_fragments.emplace_back(new CAppObjectFragment(this, m_bonusBlobID, Int16(xc + dx), Int16(yr + dy),
                                                        Int16(speedX), Int16(speedY), kFadeRate));
      }
    }
  }
}

void CAppTile::drawFragments() {
  for (auto& fragment : m_fragments) fragment->draw();
}

VXRect CAppTile::tileRect() const { return VXRect{{m_x, m_y}, {m_blobWidth, m_blobHeight}}; }

VXRect CAppTile::bonusRect() const {
  const Int16 width = m_graphics ? Int16(m_graphics->getBlobWidth(m_bonusBlobID)) : 0;
  const Int16 height = m_graphics ? Int16(m_graphics->getBlobHeight(m_blobID)) : 0;
  return VXRect{{Int16(m_x - vxfLayoutValue(appLayoutBonusX)),
                 Int16(m_y + vxfLayoutValue(appLayoutTileHitTop) - vxfLayoutValue(appLayoutBonusRaise))},
                {width, height}};
}

VXRect CAppTile::sparkleRect() const {
  const Int16 width = m_graphics ? Int16(m_graphics->getBlobWidth(kSparkleBlob)) : 0;
  const Int16 height = m_graphics ? Int16(m_graphics->getBlobHeight(kSparkleBlob)) : 0;
  return VXRect{
      {Int16(m_x - vxfLayoutValue(appLayoutTileSparkleX)), Int16(m_y - vxfLayoutValue(appLayoutTileSparkleY))},
      {width, height}};
}

// Needs m_graphics to be set; isDirty returns before calling it when it is null.
bool CAppTile::isRectDirtyAt(const VXRect& rect) const { return m_graphics->isRectDirty(&rect); }

// Tests a single rectangle chosen by state and bonus. markDirty marks every rectangle that
// applies, so the one tested here is always among them.
bool CAppTile::isDirty() const {
  if (!m_graphics) return false;
  if (m_state == appTileTransforming) return isRectDirtyAt(sparkleRect());
  if (m_bonus == kNoBonus) return isRectDirtyAt(tileRect());
  return isRectDirtyAt(bonusRect());
}

void CAppTile::markDirty() const {
  if (!m_graphics) return;
  const VXRect tile = tileRect();
  m_graphics->markRectDirty(&tile);
  if (m_bonus != kNoBonus) {
    const VXRect bonus = bonusRect();
    m_graphics->markRectDirty(&bonus);
  }
  if (m_state == appTileTransforming) {
    const VXRect sparkle = sparkleRect();
    m_graphics->markRectDirty(&sparkle);
  }
}

// A gap draws nothing here even while it transforms, and a used crumble tile shows only its
// breaking frames. drawSparkle does not look at the type, so it can show the sparkle over a gap.
void CAppTile::draw(bool highlight) {
  if (m_type == kGap) return;
  if (m_type == kUsedCrumble && m_state != appTileBreaking) return;
  if (!m_graphics || !isDirty()) return;
  const UInt16 flags = highlight ? kHighlightFlags : 0;
  const UInt16 alpha = highlight ? kHighlightAlpha : 255;
  switch (m_state) {
    case appTileNormal:
    case appTileTransforming:
      m_graphics->drawBlob(m_blobID, m_x, m_y, flags, alpha);
      if (m_overlayBlobID != 0) m_graphics->drawBlob(UInt16(m_overlayBlobID + m_animFrame), m_x, m_y, flags, alpha);
      if (m_state == appTileTransforming) {
        const VXRect sparkle = sparkleRect();
        m_graphics->drawBlob(UInt16(kSparkleBlob + m_animFrame), sparkle.topLeft.x, sparkle.topLeft.y, flags, alpha);
      }
      break;
    case appTileFalling:
    case appTileBreaking:
      m_graphics->drawBlob(UInt16(m_blobID + m_animFrame), m_x, m_y, flags, alpha);
      break;
    default:
      break;
  }
}

void CAppTile::drawOverlay(bool highlight) {
  if (m_state != appTileNormal || m_overlayBlobID == 0 || !m_graphics || !isDirty()) return;
  m_graphics->drawBlob(UInt16(m_overlayBlobID + m_animFrame), m_x, m_y, highlight ? kHighlightFlags : 0,
                       highlight ? kHighlightOverlayAlpha : 255);
}

void CAppTile::drawBonus(bool highlight) {
  if (m_type == kGap) return;
  if (m_type == kUsedCrumble && m_state != appTileBreaking) return;
  // Requiring the normal state hides the bonus as soon as the tile falls, breaks or transforms.
  if (m_state != appTileNormal || m_bonus == kNoBonus || !m_graphics || !isDirty()) return;
  const VXRect at = bonusRect();
  m_graphics->drawBlob(m_bonusBlobID, at.topLeft.x, at.topLeft.y, highlight ? kHighlightFlags : 0,
                       highlight ? kHighlightOverlayAlpha : 255);
}

// Does not check m_state: the frame number is whatever animation the tile is running, so the
// caller has to choose tiles that are transforming.
void CAppTile::drawSparkle() {
  if (m_animFrame >= kSparkleFrames || !m_graphics) return;
  const VXRect at = sparkleRect();
  m_graphics->drawBlob(UInt16(kSparkleBlob + m_animFrame), at.topLeft.x, at.topLeft.y, 0, 255);
}

VXStatus CAppTile::serialise(VXDataNode* node) {
  link();
  if (!node) return vxErrFailed;

  // Animations are settled, never stored half-way.
  m_sliding = 0;
  if (m_state == appTileBreaking) {
    // m_type is already the used crumble code, so in the normal state the tile simply stays
    // undrawn.
    m_state = appTileNormal;
  } else if (m_state == appTileTransforming) {
    m_type = kPlain;
    m_state = appTileNormal;
    applyType();
  } else if (m_state == appTileFalling) {
    m_state = appTileGone;
  }

  node->exchangeI32("m_type", &m_type, 0, 0);
  node->exchangeI32("m_bonus", &m_bonus, kNoBonus, 0);
  node->exchangeU16("m_blobID", &m_blobID, 0, 1);
  node->exchangeU16("m_fallStartID", &m_fallStartID, 0, 0);
  node->exchangeU16("m_bonusBlobID", &m_bonusBlobID, 0, 0);
  node->exchangeI32("m_direction", &m_direction, 0, 0);
  node->exchangeI32("m_state", &m_state, appTileNormal, 0);
  node->exchangeU16("m_stepAnimTime", &m_stepAnimTime, 45, 0);

  // Points, overlay and sizes are not stored but rebuilt here, on saving as well as on restoring.
  // A plain tile keeps its stored picture, while types with random variants draw a new one each
  // time.
  applyType();
  applyBonusKind();
  m_fragments.clear();
  return vxErrNone;
}
