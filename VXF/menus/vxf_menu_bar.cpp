/*
 * Builds a bar of menu titles from a list-menu resource and acts on the one chosen by key or pen.
 * createAt reads the items; relayout then measures the shown titles, places the bar and selects
 * the first usable item. Two numberings run side by side: an index counts stored items, a position
 * counts only shown ones, and m_titleWidths goes by position. m_selected and m_selectedItem hold
 * one choice in both forms, so they change together. Choices go through select, which opens a menu
 * or sends a command, and draw uses the sizes relayout stored.
 */
#include "VXF/menus/vxf_menu_bar.h"

#include <new>

#include "KOR/vx_platform.h"
#include "VXF/menus/vxf_menu_handler.h"

namespace {
// Covers separators, check items, hidden items and bit 0; an item with one of these gets no title,
// no width and no position.
const UInt16 kHiddenMask = 0x020B;     // not on the bar
const UInt16 kUnselectable = 0x030B;   // hidden or disabled
const UInt16 kOpensMenu = 0x0004;
const UInt16 kDisabled = 0x0100;
}  // namespace

CVXFMenuBar::CVXFMenuBar(CVXFObject* parent) : CVXFMenu(parent) {}

CVXFMenuBar::~CVXFMenuBar() { invalidate(); }

VXStatus CVXFMenuBar::create(UInt16 menuId, const UInt8* data, UInt32 size) {
  VXStatus status = CVXFMenu::create(menuId, data, size);
  if (status < 0) return status;
  if (size < 2) return vxErrStreamShort;
  // A bar that hangs from its anchor lies at the top of the screen; one that
  // stands on it lies at the bottom, where its menus open upwards.
  Int16 y = (data[1] & 1) ? 0 : ((data[1] & 2) ? screenHeight() : 0);
  return createAt(menuId, data, size, 0, y, data[1]);
}

// Of the arguments for the place only y counts: the left edge is 0 and the anchor bits come from
// the record. Old items are dropped before the record is read, so a short record leaves the bar
// without items.
VXStatus CVXFMenuBar::createAt(UInt16 menuId, const UInt8* data, UInt32 size, Int16 x, Int16 y, UInt8 anchorBits) {
  VXStatus status = CVXFMenu::createAt(menuId, data, size, x, y, anchorBits);
  if (status < 0) return status;
  VXByteReader reader(data, size);
  m_items.reset();
  m_itemCount = 0;
  status = vxfReadMenuListRecord(reader, &m_record);
  if (status < 0) return status;
  m_barFlags = m_record.anchorBits;
  m_rect.topLeft.x = 0;
  m_anchorY = y;
  if (m_graphics) {
    m_backgroundColour = m_graphics->makeColour565(m_record.rgb[0][0], m_record.rgb[0][1], m_record.rgb[0][2]);
    m_highlightColour = m_graphics->makeColour565(m_record.rgb[1][0], m_record.rgb[1][1], m_record.rgb[1][2]);
    m_veilColour = m_graphics->makeColour565(m_record.rgb[2][0], m_record.rgb[2][1], m_record.rgb[2][2]);
  }
  if (m_record.itemCount > 0) {
    m_items.reset(new (std::nothrow) VXFMenuItemType[m_record.itemCount]);
    if (!m_items) {
      // The rest still runs: relayout sees the null m_items and clears the widths and the
      // selection, and the error is returned at the end.
      status = vxErrFailed;
    } else {
      m_itemCount = m_record.itemCount;
      for (UInt16 i = 0; i < m_itemCount; ++i) vxfReadMenuListItem(reader, &m_items[i]);
    }
  }
  m_selected = kNone;
  m_selectedItem = 0;
  selectNext();
  invalidate();
  relayout();
  return status;
}

bool CVXFMenuBar::shown(UInt16 i) const { return i < m_itemCount && !(m_items[i].flags & kHiddenMask); }
bool CVXFMenuBar::selectableItem(UInt16 i) const {
  return i < m_itemCount && !(m_items[i].flags & kUnselectable);
}

// Because of the &&, n counts shown items only. With items shown, hidden, shown, position 1 gives
// index 2; positionOfIndex is the reverse.
UInt16 CVXFMenuBar::indexOfPosition(UInt16 position) const {
  UInt16 n = 0;
  for (UInt16 i = 0; i < m_itemCount; ++i)
    if (shown(i) && n++ == position) return i;
  return kNone;
}

UInt16 CVXFMenuBar::positionOfIndex(UInt16 index) const {
  UInt16 n = 0;
  for (UInt16 i = 0; i < index && i < m_itemCount; ++i)
    if (shown(i)) ++n;
  return n;
}

