// The container of gadgets. Every form owns one (its root handler); a
// handler can also sit inside another as a framed, optionally scrolling
// panel. It owns its gadgets in drawing order, finds them by id through
// nested handlers, hands pen and key input to them, keeps the keyboard
// focus, scrolls its content by dragging, and carries its gadgets' events
// to the form that listens.
#pragma once

#include "KOR/vx_types.h"
#include "VXF/gadgets/vxf_gadget.h"

class CVXFForm;
class VXByteReader;

struct VXFGadgetNode {
  CVXFGadget* gadget;
  VXFGadgetNode* prev;
  VXFGadgetNode* next;
};

class CVXFGadgetHandler : public CVXFGadget {
 public:
  explicit CVXFGadgetHandler(CVXFObject* parent);
  ~CVXFGadgetHandler() override;

  // --- the gadget slots
  VXStatus serialise(VXDataNode* node) override;
  VXStatus streamState(VXFStateStream* stream) override;
  VXStatus init(const VXFGadgetParams* params) override;
  VXFEventResult handleKey(UInt16 key, UInt8 navFlag) override;
  // x, y in the coordinates of the parent's content (screen coordinates for
  // a form's root handler).
  VXFEventResult handlePen(UInt32 action, Int16 x, Int16 y) override;
  // The text goes to every child; 0.
  VXFEventResult handleTextInput(const char* text) override;
  void update() override;
  void draw(const VXRect& rect, UInt8 alpha) override;
  void drawFocus(const VXRect&) override {}
  void layout() override;
  void onGadgetRemoved(UInt16 removedId, const UInt16* links, const VXFAnchor& h,
                       const VXFAnchor& v) override;
  void setValue(UInt32) override {}
  UInt32 getValue() override { return 0; }
  CVXFGadget* getGadget() override { return this; }
  VXStatus streamValue(VXFStateStream* stream) override;
  CVXFGadget* clone(CVXFObject* newParent, UInt16 idOffset, CVXFGadget* target) override;
  virtual void reservedSlot26() {}

  // --- list
  VXStatus addGadget(const VXFGadgetParams* params, CVXFGadget* gadget);
  VXStatus removeGadget(UInt16 id);
  void removeAllGadgets();
  VXFGadgetNode* findGadgetNode(UInt16 id, UInt8 recursive) const;
  VXFGadgetNode* getNodeAt(UInt16 index) const;
  UInt16 getIndexOf(UInt16 id) const;
  UInt16 getFocusedId() const;
  void sendGadgetBackward(UInt16 id, UInt8 toBack);
  void bringGadgetForward(UInt16 id, UInt8 toFront);
  CVXFGadgetHandler* getRootHandler();
  void moveFocusFrom(UInt16 id);
  UInt16 count() const { return m_count; }
  VXFGadgetNode* head() const { return m_head; }

  // --- by id, nested handlers included
  CVXFGadget* getGadget(UInt16 id) const;
  UInt8 isGadgetVisible(UInt16 id) const;
  void setGadgetVisible(UInt16 id, UInt8 visible);
  void setGadgetEnabled(UInt16 id, UInt8 enabled);
  const char* getGadgetText(UInt16 id) const;
  void setGadgetText(UInt16 id, const char* text);
  void replaceGadgetTextToken(UInt16 id, const char* token, const char* value);
  UInt32 getGadgetValue(UInt16 id) const;
  void setGadgetValue(UInt16 id, UInt32 value);
  void setGadgetFont(UInt16 id, UInt16 fontId);
  void layoutGadget(UInt16 id);
  void getGadgetRect(UInt16 id, VXRect* out) const;
  UInt16 getGadgetLink(UInt16 id, UInt16 dir) const;
  void getGadgetAnchors(UInt16 id, VXFAnchor* h, VXFAnchor* v) const;
  void setGadgetAnchors(UInt16 id, const VXFAnchor* h, const VXFAnchor* v);

  // --- groups, keyboard, bounds
  void selectInGroup(UInt16 groupId, UInt16 selectedId);
  UInt32 getTextEntryKeyboardState() const;
  void getContentBounds(VXRect* out) const;
  void layoutVisibleGadgets();
  UInt8 isFormActive() const;

