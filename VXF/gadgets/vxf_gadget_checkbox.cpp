/*
 * Builds a checkbox, radio button or sliding switch from a resource record, lays it out, and turns
 * pen and Enter input into state changes and form events. The creator fills the parameters, and
 * init() copies them before the text and layout are measured. measure() sets the positions that
 * draw() and the switch's pen test use, so it runs again after a change of text, layout or copy.
 * Input ends in toggle(), which changes the state or hands the choice to the radio group, then
 * posts the event. For a switch, toggle() and slideBack() set the slide that update() runs down to
 * zero, while draw() adds the current offset to the strip's resting place.
 */
#include "VXF/gadgets/vxf_gadget_checkbox.h"

#include <cstring>
#include <new>

#include "KOR/vx_byte_reader.h"
#include "KOR/vx_data_node.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_font_manager.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/gadgets/vxf_gadget_label.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_metrics.h"
#include "VXF/vxf_state_stream.h"
#include "VXF/vxf_record_layout.h"

namespace {

// A full slide lasts this many hundredths.
constexpr Int32 kSlideTime = 20;
// A press that moves no further than this is a tap.
constexpr Int32 kTapSlop = 5;

Int32 absValue(Int32 v) { return v < 0 ? -v : v; }

bool isReading(const VXFStateStream* stream) {
  return stream->m_mode == vxfStreamReadMemory || stream->m_mode == vxfStreamReadDatabase;
}

}  // namespace

CVXFGadgetCheckbox::CVXFGadgetCheckbox() { setup(); }

CVXFGadgetCheckbox::CVXFGadgetCheckbox(CVXFObject* parent) : CVXFGadget(parent) { setup(); }

void CVXFGadgetCheckbox::setup() {
  setKind(vxfKindGadget, this);
  setName("gdtChkBox");
  m_focusable = 1;
}

CVXFGadgetCheckbox::~CVXFGadgetCheckbox() { freeLineBuffer(); }

void CVXFGadgetCheckbox::freeLineBuffer() {
  delete[] m_lineBuffer;
  m_lineBuffer = nullptr;
  m_lineBufferSize = 0;
}

// An unset id (0xFFFF) or a missing graphics object counts as width 0, so the layout sums need no
// special case for an absent image.
Int16 CVXFGadgetCheckbox::blobWidth(UInt16 id) const {
  return id != 0xFFFF && m_graphics ? m_graphics->getBlobWidth(id) : Int16(0);
}

Int16 CVXFGadgetCheckbox::blobHeight(UInt16 id) const {
  return id != 0xFFFF && m_graphics ? m_graphics->getBlobHeight(id) : Int16(0);
}

void CVXFGadgetCheckbox::keepFramesFast() {
  if (m_app) m_app->m_fastFrameCount = 0;
}

VXStatus CVXFGadgetCheckbox::serialise(VXDataNode* node) {
  const VXStatus status = CVXFGadget::serialise(node);
  if (status < 0) return status;
  node->exchangeCString("m_pText", &m_pText, nullptr, 0);
  // The value passes through a signed copy and is stored back afterwards, so the same lines serve
  // both reading and writing.
  Int32 value = Int32(m_value);
  node->exchangeI32("m_value", &value, 0, 0);
  m_value = UInt32(value);
  return vxErrNone;
}

// A null stream is accepted and changes nothing. The text goes back through setText() only when
// reading, so a restored gadget is measured again. The temporary text belongs to this method and
// is released here.
VXStatus CVXFGadgetCheckbox::streamValue(VXFStateStream* stream) {
  if (!stream) return vxErrNone;
  VXStatus status = stream->fieldU32(&m_value, 1, 1);
  if (status < 0) return status;
  char* text = nullptr;
  status = vxfStreamGadgetText(stream, m_pText, &text);
  if (status < 0) return status;
  if (isReading(stream) && text) setText(text);
  delete[] text;
  return vxErrNone;
}

