// A text of any length in a framed box: broken into lines that fit the
// box, drawn from a scroll offset in pixels and clipped to the box. A text
// taller than the box gets a scroll bar (arrows, track, thumb) when the
// record names arrow images; the up and down keys scroll by one line.
#pragma once

#include "VXF/gadgets/vxf_gadget.h"

class CVXFGadgetScrollText : public CVXFGadget {
 public:
  CVXFGadgetScrollText();
  explicit CVXFGadgetScrollText(CVXFObject* parent);
  ~CVXFGadgetScrollText() override;

  VXStatus serialise(VXDataNode* node) override;
  VXStatus streamState(VXFStateStream* stream) override;
  VXStatus init(const VXFGadgetParams* params) override;
  VXFEventResult handleKey(UInt16 key, UInt8 navFlag) override;
  VXFEventResult handlePen(UInt32 action, Int16 x, Int16 y) override;
  void update() override {}
  void draw(const VXRect& rect, UInt8 alpha) override;
  void layout() override;
  // The value names a string resource that becomes the text.
  void setValue(UInt32 value) override;
  void setText(const char* text) override;
  CVXFGadget* getGadget() override { return this; }
  CVXFGadget* clone(CVXFObject* newParent, UInt16 idOffset, CVXFGadget* target) override;
  virtual void replaceToken(const char* token, const char* value);

  void measure();

  UInt16 m_requestedWidth = 0;
  UInt16 m_requestedHeight = 0;
  UInt16 m_textWidth = 0;
  UInt16 m_textHeight = 0;
  UInt16 m_fontId = 0xFFFF;
  UInt16 m_scrollOffset = 0;
  UInt16 m_pressOffset = 0;
  UInt16 m_visibleTextHeight = 0;
  UInt16 m_lineBufferSize = 0;
  char* m_lineBuffer = nullptr;
  UInt16 m_frameColour = 0;
  UInt8 m_frameAlpha = 0;
  UInt16 m_backColour = 0;
  UInt8 m_backAlpha = 0;
  UInt8 m_hasScrollBar = 1;
  UInt16 m_upImage = 0xFFFF;
  UInt16 m_upPressedImage = 0xFFFF;
  UInt16 m_downImage = 0xFFFF;
  UInt16 m_downPressedImage = 0xFFFF;
  UInt8 m_arrowAlpha = 0;
  UInt16 m_trackColour = 0;
  UInt8 m_trackAlpha = 0;
  UInt16 m_thumbColour = 0;
  UInt8 m_thumbAlpha = 0;
  UInt8 m_upPressed = 0;
  UInt8 m_downPressed = 0;
  UInt16 m_scrollBarX = 0;
  UInt16 m_trackTop = 0;
  UInt16 m_trackBottom = 0;
  UInt16 m_scrollBarWidth = 0;
  UInt16 m_trackLength = 0;

 private:
  void setup();
  void freeLineBuffer();
  // Scrolls by one line; 1 when it moved, 2 at the end.
  VXFEventResult scrollUp();
  VXFEventResult scrollDown();
  Int32 maxOffset() const;
  void releaseArrows();
};

// The creator of scroll text records (type 11).
UInt32 vxfCreateScrollTextGadget(CVXFGadgetHandler* handler, VXByteReader& record, UInt16 padding,
                                 UInt16 focusColour, UInt8 focusAlpha);

// The fields of the record after its header, for the resource compiler.
struct VXFRecordLayout;
extern const VXFRecordLayout vxfScrollTextRecordLayout;
