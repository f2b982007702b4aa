// CVXFMenu: the base of every menu. A form's menu handler builds menus from
// "vMNU" resources, keeps them in a stack, asks them first about keys and
// pens, runs their fades and draws them over the form. The base holds what
// all menus share: the services taken from the application, the menu id, the
// screen rectangle and the fade state.
#pragma once

#include <vector>

#include "KOR/vx_byte_reader.h"
#include "VXF/vxf_font_manager.h"
#include "VXF/vxf_graphics.h"
#include "KOR/vx_types.h"
#include "VXF/vxf_form.h"
#include "VXF/vxf_metrics.h"
#include "VXF/vxf_object.h"

class CVXFApplication;
class CVXFMenuHandler;
class CVXFResourceManager;

typedef UInt16 VXFMenuKind;
enum : VXFMenuKind {
  vxfMenuQuick = 0,
  vxfMenuBar = 1,
  vxfMenuPopup = 2,
  vxfMenuButtonBar = 3,
  vxfMenuFullScreen = 4,
};

// Placement of a menu against a point.
enum : UInt8 {
  vxfAnchorTop = 1,     // its top at y
  vxfAnchorBottom = 2,  // its bottom at y
  vxfAnchorLeft = 4,    // its left edge at x
  vxfAnchorRight = 8,   // its right edge at x
};

// Result of CVXFMenu::handlePen.
enum : UInt16 {
  vxfMenuPenNotOnMenu = 0,  // no menu wants it: it goes on to the form
  vxfMenuPenHandled = 1,
  vxfMenuPenNotForMenu = 2,  // close the newest menu and ask the next older one
};

// The style words the menu handler hands every menu it opens.
struct VXFMenuStyle {
  enum : UInt16 { kWords = 17 };
  UInt16 words[kWords];
};
// Word 1, the full-screen popup's row height, defaults to 0xFFFF (the item
// font's height) so its rows are never 0 pixels high; the backdrop colour
// (word 12) defaults to 0 (black); every other word to 0xFFFF (none).
VXFMenuStyle vxfDefaultMenuStyle();

// The plain item record of the list-shaped menus.
struct VXFMenuItemType {
  VXFMenuItemType() = default;
  virtual ~VXFMenuItemType() = default;
  // A hook for item classes that draw themselves; nothing here.
  virtual void draw(const VXRect* cell, Int16 fadeLevel, Int16 dim);

  UInt16 id = 0;
  UInt16 stringId = 0xFFFF;
  UInt16 flags = 0;
  UInt16 imageA = 0xFFFF;
  UInt16 imageB = 0xFFFF;
};

// Item flags of the list-shaped menus.
enum : UInt16 {
  vxfItemSeparator = 0x0002,
  vxfItemSubMenu = 0x0004,
  vxfItemCheck = 0x0008,
  vxfItemSwitch = 0x0020,  // with vxfItemCheck
  vxfItemDisabled = 0x0100,
  vxfItemHidden = 0x0200,
  vxfItemOn = 0x0400,
  vxfItemNoArrow = 0x0800,
};

// Bytes 1 to 42 of the vMNU kinds 1, 2 and 4, and their 10-byte items.
struct VXFMenuListRecord {
  UInt8 anchorBits = 0;
  UInt8 alpha[3] = {};       // panel or background, highlight, veil
  UInt8 rgb[3][3] = {};      // the same three colours
  UInt16 fontId = 0xFFFF;
  UInt8 textAlpha = 0;
  UInt16 disabledFontId = 0xFFFF;
  UInt8 disabledTextAlpha = 0;
  UInt16 frameImages[8] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  UInt8 frameAlpha = 0;
  UInt16 arrowImages[2] = {0xFFFF, 0xFFFF};
  UInt16 itemCount = 0;
};
enum : UInt32 { kVXFMenuListHeaderSize = 43, kVXFMenuListItemSize = 10 };
// Reads the header from byte 0 (the kind) and leaves the reader at the first
// item; vxErrStreamShort when the header or the items it counts are not all
// there.
VXStatus vxfReadMenuListRecord(VXByteReader& reader, VXFMenuListRecord* out);
// Reads one 10-byte item record.
void vxfReadMenuListItem(VXByteReader& reader, VXFMenuItemType* item);

// Frame image positions.
enum : UInt16 {
  vxfFrameTopLeft = 0,
  vxfFrameTop = 1,
  vxfFrameTopRight = 2,
  vxfFrameRight = 3,
  vxfFrameBottomRight = 4,
  vxfFrameBottom = 5,
  vxfFrameBottomLeft = 6,
  vxfFrameLeft = 7,
};

class CVXFMenu : public CVXFObject {
 public:
  explicit CVXFMenu(CVXFObject* parent);
  ~CVXFMenu() override;

  // Builds the menu from its resource (size bytes at data) at its default
  // place.
  virtual VXStatus create(UInt16 menuId, const UInt8* data, UInt32 size);
  // Builds the menu from its resource against the point (x, y).
  virtual VXStatus createAt(UInt16 menuId, const UInt8* data, UInt32 size, Int16 x, Int16 y, UInt8 anchorBits);
  virtual void applyStyle(const VXFMenuStyle* style);
  // Replaces the high byte of the flags of every item with that id.
  virtual void setItemFlags(UInt16 itemId, UInt16 flags) = 0;
  virtual void startFade(UInt8 show);
  virtual UInt16 getKind() = 0;
  // One frame of the fade, then update.
  virtual void animate();
  // 1 handled, 2 not.
  virtual UInt16 handleKey(UInt16 key, UInt8 navFlag) = 0;
  // 0, 1 or 2 (vxfMenuPen...).
  virtual UInt16 handlePen(UInt32 type, Int16 x, Int16 y) = 0;
  virtual void getRect(VXRect* out);
  virtual void update();
  virtual void draw() = 0;

  void drawIfFading();
  bool isRectDirty();
  void invalidate();

  CVXFApplication* m_application = nullptr;
  CVXFGraphics* m_graphics = nullptr;
  CVXFResourceManager* m_resourceManager = nullptr;
  CVXFFontManager* m_fontManager = nullptr;
  CVXFMetrics* m_metrics = nullptr;
  UInt16 m_menuId = 0xFFFF;
  VXRect m_rect = {{0, 0}, {0, 0}};
  UInt8 m_fadeEnabled = 0;
  Int16 m_fadeLevel = 255;
  UInt8 m_showing = 0;
  UInt8 m_closed = 0;

 protected:
  // The configured alpha of a layer less the fade level; not positive means
  // the layer is not drawn.
  Int16 layerAlpha(UInt8 alpha) const { return Int16(Int16(alpha) - m_fadeLevel); }
  CVXFMenuHandler* handler() const;
  CVXFForm* form() const;
  // Sends {m_menuId, type, commandId} to the closest form; false without one.
  bool sendCommand(UInt32 type, UInt16 commandId);
  // The text of a string resource ("" when missing or empty).
  std::vector<char> loadString(UInt16 stringId);
  Int16 screenWidth();
  Int16 screenHeight();
  Int16 blobWidth(UInt16 id);
  Int16 blobHeight(UInt16 id);
  void fill(Int16 x, Int16 y, Int16 w, Int16 h, Int16 alpha, UInt16 colour565);
  void fastFrames();

 private:
  VXStatus takeServices(Int32 line);
};
