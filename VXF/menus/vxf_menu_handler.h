// CVXFMenuHandler: the menus of one form. It builds the form's own menu (the
// base menu) from its "vMNU" resource, opens sub-menus on top of it, keeps
// them from the newest to the oldest, offers keys and pens to them before
// the form sees them, keeps the form deactivated while a menu bar or popup
// is showing, runs their fades, draws them and deletes closed ones. The base
// menu is never closed while the handler lives: closing it hides it.
#pragma once

#include "KOR/vx_types.h"
#include "VXF/menus/vxf_menu.h"
#include "VXF/vxf_object.h"

constexpr UInt32 vxResTypeMenu = vxFourCC("vMNU");

class CVXFMenuHandler : public CVXFObject {
 public:
  explicit CVXFMenuHandler(CVXFObject* parent);
  ~CVXFMenuHandler() override;

  // Called by the form.
  // Replaces every menu by the form's base menu menuId.
  VXStatus loadMenu(UInt16 menuId);
  // 1 handled, 2 not; the second key value is not used.
  UInt16 handleKey(UInt16 key, UInt16 second, UInt8 navFlag);
  UInt16 handleKey(UInt16 key, UInt8 navFlag) { return handleKey(key, 0, navFlag); }
  UInt16 handlePen(UInt32 type, Int16 x, Int16 y);
  // The menu key's action: shows or hides the base menu.
  void toggleBaseMenu();
  UInt8 isMenuActive();
  // The base menu's id; 0xFFFF without one.
  UInt16 getActiveMenuId();
  // The kind of the base menu; -1 without one.
  Int16 oldestMenuKind() const;
  UInt8 anyMenuDirty();
  void invalidateMenus();
  // Oldest first, so newer menus lie over older ones.
  void drawFadingMenus();
  // The per-frame update: deletes closed menus and animates the others.
  void removeClosedMenus();
  // Deletes every menu; the list is empty afterwards.
  void destroyAllMenus();

  // Called by menus.
  VXStatus openMenu(UInt16 menuId, Int16 x, Int16 y, UInt8 anchorBits);
  // Flags the newest menu that is not closed; the base menu is hidden.
  void closeTopMenu();
  // Flags every menu but the base menu closed and hides the base menu.
  void closeAllMenus();

  void setMenuStyle(const VXFMenuStyle* style);
  void setFadeEnabled(UInt8 on);
  void setActiveItemFlags(UInt16 itemId, UInt16 flags);

  // The menus, newest first, closed ones included.
  UInt16 menuCount() const;
  CVXFMenu* menuAt(UInt16 indexFromNewest) const;
  CVXFMenu* baseMenu() const { return m_oldest ? m_oldest->menu : nullptr; }
  CVXFMenu* newestMenu() const { return m_newest ? m_newest->menu : nullptr; }

  VXFMenuStyle m_style;
  UInt8 m_fadeEnabled = 0;

 private:
  struct Node {
    CVXFMenu* menu;
    Node* older;
    Node* newer;
  };

  // A new, not yet created menu of the class byte 0 names, or null (-9).
  CVXFMenu* makeMenu(const UInt8* data, UInt32 size, VXStatus* status);
  void removeClosedPass();
  void unlink(Node* node);
  // Links the menu as the newest; false (nothing linked) when its node
  // cannot be allocated.
  bool linkNewest(CVXFMenu* menu);
  Node* newestOpenNode() const;
  void adjustFormActivity(bool wasActive);
  CVXFForm* form() const;
  void notifyOpened(UInt16 menuId);

  Node* m_newest = nullptr;
  Node* m_oldest = nullptr;
};