VXStatus CVXFGadgetCheckbox::streamState(VXFStateStream* stream) {
  const VXStatus status = streamValue(stream);
  if (status < 0) return status;
  const VXStatus base = CVXFGadget::streamState(stream);
  return base < 0 ? base : VXStatus(vxErrNone);
}

// The fields are copied before setText(), because that call measures with the images, font, gap
// and requested size. layout() then measures again after the base layout, and the slide is cleared
// last so that the gadget starts at rest.
VXStatus CVXFGadgetCheckbox::init(const VXFGadgetParams* params) {
  const VXStatus status = CVXFGadget::init(params);
  if (status < 0) return status;
  const char* text = nullptr;
  if (params) {
    copyCommonParams(*params);
    const VXFCheckboxFields& f = params->typeFields.checkbox;
    m_groupId = f.groupId;
    for (int i = 0; i < 4; ++i) m_images[i] = f.images[i];
    m_alpha = f.alpha;
    m_origAlpha = f.origAlpha;
    m_requestedWidth = f.width;
    m_requestedHeight = f.height;
    m_gap = f.gap;
    m_fontId = f.fontId;
    m_flags = f.flags;
    text = f.text;
  }
  setText(text);
  layout();
  m_dragging = 0;
  m_slideDistance = 0;
  m_slideTime = 0;
  m_slideOffset = 0;
  m_pressX = 0xFFFF;
  m_pressY = 0xFFFF;
  return vxErrNone;
}

void CVXFGadgetCheckbox::postChange() {
  CVXFGadgetHandler* handler = enclosingHandler();
  if (!handler) return;
  VXFGadgetEvent event;
  event.id = m_id;
  event.kind = vxfGadgetCheckbox;
  event.groupId = m_groupId;
  event.checked = UInt8(m_value);
  handler->postGadgetEvent(event);
}

// A radio button that is off asks the root handler, or else the enclosing one, to select it in its
// group, and does not set m_value itself. One that is already on keeps its state. The event is
// posted on both paths, with the value as it stands afterwards.
void CVXFGadgetCheckbox::toggle() {
  if (m_groupId != 0xFFFF) {
    if (m_value == 0) {
      CVXFGadgetHandler* root = m_rootHandler ? m_rootHandler : enclosingHandler();
      if (root) root->selectInGroup(m_groupId, m_id);
      invalidate();
    }
  } else {
    if (isSwitch()) {
      // The resting place moves when the value flips, so the offset is rebased to keep the strip
      // where it is on screen. With a frame of 40 and a strip of 60, d is -20. A checked strip
      // dragged by -15 stands at -15; after the flip it rests at -20 with offset 20 - 15 = 5,
      // which is still -15.
      const Int16 d = Int16(blobWidth(m_images[0]) - blobWidth(m_images[1]));
      const Int32 o = absValue(m_slideOffset);
      if (m_value == 1) {
        m_slideDistance = Int16(-d);
        m_slideOffset = Int16(-d - o);
      } else {
        m_slideDistance = d;
        m_slideOffset = Int16(d + o);
      }
      // The time left is in proportion to the distance left: offset 5 of 20 gives 5 * 20 / 20 = 5
      // hundredths. Equal image widths give distance 0, and a remainder that rounds to 0 drops the
      // offset, so the strip does not stay short of its place.
      m_slideTime = m_slideDistance != 0 ? Int16(Int32(m_slideOffset) * kSlideTime / m_slideDistance) : Int16(0);
      if (m_slideTime == 0) m_slideOffset = 0;
    }
    m_value = m_value == 0 ? 1 : 0;
    invalidate();
  }
  postChange();
}

// The state is unchanged, so the offset left by the drag is already relative to the right resting
// place; only distance and time are needed. With a frame of 40 and a strip of 60, a checked strip
// at offset -5 has distance -20 and 5 hundredths to go.
void CVXFGadgetCheckbox::slideBack() {
  const Int16 w = blobWidth(m_images[0]);
  const Int16 s = blobWidth(m_images[1]);
  m_slideDistance = m_value == 1 ? Int16(w - s) : Int16(s - w);
  m_slideTime = m_slideDistance != 0 ? Int16(Int32(m_slideOffset) * kSlideTime / m_slideDistance) : Int16(0);
  if (m_slideTime == 0) m_slideOffset = 0;
}