Int16 CVXFMenuBar::titleStart(UInt16 position) const {
  Int32 x = m_rect.topLeft.x + m_insetLeft;
  for (UInt16 p = 0; p < position && p < m_titleWidths.size(); ++p) x += m_titleWidths[p];
  return Int16(x);
}

// Has to follow a change to the items or their flags, since widths are stored by position. The old
// selection is lost: the first selectable item takes its place, or kNone if there is none.
void CVXFMenuBar::relayout() {
  m_titleWidths.clear();
  m_selected = kNone;
  m_selectedItem = 0;
  if (!m_items) {
    invalidate();
    return;
  }
  UInt16 font = m_record.fontId;
  m_titlePadding = m_fontManager ? UInt16(2 * m_fontManager->textWidth(" ", font, 0xFFFF)) : 0;
  for (UInt16 i = 0; i < m_itemCount; ++i) {
    if (!shown(i)) continue;
    std::vector<char> title = loadString(m_items[i].stringId);
    UInt16 w = 0;
    // With a space 4 pixels wide the padding is 8, so a text of 40 gets a title of 56. An empty
    // text gets width 0 but keeps its position.
    if (title[0] && m_fontManager) w = UInt16(m_fontManager->textWidth(title.data(), font, 0xFFFF) + 2 * m_titlePadding);
    m_titleWidths.push_back(w);
  }

  Int16 sw = screenWidth(), sh = screenHeight();
  Int16 width = sw;
  Int16 height = m_fontManager ? Int16(m_fontManager->fontHeight(font) + m_fontManager->lineGap()) : 0;
  m_insetLeft = m_insetTop = m_insetH = m_insetV = 0;
  const UInt16* f = m_record.frameImages;
  if (f[vxfFrameTopLeft] != 0xFFFF) {
    Int16 wTL = blobWidth(f[vxfFrameTopLeft]), hTL = blobHeight(f[vxfFrameTopLeft]);
    Int16 wBR = blobWidth(f[vxfFrameBottomRight]), hBR = blobHeight(f[vxfFrameBottomRight]);
    Int16 inner = Int16(sw - wTL - wBR);
    Int16 topW = blobWidth(f[vxfFrameTop]), leftH = blobHeight(f[vxfFrameLeft]);
    // The frame edges are made of whole images, so the inner width is rounded down and the height
    // up. With a 240 pixel screen, 5 pixel corners and 8 pixel edge images, 230 becomes 224 and
    // the bar 234 wide; a height of 18 becomes 24 before the corners are added. The test also
    // prevents a division by zero.
    if (topW != 0 && leftH != 0) {
      inner = Int16((inner / topW) * topW);
      height = Int16(((height + leftH - 1) / leftH) * leftH);
    }
    width = Int16(inner + wTL + wBR);
    height = Int16(height + hTL + hBR);
    m_insetLeft = wTL;
    m_insetTop = hTL;
    m_insetH = Int16(wTL + wBR);
    m_insetV = Int16(hTL + hBR);
  }
  m_rect.extent.x = width;
  m_rect.extent.y = height;
  m_rect.topLeft.x = 0;
  Int32 y = m_rect.topLeft.y;
  // Bit 0 puts the top at the anchor, bit 1 the bottom: with the anchor at 320, a bar 24 high
  // starts at 296. With neither bit, the y already in m_rect stays.
  if (m_barFlags & 1) {
    y = m_anchorY;
    if (y + height > sh) y = sh - height;
    if (y < 0) y = 0;
  } else if (m_barFlags & 2) {
    y = m_anchorY - height;
    if (y < 0) y = 0;
  }
  m_rect.topLeft.y = Int16(y);
  if (y + m_rect.extent.y > sh) m_rect.extent.y = Int16(sh - y);
  selectNext();
  invalidate();
}

// Walks the items in a ring; adding the count keeps a step back from 0 positive: (0 - 1 + 3) % 3 =
// 2. The loop ends after m_itemCount tries, so a bar with no selectable item keeps its selection
// as it was.
void CVXFMenuBar::step(int direction) {
  if (m_itemCount == 0) return;
  // With nothing selected the first candidate is the first item going
  // forward and the last going back.
  Int32 i = (m_selected == kNone) ? (direction > 0 ? -1 : 0) : m_selectedItem;
  for (UInt16 n = 0; n < m_itemCount; ++n) {
    i = (i + direction + m_itemCount) % m_itemCount;
    if (selectableItem(UInt16(i))) {
      m_selectedItem = UInt16(i);
      m_selected = positionOfIndex(UInt16(i));
      invalidate();
      return;
    }
  }
}

