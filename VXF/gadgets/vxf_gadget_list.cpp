/*
 * Shows gadgets as rows of one common height, with an optional scroll bar of two arrows and a
 * track, and lets pen or keys highlight and select a row. The list is a gadget towards its parent
 * and a form towards its items, which live in a gadget handler of its own. The top, highlighted
 * and selected rows are each kept as an index and a node pointer, which have to change together as
 * items come and go. layout() derives the row height, the number of visible rows and the top node,
 * and draw() and handlePen() walk the rows from there.
 */
#include "VXF/gadgets/vxf_gadget_list.h"

#include <cstring>
#include <new>
#include <vector>

#include "KOR/vx_byte_reader.h"
#include "KOR/vx_byte_writer.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_form_handler.h"
#include "VXF/gadgets/vxf_gadget_audioslider.h"
#include "VXF/gadgets/vxf_gadget_button.h"
#include "VXF/gadgets/vxf_gadget_checkbox.h"
#include "VXF/gadgets/vxf_gadget_graphic.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/gadgets/vxf_gadget_label.h"
#include "VXF/gadgets/vxf_gadget_slider.h"
#include "VXF/gadgets/vxf_gadget_url.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_record_layout.h"

namespace {

const char kListName[] = "gdtLst";
// One value stands for no index, no image and a size left open.
constexpr UInt16 kNone = 0xFFFF;

// Both edges count as inside: with m_x 10 and m_w 20, x from 10 to 30 is accepted.
bool penInside(const CVXFGadget& g, Int16 x, Int16 y) {
  return g.m_x <= x && x <= g.m_x + g.m_w && g.m_y <= y && y <= g.m_y + g.m_h;
}

}  // namespace

VXRGBColour vxfListColour(UInt16 colour) {
  UInt8 out[4];
  colour565ToRGBA(out, colour);
  VXRGBColour c;
  c.index = out[0];
  c.r = out[1];
  c.g = out[2];
  c.b = out[3];
  return c;
}

// ---------------------------------------------------------------- lifecycle

CVXFGadgetList::CVXFGadgetList() { setup(); }

CVXFGadgetList::CVXFGadgetList(CVXFObject* parent) : CVXFGadget(parent), CVXFForm(parent) { setup(); }

// Gadget part and form part each carry a kind and a name, so both are set. Both record the address
// of the form part, which can differ from that of the gadget part under multiple inheritance.
void CVXFGadgetList::setup() {
  CVXFForm* form = this;
  CVXFGadget::setKind(vxfKindForm, form);
  CVXFForm::setKind(vxfKindForm, form);
  CVXFGadget::setName(kListName);
  CVXFForm::setName(kListName);
  m_focusable = 1;
}

// The form part's destructor deletes the item handler and every item.
CVXFGadgetList::~CVXFGadgetList() = default;

VXStatus CVXFGadgetList::serialise(VXDataNode* node) { return CVXFGadget::serialise(node); }

VXStatus CVXFGadgetList::makeItemHandler() {
  // Built while the list hangs under the form handler (or the application
  // outside one), the item handler finds no gadget handler above it: it is
  // a root whose listener is the form part.
  CVXFObject* remembered = CVXFGadget::parent();
  CVXFObject* host = nullptr;
  // The ancestor comes back as a void pointer, so it is cast to its own class first; only then can
  // the compiler convert it to the CVXFObject base.
  if (void* fh = CVXFGadget::findAncestor(vxfKindFormHandler)) {
    host = static_cast<CVXFFormHandler*>(fh);
  } else if (void* app = CVXFGadget::findAncestor(vxfKindApplication)) {
    host = static_cast<CVXFApplication*>(app);
  }
  CVXFGadget::setParent(host);
  CVXFForm::setParent(host);
  CVXFForm* form = this;
  CVXFGadgetHandler* handler = new (std::nothrow) CVXFGadgetHandler(form);
  // Put back before the allocation is checked, so a failure also leaves the list under its real
  // parent.
  CVXFGadget::setParent(remembered);
  CVXFForm::setParent(remembered);
  if (!handler) return vxErrNoMemory;
  m_gadgetHandler = handler;
  return vxErrNone;
}

// Derives the scroll bar from the arrow images; the up arrow sets its width. A list of 200 by 100
// with arrows of 16 by 12 and a padding of 2 has the bar at x 184, items 200 - 16 - 4 = 180 wide
// and a track from 12 to 88, 76 long. Without graphics the arrows count as 0.
void CVXFGadgetList::scrollBarMetrics() {
  const Int16 upW = m_graphics ? m_graphics->getBlobWidth(m_upImage) : 0;
  const Int16 upH = m_graphics ? m_graphics->getBlobHeight(m_upImage) : 0;
  const Int16 downH = m_graphics ? m_graphics->getBlobHeight(m_downImage) : 0;
  m_scrollBarWidth = UInt16(upW);
  m_scrollBarX = UInt16(m_w - upW);
  m_itemWidth = UInt16(m_w - upW - 2 * m_padding);
  m_trackTop = UInt16(upH);
  m_trackBottom = UInt16(m_h - downH);
  // Arrows that fill the list leave no track rather than a negative one.
  const Int32 length = Int32(Int16(m_trackBottom)) - Int32(m_trackTop);
  m_trackLength = UInt16(length > 0 ? length : 0);
}

