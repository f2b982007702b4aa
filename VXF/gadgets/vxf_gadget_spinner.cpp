/*
 * Draws and drives a three-part value strip and keeps its size in step with its text. Input ends
 * in stepUp, stepDown or the open list, which store the value with setValue and report it with
 * postValue. setValue looks up the item's text and hands it to setText, which measures again.
 * measure sets the size and lays out the list, so it relies on the images, font and text already
 * being set. While m_listOpen is set, keys and pens go to the list methods and the dirty area is
 * the list's.
 */
#include "VXF/gadgets/vxf_gadget_spinner.h"

#include <cstring>
#include <new>

#include "KOR/vx_byte_reader.h"
#include "KOR/vx_data_node.h"
#include "VXF/vxf_font_manager.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_state_stream.h"
#include "VXF/vxf_record_layout.h"

namespace {

enum { kLeft = 0, kMiddle = 1, kRight = 2 };

bool isReading(const VXFStateStream* stream) {
  return stream->m_mode == vxfStreamReadMemory || stream->m_mode == vxfStreamReadDatabase;
}

}  // namespace

CVXFGadgetSpinner::CVXFGadgetSpinner() { setup(); }

CVXFGadgetSpinner::CVXFGadgetSpinner(CVXFObject* parent) : CVXFGadget(parent) { setup(); }

CVXFGadgetSpinner::~CVXFGadgetSpinner() { removeAllItems(); }

void CVXFGadgetSpinner::setup() {
  setKind(vxfKindGadget, this);
  // Object names hold 9 characters: the class is known as "gdtSpinne".
  setName("gdtSpinner");
  m_focusable = 1;
}

Int16 CVXFGadgetSpinner::blobWidth(UInt16 id) const { return m_graphics ? m_graphics->getBlobWidth(id) : 0; }
Int16 CVXFGadgetSpinner::blobHeight(UInt16 id) const { return m_graphics ? m_graphics->getBlobHeight(id) : 0; }
Int16 CVXFGadgetSpinner::fontHeight() const {
  return m_graphics && m_fontId != 0xFFFF ? Int16(m_graphics->getFontLineHeight(m_fontId)) : 0;
}

// ------------------------------------------------------------------ state

VXStatus CVXFGadgetSpinner::serialise(VXDataNode* node) {
  const VXStatus status = CVXFGadget::serialise(node);
  if (status < 0) return status;
  node->exchangeCString("m_pText", &m_pText, nullptr, 0);
  node->exchangeU16("m_origWidth", &m_origWidth, 0, 0);
  node->exchangeU16("m_maxValue", &m_maxValue, 0, 0);
  return vxErrNone;
}

// The fields both binary forms share; the maximum is one byte in the value
// part and two in the state.
static VXStatus streamSpinnerFields(VXFStateStream* stream, CVXFGadgetSpinner* spinner, bool wideMax) {
  VXStatus status = stream->fieldU16(&spinner->m_origWidth, 1, 1);
  if (status < 0) return status;
  const bool reading = isReading(stream);
  const char* own = spinner->m_pText;
  // The count includes the closing zero, so "abc" is stored as 4, and 0 stands for no text at all.
  // On a read it starts at 0 and the stream fills it in.
  UInt16 length = own && !reading ? UInt16(std::strlen(own) + 1) : 0;
  status = stream->fieldU16(&length, 1, 1);
  if (status < 0) return status;
  if (wideMax) {
    status = stream->fieldU16(&spinner->m_maxValue, 1, 1);
  } else {
    UInt8 max = UInt8(spinner->m_maxValue);
    status = stream->fieldU8(&max, 1, 1);
    if (status == vxErrNone) spinner->m_maxValue = max;
  }
  // A length of 0 ends the spinner's fields here: no characters follow, and a reading spinner
  // keeps the text it has.
  if (status < 0 || length == 0) return status;
  if (!reading) {
    status = stream->fieldString16(length, const_cast<char*>(own), 1);
    if (status < 0) return status;
    // Applied again so that every pass measures alike; a copy, since the
    // text is replaced.
    char* same = new (std::nothrow) char[length];
    if (same) std::memcpy(same, own, length);
    spinner->setText(same);
    delete[] same;
    return vxErrNone;
  }
  char* buffer = new (std::nothrow) char[length];
  if (!buffer) {
    // Without a buffer the characters are still stepped over, two bytes each, so that the fields
    // after them are read from the right place; the text stays as it was.
    stream->m_position += UInt32(length) * 2;
    return vxErrNone;
  }
  status = stream->fieldString16(length, buffer, 1);
  if (status == vxErrNone) {
    // The last character is forced to zero, so a stored text without its end cannot run past the
    // buffer.
    buffer[length - 1] = 0;
    spinner->setText(buffer);
  }
  delete[] buffer;
  return status;
}

