/*
 * Shows icons and stretchable buttons over a bar image and reports the one that the pen presses
 * and releases. createAt turns fixed-size records into items, measure sizes them, and relayout
 * shares the screen width among the shown ones; draw and cellAt both rely on the resulting cells.
 * A press starts in touch on pen down, ends in endTouch when the pen leaves the item, and opens a
 * menu or sends a command when the pen lifts over it. Since relayout clears the selection, a
 * change of flags or style during a press means that lifting the pen chooses nothing.
 */
#include "VXF/menus/vxf_menu_button_bar.h"

#include <new>

#include "VXF/vxf_application.h"
#include "VXF/menus/vxf_menu_handler.h"

namespace {
const UInt32 kHeaderSize = 13;
// Six bytes common to both item classes and 20 more. A button uses them in full, a menu item only
// 12; reading through a sub-reader of this size keeps the next record in step.
const UInt32 kItemSize = 26;
// Either bit makes the item a VXFButtonBarMenuItem, otherwise it is a VXFButtonBarButton. createAt
// and measure must use the same test, because measure casts without checking.
const UInt16 kMenuItemMask = 0x0005;
const UInt16 kOpensMenu = 0x0004;
const UInt16 kHiddenMask = 0x020A;
const UInt16 kDisabled = 0x0100;
const UInt16 kDimmed = 0x1000;
const UInt16 kNoMarker = 0x0010;
const Int16 kTouchSlack = 40;  // the touch zone is the item's width plus this
const UInt16 kAlignCentre = 1;

// Takes Int32 so that fade and dim can be subtracted before narrowing: 200 - 60 - 100 gives 40,
// and 100 - 255 gives 0.
Int16 clampAlpha(Int32 a) { return Int16(a < 0 ? 0 : (a > 255 ? 255 : a)); }

void drawImage(CVXFGraphics* g, UInt16 image, Int16 x, Int16 y, Int16 alpha) {
  if (g && image != 0xFFFF && alpha > 0) g->drawBlob(image, x, y, 0, UInt16(alpha));
}
}  // namespace

// The button is a left cap, a repeated middle and a right cap, placed in the cell by m_alignment.
// Without a left cap nothing is drawn, not even the label.
void VXFButtonBarButton::draw(const VXRect* cell, Int16 fadeLevel, Int16 dim) {
  if (!m_graphics) return;
  Int16 W = m_graphics->getScreenWidth();
  Int16 w = m_width, h = m_height;
  Int16 cx = cell->topLeft.x, cy = cell->topLeft.y, cw = cell->extent.x, ch = cell->extent.y;
  Int16 x = m_alignment == 0 ? Int16(cx + W / 80)
                             : (m_alignment == 2 ? Int16(cx + cw - w - W / 80) : Int16(cx + (cw - w) / 2));
  Int16 y = Int16(cy + (ch - h) / 2);
  if (m_images[0] != 0xFFFF && m_graphics->isRectDirty(x, y, w, h)) {
    bool pressedSet = m_pressed && m_pressedImages[0] != 0xFFFF;
    const UInt16* set = pressedSet ? m_pressedImages : m_images;
    Int16 alpha = clampAlpha(Int32(pressedSet ? m_pressedAlpha : m_alpha) - fadeLevel - dim);
    Int16 wL = Int16(m_graphics->getBlobWidth(set[0])), wR = Int16(m_graphics->getBlobWidth(set[2]));
    Int16 wM = Int16(m_graphics->getBlobWidth(set[1]));
    drawImage(m_graphics, set[0], x, y, alpha);
    // measure made the width fit whole middle images of the normal set. If the pressed images
    // differ in width, the last one may overhang, and the right cap is drawn after it to lie on
    // top.
    for (Int32 mx = x + wL; wM > 0 && mx < x + w - wR; mx += wM) drawImage(m_graphics, set[1], Int16(mx), y, alpha);
    drawImage(m_graphics, set[2], Int16(x + w - wR), y, alpha);
    if (m_fontManager && m_fontId != 0xFFFF && !m_text.empty()) {
      // Centres the label on the middle part when the caps differ: with caps of 12 and 8 the text
      // box starts 4 pixels further right and is 4 narrower, which moves its centre by 2.
      Int16 diff = Int16(wL > wR ? wL - wR : wR - wL);
      Int16 lx = wL > wR ? Int16(x + diff) : x;
      Int16 ta = clampAlpha(Int32(m_textAlpha) - fadeLevel - dim);
      if (ta > 0)
        m_fontManager->drawText(m_text.c_str(), lx, Int16(cy + (ch - m_labelHeight) / 2), Int16(w - diff),
                                kAlignCentre, m_fontId, UInt16(ta));
    }
  }
}