VXFEventResult CVXFGadgetCheckbox::handleKey(UInt16 key, UInt8) {
  if (key != vxKeyEnter) return vxfNotHandled;
  toggle();
  return vxfHandled;
}

// Coordinates on the far edges count as inside. A box toggles on a release inside after a press
// inside; leaving it drops the press, and coming back does not restore it. A switch keeps its
// press outside the gadget, so a drag may run past the edge.
VXFEventResult CVXFGadgetCheckbox::handlePen(UInt32 action, Int16 x, Int16 y) {
  if (m_alpha == 0) return vxfNotHandled;
  const bool inside = x >= m_x && x <= m_x + m_w && y >= m_y && y <= m_y + m_h;
  if (action == vxPenDown && inside) {
    m_pressed = 1;
    if (isSwitch()) {
      m_pressX = UInt16(x);
      m_pressY = UInt16(y);
      keepFramesFast();
    }
    return vxfHandled;
  }
  if (isSwitch()) return switchPen(action, x, y, inside);
  if (inside) {
    if (action == vxPenUp && m_pressed) {
      m_pressed = 0;
      toggle();
    } else if (action == vxPenCancel && m_pressed) {
      m_pressed = 0;
      invalidate();
    }
    return vxfHandled;
  }
  m_pressed = 0;
  return vxfNotHandled;
}

VXFEventResult CVXFGadgetCheckbox::switchPen(UInt32 action, Int16 x, Int16 y, bool) {
  if (!m_pressed) return vxfNotHandled;
  const Int32 w = blobWidth(m_images[0]);
  const Int32 s = blobWidth(m_images[1]);
  const Int32 d = absValue(w - s);
  const Int32 left = Int32(m_x) + m_boxX;
  const Int32 middle = left + w / 2;
  // The press is stored unsigned and cast back through Int16, so negative coordinates survive: -3
  // is held as 65533 and becomes -3 again.
  const Int32 pressX = Int16(m_pressX);
  const Int32 pressY = Int16(m_pressY);
  const bool moved = absValue(x - pressX) > kTapSlop || absValue(y - pressY) > kTapSlop;
  if (action == vxPenMove) {
    keepFramesFast();
    if (!m_dragging) {
      // A drag starts only if the press was on the half where the knob rests: the right half when
      // checked, the left half otherwise. Until the pen has also moved more than the slop, moves
      // are reported as not handled.
      const bool onKnob = m_value == 1 ? (pressX >= middle && pressX <= middle + w / 2)
                                       : (pressX >= left && pressX <= middle);
      if (!moved || !onKnob) return vxfNotHandled;
      m_dragging = 1;
    }
    // The offset is limited to the travel between the two resting places. With a travel of 20, a
    // checked strip accepts -20 to 0 and an unchecked one 0 to 20, so a pull of -35 from checked
    // stops at -20.
    Int32 offset = Int32(x) - pressX;
    if (m_value == 1) {
      offset = offset < -d ? -d : (offset > 0 ? 0 : offset);
    } else {
      offset = offset < 0 ? 0 : (offset > d ? d : offset);
    }
    m_slideOffset = Int16(offset);
    invalidate();
    return vxfHandled;
  }
  if (action == vxPenUp || action == vxPenCancel) {
    if (action == vxPenUp && !m_dragging) {
      // A tap counts only if the press was within the frame's width, so pressing the text does not
      // flip a switch. The movement is judged at release, so a pen that wandered off and came back
      // without starting a drag is still a tap.
      if (!moved && pressX >= left && pressX <= left + w) toggle();
    } else if (m_dragging) {
      // The side of the middle on which the pen is lifted decides. With the frame at 100 and 40
      // wide, the middle is 120: a checked switch released at 119 flips, while at 120 it slides
      // back. A cancelled drag always slides back.
      const bool keep = action == vxPenCancel || (m_value == 1 ? x >= middle : x <= middle);
      if (keep) {
        slideBack();
      } else {
        toggle();
      }
      m_dragging = 0;
    }
    keepFramesFast();
    // update() holds the slide while the gadget is pressed, so clearing this lets the slide set up
    // above begin.
    m_pressed = 0;
    m_pressX = 0xFFFF;
    m_pressY = 0xFFFF;
    invalidate();
    return vxfHandled;
  }
  m_pressed = 0;
  return vxfNotHandled;
}