VXStatus CVXFGadgetSpinner::streamValue(VXFStateStream* stream) {
  if (!stream) return vxErrNone;
  return streamSpinnerFields(stream, this, false);
}

VXStatus CVXFGadgetSpinner::streamState(VXFStateStream* stream) {
  if (!stream) return vxErrNone;
  const VXStatus status = streamSpinnerFields(stream, this, true);
  if (status < 0) return status;
  const VXStatus base = CVXFGadget::streamState(stream);
  return base < 0 ? base : VXStatus(vxErrNone);
}

// ------------------------------------------------------------------ setup

VXStatus CVXFGadgetSpinner::init(const VXFGadgetParams* params) {
  const VXStatus status = CVXFGadget::init(params);
  if (status < 0) return status;
  if (params) {
    copyCommonParams(*params);
    // Images, font and minimum width are stored before setText, because setText measures with them
    // at once.
    const VXFSpinnerFields& f = params->typeFields.spinner;
    for (int i = 0; i < 3; ++i) {
      m_normalImages[i] = f.normalImages[i];
      m_pressedImages[i] = f.pressedImages[i];
      m_focusedImages[i] = f.focusedImages[i];
    }
    m_normalAlpha = f.normalAlpha;
    m_pressedAlpha = f.pressedAlpha;
    m_focusedAlpha = f.focusedAlpha;
    m_fontId = f.fontId;
    m_origWidth = f.minWidth;
    m_maxValue = f.maxValue;
    setText(f.text);
  }
  // The rest is runtime state: after init nothing is pressed, there is no drop-down and the list
  // is closed. setDropDownStyle must therefore come after init, which would clear it.
  m_leftPressed = m_middlePressed = m_rightPressed = 0;
  m_upPressed = m_downPressed = 0;
  m_dropDown = 0;
  m_listOpen = 0;
  m_style = VXFSpinnerStyle();
  m_popupDx = m_popupDy = 0;
  m_popupW = m_popupH = 0;
  m_listX = m_listW = m_listY = m_rowHeight = m_listH = 0;
  m_visibleRows = 0;
  m_hasScrollBar = 0;
  m_barX = m_upArrowH = m_downArrowY = m_barW = m_trackH = 0;
  m_topIndex = 0;
  layout();
  return vxErrNone;
}

void CVXFGadgetSpinner::measure() {
  Int32 height = fontHeight();
  const Int32 textWidth =
      m_fontId != 0xFFFF && m_pText && m_fontManager ? m_fontManager->textWidth(m_pText, m_fontId, 0xFFFF) : 0;
  Int32 width = textWidth;
  if (m_normalImages[kLeft] != 0xFFFF) {
    const Int32 middle = blobWidth(m_normalImages[kMiddle]);
    // A middle tile without width cannot be repeated; the left part alone stands.
    if (m_pText && m_pText[0] && m_normalImages[kMiddle] != 0xFFFF && middle > 0) {
      // Rounded up to whole tiles so that the text fits on them: 50 wide with tiles of 20 gives
      // (50 + 19) / 20 = 3 tiles, and with end parts of 10 each a width of 80.
      const Int32 n = (textWidth + middle - 1) / middle;
      width = blobWidth(m_normalImages[kLeft]) + blobWidth(m_normalImages[kRight]) + n * middle;
    } else {
      width = blobWidth(m_normalImages[kLeft]);
    }
    const Int32 leftHeight = blobHeight(m_normalImages[kLeft]);
    if (leftHeight > height) height = leftHeight;
  }
  // The minimum only widens; 0xFFFF means there is none.
  if (m_origWidth != 0xFFFF && m_origWidth > width) width = m_origWidth;
  m_w = Int16(width + 2 * m_padding);
  m_h = Int16(height + 2 * m_padding);
  placeByAlignment();
  layoutDropDown();
  // layoutDropDown puts a drop-down list back to its first row, so the current value is scrolled
  // into view after it.
  ensureValueVisible();
}

