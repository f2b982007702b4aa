// The spinner's item list and its drop-down list: layout, drawing and the
// modal input while the list is open.
#include "VXF/gadgets/vxf_gadget_spinnerlist.h"

#include <cstring>
#include <new>

#include "VXF/vxf_font_manager.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/gadgets/vxf_gadget_spinner.h"
#include "VXF/vxf_graphics.h"

namespace {

// A size left over inside the list; never below 0, so that a list too
// small for its scroll bar does not wrap to a huge row or track.
UInt16 remainingWidth(Int32 width) { return UInt16(width > 0 ? width : 0); }

}  // namespace

const char* CVXFGadgetSpinner::itemAt(UInt32 index) const {
  UInt32 i = 0;
  for (Item* item = m_firstItem; item; item = item->next, ++i) {
    // An item without text gives "" and not null, since setValue takes null as no item and then
    // leaves the old text standing.
    if (i == index) return item->text ? item->text : "";
  }
  return nullptr;
}

void CVXFGadgetSpinner::addItem(const char* text) {
  // The node is complete before it is linked, so a failed allocation leaves the list, the count
  // and the maximum as they were.
  Item* node = new (std::nothrow) Item{nullptr, m_lastItem, nullptr};
  if (!node) return;
  if (text) {
    const size_t length = std::strlen(text) + 1;
    node->text = new (std::nothrow) char[length];
    if (!node->text) {
      delete node;
      return;
    }
    std::memcpy(node->text, text, length);
  }
  if (m_lastItem) {
    m_lastItem->next = node;
  } else {
    m_firstItem = node;
  }
  m_lastItem = node;
  ++m_itemCount;
  // The maximum follows the items: the third one makes it 2, replacing whatever maximum was set
  // before.
  m_maxValue = UInt16(m_itemCount - 1);
  layoutDropDown();
}

void CVXFGadgetSpinner::addItemFromString(UInt16 stringId) {
  char* text = loadString(stringId);
  if (!text) return;
  addItem(text);
  delete[] text;
}

void CVXFGadgetSpinner::removeAllItems() {
  Item* item = m_firstItem;
  while (item) {
    Item* next = item->next;
    delete[] item->text;
    delete item;
    item = next;
  }
  m_firstItem = nullptr;
  m_lastItem = nullptr;
  m_itemCount = 0;
}

void CVXFGadgetSpinner::setDropDownStyle(const VXFSpinnerStyle* style) {
  // The maximum starts over at 0 and addItem builds it up again, so the style is set before the
  // items are added. A null style keeps the present one.
  m_dropDown = 1;
  m_listOpen = 0;
  if (style) m_style = *style;
  m_visibleRows = 0;
  m_maxValue = 0;
  m_topIndex = 0;
  layoutDropDown();
}

void CVXFGadgetSpinner::ensureValueVisible() {
  // Scrolls no further than needed: with the top at 2 and 4 rows, value 7 moves the top to 7 - 4 +
  // 1 = 4, and value 1 moves it to 1.
  if (m_value < m_topIndex) {
    m_topIndex = UInt16(m_value);
  } else if (m_value >= UInt32(m_topIndex) + m_visibleRows) {
    m_topIndex = UInt16(m_value - m_visibleRows + 1);
  }
}

