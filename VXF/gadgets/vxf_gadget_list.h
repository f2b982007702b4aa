// A framed, scrollable column of rows. Each row is an item gadget (a label,
// button, graphic...) owned by an inner gadget handler. The list keeps a
// highlight (the cursor that follows the pen and the up and down keys) and a
// selection (the row the user chose, posted to the form as a list event).
//
// The list is a form as well as a gadget: the item handler needs a listener
// to post its items' events to, and the form part is that listener. It owns
// the item handler and passes the items' events on to the list's own
// handler, so an item that posts events reaches the real form.
#pragma once

#include "VXF/vxf_form.h"
#include "VXF/gadgets/vxf_gadget.h"

struct VXFGadgetNode;

class CVXFGadgetList : public CVXFGadget, public CVXFForm {
 public:
  CVXFGadgetList();
  explicit CVXFGadgetList(CVXFObject* parent);
  ~CVXFGadgetList() override;

  // Both parts share these; the gadget's are the ones the list uses.
  using CVXFGadget::getParentSelf;
  using CVXFGadget::findAncestor;
  using CVXFGadget::invalidate;
  using CVXFGadget::isDirty;
  using CVXFGadget::kind;
  using CVXFGadget::m_focusAlpha;
  using CVXFGadget::m_focusColour;
  using CVXFGadget::m_fontManager;
  using CVXFGadget::m_graphics;
  using CVXFGadget::m_resourceManager;
  using CVXFGadget::name;
  using CVXFGadget::parent;
  using CVXFGadget::self;
  using CVXFGadget::setKind;
  using CVXFGadget::setName;
  using CVXFGadget::setParent;
  using CVXFForm::draw;
  using CVXFForm::handleKey;
  using CVXFForm::handlePen;

  VXStatus serialise(VXDataNode* node) override;
  // A list keeps no binary state.
  VXStatus streamState(VXFStateStream*) override { return vxErrNone; }
  VXStatus init(const VXFGadgetParams* params) override;
  VXFEventResult handleKey(UInt16 key, UInt8 navFlag) override;
  VXFEventResult handlePen(UInt32 action, Int16 x, Int16 y) override;
  VXFEventResult handleTextInput(const char*) override { return vxfNotHandled; }
  void update() override;
  void draw(const VXRect& rect, UInt8 alpha) override;
  // The focus shows as the highlight bar.
  void drawFocus(const VXRect&) override {}
  void layout() override;
  void setValue(UInt32) override {}
  UInt32 getValue() override { return 0; }
  void setText(const char*) override {}
  const char* getText() override { return nullptr; }
  CVXFGadget* getGadget() override { return this; }
  CVXFGadget* clone(CVXFObject* newParent, UInt16 idOffset, CVXFGadget* target) override;
  virtual void reservedSlot26() {}
  // Passes an item's event on unchanged to the handler that holds the list.
  virtual Int16 handleGadgetEvent(const VXFGadgetEvent& event);
  // The form part's listener slot: the items' events.
  Int16 onControl(const VXFGadgetEvent* event) override;

  // --- selection
  // Selects the highlighted row and posts the list event; 1.
  Int16 selectItem();
  void setSelectedIndex(UInt16 index);
  void setSelectedId(UInt16 itemId);
  UInt16 getSelectedItemId() const;

  // --- items
  void removeAllItems();
  void removeItem(UInt16 itemId);
  void removeItemAt(UInt16 index);
  UInt8 getItemRect(UInt16 itemId, VXRect* out);
  UInt16 itemCount() const;
  CVXFGadgetHandler* itemHandler() const { return m_gadgetHandler; }

  CVXFGadget* getItem(UInt16 itemId) const;
  CVXFGadget* getItemAt(UInt16 index) const;
  const char* getItemText(UInt16 itemId) const;
  const char* getItemTextAt(UInt16 index) const;
  UInt32 getItemValue(UInt16 itemId) const;
  UInt32 getItemValueAt(UInt16 index) const;
  void setItemText(UInt16 itemId, const char* text);
  void setItemTextAt(UInt16 index, const char* text);
  void setItemValue(UInt16 itemId, UInt32 value);
  void setItemValueAt(UInt16 index, UInt32 value);
  void replaceItemTextToken(UInt16 itemId, const char* token, const char* value);
  void replaceItemTextTokenAt(UInt16 index, const char* token, const char* value);

