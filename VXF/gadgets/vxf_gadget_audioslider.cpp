/*
 * Implements a volume control with a mute icon, a tiled track and a knob. Pen and key input is
 * turned into a value from 0 to 100, passed through setValue, which clamps it and derives the on
 * flag, and then announced with postValue. setValue alone stays silent, so code can set the value
 * without causing an event. Geometry depends on image sizes, so the base init must have found the
 * graphics before layout runs. The record creator and the field table at the end describe the same
 * stored bytes and have to change together.
 */
#include "VXF/gadgets/vxf_gadget_audioslider.h"

#include <new>

#include "KOR/vx_byte_reader.h"
#include "KOR/vx_data_node.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_state_stream.h"
#include "VXF/vxf_record_layout.h"

namespace {

// Indexes of an image set.
enum { kMuted = 0, kOn = 1, kTile = 2, kCap = 3 };

// Takes a signed value so that results below zero are recognised and become 0 instead of a huge
// number capped at 100.
UInt32 clampPercent(Int32 value) { return value < 0 ? 0u : value > 100 ? 100u : UInt32(value); }

}  // namespace

CVXFGadgetAudioSliderbar::CVXFGadgetAudioSliderbar() { setup(); }

CVXFGadgetAudioSliderbar::CVXFGadgetAudioSliderbar(CVXFObject* parent) : CVXFGadget(parent) { setup(); }

void CVXFGadgetAudioSliderbar::setup() {
  setKind(vxfKindGadget, this);
  setName("gdtASrbr");
  m_focusable = 1;
}

// Gives 0 without graphics, so measuring still works before the services are resolved.
Int16 CVXFGadgetAudioSliderbar::blobWidth(UInt16 id) const { return m_graphics ? m_graphics->getBlobWidth(id) : 0; }
Int16 CVXFGadgetAudioSliderbar::blobHeight(UInt16 id) const {
  return m_graphics ? m_graphics->getBlobHeight(id) : 0;
}

VXStatus CVXFGadgetAudioSliderbar::serialise(VXDataNode* node) {
  const VXStatus status = CVXFGadget::serialise(node);
  if (status < 0) return status;
  // The node exchanges signed integers, so the value goes through a signed local and is written
  // back afterwards; this serves loading and saving alike.
  Int32 value = Int32(m_value);
  node->exchangeI32("m_value", &value, 0, 0);
  m_value = UInt32(value);
  return vxErrNone;
}

VXStatus CVXFGadgetAudioSliderbar::streamValue(VXFStateStream* stream) {
  if (!stream) return vxErrNone;
  return stream->fieldU32(&m_value, 1, 1);
}

// The value comes before the base's visibility byte, and this order is part of the stream format.
// The base part runs even if the value failed, and its error takes precedence over the value's.
VXStatus CVXFGadgetAudioSliderbar::streamState(VXFStateStream* stream) {
  const VXStatus own = streamValue(stream);
  const VXStatus base = CVXFGadget::streamState(stream);
  if (base < 0) return base;
  return own < 0 ? own : VXStatus(vxErrNone);
}

// The base init comes first because layout asks the graphics for image sizes. Null params keep the
// member defaults, and the gadget is still laid out.
VXStatus CVXFGadgetAudioSliderbar::init(const VXFGadgetParams* params) {
  const VXStatus status = CVXFGadget::init(params);
  if (status < 0) return status;
  if (params) {
    copyCommonParams(*params);
    const VXFAudioSliderFields& f = params->typeFields.audioSlider;
    for (int i = 0; i < 4; ++i) {
      m_normalImages[i] = f.normalImages[i];
      m_pressedImages[i] = f.pressedImages[i];
      m_focusedImages[i] = f.focusedImages[i];
    }
    m_knobImage = f.knobImage;
    m_normalAlpha = f.normalAlpha;
    m_pressedAlpha = f.pressedAlpha;
    m_focusedAlpha = f.focusedAlpha;
    m_trackLength = f.contentWidth;
    m_step = f.step;
  }
  layout();
  return vxErrNone;
}

// m_trackLength spans icon, track and cap together, so a length of 200 with padding 4 makes the
// gadget 208 wide. The height follows the muted icon: 24 pixels become 32. Placement comes last
// since centring and right alignment need the new width.
void CVXFGadgetAudioSliderbar::layout() {
  CVXFGadget::layout();
  m_w = Int16(m_trackLength + 2 * m_padding);
  m_h = Int16(blobHeight(m_normalImages[kMuted]) + 2 * m_padding);
  placeByAlignment();
}

// The signed conversion makes a wrapped subtraction work: 10 minus a step of 25 arrives as a large
// unsigned number, reads as -15 and clamps to 0. m_on is derived here, so a value of 0 always
// means muted.
void CVXFGadgetAudioSliderbar::setValue(UInt32 value) {
  m_value = clampPercent(Int32(value));
  m_committedValue = m_value;
  m_on = m_value > 0 ? 1 : 0;
  invalidate();
}

