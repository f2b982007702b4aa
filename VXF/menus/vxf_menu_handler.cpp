/*
 * Keeps one form's menus in a doubly linked list, with the base menu at the oldest end and
 * sub-menus added at the newest end. Keys and pens travel from the newest menu towards the oldest
 * until one takes them. Closing only flags a sub-menu or starts a fade on the base menu; deletion
 * waits for a later pass, so a menu can close itself from inside its own input handler. Input is
 * bracketed by a check of whether a menu is active, and a change there switches the form's own
 * activity.
 */
#include "VXF/menus/vxf_menu_handler.h"

#include <new>

#include "VXF/vxf_resource_handle.h"
#include "VXF/menus/vxf_menu_bar.h"
#include "VXF/menus/vxf_menu_button_bar.h"
#include "VXF/menus/vxf_menu_fullscreen.h"
#include "VXF/menus/vxf_menu_popup.h"
#include "VXF/menus/vxf_menu_quick.h"

CVXFMenuHandler::CVXFMenuHandler(CVXFObject* parent) : CVXFObject(parent), m_style(vxfDefaultMenuStyle()) {
  setKind(vxfKindMenuHandler, this);
  setName("menuhndlr");
}

CVXFMenuHandler::~CVXFMenuHandler() { destroyAllMenus(); }

CVXFForm* CVXFMenuHandler::form() const { return static_cast<CVXFForm*>(findAncestor(vxfKindForm)); }

// The status is preset, so a failed allocation and an unknown kind byte both come back as null
// with vxErrNoMemory; an empty record gives vxErrStreamShort instead. The caller owns the result
// and still has to create and link it.
CVXFMenu* CVXFMenuHandler::makeMenu(const UInt8* data, UInt32 size, VXStatus* status) {
  *status = vxErrNoMemory;
  if (size < 1) {
    *status = vxErrStreamShort;
    return nullptr;
  }
  switch (data[0]) {
    case 0:
      return new (std::nothrow) CVXFMenuQuick(this);
    case 1:
      return new (std::nothrow) CVXFMenuBar(this);
    case 2:
    case 4:
      return new (std::nothrow) CVXFMenuPopupFullScreen(this);
    case 3:
      return new (std::nothrow) CVXFMenuBarQuick(this);
    default:
      return nullptr;
  }
}

void CVXFMenuHandler::notifyOpened(UInt16 menuId) {
  if (CVXFForm* f = form()) {
    VXFCommandEvent event = {menuId, vxfCommandMenuOpened, 0};
    f->onCommand(&event);
  }
}

VXStatus CVXFMenuHandler::loadMenu(UInt16 menuId) {
  VXFResourceHandle handle;
  const UInt8* data = static_cast<const UInt8*>(handle.lock(vxResTypeMenu, menuId, 0));
  // The old menus go before the data is tested, so a missing resource leaves the handler with no
  // menu at all.
  destroyAllMenus();
  if (!data) return vxErrNoContext;
  VXStatus status;
  CVXFMenu* menu = makeMenu(data, handle.size(), &status);
  if (!menu) return status;
  status = menu->create(menuId, data, handle.size());
  menu->applyStyle(&m_style);
  if (status < 0) {
    delete menu;
    return status;
  }
  // Once linked, the menu belongs to the list. Up to this point each failure has to delete it by
  // hand.
  if (!linkNewest(menu)) {
    delete menu;
    return vxErrNoMemory;
  }
  CVXFForm* f = form();
  if (!f) return reportFailure("vxf_menu_handler", 107, vxErrNoContext);
  notifyOpened(menuId);
  // Level and switch are set before the fade starts. startFade(0) is the same call closeTopMenu
  // hides the base menu with; toggleBaseMenu uses 1 to show it.
  menu->m_fadeLevel = m_fadeEnabled ? 255 : 0;
  menu->m_fadeEnabled = m_fadeEnabled;
  menu->startFade(0);
  return status;
}