void CVXFGadgetSpinner::layout() {
  CVXFGadget::layout();
  measure();
}

void CVXFGadgetSpinner::setValue(UInt32 value) {
  // Stored before the text, because setText measures and scrolls the list to m_value. A value
  // without an item, as in a spinner with no items, leaves the text alone.
  m_value = value;
  const char* item = itemAt(value);
  if (item) setText(item);
}

void CVXFGadgetSpinner::setText(const char* text) {
  CVXFGadget::setText(text);
  measure();
  invalidateArea();
}

void CVXFGadgetSpinner::replaceTokenAndMeasure(const char* token, const char* value) {
  replaceTextToken(token, value);
  measure();
  invalidateArea();
}

void CVXFGadgetSpinner::setFont(UInt16 fontId) {
  invalidateArea();
  m_fontId = fontId;
  measure();
  invalidateArea();
}

// The handler's content corner plus the gadget's position; without a handler the corner is 0,0. An
// open list replaces the strip's rectangle and is not joined with it, so code that changes
// m_listOpen has to mark the area both before and after.
void CVXFGadgetSpinner::areaRect(VXRect* out) {
  VXRect content = {{0, 0}, {0, 0}};
  CVXFGadgetHandler* handler = enclosingHandler();
  if (handler) handler->getContentRect(&content);
  if (m_dropDown && m_listOpen) {
    *out = {{Int16(content.topLeft.x + m_x + m_popupDx), Int16(content.topLeft.y + m_y + m_popupDy)},
            {Int16(m_popupW), Int16(m_popupH)}};
  } else {
    *out = {{Int16(content.topLeft.x + m_x), Int16(content.topLeft.y + m_y)}, {m_w, m_h}};
  }
}

void CVXFGadgetSpinner::invalidateArea() {
  if (!m_graphics) return;
  VXRect area;
  areaRect(&area);
  m_graphics->markRectDirty(&area);
}

UInt8 CVXFGadgetSpinner::isAreaDirty() {
  if (!m_graphics) return 1;
  VXRect area;
  areaRect(&area);
  return m_graphics->isRectDirty(&area) ? 1 : 0;
}

// ------------------------------------------------------------------ input

void CVXFGadgetSpinner::postValue() {
  if (!m_parentHandler) return;
  VXFGadgetEvent event = VXFGadgetEvent();
  event.id = m_id;
  event.kind = vxfGadgetSpinner;
  // The event carries one byte: a value of 300 goes out as 44.
  event.spinnerValue = UInt8(m_value & 0xFF);
  m_parentHandler->postGadgetEvent(event);
}

void CVXFGadgetSpinner::stepUp() {
  invalidateArea();
  Int16 next = Int16(Int16(m_value) + 1);
  // Past the maximum it wraps to 0: with a maximum of 4, 3 becomes 4 and 4 becomes 0. setValue
  // runs before postValue, so the text is already new when the event goes out.
  if (next > Int32(m_maxValue)) next = 0;
  CVXFGadgetSpinner::setValue(UInt32(UInt16(next)));
  postValue();
  invalidateArea();
}

void CVXFGadgetSpinner::stepDown() {
  invalidateArea();
  Int16 next = Int16(Int16(m_value) - 1);
  // Below 0 it wraps to the maximum: with 4, 0 becomes -1 and then 4. The signed type is what
  // makes the test work.
  if (next < 0) next = Int16(m_maxValue);
  CVXFGadgetSpinner::setValue(UInt32(UInt16(next)));
  postValue();
  invalidateArea();
}

