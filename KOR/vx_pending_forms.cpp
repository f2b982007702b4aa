// Stand-in until the menu handler lands: no menu ever opens.
#include "KOR/vx_pending_forms.h"


CVXFMenuHandler::CVXFMenuHandler(CVXFObject* parent) : CVXFObject(parent) { setKind(vxfKindMenuHandler, this); }
// Reports success although getActiveMenuId and isMenuActive answer the same afterwards, so the
// status does not tell a caller that a menu is showing.
VXStatus CVXFMenuHandler::loadMenu(UInt16) { return vxErrNone; }
UInt16 CVXFMenuHandler::getActiveMenuId() const { return 0xFFFF; }
bool CVXFMenuHandler::isMenuActive() const { return false; }
// Keys and pen events are both declined, so a caller that offers input to the menus first can go
// on to its own handling.
Int16 CVXFMenuHandler::handleKey(UInt16, UInt8) { return vxfNotHandled; }
Int16 CVXFMenuHandler::handlePen(UInt32, Int16, Int16) { return vxfNotHandled; }
void CVXFMenuHandler::toggleBaseMenu() {}
void CVXFMenuHandler::closeAllMenus() {}
void CVXFMenuHandler::destroyAllMenus() {}
void CVXFMenuHandler::setActiveItemFlags(UInt16, UInt16) {}
void CVXFMenuHandler::invalidateMenus() {}
bool CVXFMenuHandler::anyMenuDirty() const { return false; }
void CVXFMenuHandler::removeClosedMenus() {}
void CVXFMenuHandler::drawFadingMenus() {}
Int16 CVXFMenuHandler::oldestMenuKind() const { return -1; }
