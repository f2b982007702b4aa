#include "game/board/app_floating_text.h"

#include <cstring>

#include "VXF/vxf_application.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_metrics.h"

namespace {

// Pixels a text rises each frame, whatever the frame's length.
const Int16 kRise = 4;
// The picture whose height is a text's box height.
const UInt16 kHeightBlob = 58;
const UInt16 kFont = 0;

}  // namespace

// Texts carry the tiles' short name; nothing looks them up by it.
CAppFloater::CAppFloater(CVXFObject* parent) : CVXFObject(parent) { setName("tile"); }

CAppFloater::~CAppFloater() {}

void CAppFloater::setup(Int16 x, Int16 y, const char* text) {
  m_app = static_cast<CVXFApplication*>(findAncestor(vxfKindApplication));
  m_metrics = m_app ? m_app->m_metrics : nullptr;
  m_graphics = m_app ? m_app->m_graphics : nullptr;
  m_x = x;
  m_y = y;
  std::strncpy(m_text, text ? text : "", kTextSize - 1);
  m_text[kTextSize - 1] = 0;
  if (!m_graphics) return;
  m_width = 0;
  VXRect size = {{0, 0}, {0, 0}};
  UInt16 longest = 0;
  m_graphics->measureTextWrapped(m_text, kFont, Int16(m_graphics->getScreenWidth() - x), &size, &longest, nullptr,
                                 0xFFFF);
  m_width = size.extent.x;
  m_height = Int16(m_graphics->getBlobHeight(kHeightBlob));
  markDirty();
}

void CAppFloater::update() {
  markDirty();
  m_y = Int16(m_y - kRise);
  const UInt32 dt = m_metrics ? m_metrics->clampValue(0, 20) : 0;
  m_alpha = UInt16(m_alpha - dt);
  // Frames stay fast while a text floats.
  if (m_app) m_app->m_fastFrameCount = 0;
  markDirty();
}

bool CAppFloater::isDirty() const { return m_graphics && m_graphics->isRectDirty(m_x, m_y, m_width, m_height); }

void CAppFloater::markDirty() const {
  if (m_graphics) m_graphics->markRectDirty(m_x, m_y, m_width, m_height);
}

void CAppFloater::draw() {
  if (!isDirty()) return;
  m_graphics->drawTextInBox(m_text, m_x, m_y, m_width, 0, kFont, m_alpha);
}
