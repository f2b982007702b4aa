// The menu handler, which another part of the program provides, declared
// here until its own header lands (the stand-in bodies are in
// vx_pending_forms.cpp). Only the members the forms use are declared.
#pragma once

#include "KOR/vx_types.h"
#include "VXF/vxf_object.h"

enum : Int16 { vxfMenuButtonBar = 3 };

class CVXFMenuHandler : public CVXFObject {
 public:
  explicit CVXFMenuHandler(CVXFObject* parent);
  VXStatus loadMenu(UInt16 menuId);
  UInt16 getActiveMenuId() const;
  bool isMenuActive() const;
  Int16 handleKey(UInt16 key, UInt8 navFlag);
  Int16 handlePen(UInt32 type, Int16 x, Int16 y);
  void toggleBaseMenu();
  void closeAllMenus();
  void destroyAllMenus();
  void setActiveItemFlags(UInt16 item, UInt16 flags);
  void invalidateMenus();
  bool anyMenuDirty() const;
  void removeClosedMenus();
  void drawFadingMenus();
  // The kind of the oldest open menu; -1 without one.
  Int16 oldestMenuKind() const;
};
