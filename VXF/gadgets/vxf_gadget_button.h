// A push button drawn from a three-part image set (left cap, middle tile
// repeated to the needed width, right cap) with an optional centred text.
// It has a normal, a pressed and a focus set; lifting the pen inside it, or
// Enter while it has the focus, posts a button event to the form.
#pragma once

#include "VXF/gadgets/vxf_gadget.h"

class CVXFGadgetButton : public CVXFGadget {
 public:
  CVXFGadgetButton();
  explicit CVXFGadgetButton(CVXFObject* parent);

  VXStatus serialise(VXDataNode* node) override;
  VXStatus streamState(VXFStateStream* stream) override;
  VXStatus init(const VXFGadgetParams* params) override;
  VXFEventResult handleKey(UInt16 key, UInt8 navFlag) override;
  VXFEventResult handlePen(UInt32 action, Int16 x, Int16 y) override;
  void draw(const VXRect& rect, UInt8 alpha) override;
  void drawFocus(const VXRect& rect) override;
  void layout() override;
  void setEnabled(UInt8 enabled) override;
  // The value names a string resource that becomes the text.
  void setValue(UInt32 value) override;
  void setText(const char* text) override;
  CVXFGadget* getGadget() override { return this; }
  void setFont(UInt16 fontId) override;
  VXStatus streamValue(VXFStateStream* stream) override;
  UInt8 hitTest(Int16 x, Int16 y) override;
  CVXFGadget* clone(CVXFObject* newParent, UInt16 idOffset, CVXFGadget* target) override;

  virtual void replaceTokenAndMeasure(const char* token, const char* value);
  virtual void setDisabledAlpha(UInt8 alpha) { m_disabledAlpha = alpha; }
  virtual void setNormalAlpha(UInt8 alpha) { m_normalAlpha = alpha; }
  virtual void setNormalImages(UInt16 left, UInt16 middle, UInt16 right);
  virtual void setPressedImages(UInt16 left, UInt16 middle, UInt16 right);
  virtual void setAlpha(UInt8 alpha);

  void measure();
  void postClick();
  // The absolute position of the images: the enclosing content origin plus
  // (m_x, m_y) plus the padding.
  void getPaddedOrigin(VXPoint* out);

  UInt8 m_pressed = 0;
  UInt16 m_normalImages[3] = {0xFFFF, 0xFFFF, 0xFFFF};
  UInt16 m_pressedImages[3] = {0xFFFF, 0xFFFF, 0xFFFF};
  UInt16 m_focusedImages[3] = {0xFFFF, 0xFFFF, 0xFFFF};
  UInt8 m_disabledAlpha = 100;
  UInt8 m_normalAlpha = 255;
  UInt8 m_pressedAlpha = 255;
  UInt8 m_focusedAlpha = 255;
  UInt16 m_fontId = 0xFFFF;
  UInt16 m_origWidth = 0xFFFF;
  UInt16 m_origHeight = 0xFFFF;
  UInt8 m_squashToGroup = 0;

 private:
  void setup();
  Int16 blobWidth(UInt16 id) const;
  Int16 blobHeight(UInt16 id) const;
};

// The creator of button records (type 1).
UInt32 vxfCreateButtonGadget(CVXFGadgetHandler* handler, VXByteReader& record, UInt16 padding,
                             UInt16 focusColour, UInt8 focusAlpha);

// The fields of the record after its header, for the resource compiler.
struct VXFRecordLayout;
extern const VXFRecordLayout vxfButtonRecordLayout;
