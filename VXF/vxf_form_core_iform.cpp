/*
 * Runs a full-screen form with two tappable items in its title bar. readCoreData fills the items,
 * layout fixes the title bar and then places the items inside it, and drawFrame and handlePen both
 * work from the rects stored there. The pressed flag links the last two: a pen sets or clears it
 * and marks the title bar dirty, and the next drawing picks the matching images. A release inside
 * a pressed item sends its id to the form through onControl.
 */
#include "VXF/vxf_form_core_iform.h"

#include "KOR/vx_byte_reader.h"
#include "VXF/vxf_font_manager.h"
#include "VXF/vxf_form.h"
#include "VXF/gadgets/vxf_gadget_params.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_resource_manager.h"
#include "VXF/vxf_record_layout.h"

namespace {
const UInt16 kNone = 0xFFFF;
const UInt16 kTextCapacity = 256;

// Both far edges count as inside, so even an empty rect contains its own corner point. That is why
// handlePen tests m_enabled before the rect: a disabled item's rect is empty at 0, 0.
bool inside(const VXRect& r, Int16 x, Int16 y) {
  return x >= r.topLeft.x && x <= r.topLeft.x + r.extent.x && y >= r.topLeft.y && y <= r.topLeft.y + r.extent.y;
}

// Takes 20 bytes: 1 + 2 + 2 + 2 + 1, then three normal and three pressed image ids of 2 bytes
// each. The order of the reads is the stored format.
void readItem(VXByteReader& r, VXFIFormItem& item) {
  // Also clears the rect and the pressed flag, which are not part of the stored data.
  item = VXFIFormItem();
  // A stored value other than 1 counts as disabled.
  item.m_enabled = r.u8() == 1 ? 1 : 0;
  item.m_id = r.u16();
  item.m_textId = r.u16();
  item.m_fontId = r.u16();
  item.m_alpha = r.u8();
  for (UInt16& id : item.m_images) id = r.u16();
  for (UInt16& id : item.m_pressedImages) id = r.u16();
}
}  // namespace

CVXFFormCoreIForm::CVXFFormCoreIForm(CVXFForm* form) : CVXFFormCore(form) {}

void CVXFFormCoreIForm::setSize(UInt16, UInt16) {
  CVXFGraphics* g = m_form->m_graphics;
  m_form->m_clientRect.extent.x = g ? g->getScreenWidth() : 0;
  m_form->m_clientRect.extent.y = g ? g->getScreenHeight() : 0;
}

UInt16 CVXFFormCoreIForm::readCoreData(UInt16 length, const UInt8* data) {
  // Reset before the length check, so that a rejected block can't leave items from an earlier one
  // active.
  m_items[0] = VXFIFormItem();
  m_items[1] = VXFIFormItem();
  // A block shorter than the core's fields leaves both items disabled.
  if (!data || length < kCoreDataBytes) return 0;
  VXByteReader r(data, length);
  m_titleBarImage = r.u16();
  m_titleBarAlpha = r.u8();
  m_bodyImage = r.u16();
  readItem(r, m_items[0]);
  readItem(r, m_items[1]);
  m_items[0].m_pressed = 0;
  m_items[1].m_pressed = 0;
  return kCoreDataBytes;
}

// An index above 1 is ignored. The item's rect is not touched: one that was disabled at the last
// layout keeps its empty rect until layout or titleChanged runs again.
void CVXFFormCoreIForm::setItemEnabled(UInt16 index, UInt8 enabled) {
  if (index < 2) m_items[index].m_enabled = enabled;
}

// The buffer holds a terminated string on return, empty when the item has no font, no text id or
// no resource manager. The capacity must be at least 1.
void CVXFFormCoreIForm::itemText(const VXFIFormItem& item, char* text, UInt16 capacity) {
  text[0] = 0;
  if (item.m_fontId == kNone || item.m_textId == kNone || !m_form->m_resourceManager) return;
  m_form->m_resourceManager->copyString(item.m_textId, text, capacity);
  // Ends the text even if the copy filled the whole buffer.
  text[capacity - 1] = 0;
}

