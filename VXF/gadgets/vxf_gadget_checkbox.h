// A two-state gadget with an optional wrapped text: either a box image
// beside the text, or a switch whose strip slides inside a frame and can be
// tapped or dragged. With a group id it is a radio button. Every change
// tells the form.
#pragma once

#include "VXF/gadgets/vxf_gadget.h"

// Checkbox flags.
enum : UInt8 { vxfCheckboxSwitch = 0x01 };

class CVXFGadgetCheckbox : public CVXFGadget {
 public:
  CVXFGadgetCheckbox();
  explicit CVXFGadgetCheckbox(CVXFObject* parent);
  // Frees the line buffer.
  ~CVXFGadgetCheckbox() override;

  VXStatus serialise(VXDataNode* node) override;
  VXStatus streamState(VXFStateStream* stream) override;
  VXStatus init(const VXFGadgetParams* params) override;
  VXFEventResult handleKey(UInt16 key, UInt8 navFlag) override;
  VXFEventResult handlePen(UInt32 action, Int16 x, Int16 y) override;
  // The switch's slide.
  void update() override;
  void draw(const VXRect& rect, UInt8 alpha) override;
  void drawFocus(const VXRect& rect) override;
  void layout() override;
  void setEnabled(UInt8 enabled) override;
  void setText(const char* text) override;
  CVXFGadget* getGadget() override { return this; }
  void setFont(UInt16 fontId) override { m_fontId = fontId; }
  VXStatus streamValue(VXFStateStream* stream) override;
  CVXFGadget* clone(CVXFObject* newParent, UInt16 idOffset, CVXFGadget* target) override;

  virtual void replaceTokenAndMeasure(const char* token, const char* value);
  // Both alphas; 0 makes the checkbox ignore the pen.
  virtual void setAlpha(UInt8 alpha);
  virtual UInt8 getAlpha() { return m_alpha; }
  virtual UInt8 getOrigAlpha() { return m_origAlpha; }
  // x, y, width, height of the box (the checked image's size when checked).
  virtual void getBoxRect(UInt16 out[4]);
  virtual void setImages(UInt16 image0, UInt16 image1, UInt16 image2, UInt16 image3);
  virtual UInt16 getUncheckedImage() { return m_images[0]; }

  // From Enter, a tap or the end of a drag: the new state, a slide, the
  // event.
  void toggle();
  void measure();

  UInt8 m_pressed = 0;
  UInt8 m_dragging = 0;
  Int16 m_slideDistance = 0;
  Int16 m_slideTime = 0;
  Int16 m_slideOffset = 0;
  UInt16 m_pressX = 0xFFFF;
  UInt16 m_pressY = 0xFFFF;
  UInt16 m_requestedWidth = 0xFFFF;
  UInt16 m_requestedHeight = 0xFFFF;
  UInt16 m_images[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  UInt8 m_alpha = 255;
  UInt8 m_origAlpha = 255;
  UInt16 m_fontId = 0xFFFF;
  UInt16 m_gap = 0;
  Int16 m_textX = 0;
  Int16 m_textY = 0;
  Int16 m_textW = 0;
  Int16 m_textH = 0;
  Int16 m_boxX = 0;
  Int16 m_boxY = 0;
  UInt8 m_flags = 0;
  char* m_lineBuffer = nullptr;
  UInt16 m_lineBufferSize = 0;

 private:
  void setup();
  void freeLineBuffer();
  bool isSwitch() const { return (m_flags & vxfCheckboxSwitch) != 0; }
  Int16 blobWidth(UInt16 id) const;
  Int16 blobHeight(UInt16 id) const;
  void keepFramesFast();
  // The strip slides back to the resting place of the current state.
  void slideBack();
  void postChange();
  VXFEventResult switchPen(UInt32 action, Int16 x, Int16 y, bool inside);
};

// The creator of checkbox records (type 4).
UInt32 vxfCreateCheckboxGadget(CVXFGadgetHandler* handler, VXByteReader& record, UInt16 padding,
                               UInt16 focusColour, UInt8 focusAlpha);

// The fields of the record after its header, for the resource compiler.
struct VXFRecordLayout;
extern const VXFRecordLayout vxfCheckboxRecordLayout;