void CVXFMenuBar::selectPrevious() { step(-1); }
void CVXFMenuBar::selectNext() { step(+1); }

// An x left of the titles, as on the frame, counts as the first. With titles starting at 5 and
// widths 56 and 40, x = 60 gives 0, 61 gives 1 and 101 gives kNone.
UInt16 CVXFMenuBar::titleAt(Int16 x) const {
  Int32 start = m_rect.topLeft.x + m_insetLeft;
  if (x < start) return 0;
  for (UInt16 p = 0; p < m_titleWidths.size(); ++p) {
    if (x >= start && x < start + m_titleWidths[p]) return p;
    start += m_titleWidths[p];
  }
  return kNone;
}

// A disabled title or an unknown position changes nothing, not even the highlight.
void CVXFMenuBar::select(UInt16 position, bool activate) {
  if (position == kNone) return;
  UInt16 index = indexOfPosition(position);
  if (index == kNone || (m_items[index].flags & kDisabled)) return;
  m_selected = position;
  m_selectedItem = index;
  invalidate();
  if (!activate) return;
  const VXFMenuItemType& it = m_items[index];
  if (it.flags & kOpensMenu) {
    Int16 x = titleStart(position);
    if (CVXFMenuHandler* h = handler()) {
      if (m_barFlags & 1)
        h->openMenu(it.id, x, Int16(m_rect.topLeft.y + m_rect.extent.y), vxfAnchorTop | vxfAnchorLeft);
      else
        h->openMenu(it.id, x, m_rect.topLeft.y, vxfAnchorBottom | vxfAnchorLeft);
    }
    return;
  }
  // The id is copied before the command goes out, and neither this method nor its callers touch a
  // member after closeMenus. Keep it so, in case closing ends the life of this bar.
  UInt16 id = it.id;
  sendCommand(vxfCommandChosen, id);
  if (CVXFForm* f = form()) f->closeMenus();
}

// Down and move activate the title under the pen without waiting for it to lift. Outside the bar
// they are still reported as handled, so the form does not get them; a pen up there asks for the
// newest menu to be closed.
UInt16 CVXFMenuBar::handlePen(UInt32 type, Int16 x, Int16 y) {
  bool inside = x >= m_rect.topLeft.x && x <= m_rect.topLeft.x + m_rect.extent.x && y >= m_rect.topLeft.y &&
                y <= m_rect.topLeft.y + m_rect.extent.y;
  switch (type) {
    case vxPenDown:
    case vxPenMove:
      if (inside) select(titleAt(x), true);
      return vxfMenuPenHandled;
    case vxPenUp:
      if (!inside) return vxfMenuPenNotForMenu;
      select(titleAt(x), true);
      return vxfMenuPenHandled;
    default:
      return vxfMenuPenHandled;
  }
}

// A hidden bar claims no key, which leaves the menu key free to show it.
UInt16 CVXFMenuBar::handleKey(UInt16 key, UInt8 navFlag) {
  if (!m_showing) return vxfNotHandled;
  CVXFMenuHandler* h = handler();
  if (!navFlag) {
    if (key != vxKeyMenu) return vxfNotHandled;
    if (h) h->closeAllMenus();
    return vxfHandled;
  }
  switch (key) {
    case vxKeyEnter:
    case vxKeyUp:
    case vxKeyDown:
      select(m_selected, true);
      return vxfHandled;
    case vxKeyLeft:
      selectPrevious();
      select(m_selected, true);
      return vxfHandled;
    case vxKeyRight:
      selectNext();
      select(m_selected, true);
      return vxfHandled;
    case 0xC2:
    case 0xC3:
    case 0xFF40:
    case 0xFF41:
      if (h) h->closeAllMenus();
      return vxfHandled;
    default:
      return vxfNotHandled;
  }
}

// The low byte, which holds the item's type, stays: flags 0x0100 on 0x0004 give 0x0104. The high
// byte can hide or show an item and so shift the positions, hence the new layout.
void CVXFMenuBar::setItemFlags(UInt16 itemId, UInt16 flags) {
  for (UInt16 i = 0; i < m_itemCount; ++i)
    if (m_items[i].id == itemId) m_items[i].flags = UInt16((flags & 0xFF00) | (m_items[i].flags & 0x00FF));
  relayout();
}

void CVXFMenuBar::blob(UInt16 image, Int16 x, Int16 y, Int16 alpha) {
  if (image != 0xFFFF && alpha > 0 && m_graphics) m_graphics->drawBlob(image, x, y, 0, UInt16(alpha));
}

