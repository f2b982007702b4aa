/*
 * Wraps a text to the width of its box, draws the lines that show at the current scroll offset,
 * and turns keys and pen touches into a new offset. init(), layout(), setText() and replaceToken()
 * all lead to measure(), which settles the box size, the wrapped text height, the line buffer and
 * the scroll bar geometry. draw() and handlePen() only read those results, so whatever changes the
 * text, font or requested size must be followed by measure(). Keys and pen share m_scrollOffset, a
 * pixel distance from the top of the text. The record creator at the end fills the parameters that
 * init() takes over.
 */
#include "VXF/gadgets/vxf_gadget_scrolltext.h"

#include <cstring>
#include <new>

#include "KOR/vx_byte_reader.h"
#include "VXF/vxf_font_manager.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/gadgets/vxf_gadget_list.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_resource_manager.h"
#include "VXF/vxf_record_layout.h"

namespace {

// Stands for an absent value: an image id that names nothing, or a requested size that measure()
// has to work out itself.
constexpr UInt16 kNone = 0xFFFF;

}  // namespace

CVXFGadgetScrollText::CVXFGadgetScrollText() { setup(); }

CVXFGadgetScrollText::CVXFGadgetScrollText(CVXFObject* parent) : CVXFGadget(parent) { setup(); }

void CVXFGadgetScrollText::setup() {
  setKind(vxfKindGadget, this);
  setName("gdtSclTxt");
}

CVXFGadgetScrollText::~CVXFGadgetScrollText() { freeLineBuffer(); }

// Pointer and size are reset together, because draw() compares each line with m_lineBufferSize
// before copying into the buffer. Calling it again does no harm, since deleting a null pointer
// does nothing.
void CVXFGadgetScrollText::freeLineBuffer() {
  delete[] m_lineBuffer;
  m_lineBuffer = nullptr;
  m_lineBufferSize = 0;
}

// Adds nothing of its own to the base data, so the scroll offset is not stored here. A status from
// the base that is not negative is returned as vxErrNone.
VXStatus CVXFGadgetScrollText::serialise(VXDataNode* node) {
  const VXStatus status = CVXFGadget::serialise(node);
  return status < 0 ? status : VXStatus(vxErrNone);
}

VXStatus CVXFGadgetScrollText::streamState(VXFStateStream* stream) {
  const VXStatus status = CVXFGadget::streamState(stream);
  return status < 0 ? status : VXStatus(vxErrNone);
}

// With null params the members keep their values and only the layout runs.
VXStatus CVXFGadgetScrollText::init(const VXFGadgetParams* params) {
  const VXStatus status = CVXFGadget::init(params);
  if (status < 0) return status;
  if (params) {
    copyCommonParams(*params);
    const VXFScrollTextFields& f = params->typeFields.scrollText;
    m_requestedWidth = f.width;
    m_requestedHeight = f.height;
    m_fontId = f.fontId;
    m_frameColour = f.frameColour;
    m_frameAlpha = f.frameAlpha;
    m_backColour = f.backColour;
    m_backAlpha = f.backAlpha;
    m_upImage = f.upImage;
    m_upPressedImage = f.upPressedImage;
    m_downImage = f.downImage;
    m_downPressedImage = f.downPressedImage;
    m_arrowAlpha = f.arrowAlpha;
    m_trackColour = f.trackColour;
    m_trackAlpha = f.trackAlpha;
    m_thumbColour = f.thumbColour;
    m_thumbAlpha = f.thumbAlpha;
    // Comes after the other fields because setText() measures at once and needs the font, the
    // requested size and the arrow image.
    setText(f.text);
  }
  layout();
  return vxErrNone;
}