  // --- events: up the handler chain to the first listener; 2 without one
  Int16 postGadgetEvent(const VXFGadgetEvent& event);
  Int16 postFocusEvent(const VXFFocusEvent& event);

  // --- creation from records
  // Creates count gadgets from the packed records (size bytes) and returns
  // the bytes consumed. A record cut short, or a type code outside 1..16,
  // ends the creation there; status (when given) then receives -10 or -5.
  UInt32 createGadgets(UInt16 count, const UInt8* records, UInt32 size, UInt16 padding, UInt16 focusColour,
                       UInt8 focusAlpha, VXStatus* status = nullptr);
  UInt32 createGadgetsFrom(VXByteReader& reader, UInt16 count, UInt16 padding, UInt16 focusColour,
                           UInt8 focusAlpha, VXStatus* status);
  // The header decoded against this handler's content size and the current
  // layout table; false when fewer than 22 bytes remain.
  bool readGadgetHeader(VXByteReader& reader, VXFGadgetParams* params) const;
  VXFRecordScale recordScale() const;
  void fillNextRowParams(VXFGadgetParams* params, UInt16 id, UInt32 alignment) const;

  // --- input and focus
  VXFEventResult navigate(UInt16 key, UInt8 navFlag);
  void setFocus(UInt16 id, UInt8 scrollIntoView);
  CVXFGadget* findFirstFocusable() const;
  VXFGadgetNode* findFocusableNode() const;
  VXFGadgetNode* findNextFocusableNode(UInt16 id, UInt8* found) const;
  UInt16 mapKeyboardKey(UInt16 key, UInt8 navFlag) const;

  // --- geometry
  void getAbsoluteRect(VXRect* out, UInt8 absolute);
  void getContentRect(VXRect* out);
  void getAbsoluteContentRect(VXRect* out, UInt8 absolute);
  void getFrameRect(VXRect* out, UInt8 absolute);
  void getScrollRect(VXRect* out, UInt8 absolute);
  void getScrollbarRect(VXRect* out, UInt8 absolute);
  void getClipRect(VXRect* out, UInt8 absolute);
  UInt8 isRectVisible(Int16 x, Int16 y, Int16 w, Int16 h) const;
  void setSize(UInt16 width, UInt16 height);
  void getSize(UInt16* width, UInt16* height) const;
  UInt8 isAutoHeight() const { return m_requestedHeight == 0xFFFF; }
  void setScrolling(UInt8 enabled, UInt32 barColour, UInt8 vertical, UInt16 dragThreshold, UInt8 autoHide);
  void setScrollbarGeometry(Int16 gap, Int16 inset, Int16 thickness);
  void setScrollbarThickness(Int16 thickness);
  void growViewport(Int16 top, Int16 bottom, Int16 left, Int16 right);
  void setClipChildren(UInt8 clip) { m_clipChildren = clip; }
  void scrollBy(Int16 dx, Int16 dy);
  void scrollTo(Int16 x, Int16 y, UInt8 clamp);
  void scrollToGadget(UInt16 id, UInt8 clamp);
  void scrollIntoView(Int16 x, Int16 y, Int16 w, Int16 h);
  void drawScrollbar();
  void updateScrollbar();
  void invalidateArea();
  void invalidateScrollbar();
  void pushContentClip();
  UInt8 isInScrollingHandler() const;
  // The frame's insets, 0 without a frame; the title line's height.
  bool hasFrame() const;
  Int16 titleHeight() const;

  CVXFForm* m_listener = nullptr;
  CVXFGadget* m_keyboard = nullptr;
  CVXFResourceManager* m_resources = nullptr;
  VXFGadgetNode* m_head = nullptr;
  VXFGadgetNode* m_tail = nullptr;
  VXFGadgetNode* m_focusNode = nullptr;
  UInt16 m_count = 0;