VXStatus CVXFGadgetList::init(const VXFGadgetParams* params) {
  const VXStatus status = CVXFGadget::init(params);
  if (status < 0) return status;
  // A second init() keeps the handler and only empties it. The row markers are reset right after,
  // as their nodes went with the items.
  if (m_gadgetHandler) {
    m_gadgetHandler->removeAllGadgets();
  } else if (makeItemHandler() < 0) {
    return vxErrNoMemory;
  }
  m_topIndex = 0;
  m_topNode = nullptr;
  m_highlightIndex = kNone;
  m_highlightNode = nullptr;
  m_selectedIndex = kNone;
  m_selectedNode = nullptr;
  if (params) {
    copyCommonParams(*params);
    const VXFListFields& f = params->typeFields.list;
    m_w = Int16(f.width);
    m_h = Int16(f.height);
    m_rowHeight = f.height;
    m_listFlags = f.flags;
    m_frameColour = f.frameColour;
    m_frameAlpha = f.frameAlpha;
    m_backColour = f.backColour;
    m_backAlpha = f.backAlpha;
    m_selectColour = f.selectColour;
    m_selectAlpha = f.selectAlpha;
    m_minRowHeight = f.minRowHeight;
    m_upImage = f.upImage;
    m_upPressedImage = f.upPressedImage;
    m_downImage = f.downImage;
    m_downPressedImage = f.downPressedImage;
    m_arrowAlpha = f.arrowAlpha;
    m_trackColour = f.trackColour;
    m_trackAlpha = f.trackAlpha;
    m_thumbColour = f.thumbColour;
    m_thumbAlpha = f.thumbAlpha;
  }
  m_scrollBarX = m_trackTop = m_trackBottom = m_scrollBarWidth = m_trackLength = 0;
  m_rowOffsetY = 1;
  m_rowOffsetX = 0;
  if (m_padding == 0) m_padding = 2;
  m_itemWidth = UInt16(m_w - 2 * m_padding);
  // Bit 2 of the flags asks for the scroll bar; without it the items take the full width less the
  // padding on both sides.
  if (m_listFlags & 2) scrollBarMetrics();
  layout();
  return vxErrNone;
}

// ---------------------------------------------------------------- layout

UInt16 CVXFGadgetList::itemCount() const { return m_gadgetHandler ? m_gadgetHandler->count() : 0; }

// Has to run after any change to the items, the highlight or the top row: it recomputes the row
// geometry and then scrolls just far enough to keep the highlighted row in view.
void CVXFGadgetList::layout() {
  CVXFGadget::layout();
  placeByAlignment();
  if (m_gadgetHandler && m_gadgetHandler->count() > 0) {
    VXRect bounds;
    m_gadgetHandler->getContentBounds(&bounds);
    m_rowHeight = UInt16(bounds.extent.y);
  } else {
    m_rowHeight = UInt16(m_h);
  }
  // The minimum only ever raises the height. With items 18 high, a minimum of 24 and a list 100
  // high, rows are 24 high and 100 / 24 = 4 of them are shown.
  if (m_minRowHeight != kNone && m_minRowHeight > m_rowHeight) m_rowHeight = m_minRowHeight;
  // A list of no height with nothing in it has no rows.
  m_visibleRows = Int16(m_rowHeight) > 0 ? UInt16(m_h / Int16(m_rowHeight)) : 0;
  m_rowOffsetX = UInt16(m_padding);
  m_itemWidth = UInt16(m_w - 2 * m_padding);
  if (m_listFlags & 2) scrollBarMetrics();
  m_rowRect = VXRect{{Int16(m_x + m_rowOffsetX), Int16(m_y + m_rowOffsetY)}, {Int16(m_itemWidth), m_h}};
  // With top 3 and 4 visible rows, a highlight of 7 moves the top to 7 + 1 - 4 = 4, so rows 4 to 7
  // are shown. A highlight above the top becomes the top itself.
  if (m_highlightIndex != kNone) {
    if (m_highlightIndex < m_topIndex) {
      m_topIndex = m_highlightIndex;
    } else if (m_highlightIndex >= m_topIndex + m_visibleRows) {
      m_topIndex = UInt16(m_highlightIndex + 1 - m_visibleRows);
    }
  }
  // Looked up afresh from the index each time, since the node may have been removed or the index
  // moved.
  m_topNode = m_gadgetHandler ? m_gadgetHandler->getNodeAt(m_topIndex) : nullptr;
  invalidate();
}

// Centres an item in its row: 18 in a row of 24 gives 3. A taller item gives a negative inset and
// sticks out above and below.
Int16 CVXFGadgetList::rowInset(const CVXFGadget* item) const {
  return Int16((Int16(m_rowHeight) - item->m_h) / 2);
}

// Only the shown items are updated. m_rowRect moves down with the loop, so during an item's
// update() it describes that item's row.
void CVXFGadgetList::update() {
  m_rowRect.topLeft.x = Int16(m_x + m_rowOffsetX);
  m_rowRect.topLeft.y = Int16(m_y + m_rowOffsetY);
  UInt16 k = 0;
  for (VXFGadgetNode* n = m_topNode; n && k < m_visibleRows; n = n->next, ++k) {
    n->gadget->update();
    m_rowRect.topLeft.y = Int16(m_rowRect.topLeft.y + m_rowHeight);
  }
}

// ---------------------------------------------------------------- drawing