void VXFButtonBarMenuItem::draw(const VXRect* cell, Int16 fadeLevel, Int16 dim) {
  if (!m_graphics) return;
  Int16 cx = cell->topLeft.x, cy = cell->topLeft.y, cw = cell->extent.x, ch = cell->extent.y;
  Int16 y0 = Int16(cy + (ch - m_height) / 2);
  // m_width is the wider of icon and label, and m_iconOffset centres a narrower icon. In a cell of
  // 80 with a label of 60 and an icon of 32, 14 + (80 - 60) / 2 = 24, which equals (80 - 32) / 2.
  drawImage(m_graphics, m_image, Int16(cx + m_iconOffset + (cw - m_width) / 2), y0,
            clampAlpha(Int32(m_imageAlpha) - fadeLevel - dim));
  Int16 ta = clampAlpha(Int32(m_textAlpha) - fadeLevel - dim);
  if (m_fontManager && m_fontId != 0xFFFF && !m_text.empty() && ta > 0)
    m_fontManager->drawText(m_text.c_str(), cx, Int16(y0 + m_labelOffset), cw, kAlignCentre, m_fontId, UInt16(ta));
}

CVXFMenuBarQuick::CVXFMenuBarQuick(CVXFObject* parent) : CVXFMenu(parent) {}

CVXFMenuBarQuick::~CVXFMenuBarQuick() {
  invalidate();
  m_items.clear();
  m_cellWidths.clear();
}

VXStatus CVXFMenuBarQuick::create(UInt16 menuId, const UInt8* data, UInt32 size) {
  VXStatus status = CVXFMenu::create(menuId, data, size);
  if (status < 0) return status;
  if (size < 2) return vxErrStreamShort;
  Int16 y = (data[1] & 2) ? screenHeight() : 0;
  return createAt(menuId, data, size, 0, y, data[1]);
}

// An icon of 32 by 32 with a label of 60 by 14 and a margin of 2 gets width 60, icon offset 14,
// label offset 34 and height 48.
void CVXFMenuBarQuick::measure(VXFButtonBarItemType* item) {
  Int16 W = screenWidth();
  VXRect size = {{0, 0}, {0, 0}};
  bool hasLabel = !item->m_text.empty();
  if (item->flags & kMenuItemMask) {
    auto* m = static_cast<VXFButtonBarMenuItem*>(item);
    Int16 iw = blobWidth(m->m_image), ih = blobHeight(m->m_image);
    if (m->m_fontId == 0xFFFF || m->stringId == 0xFFFF) {
      m->m_width = iw;
      m->m_iconOffset = 0;
      m->m_height = ih;
    } else {
      if (m_fontManager) m_fontManager->measureWrapped(m->m_text.c_str(), m->m_fontId, W, &size, nullptr, nullptr, 0xFFFF);
      Int16 tw = size.extent.x, th = size.extent.y;
      m->m_labelHeight = th;
      m->m_width = iw > tw ? iw : tw;
      m->m_iconOffset = tw > iw ? Int16((tw - iw) / 2) : 0;
      m->m_height = Int16(th + ih);
    }
    if (m->m_image != 0xFFFF) {
      m->m_labelOffset = Int16(ih + m->m_margin);
      if (hasLabel) m->m_height = Int16(m->m_height + m->m_margin);
    }
    return;
  }
  auto* b = static_cast<VXFButtonBarButton*>(item);
  if (m_fontManager && b->m_fontId != 0xFFFF && b->stringId != 0xFFFF)
    m_fontManager->measureWrapped(b->m_text.c_str(), b->m_fontId, W, &size, nullptr, nullptr, 0xFFFF);
  b->m_labelWidth = size.extent.x;
  b->m_labelHeight = size.extent.y;
  b->m_width = b->m_height = 0;
  if (b->m_images[0] == 0xFFFF) return;
  Int16 wM = blobWidth(b->m_images[1]);
  Int16 width = 0;
  // Rounds the label up to whole middle images: a label of 50 with an image of 8 gives 7 * 8 = 56,
  // and the caps are added to that. Without a middle image the label adds no width.
  if (b->m_images[1] != 0xFFFF && wM > 0) width = Int16(((b->m_labelWidth + wM - 1) / wM) * wM);
  b->m_width = Int16(width + blobWidth(b->m_images[0]) + blobWidth(b->m_images[2]));
  b->m_height = blobHeight(b->m_images[0]);
}