// Paints from back to front: background, highlight, titles, frame. The fade level is taken off
// each layer's alpha, so at 255 nothing is visible and at 0 the record's own values apply.
void CVXFMenuBar::draw() {
  if (m_itemCount == 0 || !m_graphics || !isRectDirty()) return;
  Int16 ix = Int16(m_rect.topLeft.x + m_insetLeft), iy = Int16(m_rect.topLeft.y + m_insetTop);
  Int16 iw = Int16(m_rect.extent.x - m_insetH), ih = Int16(m_rect.extent.y - m_insetV);
  Int16 right = Int16(ix + iw);
  fill(ix, iy, iw, ih, layerAlpha(m_record.alpha[0]), m_backgroundColour);
  if (m_selected != kNone && m_selected < m_titleWidths.size()) {
    Int16 sx = titleStart(m_selected);
    Int16 w = Int16(m_titleWidths[m_selected]);
    if (sx + w > right) w = Int16(right - sx);
    fill(sx, iy, w, ih, layerAlpha(m_record.alpha[1]), m_highlightColour);
  }
  Int16 fh = m_fontManager ? Int16(m_fontManager->fontHeight(m_record.fontId)) : 0;
  Int16 ty = Int16(iy + (ih - fh) / 2);
  // From 16 bits of colour depth the veil is laid over a disabled title; below that it goes under
  // the text.
  bool veilAfter = gVXColourDepth >= 16;
  Int16 x = ix;
  UInt16 position = 0;
  for (UInt16 i = 0; i < m_itemCount && x < right; ++i) {
    if (!shown(i)) continue;
    Int16 w = position < m_titleWidths.size() ? Int16(m_titleWidths[position]) : 0;
    ++position;
    if (x + w > right) w = Int16(right - x);
    bool disabled = (m_items[i].flags & kDisabled) != 0;
    bool useDisabled = disabled && m_record.disabledFontId != 0xFFFF;
    UInt16 font = useDisabled ? m_record.disabledFontId : m_record.fontId;
    Int16 alpha = layerAlpha(useDisabled ? m_record.disabledTextAlpha : m_record.textAlpha);
    Int16 veil = layerAlpha(m_record.alpha[2]);
    if (disabled && !veilAfter) fill(x, iy, w, ih, veil, m_veilColour);
    std::vector<char> title = loadString(m_items[i].stringId);
    if (title[0] && alpha > 0 && m_fontManager)
      m_fontManager->drawText(title.data(), Int16(x + m_titlePadding), ty, w, 0, font, UInt16(alpha));
    if (disabled && veilAfter) fill(x, iy, w, ih, veil, m_veilColour);
    x = Int16(x + w);
  }
  const UInt16* f = m_record.frameImages;
  if (f[vxfFrameTopLeft] == 0xFFFF) return;
  Int16 alpha = layerAlpha(m_record.frameAlpha);
  Int16 rx = m_rect.topLeft.x, ry = m_rect.topLeft.y, rw = m_rect.extent.x, rh = m_rect.extent.y;
  Int16 wTL = blobWidth(f[vxfFrameTopLeft]), hTL = blobHeight(f[vxfFrameTopLeft]);
  Int16 wBR = blobWidth(f[vxfFrameBottomRight]), hBR = blobHeight(f[vxfFrameBottomRight]);
  Int16 topW = blobWidth(f[vxfFrameTop]), leftH = blobHeight(f[vxfFrameLeft]);
  // relayout rounded the width so that whole images fill it: (234 - 5 - 5) / 8 = 28. The other two
  // corners are placed by the sizes of these two, so their images have to match.
  if (topW > 0)
    for (Int32 n = 0, count = (rw - wTL - wBR) / topW; n < count; ++n) {
      blob(f[vxfFrameTop], Int16(rx + wTL + n * topW), ry, alpha);
      blob(f[vxfFrameBottom], Int16(rx + wTL + n * topW), Int16(ry + rh - hBR), alpha);
    }
  if (leftH > 0)
    for (Int32 n = 0, count = (rh - hTL - hBR) / leftH; n < count; ++n) {
      blob(f[vxfFrameLeft], rx, Int16(ry + hTL + n * leftH), alpha);
      blob(f[vxfFrameRight], Int16(rx + rw - wBR), Int16(ry + hTL + n * leftH), alpha);
    }
  blob(f[vxfFrameTopLeft], rx, ry, alpha);
  blob(f[vxfFrameTopRight], Int16(rx + rw - wBR), ry, alpha);
  blob(f[vxfFrameBottomRight], Int16(rx + rw - wBR), Int16(ry + rh - hBR), alpha);
  blob(f[vxfFrameBottomLeft], rx, Int16(ry + rh - hBR), alpha);
}