void CVXFFormCoreIForm::layout() {
  CVXFForm* f = m_form;
  CVXFGraphics* g = f->m_graphics;
  f->m_titleBarRect.topLeft.x = 0;
  f->m_titleBarRect.topLeft.y = 0;
  fillScreen();
  // Here the title bar depends on its image, not on whether the form has a title: with an image,
  // the bar takes the taller of image and font line.
  if (m_titleBarImage != kNone && g) {
    Int16 th = titleFontLineHeight();
    const Int16 imageH = Int16(g->getBlobHeight(m_titleBarImage));
    if (imageH > th) th = imageH;
    f->m_clientRect.topLeft.y = Int16(f->m_clientRect.topLeft.y + th);
    f->m_clientRect.extent.y = Int16(f->m_clientRect.extent.y - th);
    f->m_bodyRect.topLeft.y = Int16(f->m_bodyRect.topLeft.y + th);
    f->m_bodyRect.extent.y = Int16(f->m_bodyRect.extent.y - th);
    f->m_titleBarRect.extent.x = f->m_clientRect.extent.x;
    f->m_titleBarRect.extent.y = th;
  }
  anchorGadgets();
  // The items are placed relative to the title bar rect, so they come after it is set.
  layoutItem(m_items[0], false);
  layoutItem(m_items[1], true);
  f->moveBy(0, 0, 1);
}

// Works out the item's size from its text and images, then its place from the title bar. A
// disabled item ends with an empty rect.
void CVXFFormCoreIForm::layoutItem(VXFIFormItem& item, bool rightSide) {
  CVXFForm* f = m_form;
  CVXFGraphics* g = f->m_graphics;
  item.m_rect = VXRect{{0, 0}, {0, 0}};
  if (!item.m_enabled) return;
  char text[kTextCapacity];
  itemText(item, text, kTextCapacity);
  Int16 textWidth = 0;
  if (item.m_fontId != kNone && item.m_textId != kNone) {
    // With a text, the line height and text width are the starting size, which the images below
    // can replace or raise.
    item.m_rect.extent.y = g ? g->getFontLineHeight(item.m_fontId) : 0;
    if (text[0] && f->m_fontManager) textWidth = f->m_fontManager->textWidth(text, item.m_fontId, 0xFFFF);
    item.m_rect.extent.x = textWidth;
  }
  if (item.m_images[0] != kNone && g) {
    const Int16 capW = Int16(g->getBlobWidth(item.m_images[0]));
    const Int16 middleW = Int16(g->getBlobWidth(item.m_images[1]));
    const Int16 rightW = Int16(g->getBlobWidth(item.m_images[2]));
    // The middle image is repeated until it spans the text. For a text of 50 and a middle of 20, n
    // goes from 2 to 3, and with two caps of 8 the item is 8 + 8 + 60 = 76 wide. Without text or a
    // usable middle image the item is just the first image.
    if (text[0] && item.m_images[1] != kNone && middleW > 0) {
      Int16 n = Int16(textWidth / middleW);
      if (textWidth > n * middleW) ++n;
      item.m_rect.extent.x = Int16(capW + rightW + n * middleW);
    } else {
      item.m_rect.extent.x = capW;
    }
    const Int16 capH = Int16(g->getBlobHeight(item.m_images[0]));
    if (item.m_rect.extent.y < capH) item.m_rect.extent.y = capH;
  }
  const VXRect& title = f->m_titleBarRect;
  const Int16 margin = f->m_gadgetPadding;
  // The margin is kept from the bar's outer edge: in a bar 240 wide at x 0, with a margin of 4, a
  // 76-pixel item starts at 4 on the left or at 160 on the right.
  item.m_rect.topLeft.x = rightSide ? Int16(title.extent.x - margin - item.m_rect.extent.x) : Int16(title.topLeft.x + margin);
  item.m_rect.topLeft.y = Int16(title.topLeft.y + (title.extent.y - item.m_rect.extent.y) / 2);
}

// Measures and places the items again. The title itself needs no stored position, since drawFrame
// computes it at each drawing.
void CVXFFormCoreIForm::titleChanged() {
  layoutItem(m_items[0], false);
  layoutItem(m_items[1], true);
}