void CVXFGadgetSpinner::layoutDropDown() {
  if (!m_dropDown) return;
  VXRect content = {{0, 0}, {0, 0}};
  CVXFGadgetHandler* handler = enclosingHandler();
  if (handler) handler->getContentRect(&content);
  const Int32 W = content.extent.x;
  const Int32 H = content.extent.y;
  m_topIndex = 0;
  m_visibleRows = 0;
  m_listX = 2;
  m_listY = 2;
  m_rowHeight = UInt16(m_fontManager && m_fontId != 0xFFFF ? m_fontManager->fontHeight(m_fontId) : 0);
  Int32 widest = m_w;
  Int32 total = 0;
  for (Item* item = m_firstItem; item; item = item->next) {
    if (item->text && m_fontManager) {
      const Int32 w = Int32(m_fontManager->textWidth(item->text, m_fontId, 0xFFFF)) + 4;
      if (w > widest) widest = w;
    }
    total += m_rowHeight;
  }
  // Cut to the content height, then to whole rows: 10 rows of 12 need 124; in a height of 90, (90
  // - 4) / 12 = 7 rows remain, m_listH is 84 and m_popupH 88.
  Int32 popupH = total + 4;
  if (popupH > H) popupH = H;
  // Without a row height no row fits; the list is then only its frame.
  m_visibleRows = m_rowHeight > 0 && popupH > 4 ? UInt16((popupH - 4) / m_rowHeight) : 0;
  m_listH = UInt16(m_visibleRows * m_rowHeight);
  m_popupH = UInt16(m_listH + 4);
  m_popupW = UInt16(widest < W ? widest : (W > 0 ? W : 0));
  if (m_visibleRows < m_itemCount) {
    m_hasScrollBar = 1;
    // The bar takes its width out of the rows; the popup stays as wide as before. The down arrow
    // sits at the bottom and the track fills what is between the arrows.
    m_barW = UInt16(m_graphics ? m_graphics->getBlobWidth(m_style.upArrow) : 0);
    m_listW = remainingWidth(Int32(m_popupW) - 4 - m_barW);
    m_barX = remainingWidth(Int32(m_popupW) - m_barW);
    m_upArrowH = UInt16(m_graphics ? m_graphics->getBlobHeight(m_style.upArrow) : 0);
    m_downArrowY = remainingWidth(Int32(m_popupH) - (m_graphics ? m_graphics->getBlobHeight(m_style.downArrow) : 0));
    m_trackH = remainingWidth(Int32(m_downArrowY) - m_upArrowH);
  } else {
    m_hasScrollBar = 0;
    m_barX = 0;
    m_listW = remainingWidth(Int32(m_popupW) - 4);
  }
  m_popupDx = 0;
  m_popupDy = 0;
  // The list opens at the strip's own corner and is only shifted back to stay within the content:
  // at x 60, 50 wide in a width of 100, it moves by -10.
  if (m_x + m_popupW > W) m_popupDx = Int16(W - m_popupW - m_x);
  if (m_y + m_popupH > H) m_popupDy = Int16(H - m_popupH - m_y);
}

void CVXFGadgetSpinner::drawList(const VXRect& r, UInt8 alpha) {
  const Int16 x = Int16(r.topLeft.x + m_popupDx);
  const Int16 y = Int16(r.topLeft.y + m_popupDy);
  if (!m_graphics->isRectDirty(x, y, Int16(m_popupW), Int16(m_popupH))) return;
  m_graphics->fillRect(x, y, Int16(m_popupW), Int16(m_popupH), 0, m_style.backgroundAlpha,
                       vxfExpandColour565(m_style.backgroundColour));
  // The selected row is painted before the frame and the texts, so it lies under both; a value
  // scrolled out of view gets no highlight.
  const Int32 row = Int32(m_value) - m_topIndex;
  if (row >= 0 && row < m_visibleRows) {
    m_graphics->fillRect(Int16(x + m_listX), Int16(y + m_listY + row * m_rowHeight), Int16(m_listW),
                         Int16(m_rowHeight), 0, m_focusAlpha, vxfExpandColour565(m_focusColour));
  }
  m_graphics->drawFrame(x, y, Int16(m_popupW), Int16(m_popupH), 1, m_style.frameAlpha,
                        vxfExpandColour565(m_style.frameColour));
  UInt32 index = 0;
  UInt16 shown = 0;
  for (Item* item = m_firstItem; item && shown < m_visibleRows; item = item->next, ++index) {
    if (index < m_topIndex) continue;
    if (item->text) {
      m_graphics->drawTextInBox(item->text, Int16(x + m_listX), Int16(y + m_listY + shown * m_rowHeight),
                                Int16(m_listW), 1, m_fontId, alpha);
    }
    ++shown;
  }
  if (!m_hasScrollBar || m_itemCount == 0) return;
  const Int16 barX = Int16(x + m_barX);
  m_graphics->fillRect(barX, y, Int16(m_barW), Int16(m_popupH), 0, m_style.trackAlpha,
                       vxfExpandColour565(m_style.trackColour));
  // Length and place of the thumb are shares of the track: 20 items, 5 rows, a track of 60 and the
  // top at 10 give a thumb of 15, 30 below the up arrow.
  Int32 thumbH = Int32(m_trackH) * m_visibleRows / m_itemCount;
  if (thumbH > m_trackH) thumbH = m_trackH;
  const Int32 thumbY = y + m_upArrowH + Int32(m_trackH) * m_topIndex / m_itemCount;
  m_graphics->fillRect(barX, Int16(thumbY), Int16(m_barW), Int16(thumbH), 0, m_style.thumbAlpha,
                       vxfExpandColour565(m_style.thumbColour));
  m_graphics->drawBlob(m_upPressed ? m_style.upArrowPressed : m_style.upArrow, barX, y, 0, m_style.arrowAlpha);
  m_graphics->drawBlob(m_downPressed ? m_style.downArrowPressed : m_style.downArrow, barX,
                       Int16(y + m_downArrowY), 0, m_style.arrowAlpha);
}