// Works out the geometry in dependent steps: box size, text width, wrapped height, then the scroll
// bar. It starts by assuming a bar and drops it when there is no up arrow image or the text fits
// without one.
void CVXFGadgetScrollText::measure() {
  m_h = Int16(m_requestedHeight);
  m_w = Int16(m_requestedWidth);
  m_hasScrollBar = 1;
  CVXFGadgetHandler* handler = enclosingHandler();
  VXRect content = {{0, 0}, {0, 0}};
  if (handler) handler->getContentRect(&content);
  if (m_requestedHeight == kNone) {
    // Without a usable content height the box reaches from its anchor to the bottom of the screen;
    // otherwise it reaches to the bottom of the content area.
    if (content.extent.y == 0 || !handler || handler->isAutoHeight()) {
      const Int16 screen = m_graphics ? m_graphics->getScreenHeight() : 0;
      m_h = Int16(screen - m_vAnchor.position);
    } else {
      m_h = Int16(content.extent.y - m_vAnchor.position);
    }
  }
  m_visibleTextHeight = UInt16(m_h - 2 * m_padding);
  // The anchor's meaning follows the alignment: right edge for 2, centre for 1, left edge
  // otherwise. A centred box grows until it meets the nearer side: in a content width of 200, an
  // anchor at 80 gives 160 and one at 150 gives 100.
  const Int16 p = m_hAnchor.position;
  if (m_requestedWidth == kNone) {
    const Int16 w = content.extent.x;
    if (m_alignment == 2) {
      m_w = p;
    } else if (m_alignment == 1) {
      m_w = Int16(w / 2 > p ? 2 * p : 2 * (w - p));
    } else {
      m_w = Int16(w - p);
    }
  }
  // Two more pixels come off besides the padding. A box 100 wide with padding 4 leaves 90 for
  // text, and an arrow image 12 wide reduces that to 78.
  const Int16 fullWidth = Int16(m_w - 2 * m_padding - 2);
  m_textWidth = UInt16(fullWidth);
  if (m_upImage == kNone) {
    m_hasScrollBar = 0;
  } else if (m_graphics) {
    m_textWidth = UInt16(fullWidth - m_graphics->getBlobWidth(m_upImage));
  }
  freeLineBuffer();
  // An empty text collapses the box to no height and leaves no line buffer, which makes draw()
  // skip the box and the text.
  if (!m_pText || !m_pText[0]) {
    m_textWidth = 0;
    m_h = 0;
    m_textHeight = 0;
  } else if (m_fontManager) {
    VXRect size = {{0, 0}, {0, 0}};
    UInt16 longest = 0;
    m_fontManager->measureWrapped(m_pText, m_fontId, Int16(m_textWidth), &size, &longest, nullptr, kNone);
    m_textHeight = UInt16(size.extent.y);
    // The first pass wrapped the text at the width beside the bar. If it fits in height, the bar
    // goes and the text is wrapped again at the full width, since both the height and the longest
    // line depend on the width.
    if (m_hasScrollBar && m_visibleTextHeight >= m_textHeight) {
      m_hasScrollBar = 0;
      m_textWidth = UInt16(fullWidth);
      m_fontManager->measureWrapped(m_pText, m_fontId, Int16(m_textWidth), &size, &longest, nullptr, kNone);
      m_textHeight = UInt16(size.extent.y);
    }
    // Sized for the longest wrapped line plus its terminating zero. If the allocation fails the
    // size stays 0 and draw() shows no text.
    m_lineBuffer = new (std::nothrow) char[UInt32(longest) + 1];
    if (m_lineBuffer) m_lineBufferSize = UInt16(longest + 1);
  } else {
    m_textHeight = 0;
  }
  if (m_hasScrollBar && m_graphics) {
    m_scrollBarWidth = UInt16(m_graphics->getBlobWidth(m_upImage));
    m_scrollBarX = UInt16(m_w - m_scrollBarWidth);
    m_trackTop = UInt16(m_graphics->getBlobHeight(m_upImage));
    // Goes below zero when the arrow is taller than the box, and is then stored wrapped: 10 - 14
    // becomes 65532. Casting to Int16 brings back -4, which is why the comparisons with it cast
    // first.
    m_trackBottom = UInt16(m_h - m_graphics->getBlobHeight(m_downImage));
    // Arrows as tall as the box leave no track rather than a negative one.
    const Int32 length = Int32(Int16(m_trackBottom)) - Int32(m_trackTop);
    m_trackLength = UInt16(length > 0 ? length : 0);
  }
  // Runs last, when m_w and m_h have their final values.
  placeByAlignment();
}

