// The frame clock: the time of the last frame, the time between the last two
// frames and a whole-second counter, which animations, menus and the game
// read directly.
#pragma once

#include "KOR/vx_types.h"
#include "VXF/vxf_object.h"

class CVXFMetrics : public CVXFObject {
 public:
  explicit CVXFMetrics(CVXFObject* parent);

  // Once per frame, from the application's tick.
  void tick();
  void resetFrame();
  void resetSeconds();
  void reset();
  UInt32 secondsNow() const;
  UInt32 timeNow() const;
  // The frame time clamped to [lo, hi]; animation steps scale by it.
  UInt32 clampValue(UInt32 lo, UInt32 hi) const;
  UInt32 getSecondsDelta(UInt32 lo, UInt32 hi) const;

  UInt32 m_lastFrameTime = 0;
  UInt32 m_frameDelta = 0;
  UInt32 m_lastSecond = 0;
  UInt32 m_secondsDelta = 0;
};