void CVXFGadgetList::draw(const VXRect& r, UInt8 alpha) {
  if (!m_graphics || !isDirty()) return;
  const Int16 x = r.topLeft.x;
  const Int16 y = r.topLeft.y;
  m_graphics->fillRect(x, y, m_w, m_h, 0, m_backAlpha, vxfListColour(m_backColour));
  m_graphics->drawFrame(x, y, m_w, m_h, 1, m_frameAlpha, vxfListColour(m_frameColour));
  // Computed in 32 bits, so a selection scrolled off the top gives a negative row (index 2 with
  // top 5 gives -3) and is skipped instead of wrapping round.
  const Int32 selectedRow = Int32(m_selectedIndex) - m_topIndex;
  if (m_selectedIndex != kNone && selectedRow >= 0 && selectedRow < m_visibleRows) {
    m_graphics->fillRect(Int16(x + m_rowOffsetX), Int16(y + m_rowOffsetY + selectedRow * m_rowHeight),
                         Int16(m_itemWidth), Int16(m_rowHeight), 0, m_selectAlpha, vxfListColour(m_selectColour));
  }
  // Painted after the selection bar, so on a row that is both the focus colour lies on top.
  if (m_focused && m_highlightIndex != kNone) {
    const Int32 row = Int32(m_highlightIndex) - m_topIndex;
    if (row >= 0 && row < m_visibleRows) {
      m_graphics->fillRect(Int16(x + m_rowOffsetX), Int16(y + m_rowOffsetY + row * m_rowHeight), Int16(m_itemWidth),
                           Int16(m_rowHeight), 0, m_focusAlpha, vxfListColour(m_focusColour));
    } else {
      // The highlight lies outside the shown rows. layout() scrolls to it in time for the items
      // drawn below, but the place for its bar has passed, so another draw is requested.
      layout();
      invalidate();
    }
  }
  const UInt16 n = itemCount();
  if ((m_listFlags & 2) && n > 0) {
    // The thumb is to the track as the shown rows are to all rows. With 4 of 10 rows and a track
    // of 76 it is 4 * 76 / 10 = 30 long, and top index 3 puts it 3 * 76 / 10 = 22 below the
    // track's start. With fewer items than rows it would outgrow the track, hence the limit.
    Int32 t = Int32(m_visibleRows) * m_trackLength / n;
    if (t > m_trackLength) t = m_trackLength;
    const Int16 barX = Int16(x + m_scrollBarX);
    m_graphics->fillRect(barX, y, Int16(m_scrollBarWidth), m_h, 0, m_trackAlpha, vxfListColour(m_trackColour));
    m_graphics->fillRect(barX, Int16(y + m_trackTop + Int32(m_topIndex) * m_trackLength / n), Int16(m_scrollBarWidth),
                         Int16(t), 0, m_thumbAlpha, vxfListColour(m_thumbColour));
    m_graphics->drawBlob(m_upPressed ? m_upPressedImage : m_upImage, barX, y, 0, m_arrowAlpha);
    m_graphics->drawBlob(m_downPressed ? m_downPressedImage : m_downImage, barX, Int16(y + m_trackBottom), 0,
                         m_arrowAlpha);
  }
  m_rowRect.topLeft.x = Int16(x + m_rowOffsetX);
  m_rowRect.topLeft.y = Int16(y + m_rowOffsetY);
  UInt16 k = 0;
  for (VXFGadgetNode* node = m_topNode; node && k < m_visibleRows; node = node->next, ++k) {
    CVXFGadget* item = node->gadget;
    const Int16 d = rowInset(item);
    VXFAnchor h = vxfClearedAnchor();
    VXFAnchor v = vxfClearedAnchor();
    h.position = m_rowRect.topLeft.x;
    v.position = Int16(m_rowRect.topLeft.y + d);
    // All items share one handler, so its place is moved to each row in turn. Anchors and size
    // have to be set and laid out before the item is rendered, or it would appear at the place of
    // the row before.
    m_gadgetHandler->setAnchors(&h, &v);
    m_gadgetHandler->setSize(m_itemWidth, UInt16(m_h - 2 * d));
    m_gadgetHandler->layout();
    item->render(alpha);
    m_rowRect.topLeft.y = Int16(m_rowRect.topLeft.y + m_rowHeight);
  }
}

// ---------------------------------------------------------------- input

void CVXFGadgetList::setHighlight(UInt16 index) {
  // Index and node are set together, and an index out of range, kNone included, clears both.
  // Nothing is laid out or redrawn here; that is left to the caller.
  if (m_gadgetHandler && index < m_gadgetHandler->count()) {
    m_highlightIndex = index;
    m_highlightNode = m_gadgetHandler->getNodeAt(index);
  } else {
    m_highlightIndex = kNone;
    m_highlightNode = nullptr;
  }
}

void CVXFGadgetList::highlightLastShown() {
  const UInt16 n = itemCount();
  if (n == 0) return;
  // With top 4, 4 visible rows and 6 items the last shown row would be 7 and is cut to 5.
  UInt32 last = UInt32(m_topIndex) + (m_visibleRows > 0 ? m_visibleRows - 1 : 0);
  if (last >= n) last = n - 1;
  setHighlight(UInt16(last));
}

void CVXFGadgetList::releaseArrows() {
  m_upPressed = 0;
  m_downPressed = 0;
  invalidate();
}