  // A label row.
  void addItem(UInt16 id, UInt32 alignment, UInt16 fontId, const char* text);
  // normal and pressed: three images and an alpha each.
  void addButtonItem(UInt16 id, UInt32 alignment, const UInt16 normal[4], const UInt16 pressed[4], UInt16 fontId,
                     const char* text, UInt16 minWidth);
  void addGraphicItem(UInt16 id, UInt32 alignment, UInt16 imageId, UInt8 alpha);
  void addSliderItem(UInt16 id, UInt32 alignment, UInt16 trackImage, UInt16 knobImage, UInt8 trackAlpha,
                     UInt8 step);
  // normal, pressed and focus: four images and an alpha each.
  void addAudioSliderItem(UInt16 id, UInt32 alignment, const UInt16 normal[5], const UInt16 pressed[5],
                          const UInt16 focus[5], UInt16 knobImage, UInt8 step, UInt16 contentWidth);
  // images: the unchecked and checked images and their alpha.
  void addCheckboxItem(UInt16 id, UInt32 alignment, UInt16 groupId, const UInt16 images[3], UInt16 gap,
                       UInt16 fontId, const char* text);
  void addLinkItem(UInt16 id, UInt32 alignment, UInt16 fontId, UInt16 normalColour, UInt16 pressedColour,
                   const char* displayText, const char* url, const char* noWebText);
  // A row of any class from its gadget record (22-byte header and type
  // fields), built by the item handler's creators; the record's id and
  // anchors are replaced by the row's.
  void addRecordItem(UInt16 id, UInt32 alignment, const UInt8* record, UInt32 size);

  UInt8 m_listFlags = 0;
  UInt16 m_minRowHeight = 0xFFFF;
  UInt16 m_rowHeight = 1;
  UInt16 m_visibleRows = 0;
  UInt16 m_rowOffsetX = 0;
  UInt16 m_itemWidth = 0;
  UInt16 m_rowOffsetY = 0;
  UInt16 m_scrollBarX = 0;
  UInt16 m_trackTop = 0;
  UInt16 m_trackBottom = 0;
  UInt16 m_scrollBarWidth = 0;
  UInt16 m_trackLength = 0;
  UInt16 m_topIndex = 0;
  VXFGadgetNode* m_topNode = nullptr;
  UInt16 m_highlightIndex = 0xFFFF;
  VXFGadgetNode* m_highlightNode = nullptr;
  UInt16 m_selectedIndex = 0xFFFF;
  VXFGadgetNode* m_selectedNode = nullptr;
  UInt16 m_frameColour = 0;
  UInt8 m_frameAlpha = 255;
  UInt16 m_backColour = 0;
  UInt8 m_backAlpha = 255;
  UInt16 m_selectColour = 0;
  UInt16 m_selectAlpha = 255;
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
  // The current row's rectangle, set before the rows are walked.
  VXRect m_rowRect = {{0, 0}, {0, 0}};

 private:
  void setup();
  VXStatus makeItemHandler();
  void scrollBarMetrics();
  // The item's vertical offset inside its row.
  Int16 rowInset(const CVXFGadget* item) const;
  // Shows the highlight in row k of the rows shown (at most the last item).
  void highlightLastShown();
  void setHighlight(UInt16 index);
  void fillRowParams(VXFGadgetParams* params, UInt16 id, UInt32 alignment, UInt32 type) const;
  // Steps 3 to 5 of every add: focus mark cleared, first row highlighted,
  // layout.
  void finishAdd(UInt16 id, VXStatus status);
  void releaseArrows();
};

// The creator of list records (type 9).
UInt32 vxfCreateListGadget(CVXFGadgetHandler* handler, VXByteReader& record, UInt16 padding, UInt16 focusColour,
                           UInt8 focusAlpha);

// An RGB565 colour as the facade's colour, widened as colour565ToRGBA does.
VXRGBColour vxfListColour(UInt16 colour);

// The fields of the record after its header, for the resource compiler.
struct VXFRecordLayout;
extern const VXFRecordLayout vxfListRecordLayout;
