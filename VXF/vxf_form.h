// A screen of the framework: built from a form resource "vFRM", kept on the
// form handler's stack, updated, drawn and fed with input by it. A form owns
// its form core (size, layout and frame drawing), its gadget handler and,
// when its resource names a menu, a menu handler. Derived forms override the
// hooks, every one of which does nothing in the base and answers
// vxfNotHandled.
#pragma once

#include "KOR/vx_types.h"
#include "VXF/vxf_object.h"

class CVXFFontManager;
class VXByteWriter;
class CVXFFormCore;
class CVXFGraphics;
class CVXFMenuHandler;
class CVXFResourceManager;
class CVXFGadget;
class CVXFGadgetHandler;
class VXDataNode;
struct VXFAnchor;
struct VXFGadgetEvent;
struct VXFGadgetParams;
struct VXFStateStream;

struct VXFPenEvent {
  UInt32 type;  // vxPenUp, vxPenDown, vxPenMove
  Int16 x;      // relative to the client origin
  Int16 y;
  UInt32 finger;  // 0 for the primary touch; a secondary one has the top bit set
};

struct VXFKeyEvent {
  UInt16 key;
  UInt16 second;
  UInt8 navFlag;
};

enum : UInt32 { vxfCommandMenuOpened = 0, vxfCommandChosen = 1 };

struct VXFCommandEvent {
  UInt16 menuId;  // 0 for a posted command
  UInt32 type;
  UInt16 commandId;
};

struct VXFFormEvent {
  UInt32 type;
  UInt16 gadgetId;    // type 9 only
  UInt16 length;      // type 0 only: core data the core did not use
  const UInt8* data;  // type 0 only
};

enum : UInt32 {
  vxfFormLoaded = 0,
  vxfFormRemoved = 1,
  vxfFormActivated = 2,
  vxfFormDeactivated = 3,
  vxfFormBeforeDraw = 4,
  vxfFormBeforeSave = 5,
  vxfFormAfterSave = 6,
  vxfFormBeforeRestore = 7,
  vxfFormAfterRestore = 8,
  vxfFormGadgetFocus = 9,
  vxfFormPenOutside = 10,
  vxfFormScrollDone = 11,  // a gadget handler's scrolling came to rest
};

enum : UInt16 {
  vxfFormFlagCoreData = 0x0001,
  vxfFormFlagNoTitleDrag = 0x0002,
};

// The fixed fields at the start of a vFRM resource, as stored.
struct VXFFormResource {
  UInt16 frameImages[8];
  UInt8 frameAlpha;
  UInt16 titleImages[3];
  UInt8 titleAlpha;
  UInt16 titleFontId;
  UInt8 titleTextAlpha;
  UInt16 titleStringId;
  UInt8 bodyAlpha;
  UInt8 bodyRed, bodyGreen, bodyBlue;
  UInt8 focusAlpha;
  UInt8 focusRed, focusGreen, focusBlue;
  UInt16 width;
  UInt16 height;
  UInt16 menuId;
  UInt16 flags;
  UInt16 coreDataLength;
  const UInt8* coreData;  // within the resource; null without core data
  UInt16 paddingIndex;
  UInt16 focusId;
  UInt16 gadgetCount;
  const UInt8* gadgetRecords;  // within the resource
  UInt32 gadgetBytes;          // bytes from gadgetRecords to the end
};

// Reads a vFRM resource through the bounded reader: 0, or vxErrStreamShort
// when the fixed fields, the core data or the gadget header run past its end.
VXStatus vxfParseFormResource(const UInt8* data, UInt32 size, VXFFormResource* out);
// The twin of vxfParseFormResource: appends the resource's bytes, the core
// data when the flags announce it and gadgetBytes of gadget records.
// vxErrBadIndex when the core data or the records are announced but absent.
VXStatus vxfWriteFormResource(VXByteWriter& writer, const VXFFormResource& form);

class CVXFForm : public CVXFObject {
 public:
  CVXFForm();
  explicit CVXFForm(CVXFObject* parent);
  ~CVXFForm() override;

  virtual VXStatus reserved1();
  virtual VXStatus reserved2();
  virtual VXStatus reserved3();
  // Builds the form from vFRM formId; derived forms call it first.
  virtual VXStatus load(UInt16 formId, UInt32 userData);
  virtual void update();
  // Tells the form the application became active (2) or inactive (3).
  virtual Int16 setActive(UInt8 flag);
  virtual void draw();
  virtual Int16 handleKey(UInt16 key, UInt16 second, UInt8 navFlag);
  virtual Int16 handlePen(UInt32 type, Int16 x, Int16 y, UInt32 finger);
  virtual Int16 handleTextInput(const char* text);
  virtual Int16 onSignal();
  virtual bool isPersistent();
  virtual Int16 onControl(const VXFGadgetEvent* event);
  virtual Int16 onKey(const VXFKeyEvent* event);
  virtual Int16 onPen(const VXFPenEvent* event);
  virtual Int16 onPenPre(const VXFPenEvent* event);
  virtual Int16 onFormEvent(const VXFFormEvent* event);
  virtual Int16 onCommand(const VXFCommandEvent* event);
  virtual Int16 onUpdate();
  virtual Int16 drawBackground();
  virtual Int16 drawForeground();
  virtual Int16 onBack();
  virtual Int16 onForward();
  virtual bool wantsKeyboard();
  virtual void setTitleBarImage(UInt16 imageId, UInt8 alpha);
  // A slot kept free for later use; answers vxfNotHandled.
  virtual Int16 reservedHook();