void CVXFGadgetScrollText::layout() {
  CVXFGadget::layout();
  measure();
}

// Only the low 16 bits are used as the string id. An id whose string has no length, or a missing
// resource manager, clears the text.
void CVXFGadgetScrollText::setValue(UInt32 value) {
  const UInt16 stringId = UInt16(value & 0xFFFF);
  if (m_resourceManager && m_resourceManager->getStringLength(stringId) > 0) {
    char* text = loadString(stringId);
    // Without memory for the copy the old text stays.
    if (!text) return;
    setText(text);
    delete[] text;
    return;
  }
  setText(nullptr);
}

// Invalidates before and after, because measuring can change the box and both the old and the new
// area need repainting. The offset returns to 0 since the old one may lie beyond the end of the
// new text.
void CVXFGadgetScrollText::setText(const char* text) {
  invalidate();
  CVXFGadget::setText(text);
  m_scrollOffset = 0;
  measure();
  invalidate();
}

void CVXFGadgetScrollText::replaceToken(const char* token, const char* value) {
  invalidate();
  CVXFGadget::replaceTextToken(token, value);
  m_scrollOffset = 0;
  measure();
  invalidate();
}

void CVXFGadgetScrollText::draw(const VXRect& r, UInt8 alpha) {
  if (!m_graphics) return;
  const Int16 x = r.topLeft.x;
  if (m_pText && m_pText[0] && m_lineBuffer && m_fontManager) {
    // Centres the box vertically in the given rectangle: 120 high for a box of 100 starts it 10
    // lower.
    const Int16 top = Int16(r.topLeft.y + (r.extent.y - m_h) / 2);
    m_graphics->fillRect(x, top, m_w, m_h, 0, m_backAlpha, vxfListColour(m_backColour));
    m_graphics->drawFrame(x, top, m_w, m_h, 1, m_frameAlpha, vxfListColour(m_frameColour));
    Int32 y = top + m_padding;
    m_graphics->flush();
    // The clip keeps partly scrolled lines inside the padding and off the scroll bar. It must be
    // popped again, so the loop below leaves by break and not by return.
    m_graphics->pushClipRect(x, Int16(y), Int16(m_w - m_scrollBarWidth), Int16(m_visibleTextHeight));
    y -= m_scrollOffset;
    const Int16 lineHeight = Int16(m_fontManager->fontHeight(m_fontId));
    const Int32 length = Int32(std::strlen(m_pText));
    Int32 pos = 0;
    while (pos < length) {
      // Breaks lines at the width measure() used, so the drawn lines agree with m_textHeight. A
      // result below 1 ends the loop, as pos would no longer advance.
      const Int16 n = m_fontManager->lineLength(m_pText, Int16(pos), Int16(m_textWidth), m_fontId, 0, nullptr);
      if (n < 1) break;
      const Int32 take = pos + n > length ? length - pos : n;
      // Lines wholly above the rectangle are not drawn but still move y on. The strict comparison
      // with the buffer size keeps one byte for the terminating zero.
      if (y + lineHeight >= r.topLeft.y && take < m_lineBufferSize) {
        std::memcpy(m_lineBuffer, m_pText + pos, size_t(take));
        m_lineBuffer[take] = 0;
        m_graphics->drawTextInBox(m_lineBuffer, Int16(x + 1), Int16(y), Int16(m_w - m_scrollBarWidth),
                                  UInt16(m_alignment), m_fontId, alpha);
      }
      y += lineHeight;
      if (y > r.topLeft.y + r.extent.y) break;
      // A font without height would never leave the box.
      if (lineHeight <= 0) break;
      // Spaces at the break are dropped so the next line doesn't start with them, and then one
      // newline is consumed. A second newline stays in the text and can give an empty line.
      pos += take;
      while (pos < length && m_pText[pos] == ' ') ++pos;
      if (pos < length && m_pText[pos] == '\n') ++pos;
    }
    m_graphics->flush();
    m_graphics->popClipRect();
  }
  if (m_hasScrollBar) {
    const Int16 barX = Int16(x + m_scrollBarX);
    const Int16 y = r.topLeft.y;
    m_graphics->fillRect(barX, y, Int16(m_scrollBarWidth), m_h, 0, m_trackAlpha, vxfListColour(m_trackColour));
    // No text means nothing to scroll: the thumb fills the track.
    Int32 t = m_trackLength;
    Int32 thumbTop = 0;
    if (m_textHeight > 0) {
      // The thumb takes the same share of the track as the visible part takes of the text. With 80
      // of 320 pixels visible and a track of 76 it is 19 long, and an offset of 160 puts it 38
      // below the track's top.
      t = Int32(m_visibleTextHeight) * m_trackLength / m_textHeight;
      if (t > m_trackLength) t = m_trackLength;
      thumbTop = Int32(m_scrollOffset) * m_trackLength / m_textHeight;
    }
    m_graphics->fillRect(barX, Int16(y + m_trackTop + thumbTop), Int16(m_scrollBarWidth), Int16(t), 0,
                         m_thumbAlpha, vxfListColour(m_thumbColour));
    m_graphics->drawBlob(m_upPressed ? m_upPressedImage : m_upImage, barX, y, 0, m_arrowAlpha);
    m_graphics->drawBlob(m_downPressed ? m_downPressedImage : m_downImage, barX, Int16(y + m_trackBottom), 0,
                         m_arrowAlpha);
  }
}

