// The character the player steers over the board. It owns its position,
// pictures and animations (hop, bounce, head hit, daze, fall, blink, the
// pulse while invulnerable) and the row of life icons; where it may go is
// the board's decision, which calls the operations below.
#pragma once

#include "KOR/vx_types.h"
#include "VXF/vxf_object.h"

class CAppBoard;
class CAppBoardHost;
class CVXFApplication;
class CVXFGraphics;
class CVXFMetrics;
class VXDataNode;

enum AppTylerState : Int32 {
  appTylerStanding = 0,
  appTylerMoving = 1,
  appTylerBouncing = 2,
  appTylerHeadHit = 3,
  appTylerDazed = 4,
  appTylerFalling = 5,
  appTylerLost = 6,
};

// Frame bases of one animation (0xFFFF ends the list) and its step count.
struct AppTylerAnim {
  UInt16 frames[8];
  UInt16 steps;
};

class CAppTyler : public CVXFObject {
 public:
  static constexpr UInt16 kStandBlob = 495;
  static constexpr UInt16 kEyesClosedBlob = 503;
  static constexpr UInt16 kLifeBlob = 440;
  static constexpr UInt16 kGroundShadow = 615;
  static constexpr UInt16 kNoFrame = 0xFFFF;

  explicit CAppTyler(CVXFObject* parent);
  ~CAppTyler() override = default;

  // The board told of landings and the game's constants and sounds; either
  // may be null.
  void setBoard(CAppBoard* board) { m_board = board; }
  void setHost(CAppBoardHost* host) { m_host = host; }

  void setup(Int16 x, Int16 y, bool useCounter, UInt8 stepAnimTime);
  void startMove(UInt32 direction, Int16 x, Int16 y, bool animate);
  void startBounce(UInt32 facing);
  // A bump half a tile towards (x, y) and back onto the current cell.
  void startHeadHit(UInt32 facing, Int16 x, Int16 y, bool doubleMove);
  void startFall();
  void land();
  void daze();
  void setInvulnerable(bool on);
  void setFlying(bool on);
  void faceDirection(UInt32 facing);
  void update();
  void draw();

  void markDirty() const;
  void markIndicatorDirty() const;
  void markLivesDirty() const;
  bool isDirty() const;
  bool isLivesDirty() const;

  // Restores a character whose fields hold together, else returns
  // vxErrCheckMismatch with the character left as set up before.
  VXStatus serialise(VXDataNode* node) override;

  CVXFApplication* m_app = nullptr;
  CVXFMetrics* m_metrics = nullptr;
  CVXFGraphics* m_graphics = nullptr;
  CAppBoard* m_board = nullptr;
  CAppBoardHost* m_host = nullptr;

  Int16 m_posX = 0, m_posY = 0;
  Int16 m_startX = 0, m_startY = 0;
  Int16 m_destX = 0, m_destY = 0;
  Int32 m_distX = 0, m_distY = 0;
  UInt16 m_blobID = kStandBlob;
  UInt16 m_shadowBlobID = kGroundShadow;
  UInt8 m_useCounter = 0;
  AppTylerAnim m_animTable[9];
  UInt8 m_animate = 0;
  Int32 m_animType = 0;
  Int8 m_animPos = 0;
  Int16 m_animTime = 0;
  Int16 m_flyAnimTimer = 0;
  UInt8 m_stepAnimTime = 45;
  Int8 m_numLives = 2;
  Int32 m_state = appTylerStanding;
  Int32 m_direction = 0;
  UInt8 m_powering = 0;
  UInt8 m_bouncing = 0;
  UInt8 m_needToLand = 0;
  UInt8 m_flying = 0;
  Int8 m_flyCounter = 0;
  Int32 m_flyTimer = 0;
  UInt8 m_invulnerable = 0;
  Int16 m_alpha = 255;
  UInt32 m_alphaTime = 0;
  Int8 m_invCounter = 0;
  Int32 m_invTimer = 0;
  UInt8 m_invSkipLanding = 0;
  Int32 m_eyeTimer = 0;
  UInt8 m_eyesClosed = 0;
  Int32 m_dazedTimer = 0;
  UInt16 m_dazedBlob = 0;

 private:
  void link();
  void keepFramesFast() const;
  void computeDistances();
  bool beyondSide() const;
  void playEffect(UInt16 id, UInt16 volume) const;
  void stepMove();
  void stepHopAnimation();
  void stepFall();
  void stepDazed(Int32 dt);
  void stepFlight(Int32 dt);
  void stepBlink(Int32 dt);
  void stepInvulnerable(Int32 dt);
  void arrival();
  Int16 blobWidth(UInt16 id) const;
  Int16 blobHeight(UInt16 id) const;
};
