// A text broken into lines that fit the label's width, each line aligned
// left, centred or right. Its width can follow the room left in its handler
// and its height follows the wrapped text. No input, no events.
#pragma once

#include "VXF/gadgets/vxf_gadget.h"

class CVXFGadgetLabel : public CVXFGadget {
 public:
  CVXFGadgetLabel();
  explicit CVXFGadgetLabel(CVXFObject* parent);
  ~CVXFGadgetLabel() override;

  VXStatus serialise(VXDataNode* node) override;
  VXStatus streamState(VXFStateStream* stream) override;
  VXStatus init(const VXFGadgetParams* params) override;
  void draw(const VXRect& rect, UInt8 alpha) override;
  void layout() override;
  // The value names a string resource that becomes the text.
  void setValue(UInt32 value) override;
  void setText(const char* text) override;
  void replaceTextToken(const char* token, const char* value) override;
  CVXFGadget* getGadget() override { return this; }
  void setFont(UInt16 fontId) override;
  VXStatus streamValue(VXFStateStream* stream) override;
  CVXFGadget* clone(CVXFObject* newParent, UInt16 idOffset, CVXFGadget* target) override;
  virtual void setTextAlpha(UInt16 alpha) { m_textAlpha = alpha; }
  virtual void setWrapWidth(UInt16 width);

  void measure();

  UInt16 m_requestedWidth = 0;
  UInt16 m_requestedHeight = 0;
  UInt16 m_textHeight = 0;
  UInt16 m_fontId = 0xFFFF;
  UInt16 m_lineBufferSize = 0;
  char* m_lineBuffer = nullptr;
  UInt16 m_textAlpha = 255;

 private:
  void setup();
  void freeLineBuffer();
};

// The creator of label records (type 3).
UInt32 vxfCreateLabelGadget(CVXFGadgetHandler* handler, VXByteReader& record, UInt16 padding,
                            UInt16 focusColour, UInt8 focusAlpha);

// The text part of a label's or button's binary state: a UInt16 length
// (string length + 1, 0 without text) and the characters as 16-bit units,
// all from stream version 1 on. Reading hands a new[] text to *text (null
// when the stored length is 0).
VXStatus vxfStreamGadgetText(VXFStateStream* stream, const char* current, char** text);

// The fields of the record after its header, for the resource compiler.
struct VXFRecordLayout;
extern const VXFRecordLayout vxfLabelRecordLayout;