// Negative when the text is shorter than the visible area, so callers must compare it as a signed
// number or clamp it.
Int32 CVXFGadgetScrollText::maxOffset() const { return Int32(m_textHeight) - Int32(m_visibleTextHeight); }

// Stops at 0: an offset of 5 with a line height of 12 ends at 0, not below. At the top it reports
// the event as not handled and repaints nothing.
VXFEventResult CVXFGadgetScrollText::scrollUp() {
  if (m_scrollOffset == 0) return vxfNotHandled;
  const Int32 step = m_fontManager ? m_fontManager->fontHeight(m_fontId) : 0;
  const Int32 offset = Int32(m_scrollOffset) - step;
  m_scrollOffset = UInt16(offset < 0 ? 0 : offset);
  invalidate();
  return vxfHandled;
}

// The last step is cut to the maximum offset, so the text ends at the bottom of the visible area.
// A text that fits has a maximum of 0 or less and is not scrolled.
VXFEventResult CVXFGadgetScrollText::scrollDown() {
  const Int32 max = maxOffset();
  if (Int32(m_scrollOffset) >= max) return vxfNotHandled;
  const Int32 step = m_fontManager ? m_fontManager->fontHeight(m_fontId) : 0;
  const Int32 offset = Int32(m_scrollOffset) + step;
  m_scrollOffset = UInt16(offset > max ? max : offset);
  invalidate();
  return vxfHandled;
}

VXFEventResult CVXFGadgetScrollText::handleKey(UInt16 key, UInt8 navFlag) {
  if (!navFlag) return vxfNotHandled;
  if (key == vxKeyUp) return scrollUp();
  if (key == vxKeyDown) return scrollDown();
  return vxfNotHandled;
}

// Lets go of an arrow without scrolling; a line is scrolled only when the pen lifts on the arrow
// it holds.
void CVXFGadgetScrollText::releaseArrows() {
  m_upPressed = 0;
  m_downPressed = 0;
  invalidate();
}

