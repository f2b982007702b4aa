/*
 * Breaks a text into lines that fit a width, sizes the gadget around them and draws them one below
 * the other. Changes of text, font or wrap width end in measure(), which turns the requested sizes
 * into real ones and allocates the line buffer that draw() copies each line into. The stream
 * functions save and restore the text ahead of the base state, and the creator builds a label from
 * a resource record and adds it to its handler.
 */
#include "VXF/gadgets/vxf_gadget_label.h"

#include <cstring>
#include <new>

#include "KOR/vx_byte_reader.h"
#include "KOR/vx_data_node.h"
#include "VXF/vxf_font_manager.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_state_stream.h"
#include "VXF/vxf_record_layout.h"

CVXFGadgetLabel::CVXFGadgetLabel() { setup(); }

CVXFGadgetLabel::CVXFGadgetLabel(CVXFObject* parent) : CVXFGadget(parent) { setup(); }

void CVXFGadgetLabel::setup() {
  setKind(vxfKindGadget, this);
  setName("gdtLbl");
}

CVXFGadgetLabel::~CVXFGadgetLabel() { freeLineBuffer(); }

void CVXFGadgetLabel::freeLineBuffer() {
  delete[] m_lineBuffer;
  m_lineBuffer = nullptr;
  m_lineBufferSize = 0;
}

VXStatus CVXFGadgetLabel::serialise(VXDataNode* node) {
  const VXStatus status = CVXFGadget::serialise(node);
  if (status < 0) return status;
  node->exchangeCString("m_pText", &m_pText, nullptr, 0);
  return vxErrNone;
}

VXStatus vxfStreamGadgetText(VXFStateStream* stream, const char* current, char** text) {
  *text = nullptr;
  const bool reading = stream->m_mode == vxfStreamReadMemory || stream->m_mode == vxfStreamReadDatabase;
  // Starts at 0 when reading, so a length the stream does not fill in counts as no text.
  UInt16 length = current && !reading ? UInt16(std::strlen(current) + 1) : 0;
  VXStatus status = stream->fieldU16(&length, 1, 1);
  if (status < 0) return status;
  if (length == 0) return vxErrNone;
  if (!reading) return stream->fieldString16(length, const_cast<char*>(current), 1);
  char* buffer = new (std::nothrow) char[length];
  if (!buffer) {
    // The characters are passed so that what follows is still found.
    stream->m_position += UInt32(length) * 2;
    return vxErrNone;
  }
  status = stream->fieldString16(length, buffer, 1);
  if (status < 0) {
    delete[] buffer;
    return status;
  }
  // Terminated here whatever the stream held; length is at least 1, so the index is valid.
  buffer[length - 1] = 0;
  *text = buffer;
  return vxErrNone;
}

VXStatus CVXFGadgetLabel::streamValue(VXFStateStream* stream) {
  if (!stream) return vxErrNone;
  char* text = nullptr;
  const VXStatus status = vxfStreamGadgetText(stream, m_pText, &text);
  if (status < 0) return status;
  const bool reading = stream->m_mode == vxfStreamReadMemory || stream->m_mode == vxfStreamReadDatabase;
  if (!reading) {
    // Writing sets the label's own text again, through a copy so that setText() is not handed the
    // very buffer it changes. The copy is deleted at once, so setText() must not keep the pointer.
    char* same = m_pText ? new (std::nothrow) char[std::strlen(m_pText) + 1] : nullptr;
    if (same) std::strcpy(same, m_pText);
    setText(same);
    delete[] same;
  } else if (text) {
    setText(text);
  }
  delete[] text;
  return vxErrNone;
}

VXStatus CVXFGadgetLabel::streamState(VXFStateStream* stream) {
  const VXStatus status = streamValue(stream);
  if (status < 0) return status;
  // Reading and writing share this order, text first and base fields after it; changing it would
  // make states already saved unreadable.
  const VXStatus base = CVXFGadget::streamState(stream);
  return base < 0 ? base : VXStatus(vxErrNone);
}

VXStatus CVXFGadgetLabel::init(const VXFGadgetParams* params) {
  const VXStatus status = CVXFGadget::init(params);
  if (status < 0) return status;
  if (params) {
    m_id = params->id;
    m_hAnchor = params->hAnchor;
    m_vAnchor = params->vAnchor;
    m_alignment = params->alignment;
    m_requestedWidth = params->typeFields.label.width;
    m_requestedHeight = params->typeFields.label.height;
    m_fontId = params->typeFields.label.fontId;
    // Set last, because setText() measures at once and measure() reads the anchors, alignment,
    // sizes and font assigned above.
    setText(params->typeFields.label.text);
  }
  layout();
  return vxErrNone;
}

