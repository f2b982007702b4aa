/*
 * Keeps a slider's value beside its committed copy, and sends key steps and cancelled pens out
 * through one event hook. handleKey calls the virtual setValue and then postValue, so a derived
 * bar decides how a stepped value is stored and announced. commitValue makes both copies equal,
 * and revertPen compares them to tell whether there is anything to undo.
 */
#include "VXF/gadgets/vxf_gadget_slider_base.h"

#include "KOR/vx_data_node.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_state_stream.h"

void CVXFGadgetSliderBase::setupSlider(const char* name) {
  setKind(vxfKindGadget, this);
  setName(name);
  m_focusable = 1;
}

Int16 CVXFGadgetSliderBase::blobWidth(UInt16 id) const { return m_graphics ? m_graphics->getBlobWidth(id) : 0; }
Int16 CVXFGadgetSliderBase::blobHeight(UInt16 id) const { return m_graphics ? m_graphics->getBlobHeight(id) : 0; }

VXStatus CVXFGadgetSliderBase::serialise(VXDataNode* node) {
  const VXStatus status = CVXFGadget::serialise(node);
  if (status < 0) return status;
  Int32 value = Int32(m_value);
  node->exchangeI32("m_value", &value, 0, 0);
  m_value = UInt32(value);
  return vxErrNone;
}

VXStatus CVXFGadgetSliderBase::streamValue(VXFStateStream* stream) {
  if (!stream) return vxErrNone;
  return stream->fieldU32(&m_value, 1, 1);
}

VXStatus CVXFGadgetSliderBase::streamState(VXFStateStream* stream) {
  const VXStatus own = streamValue(stream);
  // The base part is streamed even when the value failed, and its error wins over the value's.
  const VXStatus base = CVXFGadget::streamState(stream);
  if (base < 0) return base;
  return own < 0 ? own : VXStatus(vxErrNone);
}

VXFEventResult CVXFGadgetSliderBase::handleKey(UInt16 key, UInt8 down) {
  if (!down) return vxfNotHandled;
  if (key != vxKeyLeft && key != vxKeyRight) return vxfNotHandled;
  const Int32 delta = key == vxKeyLeft ? -Int32(m_step) : Int32(m_step);
  setValue(UInt32(Int32(m_value) + delta));
  postValue();
  return vxfHandled;
}

void CVXFGadgetSliderBase::commitValue(UInt32 value) {
  // Read as signed, so a wrapped negative is stored as 0 and not as 100: 10 less 25 arrives as a
  // huge number and turns back into -15.
  const Int32 v = Int32(value);
  m_value = v < 0 ? 0u : v > 100 ? 100u : UInt32(v);
  m_committedValue = m_value;
  invalidate();
}

bool CVXFGadgetSliderBase::revertPen() {
  if (m_value == m_committedValue) return false;
  m_value = m_committedValue;
  postValue();
  return true;
}

bool CVXFGadgetSliderBase::isTrackedPen(UInt32 action) {
  return action == vxPenDown || action == vxPenMove || action == vxPenUp;
}

UInt16 CVXFGadgetSliderBase::drawAlpha(UInt8 alpha, Int32 ownAlpha) {
  // Alphas 200 and 155 give 100; 255 on either side leaves the other unchanged.
  const Int32 a = Int32(alpha) + ownAlpha - 255;
  return UInt16(a < 0 ? 0 : a > 255 ? 255 : a);
}

void CVXFGadgetSliderBase::copySliderFields(CVXFGadgetSliderBase* copy) const {
  copy->m_knobImage = m_knobImage;
  copy->m_step = m_step;
  copy->m_committedValue = m_committedValue;
}