VXFEventResult CVXFGadgetScrollText::handlePen(UInt32 action, Int16 x, Int16 y) {
  if (action == vxPenCancel) {
    // Returns to the offset stored at the last pen down or up inside the box, undoing the moves
    // since. A press on the track has already moved the text before its offset is stored.
    m_scrollOffset = m_pressOffset;
    m_upPressed = 0;
    m_downPressed = 0;
    invalidate();
    return vxfNotHandled;
  }
  const bool held = m_upPressed || m_downPressed;
  const bool inside = m_x <= x && x <= m_x + m_w && m_y <= y && y <= m_y + m_h;
  if (!inside) {
    if (held) releaseArrows();
    return vxfNotHandled;
  }
  if (!m_hasScrollBar) {
    invalidate();
    return vxfHandled;
  }
  // Stays true except for a touch on the text with no arrow held, which leaves the stored offset
  // alone.
  bool storePress = true;
  if (x < m_x + m_scrollBarX) {
    if (held) {
      releaseArrows();
    } else {
      invalidate();
      storePress = false;
    }
  } else if (y <= m_y + m_trackTop) {
    // The pen may slide from one arrow to the other, so the other one is let go first. Any action
    // but a lift presses this arrow, including a move onto it.
    if (m_downPressed) releaseArrows();
    if (action != vxPenUp) {
      m_upPressed = 1;
      invalidate();
    } else if (m_upPressed) {
      m_upPressed = 0;
      invalidate();
      scrollUp();
    }
  } else if (y >= m_y + Int16(m_trackBottom)) {
    if (m_upPressed) releaseArrows();
    if (action != vxPenUp) {
      m_downPressed = 1;
      invalidate();
    } else if (m_downPressed) {
      m_downPressed = 0;
      invalidate();
      scrollDown();
    }
  } else {
    if (held) releaseArrows();
    Int32 offset = 0;
    if (m_trackLength > 0 && m_textHeight > 0) {
      // Reverses the thumb calculation in draw(), centring the thumb on the pen. With the thumb 19
      // long, the track starting at 12 and the pen 60 below the box top, p is 60 - 9 - 12 = 39 and
      // the offset 39 * 320 / 76 = 164.
      const Int32 t = Int32(m_visibleTextHeight) * m_trackLength / m_textHeight;
      const Int16 p = Int16(y - t / 2 - m_trackTop - m_y);
      offset = Int32(p) * m_textHeight / m_trackLength;
    }
    const Int32 max = maxOffset() > 0 ? maxOffset() : 0;
    if (offset < 0) offset = 0;
    if (offset > max) offset = max;
    m_scrollOffset = UInt16(offset);
    invalidate();
  }
  if (storePress && (action == vxPenDown || action == vxPenUp)) m_pressOffset = m_scrollOffset;
  return vxfHandled;
}

// A given target must itself be a scroll text, as the cast is unchecked. Returns null when a new
// copy can't be allocated, and the gadget itself when it is its own target.
CVXFGadget* CVXFGadgetScrollText::clone(CVXFObject* newParent, UInt16 idOffset, CVXFGadget* target) {
  CVXFGadgetScrollText* copy =
      target ? static_cast<CVXFGadgetScrollText*>(target) : new (std::nothrow) CVXFGadgetScrollText();
  if (!copy) return nullptr;
  if (copy == this) return copy;
  copyBaseFields(copy);
  copy->m_requestedWidth = m_requestedWidth;
  copy->m_requestedHeight = m_requestedHeight;
  copy->m_textWidth = m_textWidth;
  copy->m_textHeight = m_textHeight;
  copy->m_fontId = m_fontId;
  copy->m_scrollOffset = m_scrollOffset;
  copy->m_pressOffset = m_pressOffset;
  copy->m_visibleTextHeight = m_visibleTextHeight;
  copy->m_frameColour = m_frameColour;
  copy->m_frameAlpha = m_frameAlpha;
  copy->m_backColour = m_backColour;
  copy->m_backAlpha = m_backAlpha;
  copy->m_hasScrollBar = m_hasScrollBar;
  copy->m_upImage = m_upImage;
  copy->m_upPressedImage = m_upPressedImage;
  copy->m_downImage = m_downImage;
  copy->m_downPressedImage = m_downPressedImage;
  copy->m_arrowAlpha = m_arrowAlpha;
  copy->m_trackColour = m_trackColour;
  copy->m_trackAlpha = m_trackAlpha;
  copy->m_thumbColour = m_thumbColour;
  copy->m_thumbAlpha = m_thumbAlpha;
  // An arrow held on the original is not held on the copy.
  copy->m_upPressed = 0;
  copy->m_downPressed = 0;
  copy->m_scrollBarX = m_scrollBarX;
  copy->m_trackTop = m_trackTop;
  copy->m_trackBottom = m_trackBottom;
  copy->m_scrollBarWidth = m_scrollBarWidth;
  copy->m_trackLength = m_trackLength;
  cloneBase(newParent, idOffset, copy);
  // The copy gets its own line buffer when it is measured.
  copy->freeLineBuffer();
  // Measures again after cloneBase(), so the size and scroll bar are worked out for the copy
  // itself.
  copy->layout();
  return copy;
}