void CVXFGadgetSpinner::openList() {
  m_listOpen = 1;
  // Kept so that a release outside the list can put the old value back; the list changes m_value
  // while the pen or the keys move through it.
  m_savedValue = UInt16(m_value);
}

VXFEventResult CVXFGadgetSpinner::handleKey(UInt16 key, UInt8 navFlag) {
  // An open list takes each key, Left and Right too, so the strip cannot step behind it.
  if (m_listOpen) return listKey(key);
  if (key == vxKeyLeft && navFlag) {
    stepDown();
    return vxfHandled;
  }
  if (key == vxKeyRight && navFlag) {
    stepUp();
    return vxfHandled;
  }
  if (key == vxKeyEnter) {
    invalidateArea();
    if (m_dropDown) {
      openList();
    } else {
      stepUp();
    }
    invalidateArea();
    return vxfHandled;
  }
  return vxfNotHandled;
}

void CVXFGadgetSpinner::releasePress() {
  m_leftPressed = m_middlePressed = m_rightPressed = 0;
  invalidateArea();
}

VXFEventResult CVXFGadgetSpinner::handlePen(UInt32 action, Int16 x, Int16 y) {
  if (m_listOpen) return listPen(action, x, y);
  const bool anyPressed = m_leftPressed || m_middlePressed || m_rightPressed;
  int zone = -1;
  if (y >= m_y && y <= m_y + m_h) {
    const Int32 leftEnd = m_x + blobWidth(m_normalImages[kLeft]);
    const Int32 rightStart = m_x + m_w - blobWidth(m_normalImages[kRight]);
    if (x >= m_x && x <= leftEnd) {
      zone = kLeft;
    } else if (x >= rightStart && x <= m_x + m_w) {
      zone = kRight;
    } else if (x > leftEnd && x < rightStart) {
      zone = kMiddle;
    }
    if (zone >= 0 && m_normalImages[zone] == 0xFFFF) zone = -1;
  }
  UInt8* flags[3] = {&m_leftPressed, &m_middlePressed, &m_rightPressed};
  if (zone >= 0 && action == vxPenDown) {
    m_leftPressed = m_middlePressed = m_rightPressed = 0;
    *flags[zone] = 1;
    invalidateArea();
    return vxfHandled;
  }
  // A step needs the press and the release on the same part. A release elsewhere only clears the
  // press, below, and is passed on as not handled.
  if (zone >= 0 && action == vxPenUp && *flags[zone]) {
    releasePress();
    if (zone == kLeft) {
      stepDown();
    } else if (zone == kRight) {
      stepUp();
    } else if (m_dropDown) {
      openList();
      if (m_rootHandler) m_rootHandler->setFocus(m_id, 1);
      // The list is open by now, so this marks its area; releasePress marked the strip.
      invalidateArea();
    } else {
      stepUp();
    }
    return vxfHandled;
  }
  if (action == vxPenUp && anyPressed) releasePress();
  return vxfNotHandled;
}

// ---------------------------------------------------------------- drawing

void CVXFGadgetSpinner::drawFocus(const VXRect& rect) {
  // Focused images already show the focus, so the base's focus drawing is left out when they
  // exist.
  if (m_focusedImages[kLeft] != 0xFFFF) return;
  CVXFGadget::drawFocus(rect);
}

