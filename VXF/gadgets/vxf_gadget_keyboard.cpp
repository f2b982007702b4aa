/*
 * An on-screen keyboard drawn as a grid of cells, where a key starts at one cell and may cover
 * several. The creator decodes a record into an array of keys, and init takes that array over and
 * has buildCells map each cell to a key index. Pen and navigation keys move one shared current
 * cell, and typing looks up its key and sends the code to the enclosing form handler. Shift and
 * caps lock are plain toggles that decide which code is typed and which glyph is drawn. The grid
 * holds indices into the key array, so it has to be rebuilt whenever the keys, the grid size or
 * the cell size change.
 */
#include "VXF/gadgets/vxf_gadget_keyboard.h"

#include <cstring>
#include <new>

#include "KOR/vx_blob.h"
#include "KOR/vx_byte_reader.h"
#include "VXF/vxf_font_manager.h"
#include "VXF/vxf_form_handler.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_record_layout.h"

namespace {

constexpr UInt16 kShiftCode = 16;
constexpr UInt16 kCapsLockCode = 20;
// Four single bytes (column, row, code, shifted code) plus three pairs of a 2-byte image and a
// 1-byte alpha: 4 + 3 * 3 = 13.
constexpr UInt32 kKeyRecordSize = 13;
// The 22-byte record header plus 9 bytes of keyboard fields; the last of those, at offset 30, is
// the key count.
constexpr UInt32 kKeysOffset = 31;

Int32 clamp255(Int32 v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

}  // namespace

CVXFGadgetKeyboard::CVXFGadgetKeyboard() { setup(); }

CVXFGadgetKeyboard::CVXFGadgetKeyboard(CVXFObject* parent) : CVXFGadget(parent) { setup(); }

void CVXFGadgetKeyboard::setup() {
  setKind(vxfKindGadget, this);
  setName("gdtKybd");
  m_focusable = 0;
}

CVXFGadgetKeyboard::~CVXFGadgetKeyboard() { freeKeys(); }

void CVXFGadgetKeyboard::freeKeys() {
  delete[] m_keyGrid;
  m_keyGrid = nullptr;
  delete[] m_keys;
  m_keys = nullptr;
}

VXStatus CVXFGadgetKeyboard::streamState(VXFStateStream* stream) {
  const VXStatus status = CVXFGadget::streamState(stream);
  return status < 0 ? status : VXStatus(vxErrNone);
}

// The keyboard owns the key array from here on and releases it with delete[], so the caller must
// pass one made with new[] and not free it afterwards.
VXStatus CVXFGadgetKeyboard::init(const VXFGadgetParams* params) {
  const VXStatus status = CVXFGadget::init(params);
  if (status < 0) return status;
  if (params) {
    copyCommonParams(*params);
    const VXFKeyboardFields& f = params->typeFields.keyboard;
    m_columns = f.columns;
    m_rows = f.rows;
    m_cellWidth = f.cellWidth;
    m_cellHeight = f.cellHeight;
    m_fontId = f.fontId;
    // A second init would otherwise leak the array of the first.
    freeKeys();
    m_keys = f.keys;
    // The creator passes a null array with a nonzero count when its allocation fails; the count is
    // zeroed to match.
    m_keyCount = f.keys ? f.keyCount : UInt8(0);
  }
  buildCells();
  layout();
  return vxErrNone;
}

// Fills the grid row by row with key indices, -1 marking an empty cell. Where keys overlap, the
// later one in the array wins the cell. If the grid can't be allocated, lookups find no key and
// nothing can be typed.
void CVXFGadgetKeyboard::buildCells() {
  delete[] m_keyGrid;
  m_keyGrid = nullptr;
  const UInt32 cells = UInt32(m_columns) * m_rows;
  if (cells == 0) return;
  m_keyGrid = new (std::nothrow) Int16[cells];
  if (!m_keyGrid) return;
  for (UInt32 i = 0; i < cells; ++i) m_keyGrid[i] = -1;
  for (UInt16 k = 0; k < m_keyCount && m_keys; ++k) {
    VXFKeyboardKey& key = m_keys[k];
    // Written back into the key, so codeOf needs no special case for keys without a shifted code.
    if (key.shiftedCode == 0) key.shiftedCode = key.code;
    UInt32 spanX = 1;
    UInt32 spanY = 1;
    if (key.images[0] != 0xFFFF && m_graphics) {
      const Int32 w = m_graphics->getBlobWidth(key.images[0]);
      const Int32 h = m_graphics->getBlobHeight(key.images[0]);
      // The normal image decides how many cells a key covers, rounded up: an image 50 wide over
      // cells of 20 gives (50 + 19) / 20 = 3 columns. Without an image or graphics the key keeps a
      // single cell.
      if (m_cellWidth > 0 && w > 0) spanX = UInt32((w + m_cellWidth - 1) / m_cellWidth);
      if (m_cellHeight > 0 && h > 0) spanY = UInt32((h + m_cellHeight - 1) / m_cellHeight);
    }
    // Cells a wide key would cover beyond the grid do not exist.
    for (UInt32 r = key.row; r < UInt32(key.row) + spanY && r < m_rows; ++r) {
      for (UInt32 c = key.column; c < UInt32(key.column) + spanX && c < m_columns; ++c) {
        m_keyGrid[c + r * m_columns] = Int16(k);
      }
    }
  }
}

// Gives -1 alike for an empty cell, a position outside the grid and a keyboard without keys or
// grid, so callers need only test the sign.
Int16 CVXFGadgetKeyboard::keyIndexAt(UInt8 column, UInt8 row) const {
  if (!m_keyGrid || !m_keys || column >= m_columns || row >= m_rows) return -1;
  return m_keyGrid[column + UInt32(row) * m_columns];
}

const VXFKeyboardKey* CVXFGadgetKeyboard::keyAt(UInt8 column, UInt8 row) const {
  const Int16 index = keyIndexAt(column, row);
  return index < 0 ? nullptr : &m_keys[index];
}

UInt8 CVXFGadgetKeyboard::codeOf(const VXFKeyboardKey& key) const {
  // Shift and caps lock together cancel out.
  return (m_shift != 0) != (m_capsLock != 0) ? key.shiftedCode : key.code;
}

// The code goes out as ordinary key input with a zero navigation flag. An empty cell or a keyboard
// outside any form handler types nothing.
void CVXFGadgetKeyboard::typeKey(UInt8 column, UInt8 row) {
  const VXFKeyboardKey* key = keyAt(column, row);
  if (!key) return;
  CVXFFormHandler* forms = static_cast<CVXFFormHandler*>(findAncestor(vxfKindFormHandler));
  if (forms) forms->handleKey(codeOf(*key), 0, 0);
}

// Only the letters a to z change: 'a' (97) becomes 'A' (65). Digits and signs pass through even
// with shift on.
UInt16 CVXFGadgetKeyboard::mapKey(UInt16 key, UInt8 navFlag) const {
  if (navFlag != 0) return key;
  if (key >= 'a' && key <= 'z' && shiftOn()) return UInt16(key - 32);
  return key;
}

// Walks from the current cell until it meets a different key, skipping empty cells and the other
// cells of a wide key. From column 0 of a key covering columns 0 to 2, a step right lands on
// column 3. The current cell stays put when the edge comes first. One of dx and dy must be
// nonzero, or the loop would never end.
bool CVXFGadgetKeyboard::scan(Int16 dx, Int16 dy) {
  const Int16 current = keyIndexAt(m_currentColumn, m_currentRow);
  Int32 c = Int32(m_currentColumn) + dx;
  Int32 r = Int32(m_currentRow) + dy;
  while (c >= 0 && r >= 0 && c < m_columns && r < m_rows) {
    const Int16 index = keyIndexAt(UInt8(c), UInt8(r));
    if (index >= 0 && index != current) {
      invalidate();
      m_currentColumn = UInt8(c);
      m_currentRow = UInt8(r);
      invalidate();
      return true;
    }
    c += dx;
    r += dy;
  }
  return false;
}

VXFEventResult CVXFGadgetKeyboard::handleKey(UInt16 key, UInt8 navFlag) {
  if (navFlag != 0) {
    if ((key == vxKeyLeft && scan(-1, 0)) || (key == vxKeyRight && scan(1, 0)) || (key == vxKeyUp && scan(0, -1)) ||
        (key == vxKeyDown && scan(0, 1))) {
      // Only a successful move counts as handled; at the edge the key falls through and is
      // reported as not handled.
      return vxfHandled;
    }
    if (key == vxKeyEnter) {
      typeKey(m_currentColumn, m_currentRow);
      return vxfNotHandled;
    }
  }
  if (key == kShiftCode) {
    // Shift stays on until the next shift code; typing a letter doesn't release it.
    m_shift = m_shift == 0 ? 1 : 0;
    invalidate();
  } else if (key == kCapsLockCode) {
    m_capsLock = m_capsLock == 0 ? 1 : 0;
    invalidate();
  }
  return vxfNotHandled;
}

VXFEventResult CVXFGadgetKeyboard::handlePen(UInt32 action, Int16 x, Int16 y) {
  // The right and bottom edges count as inside, so the division can yield one column too many.
  // With padding 2 and 10 columns of 20 the width is 204, and a pen at its right edge gives 202 /
  // 20 = 10, clamped below to 9.
  if (x >= m_x && x <= m_x + m_w && y >= m_y && y <= m_y + m_h) {
    Int32 column = m_cellWidth > 0 ? (Int32(x) - m_x - m_padding) / m_cellWidth : 0;
    Int32 row = m_cellHeight > 0 ? (Int32(y) - m_y - m_padding) / m_cellHeight : 0;
    // Limits the value to what the UInt8 members can hold before the cast.
    column = column < 0 ? 0 : (column > 255 ? 255 : column);
    row = row < 0 ? 0 : (row > 255 ? 255 : row);
    if (m_columns > 0 && column > m_columns - 1) column = m_columns - 1;
    if (m_rows > 0 && row > m_rows - 1) row = m_rows - 1;
    m_currentColumn = UInt8(column);
    m_currentRow = UInt8(row);
    if (action == vxPenUp) {
      m_pressed = 0;
      // The key under the pen when it lifts is the one typed, so a stroke can slide to another
      // key, and lifting outside the keyboard types nothing.
      typeKey(m_currentColumn, m_currentRow);
    } else if (action == vxPenCancel) {
      m_pressed = 0;
    } else if (action == vxPenDown || action == vxPenMove) {
      m_pressed = 1;
    }
    invalidate();
  } else if (m_pressed) {
    m_pressed = 0;
    invalidate();
  }
  return vxfNotHandled;
}

void CVXFGadgetKeyboard::layout() {
  CVXFGadget::layout();
  // The size follows from the grid and replaces whatever the base layout set, so it has to be
  // known before the alignment is applied.
  m_w = Int16(2 * m_padding + Int32(m_cellWidth) * m_columns);
  m_h = Int16(2 * m_padding + Int32(m_cellHeight) * m_rows);
  placeByAlignment();
}

void CVXFGadgetKeyboard::draw(const VXRect& rect, UInt8 alpha) {
  if (!m_graphics || !isDirty() || !m_keys || m_keyCount == 0) return;
  // This is -1 over an empty cell and then matches no key, so none is drawn pressed or focused.
  const Int16 current = keyIndexAt(m_currentColumn, m_currentRow);
  for (UInt16 k = 0; k < m_keyCount; ++k) {
    const VXFKeyboardKey& key = m_keys[k];
    int state = 0;
    if (Int16(k) == current && m_pressed) {
      // A pressed key without a pressed image falls back to the focused one, then to the normal
      // one.
      state = key.images[2] != 0xFFFF ? 2 : (key.images[1] != 0xFFFF ? 1 : 0);
    } else if (Int16(k) == current && m_focused) {
      state = key.images[1] != 0xFFFF ? 1 : 0;
    }
    const UInt16 image = key.images[state];
    const Int16 x = Int16(rect.topLeft.x + m_padding + Int32(key.column) * m_cellWidth);
    const Int16 y = Int16(rect.topLeft.y + m_padding + Int32(key.row) * m_cellHeight);
    const Int16 w = m_graphics->getBlobWidth(image);
    const Int16 h = m_graphics->getBlobHeight(image);
    if (!m_graphics->isRectDirty(x, y, w, h)) continue;
    // The two alphas combine by subtraction: 200 with a key alpha of 128 gives 73, and 100 with
    // 100 gives -55, clamped to 0.
    const UInt16 a = UInt16(clamp255(Int32(alpha) - 255 + key.alphas[state]));
    if (image != 0xFFFF) m_graphics->drawBlob(image, x, y, 0, a);
    // The glyph comes from codeOf, so the labels switch along with shift and caps lock. It is
    // centred on the key's image, not on its cells.
    VXBlob* glyph = m_fontManager ? m_fontManager->getGlyph(codeOf(key), m_fontId) : nullptr;
    if (glyph) {
      const Int16 gx = Int16(x + (w - glyph->m_width) / 2);
      const Int16 gy = Int16(y + (h - glyph->m_height) / 2);
      m_graphics->drawBlob(glyph, gx, gy, 0, a);
    }
  }
}

void CVXFGadgetKeyboard::drawFocus(const VXRect& rect) {
  if (!m_focused || !m_graphics) return;
  const VXFKeyboardKey* key = keyAt(m_currentColumn, m_currentRow);
  if (!key || key->images[2] != 0xFFFF) return;
  const Int16 x = Int16(rect.topLeft.x + m_padding + Int32(m_currentColumn) * m_cellWidth);
  const Int16 y = Int16(rect.topLeft.y + m_padding + Int32(m_currentRow) * m_cellHeight);
  if (!m_graphics->isRectDirty(x, y, Int16(m_cellWidth), Int16(m_cellHeight))) return;
  m_graphics->fillRect(x, y, Int16(m_cellWidth), Int16(m_cellHeight), 0, m_focusAlpha,
                       vxfExpandColour565(m_focusColour));
}

// A given target must already be a CVXFGadgetKeyboard, since the cast is unchecked.
CVXFGadget* CVXFGadgetKeyboard::clone(CVXFObject* newParent, UInt16 idOffset, CVXFGadget* target) {
  CVXFGadgetKeyboard* copy =
      target ? static_cast<CVXFGadgetKeyboard*>(target) : new (std::nothrow) CVXFGadgetKeyboard();
  if (!copy) return nullptr;
  copyBaseFields(copy);
  copy->m_columns = m_columns;
  copy->m_rows = m_rows;
  copy->m_cellWidth = m_cellWidth;
  copy->m_cellHeight = m_cellHeight;
  copy->m_fontId = m_fontId;
  copy->m_shift = m_shift;
  copy->m_capsLock = m_capsLock;
  copy->m_pressed = m_pressed;
  copy->m_currentColumn = m_currentColumn;
  copy->m_currentRow = m_currentRow;
  cloneBase(newParent, idOffset, copy);
  // A target may hold keys of its own. The copy gets a separate array because each keyboard
  // deletes its own; the count stays 0 unless that allocation succeeds.
  copy->freeKeys();
  copy->m_keyCount = 0;
  if (m_keys && m_keyCount > 0) {
    copy->m_keys = new (std::nothrow) VXFKeyboardKey[m_keyCount];
    if (copy->m_keys) {
      std::memcpy(copy->m_keys, m_keys, sizeof(VXFKeyboardKey) * m_keyCount);
      copy->m_keyCount = m_keyCount;
    }
  }
  // The grid is rebuilt, not copied, which needs the columns, rows, cell sizes and keys in place
  // first.
  copy->buildCells();
  return copy;
}

UInt32 vxfCreateKeyboardGadget(CVXFGadgetHandler* handler, VXByteReader& record, UInt16 padding,
                               UInt16 focusColour, UInt8 focusAlpha) {
  if (!record.has(kKeysOffset)) return 0;
  // The count is peeked at without moving the reader, so the whole length can be checked before
  // anything is decoded. With 40 keys the record takes 31 + 13 * 40 = 551 bytes.
  const UInt8 count = record.data()[record.position() + 30];
  const UInt32 length = kKeysOffset + kKeyRecordSize * count;
  if (!record.has(length)) return 0;
  VXFGadgetParams params = vxfMakeGadgetParams(padding, focusColour, focusAlpha);
  if (!handler->readGadgetHeader(record, &params)) return 0;
  const VXFRecordScale scale = handler->recordScale();
  VXFKeyboardFields& f = params.typeFields.keyboard;
  f.columns = record.u8();
  f.rows = record.u8();
  f.cellWidth = UInt16(vxfLayoutValue(scale.table, record.u16()));
  f.cellHeight = UInt16(vxfLayoutValue(scale.table, record.u16()));
  f.fontId = record.u16();
  f.keyCount = record.u8();
  f.keys = count ? new (std::nothrow) VXFKeyboardKey[count] : nullptr;
  // Runs even when the array could not be allocated, so that the reader still passes over every
  // key.
  for (UInt32 i = 0; i < count; ++i) {
    VXFKeyboardKey key;
    key.column = record.u8();
    key.row = record.u8();
    key.code = record.u8();
    key.shiftedCode = record.u8();
    for (int s = 0; s < 3; ++s) {
      key.images[s] = record.u16();
      key.alphas[s] = record.u8();
    }
    if (f.keys) f.keys[i] = key;
  }
  if (!record.ok()) {
    delete[] f.keys;
    return 0;
  }
  CVXFGadgetKeyboard* keyboard = new (std::nothrow) CVXFGadgetKeyboard(handler);
  if (!keyboard) {
    delete[] f.keys;
    // The record itself was complete; returning 0 would report it as cut short.
    return length;
  }
  // Init takes the keys over; a keyboard that fails to join the handler is
  // deleted with them.
  handler->addGadget(&params, keyboard);
  return length;
}

// The stored fields after the record header, in the order the creator reads
// them.
namespace {
// One key's 13 bytes. A change here must be matched in the creator's loop and in kKeyRecordSize.
const VXFRecordField kKeyFields[] = {
    {"column", vxfFieldU8, 1, 0, 0},
    {"row", vxfFieldU8, 1, 0, 0},
    {"code", vxfFieldU8, 1, 0, vxfFieldRequired},
    {"shiftedCode", vxfFieldU8, 1, 0, 0},
    {"image", vxfFieldU16, 1, 0xFFFF, 0},
    {"alpha", vxfFieldU8, 1, 255, 0},
    {"focusedImage", vxfFieldU16, 1, 0xFFFF, 0},
    {"focusedAlpha", vxfFieldU8, 1, 255, 0},
    {"pressedImage", vxfFieldU16, 1, 0xFFFF, 0},
    {"pressedAlpha", vxfFieldU8, 1, 255, 0},
};
const VXFRecordLayout kKeyLayout = vxfRecordLayout("key", 0, kKeyFields);
// These fields make up the 9 bytes between the header and the first key. The key count must stay
// last, as the creator reads it at offset 30.
const VXFRecordField kKeyboardFields[] = {
    {"columns", vxfFieldU8, 1, 0, vxfFieldRequired},
    {"rows", vxfFieldU8, 1, 0, vxfFieldRequired},
    {"cellWidth", vxfFieldEntry, 1, 0xFFFF, vxfFieldRequired},
    {"cellHeight", vxfFieldEntry, 1, 0xFFFF, vxfFieldRequired},
    {"font", vxfFieldU16, 1, 0xFFFF, 0},
    {"keys", vxfFieldRowCount, 1, 0, 0},
};
}  // namespace

const VXFRecordLayout vxfKeyboardRecordLayout =
    vxfRecordLayout("keyboard", vxfGadgetKeyboard, kKeyboardFields, &kKeyLayout);