// The offset is worked out from the whole distance and the time left instead of being reduced step
// by step, so rounding does not add up. With distance -20 and time 20, a step of 5 leaves 15 and
// an offset of -20 * 15 / 20 = -15.
void CVXFGadgetCheckbox::update() {
  if (m_pressed || !isSwitch() || m_slideTime == 0) return;
  keepFramesFast();
  invalidate();
  // Without a frame clock the strip goes to its place at once.
  const Int32 step = m_app && m_app->m_metrics ? Int32(m_app->m_metrics->clampValue(0, 100)) : kSlideTime;
  const Int32 left = Int32(m_slideTime) - step;
  if (left > 0) {
    m_slideTime = Int16(left);
    m_slideOffset = Int16(Int32(m_slideDistance) * left / kSlideTime);
  } else {
    m_slideTime = 0;
    m_slideOffset = 0;
    m_slideDistance = 0;
  }
}

// Works out size and inner positions from the images, text, gap and padding. The enclosing handler
// supplies the content width when no width was requested, so the gadget must be under its parent
// by then. The redraw is requested both before and after the size and place change.
void CVXFGadgetCheckbox::measure() {
  invalidate();
  const Int16 w0 = blobWidth(m_images[0]);
  m_textX = 0;
  m_w = w0;
  m_h = m_requestedHeight == 0xFFFF ? blobHeight(m_images[0]) : Int16(m_requestedHeight);
  m_boxX = m_padding;
  m_textW = 0;
  m_textH = 0;
  freeLineBuffer();
  if (m_pText && m_pText[0]) {
    Int32 c = m_requestedWidth;
    if (m_requestedWidth == 0xFFFF) {
      CVXFGadgetHandler* handler = enclosingHandler();
      VXRect content = {{0, 0}, {0, 0}};
      if (handler) handler->getContentRect(&content);
      const Int32 room = content.extent.x;
      const Int32 p = m_hAnchor.position;
      // Without a requested width, the room for box and text depends on the anchor: the space
      // before it for alignment 2, the distance to the nearer edge for 1, and the space after it
      // otherwise. In a content width of 320 with the anchor at 20, the last case gives 300; a gap
      // of 8 and a box of 24 leave 268 for the text.
      if (m_alignment == 2) {
        c = p;
      } else if (m_alignment == 1) {
        c = room / 2 > p ? p : room - p;
      } else {
        c = room - p;
      }
    }
    const Int32 column = c - m_gap - w0;
    VXRect size = {{0, 0}, {0, 0}};
    UInt16 longest = 0;
    if (m_fontManager) {
      m_fontManager->measureWrapped(m_pText, m_fontId, Int16(column), &size, &longest, nullptr, 0xFFFF);
    }
    m_textW = m_requestedWidth != 0xFFFF
                  ? Int16(column)
                  : Int16(size.extent.x + (m_fontManager ? m_fontManager->letterSpacing(m_fontId) : 0));
    m_textH = size.extent.y;
    if (m_requestedHeight != 0xFFFF && Int32(m_requestedHeight) < m_textH) m_textH = Int16(m_requestedHeight);
    if (m_textH > m_h) m_h = m_textH;
    // One more character than the longest line is reserved for the closing zero. If the allocation
    // fails, the pointer stays null and draw() leaves the text out.
    m_lineBuffer = new (std::nothrow) char[UInt32(longest) + 1];
    if (m_lineBuffer) m_lineBufferSize = UInt16(longest + 1);
  }
  m_textX = m_padding;
  if (isSwitch()) {
    // A switch has its frame at the right end of the requested width: 200 with a frame of 40 puts
    // it at 160. Other checkboxes are as wide as image, text and gap together.
    m_boxX = Int16(m_requestedWidth - w0);
    m_w = Int16(m_requestedWidth);
  } else {
    m_w = Int16(w0 + m_textW + m_gap);
  }
  m_w = Int16(m_w + 2 * m_padding);
  m_h = Int16(m_h + 2 * m_padding);
  // Both parts are centred in the height that already includes the padding: a height of 40 with an
  // image of 24 gives 8.
  m_boxY = Int16((m_h - blobHeight(m_images[0])) / 2);
  m_textY = Int16((m_h - m_textH) / 2);
  placeByAlignment();
  invalidate();
}