void CVXFGadgetLabel::measure() {
  m_w = Int16(m_requestedWidth);
  m_h = Int16(m_requestedHeight);
  CVXFGadgetHandler* handler = m_parentHandler ? m_parentHandler : m_rootHandler;
  VXRect content = {{0, 0}, {0, 0}};
  if (handler) handler->getContentRect(&content);
  if (m_requestedHeight == 0xFFFF) {
    // Without a known room, or in a handler that grows with its content, the largest Int16 serves
    // as no limit; the text height replaces it below.
    if (content.extent.y == 0 || !handler || handler->isAutoHeight()) {
      m_h = 32767;
    } else {
      m_h = Int16(content.extent.y - m_vAnchor.position);
    }
  }
  const Int16 p = m_hAnchor.position;
  // The anchor is the left edge, centre or right edge of the text, and the width is what fits on
  // that side. In a content width of 200 with the anchor at 60, left gives 140, centred 2 * 60 =
  // 120 and right 60. Centred at 150 the right edge is nearer, so it gives 2 * 50 = 100.
  if (m_requestedWidth == 0xFFFF) {
    const Int16 w = content.extent.x;
    if (m_alignment == 2) {
      m_w = p;
    } else if (m_alignment == 1) {
      m_w = Int16(w / 2 > p ? 2 * p : 2 * (w - p));
    } else {
      m_w = Int16(w - p);
    }
  }
  freeLineBuffer();
  if (m_pText && m_pText[0] && m_fontManager) {
    VXRect size = {{0, 0}, {0, 0}};
    UInt16 longest = 0;
    // The first pass wraps at the room available and narrows m_w to the width the lines really
    // take. The second measures again at that width, so height and longest line match what is
    // drawn.
    m_fontManager->measureWrapped(m_pText, m_fontId, m_w, &size, &longest, nullptr, 0xFFFF);
    m_w = size.extent.x;
    m_fontManager->measureWrapped(m_pText, m_fontId, m_w, &size, &longest, nullptr, 0xFFFF);
    m_textHeight = UInt16(size.extent.y);
    m_lineBuffer = new (std::nothrow) char[UInt32(longest) + 1];
    if (m_lineBuffer) m_lineBufferSize = UInt16(longest + 1);
  } else if (!m_pText || !m_pText[0]) {
    m_h = 0;
    m_textHeight = 0;
  } else {
    m_textHeight = 0;
  }
  // In a scrolling handler the label keeps its full text height. Elsewhere the text is capped to
  // the box: 60 of text in a requested height of 40 counts as 40, while with 0xFFFF and a room of
  // 100 the box shrinks to 60.
  if (handler && handler->isAutoHeight() && handler->isInScrollingHandler()) {
    m_h = Int16(m_textHeight);
  } else {
    if (Int32(m_textHeight) > m_h) m_textHeight = UInt16(m_h < 0 ? 0 : m_h);
    if (m_requestedHeight == 0xFFFF) m_h = Int16(m_textHeight);
  }
  placeByAlignment();
}

void CVXFGadgetLabel::layout() {
  CVXFGadget::layout();
  measure();
  placeByAlignment();
}

void CVXFGadgetLabel::setValue(UInt32 value) {
  char* text = loadString(UInt16(value & 0xFFFF));
  setText(text);
  delete[] text;
}

void CVXFGadgetLabel::setText(const char* text) {
  // Marked before and after, since measuring can move or resize the label and both the old and the
  // new area need a redraw.
  invalidate();
  CVXFGadget::setText(text);
  measure();
  invalidate();
}

void CVXFGadgetLabel::replaceTextToken(const char* token, const char* value) {
  invalidate();
  CVXFGadget::replaceTextToken(token, value);
  measure();
  invalidate();
}

void CVXFGadgetLabel::setFont(UInt16 fontId) {
  invalidate();
  m_fontId = fontId;
  measure();
  invalidate();
}

void CVXFGadgetLabel::setWrapWidth(UInt16 width) {
  m_requestedWidth = width;
  measure();
}