// The place comes from the record's two anchor bits, not from x or anchorBits. m_itemCount stays 0
// until the last item is stored, so a failed allocation leaves a bar with no items.
VXStatus CVXFMenuBarQuick::createAt(UInt16 menuId, const UInt8* data, UInt32 size, Int16 x, Int16 y,
                                    UInt8 anchorBits) {
  VXStatus status = CVXFMenu::createAt(menuId, data, size, x, y, anchorBits);
  if (status < 0) return status;
  VXByteReader r(data, size);
  if (!r.has(kHeaderSize)) return vxErrStreamShort;
  r.skip(1);
  m_barFlags = UInt8(r.u8() & 3);
  m_rect.topLeft.x = 0;
  m_barAlpha = r.u8();
  m_barImage = r.u16();
  m_markerAlpha = r.u8();
  m_markerImage = r.u16();
  UInt16 marginIndex = r.u16();
  m_itemMargin = marginIndex == 0xFFFF ? 0 : vxfLayoutValue(marginIndex);
  m_dimAlpha = r.u8();
  UInt16 count = r.u16();
  // Checks the whole item block before building from it; even 65535 * 26 fits in 32 bits.
  if (!r.has(UInt32(count) * kItemSize)) return vxErrStreamShort;
  m_items.clear();
  m_itemCount = 0;
  for (UInt16 i = 0; i < count; ++i) {
    VXByteReader rec = r.sub(kItemSize);
    UInt16 id = rec.u16(), textId = rec.u16(), flags = rec.u16();
    std::unique_ptr<VXFButtonBarItemType> item;
    if (flags & kMenuItemMask) {
      auto* m = new (std::nothrow) VXFButtonBarMenuItem();
      if (m) {
        m->m_image = rec.u16();
        m->m_imageAlpha = rec.u8();
        m->m_fontId = rec.u16();
        m->m_textAlpha = rec.u8();
        m->m_margin = m_itemMargin;
      }
      item.reset(m);
    } else {
      auto* b = new (std::nothrow) VXFButtonBarButton();
      if (b) {
        rec.skip(3);
        b->m_fontId = rec.u16();
        b->m_textAlpha = rec.u8();
        for (UInt16& image : b->m_images) image = rec.u16();
        b->m_alpha = rec.u8();
        for (UInt16& image : b->m_pressedImages) image = rec.u16();
        b->m_pressedAlpha = rec.u8();
        // The first record goes left, the last right, the others to the centre. A lone button goes
        // left because i == 0 is tested first, and hidden records count too.
        b->m_alignment = i == 0 ? 0 : (i + 1 == count ? 2 : 1);
      }
      item.reset(b);
    }
    if (!item) {
      m_items.clear();
      relayout();
      CVXFMenu::startFade(1);
      return vxErrFailed;
    }
    item->id = id;
    item->stringId = textId;
    item->flags = flags;
    item->m_graphics = m_graphics;
    item->m_fontManager = m_fontManager;
    item->m_text = loadString(textId).data();
    // measure reads the flags, text and string id, so it comes after they are set.
    measure(item.get());
    m_items.push_back(std::move(item));
  }
  m_itemCount = count;
  relayout();
  CVXFMenu::startFade(1);
  return vxErrNone;
}

