/*
 * Keeps a link gadget's three texts, picks the one to show and draws it wrapped, with an underline
 * while an address is set. The gadget owns the three buffers, and m_txtToShow only borrows one of
 * them, so any change to a buffer has to be followed by a new choice. The text setters all go
 * through replaceText, which runs layout and so measure, where the text, the link state and the
 * box size are settled. Drawing then relies on the text and height that measure left. The creator
 * at the end builds a gadget from a resource record.
 */
#include "VXF/gadgets/vxf_gadget_url.h"

#include <cstring>
#include <new>

#include "KOR/vx_byte_reader.h"
#include "KOR/vx_data_node.h"
#include "VXF/vxf_font_manager.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/gadgets/vxf_gadget_label.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_state_stream.h"
#include "VXF/vxf_record_layout.h"

namespace {

bool hasText(const char* text) { return text && text[0]; }

// Both sources, memory and database, count as reading; streamValue replaces texts only then.
bool isReading(const VXFStateStream* stream) {
  return stream->m_mode == vxfStreamReadMemory || stream->m_mode == vxfStreamReadDatabase;
}

// Returns null for a null text and also when memory runs out, so a failed copy looks to the
// callers like a text that was not set. The caller owns the result and frees it with delete[].
char* copyOf(const char* text) {
  if (!text) return nullptr;
  const size_t n = std::strlen(text);
  char* copy = new (std::nothrow) char[n + 1];
  if (copy) std::memcpy(copy, text, n + 1);
  return copy;
}

}  // namespace

CVXFGadgetURL::CVXFGadgetURL() { setup(); }

CVXFGadgetURL::CVXFGadgetURL(CVXFObject* parent) : CVXFGadget(parent) { setup(); }

void CVXFGadgetURL::setup() {
  setKind(vxfKindGadget, this);
  setName("gdtURL");
  m_focusable = 1;
}

CVXFGadgetURL::~CVXFGadgetURL() {
  m_txtToShow = nullptr;
  delete[] m_txtDisplay;
  delete[] m_txtURL;
  delete[] m_txtNoWeb;
}

// Null params are accepted and run only the base init. The colours, font and width go in before
// the texts, because each text setter measures again and needs them in place.
VXStatus CVXFGadgetURL::init(const VXFGadgetParams* params) {
  const VXStatus status = CVXFGadget::init(params);
  if (status < 0) return status;
  if (!params) return vxErrNone;
  copyCommonParams(*params);
  const VXFURLFields& f = params->typeFields.url;
  m_colourNormal = f.colourNormal;
  m_colourSelected = f.colourSelected;
  m_colourPressed = f.colourPressed;
  m_fontId = f.fontId;
  m_requestedWidth = f.width;
  setDisplayText(f.displayText);
  setURL(f.url);
  setNoWebText(f.noWebText);
  return vxErrNone;
}

// Puts an owned copy of text in the slot and lays the gadget out again. The first invalidate marks
// the old area while the position and size are still the old ones; measure marks the new area at
// its end.
void CVXFGadgetURL::replaceText(char** slot, const char* text) {
  invalidate();
  // Copied first: text may be the old one.
  char* copy = copyOf(text);
  // m_txtToShow may point into the buffer about to be freed, so it is dropped here and chosen
  // again by measure through layout.
  m_txtToShow = nullptr;
  delete[] *slot;
  *slot = copy;
  layout();
}

void CVXFGadgetURL::setDisplayText(const char* text) { replaceText(&m_txtDisplay, text); }
void CVXFGadgetURL::setURL(const char* text) { replaceText(&m_txtURL, text); }
void CVXFGadgetURL::setNoWebText(const char* text) { replaceText(&m_txtNoWeb, text); }

void CVXFGadgetURL::setFont(UInt16 fontId) {
  invalidate();
  m_fontId = fontId;
  measure();
  invalidate();
}

// Runs the base layout first and then measures, so that the size and place found by measure are
// the ones that stay.
void CVXFGadgetURL::layout() {
  CVXFGadget::layout();
  measure();
}