void CVXFGadgetCheckbox::layout() {
  CVXFGadget::layout();
  measure();
}

void CVXFGadgetCheckbox::setEnabled(UInt8 enabled) {
  m_enabled = enabled;
  invalidate();
}

void CVXFGadgetCheckbox::setText(const char* text) {
  CVXFGadget::setText(text);
  measure();
  invalidate();
}

void CVXFGadgetCheckbox::replaceTokenAndMeasure(const char* token, const char* value) {
  CVXFGadget::replaceTextToken(token, value);
  measure();
  invalidate();
}

// Unlike setEnabled(), this does not ask for a redraw.
void CVXFGadgetCheckbox::setAlpha(UInt8 alpha) {
  m_alpha = alpha;
  m_origAlpha = alpha;
}

void CVXFGadgetCheckbox::getBoxRect(UInt16 out[4]) {
  if (!out) return;
  const UInt16 image = m_value == 1 ? m_images[1] : m_images[0];
  out[0] = UInt16(m_boxX);
  out[1] = UInt16(m_boxY);
  out[2] = UInt16(blobWidth(image));
  out[3] = UInt16(blobHeight(image));
}

// Nothing is measured here, so images of another size need a measure() or layout() afterwards.
void CVXFGadgetCheckbox::setImages(UInt16 image0, UInt16 image1, UInt16 image2, UInt16 image3) {
  m_images[0] = image0;
  m_images[1] = image1;
  m_images[2] = image2;
  m_images[3] = image3;
}

// The base focus mark is drawn only when the third image is unset.
void CVXFGadgetCheckbox::drawFocus(const VXRect& rect) {
  if (m_images[2] != 0xFFFF) return;
  CVXFGadget::drawFocus(rect);
}