VXFEventResult CVXFGadgetList::handlePen(UInt32 action, Int16 x, Int16 y) {
  // Remembered before the flags change: a pen that went down on an arrow stays with the scroll bar
  // until the arrow is released.
  const bool held = m_upPressed || m_downPressed;
  if (!penInside(*this, x, y)) {
    // Leaving the list lets go of an arrow without scrolling.
    if (held) releaseArrows();
    return vxfNotHandled;
  }
  const UInt16 n = itemCount();
  if (((m_listFlags & 2) && x >= m_x + m_scrollBarX) || held) {
    // A held arrow whose pen slides over to the rows is released and the event used up, so the
    // slide neither highlights nor selects a row.
    if (x < m_x + m_scrollBarX) {
      releaseArrows();
      return vxfHandled;
    }
    if (y <= m_y + m_trackTop) {
      if (m_downPressed) {
        m_downPressed = 0;
        invalidate();
      }
      // Pressing only marks the arrow; the list scrolls by one row when the pen is lifted on the
      // same arrow. A lift without a press there is used up without effect.
      if (action != vxPenUp) {
        m_upPressed = 1;
        invalidate();
        return vxfHandled;
      }
      if (!m_upPressed) return vxfHandled;
      m_upPressed = 0;
      if (m_topIndex > 0) {
        --m_topIndex;
        // Scrolling up can push the highlight below the last shown row. It has to be moved first,
        // because layout() would otherwise scroll back to it and undo the step.
        if (m_highlightIndex == kNone || m_highlightIndex >= m_topIndex + m_visibleRows) highlightLastShown();
      }
      layout();
      return vxfHandled;
    }
    if (y >= m_y + Int16(m_trackBottom)) {
      if (m_upPressed) {
        m_upPressed = 0;
        invalidate();
      }
      if (action != vxPenUp) {
        m_downPressed = 1;
        invalidate();
        return vxfHandled;
      }
      if (!m_downPressed) return vxfHandled;
      m_downPressed = 0;
      if (m_topIndex + m_visibleRows < n) {
        ++m_topIndex;
        // The same in the other direction: a highlight left above the new top moves down with it.
        if (m_highlightIndex != kNone && m_highlightIndex < m_topIndex) setHighlight(m_topIndex);
      }
      layout();
      return vxfHandled;
    }
    if (n == 0) return vxfHandled;
    if (held) releaseArrows();
    Int32 top = 0;
    if (m_trackLength > 0) {
      const Int32 t = Int32(m_visibleRows) * m_trackLength / n;
      // Puts the middle of the thumb under the pen. In a list at y 0 with the track at 12, a thumb
      // of 30 and the pen at 60, p is 60 - 15 - 12 = 33, and with 10 items on a track of 76 the
      // top becomes 33 * 10 / 76 = 4.
      const Int16 p = Int16(y - t / 2 - m_trackTop - m_y);
      top = Int32(p) * n / m_trackLength;
    }
    // The last top that still fills the list: 10 items and 4 visible rows stop at 6, and a list
    // that fits whole stays at 0.
    const Int32 maxTop = n > m_visibleRows ? n - m_visibleRows : 0;
    if (top < 0) top = 0;
    if (top > maxTop) top = maxTop;
    m_topIndex = UInt16(top);
    // The highlight follows into the shown rows for the same reason as with the arrows, or
    // layout() would cancel the jump.
    if (m_highlightIndex != kNone && m_highlightIndex < m_topIndex) {
      setHighlight(m_topIndex);
    } else if (m_highlightIndex == kNone || m_highlightIndex >= m_topIndex + m_visibleRows) {
      highlightLastShown();
    }
    layout();
    return vxfHandled;
  }
  // Over the rows.
  if (Int16(m_rowHeight) > 0) {
    // With rows of 24, an offset of 1, the list at y 0 and top 3, a pen at 60 gives 59 / 24 = 2,
    // plus 3, row 5. Below the last item the highlight is cleared, so lifting the pen there
    // selects nothing.
    const Int32 row = (y - m_y - m_rowOffsetY) / Int16(m_rowHeight) + m_topIndex;
    setHighlight(row >= 0 && row < n ? UInt16(row) : kNone);
  }
  bool taken = false;
  UInt16 k = 0;
  for (VXFGadgetNode* node = m_topNode; node && k < m_visibleRows; node = node->next, ++k) {
    CVXFGadget* item = node->gadget;
    const Int16 d = rowInset(item);
    const Int16 rowTop = Int16(m_y + m_rowOffsetY + k * m_rowHeight + d);
    // Every shown item gets the event, not just the one under the pen. y counts from the item's
    // own top, so it is negative for rows below the pen.
    if (item->handlePen(action, Int16(x - m_x), Int16(y - rowTop)) == vxfHandled) taken = true;
  }
  // An item that handled the pen itself, such as a control in the row, keeps the lift from
  // selecting the row.
  if (action == vxPenUp && m_highlightNode && !taken) selectItem();
  invalidate();
  return vxfHandled;
}

VXFEventResult CVXFGadgetList::handleKey(UInt16 key, UInt8 navFlag) {
  if (navFlag && key == vxKeyUp) {
    // On the first row, or without a highlight, the key is reported as not handled and the caller
    // can use it, for example to leave the list. The last row does the same for the down key.
    if (m_highlightIndex == kNone || m_highlightIndex == 0) return vxfNotHandled;
    setHighlight(UInt16(m_highlightIndex - 1));
    layout();
    return vxfHandled;
  }
  if (navFlag && key == vxKeyDown) {
    if (m_highlightIndex == kNone || m_highlightIndex + 1 >= itemCount()) return vxfNotHandled;
    setHighlight(UInt16(m_highlightIndex + 1));
    layout();
    return vxfHandled;
  }
  if (!m_highlightNode) return vxfNotHandled;
  CVXFGadget* item = m_highlightNode->gadget;
  VXRect rect;
  // Points m_rowRect at the highlighted row before its item sees the key; a row that is not shown
  // leaves it as it was.
  if (getItemRect(item->m_id, &rect)) m_rowRect = rect;
  const VXFEventResult result = item->handleKey(key, navFlag);
  if (navFlag && key == vxKeyEnter) {
    // Enter goes to the item first and selects the row only if the item has no use for it. The
    // list uses the key up in both cases.
    if (result == vxfNotHandled) selectItem();
    return vxfHandled;
  }
  return result;
}

// ---------------------------------------------------------------- events and selection

Int16 CVXFGadgetList::handleGadgetEvent(const VXFGadgetEvent& event) {
  // Events of the items pass through unchanged to the handler above the list, so its listener sees
  // the item's own event and not a list event.
  return m_parentHandler ? m_parentHandler->postGadgetEvent(event) : Int16(vxfNotHandled);
}

Int16 CVXFGadgetList::onControl(const VXFGadgetEvent* event) {
  return event ? handleGadgetEvent(*event) : Int16(vxfNotHandled);
}

Int16 CVXFGadgetList::selectItem() {
  if (!m_highlightNode) return vxfHandled;
  // Set before the event goes out, so a receiver that asks for the selected item already gets the
  // new one.
  m_selectedIndex = m_highlightIndex;
  m_selectedNode = m_highlightNode;
  VXFGadgetEvent event;
  event.id = m_id;
  event.kind = vxfGadgetList;
  event.listIndex = m_highlightIndex;
  event.listItemId = m_highlightNode->gadget->m_id;
  event.listItem = m_highlightNode->gadget->getGadget();
  if (m_parentHandler) m_parentHandler->postGadgetEvent(event);
  layout();
  return vxfHandled;
}

