// One square of a board: its cell code, the pictures it draws, the points a
// landing on it is worth, the bonus it carries and its place on the screen.
// It runs its own small animations (the row slide when the board scrolls,
// frame animations, the fragments of a burst bonus); what a landing does to
// the character is the board's business.
//
// Rows lie side by side along x (the board scrolls along x), columns along
// y; positions are screen pixels, times hundredths of a second.
#pragma once

#include <list>
#include <memory>

#include "KOR/vx_types.h"
#include "VXF/vxf_object.h"

class CAppObjectFragment;
class CVXFApplication;
class CVXFGraphics;
class CVXFMetrics;

enum AppTileState : Int32 {
  appTileNormal = 0,
  appTileFalling = 1,
  appTileGone = 2,
  appTileBreaking = 3,
  appTileTransforming = 4,
};

enum AppAnimMode : Int32 {
  appAnimWaiting = 0,  // m_animTimer holds the delay left
  appAnimRunning = 1,  // m_animTimer holds the time spent in this frame
  appAnimIdle = 2,
};

class CAppTile : public CVXFObject {
 public:
  enum : Int32 { kNoBonus = 18 };

  explicit CAppTile(CVXFObject* parent);
  ~CAppTile() override;

  // Saves or restores the tile's kind, bonus and looks; running animations
  // are settled first and fragments dropped. The position is not stored.
  VXStatus serialise(VXDataNode* node) override;

  // stepAnimTime: the duration of a row slide in hundredths.
  void setup(Int32 code, Int16 x, Int16 y, UInt8 stepAnimTime, Int32 bonus);
  // Pictures, points and frame count of the current cell code.
  void applyType();
  // Bonus codes 19-28 of level generation to their kinds; any other code
  // re-applies the current kind.
  void setBonusFromCode(Int32 code);
  // The picture and points of the current bonus kind.
  void applyBonusKind();

  void setPosition(Int16 x, Int16 y);
  // The landing area: the tile's square moved down by the hit offset, all
  // edges inclusive.
  bool hitTest(Int16 px, Int16 py) const;
  // A used crumble tile breaks away; a used push tile turns plain.
  void spend();
  void startFall();
  void startTransform();

  void startSlide(Int16 targetX);
  // Pixels the slide will have covered by the end of a frame of dt
  // hundredths; 0 when no slide runs or the row is far off screen.
  Int16 getSlideOffset(Int32 dt) const;
  // One frame: dt is the frame delta clamped to 0..20, slideOffset the
  // row's getSlideOffset.
  void update(Int32 dt, Int16 slideOffset);
  void slideStep(Int32 dt, Int16 slideOffset);

  // Bursts the bonus picture into 72 fragments flying apart.
  void shatterBonus();
  void drawFragments();
  UInt32 fragmentCount() const { return UInt32(m_fragments.size()); }

  // With highlight the pictures are added faintly over what is drawn.
  void draw(bool highlight);
  void drawOverlay(bool highlight);
  void drawBonus(bool highlight);
  void drawSparkle();
  bool isDirty() const;
  void markDirty() const;

  CVXFApplication* m_app = nullptr;
  CVXFMetrics* m_metrics = nullptr;
  CVXFGraphics* m_graphics = nullptr;

  Int32 m_type = 0;  // AppCellCode
  UInt16 m_points = 0;
  UInt16 m_poweredPoints = 0;
  UInt16 m_bonusPoints = 0;
  Int16 m_x = 0;
  Int16 m_y = 0;
  Int16 m_slideStartX = 0;
  Int32 m_slideDistance = 0;  // fine x units
  Int16 m_slideTargetX = 0;
  Int16 m_slideTime = 0;
  UInt16 m_stepAnimTime = 45;
  UInt16 m_size = 0;
  UInt16 m_blobID = 0;
  UInt16 m_overlayBlobID = 0;
  UInt16 m_fallStartID = 0;
  UInt16 m_bonusBlobID = 0;
  Int32 m_state = appTileNormal;  // AppTileState
  Int32 m_bonus = kNoBonus;
  UInt8 m_sliding = 0;
  Int32 m_direction = 0;
  Int32 m_animMode = appAnimIdle;  // AppAnimMode
  UInt16 m_animFrame = 0;
  Int32 m_animTimer = 0;
  UInt8 m_animFrames = 0;
  Int16 m_blobWidth = 0;
  Int16 m_blobHeight = 0;
  std::list<std::unique_ptr<CAppObjectFragment>> m_fragments;

 private:
  void link();
  void stopAnimation();
  // Enters the state with its frame animation running from its first frame.
  void runAnimation(Int32 state, UInt8 frames);
  void animationStep(Int32 dt);
  void updateFragments();
  VXRect tileRect() const;
  VXRect bonusRect() const;
  VXRect sparkleRect() const;
  bool isRectDirtyAt(const VXRect& rect) const;
};