void CVXFFormCoreIForm::drawFrame() {
  CVXFForm* f = m_form;
  CVXFGraphics* g = f->m_graphics;
  if (!g) return;
  const VXRect& title = f->m_titleBarRect;
  // Kept for the end of the method, where the items are drawn over the strip under the same
  // condition.
  const bool titleDirty = g->isRectDirty(&title);
  if (titleDirty) {
    const UInt8 a = scaledAlpha(m_titleBarAlpha, f->m_alpha);
    if (m_titleBarImage != kNone && a > 0) tileAlong(m_titleBarImage, title, title.topLeft.y, a);
    const UInt8 textAlpha = scaledAlpha(f->m_titleTextAlpha, f->m_alpha);
    if (f->m_title && textAlpha > 0 && f->m_fontManager) {
      const Int16 w = f->m_fontManager->textWidth(f->m_title, f->m_titleFontId, 0xFFFF);
      Int16 x = Int16(title.topLeft.x + (title.extent.x - w) / 2);
      const VXRect& left = m_items[0].m_rect;
      // A centred title that would run into the left item is pushed right, with a gap of a
      // twentieth of the body width. With the item ending at 80 and a body of 240, minX is 92, so
      // a 100-pixel title centred at 70 moves to 92.
      const Int16 minX = Int16(left.topLeft.x + left.extent.x + f->m_bodyRect.extent.x / 20);
      if (m_items[0].m_enabled && x < minX) x = minX;
      const Int16 lineH = g->getFontLineHeight(f->m_titleFontId);
      const Int16 y = Int16(title.topLeft.y + (title.extent.y - lineH) / 2);
      f->m_fontManager->drawText(f->m_title, x, y, w, 0, f->m_titleFontId, textAlpha);
    }
  }
  const UInt8 bodyAlpha = scaledAlpha(f->m_bodyAlpha, f->m_alpha);
  if (bodyAlpha > 0 && g->isRectDirty(&f->m_bodyRect)) {
    if (m_bodyImage != kNone && g->getBlob(m_bodyImage))
      tileOver(m_bodyImage, f->m_bodyRect, bodyAlpha);
    else
      g->fillRect(&f->m_bodyRect, 0, bodyAlpha, f->m_bodyColour);
    f->drawBackground();
  }
  if (titleDirty) {
    drawItem(m_items[0]);
    drawItem(m_items[1]);
  }
}

void CVXFFormCoreIForm::drawItem(VXFIFormItem& item) {
  CVXFForm* f = m_form;
  CVXFGraphics* g = f->m_graphics;
  const UInt8 a = scaledAlpha(item.m_alpha, f->m_alpha);
  if (!item.m_enabled || a == 0 || !g || !g->isRectDirty(&item.m_rect)) return;
  char text[kTextCapacity];
  itemText(item, text, kTextCapacity);
  // A pressed item without pressed images keeps its normal look.
  const UInt16* set = item.m_pressed && item.m_pressedImages[0] != kNone ? item.m_pressedImages : item.m_images;
  const VXRect& r = item.m_rect;
  const Int16 capW = set[0] != kNone ? Int16(g->getBlobWidth(set[0])) : 0;
  const Int16 rightW = set[2] != kNone ? Int16(g->getBlobWidth(set[2])) : 0;
  if (set[0] != kNone) {
    g->drawBlob(set[0], r.topLeft.x, r.topLeft.y, 0, a);
    if (text[0] && set[2] != kNone) {
      const Int16 middleW = Int16(g->getBlobWidth(set[1]));
      // The right cap is aligned to the item's right edge and drawn last, so it covers a middle
      // copy that runs past this point. That can happen because the rect was measured with the
      // normal images, while the pressed ones may differ in width.
      const Int32 end = Int32(r.topLeft.x) + r.extent.x - rightW;
      if (middleW > 0) {
        for (Int32 x = r.topLeft.x + capW; x < end; x += middleW) g->drawBlob(set[1], Int16(x), r.topLeft.y, 0, a);
      }
      g->drawBlob(set[2], Int16(end), r.topLeft.y, 0, a);
    }
  }
  if (text[0] && set[2] != kNone && f->m_fontManager) {
    Int16 boxX = r.topLeft.x;
    Int16 boxW = r.extent.x;
    // Trims the side with the wider cap so that the text box has the same centre as the span
    // between the caps. With caps of 12 and 8 on an 80-pixel item, the box runs from 4 to 80 and
    // the span from 12 to 72, both centred on 42.
    if (capW > rightW) {
      boxX = Int16(boxX + (capW - rightW));
      boxW = Int16(boxW - (capW - rightW));
    } else if (rightW > capW) {
      boxW = Int16(boxW - (rightW - capW));
    }
    const Int16 lineH = g->getFontLineHeight(item.m_fontId);
    const Int16 y = Int16(r.topLeft.y + (r.extent.y - lineH) / 2);
    f->m_fontManager->drawText(text, boxX, y, boxW, 1, item.m_fontId, a);
  }
}

