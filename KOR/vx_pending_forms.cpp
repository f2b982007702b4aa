// Stand-ins until the graphics facade, the font manager, the load screen
// and the menu handler land: the screen is always wholly dirty, nothing is
// drawn, and no menu ever opens.
#include "KOR/vx_pending_forms.h"

#include "KOR/vx_display_metrics_base.h"
#include "KOR/vx_graphics.h"

CVXFLoadScreen::CVXFLoadScreen(CVXFObject* parent) : CVXFObject(parent) {}
void CVXFLoadScreen::open() {}
void CVXFLoadScreen::close() {}
void CVXFLoadScreen::step() {
  if (m_stepsDone < m_stepTotal) ++m_stepsDone;
}
bool CVXFLoadScreen::isDone() const { return m_stepsDone >= m_stepTotal; }

CVXFMenuHandler::CVXFMenuHandler(CVXFObject* parent) : CVXFObject(parent) { setKind(vxfKindMenuHandler, this); }
VXStatus CVXFMenuHandler::loadMenu(UInt16) { return vxErrNone; }
UInt16 CVXFMenuHandler::getActiveMenuId() const { return 0xFFFF; }
bool CVXFMenuHandler::isMenuActive() const { return false; }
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