VXStatus CVXFMenuHandler::openMenu(UInt16 menuId, Int16 x, Int16 y, UInt8 anchorBits) {
  VXFResourceHandle handle;
  const UInt8* data = static_cast<const UInt8*>(handle.lock(vxResTypeMenu, menuId, 0));
  if (!data) return vxErrNoContext;
  VXStatus status;
  CVXFMenu* menu = makeMenu(data, handle.size(), &status);
  if (!menu) return status;
  status = menu->createAt(menuId, data, handle.size(), x, y, anchorBits);
  menu->applyStyle(&m_style);
  // This look at the list has to come before linkNewest, or the newest open node would be the new
  // menu itself. The mark lets a popup pass unused left and right keys on to the bar below it.
  Node* top = newestOpenNode();
  if (top && top->menu->getKind() == vxfMenuBar && menu->getKind() == vxfMenuPopup)
    static_cast<CVXFMenuPopup*>(menu)->m_openedFromBar = 1;
  if (status < 0) {
    delete menu;
    return status;
  }
  if (!linkNewest(menu)) {
    delete menu;
    return vxErrNoMemory;
  }
  if (menu->getKind() == vxfMenuBar) menu->handleKey(vxKeyEnter, 1);
  if (!form()) return reportFailure("vxf_menu_handler", 300, vxErrNoContext);
  notifyOpened(menuId);
  menu->m_fadeLevel = m_fadeEnabled ? 255 : 0;
  menu->m_fadeEnabled = m_fadeEnabled;
  menu->startFade(1);
  menu->animate();
  return status;
}

// On false the caller still owns the menu and must delete it.
bool CVXFMenuHandler::linkNewest(CVXFMenu* menu) {
  Node* node = new (std::nothrow) Node{menu, m_newest, nullptr};
  if (!node) return false;
  if (m_newest) m_newest->newer = node;
  m_newest = node;
  if (!m_oldest) m_oldest = node;
  return true;
}

// Only repairs the neighbours and the two list ends; the node and its menu remain for the caller
// to free.
void CVXFMenuHandler::unlink(Node* node) {
  if (node->newer) node->newer->older = node->older;
  if (node->older) node->older->newer = node->newer;
  if (m_newest == node) m_newest = node->older;
  if (m_oldest == node) m_oldest = node->newer;
}

CVXFMenuHandler::Node* CVXFMenuHandler::newestOpenNode() const {
  for (Node* n = m_newest; n; n = n->older)
    if (!n->menu->m_closed) return n;
  return nullptr;
}

// Two or more open menus count as active whatever their kind. With fewer, the base menu decides:
// the quick and button bar kinds never count, other kinds count while showing.
UInt8 CVXFMenuHandler::isMenuActive() {
  if (!m_oldest) return 0;
  int open = 0;
  for (Node* n = m_newest; n; n = n->older)
    if (!n->menu->m_closed) ++open;
  if (open > 1) return 1;
  UInt16 kind = m_oldest->menu->getKind();
  if (kind == vxfMenuQuick || kind == vxfMenuButtonBar) return 0;
  return m_oldest->menu->m_showing ? 1 : 0;
}

Int16 CVXFMenuHandler::oldestMenuKind() const { return m_oldest ? Int16(m_oldest->menu->getKind()) : -1; }

UInt16 CVXFMenuHandler::getActiveMenuId() { return m_oldest ? m_oldest->menu->m_menuId : 0xFFFF; }

UInt8 CVXFMenuHandler::anyMenuDirty() {
  for (Node* n = m_newest; n; n = n->older)
    if (n->menu->isRectDirty()) return 1;
  return 0;
}

void CVXFMenuHandler::invalidateMenus() {
  for (Node* n = m_newest; n; n = n->older) n->menu->invalidate();
}

void CVXFMenuHandler::drawFadingMenus() {
  for (Node* n = m_oldest; n; n = n->newer) n->menu->drawIfFading();
}

void CVXFMenuHandler::removeClosedPass() {
  Node* n = m_newest;
  while (n) {
    // The link is read first because the node may be deleted below.
    Node* older = n->older;
    if (n->menu->m_closed) {
      unlink(n);
      delete n->menu;
      delete n;
    } else {
      n->menu->animate();
    }
    n = older;
  }
}

void CVXFMenuHandler::removeClosedMenus() { removeClosedPass(); }

void CVXFMenuHandler::destroyAllMenus() {
  if (!m_oldest) return;
  // This flags everything except the base menu, so the pass deletes the sub-menus and the base
  // menu is then removed separately.
  closeAllMenus();
  removeClosedPass();
  Node* base = m_oldest;
  if (base) {
    unlink(base);
    delete base->menu;
    delete base;
  }
  m_newest = m_oldest = nullptr;
}

void CVXFMenuHandler::closeTopMenu() {
  Node* n = newestOpenNode();
  if (!n) return;
  if (n == m_oldest)
    n->menu->startFade(0);
  else
    n->menu->m_closed = 1;
}

void CVXFMenuHandler::closeAllMenus() {
  for (Node* n = m_newest; n; n = n->older) {
    n->menu->invalidate();
    if (n != m_oldest) n->menu->m_closed = 1;
  }
  if (m_oldest) m_oldest->menu->startFade(0);
}

