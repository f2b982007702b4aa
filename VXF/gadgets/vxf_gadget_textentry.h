// A one-line editable text field of fixed capacity: a three-part image strip
// with the text and a blinking cursor over it. It takes letters, digits or
// anything its font can draw, as its flags allow, edits at the cursor,
// scrolls so that the cursor stays in view, and raises the on-screen
// keyboard when tapped. Every edit that changes the text tells the form.
#pragma once

#include "VXF/gadgets/vxf_gadget.h"

class CVXFMetrics;

// Flags of a text entry.
enum : UInt8 {
  vxfTextEntryLetters = 0x01,  // A-Z, a-z and space
  vxfTextEntryDigits = 0x02,
  vxfTextEntryGlyphs = 0x04,      // anything the font has a glyph for
  vxfTextEntryLowerCase = 0x08,  // lower case stays; shift capitalises the next letter
};

class CVXFGadgetTextEntry : public CVXFGadget {
 public:
  CVXFGadgetTextEntry();
  explicit CVXFGadgetTextEntry(CVXFObject* parent);
  ~CVXFGadgetTextEntry() override;

  VXStatus serialise(VXDataNode* node) override;
  VXStatus streamState(VXFStateStream* stream) override;
  VXStatus init(const VXFGadgetParams* params) override;
  VXFEventResult handleKey(UInt16 key, UInt8 navFlag) override;
  VXFEventResult handlePen(UInt32 action, Int16 x, Int16 y) override;
  VXFEventResult handleTextInput(const char* text) override;
  void update() override;
  void draw(const VXRect& rect, UInt8 alpha) override;
  void drawFocus(const VXRect& rect) override;
  void layout() override;
  // The value names a string resource that becomes the text.
  void setValue(UInt32 value) override;
  // A filtered copy into the buffer; no event.
  void setText(const char* text) override;
  CVXFGadget* getGadget() override { return this; }
  VXStatus streamValue(VXFStateStream* stream) override;
  CVXFGadget* clone(CVXFObject* newParent, UInt16 idOffset, CVXFGadget* target) override;

  // The first occurrence of token replaced by value, unfiltered, cut to the
  // capacity; the cursor goes to the end.
  virtual void replaceTokenAndMeasure(const char* token, const char* value);
  // 1 when the field wants the on-screen keyboard (it takes letters or
  // glyphs), else 2.
  virtual UInt32 keyboardState();

  // One edit at the cursor: backspace (8) and delete (46) remove a whole
  // character; any other code is inserted as its UTF-8 bytes when they fit.
  void editChar(UInt16 code);
  // The first visible character, so that the view ends two characters after
  // the cursor or at the text's end.
  void updateScroll();
  void measure();

  UInt8 m_flags = 0;
  UInt16 m_requestedWidth = 0;
  UInt16 m_normalImages[3] = {0xFFFF, 0xFFFF, 0xFFFF};
  UInt16 m_focusedImages[3] = {0xFFFF, 0xFFFF, 0xFFFF};
  UInt8 m_normalAlpha = 255;
  UInt8 m_focusedAlpha = 255;
  UInt16 m_fontId = 0xFFFF;
  UInt16 m_cursorImage = 0xFFFF;
  Int16 m_textX = 0;
  Int16 m_textW = 0;
  UInt16 m_cursor = 0;  // byte offsets into the text, at character starts
  Int16 m_blink = 0;
  UInt16 m_firstVisible = 0;
  UInt16 m_length = 0;
  UInt16 m_capacity = 0;  // bytes the buffer holds besides its terminator
  UInt8 m_shiftPending = 0;
  CVXFMetrics* m_metrics = nullptr;

 private:
  void setup();
  // c is a character code (a code point).
  bool accepts(UInt32 c) const;
  // A new buffer of capacity + 1 bytes, emptied; capacity 0 when it fails.
  void allocateBuffer();
  void postEdit();
  Int16 blobWidth(UInt16 id) const;
  Int16 blobHeight(UInt16 id) const;
};

// The creator of text entry records (type 5).
UInt32 vxfCreateTextEntryGadget(CVXFGadgetHandler* handler, VXByteReader& record, UInt16 padding,
                                UInt16 focusColour, UInt8 focusAlpha);

// The fields of the record after its header, for the resource compiler.
struct VXFRecordLayout;
extern const VXFRecordLayout vxfTextEntryRecordLayout;
