// A horizontal rule across the whole width of its handler: a left end, a
// middle image repeated to fill, and a right end. No value, text or input.
#pragma once

#include "VXF/gadgets/vxf_gadget.h"

class CVXFGadgetDivider : public CVXFGadget {
 public:
  CVXFGadgetDivider();
  explicit CVXFGadgetDivider(CVXFObject* parent);

  VXStatus serialise(VXDataNode* node) override;
  VXStatus streamState(VXFStateStream* stream) override;
  VXStatus init(const VXFGadgetParams* params) override;
  void draw(const VXRect& rect, UInt8 alpha) override;
  void layout() override;
  void setValue(UInt32) override {}
  void setText(const char*) override {}
  CVXFGadget* getGadget() override { return this; }
  CVXFGadget* clone(CVXFObject* newParent, UInt16 idOffset, CVXFGadget* target) override;
  virtual void reservedDividerSlot() {}

  UInt16 m_leftImage = 0xFFFF;
  UInt16 m_middleImage = 0xFFFF;
  UInt16 m_rightImage = 0xFFFF;
  UInt8 m_dividerAlpha = 255;

 private:
  void setup();
};

// The creator of divider records (type 15).
UInt32 vxfCreateDividerGadget(CVXFGadgetHandler* handler, VXByteReader& record, UInt16 padding,
                              UInt16 focusColour, UInt8 focusAlpha);

// The fields of the record after its header, for the resource compiler.
struct VXFRecordLayout;
extern const VXFRecordLayout vxfDividerRecordLayout;
