// Framework services that other parts of the program provide, declared here
// until their own headers land (the stand-in bodies are in
// vx_pending_forms.cpp): the graphics facade with its dirty grid, the font
// manager, the load screen and the menu handler. The framework resource
// manager stands in next door. Only the members the application and the
// forms use are declared.
#pragma once

#include "KOR/vx_pending_framework.h"
#include "KOR/vx_types.h"
#include "VXF/vxf_font_manager.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_object.h"

class VXDisplayMetricsBase;

class CVXFLoadScreen : public CVXFObject {
 public:
  explicit CVXFLoadScreen(CVXFObject* parent);
  virtual void open();
  virtual void close();
  void step();
  bool isDone() const;
  UInt16 m_stepTotal = 0;
  UInt16 m_stepsDone = 0;
};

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
