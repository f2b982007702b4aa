/*
 * Keeps a percentage, draws it as a knob along a track and changes it by key or pen. handleKey()
 * and handlePen() work out a raw value, pass it to setValue() for clamping and then call
 * postValue() to tell the parent handler; setValue() called alone stays silent. measure(), draw()
 * and handlePen() share one geometry, with the track centred in the box and room for half a knob
 * at each end, so a change to one must be made in all three. The record creator at the end
 * supplies the images, alphas and step.
 */
#include "VXF/gadgets/vxf_gadget_slider.h"

#include <new>

#include "KOR/vx_byte_reader.h"
#include "KOR/vx_data_node.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_state_stream.h"
#include "VXF/vxf_record_layout.h"

namespace {

// Takes a signed number so that a step below zero ends at 0 instead of wrapping to a huge value.
UInt32 clampPercent(Int32 value) { return value < 0 ? 0u : value > 100 ? 100u : UInt32(value); }

}  // namespace

CVXFGadgetSliderbar::CVXFGadgetSliderbar() { setup(); }

CVXFGadgetSliderbar::CVXFGadgetSliderbar(CVXFObject* parent) : CVXFGadget(parent) { setup(); }

void CVXFGadgetSliderbar::setup() {
  setKind(vxfKindGadget, this);
  setName("gdtSdrbr");
  m_focusable = 1;
}

// Without graphics both sizes are 0, so measure() is left with the padding alone and handlePen()
// turns touches down.
Int16 CVXFGadgetSliderbar::blobWidth(UInt16 id) const { return m_graphics ? m_graphics->getBlobWidth(id) : 0; }
Int16 CVXFGadgetSliderbar::blobHeight(UInt16 id) const { return m_graphics ? m_graphics->getBlobHeight(id) : 0; }

VXStatus CVXFGadgetSliderbar::serialise(VXDataNode* node) {
  const VXStatus status = CVXFGadget::serialise(node);
  if (status < 0) return status;
  // The node exchanges a signed number, so the value goes through a local and is written back
  // afterwards, whichever way the exchange runs.
  Int32 value = Int32(m_value);
  node->exchangeI32("m_value", &value, 0, 0);
  m_value = UInt32(value);
  return vxErrNone;
}

VXStatus CVXFGadgetSliderbar::streamValue(VXFStateStream* stream) {
  if (!stream) return vxErrNone;
  return stream->fieldU32(&m_value, 1, 1);
}

// The value goes before the base state, and this order is part of the stream's layout. The base
// part runs even if the value failed, and its error is the one returned when both fail.
VXStatus CVXFGadgetSliderbar::streamState(VXFStateStream* stream) {
  const VXStatus own = streamValue(stream);
  const VXStatus base = CVXFGadget::streamState(stream);
  if (base < 0) return base;
  return own < 0 ? own : VXStatus(vxErrNone);
}

VXStatus CVXFGadgetSliderbar::init(const VXFGadgetParams* params) {
  const VXStatus status = CVXFGadget::init(params);
  if (status < 0) return status;
  if (params) {
    copyCommonParams(*params);
    const VXFSliderFields& f = params->typeFields.slider;
    m_trackImage = f.trackImage;
    m_focusTrackImage = f.focusTrackImage;
    m_knobImage = f.knobImage;
    m_trackAlpha = f.trackAlpha;
    m_focusTrackAlpha = f.focusTrackAlpha;
    m_step = f.step;
  }
  layout();
  return vxErrNone;
}

// The width adds a whole knob to the track, because the knob's centre travels from one end of the
// track to the other. A track of 100, a knob of 20 and padding 4 give 128: the track starts at 14
// and the knob at value 0 starts at 4, just inside the padding.
void CVXFGadgetSliderbar::measure() {
  const Int32 trackH = blobHeight(m_trackImage);
  const Int32 knobH = blobHeight(m_knobImage);
  m_w = Int16(blobWidth(m_trackImage) + blobWidth(m_knobImage) + 2 * m_padding);
  m_h = Int16((trackH > knobH ? trackH : knobH) + 2 * m_padding);
  placeByAlignment();
}

void CVXFGadgetSliderbar::layout() {
  CVXFGadget::layout();
  measure();
}

void CVXFGadgetSliderbar::setValue(UInt32 value) {
  // The cast restores the sign of a negative result passed as unsigned: 10 - 25 arrives as a huge
  // number, becomes -15 again and is clamped to 0.
  m_value = clampPercent(Int32(value));
  m_committedValue = m_value;
  invalidate();
}

// Does nothing without a parent handler. The narrowing to 8 bits loses nothing for a value from
// setValue(), which is at most 100.
void CVXFGadgetSliderbar::postValue() {
  if (!m_parentHandler) return;
  VXFGadgetEvent event = VXFGadgetEvent();
  event.id = m_id;
  event.kind = vxfGadgetSliderbar;
  event.sliderValue = UInt8(m_value);
  m_parentHandler->postGadgetEvent(event);
}

// A key at the end of the range is still handled and still posts an event, though the value stays
// the same. From 90, a step of 25 to the right gives 100.
VXFEventResult CVXFGadgetSliderbar::handleKey(UInt16 key, UInt8 down) {
  if (!down) return vxfNotHandled;
  if (key != vxKeyLeft && key != vxKeyRight) return vxfNotHandled;
  const Int32 delta = key == vxKeyLeft ? -Int32(m_step) : Int32(m_step);
  setValue(UInt32(Int32(m_value) + delta));
  postValue();
  return vxfHandled;
}