// Selecting from code posts no event, unlike selectItem(). It does not scroll either, since
// layout() follows the highlight and not the selection.
void CVXFGadgetList::setSelectedIndex(UInt16 index) {
  if (m_gadgetHandler && index < m_gadgetHandler->count()) {
    m_selectedIndex = index;
    m_selectedNode = m_gadgetHandler->getNodeAt(index);
  } else {
    m_selectedIndex = kNone;
    m_selectedNode = nullptr;
  }
  layout();
}

void CVXFGadgetList::setSelectedId(UInt16 itemId) {
  // An unknown id gives kNone and so clears the selection.
  setSelectedIndex(m_gadgetHandler ? m_gadgetHandler->getIndexOf(itemId) : kNone);
}

UInt16 CVXFGadgetList::getSelectedItemId() const { return m_selectedNode ? m_selectedNode->gadget->m_id : kNone; }

// ---------------------------------------------------------------- items

void CVXFGadgetList::removeAllItems() {
  if (m_gadgetHandler) m_gadgetHandler->removeAllGadgets();
  // The nodes belonged to the emptied handler, so every marker is cleared along with its index.
  m_selectedIndex = kNone;
  m_selectedNode = nullptr;
  m_highlightIndex = kNone;
  m_highlightNode = nullptr;
  m_topIndex = 0;
  m_topNode = nullptr;
}

void CVXFGadgetList::removeItemAt(UInt16 index) {
  if (!m_gadgetHandler) return;
  VXFGadgetNode* node = m_gadgetHandler->getNodeAt(index);
  if (!node) return;
  if (node == m_selectedNode) {
    m_selectedIndex = kNone;
    m_selectedNode = nullptr;
  }
  // The node goes; nothing may keep pointing at it.
  if (node == m_topNode) m_topNode = nullptr;
  // Only the index is kept across the removal. Afterwards the row that moved up into it takes the
  // highlight: removing row 1 of 5 while it is highlighted highlights the former row 2, and
  // removing row 4 falls back to row 3.
  const UInt16 highlight = m_highlightIndex;
  m_highlightNode = nullptr;
  m_gadgetHandler->removeGadget(node->gadget->m_id);
  const UInt16 n = m_gadgetHandler->count();
  if (highlight != kNone) {
    if (highlight < n) {
      setHighlight(highlight);
    } else if (n > 0) {
      setHighlight(UInt16(n - 1));
    } else {
      setHighlight(kNone);
    }
  }
  // Finds the top node again, which may have been cleared above.
  layout();
}

void CVXFGadgetList::removeItem(UInt16 itemId) {
  if (!m_gadgetHandler) return;
  const UInt16 index = m_gadgetHandler->getIndexOf(itemId);
  if (index != kNone) removeItemAt(index);
}

// Answers only for rows now shown. For any other id it returns 0 and leaves *out as it was.
UInt8 CVXFGadgetList::getItemRect(UInt16 itemId, VXRect* out) {
  if (!out) return 0;
  UInt16 k = 0;
  for (VXFGadgetNode* node = m_topNode; node && k < m_visibleRows; node = node->next, ++k) {
    if (node->gadget->m_id != itemId) continue;
    VXRect content = {{0, 0}, {0, 0}};
    CVXFGadgetHandler* handler = enclosingHandler();
    if (handler) handler->getContentRect(&content);
    // Row positions are relative to the list's handler, so the origin of that handler's content is
    // added. The third shown row with a height of 24 lies 48 below the first.
    out->topLeft.x = Int16(content.topLeft.x + m_x + m_rowOffsetX);
    out->topLeft.y = Int16(content.topLeft.y + m_y + m_rowOffsetY + k * m_rowHeight);
    out->extent.x = Int16(m_itemWidth);
    out->extent.y = m_h;
    return 1;
  }
  return 0;
}

CVXFGadget* CVXFGadgetList::getItem(UInt16 itemId) const {
  return m_gadgetHandler ? m_gadgetHandler->getGadget(itemId) : nullptr;
}

CVXFGadget* CVXFGadgetList::getItemAt(UInt16 index) const {
  VXFGadgetNode* node = m_gadgetHandler ? m_gadgetHandler->getNodeAt(index) : nullptr;
  return node ? node->gadget : nullptr;
}

const char* CVXFGadgetList::getItemText(UInt16 itemId) const {
  CVXFGadget* item = getItem(itemId);
  return item ? item->getText() : nullptr;
}

const char* CVXFGadgetList::getItemTextAt(UInt16 index) const {
  CVXFGadget* item = getItemAt(index);
  return item ? item->getText() : nullptr;
}

UInt32 CVXFGadgetList::getItemValue(UInt16 itemId) const {
  CVXFGadget* item = getItem(itemId);
  // 0 also stands for an unknown id, so a real value of 0 cannot be told from a missing item.
  return item ? item->getValue() : 0;
}

UInt32 CVXFGadgetList::getItemValueAt(UInt16 index) const {
  CVXFGadget* item = getItemAt(index);
  return item ? item->getValue() : 0;
}

void CVXFGadgetList::setItemText(UInt16 itemId, const char* text) {
  if (CVXFGadget* item = getItem(itemId)) item->setText(text);
  // A new text can change the height of the item and with it the height of all rows, so the list
  // is laid out again.
  layout();
}

void CVXFGadgetList::setItemTextAt(UInt16 index, const char* text) {
  if (CVXFGadget* item = getItemAt(index)) item->setText(text);
  layout();
}

void CVXFGadgetList::setItemValue(UInt16 itemId, UInt32 value) {
  if (CVXFGadget* item = getItem(itemId)) item->setValue(value);
  layout();
}

void CVXFGadgetList::setItemValueAt(UInt16 index, UInt32 value) {
  if (CVXFGadget* item = getItemAt(index)) item->setValue(value);
  layout();
}

void CVXFGadgetList::replaceItemTextToken(UInt16 itemId, const char* token, const char* value) {
  if (CVXFGadget* item = getItem(itemId)) item->replaceTextToken(token, value);
  layout();
}

