/*
 * Lays out and paints a form that covers the screen, from image ids and alphas read out of a fixed
 * 8-byte block. layout derives the title bar, body and client rects and the bottom bar from image
 * and font heights, and drawFrame then paints from those stored rects, so a change of image has to
 * be followed by a new layout. Pens are left to the form, and a title change does no work here.
 */
#include "VXF/vxf_form_core_full_form.h"

#include "KOR/vx_byte_reader.h"
#include "VXF/vxf_font_manager.h"
#include "VXF/vxf_form.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_resource_manager.h"
#include "VXF/vxf_record_layout.h"

namespace {
const UInt16 kNone = 0xFFFF;
// The sum of the reads in readCoreData: 2 + 1 + 2 + 2 + 1.
const UInt16 kCoreDataBytes = 8;
}  // namespace

CVXFFormCoreFullForm::CVXFFormCoreFullForm(CVXFForm* form) : CVXFFormCore(form) {}

// The requested size is ignored; the client area takes the screen's size.
void CVXFFormCoreFullForm::setSize(UInt16, UInt16) {
  CVXFGraphics* g = m_form->m_graphics;
  m_form->m_clientRect.extent.x = g ? g->getScreenWidth() : 0;
  m_form->m_clientRect.extent.y = g ? g->getScreenHeight() : 0;
}

UInt16 CVXFFormCoreFullForm::readCoreData(UInt16 length, const UInt8* data) {
  // A block shorter than the core's fields leaves the fields it lacks unset.
  if (!data || length < kCoreDataBytes) return 0;
  VXByteReader r(data, length);
  m_titleBarImage = r.u16();
  m_titleBarAlpha = r.u8();
  m_bodyImage = r.u16();
  m_bottomBarImage = r.u16();
  m_bottomBarAlpha = r.u8();
  return kCoreDataBytes;
}

void CVXFFormCoreFullForm::layout() {
  CVXFForm* f = m_form;
  CVXFGraphics* g = f->m_graphics;
  // Starting again from the full screen keeps repeated layouts from taking the title height off
  // twice.
  fillScreen();
  f->m_titleBarRect = VXRect{{0, 0}, {0, 0}};
  const Int16 screenWidth = f->m_formRect.extent.x;
  const Int16 screenHeight = f->m_formRect.extent.y;
  m_bottomBarRect = VXRect{{0, 0}, {screenWidth, 0}};
  if (m_bottomBarImage != kNone && g) {
    m_bottomBarRect.extent.y = Int16(g->getBlobHeight(m_bottomBarImage));
    // The bar sits flush with the bottom of the screen. The body keeps its full height beneath it,
    // so the two overlap.
    m_bottomBarRect.topLeft.y = Int16(screenHeight - m_bottomBarRect.extent.y);
  }
  if (f->m_title) {
    // The title bar is as high as the taller of font line and image. With a line of 20 and an
    // image of 32, a 320-pixel screen leaves client and body at y 32 with height 288.
    Int16 th = titleFontLineHeight();
    if (m_titleBarImage != kNone && g) {
      const Int16 imageH = Int16(g->getBlobHeight(m_titleBarImage));
      if (imageH > th) th = imageH;
    }
    f->m_clientRect.topLeft.y = Int16(f->m_clientRect.topLeft.y + th);
    f->m_clientRect.extent.y = Int16(f->m_clientRect.extent.y - th);
    f->m_bodyRect.topLeft.y = Int16(f->m_bodyRect.topLeft.y + th);
    f->m_bodyRect.extent.y = Int16(f->m_bodyRect.extent.y - th);
    f->m_titleBarRect = VXRect{{0, 0}, {f->m_clientRect.extent.x, th}};
  }
  // Must follow the trimming above, as the gadgets are placed at the client rect's corner.
  anchorGadgets();
  f->moveBy(0, 0, 1);
}

void CVXFFormCoreFullForm::titleChanged() {}

void CVXFFormCoreFullForm::drawFrame() {
  CVXFForm* f = m_form;
  CVXFGraphics* g = f->m_graphics;
  if (!g) return;
  const VXRect& title = f->m_titleBarRect;
  if (g->isRectDirty(&title)) {
    const UInt8 a = scaledAlpha(m_titleBarAlpha, f->m_alpha);
    if (m_titleBarImage != kNone && a > 0) tileAlong(m_titleBarImage, title, title.topLeft.y, a);
    const UInt8 textAlpha = scaledAlpha(f->m_titleTextAlpha, f->m_alpha);
    if (f->m_title && textAlpha > 0 && f->m_fontManager) {
      const Int16 lineH = g->getFontLineHeight(f->m_titleFontId);
      // Centres the line vertically: a 20-pixel line in a 32-pixel bar starts 6 pixels down.
      const Int16 y = Int16(title.topLeft.y + (title.extent.y - lineH) / 2);
      f->m_fontManager->drawText(f->m_title, title.topLeft.x, y, title.extent.x, 1, f->m_titleFontId, textAlpha);
    }
  }
  const UInt8 bodyAlpha = scaledAlpha(f->m_bodyAlpha, f->m_alpha);
  if (bodyAlpha == 0 || !g->isRectDirty(&f->m_bodyRect)) return;
  // An image id whose blob can't be fetched falls back to the plain colour.
  if (m_bodyImage != kNone && g->getBlob(m_bodyImage))
    tileOver(m_bodyImage, f->m_bodyRect, bodyAlpha);
  else
    g->fillRect(&f->m_bodyRect, 0, bodyAlpha, f->m_bodyColour);
  f->drawBackground();
  const UInt8 barAlpha = scaledAlpha(m_bottomBarAlpha, f->m_alpha);
  // Drawn after the body, which would otherwise paint over the bar.
  if (m_bottomBarImage != kNone && barAlpha > 0 && g->isRectDirty(&m_bottomBarRect))
    tileAlong(m_bottomBarImage, m_bottomBarRect, m_bottomBarRect.topLeft.y, barAlpha);
}

VXFEventResult CVXFFormCoreFullForm::handlePen(UInt32, Int16, Int16) { return vxfNotHandled; }

void CVXFFormCoreFullForm::setTitleBar(UInt16 imageId, UInt8 alpha) {
  m_titleBarImage = imageId;
  m_titleBarAlpha = alpha;
  // The new image may have another height, which moves the body, the client area and the gadgets.
  layout();
}

// The stored core data, in the order readCoreData takes it.
namespace {
const VXFRecordField kFullFormFields[] = {
    {"titleBarImage", vxfFieldU16, 1, 0xFFFF, 0}, {"titleBarAlpha", vxfFieldU8, 1, 255, 0},
    {"bodyImage", vxfFieldU16, 1, 0xFFFF, 0},     {"bottomBarImage", vxfFieldU16, 1, 0xFFFF, 0},
    {"bottomBarAlpha", vxfFieldU8, 1, 255, 0},
};
}  // namespace

const VXFRecordLayout vxfFullFormCoreDataLayout = vxfRecordLayout("form", 0, kFullFormFields);