VXFEventResult CVXFGadgetSpinner::listKey(UInt16 key) {
  invalidateArea();
  if (key == vxKeyUp) {
    // The keys move only m_value; the strip keeps its text and no event goes out until Enter.
    m_value = m_value == 0 ? m_maxValue : m_value - 1;
    ensureValueVisible();
  } else if (key == vxKeyDown) {
    m_value = m_value >= m_maxValue ? 0 : m_value + 1;
    ensureValueVisible();
  } else if (key == vxKeyEnter) {
    // The list's area is marked before it closes, so that it is erased.
    m_listOpen = 0;
    postValue();
    setValue(m_value);
  }
  invalidateArea();
  return vxfHandled;
}

VXFEventResult CVXFGadgetSpinner::listPen(UInt32 action, Int16 x, Int16 y) {
  const Int32 left = m_x + m_popupDx;
  const Int32 top = m_y + m_popupDy;
  const bool inside = x > left && x < left + m_popupW && y > top && y < top + m_popupH;
  if (!inside) {
    // A release outside cancels: the value from openList comes back with its text, and no event is
    // posted. Other pen actions outside are swallowed.
    if (action == vxPenUp) {
      invalidateArea();
      m_listOpen = 0;
      setValue(m_savedValue);
      m_upPressed = m_downPressed = 0;
      invalidateArea();
    }
    return vxfHandled;
  }
  invalidateArea();
  if (m_hasScrollBar && x > left + m_barX) {
    // An arrow works on press and release, moving the rows by one and leaving the value alone;
    // sliding onto it presses it too.
    if (y <= top + m_upArrowH) {
      m_downPressed = 0;
      if (action == vxPenUp && m_upPressed) {
        m_upPressed = 0;
        if (m_topIndex > 0) --m_topIndex;
      } else if (action != vxPenUp) {
        m_upPressed = 1;
      }
    } else if (y >= top + m_downArrowY) {
      m_upPressed = 0;
      if (action == vxPenUp && m_downPressed) {
        m_downPressed = 0;
        if (m_topIndex + m_visibleRows < m_itemCount) ++m_topIndex;
      } else if (action != vxPenUp) {
        m_downPressed = 1;
      }
    } else {
      m_upPressed = m_downPressed = 0;
      if (m_trackH > 0 && m_itemCount > 0) {
        const Int32 halfThumb = (Int32(m_visibleRows) * m_rowHeight / m_itemCount) / 2;
        // The pen's place on the track becomes a top row, kept between 0 and the last full page.
        Int32 index = Int32(m_itemCount) * (y - top - halfThumb - m_upArrowH) / m_trackH;
        const Int32 last = Int32(m_itemCount) - m_visibleRows;
        if (index > last) index = last;
        if (index < 0) index = 0;
        m_topIndex = UInt16(index);
      }
    }
    invalidateArea();
    return vxfHandled;
  }
  m_upPressed = m_downPressed = 0;
  if (m_rowHeight > 0 && m_visibleRows > 0) {
    // Row plus top names the item: 30 below the top edge with rows of 12 is row 2, so a top of 3
    // gives value 5.
    Int32 row = (y - top) / m_rowHeight;
    if (row < 0) row = 0;
    // The frame below the last row counts as that row; a value past the last
    // item would name no item.
    if (row >= m_visibleRows) row = m_visibleRows - 1;
    Int32 value = Int32(m_topIndex) + row;
    if (value > Int32(m_maxValue)) value = m_maxValue;
    m_value = UInt32(value);
    // Each pen action inside the rows moves the selection; only the release takes its text, posts
    // and closes.
    if (action == vxPenUp) {
      setValue(m_value);
      postValue();
      // Marked while still open, so that the list's area is erased; the call at the end marks the
      // strip.
      invalidateArea();
      m_listOpen = 0;
    }
  }
  invalidateArea();
  return vxfHandled;
}