bool CVXFMenuBarQuick::shown(UInt16 i) const { return i < m_itemCount && !(m_items[i]->flags & kHiddenMask); }

UInt16 CVXFMenuBarQuick::indexOfPosition(UInt16 position) const {
  UInt16 n = 0;
  for (UInt16 i = 0; i < m_itemCount; ++i)
    if (shown(i) && n++ == position) return i;
  return kNone;
}

Int16 CVXFMenuBarQuick::cellStart(UInt16 position) const {
  Int32 x = m_rect.topLeft.x;
  for (UInt16 p = 0; p < position && p < m_cellWidths.size(); ++p) x += m_cellWidths[p];
  return Int16(x);
}

void CVXFMenuBarQuick::relayout() {
  m_selected = kNone;
  m_selectedItem = -1;
  m_shownCount = 0;
  m_cellWidths.clear();
  Int32 W = screenWidth(), H = screenHeight();
  Int32 S = 0, sum = 0;
  for (UInt16 i = 0; i < m_itemCount; ++i)
    if (shown(i)) {
      ++S;
      sum += m_items[i]->m_width;
    }
  if (S == 0) {
    // One rather than 0, because W is divided by m_shownCount below.
    m_shownCount = 1;
  } else {
    m_shownCount = UInt16(S);
    // Adds a quarter of the spare width per item to what an item asks for. Widths of 120, 30 and
    // 30 on 240 pixels give (60 / 3) / 4 = 5, so they ask for 125, 35 and 35.
    Int32 e = ((W - sum) / m_itemCount) / 4;
    Int32 c = W / S;
    // Items wider than the shared width keep their own; the rest share what
    // is left, until the shared width settles.
    for (UInt16 round = 0; round <= m_itemCount; ++round) {
      Int32 rest = W, sharers = 0;
      for (UInt16 i = 0; i < m_itemCount; ++i) {
        if (!shown(i)) continue;
        Int32 own = m_items[i]->m_width + e;
        if (own > c)
          rest -= own;
        else
          ++sharers;
      }
      // In that example c starts at 80. The item asking for 125 exceeds it, which leaves 115 for
      // two, so c becomes 57 and the next round confirms it: the cells are 125, 57 and 57. When
      // nothing can be shared c is 0 and the items get what they ask for.
      Int32 next = (rest < 0 || sharers == 0) ? 0 : rest / sharers;
      if (next == c) break;
      c = next;
    }
    for (UInt16 i = 0; i < m_itemCount; ++i) {
      if (!shown(i)) continue;
      Int32 own = m_items[i]->m_width + e;
      m_cellWidths.push_back(UInt16(own > c ? own : c));
    }
  }
  m_averageCell = UInt16(W / m_shownCount);
  // The bar image alone sets the height; taller items do not stretch the bar. This is why
  // applyStyle lays out again after changing the image.
  Int32 height = blobHeight(m_barImage);
  m_rect.topLeft.x = 0;
  m_rect.extent.x = Int16(W);
  Int32 y = m_rect.topLeft.y;
  if (m_barFlags & 1) {
    y = 0;
    if (height > H) y = H - height;
    if (y < 0) y = 0;
  } else if (m_barFlags & 2) {
    y = H - height;
    if (y < 0) y = 0;
  }
  if (y + height > H) height = H - y;
  m_rect.topLeft.y = Int16(y);
  m_rect.extent.y = Int16(height);
  invalidate();
}