VXFEventResult CVXFGadgetSliderbar::handlePen(UInt32 action, Int16 x, Int16 y) {
  if (action == vxPenCancel) {
    if (m_value == m_committedValue) return vxfNotHandled;
    m_value = m_committedValue;
    postValue();
    return vxfHandled;
  }
  if (action != vxPenDown && action != vxPenMove && action != vxPenUp) return vxfNotHandled;
  const bool inside = x >= m_x && x <= m_x + m_w && y >= m_y && y <= m_y + m_h;
  if (!inside) return vxfNotHandled;
  const Int32 tw = blobWidth(m_trackImage);
  // Without a track there is no scale to read a value from.
  if (tw <= 0) return vxfNotHandled;
  // Measures from the track's left end, not the box's. With m_x 10, a box of 128 and a track of
  // 100 it starts at 24, so a touch at 74 gives 50. Touches in the margins give values below 0 or
  // above 100, which setValue() clamps, so both ends are easy to reach.
  const Int32 trackStart = m_x + (m_w - tw) / 2;
  setValue(UInt32((x - trackStart) * 100 / tw));
  postValue();
  return vxfHandled;
}

// A focused track image already shows the focus in draw(), so the base focus drawing is used only
// without one.
void CVXFGadgetSliderbar::drawFocus(const VXRect& rect) {
  if (m_focusTrackImage != 0xFFFF) return;
  CVXFGadget::drawFocus(rect);
}

void CVXFGadgetSliderbar::draw(const VXRect& r, UInt8 alpha) {
  if (!m_graphics || !m_graphics->isRectDirty(&r)) return;
  UInt16 track = m_trackImage;
  Int32 ownAlpha = m_trackAlpha;
  if (m_focused && m_focusTrackImage != 0xFFFF) {
    track = m_focusTrackImage;
    ownAlpha = m_focusTrackAlpha;
  }
  // Combines the two alphas so that 255 on either side leaves the other unchanged: 200 with 155
  // gives 100. Sums below 255 end at 0.
  Int32 a = Int32(alpha) + ownAlpha - 255;
  if (a < 0) a = 0;
  if (a > 255) a = 255;
  const Int32 tw = blobWidth(track);
  const Int32 th = blobHeight(track);
  const Int32 kw = blobWidth(m_knobImage);
  const Int32 kh = blobHeight(m_knobImage);
  const Int32 tx = r.topLeft.x + (m_w - tw) / 2;
  m_graphics->drawBlob(track, Int16(tx), Int16(r.topLeft.y + (m_h - th) / 2), 0, UInt16(a));
  // Puts the knob's centre, not its left edge, at the value's place: value 50 on a track of 100
  // with a knob of 20 starts it 40 after the track's start.
  const Int32 kx = tx + Int32(m_value) * tw / 100 - kw / 2;
  m_graphics->drawBlob(m_knobImage, Int16(kx), Int16(r.topLeft.y + (m_h - kh) / 2), 0, UInt16(a));
}

// A given target must be a slider, as the cast is unchecked. Returns null when a new copy can't be
// allocated.
CVXFGadget* CVXFGadgetSliderbar::clone(CVXFObject* newParent, UInt16 idOffset, CVXFGadget* target) {
  CVXFGadgetSliderbar* copy =
      target ? static_cast<CVXFGadgetSliderbar*>(target) : new (std::nothrow) CVXFGadgetSliderbar();
  if (!copy) return nullptr;
  copyBaseFields(copy);
  copy->m_trackImage = m_trackImage;
  copy->m_focusTrackImage = m_focusTrackImage;
  copy->m_knobImage = m_knobImage;
  copy->m_trackAlpha = m_trackAlpha;
  copy->m_focusTrackAlpha = m_focusTrackAlpha;
  copy->m_step = m_step;
  copy->m_committedValue = m_committedValue;
  cloneBase(newParent, idOffset, copy);
  return copy;
}

// Returns 0 for a record that is too short or has an unreadable header, otherwise its length, even
// if the slider couldn't be allocated.
UInt32 vxfCreateSliderGadget(CVXFGadgetHandler* handler, VXByteReader& record, UInt16 padding,
                             UInt16 focusColour, UInt8 focusAlpha) {
  const UInt32 length = vxfGadgetRecordLength(vxfGadgetSliderbar);
  if (!record.has(length)) return 0;
  VXFGadgetParams params = vxfMakeGadgetParams(padding, focusColour, focusAlpha);
  if (!handler->readGadgetHeader(record, &params)) return 0;
  VXFSliderFields& f = params.typeFields.slider;
  f.trackImage = record.u16();
  f.trackAlpha = record.u8();
  f.focusTrackImage = record.u16();
  f.focusTrackAlpha = record.u8();
  f.knobImage = record.u16();
  f.step = record.u8();
  if (!record.ok()) return 0;
  CVXFGadgetSliderbar* slider = new (std::nothrow) CVXFGadgetSliderbar(handler);
  if (slider) handler->addGadget(&params, slider);
  return length;
}

// The stored fields after the record header, in the order the creator reads
// them.
namespace {
// Each track image is followed by its own alpha, while the knob has none and is drawn with the
// track's. Order and widths must match the creator's reads, nine bytes in all.
const VXFRecordField kSliderFields[] = {
    {"trackImage", vxfFieldU16, 1, 0xFFFF, 0},
    {"trackAlpha", vxfFieldU8, 1, 255, 0},
    {"focusTrackImage", vxfFieldU16, 1, 0xFFFF, 0},
    {"focusTrackAlpha", vxfFieldU8, 1, 255, 0},
    {"knobImage", vxfFieldU16, 1, 0xFFFF, 0},
    {"step", vxfFieldU8, 1, 1, 0},
};
}  // namespace

const VXFRecordLayout vxfSliderRecordLayout = vxfRecordLayout("slider", vxfGadgetSliderbar, kSliderFields);
