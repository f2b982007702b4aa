/*
 * Lays out, draws and runs a popup list whose rows all have the same height. createAt reads the
 * record and relayout then works in a fixed order: measure the items, add the frame, place the
 * rectangle on the screen, and split the width into text, arrow and check columns. Pen and key
 * input both end in activateRow, which moves the focus and, on release, opens a sub-menu or sends
 * a command. Focus and drawing count rows over items that are not hidden, while the item array is
 * addressed by index, so the two must be converted.
 */
#include "VXF/menus/vxf_menu_popup.h"

#include <new>

#include "VXF/menus/vxf_menu_fullscreen.h"
#include "VXF/menus/vxf_menu_handler.h"

namespace {
Int16 maxOf(Int16 a, Int16 b) { return a > b ? a : b; }
}

CVXFMenuPopup::CVXFMenuPopup(CVXFObject* parent) : CVXFMenuListBase(parent) {}

CVXFMenuPopup::~CVXFMenuPopup() { invalidate(); }

VXStatus CVXFMenuPopup::createAt(UInt16 menuId, const UInt8* data, UInt32 size, Int16 x, Int16 y,
                                 UInt8 anchorBits) {
  VXStatus itemStatus = vxErrNone;
  VXStatus status = CVXFMenu::createAt(menuId, data, size, x, y, anchorBits);
  if (status < 0) return status;
  m_anchorBits = anchorBits;
  m_pointX = x;
  m_pointY = y;
  // A record that does not read ends here. If only the item array could not be allocated, status
  // is still good, the empty menu is laid out and itemStatus carries the error to the caller.
  status = readMenuList(data, size, &itemStatus);
  if (status < 0) return status;
  relayout();
  return itemStatus;
}

// Widens the columns and the common row height to the largest need of any item that is not hidden.
// The results accumulate in the members, so relayout has to reset them before each call.
void CVXFMenuPopup::measureItems() {
  Int16 margin = m_fontManager ? m_fontManager->textMargin() : 0;
  for (UInt16 i = 0; i < m_itemCount; ++i) {
    const VXFMenuItemType& it = m_items[i];
    if (it.flags & vxfItemHidden) continue;
    ++m_rowCount;
    if (it.flags & vxfItemSeparator) {
      // The separator's string id names its image.
      if (blobWidth(it.stringId) > 0) {
        m_textWidth = maxOf(m_textWidth, blobWidth(it.stringId));
        m_rowHeight = maxOf(m_rowHeight, blobHeight(it.stringId));
      }
      continue;
    }
    std::vector<char> text = loadString(it.stringId);
    Int16 tw = m_fontManager ? Int16(m_fontManager->textWidth(text.data(), m_record.fontId, 0xFFFF)) : 0;
    m_textWidth = maxOf(m_textWidth, Int16(tw + margin));
    UInt16 arrow = m_record.arrowImages[0];
    if ((it.flags & vxfItemSubMenu) && arrow != 0xFFFF) {
      m_arrowWidth = maxOf(m_arrowWidth, Int16(blobWidth(arrow) + margin));
      m_rowHeight = maxOf(m_rowHeight, blobHeight(arrow));
    }
    if ((it.flags & vxfItemCheck) && it.imageA != 0xFFFF) {
      m_checkWidth = maxOf(m_checkWidth, Int16(blobWidth(it.imageA) + margin));
      m_rowHeight = maxOf(m_rowHeight, blobHeight(it.imageA));
    }
  }
}

void CVXFMenuPopup::measureFrame() {
  Int32 width = m_textWidth + m_arrowWidth + 2 + m_checkWidth;
  Int32 height = Int32(m_rowHeight) * m_rowCount;
  m_insetLeft = m_insetTop = m_insetH = m_insetV = 0;
  if (hasFrame()) {
    const UInt16* f = m_record.frameImages;
    Int16 topW = blobWidth(f[vxfFrameTop]), leftH = blobHeight(f[vxfFrameLeft]);
    if (topW != 0 && leftH != 0) {
      // Rounds the content up to whole edge tiles so that the frame closes without gaps. With 100
      // pixels of content and a tile 16 wide, (100 + 15) / 16 gives 7 tiles, so the width becomes
      // 112 before the corners are added.
      width = ((width + topW - 1) / topW) * topW;
      height = ((height + leftH - 1) / leftH) * leftH;
    }
    Int16 wTL = blobWidth(f[vxfFrameTopLeft]), hTL = blobHeight(f[vxfFrameTopLeft]);
    Int16 wBR = blobWidth(f[vxfFrameBottomRight]), hBR = blobHeight(f[vxfFrameBottomRight]);
    width += wTL + wBR;
    height += hTL + hBR;
    m_insetLeft = wTL;
    m_insetTop = hTL;
    m_insetH = Int16(wTL + wBR);
    m_insetV = Int16(hTL + hBR);
  }
  m_rect.extent.x = Int16(width);
  m_rect.extent.y = Int16(height);
}

