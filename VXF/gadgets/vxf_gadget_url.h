// A piece of text shown as a web link: wrapped like a label and, while a web
// address is set, underlined in a colour that follows its state. It keeps a
// display text, the address and a text for the case without an address, and
// takes focus and input only while it shows a link. It opens nothing itself
// and tells the form nothing; screens open pages from their own buttons.
#pragma once

#include "VXF/gadgets/vxf_gadget.h"

class CVXFGadgetURL : public CVXFGadget {
 public:
  CVXFGadgetURL();
  explicit CVXFGadgetURL(CVXFObject* parent);
  // Frees the three texts.
  ~CVXFGadgetURL() override;

  VXStatus serialise(VXDataNode* node) override;
  VXStatus streamState(VXFStateStream* stream) override;
  VXStatus init(const VXFGadgetParams* params) override;
  // Takes Enter (with the navigation flag), nothing else.
  VXFEventResult handleKey(UInt16 key, UInt8 navFlag) override;
  VXFEventResult handlePen(UInt32 action, Int16 x, Int16 y) override;
  void draw(const VXRect& rect, UInt8 alpha) override;
  void drawFocus(const VXRect& rect) override;
  void layout() override;
  // Whether a link is shown: only then does the gadget take input and focus.
  UInt8 isEnabled() override { return m_showingLink; }
  void setValue(UInt32) override {}
  void setText(const char*) override {}
  CVXFGadget* getGadget() override { return this; }
  void setFont(UInt16 fontId) override;
  VXStatus streamValue(VXFStateStream* stream) override;
  CVXFGadget* clone(CVXFObject* newParent, UInt16 idOffset, CVXFGadget* target) override;
  virtual void reservedSlot26() {}

  void setDisplayText(const char* text);
  void setURL(const char* text);
  void setNoWebText(const char* text);
  void measure();

  UInt8 m_pressed = 0;
  UInt16 m_colourNormal = 0xFFFF;
  UInt16 m_colourSelected = 0xFFFF;
  UInt16 m_colourPressed = 0xFFFF;
  char* m_txtDisplay = nullptr;
  char* m_txtURL = nullptr;
  char* m_txtNoWeb = nullptr;
  UInt16 m_requestedWidth = 0xFFFF;
  UInt16 m_fontId = 0xFFFF;
  UInt8 m_showingLink = 0;
  // One of the three texts (never owned), chosen by measure.
  const char* m_txtToShow = nullptr;
  UInt16 m_textHeight = 0;

 private:
  void setup();
  void replaceText(char** slot, const char* text);
};

// The creator of link records (type 8).
UInt32 vxfCreateURLGadget(CVXFGadgetHandler* handler, VXByteReader& record, UInt16 padding, UInt16 focusColour,
                          UInt8 focusAlpha);

// The fields of the record after its header, for the resource compiler.
struct VXFRecordLayout;
extern const VXFRecordLayout vxfURLRecordLayout;