void CVXFGadgetCheckbox::draw(const VXRect& r, UInt8 alpha) {
  if (!m_graphics) return;
  Int32 own = m_alpha;
  if (!m_enabled && own > 100) own = 100;
  // The two alphas combine by adding what each lacks from 255: 200 with an own alpha of 100 gives
  // 45. A disabled gadget is held to 100 first, and the sum is clamped because two low values
  // would go below 0.
  Int32 a = Int32(alpha) + own - 255;
  a = a < 0 ? 0 : (a > 255 ? 255 : a);
  if (!isSwitch()) {
    const UInt16 image = m_value == 1 ? m_images[1] : m_images[0];
    if (image != 0xFFFF) {
      // For a plain box, m_boxX counts from the right edge, which puts the image after the text:
      // width 100, padding 4 and image 24 give x = 72.
      m_graphics->drawBlob(image, Int16(r.topLeft.x + r.extent.x - m_boxX - blobWidth(image)),
                           Int16(r.topLeft.y + m_boxY), 0, UInt16(a));
    }
  } else {
    const Int16 fx = Int16(r.topLeft.x + m_boxX);
    const Int16 fy = Int16(r.topLeft.y + m_boxY);
    const Int16 fw = blobWidth(m_images[0]);
    const Int16 fh = blobHeight(m_images[0]);
    if (m_graphics->isRectDirty(fx, fy, fw, fh)) {
      // The clip must cover just the strip and the frame, so drawing is flushed before the clip is
      // set and again before it is removed. The strip goes first, cut to the frame's size, and the
      // frame is laid over it.
      m_graphics->flush();
      m_graphics->pushClipRect(fx, fy, fw, fh);
      // A checked strip rests at the frame's left edge. An unchecked one rests with the right
      // edges aligned, so a frame of 40 and a strip of 60 give -20.
      const Int32 rest = m_value == 1 ? 0 : fw - blobWidth(m_images[1]);
      if (m_images[1] != 0xFFFF) m_graphics->drawBlob(m_images[1], Int16(fx + rest + m_slideOffset), fy, 0, UInt16(a));
      if (a != 0 && m_images[0] != 0xFFFF) m_graphics->drawBlob(m_images[0], fx, fy, 0, 255);
      m_graphics->flush();
      m_graphics->popClipRect();
    }
  }
  if (!m_pText || !m_pText[0] || !m_lineBuffer || !m_fontManager) return;
  const Int16 lineHeight = Int16(m_graphics->getFontLineHeight(m_fontId));
  const Int32 length = Int32(std::strlen(m_pText));
  Int32 y = r.topLeft.y + m_textY;
  Int32 pos = 0;
  while (pos < length) {
    const Int16 n = m_fontManager->lineLength(m_pText, Int16(pos), m_textW, m_fontId, 0, nullptr);
    // A length below 1 would leave pos where it is and the loop would not end.
    if (n < 1) break;
    const Int32 take = pos + n > length ? length - pos : n;
    // The closing zero needs a place too, so a buffer of 11 holds a line of 10, and one of 11
    // needs a larger buffer.
    if (m_lineBufferSize <= take) {
      // A line longer than the measure found gets a buffer that holds it.
      char* bigger = new (std::nothrow) char[UInt32(take) + 1];
      if (!bigger) return;
      delete[] m_lineBuffer;
      m_lineBuffer = bigger;
      m_lineBufferSize = UInt16(take + 1);
    }
    std::memcpy(m_lineBuffer, m_pText + pos, size_t(take));
    m_lineBuffer[take] = 0;
    m_graphics->drawTextInBox(m_lineBuffer, Int16(r.topLeft.x + m_textX), Int16(y), m_textW, 0, m_fontId, UInt16(a));
    y += lineHeight;
    if (y > r.topLeft.y + r.extent.y || lineHeight <= 0) break;
    pos += take;
    // The space at which the line was broken is skipped, so the next line does not begin with it.
    // Only one is skipped; further spaces are kept.
    if (pos < length && m_pText[pos] == ' ') ++pos;
  }
}

// A given target must already be a checkbox, since the cast is not checked. The line buffer is not
// among the fields copied here: the copy is measured after it has its new parent, and so gets its
// own buffer and a width that suits its new surroundings.
CVXFGadget* CVXFGadgetCheckbox::clone(CVXFObject* newParent, UInt16 idOffset, CVXFGadget* target) {
  CVXFGadgetCheckbox* copy = target ? static_cast<CVXFGadgetCheckbox*>(target) : new (std::nothrow) CVXFGadgetCheckbox();
  if (!copy) return nullptr;
  copyBaseFields(copy);
  copy->m_pressed = m_pressed;
  copy->m_dragging = m_dragging;
  copy->m_slideDistance = m_slideDistance;
  copy->m_slideTime = m_slideTime;
  copy->m_slideOffset = m_slideOffset;
  copy->m_pressX = m_pressX;
  copy->m_pressY = m_pressY;
  copy->m_requestedWidth = m_requestedWidth;
  copy->m_requestedHeight = m_requestedHeight;
  for (int i = 0; i < 4; ++i) copy->m_images[i] = m_images[i];
  copy->m_alpha = m_alpha;
  copy->m_origAlpha = m_origAlpha;
  copy->m_fontId = m_fontId;
  copy->m_gap = m_gap;
  copy->m_flags = m_flags;
  cloneBase(newParent, idOffset, copy);
  copy->freeLineBuffer();
  copy->measure();
  return copy;
}

