// What the slider and the audio slider share: a value from 0 to 100 with a
// committed copy that a cancelled pen returns to, a knob image, a key step,
// the value in both state formats, and the left and right keys. Each bar
// draws itself, reads the pen on its own track and posts its own event.
#pragma once

#include "VXF/gadgets/vxf_gadget.h"

class CVXFGadgetSliderBase : public CVXFGadget {
 public:
  CVXFGadgetSliderBase() = default;
  explicit CVXFGadgetSliderBase(CVXFObject* parent) : CVXFGadget(parent) {}

  VXStatus serialise(VXDataNode* node) override;
  VXStatus streamState(VXFStateStream* stream) override;
  VXStatus streamValue(VXFStateStream* stream) override;
  // Left and right move the value by a step and post it.
  VXFEventResult handleKey(UInt16 key, UInt8 navFlag) override;
  // Posts the bar's event with the current value.
  virtual void postValue() = 0;

  UInt16 m_knobImage = 0xFFFF;
  UInt8 m_step = 25;
  UInt32 m_committedValue = 0;

 protected:
  // Every slider is focusable and known by its short name.
  void setupSlider(const char* name);
  Int16 blobWidth(UInt16 id) const;
  Int16 blobHeight(UInt16 id) const;
  // Clamps to 0..100, commits and redraws.
  void commitValue(UInt32 value);
  // A cancelled pen: back to the committed value, posted; false when the
  // value had not moved.
  bool revertPen();
  static bool isTrackedPen(UInt32 action);
  // The bar's own alpha laid under the alpha it is drawn with.
  static UInt16 drawAlpha(UInt8 alpha, Int32 ownAlpha);
  void copySliderFields(CVXFGadgetSliderBase* copy) const;
};