// The anchor bits say which edge or middle of the popup lies on the point. A left or top anchored
// popup is pushed back when it would leave the screen: at x 200 with width 100 on a 240 pixel
// screen it moves to 140.
void CVXFMenuPopup::placeAtPoint() {
  Int32 W = screenWidth(), H = screenHeight();
  Int32 w = m_rect.extent.x, h = m_rect.extent.y;
  Int32 x;
  if (m_anchorBits & vxfAnchorLeft) {
    x = m_pointX;
    if (x + w > W) x = W - w;
  } else if (m_anchorBits & vxfAnchorRight) {
    x = m_pointX - w;
  } else {
    x = m_pointX - w / 2;
  }
  if (x < 0) x = 0;
  // Still too wide at x 0, so the excess comes out of the text column and the arrow and check
  // columns keep their size. A width of 260 on a 240 pixel screen takes 20 from the text.
  if (x + w > W) {
    Int32 over = x + w - W;
    w -= over;
    m_textWidth = Int16(m_textWidth - over);
  }
  Int32 y;
  if (m_anchorBits & vxfAnchorTop) {
    y = m_pointY;
    if (y + h > H) y = H - h;
  } else if (m_anchorBits & vxfAnchorBottom) {
    y = m_pointY - h;
  } else {
    y = m_pointY - h / 2;
  }
  if (y < 0) y = 0;
  // Height is simply cut; drawItems stops at the first row that no longer fits.
  if (y + h > H) h = H - y;
  m_rect = {{Int16(x), Int16(y)}, {Int16(w), Int16(h)}};
}

// Starts again from the stored anchor point, so it can be repeated after a flag change. The focus
// returns to the first item that can be chosen, or stays kNone when there is none.
void CVXFMenuPopup::relayout() {
  m_focusRow = kNone;
  m_focusIndex = 0;
  m_rowCount = 0;
  m_textX = m_textWidth = m_arrowX = m_arrowWidth = m_checkX = m_checkWidth = 0;
  m_rowHeight = m_fontManager ? Int16(m_fontManager->fontHeight(m_record.fontId) + m_fontManager->lineGap()) : 0;
  if (!m_items) {
    invalidate();
    return;
  }
  measureItems();
  measureFrame();
  placeAtPoint();
  Int16 W = screenWidth();
  Int16 L = m_insetLeft;
  Int16 x = m_rect.topLeft.x;
  // Sub-menus open towards the side with more free space, and to the right on a tie. At x 100 with
  // width 60 on a 240 pixel screen, 100 is free on the left and 80 on the right, so they open
  // left.
  m_opensRight = !(x > W - m_rect.extent.x - x);
  if (!m_opensRight) {
    m_arrowX = L;
    m_textX = Int16(L + m_arrowWidth + 1);
    m_checkX = Int16(L + m_arrowWidth + m_textWidth);
  } else {
    // Opening right, arrow and check share one column after the text, and each is centred in their
    // combined width. Opening left, the arrow comes before the text and the check after it.
    m_textX = Int16(L + 1);
    m_arrowX = m_checkX = Int16(L + m_textWidth);
    Int16 both = Int16(m_arrowWidth + m_checkWidth);
    m_arrowWidth = m_checkWidth = both;
  }
  invalidate();
  for (UInt16 i = 0; i < m_itemCount; ++i)
    if (selectable(i)) {
      m_focusIndex = i;
      m_focusRow = rowOfIndex(i);
      break;
    }
  invalidate();
}

// Row must count only items that are not hidden, because it gives the position on the screen. The
// item's id doubles as the resource id of the sub-menu.
void CVXFMenuPopup::openSubMenu(UInt16 index, UInt16 row) {
  CVXFMenuHandler* h = handler();
  if (!h) return;
  Int16 y = Int16(m_rect.topLeft.y + row * m_rowHeight + m_insetTop);
  // In the upper half of the screen the sub-menu hangs down from the top of the row; otherwise its
  // bottom edge lines up with the bottom of the row. On a 320 high screen, a row at 200 with
  // height 20 gives a bottom anchor at 220.
  bool upper = screenHeight() / 2 > y;
  if (!upper) y = Int16(y + m_rowHeight);
  Int16 x;
  UInt8 bits;
  if (m_opensRight) {
    x = Int16(m_rect.topLeft.x + m_rect.extent.x);
    bits = UInt8(vxfAnchorLeft | (upper ? vxfAnchorTop : vxfAnchorBottom));
  } else {
    x = m_rect.topLeft.x;
    bits = UInt8(vxfAnchorRight | (upper ? vxfAnchorTop : vxfAnchorBottom));
  }
  h->openMenu(m_items[index].id, x, y, bits);
}