void CVXFMenuBarQuick::applyStyle(const VXFMenuStyle* style) {
  if (style && style->words[0] != 0xFFFF) m_barImage = style->words[0];
  relayout();
}

// The low byte must stay as it is, because its bits decided the item's class.
void CVXFMenuBarQuick::setItemFlags(UInt16 itemId, UInt16 flags) {
  for (auto& item : m_items)
    if (item->id == itemId) item->flags = UInt16((flags & 0xFF00) | (item->flags & 0x00FF));
  relayout();
}

// Being in a cell is not enough: x must also lie in the touch zone, which is aligned as the item
// is. In a centred cell from 0 to 125 an item of 60 has a zone of 100 pixels from 12 to 111, so a
// touch at 115 gives kNone. A zone wider than its cell does not reach into the neighbour, since
// the cell is found first.
UInt16 CVXFMenuBarQuick::cellAt(Int16 x) const {
  Int32 start = m_rect.topLeft.x;
  UInt16 k = kNone;
  if (x < start) {
    k = 0;
  } else {
    for (UInt16 p = 0; p < m_cellWidths.size(); ++p) {
      if (x >= start && x < start + m_cellWidths[p]) {
        k = p;
        break;
      }
      start += m_cellWidths[p];
    }
  }
  if (k == kNone || k >= m_cellWidths.size()) return kNone;
  UInt16 index = indexOfPosition(k);
  if (index == kNone) return kNone;
  const VXFButtonBarItemType* item = m_items[index].get();
  Int32 W = m_graphics ? m_graphics->getScreenWidth() : 0;
  Int32 cs = cellStart(k), cw = m_cellWidths[k];
  Int32 zw = item->m_width + kTouchSlack;
  VXFButtonBarItemType* mutableItem = const_cast<VXFButtonBarItemType*>(item);
  UInt16 align = mutableItem->getAlignment();
  Int32 zx = align == 0 ? cs + W / 80 : (align == 2 ? cs + cw - W / 80 - zw : cs + (cw - zw) / 2);
  return (x >= zx && x < zx + zw) ? k : UInt16(kNone);
}

void CVXFMenuBarQuick::endTouch() {
  if (m_selectedItem >= 0 && UInt16(m_selectedItem) < m_itemCount) m_items[m_selectedItem]->m_pressed = 0;
  m_selected = kNone;
  m_selectedItem = -1;
  invalidate();
}

void CVXFMenuBarQuick::touch(UInt16 position, bool fire) {
  if (position == kNone) return;
  UInt16 index = indexOfPosition(position);
  if (index == kNone || (m_items[index]->flags & kDisabled)) return;
  m_selected = position;
  m_selectedItem = Int16(index);
  m_items[index]->m_pressed = 1;
  invalidate();
  if (!fire) return;
  UInt16 id = m_items[index]->id;
  if (m_items[index]->flags & kOpensMenu) {
    if (CVXFMenuHandler* h = handler()) {
      Int16 x = Int16(m_rect.topLeft.x + position * m_averageCell);
      if (m_barFlags & 1)
        h->openMenu(id, x, Int16(m_rect.topLeft.y + m_rect.extent.y), vxfAnchorTop | vxfAnchorLeft);
      else
        h->openMenu(id, x, m_rect.topLeft.y, vxfAnchorBottom | vxfAnchorLeft);
    }
  } else {
    sendCommand(vxfCommandChosen, id);
  }
  // Runs after the command, so the bar has to outlive it. If the command led to a new layout,
  // m_selectedItem is already -1 and the range test in endTouch skips it.
  endTouch();
}