// The form is told only when the state changes, so wasActive must be sampled before the input is
// delivered.
void CVXFMenuHandler::adjustFormActivity(bool wasActive) {
  bool now = isMenuActive() != 0;
  CVXFForm* f = form();
  if (!f) return;
  if (wasActive && !now)
    f->activate();
  else if (!wasActive && now)
    f->deactivate();
}

void CVXFMenuHandler::toggleBaseMenu() {
  if (!m_newest) return;
  CVXFMenu* base = m_oldest->menu;
  // The newest menu gets the key first. A showing popup answers it by closing the chain, and the
  // base menu is toggled here only when the key comes back unhandled.
  if (m_newest->menu->handleKey(vxKeyMenu, 0) != vxfHandled) {
    CVXFForm* f = form();
    if (!base->m_showing) {
      base->startFade(1);
      if (f) f->deactivate();
      if (base->getKind() == vxfMenuBar) base->handleKey(vxKeyEnter, 1);
    } else {
      if (f) f->activate();
      closeAllMenus();
    }
  }
  if (m_oldest && m_oldest->menu->m_showing) {
    notifyOpened(m_newest->menu->m_menuId);
    m_oldest->menu->animate();
  }
}

UInt16 CVXFMenuHandler::handleKey(UInt16 key, UInt16, UInt8 navFlag) {
  // Sampled now because the key may open or close menus.
  bool wasActive = isMenuActive() != 0;
  // A closed menu waits only for its deletion; it takes no more input.
  for (Node* n = m_newest; n; n = n->older) {
    if (n->menu->m_closed) continue;
    if (n->menu->handleKey(key, navFlag) == vxfHandled) {
      adjustFormActivity(wasActive);
      return vxfHandled;
    }
  }
  if (key == vxKeyMenu) {
    toggleBaseMenu();
    return vxfHandled;
  }
  if (navFlag && (key == 0xC2 || key == 0xFF40)) return vxfHandled;
  return vxfNotHandled;
}

UInt16 CVXFMenuHandler::handlePen(UInt32 type, Int16 x, Int16 y) {
  bool wasActive = isMenuActive() != 0;
  if (type == 0x20 || !m_oldest || !m_oldest->menu->m_showing) return vxfNotHandled;
  bool closedOne = false;
  Node* n = m_newest;
  while (n) {
    if (n->menu->m_closed) {
      n = n->older;
      continue;
    }
    UInt16 result = n->menu->handlePen(type, x, y);
    // A pen outside the newest open menu closes that menu, and the same event is then offered to
    // the next older one. One release can therefore close several menus of a chain.
    if (result == vxfMenuPenNotForMenu) {
      closeTopMenu();
      closedOne = true;
      n = n->older;
      if (!n || !m_oldest->menu->m_showing) {
        if (CVXFForm* f = form()) f->activate();
        return vxfHandled;
      }
      continue;
    }
    adjustFormActivity(wasActive);
    // After a menu was closed the pen counts as used, even if the older menu did not want it; the
    // form must not react to it as well.
    if (result == vxfMenuPenHandled || closedOne) return vxfHandled;
    return vxfNotHandled;
  }
  return vxfNotHandled;
}

void CVXFMenuHandler::setMenuStyle(const VXFMenuStyle* style) {
  if (!style) return;
  // The copy is kept so that menus built later get the same style as the open ones.
  m_style = *style;
  for (Node* n = m_newest; n; n = n->older) n->menu->applyStyle(&m_style);
}

void CVXFMenuHandler::setFadeEnabled(UInt8 on) {
  m_fadeEnabled = on;
  for (Node* n = m_newest; n; n = n->older) {
    n->menu->m_fadeEnabled = on;
    n->menu->m_fadeLevel = on ? 255 : 0;
  }
}

void CVXFMenuHandler::setActiveItemFlags(UInt16 itemId, UInt16 flags) {
  if (!m_newest) return;
  // A button bar does not count as active by itself, so it needs its own test to receive flags.
  if (isMenuActive() || m_newest->menu->getKind() == vxfMenuButtonBar) m_newest->menu->setItemFlags(itemId, flags);
}

UInt16 CVXFMenuHandler::menuCount() const {
  UInt16 count = 0;
  for (Node* n = m_newest; n; n = n->older) ++count;
  return count;
}

// Index 0 is the newest menu; an index past the oldest gives null.
CVXFMenu* CVXFMenuHandler::menuAt(UInt16 index) const {
  Node* n = m_newest;
  while (n && index--) n = n->older;
  return n ? n->menu : nullptr;
}
