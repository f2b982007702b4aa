// A horizontal slider for a value from 0 to 100: a knob image drawn on a
// track image at the value's position. The pen sets the value where it
// touches, the left and right keys move it by a step, and every change the
// user makes posts a slider event to the form.
#pragma once

#include "VXF/gadgets/vxf_gadget.h"

class CVXFGadgetSliderbar : public CVXFGadget {
 public:
  CVXFGadgetSliderbar();
  explicit CVXFGadgetSliderbar(CVXFObject* parent);

  VXStatus serialise(VXDataNode* node) override;
  VXStatus streamState(VXFStateStream* stream) override;
  VXStatus init(const VXFGadgetParams* params) override;
  VXFEventResult handleKey(UInt16 key, UInt8 navFlag) override;
  VXFEventResult handlePen(UInt32 action, Int16 x, Int16 y) override;
  void draw(const VXRect& rect, UInt8 alpha) override;
  void drawFocus(const VXRect& rect) override;
  void layout() override;
  // Clamped to 0..100 and committed; posts nothing.
  void setValue(UInt32 value) override;
  void setText(const char*) override {}
  CVXFGadget* getGadget() override { return this; }
  VXStatus streamValue(VXFStateStream* stream) override;
  CVXFGadget* clone(CVXFObject* newParent, UInt16 idOffset, CVXFGadget* target) override;
  virtual void reservedSliderSlot() {}

  void measure();
  void postValue();

  UInt16 m_trackImage = 0xFFFF;
  UInt16 m_focusTrackImage = 0xFFFF;
  UInt16 m_knobImage = 0xFFFF;
  UInt8 m_trackAlpha = 255;
  UInt8 m_focusTrackAlpha = 255;
  UInt8 m_step = 25;
  UInt32 m_committedValue = 0;

 private:
  void setup();
  Int16 blobWidth(UInt16 id) const;
  Int16 blobHeight(UInt16 id) const;
};

// The creator of slider records (type 2).
UInt32 vxfCreateSliderGadget(CVXFGadgetHandler* handler, VXByteReader& record, UInt16 padding,
                             UInt16 focusColour, UInt8 focusAlpha);

// The fields of the record after its header, for the resource compiler.
struct VXFRecordLayout;
extern const VXFRecordLayout vxfSliderRecordLayout;