// Pen down only marks the item; it acts on pen up over the same one. Leaving its touch zone ends
// the press, and coming back does not restore it, because a move does not start a touch. Outside
// the bar the pen goes on to the form, even if that has just ended a press.
UInt16 CVXFMenuBarQuick::handlePen(UInt32 type, Int16 x, Int16 y) {
  bool inside = x >= m_rect.topLeft.x && x <= m_rect.topLeft.x + m_rect.extent.x && y >= m_rect.topLeft.y &&
                y <= m_rect.topLeft.y + m_rect.extent.y;
  bool touched = m_selected != kNone;
  switch (type) {
    case vxPenDown:
      if (!inside) return vxfMenuPenNotOnMenu;
      touch(cellAt(x), false);
      return vxfMenuPenHandled;
    case vxPenMove:
      if (inside) {
        if (touched && cellAt(x) != m_selected) endTouch();
        return vxfMenuPenHandled;
      }
      if (touched) endTouch();
      return vxfMenuPenNotOnMenu;
    case vxPenUp:
      if (inside) {
        if (touched && cellAt(x) == m_selected) touch(m_selected, true);
        if (m_selected != kNone) endTouch();
        return vxfMenuPenHandled;
      }
      if (touched) endTouch();
      return vxfMenuPenNotOnMenu;
    default:
      return vxfMenuPenNotOnMenu;
  }
}

// Gives the whole cell, not the touch zone. A hidden item has no cell and yields vxErrNotFound;
// with out null the call only tells whether the item is shown.
VXStatus CVXFMenuBarQuick::getItemRect(UInt16 itemId, VXRect* out) {
  UInt16 position = 0;
  for (UInt16 i = 0; i < m_itemCount; ++i) {
    if (!shown(i)) continue;
    if (m_items[i]->id == itemId) {
      if (out) *out = {{cellStart(position), m_rect.topLeft.y}, {Int16(m_cellWidths[position]), m_rect.extent.y}};
      return vxErrNone;
    }
    ++position;
  }
  return vxErrNotFound;
}

void CVXFMenuBarQuick::draw() {
  if (!m_graphics || !isRectDirty()) return;
  Int16 rx = m_rect.topLeft.x, ry = m_rect.topLeft.y, right = Int16(rx + m_rect.extent.x);
  Int16 barW = blobWidth(m_barImage);
  Int16 alpha = clampAlpha(Int32(m_barAlpha) - m_fadeLevel);
  if (m_barImage != 0xFFFF && barW > 0) {
    m_graphics->pushClipRect(rx, ry, m_rect.extent.x, m_rect.extent.y);
    // Images 100 wide on a bar of 240 start at 0, 100 and 200; the clip rectangle cuts off what
    // passes the right edge.
    for (Int32 x = rx; x <= right; x += barW) drawImage(m_graphics, m_barImage, Int16(x), ry, alpha);
    m_graphics->popClipRect();
  }
  Int32 x = rx;
  UInt16 position = 0;
  for (UInt16 i = 0; i < m_itemCount && x < right; ++i) {
    if (!shown(i)) continue;
    Int32 w = position < m_cellWidths.size() ? m_cellWidths[position] : 0;
    ++position;
    if (x + w > right) w = right - x;
    VXRect cell = {{Int16(x), ry}, {Int16(w), m_rect.extent.y}};
    Int16 dim = (m_items[i]->flags & (kDisabled | kDimmed)) ? m_dimAlpha : 0;
    m_items[i]->draw(&cell, m_fadeLevel, dim);
    x += w;
  }
  // Drawn after the items so that it lies over them, and only during a press, since m_selected is
  // kNone otherwise.
  if (m_selected != kNone && m_markerImage != 0xFFFF && m_selectedItem >= 0 &&
      !(m_items[m_selectedItem]->flags & kNoMarker) && m_selected < m_cellWidths.size()) {
    Int16 cs = cellStart(m_selected), cw = Int16(m_cellWidths[m_selected]);
    drawImage(m_graphics, m_markerImage, Int16(cs + (cw - blobWidth(m_markerImage)) / 2),
              Int16(ry + (m_rect.extent.y - blobHeight(m_markerImage)) / 2),
              clampAlpha(Int32(m_markerAlpha) - m_fadeLevel));
  }
}