void CVXFGadgetList::replaceItemTextTokenAt(UInt16 index, const char* token, const char* value) {
  if (CVXFGadget* item = getItemAt(index)) item->replaceTextToken(token, value);
  layout();
}

// Fills what all kinds of rows have in common; the caller adds the fields of its type. The anchor
// lies inside the row: at an item width of 180 it is 90 for centred and 180 for right, matching
// the edge from which the label measures its width.
void CVXFGadgetList::fillRowParams(VXFGadgetParams* params, UInt16 id, UInt32 alignment, UInt32 type) const {
  *params = vxfMakeGadgetParams(UInt16(m_padding), m_focusColour, m_focusAlpha);
  params->id = id;
  params->type = type;
  if (alignment == 1) {
    params->hAnchor.position = Int16(Int16(m_itemWidth) / 2);
  } else if (alignment == 2) {
    params->hAnchor.position = Int16(m_itemWidth);
  }
  params->alignment = alignment;
}

void CVXFGadgetList::finishAdd(UInt16 id, VXStatus status) {
  // Every add method ends here. A new item is the handler's tail, and the id is compared so that a
  // different item there is left alone.
  if (status == vxErrNone && m_gadgetHandler && m_gadgetHandler->m_tail) {
    CVXFGadget* item = m_gadgetHandler->m_tail->gadget;
    if (item->m_id == id) item->setFocused(0, 1);
  }
  // The first item added becomes the highlight, so keys work at once. If the add failed on an
  // empty list, index 0 is out of range and the highlight stays cleared.
  if (m_highlightIndex == kNone) setHighlight(0);
  layout();
}

void CVXFGadgetList::addItem(UInt16 id, UInt32 alignment, UInt16 fontId, const char* text) {
  if (!m_gadgetHandler) return;
  VXFGadgetParams params;
  fillRowParams(&params, id, alignment, vxfGadgetLabel);
  // The cast only fits the field's type: the label reads the text through a const pointer.
  params.typeFields.label.text = const_cast<char*>(text);
  params.typeFields.label.width = m_itemWidth;
  // An open height makes the label take the height of its wrapped text, which layout() then turns
  // into the row height.
  params.typeFields.label.height = kNone;
  params.typeFields.label.fontId = fontId;
  // Both bases lead to CVXFObject, so the form part is named explicitly as the item's parent.
  CVXFForm* form = this;
  CVXFGadgetLabel* label = new (std::nothrow) CVXFGadgetLabel(form);
  finishAdd(id, label ? m_gadgetHandler->addGadget(&params, label) : VXStatus(vxErrNoMemory));
}

void CVXFGadgetList::addButtonItem(UInt16 id, UInt32 alignment, const UInt16 normal[4], const UInt16 pressed[4],
                                   UInt16 fontId, const char* text, UInt16 minWidth) {
  if (!m_gadgetHandler || !normal || !pressed) return;
  VXFGadgetParams params;
  fillRowParams(&params, id, alignment, vxfGadgetButton);
  VXFButtonFields& f = params.typeFields.button;
  f.text = const_cast<char*>(text);
  // Each array holds three images followed by an alpha in element 3, of which only the low 8 bits
  // are used.
  for (int i = 0; i < 3; ++i) {
    f.normalImages[i] = normal[i];
    f.pressedImages[i] = pressed[i];
    f.focusedImages[i] = kNone;
  }
  f.normalAlpha = UInt8(normal[3]);
  f.pressedAlpha = UInt8(pressed[3]);
  f.focusedAlpha = 255;
  f.fontId = fontId;
  f.minWidth = minWidth;
  // A button row sets no minimum height; none is what a record says for it.
  f.minHeight = kNone;
  CVXFForm* form = this;
  CVXFGadgetButton* button = new (std::nothrow) CVXFGadgetButton(form);
  finishAdd(id, button ? m_gadgetHandler->addGadget(&params, button) : VXStatus(vxErrNoMemory));
}

void CVXFGadgetList::addGraphicItem(UInt16 id, UInt32 alignment, UInt16 imageId, UInt8 alpha) {
  if (!m_gadgetHandler) return;
  VXFGadgetParams params;
  fillRowParams(&params, id, alignment, vxfGadgetGraphic);
  params.typeFields.graphic.imageId = imageId;
  params.typeFields.graphic.alpha = alpha;
  params.typeFields.graphic.width = kNone;
  params.typeFields.graphic.height = kNone;
  CVXFForm* form = this;
  CVXFGadgetGraphic* graphic = new (std::nothrow) CVXFGadgetGraphic(form);
  finishAdd(id, graphic ? m_gadgetHandler->addGadget(&params, graphic) : VXStatus(vxErrNoMemory));
}

void CVXFGadgetList::addSliderItem(UInt16 id, UInt32 alignment, UInt16 trackImage, UInt16 knobImage,
                                   UInt8 trackAlpha, UInt8 step) {
  if (!m_gadgetHandler) return;
  VXFGadgetParams params;
  fillRowParams(&params, id, alignment, vxfGadgetSliderbar);
  VXFSliderFields& f = params.typeFields.slider;
  f.trackImage = trackImage;
  f.focusTrackImage = kNone;
  f.knobImage = knobImage;
  f.trackAlpha = trackAlpha;
  f.focusTrackAlpha = 255;
  f.step = step;
  CVXFForm* form = this;
  CVXFGadgetSliderbar* slider = new (std::nothrow) CVXFGadgetSliderbar(form);
  finishAdd(id, slider ? m_gadgetHandler->addGadget(&params, slider) : VXStatus(vxErrNoMemory));
}

