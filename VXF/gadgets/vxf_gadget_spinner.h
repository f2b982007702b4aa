// A value picker: a strip of a left part that steps the value down, a
// middle part showing the current text and a right part that steps it up.
// The value runs from 0 to a maximum and wraps at both ends; every change
// the user makes posts a spinner event. With items and a drop-down style
// the middle part opens a scrolling list of the items under the spinner,
// drawn by the spinner and modal while it is open.
#pragma once

#include "VXF/gadgets/vxf_gadget.h"
#include "VXF/gadgets/vxf_gadget_spinnerlist.h"

class CVXFGadgetSpinner : public CVXFGadget {
 public:
  CVXFGadgetSpinner();
  explicit CVXFGadgetSpinner(CVXFObject* parent);
  // Frees the item strings.
  ~CVXFGadgetSpinner() override;

  VXStatus serialise(VXDataNode* node) override;
  VXStatus streamState(VXFStateStream* stream) override;
  VXStatus init(const VXFGadgetParams* params) override;
  VXFEventResult handleKey(UInt16 key, UInt8 navFlag) override;
  VXFEventResult handlePen(UInt32 action, Int16 x, Int16 y) override;
  void draw(const VXRect& rect, UInt8 alpha) override;
  void drawFocus(const VXRect& rect) override;
  void layout() override;
  // Stores the value; the item of that index, when there is one, becomes
  // the text. No clamping and no event.
  void setValue(UInt32 value) override;
  void setText(const char* text) override;
  CVXFGadget* getGadget() override { return this; }
  void setFont(UInt16 fontId) override;
  VXStatus streamValue(VXFStateStream* stream) override;
  CVXFGadget* clone(CVXFObject* newParent, UInt16 idOffset, CVXFGadget* target) override;
  virtual void replaceTokenAndMeasure(const char* token, const char* value);

  void measure();
  void stepUp();
  void stepDown();
  void postValue();
  // Marks dirty, or tests, the list while it is open, else the strip.
  void invalidateArea();
  UInt8 isAreaDirty();

  // The drop-down list.
  void addItem(const char* text);
  void addItemFromString(UInt16 stringId);
  void removeAllItems();
  void setDropDownStyle(const VXFSpinnerStyle* style);
  void ensureValueVisible();
  void layoutDropDown();
  UInt16 itemCount() const { return m_itemCount; }
  // The item at index, null past the last.
  const char* itemAt(UInt32 index) const;

  UInt8 m_leftPressed = 0;
  UInt8 m_middlePressed = 0;
  UInt8 m_rightPressed = 0;
  UInt16 m_normalImages[3] = {0xFFFF, 0xFFFF, 0xFFFF};
  UInt16 m_pressedImages[3] = {0xFFFF, 0xFFFF, 0xFFFF};
  UInt16 m_focusedImages[3] = {0xFFFF, 0xFFFF, 0xFFFF};
  UInt8 m_normalAlpha = 255;
  UInt8 m_pressedAlpha = 255;
  UInt8 m_focusedAlpha = 255;
  UInt16 m_fontId = 0xFFFF;
  UInt16 m_origWidth = 0xFFFF;
  UInt16 m_maxValue = 0;
  UInt8 m_listOpen = 0;
  UInt16 m_savedValue = 0;
  UInt8 m_dropDown = 0;
  VXFSpinnerStyle m_style;
  Int16 m_popupDx = 0;
  Int16 m_popupDy = 0;
  UInt16 m_popupW = 0;
  UInt16 m_popupH = 0;
  UInt16 m_topIndex = 0;
  UInt8 m_upPressed = 0;
  UInt8 m_downPressed = 0;
  UInt16 m_listX = 0;
  UInt16 m_listW = 0;
  UInt16 m_listY = 0;
  UInt16 m_rowHeight = 0;
  UInt16 m_listH = 0;
  UInt16 m_visibleRows = 0;
  UInt8 m_hasScrollBar = 0;
  UInt16 m_barX = 0;
  UInt16 m_upArrowH = 0;
  UInt16 m_downArrowY = 0;
  UInt16 m_barW = 0;
  UInt16 m_trackH = 0;

 private:
  struct Item {
    char* text;
    Item* prev;
    Item* next;
  };

  void setup();
  Int16 blobWidth(UInt16 id) const;
  Int16 blobHeight(UInt16 id) const;
  Int16 fontHeight() const;
  void areaRect(VXRect* out);
  void openList();
  void releasePress();
  VXFEventResult listKey(UInt16 key);
  VXFEventResult listPen(UInt32 action, Int16 x, Int16 y);
  void drawList(const VXRect& rect, UInt8 alpha);

  Item* m_firstItem = nullptr;
  Item* m_lastItem = nullptr;
  UInt16 m_itemCount = 0;
};

// The creator of spinner records (type 13).
UInt32 vxfCreateSpinnerGadget(CVXFGadgetHandler* handler, VXByteReader& record, UInt16 padding,
                              UInt16 focusColour, UInt8 focusAlpha);

// The fields of the record after its header, for the resource compiler.
struct VXFRecordLayout;
extern const VXFRecordLayout vxfSpinnerRecordLayout;