// Chooses the text, wraps it to the available width and sets the box from the result. It has to
// run after any change of text, font, width or padding, since draw uses m_txtToShow, m_showingLink
// and m_textHeight as they stand.
void CVXFGadgetURL::measure() {
  m_w = 0;
  m_h = 0;
  if (hasText(m_txtURL)) {
    m_showingLink = 1;
    // With an address, the display text comes first, then the no-web text, and the address itself
    // is the last resort. Empty texts count as missing.
    m_txtToShow = hasText(m_txtDisplay) ? m_txtDisplay : (hasText(m_txtNoWeb) ? m_txtNoWeb : m_txtURL);
  } else {
    m_showingLink = 0;
    // Without an address the no-web text wins over the display text. The result can be null or
    // empty, and draw then returns at once.
    m_txtToShow = hasText(m_txtNoWeb) ? m_txtNoWeb : m_txtDisplay;
  }
  Int32 width = m_requestedWidth;
  const Int32 p = m_hAnchor.position;
  // 0xFFFF asks for the width the content rectangle leaves at the anchor; any other value is the
  // wrap width itself.
  if (m_requestedWidth == 0xFFFF) {
    CVXFGadgetHandler* handler = enclosingHandler();
    VXRect content = {{0, 0}, {0, 0}};
    if (handler) handler->getContentRect(&content);
    const Int32 c = content.extent.x;
    if (m_alignment == 2) {
      width = p;
    } else if (m_alignment == 1) {
      // Centred text may grow equally to both sides until it meets the nearer edge. With a content
      // width of 200, position 60 gives 2 * 60 = 120 and position 150 gives 2 * (200 - 150) = 100.
      // At position 60, alignment 2 would get the 60 to the left and alignment 0 the 140 to the
      // right.
      width = c / 2 > p ? 2 * p : 2 * (c - p);
    } else {
      width = c - p;
    }
  }
  if (hasText(m_txtToShow) && m_fontManager) {
    VXRect size = {{0, 0}, {0, 0}};
    UInt16 longest = 0;
    m_fontManager->measureWrapped(m_txtToShow, m_fontId, Int16(width), &size, &longest, nullptr, 0xFFFF);
    // The box takes the measured extent, not the wrap width, so a short text gets a narrow box.
    // Padding is then added on both sides: a text of 100 by 32 with padding 4 makes a box of 108
    // by 40.
    m_w = size.extent.x;
    m_textHeight = UInt16(size.extent.y);
  }
  m_h = Int16(m_textHeight);
  m_w = Int16(m_w + 2 * m_padding);
  m_h = Int16(m_h + 2 * m_padding);
  placeByAlignment();
  invalidate();
}

VXFEventResult CVXFGadgetURL::handleKey(UInt16 key, UInt8 navFlag) {
  return key == vxKeyEnter && navFlag != 0 ? vxfHandled : vxfNotHandled;
}

// Only pen down inside the box sets the pressed state. Leaving the box drops it, and sliding back
// in does not restore it. Every action inside is reported as handled, every one outside as not
// handled.
VXFEventResult CVXFGadgetURL::handlePen(UInt32 action, Int16 x, Int16 y) {
  // Both edges are inclusive: with m_x 10 and m_w 50, x from 10 to 60 is inside.
  const bool inside = x >= m_x && x <= m_x + m_w && y >= m_y && y <= m_y + m_h;
  if (!inside) {
    if (m_pressed) {
      m_pressed = 0;
      invalidate();
    }
    return vxfNotHandled;
  }
  if (action == vxPenDown) {
    m_pressed = 1;
    invalidate();
  } else if ((action == vxPenUp || action == vxPenCancel) && m_pressed) {
    m_pressed = 0;
    invalidate();
  }
  return vxfHandled;
}

// A selected colour shows the focus through the underline in draw, so the base focus is drawn only
// when that colour is unset (0xFFFF).
void CVXFGadgetURL::drawFocus(const VXRect& rect) {
  if (m_colourSelected != 0xFFFF) return;
  CVXFGadget::drawFocus(rect);
}

