/*
 * Implements a scrolling table gadget whose rows form a linked list of cell arrays.
 * vxfCreateTableGadget decodes a stored record into parameters, init takes the look and the
 * columns from such parameters, and rows come afterwards, since a row's cell array is sized by the
 * current column count. Three row numbers steer the rest: m_topItem is the first row shown,
 * m_highlightRow the one pen and keys move, m_selectedRow the one last chosen. Input changes these
 * and calls layout, which scrolls the highlight into view and computes the geometry that draw and
 * handlePen use.
 */
#include "VXF/gadgets/vxf_gadget_table.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "KOR/vx_byte_reader.h"
#include "KOR/vx_data_node.h"
#include "KOR/vx_resource.h"
#include "KOR/vx_resource_manager.h"
#include "VXF/vxf_application.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/gadgets/vxf_gadget_list.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_state_stream.h"
#include "VXF/vxf_record_layout.h"

namespace {

// Marks the absence of a value in several fields: no image in a cell, no highlighted or selected
// row, and, as a requested height, a table whose height is measured from its rows.
constexpr UInt16 kNone = 0xFFFF;

// The source needs no terminator, because length alone decides how much is copied and the zero is
// added here. The caller owns the result and frees it with delete[]; null means there was no
// memory.
char* copyText(const char* text, size_t length) {
  char* copy = new (std::nothrow) char[length + 1];
  if (!copy) return nullptr;
  std::memcpy(copy, text, length);
  copy[length] = 0;
  return copy;
}

// Any mode other than these two sends streamValue down its writing path.
bool isReading(const VXFStateStream* stream) {
  return stream->m_mode == vxfStreamReadMemory || stream->m_mode == vxfStreamReadDatabase;
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

CVXFGadgetTable::CVXFGadgetTable() { setup(); }

CVXFGadgetTable::CVXFGadgetTable(CVXFObject* parent) : CVXFGadget(parent) { setup(); }

// Shared by both constructors. It adds no columns, so rows have no cells until init or clone
// supplies the columns.
void CVXFGadgetTable::setup() {
  setKind(vxfKindGadget, this);
  setName("gdtTable");
  m_focusable = 1;
}

CVXFGadgetTable::~CVXFGadgetTable() {
  // Rows must go before the columns: freeing a row's texts relies on m_columnCount still being the
  // count the row was made with.
  removeAllRows();
  delete[] m_columnInfo;
  m_columnInfo = nullptr;
}

// Returns a row that is not yet in the list; the caller must pass it to appendRow or freeRow. With
// no columns the row is valid but its cells pointer is null, which is why loops over cells test
// row->cells.
VXFTableRow* CVXFGadgetTable::newRow() const {
  VXFTableRow* row = new (std::nothrow) VXFTableRow{nullptr, nullptr, nullptr};
  if (!row) return nullptr;
  if (m_columnCount > 0) {
    row->cells = new (std::nothrow) VXFTableCell[m_columnCount];
    if (!row->cells) {
      delete row;
      return nullptr;
    }
    // new leaves plain cells without values, so each gets a null text here; freeRow can then
    // delete the texts of a row that was only partly filled.
    for (UInt16 c = 0; c < m_columnCount; ++c) row->cells[c] = VXFTableCell{kNone, nullptr, 0};
  }
  return row;
}

// columns must be the count the row was created with, as the cell array does not record its own
// size. Unlinking is left to the caller, and a null row is accepted.
void CVXFGadgetTable::freeRow(VXFTableRow* row, UInt16 columns) {
  if (!row) return;
  if (row->cells) {
    for (UInt16 c = 0; c < columns; ++c) delete[] row->cells[c].text;
  }
  delete[] row->cells;
  delete row;
}

// Takes over a row from newRow and links it at the end. m_firstRow, m_lastRow and m_rowCount
// change together here, and the row must not be null. For the first row prev becomes null and
// m_firstRow is set as well.
void CVXFGadgetTable::appendRow(VXFTableRow* row) {
  row->prev = m_lastRow;
  row->next = nullptr;
  if (m_lastRow) {
    m_lastRow->next = row;
  } else {
    m_firstRow = row;
  }
  m_lastRow = row;
  ++m_rowCount;
}

// Walks the list from its start, so the cost grows with the index. An index past the end gives
// null: with 3 rows, index 3 steps off the last row.
VXFTableRow* CVXFGadgetTable::rowAt(UInt16 index) const {
  VXFTableRow* row = m_firstRow;
  for (UInt16 i = 0; row && i < index; ++i) row = row->next;
  return row;
}

// The bounds check shared by the cell accessors. A non-null result also proves that m_columnInfo
// exists and that column is in range, which is why callers read m_columnInfo[column] only after
// testing the cell.
VXFTableCell* CVXFGadgetTable::cellAt(UInt16 column, UInt16 row) const {
  if (column >= m_columnCount || !m_columnInfo) return nullptr;
  VXFTableRow* r = rowAt(row);
  return r && r->cells ? &r->cells[column] : nullptr;
}

VXStatus CVXFGadgetTable::init(const VXFGadgetParams* params) {
  const VXStatus status = CVXFGadget::init(params);
  if (status < 0) return status;
  // init can run again on a table in use, so the old content goes first. The rows are removed
  // while m_columnCount still matches them; setting the count to zero earlier would leave their
  // texts allocated.
  removeAllRows();
  delete[] m_columnInfo;
  m_columnInfo = nullptr;
  m_columnCount = 0;
  if (params) {
    copyCommonParams(*params);
    const VXFTableFields& f = params->typeFields.table;
    m_tableFlags = f.flags;
    m_visibleRows = f.visibleRows;
    m_w = Int16(f.width);
    m_requestedHeight = f.height;
    // A fixed height is divided among the visible rows, so 100 pixels with 5 rows gives 20 each.
    // With kNone the height is left for layout to measure.
    if (m_requestedHeight != kNone) {
      m_h = Int16(m_requestedHeight);
      // No rows shown means no row height to share out.
      m_rowHeight = m_visibleRows > 0 ? UInt16(m_h / Int16(m_visibleRows)) : 0;
    }
    m_frameColour = f.frameColour;
    m_frameAlpha = f.frameAlpha;
    m_backColour = f.backColour;
    m_backAlpha = f.backAlpha;
    m_selectColour = f.selectColour;
    m_selectAlpha = f.selectAlpha;
    m_upImage = f.upImage;
    m_upPressedImage = f.upPressedImage;
    m_downImage = f.downImage;
    m_downPressedImage = f.downPressedImage;
    m_arrowAlpha = f.arrowAlpha;
    m_trackColour = f.trackColour;
    m_trackAlpha = f.trackAlpha;
    m_thumbColour = f.thumbColour;
    m_thumbAlpha = f.thumbAlpha;
    m_fontId = f.fontId;
  }
  m_scrollBarX = m_trackTop = m_trackBottom = m_scrollBarWidth = m_trackLength = 0;
  m_cellMarginX = 2;
  m_cellMarginY = 2;
  m_topItem = 0;
  m_highlightRow = kNone;
  m_selectedRow = kNone;
  if (m_padding == 0) m_padding = 2;
  // m_columnCount stays zero until the array has been allocated, so a failure here leaves a table
  // without columns rather than a count with no array behind it.
  const UInt16 columns = params ? params->typeFields.table.columnCount : 0;
  if (columns > 0) {
    m_columnInfo = new (std::nothrow) VXFTableColumn[columns];
    if (!m_columnInfo) {
      if (m_app) m_app->reportError("vxf_gadget_table", __LINE__, vxErrNoMemory);
      return vxErrNoMemory;
    }
    const VXFTableColumnParams* source = params->typeFields.table.columns;
    for (UInt16 c = 0; c < columns; ++c) {
      const VXFTableColumnParams p = source ? source[c] : VXFTableColumnParams{0, 0, 0};
      // The descriptor lists percent, alignment and flags, while the table's column starts with
      // flags and ends with alignment. The two zeros are the x and width that layout fills in.
      // Values are copied, so the caller's descriptor array is not needed after init.
      m_columnInfo[c] = VXFTableColumn{p.flags, p.widthPercent, 0, 0, p.alignment};
    }
    m_columnCount = columns;
  }
  layout();
  return vxErrNone;
}

// ---------------------------------------------------------------- layout

bool CVXFGadgetTable::scrollBarShown() const { return (m_tableFlags & 2) && m_visibleRows < m_rowCount; }

// Recomputes the geometry from the current rows, size and highlight, so it is called after changes
// to any of them. It may also change m_topItem: code that scrolls must first move the highlight
// into the new window, or the scroll is undone here.
void CVXFGadgetTable::layout() {
  CVXFGadget::layout();
  placeByAlignment();
  if (scrollBarShown()) {
    const Int16 upW = m_graphics ? m_graphics->getBlobWidth(m_upImage) : 0;
    const Int16 upH = m_graphics ? m_graphics->getBlobHeight(m_upImage) : 0;
    const Int16 downH = m_graphics ? m_graphics->getBlobHeight(m_downImage) : 0;
    // The bar takes the width of the up arrow. With a 200 by 100 table, arrows of 16 by 16 and a
    // margin of 2, the bar starts at 184, the track runs from 16 to 84 with length 68, and the
    // content is 200 - 16 - 4 = 180 wide.
    m_scrollBarWidth = UInt16(upW);
    m_scrollBarX = UInt16(m_w - upW);
    m_trackTop = UInt16(upH);
    m_trackBottom = UInt16(m_h - downH);
    // Arrows that fill the table leave no track rather than a negative one.
    const Int32 length = Int32(Int16(m_trackBottom)) - Int32(m_trackTop);
    // The bottom is stored unsigned but read back as signed above, so a table shorter than its
    // down arrow gives a negative length that becomes 0 here. Code that divides by the track
    // length has to allow for that 0.
    m_trackLength = UInt16(length > 0 ? length : 0);
    m_contentWidth = UInt16(m_w - m_scrollBarWidth - 2 * m_cellMarginX);
  } else {
    m_contentWidth = UInt16(m_w - 2 * m_cellMarginX);
  }
  // Columns are placed left to right as percentages of the content width. With 180 pixels and two
  // columns of 50 percent, each is 90 wide, at x 2 and 92. Division rounds down, so a few pixels
  // may remain unused on the right.
  Int32 x = m_cellMarginX;
  for (UInt16 c = 0; c < m_columnCount && m_columnInfo; ++c) {
    m_columnInfo[c].x = UInt16(x);
    m_columnInfo[c].width = UInt16(Int32(Int16(m_contentWidth)) * m_columnInfo[c].widthPercent / 100);
    x += Int16(m_columnInfo[c].width);
  }
  // The table is as high as the rows it can show, so with fewer rows than m_visibleRows it shrinks
  // to fit them.
  if (m_requestedHeight == kNone) {
    measureRowHeight();
    const UInt16 shown = m_visibleRows < m_rowCount ? m_visibleRows : m_rowCount;
    m_h = Int16(m_rowHeight * shown);
  }
  // Scrolls just far enough to show the highlight. With 5 visible rows and top 0, highlight 7
  // gives top 7 + 1 - 5 = 3, so rows 3 to 7 are shown. Key handling depends on this and never sets
  // m_topItem itself.
  if (m_highlightRow != kNone) {
    if (m_highlightRow < m_topItem) {
      m_topItem = m_highlightRow;
    } else if (m_highlightRow >= m_topItem + m_visibleRows) {
      m_topItem = UInt16(m_highlightRow + 1 - m_visibleRows);
    }
  }
  invalidate();
}

// All rows share one height, that of the tallest cell between the first row of the list and the
// last one in view. Rows above m_topItem count too, so scrolling down does not lower the result.
void CVXFGadgetTable::measureRowHeight() {
  const Int32 lineHeight = m_graphics ? m_graphics->getFontLineHeight(m_fontId) : 0;
  Int32 largest = 0;
  UInt32 seen = 0;
  const UInt32 limit = UInt32(m_topItem) + m_visibleRows;
  for (VXFTableRow* row = m_firstRow; row && seen < limit; row = row->next, ++seen) {
    for (UInt16 c = 0; c < m_columnCount && row->cells && m_columnInfo; ++c) {
      const VXFTableCell& cell = row->cells[c];
      Int32 h = 0;
      // Bit 0 of a column's flags makes it an image column; otherwise its cells hold text. Images
      // without a number and null texts add no height.
      if (m_columnInfo[c].flags & 1) {
        if (cell.image != kNone && m_graphics) h = m_graphics->getBlobHeight(cell.image) + 2 * m_cellMarginY;
      } else if (cell.text) {
        h = lineHeight + 2 * m_cellMarginY;
      }
      if (h > largest) largest = h;
    }
  }
  // When nothing could be measured, as with empty cells or no graphics, the previous row height is
  // kept.
  if (largest != 0) m_rowHeight = UInt16(largest);
}

// ---------------------------------------------------------------- drawing

void CVXFGadgetTable::draw(const VXRect& r, UInt8) {
  // Paints from back to front: background, frame, selection bar, highlight bar, scroll bar, then
  // cell contents. A row that is both selected and highlighted therefore has the highlight painted
  // over the selection.
  if (!m_graphics || !isDirty()) return;
  const Int16 x = r.topLeft.x;
  const Int16 y = r.topLeft.y;
  m_graphics->fillRect(x, y, m_w, m_h, 0, m_backAlpha, vxfListColour(m_backColour));
  m_graphics->drawFrame(x, y, m_w, m_h, 1, m_frameAlpha, vxfListColour(m_frameColour));
  // Rows are m_rowHeight apart but their bars are shorter by both margins. A row height of 20 with
  // margin 2 gives a bar of 16 and a gap of 4 before the next.
  const Int16 barHeight = Int16(m_rowHeight - 2 * m_cellMarginY);
  // Computed as a signed value so that a selection scrolled off the top comes out negative and is
  // skipped instead of wrapping to a large row number.
  const Int32 selected = Int32(m_selectedRow) - m_topItem;
  if (m_selectedRow != kNone && selected >= 0 && selected < m_visibleRows) {
    m_graphics->fillRect(Int16(x + m_cellMarginX), Int16(y + m_cellMarginY + selected * m_rowHeight),
                         Int16(m_contentWidth), barHeight, 0, m_selectAlpha, vxfListColour(m_selectColour));
  }
  if (m_focused && m_highlightRow != kNone) {
    const Int32 row = Int32(m_highlightRow) - m_topItem;
    if (row >= 0 && row < m_visibleRows) {
      m_graphics->fillRect(Int16(x + m_cellMarginX), Int16(y + m_cellMarginY + row * m_rowHeight),
                           Int16(m_contentWidth), barHeight, 0, m_focusAlpha, vxfListColour(m_focusColour));
    } else {
      // A highlight outside the window is brought back by layout, which moves m_topItem; the cells
      // drawn further down already start from the new top.
      layout();
      invalidate();
    }
  }
  if (scrollBarShown()) {
    const Int32 n = m_rowCount;
    // The thumb's share of the track equals the share of rows in view: 5 of 20 rows on a track of
    // 68 gives 17. n cannot be zero here, since the bar is shown only when there are more rows
    // than visible ones.
    Int32 t = Int32(m_visibleRows) * m_trackLength / n;
    if (t > m_trackLength) t = m_trackLength;
    const Int16 barX = Int16(x + m_scrollBarX);
    m_graphics->fillRect(barX, y, Int16(m_scrollBarWidth), m_h, 0, m_trackAlpha, vxfListColour(m_trackColour));
    m_graphics->fillRect(barX, Int16(y + m_trackTop + Int32(m_topItem) * m_trackLength / n),
                         Int16(m_scrollBarWidth), Int16(t), 0, m_thumbAlpha, vxfListColour(m_thumbColour));
    m_graphics->drawBlob(m_upPressed ? m_upPressedImage : m_upImage, barX, y, 0, m_arrowAlpha);
    m_graphics->drawBlob(m_downPressed ? m_downPressedImage : m_downImage, barX, Int16(y + m_trackBottom), 0,
                         m_arrowAlpha);
  }
  const Int32 lineHeight = m_graphics->getFontLineHeight(m_fontId);
  Int32 rowY = y + m_cellMarginY;
  UInt16 k = 0;
  // The list is walked once to reach the top row and then followed through next, instead of
  // calling rowAt for every row.
  for (VXFTableRow* row = rowAt(m_topItem); row && k < m_visibleRows; row = row->next, ++k) {
    for (UInt16 c = 0; c < m_columnCount && row->cells && m_columnInfo; ++c) {
      const VXFTableColumn& column = m_columnInfo[c];
      const VXFTableCell& cell = row->cells[c];
      const Int32 cx = x + column.x;
      const Int32 cw = column.width;
      if (column.flags & 1) {
        if (cell.image == kNone) continue;
        const Int32 w = m_graphics->getBlobWidth(cell.image);
        const Int32 h = m_graphics->getBlobHeight(cell.image);
        Int32 ix = cx;
        // Alignment 1 centres the image, 2 puts it at the right edge and other values leave it at
        // the left. In a column 90 wide, an image of 30 is shifted by 30 or 60. For text the
        // alignment is passed on to drawTextInBox.
        if (column.alignment == 1) {
          ix = cx + (cw - w) / 2;
        } else if (column.alignment == 2) {
          ix = cx + cw - w;
        }
        m_graphics->drawBlob(cell.image, Int16(ix), Int16(rowY + (barHeight - h) / 2), 0, 255);
      } else if (cell.text) {
        m_graphics->drawTextInBox(cell.text, Int16(cx), Int16(rowY + (barHeight - lineHeight) / 2), Int16(cw),
                                  UInt16(column.alignment), m_fontId, m_textAlpha);
      }
    }
    rowY += m_rowHeight;
  }
}

// ---------------------------------------------------------------- input

void CVXFGadgetTable::highlightLastShown() {
  // Puts the highlight on the lowest row in view, so that layout keeps the current scroll
  // position. With top 4, 5 visible rows and 20 in all, that is row 8; when the list ends sooner,
  // it is the last row.
  if (m_rowCount == 0) return;
  UInt32 last = UInt32(m_topItem) + (m_visibleRows > 0 ? m_visibleRows - 1 : 0);
  if (last >= m_rowCount) last = m_rowCount - 1;
  m_highlightRow = UInt16(last);
}

// Drops a pressed arrow without scrolling. The scroll happens on pen up over an arrow that is
// still pressed, so sliding off it first cancels the step.
void CVXFGadgetTable::releaseArrows() {
  m_upPressed = 0;
  m_downPressed = 0;
  invalidate();
}

// Deals with a pen event in table coordinates offset by m_x and m_y: first leaving the table, then
// the scroll bar with its two arrows and track, and last the rows. Outside the table the event is
// left unhandled, though a held arrow is still released.
VXFEventResult CVXFGadgetTable::handlePen(UInt32 action, Int16 x, Int16 y) {
  const bool held = m_upPressed || m_downPressed;
  const bool inside = m_x <= x && x <= m_x + m_w && m_y <= y && y <= m_y + m_h;
  if (!inside) {
    if (held) releaseArrows();
    return vxfNotHandled;
  }
  // A held arrow keeps the event in this branch even when the pen has moved left onto the rows.
  // The arrow is then released and the event consumed, so that same event does not highlight or
  // select a row.
  if ((scrollBarShown() && x >= m_x + m_scrollBarX) || held) {
    if (x < m_x + m_scrollBarX) {
      releaseArrows();
      return vxfHandled;
    }
    if (y <= m_y + m_trackTop) {
      if (m_downPressed) releaseArrows();
      if (action != vxPenUp) {
        m_upPressed = 1;
        invalidate();
        return vxfHandled;
      }
      // A pen that comes up on the arrow without having pressed it does nothing.
      if (!m_upPressed) return vxfHandled;
      m_upPressed = 0;
      if (m_topItem > 0) {
        --m_topItem;
        // After scrolling up, a highlight below the window must move up with it, or layout would
        // scroll straight back down. With 5 visible rows and the top going from 5 to 4, highlight
        // 9 becomes 8.
        if (m_highlightRow == kNone || m_highlightRow >= m_topItem + m_visibleRows) highlightLastShown();
      }
      layout();
      return vxfHandled;
    }
    if (y >= m_y + Int16(m_trackBottom)) {
      if (m_upPressed) releaseArrows();
      if (action != vxPenUp) {
        m_downPressed = 1;
        invalidate();
        return vxfHandled;
      }
      if (!m_downPressed) return vxfHandled;
      m_downPressed = 0;
      if (m_topItem + m_visibleRows < m_rowCount) {
        ++m_topItem;
        // The counterpart for scrolling down: a highlight left above the window moves to the new
        // top row. An absent highlight stays absent.
        if (m_highlightRow != kNone && m_highlightRow < m_topItem) m_highlightRow = m_topItem;
      }
      layout();
      return vxfHandled;
    }
    if (held) releaseArrows();
    const Int32 n = m_rowCount;
    Int32 top = 0;
    // Turns the pen position into a top row, treating the pen as the middle of the thumb. With
    // track top 16, length 68, 20 rows, 5 visible and the pen 50 below the table's top, t is 17, p
    // is 50 - 16 - 8 = 26 and top is 26 * 20 / 68 = 7. Both divisors are tested because a held
    // arrow can lead here without a visible bar.
    if (m_trackLength > 0 && n > 0) {
      const Int32 t = Int32(m_visibleRows) * m_trackLength / n;
      const Int16 p = Int16(y - m_trackTop - m_y - t / 2);
      top = Int32(p) * n / m_trackLength;
    }
    // The last permitted top still fills the window: 15 for 20 rows with 5 visible. When all rows
    // fit, it is 0.
    const Int32 maxTop = n > m_visibleRows ? n - m_visibleRows : 0;
    if (top < 0) top = 0;
    if (top > maxTop) top = maxTop;
    m_topItem = UInt16(top);
    // The highlight is drawn into the new window from whichever side it fell out, before layout
    // runs, so that layout accepts the top just chosen.
    if (m_highlightRow != kNone && m_highlightRow < m_topItem) {
      m_highlightRow = m_topItem;
    } else if (m_highlightRow == kNone || m_highlightRow >= m_topItem + m_visibleRows) {
      highlightLastShown();
    }
    layout();
    return vxfHandled;
  }
  if (m_rowCount > 0 && m_rowHeight > 0) {
    // With row height 20, margin 2 and top 3, a pen 45 below the table's top gives (45 - 2) / 20 +
    // 3 = row 5. A position below the last row falls back to the last row.
    const Int32 row = (y - m_y - m_cellMarginY) / Int16(m_rowHeight) + m_topItem;
    m_highlightRow = row >= 0 && row < m_rowCount ? UInt16(row) : UInt16(m_rowCount - 1);
  }
  // Pen down and moves only shift the highlight; lifting the pen makes the choice.
  if (action == vxPenUp && m_highlightRow != kNone) selectRow();
  invalidate();
  return vxfHandled;
}

// Keys count only with navFlag set. Up at the first row and Down at the last return vxfNotHandled,
// leaving the key to the caller. layout then scrolls if the new highlight is out of view.
VXFEventResult CVXFGadgetTable::handleKey(UInt16 key, UInt8 navFlag) {
  if (!navFlag) return vxfNotHandled;
  if (key == vxKeyUp) {
    if (m_highlightRow == kNone || m_highlightRow == 0) return vxfNotHandled;
    --m_highlightRow;
    layout();
    return vxfHandled;
  }
  if (key == vxKeyDown) {
    if (m_highlightRow == kNone || m_highlightRow + 1 >= m_rowCount) return vxfNotHandled;
    ++m_highlightRow;
    layout();
    return vxfHandled;
  }
  if (key == vxKeyEnter) {
    if (m_highlightRow == kNone) return vxfNotHandled;
    selectRow();
    return vxfHandled;
  }
  return vxfNotHandled;
}

// ---------------------------------------------------------------- rows and cells

void CVXFGadgetTable::setAlphas(UInt8 textAlpha, UInt8 boxAlpha, UInt8 barAlpha) {
  // The box value covers frame, background and selection, and the bar value covers arrows, track
  // and thumb. The focus alpha is untouched, and nothing here calls invalidate.
  m_textAlpha = textAlpha;
  m_frameAlpha = boxAlpha;
  m_backAlpha = boxAlpha;
  m_selectAlpha = boxAlpha;
  m_arrowAlpha = barAlpha;
  m_trackAlpha = barAlpha;
  m_thumbAlpha = barAlpha;
}

// Appends an empty row and returns its index for use with setCell and setCellText. The first row
// added to a table without a highlight receives it, so keys have a starting point. The result is 0
// for the first row and also when no row could be made.
UInt16 CVXFGadgetTable::addRow() {
  VXFTableRow* row = newRow();
  if (!row) return 0;
  appendRow(row);
  const UInt16 index = UInt16(m_rowCount - 1);
  if (m_highlightRow == kNone) m_highlightRow = index;
  layout();
  return index;
}

// Also resets the scroll position and the highlight, but not m_selectedRow. Code that reads
// positions before rebuilding the rows has to save the first two across this call.
void CVXFGadgetTable::removeAllRows() {
  VXFTableRow* row = m_firstRow;
  while (row) {
    VXFTableRow* next = row->next;
    freeRow(row, m_columnCount);
    row = next;
  }
  m_firstRow = nullptr;
  m_lastRow = nullptr;
  m_rowCount = 0;
  m_topItem = 0;
  m_highlightRow = kNone;
}

// Stores a copy of the text, so the caller keeps its own. Image columns, cells out of range and a
// null text leave the cell unchanged, user data included.
void CVXFGadgetTable::setCellText(UInt16 column, UInt16 row, const char* text, UInt32 userData) {
  VXFTableCell* cell = cellAt(column, row);
  if (!cell || !text || (m_columnInfo[column].flags & 1)) return;
  delete[] cell->text;
  cell->text = copyText(text, std::strlen(text));
  cell->userData = userData;
  invalidate();
}

// The meaning of value depends on the column: a string resource number for a text column, an image
// number for an image column. If the string cannot be loaded, the cell keeps its old content.
void CVXFGadgetTable::setCell(UInt16 column, UInt16 row, UInt16 value, UInt32 userData) {
  if (column >= m_columnCount || !m_columnInfo) return;
  if (!(m_columnInfo[column].flags & 1)) {
    if (!gVXResourceManager) return;
    std::unique_ptr<VXResource> string(gVXResourceManager->getString(value));
    if (!string || !string->data()) return;
    const char* bytes = reinterpret_cast<const char*>(string->data());
    // The length is bounded by the resource size, since the data need not end in a zero.
    size_t length = 0;
    while (length < string->size() && bytes[length]) ++length;
    char* text = copyText(bytes, length);
    if (!text) return;
    setCellText(column, row, text, userData);
    // setCellText made its own copy, so this temporary one is released.
    delete[] text;
    return;
  }
  VXFTableCell* cell = cellAt(column, row);
  if (!cell) return;
  cell->image = value;
  cell->userData = userData;
  invalidate();
}

// Replaces the first occurrence of token only. An empty token is refused, because strstr would
// find it at the start of any text.
void CVXFGadgetTable::replaceCellToken(UInt16 column, UInt16 row, const char* token, const char* value) {
  VXFTableCell* cell = cellAt(column, row);
  if (!cell || !cell->text || !token || !value || !token[0] || (m_columnInfo[column].flags & 1)) return;
  const char* found = std::strstr(cell->text, token);
  if (!found) return;
  const size_t before = size_t(found - cell->text);
  const size_t tokenLength = std::strlen(token);
  const size_t valueLength = std::strlen(value);
  const size_t textLength = std::strlen(cell->text);
  // For "Page # of 9" with "#" replaced by "12", this is 11 - 1 + 2 + 1 = 13 bytes, the last for
  // the terminator. The final copy below takes 11 - 5 - 1 + 1 = 6 bytes, " of 9" and its zero.
  char* text = new (std::nothrow) char[textLength - tokenLength + valueLength + 1];
  if (text) {
    std::memcpy(text, cell->text, before);
    std::memcpy(text + before, value, valueLength);
    std::memcpy(text + before + valueLength, found + tokenLength, textLength - before - tokenLength + 1);
  }
  // The old text can be freed only now, as found points into it.
  delete[] cell->text;
  cell->text = text;
  invalidate();
}

// Gives the cell's own text, not a copy, so the pointer lasts until that text is replaced or the
// row is freed. An image column, a missing cell or a cell without text gives null.
const char* CVXFGadgetTable::getCellText(UInt16 column, UInt16 row) const {
  const VXFTableCell* cell = cellAt(column, row);
  if (!cell || (m_columnInfo[column].flags & 1)) return nullptr;
  return cell->text;
}

// An image cell that was never filled returns 0xFFFF, while 0 is returned for a text column or a
// cell out of range.
UInt16 CVXFGadgetTable::getCellImage(UInt16 column, UInt16 row) const {
  const VXFTableCell* cell = cellAt(column, row);
  if (!cell || !(m_columnInfo[column].flags & 1)) return 0;
  return cell->image;
}

UInt32 CVXFGadgetTable::getCellUserData(UInt16 column, UInt16 row) const {
  const VXFTableCell* cell = cellAt(column, row);
  return cell ? cell->userData : 0;
}

// Called by pen and key handling once they know there is a highlight. The selection is stored
// before the event is posted, so it already holds the row named in the event.
void CVXFGadgetTable::selectRow() {
  m_selectedRow = m_highlightRow;
  VXFGadgetEvent event;
  event.id = m_id;
  event.kind = vxfGadgetTable;
  event.tableRow = m_highlightRow;
  if (m_parentHandler) m_parentHandler->postGadgetEvent(event);
  layout();
}

// An index past the last row clears the selection. The highlight does not move and no event is
// posted, so this does not scroll to the row.
void CVXFGadgetTable::setSelectedRow(UInt16 row) {
  m_selectedRow = row < m_rowCount ? row : kNone;
  layout();
}

// ---------------------------------------------------------------- state

VXStatus CVXFGadgetTable::serialise(VXDataNode* node) {
  const VXStatus status = CVXFGadget::serialise(node);
  if (status < 0) return status;
  // In both directions the positions come before the rows. When reading, they arrive while the old
  // rows are still present and are checked against the new ones at the end.
  node->exchangeU16("m_topItem", &m_topItem, 0, 0);
  node->exchangeU16("m_highlightRow", &m_highlightRow, 0, 0);
  node->exchangeU16("m_selectedRow", &m_selectedRow, 0, 0);
  char name[16];
  if (node->direction() == VXDataNode::kWrite) {
    UInt16 count = m_rowCount;
    node->exchangeU16("itemCount", &count, 0, 0);
    // Rows are numbered downwards from the count: of three rows, the first is row-3 and the last
    // row-1. Reading counts down the same way, which restores the original order.
    UInt16 number = m_rowCount;
    for (VXFTableRow* row = m_firstRow; row; row = row->next, --number) {
      std::snprintf(name, sizeof name, "row-%d", int(number));
      std::unique_ptr<VXDataNode> rowNode(node->openGroup(name, VXDataNode::kOpenOrCreate));
      if (!rowNode) continue;
      rowNode->setDirection(VXDataNode::kWrite);
      for (UInt16 c = 0; c < m_columnCount && row->cells; ++c) {
        std::snprintf(name, sizeof name, "col-%d", int(c));
        std::unique_ptr<VXDataNode> cellNode(rowNode->openGroup(name, VXDataNode::kOpenOrCreate));
        if (!cellNode) continue;
        cellNode->setDirection(VXDataNode::kWrite);
        VXFTableCell& cell = row->cells[c];
        cellNode->exchangeU16("value", &cell.image, 0, 0);
        cellNode->exchangeU32("userData", &cell.userData, 0, 0);
        cellNode->exchangeCString("text", &cell.text, nullptr, 0);
      }
    }
    return vxErrNone;
  }
  // removeAllRows resets these two, so the values just read are kept aside. m_selectedRow survives
  // that call and needs no copy.
  const UInt16 top = m_topItem;
  const UInt16 highlight = m_highlightRow;
  removeAllRows();
  UInt16 count = 0;
  node->exchangeU16("itemCount", &count, 0, 0);
  for (UInt16 number = count; number >= 1; --number) {
    VXFTableRow* row = newRow();
    // Rows are found by name, so one that cannot be allocated is passed over and the following
    // ones still read correctly.
    if (!row) continue;
    std::snprintf(name, sizeof name, "row-%d", int(number));
    std::unique_ptr<VXDataNode> rowNode(node->openGroup(name, VXDataNode::kOpenOrCreate));
    for (UInt16 c = 0; rowNode && c < m_columnCount && row->cells; ++c) {
      std::snprintf(name, sizeof name, "col-%d", int(c));
      std::unique_ptr<VXDataNode> cellNode(rowNode->openGroup(name, VXDataNode::kOpenOrCreate));
      if (!cellNode) continue;
      VXFTableCell& cell = row->cells[c];
      cellNode->exchangeU16("value", &cell.image, 0, 0);
      cellNode->exchangeU32("userData", &cell.userData, 0, 0);
      cellNode->exchangeCString("text", &cell.text, nullptr, 0);
    }
    // The row is added even if its group could not be opened, and then has empty cells.
    appendRow(row);
  }
  restorePositions(top, highlight);
  return vxErrNone;
}

// Must run after the rows are in place. If top 12 and highlight 14 were saved but only 10 rows
// came back, the top becomes 0 and the highlight is cleared.
void CVXFGadgetTable::restorePositions(UInt16 top, UInt16 highlight) {
  // The rows came back: so do the place the user had scrolled to and the
  // highlight, as far as the rows read still have them.
  m_topItem = top < m_rowCount ? top : 0;
  m_highlightRow = highlight < m_rowCount ? highlight : kNone;
  layout();
}

// Writes or reads the positions, the row count and then, for each cell, image, user data, text
// length and text. The column count is not stored, so the reading table needs as many columns as
// the writing one, or the fields fall out of step. A change to one branch must be matched in the
// other.
VXStatus CVXFGadgetTable::streamValue(VXFStateStream* stream) {
  if (!stream) return vxErrNone;
  VXStatus status = stream->fieldU16(&m_topItem, 1, 1);
  if (status >= 0) status = stream->fieldU16(&m_highlightRow, 1, 1);
  if (status >= 0) status = stream->fieldU16(&m_selectedRow, 1, 1);
  if (status < 0) return status;
  if (!isReading(stream)) {
    UInt16 count = m_rowCount;
    status = stream->fieldU16(&count, 1, 1);
    for (VXFTableRow* row = m_firstRow; row && status >= 0; row = row->next) {
      for (UInt16 c = 0; c < m_columnCount && row->cells && status >= 0; ++c) {
        VXFTableCell& cell = row->cells[c];
        // The length includes the terminator, which keeps a missing text apart from an empty one:
        // null is 0, "" is 1 and "Go" is 3. For 0 no text follows.
        UInt16 length = cell.text ? UInt16(std::strlen(cell.text) + 1) : 0;
        status = stream->fieldU16(&cell.image, 1, 1);
        if (status >= 0) status = stream->fieldU32(&cell.userData, 1, 1);
        if (status >= 0) status = stream->fieldU16(&length, 1, 1);
        if (status >= 0 && length > 0) status = stream->fieldString16(length, cell.text, 1);
      }
    }
    return status < 0 ? status : VXStatus(vxErrNone);
  }
  const UInt16 top = m_topItem;
  const UInt16 highlight = m_highlightRow;
  removeAllRows();
  UInt16 count = 0;
  status = stream->fieldU16(&count, 1, 1);
  if (status < 0) return status;
  for (UInt16 i = 0; i < count; ++i) {
    VXFTableRow* row = newRow();
    // A row without memory is skipped; its cells cannot be passed without
    // knowing their lengths, so the reading ends there.
    if (!row) return vxErrNoMemory;
    for (UInt16 c = 0; c < m_columnCount && row->cells; ++c) {
      VXFTableCell& cell = row->cells[c];
      UInt16 length = 0;
      status = stream->fieldU16(&cell.image, 1, 1);
      if (status >= 0) status = stream->fieldU32(&cell.userData, 1, 1);
      if (status >= 0) status = stream->fieldU16(&length, 1, 1);
      if (status >= 0 && length > 0) {
        cell.text = new (std::nothrow) char[length];
        if (!cell.text) {
          freeRow(row, m_columnCount);
          return vxErrFailed;
        }
        status = stream->fieldString16(length, cell.text, 1);
        // Sets the terminator itself instead of relying on the stream's last byte, since later
        // code runs strlen on the text.
        if (status >= 0) cell.text[length - 1] = 0;
      }
      // The row is not in the list yet, so it has to be freed here. Rows completed earlier stay in
      // the table.
      if (status < 0) {
        freeRow(row, m_columnCount);
        return status;
      }
    }
    appendRow(row);
  }
  restorePositions(top, highlight);
  return vxErrNone;
}

VXStatus CVXFGadgetTable::streamState(VXFStateStream* stream) {
  // The table's own values come before those of the base class, in writing and reading alike.
  const VXStatus status = streamValue(stream);
  if (status < 0) return status;
  const VXStatus base = CVXFGadget::streamState(stream);
  return base < 0 ? base : VXStatus(vxErrNone);
}

// ---------------------------------------------------------------- clone

CVXFGadget* CVXFGadgetTable::clone(CVXFObject* newParent, UInt16 idOffset, CVXFGadget* target) {
  // A target must itself be a table, as the cast is not checked, and its old rows and columns are
  // replaced. Without a target a new table is made under newParent. Cloning onto itself returns
  // before anything is cleared.
  CVXFGadgetTable* copy =
      target ? static_cast<CVXFGadgetTable*>(target) : new (std::nothrow) CVXFGadgetTable(newParent);
  if (!copy) return nullptr;
  if (copy == this) return copy;
  copyBaseFields(copy);
  // As in init, the rows are freed while the copy's column count still fits them.
  copy->removeAllRows();
  delete[] copy->m_columnInfo;
  copy->m_columnInfo = nullptr;
  copy->m_columnCount = 0;
  copy->m_cellMarginX = m_cellMarginX;
  copy->m_cellMarginY = m_cellMarginY;
  copy->m_contentWidth = m_contentWidth;
  copy->m_tableFlags = m_tableFlags;
  copy->m_visibleRows = m_visibleRows;
  copy->m_requestedHeight = m_requestedHeight;
  copy->m_rowHeight = m_rowHeight;
  copy->m_scrollBarX = m_scrollBarX;
  copy->m_trackTop = m_trackTop;
  copy->m_trackBottom = m_trackBottom;
  copy->m_scrollBarWidth = m_scrollBarWidth;
  copy->m_trackLength = m_trackLength;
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
  // A pressed arrow belongs to the pen's contact with the source, so the copy starts with both
  // released.
  copy->m_upPressed = 0;
  copy->m_downPressed = 0;
  copy->m_fontId = m_fontId;
  copy->m_textAlpha = m_textAlpha;
  // Each table frees its own columns, rows and texts: the copy gets copies.
  if (m_columnCount > 0 && m_columnInfo) {
    copy->m_columnInfo = new (std::nothrow) VXFTableColumn[m_columnCount];
    if (copy->m_columnInfo) {
      std::memcpy(copy->m_columnInfo, m_columnInfo, sizeof(VXFTableColumn) * m_columnCount);
      // Set only once the array exists. If it could not be allocated, the count stays 0 and the
      // loop below copies no rows.
      copy->m_columnCount = m_columnCount;
    }
  }
  for (VXFTableRow* row = m_firstRow; row && copy->m_columnCount > 0; row = row->next) {
    VXFTableRow* mine = copy->newRow();
    // Running out of memory ends the copying; the rows already appended form a complete, shorter
    // list, which is why the highlight is checked against the copy's own count.
    if (!mine) break;
    for (UInt16 c = 0; c < m_columnCount && row->cells; ++c) {
      mine->cells[c].image = row->cells[c].image;
      mine->cells[c].userData = row->cells[c].userData;
      if (row->cells[c].text) mine->cells[c].text = copyText(row->cells[c].text, std::strlen(row->cells[c].text));
    }
    copy->appendRow(mine);
  }
  copy->m_topItem = m_topItem;
  copy->m_highlightRow = m_highlightRow < copy->m_rowCount ? m_highlightRow : kNone;
  copy->m_selectedRow = m_selectedRow;
  cloneBase(newParent, idOffset, copy);
  // layout comes last because it works from the rows, columns and base fields set above.
  copy->layout();
  return copy;
}

// ---------------------------------------------------------------- creation

UInt32 vxfCreateTableGadget(CVXFGadgetHandler* handler, VXByteReader& record, UInt16 padding, UInt16 focusColour,
                            UInt8 focusAlpha) {
  // Returns the record's length in bytes, or 0 if it is too short or unreadable. The column count
  // is the last byte of the fixed part and is looked at ahead of the reads, because it decides the
  // full length: 4 columns need 60 + 3 * 4 = 72 bytes.
  if (!record.has(60)) return 0;
  const UInt8 columns = record.data()[record.position() + 59];
  const UInt32 length = 60 + 3 * UInt32(columns);
  if (!record.has(length)) return 0;
  VXFGadgetParams params = vxfMakeGadgetParams(padding, focusColour, focusAlpha);
  if (!handler->readGadgetHeader(record, &params)) return 0;
  const LayoutTable* table = handler->recordScale().table;
  VXFTableFields& f = params.typeFields.table;
  // The three bytes are read into named values because C++ does not fix the order in which call
  // arguments are evaluated; reading them inside the call could swap the channels.
  auto colour = [&record]() {
    const UInt8 r = record.u8();
    const UInt8 g = record.u8();
    const UInt8 b = record.u8();
    return CVXFGraphics::makeColour565(r, g, b);
  };
  f.width = UInt16(vxfLayoutValue(table, record.u16()));
  const UInt16 height = record.u16();
  // The marker for a measured height is passed through unscaled; scaling it could turn it into an
  // ordinary height.
  f.height = height == kNone ? kNone : UInt16(vxfLayoutValue(table, height));
  f.frameAlpha = record.u8();
  f.frameColour = colour();
  f.backAlpha = record.u8();
  f.backColour = colour();
  f.selectAlpha = record.u8();
  f.selectColour = colour();
  f.upImage = record.u16();
  f.upPressedImage = record.u16();
  f.downImage = record.u16();
  f.downPressedImage = record.u16();
  f.arrowAlpha = record.u8();
  f.trackAlpha = record.u8();
  f.trackColour = colour();
  f.thumbAlpha = record.u8();
  f.thumbColour = colour();
  f.flags = record.u8();
  f.visibleRows = record.u8();
  f.fontId = record.u16();
  f.columnCount = record.u8();
  VXFTableColumnParams* descriptors = nullptr;
  if (f.columnCount > 0) descriptors = new (std::nothrow) VXFTableColumnParams[f.columnCount];
  // The bytes are read even when the array could not be allocated, so the reader still ends up
  // after the record.
  for (UInt8 c = 0; c < f.columnCount; ++c) {
    const UInt8 percent = record.u8();
    const UInt8 alignment = record.u8();
    const UInt8 flags = record.u8();
    if (descriptors) descriptors[c] = VXFTableColumnParams{percent, alignment, flags};
  }
  // Without the descriptors the table has no columns.
  if (!descriptors) f.columnCount = 0;
  f.columns = descriptors;
  if (!record.ok()) {
    delete[] descriptors;
    return 0;
  }
  CVXFGadgetTable* gadget = new (std::nothrow) CVXFGadgetTable(handler);
  // The length is returned even if no gadget could be made, since the record itself was read in
  // full.
  if (gadget) handler->addGadget(&params, gadget);
  delete[] descriptors;
  return length;
}

// The stored fields after the record header, in the order the creator reads
// them.
namespace {
// These three one-byte fields are the 3 bytes per column that vxfCreateTableGadget counts; a field
// added here needs the same change in its length and its loop.
const VXFRecordField kColumnFields[] = {
    {"widthPercent", vxfFieldU8, 1, 0, vxfFieldRequired},
    {"alignment", vxfFieldU8, 1, 0, 0},
    {"flags", vxfFieldU8, 1, 0, 0},
};
const VXFRecordLayout kColumnLayout = vxfRecordLayout("column", 0, kColumnFields);
// Describes the layout as data alongside the reading code, so both have to change together. The
// closing "columns" entry is the number of column entries that follow.
const VXFRecordField kTableFields[] = {
    {"width", vxfFieldEntry, 1, 0xFFFF, vxfFieldRequired},
    {"height", vxfFieldEntry, 1, 0xFFFF, 0},
    VXF_BOX_COLOUR_FIELDS,
    {"selectAlpha", vxfFieldU8, 1, 255, 0},
    {"selectColour", vxfFieldColour, 1, 0, 0},
    VXF_SCROLL_BAR_FIELDS,
    {"flags", vxfFieldU8, 1, 0, 0},
    {"visibleRows", vxfFieldU8, 1, 0, vxfFieldRequired},
    {"font", vxfFieldU16, 1, 0xFFFF, 0},
    {"columns", vxfFieldRowCount, 1, 0, 0},
};
}  // namespace

// Joins the fixed fields with the layout of the repeated column entries under the table's gadget
// kind.
const VXFRecordLayout vxfTableRecordLayout = vxfRecordLayout("table", vxfGadgetTable, kTableFields, &kColumnLayout);
