// One image, at its own size centred in the gadget or stretched to it. The
// image is the gadget's value, so setValue swaps the picture. No input.
#pragma once

#include "VXF/gadgets/vxf_gadget.h"

class CVXFGadgetGraphic : public CVXFGadget {
 public:
  // The class registry's graphics draw at a fixed alpha of 128.
  CVXFGadgetGraphic();
  explicit CVXFGadgetGraphic(CVXFObject* parent);

  VXStatus serialise(VXDataNode* node) override;
  VXStatus streamState(VXFStateStream* stream) override;
  VXStatus init(const VXFGadgetParams* params) override;
  void draw(const VXRect& rect, UInt8 alpha) override;
  void layout() override;
  void setValue(UInt32 value) override;
  void setText(const char*) override {}
  CVXFGadget* getGadget() override { return this; }
  VXStatus streamValue(VXFStateStream* stream) override;
  CVXFGadget* clone(CVXFObject* newParent, UInt16 idOffset, CVXFGadget* target) override;
  virtual void reservedGraphicSlot() {}

  UInt16 m_requestedWidth = 0xFFFF;
  UInt16 m_requestedHeight = 0xFFFF;
  UInt8 m_imageAlpha = 255;
  UInt8 m_fixedAlpha = 255;
  UInt8 m_scaleToSize = 0;

 private:
  void setup();
};

// The creator of graphic records (type 7).
UInt32 vxfCreateGraphicGadget(CVXFGadgetHandler* handler, VXByteReader& record, UInt16 padding,
                              UInt16 focusColour, UInt8 focusAlpha);

// The fields of the record after its header, for the resource compiler.
struct VXFRecordLayout;
extern const VXFRecordLayout vxfGraphicRecordLayout;