// Without a parent handler the change is not announced. The event carries the value in one byte,
// which is enough for 0 to 100.
void CVXFGadgetAudioSliderbar::postValue() {
  if (!m_parentHandler) return;
  VXFGadgetEvent event = VXFGadgetEvent();
  event.id = m_id;
  event.kind = vxfGadgetAudioSliderbar;
  event.audioValue = UInt8(m_value);
  event.audioOn = m_on;
  m_parentHandler->postGadgetEvent(event);
}

// Acts only when the second argument is nonzero. The step may overshoot, since setValue clamps: 90
// plus 25 becomes 100. An event is posted even when the value was already at its end.
VXFEventResult CVXFGadgetAudioSliderbar::handleKey(UInt16 key, UInt8 down) {
  if (!down) return vxfNotHandled;
  if (key != vxKeyLeft && key != vxKeyRight) return vxfNotHandled;
  const Int32 delta = key == vxKeyLeft ? -Int32(m_step) : Int32(m_step);
  setValue(UInt32(Int32(m_value) + delta));
  postValue();
  return vxfHandled;
}

VXFEventResult CVXFGadgetAudioSliderbar::handlePen(UInt32 action, Int16 x, Int16 y) {
  if (action == vxPenCancel) {
    if (m_value == m_committedValue) return vxfNotHandled;
    m_pressed = 0;
    m_value = m_committedValue;
    postValue();
    return vxfHandled;
  }
  if (action != vxPenDown && action != vxPenMove && action != vxPenUp) return vxfNotHandled;
  // Coordinates are relative to the handler's content, like m_x and m_y, and both edges count as
  // inside.
  if (y < m_y || y > m_y + m_h) return vxfNotHandled;
  const Int32 iconW = blobWidth(m_normalImages[kMuted]);
  // The icon toggles on release, and only if the press also began on it. The track below instead
  // reacts to down, move and up alike.
  if (x >= m_x && x <= m_x + iconW) {
    if (action == vxPenDown) {
      m_pressed = 1;
    } else if (action == vxPenUp && m_pressed) {
      if (!m_on) {
        m_on = 1;
        // setValue works out m_on again from the value, so an unmute value of 0 would leave the
        // sound off despite the assignment above.
        setValue(m_unmuteValue);
      } else {
        m_on = 0;
        setValue(0);
      }
      postValue();
      m_pressed = 0;
    }
    return vxfNotHandled;
  }
  if (x >= m_x + iconW && x <= m_x + m_w) {
    const Int32 kw = blobWidth(m_knobImage);
    // Half a knob at each end of the track is dead range, reading as 0 on the left and 100 on the
    // right. With m_x = 0, a width of 220, and icon and knob each 20 wide, start is 30 and travel
    // 180, so x = 120 gives 90 * 100 / 180 = 50.
    const Int32 start = m_x + iconW + kw / 2;
    const Int32 travel = m_w - iconW - kw;
    // A knob that fills the whole track has no travel to read a value from.
    if (travel <= 0) return vxfNotHandled;
    Int32 value = 0;
    if (x >= start) value = ((x < start + travel ? x : start + travel) - start) * 100 / travel;
    setValue(UInt32(value));
    postValue();
    m_pressed = 0;
    return vxfHandled;
  }
  return vxfNotHandled;
}

// A focus image set turns off the base's filled rectangle.
void CVXFGadgetAudioSliderbar::drawFocus(const VXRect& rect) {
  if (m_focusedImages[kMuted] != 0xFFFF) return;
  CVXFGadget::drawFocus(rect);
}

void CVXFGadgetAudioSliderbar::draw(const VXRect& r, UInt8 alpha) {
  if (!m_graphics || !m_graphics->isRectDirty(&r)) return;
  const UInt16* set = m_normalImages;
  // A disabled slider is drawn at half its normal alpha.
  Int32 ownAlpha = m_enabled ? m_normalAlpha : (m_normalAlpha >> 1);
  // The pressed set needs at least its muted icon; otherwise the normal images stay in use during
  // a press.
  if (m_pressed && m_pressedImages[kMuted] != 0xFFFF && m_enabled) {
    set = m_pressedImages;
    ownAlpha = m_pressedAlpha;
  }
  if (set[kMuted] == 0xFFFF) return;
  // Adds the two alphas and subtracts full opacity: 255 with 127 gives 127, 200 with 127 gives 72,
  // and 100 with 127 would be negative and becomes 0.
  Int32 a = Int32(alpha) + ownAlpha - 255;
  if (a < 0) a = 0;
  if (a > 255) a = 255;
  const Int16 x = Int16(r.topLeft.x + m_padding);
  const Int16 y = Int16(r.topLeft.y + m_padding);
  const Int32 iconW = blobWidth(m_normalImages[kMuted]);
  m_graphics->drawBlob(m_on ? set[kOn] : set[kMuted], x, y, 0, UInt16(a));
  const Int32 tx = x + iconW;
  // The cap is aligned to the right padded edge, and the tiles fill whatever lies between icon and
  // cap.
  const Int32 capX = r.topLeft.x + r.extent.x - m_padding - blobWidth(set[kCap]);
  const Int32 tileW = blobWidth(set[kTile]);
  m_graphics->flush();
  // The clip cuts the last tile at the cap. With tx = 20, capX = 200 and tiles of 50, they start
  // at 20, 70, 120 and 170, and the last would run to 220.
  m_graphics->pushClipRect(Int16(tx), y, Int16(capX - tx), blobHeight(set[kTile]));
  // A missing tile has no width and would never advance.
  if (tileW > 0) {
    for (Int32 px = tx; px < capX; px += tileW) m_graphics->drawBlob(set[kTile], Int16(px), y, 0, UInt16(a));
  }
  m_graphics->popClipRect();
  m_graphics->flush();
  m_graphics->drawBlob(set[kCap], Int16(capX), y, 0, UInt16(a));
  const Int32 kw = blobWidth(m_knobImage);
  // At value 0 the knob is centred on the track's left edge. With tx = 20, icon and knob 20 wide
  // and m_w = 220, value 50 puts its left edge at 10 + 50 * 180 / 100 = 100.
  const Int32 kx = tx - kw / 2 + Int32(m_value) * (m_w - iconW - kw) / 100;
  m_graphics->drawBlob(m_knobImage, Int16(kx), y, 0, UInt16(a));
}