// A press or drag only moves the focus; the action waits for the release. A row of kNone, or an
// item that is disabled, hidden or a separator, does nothing.
void CVXFMenuPopup::activateRow(UInt16 row, UInt8 release) {
  UInt16 index = indexOfRow(row);
  if (index == kNone || !selectable(index)) return;
  setFocus(index);
  if (!release) return;
  if (m_items[index].flags & vxfItemSubMenu) {
    openSubMenu(index, row);
    return;
  }
  sendCommand(vxfCommandChosen, m_items[index].id);
  if (CVXFMenuHandler* h = handler()) h->closeAllMenus();
}

UInt16 CVXFMenuPopup::handlePen(UInt32 type, Int16 x, Int16 y) {
  if (!m_items) return vxfMenuPenHandled;
  Int16 ix = Int16(m_rect.topLeft.x + m_insetLeft), iy = Int16(m_rect.topLeft.y + m_insetTop);
  Int16 iw = Int16(m_rect.extent.x - m_insetH), ih = Int16(m_rect.extent.y - m_insetV);
  // The frame does not belong to the inside, so a release on it counts as outside the menu.
  bool inside = x >= ix && x < ix + iw && y >= iy && y < iy + ih;
  // With the list starting at 50 and rows of 20, a pen at y 95 gives 45 / 20, row 2.
  UInt16 row = (inside && m_rowHeight > 0) ? UInt16((y - iy) / m_rowHeight) : UInt16(kNone);
  if ((type == vxPenDown || type == vxPenMove) && inside) activateRow(row, 0);
  if (type == vxPenUp) {
    // This answer makes the handler close the menu and offer the release to the next older one.
    // Presses and drags outside are reported as handled and leave the menu open.
    if (!inside) return vxfMenuPenNotForMenu;
    activateRow(row, 1);
  }
  return vxfMenuPenHandled;
}

UInt16 CVXFMenuPopup::handleKey(UInt16 key, UInt8 navFlag) {
  if (!m_items) return vxfNotHandled;
  CVXFMenuHandler* h = handler();
  if (!navFlag) {
    // A hidden menu leaves the menu key to its handler, which opens it.
    if (key != vxKeyMenu || !m_showing) return vxfNotHandled;
    if (h) h->closeAllMenus();
    return vxfHandled;
  }
  switch (key) {
    case vxKeyUp:
      focusPrevious();
      return vxfHandled;
    case vxKeyDown:
      focusNext();
      return vxfHandled;
    case vxKeyEnter:
      // Without a focus the row is kNone, which activateRow ignores.
      activateRow(m_focusRow, 1);
      return vxfHandled;
    case 0xFF40:
    case 0xFF41:
    case 0xC2:
    case 0xC3:
      if (h) h->closeAllMenus();
      return vxfHandled;
    case vxKeyRight:
    case vxKeyLeft: {
      // True when the key points to the side where sub-menus open: right with m_opensRight set,
      // left without it. The opposite key closes this menu, and so does this one when the focused
      // item has no sub-menu.
      bool towards = (key == vxKeyRight) == (m_opensRight != 0);
      UInt16 index = indexOfRow(m_focusRow);
      if (towards && index != kNone && (m_items[index].flags & vxfItemSubMenu)) {
        openSubMenu(index, m_focusRow);
        return vxfHandled;
      }
      if (h) h->closeTopMenu();
      // Over a menu bar the key goes on, so the bar moves to its next title.
      return m_openedFromBar ? vxfNotHandled : vxfHandled;
    }
    default:
      return vxfNotHandled;
  }
}

void CVXFMenuPopup::setItemFlags(UInt16 itemId, UInt16 flags) {
  for (UInt16 i = 0; i < m_itemCount; ++i)
    if (m_items[i].id == itemId) m_items[i].flags = UInt16((flags & 0xFF00) | (m_items[i].flags & 0x00FF));
  // Rows, column widths and the focus depend on the flags, so the whole layout is redone.
  relayout();
}

