#include "game/board/app_trophy_alert.h"

#include "VXF/vxf_application.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_metrics.h"
#include "VXF/vxf_resource_manager.h"
#include "game/app_layout_table.h"

namespace {

const UInt16 kTitleString = 2270;
// Trophy t is named by string 2272 + 2t and pictured by 993 + t.
const UInt16 kNameStringBase = 1136;
const UInt16 kPictureBase = 993;

// The box's frame: corners 200 (top left) to 206 clockwise, edges between.
const UInt16 kCornerTopLeft = 200;
const UInt16 kEdgeTop = 201;
const UInt16 kCornerTopRight = 202;
const UInt16 kEdgeRight = 203;
const UInt16 kCornerBottomRight = 204;
const UInt16 kEdgeBottom = 205;
const UInt16 kCornerBottomLeft = 206;
const UInt16 kEdgeLeft = 207;

// (137, 134, 67) as the RGB565 display shows it.
const VXRGBColour kInside = {0, 140, 136, 66};
const UInt16 kTitleFont = 0;
const UInt16 kNameFont = 809;
const UInt16 kCentred = 1;
const UInt32 kTextSize = 100;

// Two seconds on show between rising and fading.
const Int32 kHoldTime = 200;
// Alpha gained or lost per hundredth.
const Int32 kFadeStep = 3;

}  // namespace

CAppTrophyAlert::CAppTrophyAlert(CVXFObject* parent) : CVXFObject(parent) {
  setName("trophy");
  m_y = vxfLayoutValue(appLayoutAlertStartY);
}

CAppTrophyAlert::~CAppTrophyAlert() {}

void CAppTrophyAlert::setup(UInt32 trophy) {
  m_app = static_cast<CVXFApplication*>(findAncestor(vxfKindApplication));
  m_metrics = m_app ? m_app->m_metrics : nullptr;
  m_graphics = m_app ? m_app->m_graphics : nullptr;
  m_trophy = trophy;
  m_nameStringID = UInt16((kNameStringBase + trophy) * 2);
  m_pictureID = UInt16(kPictureBase + trophy);
  m_entering = 1;
  m_y = vxfLayoutValue(appLayoutAlertStartY);
  m_alpha = 0;
  if (m_graphics) m_graphics->markAllDirty();
}

VXRect CAppTrophyAlert::box() const {
  return VXRect{{vxfLayoutValue(appLayoutAlertX), m_y},
                {vxfLayoutValue(appLayoutAlertWidth), vxfLayoutValue(appLayoutAlertHeight)}};
}

bool CAppTrophyAlert::isDirty() const {
  const VXRect at = box();
  return m_graphics && m_graphics->isRectDirty(&at);
}

void CAppTrophyAlert::markDirty() const {
  if (!m_graphics) return;
  const VXRect at = box();
  m_graphics->markRectDirty(&at);
}

void CAppTrophyAlert::update() {
  markDirty();
  const Int32 dt = m_metrics ? Int32(m_metrics->clampValue(0, 20)) : 0;
  if (m_entering) {
    m_alpha = Int16(m_alpha + kFadeStep * dt);
    // A table without the rise divisor must not divide by zero: the box then
    // rises a pixel per hundredth.
    const Int32 divisor = vxfLayoutValue(appLayoutAlertRiseDivisor) > 0 ? vxfLayoutValue(appLayoutAlertRiseDivisor) : 1;
    m_y = Int16(m_y - dt / divisor);
    if (m_alpha > 254) m_alpha = 255;
    const Int16 finalY = vxfLayoutValue(appLayoutAlertFinalY);
    if (m_y <= finalY) {
      m_y = finalY;
      m_entering = 0;
      m_holdTimer = kHoldTime;
    }
  } else if (m_holdTimer > 0) {
    m_holdTimer -= dt;
  } else {
    m_alpha = Int16(m_alpha - kFadeStep * dt);
  }
  // Frames stay fast while the alert is shown.
  if (m_app) m_app->m_fastFrameCount = 0;
  markDirty();
}

void CAppTrophyAlert::draw() {
  // Once faded out it is gone, even before its owner deletes it: a negative
  // alpha would otherwise reach the pipe as an opaque one.
  if (m_alpha <= 0 || !isDirty()) return;
  CVXFGraphics* g = m_graphics;
  const UInt16 alpha = UInt16(m_alpha);
  const Int16 left = vxfLayoutValue(appLayoutAlertX);
  const Int16 width = vxfLayoutValue(appLayoutAlertWidth);
  const Int16 height = vxfLayoutValue(appLayoutAlertHeight);
  const Int16 corner = Int16(g->getBlobWidth(kCornerTopLeft));
  const Int16 step = Int16(g->getBlobWidth(kEdgeTop));
  const Int16 bottom = Int16(m_y + height - corner);

  // An edge picture without width would never finish the row; the frame is
  // then drawn without its edges.
  if (step > 0) {
    for (Int32 x = left + corner; x < left + width; x += step) {
      g->drawBlob(kEdgeTop, Int16(x), m_y, 0, alpha);
      g->drawBlob(kEdgeBottom, Int16(x), bottom, 0, alpha);
    }
    for (Int32 y = m_y + corner; y < bottom; y += step) {
      g->drawBlob(kEdgeLeft, left, Int16(y), 0, alpha);
      g->drawBlob(kEdgeRight, Int16(left + width), Int16(y), 0, alpha);
    }
  }
  g->drawBlob(kCornerTopLeft, left, m_y, 0, alpha);
  g->drawBlob(kCornerTopRight, Int16(left + width), m_y, 0, alpha);
  g->drawBlob(kCornerBottomRight, Int16(left + width), bottom, 0, alpha);
  g->drawBlob(kCornerBottomLeft, left, bottom, 0, alpha);
  g->fillRect(Int16(left + corner), Int16(m_y + corner), Int16(width - corner), Int16(height - 2 * corner), 0, alpha,
              kInside);

  g->drawBlob(m_pictureID, Int16(left + vxfLayoutValue(appLayoutAlertPictureX)),
              Int16(m_y + vxfLayoutValue(appLayoutAlertPictureY)), 0, alpha);

  char text[kTextSize] = {};
  if (m_app && m_app->m_resources) m_app->m_resources->copyString(kTitleString, text, kTextSize);
  g->drawTextInBox(text, Int16(left + vxfLayoutValue(appLayoutAlertTitleX)),
                   Int16(m_y + vxfLayoutValue(appLayoutAlertTitleY)), vxfLayoutValue(appLayoutAlertTextWidth), kCentred,
                   kTitleFont, alpha);

  char name[kTextSize] = {};
  if (m_app && m_app->m_resources) m_app->m_resources->copyString(m_nameStringID, name, kTextSize);
  g->drawTextBlock(name, Int16(left + vxfLayoutValue(appLayoutAlertTextX)),
                   Int16(m_y + vxfLayoutValue(appLayoutAlertTextY)), vxfLayoutValue(appLayoutAlertTextWidth),
                   vxfLayoutValue(appLayoutAlertTextHeight), kCentred, kNameFont, alpha);
}