void CVXFGadgetList::addAudioSliderItem(UInt16 id, UInt32 alignment, const UInt16 normal[5],
                                        const UInt16 pressed[5], const UInt16 focus[5], UInt16 knobImage,
                                        UInt8 step, UInt16 contentWidth) {
  if (!m_gadgetHandler || !normal || !pressed || !focus) return;
  VXFGadgetParams params;
  fillRowParams(&params, id, alignment, vxfGadgetAudioSliderbar);
  VXFAudioSliderFields& f = params.typeFields.audioSlider;
  // Here the arrays hold four images, and the alpha is element 4.
  for (int i = 0; i < 4; ++i) {
    f.normalImages[i] = normal[i];
    f.pressedImages[i] = pressed[i];
    f.focusedImages[i] = focus[i];
  }
  f.normalAlpha = UInt8(normal[4]);
  f.pressedAlpha = UInt8(pressed[4]);
  f.focusedAlpha = UInt8(focus[4]);
  f.knobImage = knobImage;
  f.contentWidth = contentWidth;
  f.step = step;
  CVXFForm* form = this;
  CVXFGadgetAudioSliderbar* slider = new (std::nothrow) CVXFGadgetAudioSliderbar(form);
  finishAdd(id, slider ? m_gadgetHandler->addGadget(&params, slider) : VXStatus(vxErrNoMemory));
}

void CVXFGadgetList::addCheckboxItem(UInt16 id, UInt32 alignment, UInt16 groupId, const UInt16 images[3],
                                     UInt16 gap, UInt16 fontId, const char* text) {
  if (!m_gadgetHandler || !images) return;
  VXFGadgetParams params;
  fillRowParams(&params, id, alignment, vxfGadgetCheckbox);
  VXFCheckboxFields& f = params.typeFields.checkbox;
  f.text = const_cast<char*>(text);
  f.groupId = groupId;
  f.images[0] = images[0];
  f.images[1] = images[1];
  f.images[2] = kNone;
  f.images[3] = kNone;
  // Two images are given and element 2 is the alpha, not a third image; the remaining image slots
  // stay empty.
  f.alpha = UInt8(images[2]);
  f.origAlpha = 255;
  f.width = m_itemWidth;
  f.height = kNone;
  f.gap = gap;
  f.fontId = fontId;
  // A checkbox row sets no style flags: a plain box.
  f.flags = 0;
  CVXFForm* form = this;
  CVXFGadgetCheckbox* checkbox = new (std::nothrow) CVXFGadgetCheckbox(form);
  finishAdd(id, checkbox ? m_gadgetHandler->addGadget(&params, checkbox) : VXStatus(vxErrNoMemory));
}

void CVXFGadgetList::addLinkItem(UInt16 id, UInt32 alignment, UInt16 fontId, UInt16 normalColour,
                                 UInt16 pressedColour, const char* displayText, const char* url,
                                 const char* noWebText) {
  if (!m_gadgetHandler) return;
  VXFGadgetParams params;
  fillRowParams(&params, id, alignment, vxfGadgetURL);
  VXFURLFields& f = params.typeFields.url;
  f.width = kNone;
  f.fontId = fontId;
  f.colourNormal = normalColour;
  // A link row sets no selected colour; none is what a record says for it.
  f.colourSelected = kNone;
  f.colourPressed = pressedColour;
  f.displayText = const_cast<char*>(displayText);
  f.url = const_cast<char*>(url);
  f.noWebText = const_cast<char*>(noWebText);
  CVXFForm* form = this;
  CVXFGadgetURL* link = new (std::nothrow) CVXFGadgetURL(form);
  finishAdd(id, link ? m_gadgetHandler->addGadget(&params, link) : VXStatus(vxErrNoMemory));
}

void CVXFGadgetList::addRecordItem(UInt16 id, UInt32 alignment, const UInt8* record, UInt32 size) {
  if (!m_gadgetHandler || !record || size < vxfGadgetHeaderSize) return;
  VXFGadgetParams place;
  fillRowParams(&place, id, alignment, 0);
  // The row's own id and alignment, no anchors and position 0 (the special
  // value 0xFFF0); the class's type code, links and fields stay as the
  // record has them. The row's place is set once the item exists.
  VXByteWriter w;
  w.u16(id);
  w.u8(record[2]);
  w.u8(0);
  w.u16(kNone);
  w.u16(0xFFF0);
  w.u8(0);
  w.u16(kNone);
  w.u16(0xFFF0);
  w.u8(UInt8(alignment));
  // The header rebuilt above is 2 + 1 + 1 + 2 + 2 + 1 + 2 + 2 + 1 = 14 bytes long, so everything
  // from byte 14 of the record follows unchanged. The size check at the start keeps size - 14 from
  // wrapping.
  w.bytes(record + 14, size - 14);
  std::vector<UInt8> bytes = w.take();
  const UInt16 before = m_gadgetHandler->count();
  VXStatus status = vxErrNone;
  m_gadgetHandler->createGadgets(1, bytes.data(), UInt32(bytes.size()), UInt16(m_padding), m_focusColour,
                                 m_focusAlpha, &status);
  // Success is judged by whether the handler grew, so that the tail is touched only when it is the
  // item just created.
  const bool added = m_gadgetHandler->count() > before;
  if (added) {
    CVXFGadget* item = m_gadgetHandler->m_tail->gadget;
    item->setAnchors(&place.hAnchor, &place.vAnchor);
    item->layout();
  }
  finishAdd(id, added ? VXStatus(vxErrNone) : VXStatus(vxErrFailed));
}

// ---------------------------------------------------------------- clone