void CVXFMenuPopup::drawItems() {
  Int16 ix = Int16(m_rect.topLeft.x + m_insetLeft), iy = Int16(m_rect.topLeft.y + m_insetTop);
  Int16 iw = Int16(m_rect.extent.x - m_insetH), ih = Int16(m_rect.extent.y - m_insetV);
  Int16 margin = m_fontManager ? m_fontManager->textMargin() : 0;
  Int16 y = iy;
  // Hidden items are skipped without advancing y, which keeps the rows in step with the focus bar
  // and with handlePen.
  for (UInt16 i = 0; i < m_itemCount && y + m_rowHeight <= iy + ih; ++i) {
    const VXFMenuItemType& it = m_items[i];
    if (it.flags & vxfItemHidden) continue;
    if (it.flags & vxfItemSeparator) {
      Int16 alpha = layerAlpha(m_record.alpha[0]);
      Int16 w = blobWidth(it.stringId), h = blobHeight(it.stringId);
      if (w > 0) blob(it.stringId, Int16(ix + (iw - w) / 2), Int16(y + (m_rowHeight - h) / 2), alpha);
      y = Int16(y + m_rowHeight);
      continue;
    }
    bool disabled = (it.flags & vxfItemDisabled) != 0;
    // The disabled font and its text alpha are used together or not at all; without such a font
    // the item keeps its normal text.
    bool useDisabled = disabled && m_record.disabledFontId != 0xFFFF;
    UInt16 font = useDisabled ? m_record.disabledFontId : m_record.fontId;
    Int16 alpha = layerAlpha(useDisabled ? m_record.disabledTextAlpha : m_record.textAlpha);
    std::vector<char> text = loadString(it.stringId);
    Int16 fh = m_fontManager ? Int16(m_fontManager->fontHeight(font)) : 0;
    if (text[0] && alpha > 0 && m_fontManager)
      m_fontManager->drawText(text.data(), Int16(m_rect.topLeft.x + m_textX + margin / 2),
                              Int16(y + (m_rowHeight - fh) / 2), m_textWidth, 0, font, UInt16(alpha));
    if (it.flags & vxfItemSubMenu) {
      UInt16 arrow = m_opensRight ? m_record.arrowImages[1] : m_record.arrowImages[0];
      blob(arrow, Int16(m_rect.topLeft.x + m_arrowX + (m_arrowWidth - blobWidth(arrow)) / 2),
           Int16(y + (m_rowHeight - blobHeight(arrow)) / 2), alpha);
    }
    if (it.flags & vxfItemCheck) {
      UInt16 mark = (it.flags & vxfItemOn) ? it.imageA : it.imageB;
      blob(mark, Int16(m_rect.topLeft.x + m_checkX + (m_checkWidth - blobWidth(mark)) / 2),
           Int16(y + (m_rowHeight - blobHeight(mark)) / 2), alpha);
    }
    // The veil goes on last so that it covers the text, arrow and mark alike.
    if (disabled) fill(ix, y, iw, m_rowHeight, layerAlpha(m_record.alpha[2]), m_veilColour);
    y = Int16(y + m_rowHeight);
  }
}

void CVXFMenuPopup::drawFrame() {
  const UInt16* f = m_record.frameImages;
  Int16 alpha = layerAlpha(m_record.frameAlpha);
  Int16 rx = m_rect.topLeft.x, ry = m_rect.topLeft.y, rw = m_rect.extent.x, rh = m_rect.extent.y;
  Int16 wTL = blobWidth(f[vxfFrameTopLeft]), hTL = blobHeight(f[vxfFrameTopLeft]);
  Int16 wBR = blobWidth(f[vxfFrameBottomRight]), hBR = blobHeight(f[vxfFrameBottomRight]);
  Int16 topW = blobWidth(f[vxfFrameTop]), leftH = blobHeight(f[vxfFrameLeft]);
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

// The order matters: the panel fill lies under the focus bar, the bar under the items, and the
// frame on top.
void CVXFMenuPopup::draw() {
  if (!m_items || !m_graphics || !isRectDirty()) return;
  Int16 ix = Int16(m_rect.topLeft.x + m_insetLeft), iy = Int16(m_rect.topLeft.y + m_insetTop);
  Int16 iw = Int16(m_rect.extent.x - m_insetH), ih = Int16(m_rect.extent.y - m_insetV);
  fill(ix, iy, iw, ih, layerAlpha(m_record.alpha[0]), m_panelColour);
  if (m_focusRow != kNone)
    fill(ix, Int16(iy + m_focusRow * m_rowHeight), iw, m_rowHeight, layerAlpha(m_record.alpha[1]),
         m_highlightColour);
  drawItems();
  if (hasFrame()) drawFrame();
}
