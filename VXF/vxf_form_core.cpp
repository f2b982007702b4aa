/*
 * Arithmetic, tiling and placement helpers shared by the form cores. The rect helpers write
 * straight into the form's own rects, so order matters: fillScreen resets the client, body and
 * form rects before a core trims them, and anchorGadgets reads the client corner once it is final.
 * Without a graphics object the screen counts as zero-sized and nothing is tiled.
 */
#include "VXF/vxf_form_core.h"

#include "VXF/vxf_font_manager.h"
#include "VXF/vxf_form.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_resource_manager.h"
#include "VXF/gadgets/vxf_gadget_handler.h"

CVXFFormCore::CVXFFormCore(CVXFForm* form) : CVXFObject(form), m_form(form) {}

CVXFFormCore::~CVXFFormCore() = default;

// Multiplies the two as fractions of 255, in 32 bits: 128 with 128 gives 16384 / 255 = 64.
UInt8 CVXFFormCore::scaledAlpha(UInt8 partAlpha, UInt8 formAlpha) { return UInt8(UInt32(partAlpha) * formAlpha / 255); }

// Subtracts the form's transparency: 200 with 155 gives 100, but 50 with 155 gives -50, so callers
// test for a value above 0 before drawing.
Int16 CVXFFormCore::reducedAlpha(UInt8 partAlpha, UInt8 formAlpha) { return Int16(partAlpha - (255 - formAlpha)); }

// Rounds up to a multiple of tile: 25 with tile 10 becomes 30.
Int16 CVXFFormCore::wholeTiles(Int16 value, Int16 tile) {
  if (tile <= 0) return value;
  Int16 n = Int16(value / tile);
  if (n * tile != value) ++n;
  return Int16(n * tile);
}

void CVXFFormCore::tileAlong(UInt16 imageId, const VXRect& rect, Int16 y, UInt8 alpha) {
  CVXFGraphics* g = m_form->m_graphics;
  if (!g || imageId == 0xFFFF || rect.extent.x <= 0) return;
  const Int16 width = Int16(g->getBlobWidth(imageId));
  if (width <= 0) return;
  // The last copy may overhang the right edge: 30-pixel images on 100 pixels start at 0, 30, 60
  // and 90.
  for (Int32 x = rect.topLeft.x, left = rect.extent.x; left > 0; x += width, left -= width)
    g->drawBlob(imageId, Int16(x), y, 0, alpha);
}

void CVXFFormCore::tileOver(UInt16 imageId, const VXRect& rect, UInt8 alpha) {
  CVXFGraphics* g = m_form->m_graphics;
  if (!g) return;
  const Int16 width = Int16(g->getBlobWidth(imageId));
  const Int16 height = Int16(g->getBlobHeight(imageId));
  if (width <= 0 || height <= 0) return;
  const Int32 right = Int32(rect.topLeft.x) + rect.extent.x;
  const Int32 bottom = Int32(rect.topLeft.y) + rect.extent.y;
  // The counters are 32 bits wide so that they can pass an end beyond the Int16 range instead of
  // wrapping.
  for (Int32 y = rect.topLeft.y; y < bottom; y += height) {
    const VXRect strip = {{rect.topLeft.x, Int16(y)}, {rect.extent.x, height}};
    if (!g->isRectDirty(&strip)) continue;
    for (Int32 x = rect.topLeft.x; x < right; x += width) g->drawBlob(imageId, Int16(x), Int16(y), 0, alpha);
  }
}

void CVXFFormCore::fillScreen() {
  CVXFGraphics* g = m_form->m_graphics;
  const Int16 w = g ? g->getScreenWidth() : 0;
  const Int16 h = g ? g->getScreenHeight() : 0;
  m_form->m_formRect = VXRect{{0, 0}, {w, h}};
  m_form->m_clientRect = m_form->m_formRect;
  m_form->m_bodyRect = m_form->m_formRect;
}

void CVXFFormCore::anchorGadgets() {
  CVXFGadgetHandler* handler = m_form->m_gadgetHandler;
  if (!handler) return;
  VXFAnchor h;
  h.position = m_form->m_clientRect.topLeft.x;
  VXFAnchor v;
  v.position = m_form->m_clientRect.topLeft.y;
  handler->setAnchors(&h, &v);
}

Int16 CVXFFormCore::titleFontLineHeight() const {
  if (m_form->m_titleFontId == 0xFFFF || !m_form->m_graphics) return 0;
  return m_form->m_graphics->getFontLineHeight(m_form->m_titleFontId);
}