CVXFGadget* CVXFGadgetList::clone(CVXFObject* newParent, UInt16 idOffset, CVXFGadget* target) {
  CVXFGadgetList* copy =
      target ? static_cast<CVXFGadgetList*>(target) : new (std::nothrow) CVXFGadgetList(newParent);
  if (!copy) return nullptr;
  // Cloning onto itself has to stop here, since the steps below empty the target's handler before
  // they copy the items.
  if (copy == this) return copy;
  copyBaseFields(copy);
  copy->m_listFlags = m_listFlags;
  copy->m_minRowHeight = m_minRowHeight;
  copy->m_rowHeight = m_rowHeight;
  copy->m_visibleRows = m_visibleRows;
  copy->m_rowOffsetX = m_rowOffsetX;
  copy->m_itemWidth = m_itemWidth;
  copy->m_rowOffsetY = m_rowOffsetY;
  copy->m_scrollBarX = m_scrollBarX;
  copy->m_trackTop = m_trackTop;
  copy->m_trackBottom = m_trackBottom;
  copy->m_scrollBarWidth = m_scrollBarWidth;
  copy->m_trackLength = m_trackLength;
  copy->m_topIndex = m_topIndex;
  copy->m_frameColour = m_frameColour;
  copy->m_frameAlpha = m_frameAlpha;
  copy->m_backColour = m_backColour;
  copy->m_backAlpha = m_backAlpha;
  copy->m_selectColour = m_selectColour;
  copy->m_selectAlpha = m_selectAlpha;
  copy->m_upImage = m_upImage;
  copy->m_upPressedImage = m_upPressedImage;
  copy->m_downImage = m_downImage;
  copy->m_downPressedImage = m_downPressedImage;
  copy->m_arrowAlpha = m_arrowAlpha;
  copy->m_trackColour = m_trackColour;
  copy->m_trackAlpha = m_trackAlpha;
  copy->m_thumbColour = m_thumbColour;
  copy->m_thumbAlpha = m_thumbAlpha;
  copy->m_upPressed = 0;
  copy->m_downPressed = 0;
  cloneBase(newParent, idOffset, copy);
  // Each list owns its item handler: the copy gets its own, with copies of
  // the items, and its row markers point into it.
  if (copy->m_gadgetHandler) {
    copy->m_gadgetHandler->removeAllGadgets();
  } else if (copy->makeItemHandler() < 0) {
    // Without a handler the copy is returned as an empty list. The top index was copied above, so
    // the markers have to be cleared.
    copy->removeAllItems();
    return copy;
  }
  if (m_gadgetHandler) {
    for (VXFGadgetNode* n = m_gadgetHandler->head(); n; n = n->next) {
      // The items keep their ids: idOffset applies to the list itself, while the items sit in a
      // handler of their own where they cannot clash with the originals.
      CVXFGadget* item = n->gadget->clone(copy->m_gadgetHandler, 0, nullptr);
      // No params are passed because the clone already carries its fields.
      if (item) copy->m_gadgetHandler->addGadget(nullptr, item);
    }
  }
  copy->m_highlightIndex = kNone;
  copy->m_highlightNode = nullptr;
  // Indexes carry over because the items were added in the same order, but the nodes must be
  // looked up in the copy's handler; those of the source would dangle once it is destroyed.
  copy->setHighlight(m_highlightIndex);
  copy->m_selectedIndex = m_selectedIndex;
  VXFGadgetNode* selected = copy->m_gadgetHandler->getNodeAt(m_selectedIndex);
  copy->m_selectedNode = m_selectedIndex != kNone ? selected : nullptr;
  if (!copy->m_selectedNode) copy->m_selectedIndex = kNone;
  copy->layout();
  return copy;
}

// ---------------------------------------------------------------- creation

UInt32 vxfCreateListGadget(CVXFGadgetHandler* handler, VXByteReader& record, UInt16 padding, UInt16 focusColour,
                           UInt8 focusAlpha) {
  const UInt32 length = vxfGadgetRecordLength(vxfGadgetList);
  if (!record.has(length)) return 0;
  VXFGadgetParams params = vxfMakeGadgetParams(padding, focusColour, focusAlpha);
  if (!handler->readGadgetHeader(record, &params)) return 0;
  const LayoutTable* table = handler->recordScale().table;
  VXFListFields& f = params.typeFields.list;
  f.width = UInt16(vxfLayoutValue(table, record.u16()));
  f.height = UInt16(vxfLayoutValue(table, record.u16()));
  auto colour = [&record]() {
    // Read in separate statements because the order in which function arguments are evaluated is
    // not fixed, and the three bytes must be taken in sequence.
    const UInt8 r = record.u8();
    const UInt8 g = record.u8();
    const UInt8 b = record.u8();
    return CVXFGraphics::makeColour565(r, g, b);
  };
  f.frameAlpha = record.u8();
  f.frameColour = colour();
  f.backAlpha = record.u8();
  f.backColour = colour();
  f.selectAlpha = record.u8();
  f.selectColour = colour();
  f.flags = record.u8();
  const UInt16 minRow = record.u16();
  // Tested before the table lookup, which would otherwise treat the marker for no minimum as a
  // size.
  f.minRowHeight = minRow == kNone ? kNone : UInt16(vxfLayoutValue(table, minRow));
  f.upImage = record.u16();
  f.upPressedImage = record.u16();
  f.downImage = record.u16();
  f.downPressedImage = record.u16();
  f.arrowAlpha = record.u8();
  f.trackAlpha = record.u8();
  f.trackColour = colour();
  f.thumbAlpha = record.u8();
  f.thumbColour = colour();
  // One check after all the reads is enough, as nothing has been created from the values yet.
  if (!record.ok()) return 0;
  CVXFGadgetList* list = new (std::nothrow) CVXFGadgetList(handler);
  if (list) handler->addGadget(&params, list);
  // As with labels, a failed allocation still reports the full length, so the records that follow
  // are read from the right place.
  return length;
}

// The stored fields after the record header, in the order the creator reads
// them.
namespace {
const VXFRecordField kListFields[] = {
    {"width", vxfFieldEntry, 1, 0xFFFF, vxfFieldRequired},
    {"height", vxfFieldEntry, 1, 0xFFFF, vxfFieldRequired},
    VXF_BOX_COLOUR_FIELDS,
    {"selectAlpha", vxfFieldU8, 1, 255, 0},
    {"selectColour", vxfFieldColour, 1, 0, 0},
    {"flags", vxfFieldU8, 1, 0, 0},
    {"minRowHeight", vxfFieldEntry, 1, 0xFFFF, 0},
    VXF_SCROLL_BAR_FIELDS,
};
}  // namespace

const VXFRecordLayout vxfListRecordLayout = vxfRecordLayout("list", vxfGadgetList, kListFields);
