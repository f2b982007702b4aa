#include "game/board/app_fragment.h"

#include <cstdint>

#include "VXF/vxf_application.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_metrics.h"

namespace {

// Fine units per second gained each hundredth of a second.
const int64_t kGravity = 100;
// The fade's per-hundredth step before the piece's own rate: 1.8 alpha units
// per unit of fade rate.
const int64_t kFadeStep = 180;

}  // namespace

CAppObjectFragment::CAppObjectFragment(CVXFObject* parent, UInt16 picture, Int16 x, Int16 y, Int16 speedX, Int16 speedY,
                                       Int16 fadeRate)
    : CVXFObject(parent), m_blobID(picture), m_fadeRate(fadeRate) {
  m_app = static_cast<CVXFApplication*>(findAncestor(vxfKindApplication));
  if (!m_app) return;
  // The multipliers work on unsigned values; a negative pixel value wraps
  // and comes back intact in the low 16 bits.
  m_fineX = Int16(m_app->m_scaleXMul(UInt32(Int32(x))));
  m_fineY = Int16(m_app->m_scaleYMul(UInt32(Int32(y))));
  m_speedX = Int16(m_app->m_scaleXMul(UInt32(Int32(speedX))));
  m_speedY = Int16(m_app->m_scaleYMul(UInt32(Int32(speedY))));
  if (m_app->m_graphics) {
    m_halfWidth = UInt16(m_app->m_graphics->getBlobWidth(picture) / 2);
    m_halfHeight = UInt16(m_app->m_graphics->getBlobHeight(picture) / 2);
  }
}

CAppObjectFragment::~CAppObjectFragment() {}

Int16 CAppObjectFragment::pixelX() const { return m_app ? m_app->m_scaleXDiv(m_fineX) : 0; }

Int16 CAppObjectFragment::pixelY() const { return m_app ? m_app->m_scaleYDiv(m_fineY) : 0; }

VXRect CAppObjectFragment::rect() const {
  return VXRect{{pixelX(), pixelY()}, {Int16(m_halfWidth), Int16(m_halfHeight)}};
}

UInt8 CAppObjectFragment::update() {
  // A piece with no application has nowhere to be drawn.
  if (!m_app || !m_app->m_graphics || !m_app->m_metrics) return 0;
  CVXFGraphics* graphics = m_app->m_graphics;
  // The frame delta is not bounded (a frame after a long pause is long), so
  // the products are taken wide enough never to overflow.
  const int64_t dt = int64_t(m_app->m_metrics->m_frameDelta);

  const VXRect old = rect();
  graphics->markRectDirty(&old);

  // A long frame must not wrap a falling piece's speed round to an upward one.
  const Int16 speedY = Int16(m_speedY + kGravity * dt);
  if (speedY >= m_speedY) m_speedY = speedY;

  m_fineX = Int16(m_fineX + dt * m_speedX / 100);
  m_fineY = Int16(m_fineY + dt * m_speedY / 100);
  m_alpha = Int16(m_alpha - int64_t(m_fadeRate) * Int16(kFadeStep * dt) / 100);

  const VXRect now = rect();
  const Int16 screenWidth = graphics->getScreenWidth();
  const Int16 screenHeight = graphics->getScreenHeight();
  const Int32 px = now.topLeft.x;
  const Int32 py = now.topLeft.y;
  if (py > screenHeight || m_alpha <= 0 || py + now.extent.y < 0 || px > screenWidth || px + now.extent.x < 0) return 0;
  graphics->markRectDirty(&now);
  return 1;
}

void CAppObjectFragment::draw() {
  if (!m_app || !m_app->m_graphics) return;
  const VXRect at = rect();
  if (!m_app->m_graphics->isRectDirty(&at)) return;
  m_app->m_graphics->drawBlobScaled(m_blobID, at.topLeft.x, at.topLeft.y, at.extent.x, at.extent.y, 0, UInt16(m_alpha));
}