void CVXFGadgetLabel::draw(const VXRect& r, UInt8 alpha) {
  // 255 means the label has no alpha of its own and follows the caller's.
  const UInt16 textAlpha = m_textAlpha == 255 ? alpha : m_textAlpha;
  if (!m_pText || !m_pText[0] || !m_lineBuffer || !m_fontManager || !m_graphics) return;
  // Centres the text block vertically: 30 of text in a rectangle 50 high starts 10 below its top.
  Int32 y = r.topLeft.y + (r.extent.y - Int32(m_textHeight)) / 2;
  const Int16 lineHeight = Int16(m_graphics->getFontLineHeight(m_fontId));
  const Int32 length = Int32(std::strlen(m_pText));
  Int32 pos = 0;
  while (pos < length) {
    const Int16 n = m_fontManager->lineLength(m_pText, Int16(pos), r.extent.x, m_fontId, 0, nullptr);
    if (n < 1) break;
    // The buffer was sized for the wrap at m_w; a rectangle of another width can give longer
    // lines, so it grows here.
    if (m_lineBufferSize <= n) {
      char* bigger = new (std::nothrow) char[UInt32(n) + 1];
      // Without room for the line nothing more can be drawn.
      if (!bigger) return;
      delete[] m_lineBuffer;
      m_lineBuffer = bigger;
      m_lineBufferSize = UInt16(n + 1);
    }
    const Int32 take = pos + n > length ? length - pos : n;
    std::memcpy(m_lineBuffer, m_pText + pos, size_t(take));
    m_lineBuffer[take] = 0;
    m_graphics->drawTextInBox(m_lineBuffer, r.topLeft.x, Int16(y), r.extent.x, UInt16(m_alignment), m_fontId,
                              textAlpha);
    y += lineHeight;
    if (y > r.topLeft.y + r.extent.y) break;
    pos += take;
    while (pos < length && m_pText[pos] == ' ') ++pos;
    // One line break at most is skipped, so a second one is left for the next round.
    if (pos < length && m_pText[pos] == '\n') ++pos;
    // A font without height would never leave the rectangle.
    if (lineHeight <= 0) break;
  }
}

CVXFGadget* CVXFGadgetLabel::clone(CVXFObject* newParent, UInt16 idOffset, CVXFGadget* target) {
  CVXFGadgetLabel* copy = target ? static_cast<CVXFGadgetLabel*>(target) : new (std::nothrow) CVXFGadgetLabel();
  if (!copy) return nullptr;
  copyBaseFields(copy);
  copy->m_requestedWidth = m_requestedWidth;
  copy->m_requestedHeight = m_requestedHeight;
  copy->m_textHeight = m_textHeight;
  copy->m_fontId = m_fontId;
  copy->m_textAlpha = m_textAlpha;
  cloneBase(newParent, idOffset, copy);
  // The line buffer is not shared: measure() allocates one for the copy from its own text and
  // font.
  copy->freeLineBuffer();
  copy->measure();
  return copy;
}

UInt32 vxfCreateLabelGadget(CVXFGadgetHandler* handler, VXByteReader& record, UInt16 padding,
                            UInt16 focusColour, UInt8 focusAlpha) {
  const UInt32 length = vxfGadgetRecordLength(vxfGadgetLabel);
  if (!record.has(length)) return 0;
  // Taken before the header is read, which moves the position; bytes 3 and 8 of the header are
  // needed for the sizes below.
  const UInt8* bytes = record.data() + record.position();
  VXFGadgetParams params = vxfMakeGadgetParams(padding, focusColour, focusAlpha);
  if (!handler->readGadgetHeader(record, &params)) return 0;
  const VXFRecordScale scale = handler->recordScale();
  VXFLabelFields& f = params.typeFields.label;
  const UInt16 stringId = record.u16();
  f.width = vxfResolveGadgetSize(record.u16(), bytes[3], scale.width, scale.table, true);
  f.height = vxfResolveGadgetSize(record.u16(), bytes[8], scale.height, scale.table, false);
  f.fontId = record.u16();
  f.text = vxfLoadGadgetString(handler->m_resources, stringId);
  CVXFGadgetLabel* label = new (std::nothrow) CVXFGadgetLabel(handler);
  if (label) handler->addGadget(&params, label);
  delete[] f.text;
  // Returned even when no label could be allocated, so the caller still finds the next record.
  return length;
}

// The stored fields after the record header, in the order the creator reads
// them.
namespace {
const VXFRecordField kLabelFields[] = {
    {"text", vxfFieldU16, 1, 0xFFFF, 0},
    {"width", vxfFieldWideWidth, 1, 0xFFFF, 0},
    {"height", vxfFieldHeight, 1, 0xFFFF, 0},
    {"font", vxfFieldU16, 1, 0xFFFF, 0},
};
}  // namespace

const VXFRecordLayout vxfLabelRecordLayout = vxfRecordLayout("label", vxfGadgetLabel, kLabelFields);
