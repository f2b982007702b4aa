// CVXFMenuListBase: what the popup list and the full-screen popup share.
// Both read the same list record (a header with three colours, fonts,
// frame and arrow images, then the items), place themselves at a point
// taken from the record's anchor bits, count rows over the items that are
// not hidden and move a focus over the ones that can be chosen. Item is
// the item record each keeps (the full-screen popup adds its switch state
// and text).
#pragma once

#include <memory>
#include <new>

#include "VXF/menus/vxf_menu.h"

template <class Item>
class CVXFMenuListBase : public CVXFMenu {
 public:
  enum : UInt16 { kNone = 0xFFFF };

  explicit CVXFMenuListBase(CVXFObject* parent) : CVXFMenu(parent) {}

  // At the point the record's anchor bits name: a screen edge or its middle.
  VXStatus create(UInt16 menuId, const UInt8* data, UInt32 size) override {
    VXStatus status = CVXFMenu::create(menuId, data, size);
    if (status < 0) return status;
    if (size < 2) return vxErrStreamShort;
    UInt8 bits = data[1];
    if ((bits & 0x0F) == 0) bits = vxfAnchorTop | vxfAnchorLeft;
    Int16 w = screenWidth(), h = screenHeight();
    Int16 x = (bits & vxfAnchorLeft) ? 0 : ((bits & vxfAnchorRight) ? w : Int16(w / 2));
    Int16 y = (bits & vxfAnchorTop) ? 0 : ((bits & vxfAnchorBottom) ? h : Int16(h / 2));
    return createAt(menuId, data, size, x, y, bits);
  }

  void focusNext() {
    if (m_itemCount == 0) return;
    Int32 i = (m_focusRow == kNone) ? -1 : m_focusIndex;
    for (UInt16 n = 0; n < m_itemCount; ++n) {
      i = (i + 1) % m_itemCount;
      if (selectable(UInt16(i))) return setFocus(UInt16(i));
    }
  }

  void focusPrevious() {
    if (m_itemCount == 0) return;
    Int32 i = (m_focusRow == kNone) ? 0 : m_focusIndex;
    for (UInt16 n = 0; n < m_itemCount; ++n) {
      i = (i - 1 + m_itemCount) % m_itemCount;
      if (selectable(UInt16(i))) return setFocus(UInt16(i));
    }
  }

  UInt16 itemCount() const { return m_itemCount; }
  UInt16 focusedRow() const { return m_focusRow; }
  UInt16 focusedIndex() const { return m_focusIndex; }

 protected:
  // Reads the record from data and its items. A record that does not read
  // fails; items that do not fit in memory leave the menu without items and
  // vxErrFailed in *itemStatus, and the menu is still laid out.
  VXStatus readMenuList(const UInt8* data, UInt32 size, VXStatus* itemStatus) {
    *itemStatus = vxErrNone;
    VXByteReader reader(data, size);
    m_items.reset();
    m_itemCount = 0;
    const VXStatus status = vxfReadMenuListRecord(reader, &m_record);
    if (status < 0) return status;
    if (m_graphics) {
      m_panelColour = m_graphics->makeColour565(m_record.rgb[0][0], m_record.rgb[0][1], m_record.rgb[0][2]);
      m_highlightColour = m_graphics->makeColour565(m_record.rgb[1][0], m_record.rgb[1][1], m_record.rgb[1][2]);
      m_veilColour = m_graphics->makeColour565(m_record.rgb[2][0], m_record.rgb[2][1], m_record.rgb[2][2]);
    }
    if (m_record.itemCount == 0) return vxErrNone;
    m_items.reset(new (std::nothrow) Item[m_record.itemCount]);
    if (!m_items) {
      *itemStatus = vxErrFailed;
      return vxErrNone;
    }
    m_itemCount = m_record.itemCount;
    for (UInt16 i = 0; i < m_itemCount; ++i) {
      vxfReadMenuListItem(reader, &m_items[i]);
      itemRead(&m_items[i]);
    }
    return vxErrNone;
  }
  // Called for each item once it is read.
  virtual void itemRead(Item*) {}

  bool selectable(UInt16 i) const {
    return i < m_itemCount && !(m_items[i].flags & (vxfItemSeparator | vxfItemDisabled | vxfItemHidden));
  }
  // Index of the row-th item that is not hidden; kNone when there is none.
  UInt16 indexOfRow(UInt16 row) const {
    if (row == kNone) return kNone;
    UInt16 n = 0;
    for (UInt16 i = 0; i < m_itemCount; ++i) {
      if (m_items[i].flags & vxfItemHidden) continue;
      if (n++ == row) return i;
    }
    return kNone;
  }
  UInt16 rowOfIndex(UInt16 index) const {
    UInt16 n = 0;
    for (UInt16 i = 0; i < index && i < m_itemCount; ++i)
      if (!(m_items[i].flags & vxfItemHidden)) ++n;
    return n;
  }
  void setFocus(UInt16 index) {
    m_focusIndex = index;
    m_focusRow = rowOfIndex(index);
    invalidate();
  }
  bool hasFrame() const { return m_record.frameImages[vxfFrameTopLeft] != 0xFFFF; }
  void blob(UInt16 image, Int16 x, Int16 y, Int16 alpha) {
    if (image == 0xFFFF || alpha <= 0 || !m_graphics) return;
    m_graphics->drawBlob(image, x, y, 0, UInt16(alpha > 255 ? 255 : alpha));
  }

  VXFMenuListRecord m_record;
  UInt16 m_panelColour = 0, m_highlightColour = 0, m_veilColour = 0;
  std::unique_ptr<Item[]> m_items;
  UInt16 m_itemCount = 0;
  UInt16 m_focusRow = kNone;
  UInt16 m_focusIndex = 0;
};