  void activate();
  void deactivate();
  bool isActive() const;
  void invalidate();
  bool isDirty() const;
  void setKeyboardActive(UInt8 flag);
  void setTitle(const char* text);
  void setTitleById(UInt16 stringId);
  const char* getTitle() const { return m_title; }
  void moveBy(Int16 dx, Int16 dy, UInt8 clamp);
  void moveTo(Int16 x, Int16 y);
  void centre();
  void fitHeight();
  // The form's step of the top-down visibility pass.
  void prepareDraw();
  VXStatus saveState(VXDataNode* node);
  VXStatus restoreState(VXDataNode* node);

  CVXFGadget* getGadget(UInt16 id);
  const char* getGadgetText(UInt16 id);
  UInt32 getGadgetValue(UInt16 id);
  void getGadgetRect(UInt16 id, VXRect* out);
  void setGadgetVisible(UInt16 id, UInt8 flag);
  void setGadgetText(UInt16 id, const char* text);
  void setGadgetValue(UInt16 id, UInt32 value);
  void replaceGadgetToken(UInt16 id, const char* token, const char* value);
  void removeGadget(UInt16 id);
  void setGadgetEnabled(UInt16 id, UInt8 flag);
  UInt8 isGadgetVisible(UInt16 id);
  UInt16 getGadgetLink(UInt16 id, UInt16 direction);
  void selectInGroup(UInt16 groupId, UInt16 selectedId);
  CVXFGadget* findFirstFocusable();
  // Nothing when gadget is null; else the handler takes it and lays out.
  void addGadget(const VXFGadgetParams* params, CVXFGadget* gadget);
  void getGadgetAnchors(UInt16 id, VXFAnchor* h, VXFAnchor* v);
  void setGadgetAnchors(UInt16 id, const VXFAnchor* h, const VXFAnchor* v);
  // Stores the gadget's place and size as they are (no layout, no redraw):
  // vxfHandled when the gadget exists, else vxfNotHandled.
  Int16 setGadgetBounds(UInt16 id, Int16 x, Int16 y, Int16 w, Int16 h);
  void focusFirstFocusable();
  // The rect is in client coordinates.
  bool isClientRectDirty(const VXRect* rect) const;
  void markClientRectDirty(const VXRect* rect);
  void drawClientFrame(const VXRect* rect, Int16 thickness, UInt16 alpha, VXRGBColour colour);
  void fillClientRect(const VXRect* rect, UInt16 reserved, UInt16 alpha, VXRGBColour colour);
  bool isWithoutFocus() const;
  void setBodyColour(VXRGBColour colour);
  VXStatus setMenuId(UInt16 menuId);
  void closeMenus();
  void toggleMenu();
  void setMenuItemFlags(UInt16 item, UInt16 flags);
  void removeMenus();
  void setTitleItemsEnabled(UInt8 first, UInt8 second);
  VXStatus reload();
  UInt16 aspectPercentX(UInt16 percent, UInt16 a, UInt16 b) const;

  CVXFFormCore* m_core = nullptr;
  UInt16 m_formId = 0xFFFF;
  UInt8 m_closing = 0;
  UInt8 m_inactiveCount = 1;
  UInt32 m_userData = 0;
  char* m_title = nullptr;
  UInt8 m_dragging = 0;
  Int16 m_lastPenX = 0;
  Int16 m_lastPenY = 0;
  UInt8 m_keyboardShown = 0;
  UInt16 m_frameImages[8];
  UInt8 m_frameAlpha = 255;
  UInt16 m_titleImages[3];
  UInt8 m_titleAlpha = 255;
  UInt16 m_titleFontId = 0xFFFF;
  UInt8 m_titleTextAlpha = 255;
  VXRGBColour m_bodyColour = {255, 0, 0, 0};
  UInt8 m_bodyAlpha = 255;
  UInt16 m_focusColour = 0;
  UInt8 m_focusAlpha = 255;
  Int16 m_gadgetPadding = 0;
  UInt8 m_autoHeight = 0;
  UInt8 m_alpha = 255;
  UInt8 m_keepAcrossLanguages = 0;
  UInt16 m_flags = 0;
  CVXFGraphics* m_graphics = nullptr;
  CVXFResourceManager* m_resourceManager = nullptr;
  CVXFFontManager* m_fontManager = nullptr;
  UInt16 m_menuId = 0xFFFF;
  CVXFMenuHandler* m_menuHandler = nullptr;
  CVXFGadgetHandler* m_gadgetHandler = nullptr;
  VXRect m_formRect = {};
  VXRect m_titleBarRect = {};
  VXRect m_bodyRect = {};
  VXRect m_clientRect = {};

 protected:
  VXStatus fail(Int32 line, VXStatus status);

 private:
  void setDefaults();
  void anchorGadgets();
  void afterGadgetChange();
  void sendFormEvent(UInt32 type);
  // The pen's way past the menus and the core: the title drag, then the
  // hooks and the gadgets.
  Int16 routePen(UInt32 type, Int16 x, Int16 y, UInt32 finger);
  bool createMenuHandler();
};