// Draws line by line: the font manager says how much of the text fits, and that piece is copied to
// a buffer so that it can be ended with a zero. The buffer holds the whole text, so any single
// line fits in it.
void CVXFGadgetURL::draw(const VXRect& r, UInt8 alpha) {
  if (!m_graphics || !m_fontManager || !m_graphics->isRectDirty(&r) || !hasText(m_txtToShow)) return;
  const char* text = m_txtToShow;
  const Int32 length = Int32(std::strlen(text));
  char* buffer = new (std::nothrow) char[size_t(length) + 1];
  if (!buffer) return;
  const Int16 lineHeight = Int16(m_graphics->getFontLineHeight(m_fontId));
  const Int16 fontHeight = Int16(m_fontManager->fontHeight(m_fontId));
  // Centres the whole block of lines in the rectangle, using the height found by measure.
  Int32 y = r.topLeft.y + (r.extent.y - Int32(m_textHeight)) / 2;
  Int32 pos = 0;
  while (pos < length) {
    const Int16 n = m_fontManager->lineLength(text, Int16(pos), r.extent.x, m_fontId, 0, nullptr);
    // A line that takes no characters would never advance pos, so the loop ends here.
    if (n < 1) break;
    const Int32 take = pos + n > length ? length - pos : n;
    if (m_showingLink) {
      m_graphics->flush();
      // Pressed wins over focused, and focused counts only when a selected colour is set.
      UInt16 colour = m_colourNormal;
      if (m_pressed) {
        colour = m_colourPressed;
      } else if (m_focused && m_colourSelected != 0xFFFF) {
        colour = m_colourSelected;
      }
      const Int16 t = lineHeight >= 24 ? 2 : 1;
      const Int32 tw = m_fontManager->textWidth(text + pos, m_fontId, UInt16(take));
      // The underline has to start where the text of this line does. In a rectangle 100 wide, a
      // line of 60 starts at 0 for alignment 0, at 20 for alignment 1 and at 40 for the others.
      Int32 ux = r.topLeft.x;
      if (m_alignment == 1) {
        ux = r.topLeft.x + (r.extent.x - tw) / 2;
      } else if (m_alignment != 0) {
        ux = r.topLeft.x + r.extent.x - tw;
      }
      m_graphics->fillRect(Int16(ux), Int16(y + lineHeight - t), Int16(tw), t, 0, 255, vxfExpandColour565(colour));
    }
    std::memcpy(buffer, text + pos, size_t(take));
    buffer[take] = 0;
    m_graphics->drawTextInBox(buffer, r.topLeft.x, Int16(y), r.extent.x, UInt16(m_alignment), m_fontId, alpha);
    y += fontHeight;
    // Stops when the next line would start below the rectangle, or when the font height would not
    // move y down.
    if (y > r.topLeft.y + r.extent.y || fontHeight <= 0) break;
    pos += take;
    // Drops the one space or newline at which the line broke, so the next line does not start with
    // it. Further spaces are kept.
    if (pos < length && (text[pos] == ' ' || text[pos] == '\n')) ++pos;
  }
  delete[] buffer;
}

VXStatus CVXFGadgetURL::serialise(VXDataNode* node) {
  const VXStatus status = CVXFGadget::serialise(node);
  if (status < 0) return status;
  node->exchangeCString("m_txtDisplay", &m_txtDisplay, nullptr, 0);
  node->exchangeCString("m_txtURL", &m_txtURL, nullptr, 0);
  node->exchangeCString("m_txtNoWeb", &m_txtNoWeb, nullptr, 0);
  // The shown text is written for readers of the archive; on reading it is
  // chosen again from the three texts, which may have just been replaced.
  char* shown = node->direction() == VXDataNode::kWrite ? copyOf(m_txtToShow) : nullptr;
  node->exchangeCString("m_txtToShow", &shown, nullptr, 0);
  // The gadget never keeps this string: it is the copy made for writing, or what the node handed
  // back on reading.
  delete[] shown;
  node->exchangeBool("m_showingLink", &m_showingLink, 0, 0);
  node->exchangeU16("m_colourNormal", &m_colourNormal, 0xFFFF, 0);
  node->exchangeU16("m_colourSelected", &m_colourSelected, 0xFFFF, 0);
  node->exchangeU16("m_colourPressed", &m_colourPressed, 0xFFFF, 0);
  if (node->direction() == VXDataNode::kRead) {
    // The exchange may have replaced the buffer this pointer borrowed. measure chooses again and
    // also sets m_showingLink from the address, over the value just read.
    m_txtToShow = nullptr;
    measure();
  }
  return vxErrNone;
}

// Passes the display text, the address and the no-web text in this fixed order, which reading and
// writing share. A null result on reading leaves the current text alone. An error ends the loop,
// with the earlier texts already replaced.
VXStatus CVXFGadgetURL::streamValue(VXFStateStream* stream) {
  if (!stream) return vxErrNone;
  char** slots[3] = {&m_txtDisplay, &m_txtURL, &m_txtNoWeb};
  for (int i = 0; i < 3; ++i) {
    char* text = nullptr;
    const VXStatus status = vxfStreamGadgetText(stream, *slots[i], &text);
    if (status < 0) return status;
    if (isReading(stream) && text) replaceText(slots[i], text);
    delete[] text;
  }
  return vxErrNone;
}