// Returns the record length, or 0 when the record is too short or its header can't be read. A
// failed gadget allocation still returns the length.
UInt32 vxfCreateScrollTextGadget(CVXFGadgetHandler* handler, VXByteReader& record, UInt16 padding,
                                 UInt16 focusColour, UInt8 focusAlpha) {
  const UInt32 length = vxfGadgetRecordLength(vxfGadgetScrollText);
  if (!record.has(length)) return 0;
  VXFGadgetParams params = vxfMakeGadgetParams(padding, focusColour, focusAlpha);
  if (!handler->readGadgetHeader(record, &params)) return 0;
  const LayoutTable* table = handler->recordScale().table;
  VXFScrollTextFields& f = params.typeFields.scrollText;
  // The absent marker must bypass the layout table, or measure() would no longer recognise it.
  auto size = [table](UInt16 value) { return value == kNone ? kNone : UInt16(vxfLayoutValue(table, value)); };
  auto colour = [&record]() {
    // Read into locals one by one, because C++ doesn't fix the order in which function arguments
    // are evaluated and the bytes must be taken as red, green, blue.
    const UInt8 r = record.u8();
    const UInt8 g = record.u8();
    const UInt8 b = record.u8();
    return CVXFGraphics::makeColour565(r, g, b);
  };
  const UInt16 stringId = record.u16();
  f.width = size(record.u16());
  f.height = size(record.u16());
  f.fontId = record.u16();
  f.frameAlpha = record.u8();
  f.frameColour = colour();
  f.backAlpha = record.u8();
  f.backColour = colour();
  f.upImage = record.u16();
  f.upPressedImage = record.u16();
  f.downImage = record.u16();
  f.downPressedImage = record.u16();
  f.arrowAlpha = record.u8();
  f.trackAlpha = record.u8();
  f.trackColour = colour();
  f.thumbAlpha = record.u8();
  f.thumbColour = colour();
  if (!record.ok()) return 0;
  f.text = vxfLoadGadgetString(handler->m_resources, stringId);
  CVXFGadgetScrollText* gadget = new (std::nothrow) CVXFGadgetScrollText(handler);
  if (gadget) handler->addGadget(&params, gadget);
  // The loaded string belongs to this function and is released whether or not a gadget was made.
  delete[] f.text;
  return length;
}

// The stored fields after the record header, in the order the creator reads
// them.
namespace {
// Width and height are entry fields, matching the two values the creator passes through the layout
// table; the text and font ids are plain numbers.
const VXFRecordField kScrollTextFields[] = {
    {"text", vxfFieldU16, 1, 0xFFFF, 0},
    {"width", vxfFieldEntry, 1, 0xFFFF, 0},
    {"height", vxfFieldEntry, 1, 0xFFFF, 0},
    {"font", vxfFieldU16, 1, 0xFFFF, 0},
    VXF_BOX_COLOUR_FIELDS,
    VXF_SCROLL_BAR_FIELDS,
};
}  // namespace

const VXFRecordLayout vxfScrollTextRecordLayout = vxfRecordLayout("scrolltext", vxfGadgetScrollText, kScrollTextFields);