  // scrolling and dragging
  UInt8 m_scrolling = 0;
  UInt8 m_vertical = 1;
  UInt8 m_pressed = 0;
  UInt8 m_dragging = 0;
  Int16 m_lastPenX = 0;
  Int16 m_lastPenY = 0;
  UInt32 m_lastUpdate = 0;
  UInt32 m_lastMoveTime = 0;
  UInt16 m_dragThreshold = 20;
  Int32 m_velocity = 0;
  UInt8 m_bouncing = 0;
  UInt32 m_bounceTime = 0;
  Int32 m_bounceStartVelocity = 0;
  Int32 m_bounceTargetVelocity = 0;
  Int32 m_bounceStart = 0;

  UInt8 m_hasTextEntry = 0;

  // geometry and appearance
  UInt16 m_requestedWidth = 0xFFFF;
  UInt16 m_requestedHeight = 0xFFFF;
  VXRect m_outerRect = {{0, 0}, {0, 0}};
  VXRect m_frameRect = {{0, 0}, {0, 0}};
  VXRect m_contentRect = {{0, 0}, {0, 0}};
  VXRect m_scroll = {{0, 0}, {0, 0}};
  VXRect m_margin = {{0, 0}, {0, 0}};
  VXRect m_scrollbarRect = {{0, 0}, {0, 0}};
  Int16 m_barOffsetX = 0;
  Int16 m_barOffsetY = 0;
  Int16 m_barWidth = 0;
  Int16 m_barHeight = 0;
  UInt8 m_clipChildren = 0;
  UInt32 m_barColour = 0x00FF;
  UInt16 m_barAlpha = 0;
  UInt16 m_barHold = 0;
  UInt8 m_barAutoHide = 1;
  UInt8 m_showScrollbar = 1;
  UInt16 m_frameImages[8] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  UInt8 m_frameAlpha = 0;
  UInt16 m_fillColour = 0;
  UInt8 m_fillAlpha = 0;
  UInt16 m_titleFont = 0xFFFF;
  UInt16 m_titleAlpha = 0;
  UInt16 m_titleStringId = 0xFFFF;
  UInt32 m_titleAlignment = 0;
  // Hundredths between the last two updates: the scroll bar's fade step
  // when the application has no metrics.
  UInt32 m_frameDelta = 0;

 private:
  UInt32 timeNow() const;
  void resetFastFrames();
  // Scroll arithmetic along the axis.
  Int16 contentExtent() const;
  Int16 scrollExtent() const;
  Int16 scrollOffset() const;
  void setScrollOffset(Int32 offset);
  Int32 scrollLimit() const;
  Int32 distanceIntoRange() const;
  void postScrollRest();
  VXFEventResult dispatchPen(UInt32 action, Int16 x, Int16 y);
  CVXFGadget* walkLinks(CVXFGadget* from, UInt16 dir, int* steps, CVXFGadget** last) const;
  CVXFGadget* findFirstFocusableWithKey(UInt32* key) const;
  VXFGadgetNode* nextFocusableIn(UInt16 id, UInt8* found) const;
  VXFGadgetNode* firstFocusableFrom(const VXFGadgetNode* start) const;
  Int16 blobWidth(UInt16 id) const;
  Int16 blobHeight(UInt16 id) const;
  Int16 frameLeft() const;
  Int16 frameTop() const;
  Int16 frameHorizontal() const;
  Int16 frameVertical() const;
  void frameDraw(const VXRect& rect, UInt16 alpha);
  void unlink(VXFGadgetNode* node);
  bool holdsNode(const VXFGadgetNode* target) const;
  void dropFocusInside();
  void clearScroll();
};

// The creator of one record type: decodes the record at the reader's
// position into a gadget of the handler; the bytes the record takes, or 0
// when the record is cut short.
typedef UInt32 (*VXFGadgetCreator)(CVXFGadgetHandler* handler, VXByteReader& record, UInt16 padding,
                                   UInt16 focusColour, UInt8 focusAlpha);

// The nested handler's creator (type 14).
UInt32 vxfCreateHandlerGadget(CVXFGadgetHandler* handler, VXByteReader& record, UInt16 padding,
                              UInt16 focusColour, UInt8 focusAlpha);

// The fields of the record after its header, for the resource compiler.
struct VXFRecordLayout;
extern const VXFRecordLayout vxfHandlerRecordLayout;