// The texts come before the base state in the stream, so both directions must keep this order.
VXStatus CVXFGadgetURL::streamState(VXFStateStream* stream) {
  const VXStatus status = streamValue(stream);
  if (status < 0) return status;
  const VXStatus base = CVXFGadget::streamState(stream);
  return base < 0 ? base : VXStatus(vxErrNone);
}

CVXFGadget* CVXFGadgetURL::clone(CVXFObject* newParent, UInt16 idOffset, CVXFGadget* target) {
  // A given target is filled in place and must really be a CVXFGadgetURL, as the cast does not
  // check.
  CVXFGadgetURL* copy = target ? static_cast<CVXFGadgetURL*>(target) : new (std::nothrow) CVXFGadgetURL();
  if (!copy) return nullptr;
  copyBaseFields(copy);
  copy->m_pressed = m_pressed;
  copy->m_colourNormal = m_colourNormal;
  copy->m_colourSelected = m_colourSelected;
  copy->m_colourPressed = m_colourPressed;
  copy->m_requestedWidth = m_requestedWidth;
  copy->m_fontId = m_fontId;
  copy->m_textHeight = m_textHeight;
  cloneBase(newParent, idOffset, copy);
  // The texts go last: each setter makes its own copy, so the two gadgets share no buffer, and
  // measures with the width and font copied above.
  copy->setDisplayText(m_txtDisplay);
  copy->setURL(m_txtURL);
  copy->setNoWebText(m_txtNoWeb);
  return copy;
}

// Returns the record length used, or 0 when the record is too short or its header cannot be read.
UInt32 vxfCreateURLGadget(CVXFGadgetHandler* handler, VXByteReader& record, UInt16 padding, UInt16 focusColour,
                          UInt8 focusAlpha) {
  const UInt32 length = vxfGadgetRecordLength(vxfGadgetURL);
  if (!record.has(length)) return 0;
  VXFGadgetParams params = vxfMakeGadgetParams(padding, focusColour, focusAlpha);
  if (!handler->readGadgetHeader(record, &params)) return 0;
  const VXFRecordScale scale = handler->recordScale();
  VXFURLFields& f = params.typeFields.url;
  const UInt16 width = record.u16();
  // 0xFFFF is a marker that measure tests for, so it must pass through unscaled.
  f.width = width == 0xFFFF ? width : UInt16(vxfLayoutValue(scale.table, width));
  f.fontId = record.u16();
  UInt16* colours[3] = {&f.colourNormal, &f.colourSelected, &f.colourPressed};
  for (UInt16* colour : colours) {
    const UInt8 red = record.u8();
    const UInt8 green = record.u8();
    const UInt8 blue = record.u8();
    *colour = CVXFGraphics::makeColour565(red, green, blue);
  }
  const UInt16 displayId = record.u16();
  const UInt16 urlId = record.u16();
  const UInt16 noWebId = record.u16();
  // Checked before any string is loaded, so this return has nothing to free.
  if (!record.ok()) return 0;
  f.displayText = displayId == 0xFFFF ? nullptr : vxfLoadGadgetString(handler->m_resources, displayId);
  f.url = urlId == 0xFFFF ? nullptr : vxfLoadGadgetString(handler->m_resources, urlId);
  f.noWebText = noWebId == 0xFFFF ? nullptr : vxfLoadGadgetString(handler->m_resources, noWebId);
  CVXFGadgetURL* link = new (std::nothrow) CVXFGadgetURL(handler);
  if (link) handler->addGadget(&params, link);
  // The gadget's setters copy the texts, so the loaded strings still belong to this function, also
  // when no gadget could be made.
  delete[] f.displayText;
  delete[] f.url;
  delete[] f.noWebText;
  return length;
}

// The stored fields after the record header, in the order the creator reads
// them.
namespace {
const VXFRecordField kURLFields[] = {
    {"width", vxfFieldEntry, 1, 0xFFFF, 0},
    {"font", vxfFieldU16, 1, 0xFFFF, 0},
    {"colour", vxfFieldColour, 1, 0, 0},
    {"selectedColour", vxfFieldColour, 1, 0, 0},
    {"pressedColour", vxfFieldColour, 1, 0, 0},
    {"text", vxfFieldU16, 1, 0xFFFF, 0},
    {"url", vxfFieldU16, 1, 0xFFFF, 0},
    {"noWebText", vxfFieldU16, 1, 0xFFFF, 0},
};
}  // namespace

const VXFRecordLayout vxfURLRecordLayout = vxfRecordLayout("link", vxfGadgetURL, kURLFields);