// A passed target must really be an audio slider, as the cast is unchecked; this lets a derived
// class supply its own object. cloneBase runs after the copies because it shifts the copied ids.
CVXFGadget* CVXFGadgetAudioSliderbar::clone(CVXFObject* newParent, UInt16 idOffset, CVXFGadget* target) {
  CVXFGadgetAudioSliderbar* copy =
      target ? static_cast<CVXFGadgetAudioSliderbar*>(target) : new (std::nothrow) CVXFGadgetAudioSliderbar();
  if (!copy) return nullptr;
  copyBaseFields(copy);
  copy->m_pressed = m_pressed;
  for (int i = 0; i < 4; ++i) {
    copy->m_normalImages[i] = m_normalImages[i];
    copy->m_pressedImages[i] = m_pressedImages[i];
    copy->m_focusedImages[i] = m_focusedImages[i];
  }
  copy->m_normalAlpha = m_normalAlpha;
  copy->m_pressedAlpha = m_pressedAlpha;
  copy->m_focusedAlpha = m_focusedAlpha;
  copy->m_trackLength = m_trackLength;
  copy->m_knobImage = m_knobImage;
  copy->m_step = m_step;
  copy->m_committedValue = m_committedValue;
  copy->m_on = m_on;
  copy->m_unmuteValue = m_unmuteValue;
  cloneBase(newParent, idOffset, copy);
  return copy;
}

// Returns 0 when the record is too short or cannot be read, else the record's length, even if no
// memory was left for the slider. The handler must not be null.
UInt32 vxfCreateAudioSliderGadget(CVXFGadgetHandler* handler, VXByteReader& record, UInt16 padding,
                                  UInt16 focusColour, UInt8 focusAlpha) {
  const UInt32 length = vxfGadgetRecordLength(vxfGadgetAudioSliderbar);
  if (!record.has(length)) return 0;
  VXFGadgetParams params = vxfMakeGadgetParams(padding, focusColour, focusAlpha);
  if (!handler->readGadgetHeader(record, &params)) return 0;
  VXFAudioSliderFields& f = params.typeFields.audioSlider;
  // The reads follow the stored order exactly; swapping two of them would misread the fields after
  // them too.
  for (UInt16& image : f.normalImages) image = record.u16();
  f.normalAlpha = record.u8();
  for (UInt16& image : f.pressedImages) image = record.u16();
  f.pressedAlpha = record.u8();
  for (UInt16& image : f.focusedImages) image = record.u16();
  f.focusedAlpha = record.u8();
  const VXFRecordScale scale = handler->recordScale();
  // The stored width is a layout entry, not a pixel count, and is resolved through the handler's
  // scale table.
  f.contentWidth = UInt16(vxfLayoutValue(scale.table, record.u16()));
  f.knobImage = record.u16();
  f.step = record.u8();
  if (!record.ok()) return 0;
  CVXFGadgetAudioSliderbar* slider = new (std::nothrow) CVXFGadgetAudioSliderbar(handler);
  if (slider) handler->addGadget(&params, slider);
  return length;
}

// The stored fields after the record header, in the order the creator reads
// them.
namespace {
// A field added here needs its read at the same place in vxfCreateAudioSliderGadget.
const VXFRecordField kAudioSliderFields[] = {
    VXF_STATE_IMAGE_FIELDS(4),
    {"contentWidth", vxfFieldEntry, 1, 0xFFFF, vxfFieldRequired},
    {"knobImage", vxfFieldU16, 1, 0xFFFF, 0},
    {"step", vxfFieldU8, 1, 1, 0},
};
}  // namespace

const VXFRecordLayout vxfAudioSliderRecordLayout =
    vxfRecordLayout("audioslider", vxfGadgetAudioSliderbar, kAudioSliderFields);