VXFEventResult CVXFFormCoreIForm::handlePen(UInt32 type, Int16 x, Int16 y) {
  CVXFForm* f = m_form;
  const bool anyPressed = m_items[0].m_pressed || m_items[1].m_pressed;
  // While an item is pressed, pens outside the title bar are still taken, so that leaving the item
  // or releasing elsewhere clears the press.
  if (!anyPressed && !inside(f->m_titleBarRect, x, y)) return vxfNotHandled;
  CVXFGraphics* g = f->m_graphics;
  switch (type) {
    case vxPenDown:
      // The left item is tested first and wins if the rects overlap.
      for (VXFIFormItem& item : m_items) {
        if (item.m_enabled && inside(item.m_rect, x, y)) {
          item.m_pressed = 1;
          if (g) g->markRectDirty(&f->m_titleBarRect);
          return vxfHandled;
        }
      }
      return vxfNotHandled;
    case vxPenMove: {
      if (!anyPressed) return vxfNotHandled;
      VXFIFormItem& item = m_items[0].m_pressed ? m_items[0] : m_items[1];
      // Leaving the item cancels the press. Moving back does not restore it, and the later release
      // then sends no event.
      if (inside(item.m_rect, x, y)) return vxfHandled;
      item.m_pressed = 0;
      if (g) g->markRectDirty(&f->m_titleBarRect);
      return vxfHandled;
    }
    case vxPenUp: {
      if (!anyPressed) return vxfNotHandled;
      VXFIFormItem& item = m_items[0].m_pressed ? m_items[0] : m_items[1];
      if (inside(item.m_rect, x, y)) {
        // The event goes out while the item is still marked pressed. The item and the form are
        // used again afterwards, so both must still exist when onControl returns.
        VXFGadgetEvent event = {};
        event.id = item.m_id;
        event.kind = 1;
        f->onControl(&event);
      }
      item.m_pressed = 0;
      if (g) g->markRectDirty(&f->m_titleBarRect);
      return vxfHandled;
    }
    default:
      return vxfNotHandled;
  }
}

// The stored core data, in the order readCoreData takes it: the fixed part,
// then the left and the right item.
namespace {
const VXFRecordField kIFormItemFields[] = {
    {"enabled", vxfFieldU8, 1, 1, 0},         {"id", vxfFieldU16, 1, 0xFFFF, 0},
    {"text", vxfFieldU16, 1, 0xFFFF, 0},      {"font", vxfFieldU16, 1, 0xFFFF, 0},
    {"alpha", vxfFieldU8, 1, 255, 0},         {"images", vxfFieldU16, 3, 0xFFFF, 0},
    {"pressedImages", vxfFieldU16, 3, 0xFFFF, 0},
};
const VXFRecordLayout kIFormItemLayout = vxfRecordLayout("item", 0, kIFormItemFields);
// These 5 bytes and two item rows of 20 make up the 45 of kCoreDataBytes.
const VXFRecordField kIFormFields[] = {
    {"titleBarImage", vxfFieldU16, 1, 0xFFFF, 0},
    {"titleBarAlpha", vxfFieldU8, 1, 255, 0},
    {"bodyImage", vxfFieldU16, 1, 0xFFFF, 0},
};
}  // namespace

const VXFRecordLayout vxfIFormCoreDataLayout = vxfRecordLayout("form", 0, kIFormFields, &kIFormItemLayout);