void CVXFGadgetSpinner::draw(const VXRect& r, UInt8 alpha) {
  if (!m_graphics) return;
  if (m_graphics->isRectDirty(&r)) {
    UInt16 set[3] = {m_normalImages[0], m_normalImages[1], m_normalImages[2]};
    Int32 setAlpha = m_normalAlpha;
    // Left wins over right and right over middle; the first pressed part that has a pressed image
    // is taken.
    const UInt8 pressed[3] = {m_leftPressed, m_rightPressed, m_middlePressed};
    const int parts[3] = {kLeft, kRight, kMiddle};
    bool chosen = false;
    for (int i = 0; i < 3 && !chosen; ++i) {
      const int part = parts[i];
      if (!pressed[i] || m_pressedImages[part] == 0xFFFF) continue;
      // The other two parts keep the focused look while one is pressed, and the pressed alpha then
      // holds for all three.
      if (m_focused) {
        for (int k = 0; k < 3; ++k) set[k] = m_focusedImages[k];
      }
      set[part] = m_pressedImages[part];
      setAlpha = m_pressedAlpha;
      chosen = true;
    }
    // A pressed part without a pressed image arrives here unchosen, and the strip then stays in
    // its normal images even when focused.
    if (!chosen && !m_leftPressed && !m_middlePressed && !m_rightPressed && m_focused &&
        m_focusedImages[kLeft] != 0xFFFF) {
      for (int k = 0; k < 3; ++k) set[k] = m_focusedImages[k];
      setAlpha = m_focusedAlpha;
    }
    Int32 a = Int32(alpha) - 255 + setAlpha;
    if (a < 0) a = 0;
    if (a > 255) a = 255;
    const bool hasText = m_pText && m_pText[0];
    const Int16 y = Int16(r.topLeft.y + m_padding);
    if (set[kLeft] != 0xFFFF) {
      const Int16 x = Int16(r.topLeft.x + m_padding);
      m_graphics->drawBlob(set[kLeft], x, y, 0, UInt16(a));
      if (hasText && set[kRight] != 0xFFFF) {
        // The right part hangs on the right edge, inside the padding, and is drawn last so that it
        // covers the end of a middle tile running under it.
        const Int32 xr = r.topLeft.x + r.extent.x - m_padding - blobWidth(set[kRight]);
        const Int32 middle = blobWidth(set[kMiddle]);
        // A missing middle tile has no width and would never advance.
        if (middle > 0) {
          for (Int32 mx = x + blobWidth(set[kLeft]); mx < xr; mx += middle) {
            m_graphics->drawBlob(set[kMiddle], Int16(mx), y, 0, UInt16(a));
          }
        }
        m_graphics->drawBlob(set[kRight], Int16(xr), y, 0, UInt16(a));
      }
    }
    // The text depends on the right image too: a strip of the left part alone shows none.
    if (hasText && set[kRight] != 0xFFFF) {
      m_graphics->drawTextInBox(m_pText, r.topLeft.x, Int16(r.topLeft.y + (r.extent.y - fontHeight()) / 2),
                                r.extent.x, 1, m_fontId, UInt16(a));
    }
  }
  // Outside the dirty test above, since the list covers another rectangle and tests it itself.
  if (m_listOpen) drawList(r, alpha);
}

// ------------------------------------------------------------------ clone

