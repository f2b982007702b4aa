// A keyboard drawn by the framework: a grid of cells with key records laid
// over it. A tapped key, or Enter on the current key, sends its character
// to the top form as an ordinary key, so it takes the normal key path to a
// text entry. Codes 16 and 20 toggle shift and caps lock when they reach it;
// the arrows move the current key.
#pragma once

#include "VXF/gadgets/vxf_gadget.h"

class CVXFGadgetKeyboard : public CVXFGadget {
 public:
  CVXFGadgetKeyboard();
  explicit CVXFGadgetKeyboard(CVXFObject* parent);
  // Frees the grid and the key records.
  ~CVXFGadgetKeyboard() override;

  VXStatus streamState(VXFStateStream* stream) override;
  // Takes the key records of the params over.
  VXStatus init(const VXFGadgetParams* params) override;
  // 1 only when the cursor moved; every other key, typing included, 2.
  VXFEventResult handleKey(UInt16 key, UInt8 navFlag) override;
  // Always 2.
  VXFEventResult handlePen(UInt32 action, Int16 x, Int16 y) override;
  void draw(const VXRect& rect, UInt8 alpha) override;
  void drawFocus(const VXRect& rect) override;
  void layout() override;
  void setValue(UInt32) override {}
  void setText(const char*) override {}
  CVXFGadget* getGadget() override { return this; }
  CVXFGadget* clone(CVXFObject* newParent, UInt16 idOffset, CVXFGadget* target) override;
  virtual void reservedSlot26() {}

  // Sends the character of the key in that cell to the form handler.
  void typeKey(UInt8 column, UInt8 row);
  // A lower-case letter as its capital while shift or caps lock is on
  // (navigation keys unchanged).
  UInt16 mapKey(UInt16 key, UInt8 navFlag) const;
  bool shiftOn() const { return m_shift != 0 || m_capsLock != 0; }
  void buildCells();

  UInt8 m_keyCount = 0;
  UInt8 m_columns = 0;
  UInt8 m_rows = 0;
  UInt16 m_cellWidth = 0;
  UInt16 m_cellHeight = 0;
  UInt16 m_fontId = 0xFFFF;
  UInt8 m_shift = 0;
  UInt8 m_capsLock = 0;
  UInt8 m_pressed = 0;
  UInt8 m_currentColumn = 0;
  UInt8 m_currentRow = 0;
  // Index into m_keys of the key covering each cell, -1 for none.
  Int16* m_keyGrid = nullptr;
  VXFKeyboardKey* m_keys = nullptr;

 private:
  void setup();
  void freeKeys();
  const VXFKeyboardKey* keyAt(UInt8 column, UInt8 row) const;
  Int16 keyIndexAt(UInt8 column, UInt8 row) const;
  UInt8 codeOf(const VXFKeyboardKey& key) const;
  // The next cell along a row (dx) or column (dy) that holds another key.
  bool scan(Int16 dx, Int16 dy);
};

// The creator of keyboard records (type 6, 31 + 13 per key bytes).
UInt32 vxfCreateKeyboardGadget(CVXFGadgetHandler* handler, VXByteReader& record, UInt16 padding,
                               UInt16 focusColour, UInt8 focusAlpha);

// The fields of the record after its header, for the resource compiler.
struct VXFRecordLayout;
extern const VXFRecordLayout vxfKeyboardRecordLayout;