// Returns the record length when the fields were read, even if the gadget could not be allocated,
// and 0 when the record is too short or its header is refused. The reads must keep this order,
// because the reader moves on with each one.
UInt32 vxfCreateCheckboxGadget(CVXFGadgetHandler* handler, VXByteReader& record, UInt16 padding,
                               UInt16 focusColour, UInt8 focusAlpha) {
  const UInt32 length = vxfGadgetRecordLength(vxfGadgetCheckbox);
  if (!record.has(length)) return 0;
  VXFGadgetParams params = vxfMakeGadgetParams(padding, focusColour, focusAlpha);
  if (!handler->readGadgetHeader(record, &params)) return 0;
  const VXFRecordScale scale = handler->recordScale();
  VXFCheckboxFields& f = params.typeFields.checkbox;
  const UInt16 stringId = record.u16();
  f.groupId = record.u16();
  f.images[0] = record.u16();
  f.images[1] = record.u16();
  f.alpha = record.u8();
  f.images[2] = record.u16();
  f.images[3] = record.u16();
  f.origAlpha = record.u8();
  const UInt16 gap = record.u16();
  const UInt16 width = record.u16();
  const UInt16 height = record.u16();
  // An unset gap becomes 0 because it goes straight into the width sums. Width and height keep
  // 0xFFFF, which measure() takes as not requested; other values go through the handler's layout
  // table.
  f.gap = gap == 0xFFFF ? UInt16(0) : UInt16(vxfLayoutValue(scale.table, gap));
  f.width = width == 0xFFFF ? width : UInt16(vxfLayoutValue(scale.table, width));
  f.height = height == 0xFFFF ? height : UInt16(vxfLayoutValue(scale.table, height));
  f.fontId = record.u16();
  f.flags = record.u8();
  if (!record.ok()) return 0;
  f.text = vxfLoadGadgetString(handler->m_resources, stringId);
  CVXFGadgetCheckbox* checkbox = new (std::nothrow) CVXFGadgetCheckbox(handler);
  if (checkbox) handler->addGadget(&params, checkbox);
  // The loaded string is owned here and is released only after addGadget() has had the parameters.
  delete[] f.text;
  return length;
}

// The stored fields after the record header, in the order the creator reads
// them.
namespace {
// Types and order must match the creator's reads, which take 23 bytes for these fields. Gap, width
// and height are entries because the creator looks them up in the layout table; a field added here
// needs a matching read there.
const VXFRecordField kCheckboxFields[] = {
    {"text", vxfFieldU16, 1, 0xFFFF, 0},
    {"group", vxfFieldU16, 1, 0xFFFF, 0},
    {"boxImage", vxfFieldU16, 1, 0xFFFF, 0},
    {"checkedImage", vxfFieldU16, 1, 0xFFFF, 0},
    {"alpha", vxfFieldU8, 1, 255, 0},
    {"focusImage", vxfFieldU16, 1, 0xFFFF, 0},
    {"spareImage", vxfFieldU16, 1, 0xFFFF, 0},
    {"origAlpha", vxfFieldU8, 1, 255, 0},
    {"gap", vxfFieldEntry, 1, 0xFFFF, 0},
    {"width", vxfFieldEntry, 1, 0xFFFF, 0},
    {"height", vxfFieldEntry, 1, 0xFFFF, 0},
    {"font", vxfFieldU16, 1, 0xFFFF, 0},
    {"flags", vxfFieldU8, 1, 0, 0},
};
}  // namespace

const VXFRecordLayout vxfCheckboxRecordLayout = vxfRecordLayout("checkbox", vxfGadgetCheckbox, kCheckboxFields);