CVXFGadget* CVXFGadgetSpinner::clone(CVXFObject* newParent, UInt16 idOffset, CVXFGadget* target) {
  // A given target must be a spinner, as it is cast without a check; it is filled in place of a
  // new one.
  CVXFGadgetSpinner* copy = target ? static_cast<CVXFGadgetSpinner*>(target) : new (std::nothrow) CVXFGadgetSpinner();
  if (!copy) return nullptr;
  copyBaseFields(copy);
  copy->m_leftPressed = m_leftPressed;
  copy->m_middlePressed = m_middlePressed;
  copy->m_rightPressed = m_rightPressed;
  for (int i = 0; i < 3; ++i) {
    copy->m_normalImages[i] = m_normalImages[i];
    copy->m_pressedImages[i] = m_pressedImages[i];
    copy->m_focusedImages[i] = m_focusedImages[i];
  }
  copy->m_normalAlpha = m_normalAlpha;
  copy->m_pressedAlpha = m_pressedAlpha;
  copy->m_focusedAlpha = m_focusedAlpha;
  copy->m_fontId = m_fontId;
  copy->m_origWidth = m_origWidth;
  copy->m_maxValue = m_maxValue;
  copy->m_listOpen = m_listOpen;
  copy->m_savedValue = m_savedValue;
  copy->m_dropDown = m_dropDown;
  copy->m_style = m_style;
  copy->m_popupDx = m_popupDx;
  copy->m_popupDy = m_popupDy;
  copy->m_popupW = m_popupW;
  copy->m_popupH = m_popupH;
  copy->m_topIndex = m_topIndex;
  copy->m_upPressed = m_upPressed;
  copy->m_downPressed = m_downPressed;
  copy->m_listX = m_listX;
  copy->m_listW = m_listW;
  copy->m_listY = m_listY;
  copy->m_rowHeight = m_rowHeight;
  copy->m_listH = m_listH;
  copy->m_visibleRows = m_visibleRows;
  copy->m_hasScrollBar = m_hasScrollBar;
  copy->m_barX = m_barX;
  copy->m_upArrowH = m_upArrowH;
  copy->m_downArrowY = m_downArrowY;
  copy->m_barW = m_barW;
  copy->m_trackH = m_trackH;
  // The items are appended as they are, without laying the list out again.
  copy->removeAllItems();
  for (Item* item = m_firstItem; item; item = item->next) {
    // The node is linked behind the copy's last item. If its text cannot be allocated it stays as
    // an item without text, so the indexes keep matching; a failed node ends the list early.
    Item* node = new (std::nothrow) Item{nullptr, copy->m_lastItem, nullptr};
    if (!node) break;
    if (item->text) {
      const size_t length = std::strlen(item->text) + 1;
      node->text = new (std::nothrow) char[length];
      if (node->text) std::memcpy(node->text, item->text, length);
    }
    if (copy->m_lastItem) {
      copy->m_lastItem->next = node;
    } else {
      copy->m_firstItem = node;
    }
    copy->m_lastItem = node;
    ++copy->m_itemCount;
  }
  cloneBase(newParent, idOffset, copy);
  return copy;
}

UInt32 vxfCreateSpinnerGadget(CVXFGadgetHandler* handler, VXByteReader& record, UInt16 padding,
                              UInt16 focusColour, UInt8 focusAlpha) {
  const UInt32 length = vxfGadgetRecordLength(vxfGadgetSpinner);
  // The result is the record's length, or 0 when the record is too short or its header cannot be
  // read. The length is returned even when the gadget could not be allocated.
  if (!record.has(length)) return 0;
  VXFGadgetParams params = vxfMakeGadgetParams(padding, focusColour, focusAlpha);
  if (!handler->readGadgetHeader(record, &params)) return 0;
  VXFSpinnerFields& f = params.typeFields.spinner;
  // The reads follow the record field by field and have to keep the order and widths of
  // kSpinnerFields.
  const UInt16 stringId = record.u16();
  for (UInt16& image : f.normalImages) image = record.u16();
  f.normalAlpha = record.u8();
  for (UInt16& image : f.pressedImages) image = record.u16();
  f.pressedAlpha = record.u8();
  for (UInt16& image : f.focusedImages) image = record.u16();
  f.focusedAlpha = record.u8();
  f.fontId = record.u16();
  const UInt16 minWidth = record.u16();
  // 0xFFFF means no minimum and must pass unscaled; other widths go through the handler's layout
  // table.
  f.minWidth = minWidth == 0xFFFF ? minWidth : UInt16(vxfLayoutValue(handler->recordScale().table, minWidth));
  f.maxValue = record.u8();
  if (!record.ok()) return 0;
  f.text = vxfLoadGadgetString(handler->m_resources, stringId);
  CVXFGadgetSpinner* spinner = new (std::nothrow) CVXFGadgetSpinner(handler);
  if (spinner) handler->addGadget(&params, spinner);
  delete[] f.text;
  return length;
}

// The stored fields after the record header, in the order the creator reads
// them.
namespace {
const VXFRecordField kSpinnerFields[] = {
    {"text", vxfFieldU16, 1, 0xFFFF, 0},
    VXF_STATE_IMAGE_FIELDS(3),
    {"font", vxfFieldU16, 1, 0xFFFF, 0},
    {"minWidth", vxfFieldEntry, 1, 0xFFFF, 0},
    {"maxValue", vxfFieldU8, 1, 0, 0},
};
}  // namespace

const VXFRecordLayout vxfSpinnerRecordLayout = vxfRecordLayout("spinner", vxfGadgetSpinner, kSpinnerFields);
