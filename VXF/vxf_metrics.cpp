/*
 * Measures the time between frames and counts whole seconds from the same hundredth-of-a-second
 * ticks. Each tick stores the differences from the previous one, and the clamped getters return
 * these stored values, so they do not change between ticks.
 */
#include "VXF/vxf_metrics.h"

#include "KOR/vx_time.h"

namespace {
UInt32 clampUnsigned(UInt32 value, UInt32 lo, UInt32 hi) {
  if (value < lo) return lo;
  if (value > hi) return hi;
  return value;
}
}  // namespace

CVXFMetrics::CVXFMetrics(CVXFObject* parent) : CVXFObject(parent) {
  setKind(vxfKindMetrics, this);
  const UInt32 now = vxGetTicks();
  m_lastFrameTime = now;
  m_lastSecond = now / 100;
}

void CVXFMetrics::tick() {
  const UInt32 now = vxGetTicks();
  m_frameDelta = now - m_lastFrameTime;
  m_lastFrameTime = now;
  // Whole seconds are compared, not elapsed time: going from tick 1990 to 2010 gives a delta of 1
  // after only 20 ticks.
  const UInt32 seconds = vxGetTicks() / 100;
  m_secondsDelta = seconds - m_lastSecond;
  if (m_secondsDelta != 0) m_lastSecond = seconds;
}

void CVXFMetrics::resetFrame() {
  m_lastFrameTime = vxGetTicks();
  m_frameDelta = 0;
}

void CVXFMetrics::resetSeconds() {
  m_lastSecond = vxGetTicks() / 100;
  m_secondsDelta = 0;
}

// After a pause this makes the next tick measure from now, not from before the pause.
void CVXFMetrics::reset() {
  resetFrame();
  resetSeconds();
}

UInt32 CVXFMetrics::secondsNow() const { return vxGetTicks() / 100; }
UInt32 CVXFMetrics::timeNow() const { return vxGetTicks(); }
UInt32 CVXFMetrics::clampValue(UInt32 lo, UInt32 hi) const { return clampUnsigned(m_frameDelta, lo, hi); }
UInt32 CVXFMetrics::getSecondsDelta(UInt32 lo, UInt32 hi) const { return clampUnsigned(m_secondsDelta, lo, hi); }
