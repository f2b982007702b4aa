/*
 * Tests the handler that keeps a form's open menus as a list, from the base menu up to the newest.
 * Loading replaces the whole list, opening adds to it, and closing either marks a menu for
 * removeClosedMenus() or, for a base bar, hides it. While the menus are active the form is held
 * inactive by a count, so tests compare that count with its value from before. Pens go from the
 * newest menu to older ones. The fixture stores four menus: a bar, a bar below it, a quick menu
 * and a popup.
 */
#include "VXF/menus/vxf_menu_handler.h"

#include <gtest/gtest.h>

#include "VXF/menus/vxf_menu_bar.h"
#include "support/vx_allocation_failure.h"
#include "support/vxf_menu_test_support.h"

namespace {
const UInt16 kFont = 100;
const UInt16 kBar = 10, kSubBar = 11, kQuick = 12, kPopup = 20;
const UInt16 kButton = 300;  // 64 x 64

class MenuHandlerTest : public VXFMenuTest {
 protected:
  void SetUp() override {
    VXFMenuTest::SetUp();
    addBlob(kFont, 8, 20);
    addBlob(kButton, 64, 64);
    putString(1, "File");
    putString(2, "Edit");
    VXTestMenuList bar;
    bar.kind = 1;
    bar.anchorBits = 1;
    bar.fontId = kFont;
    // Flag 0x0004 makes the title open the menu with its id, here the second bar; 77 without it is
    // a plain command.
    bar.items = {{kSubBar, 1, 0x0004, 0xFFFF, 0xFFFF}, {77, 2, 0, 0xFFFF, 0xFFFF}};
    putMenu(kBar, bar.bytes());
    // The second bar hangs below the first.
    bar.items = {{78, 1, 0, 0xFFFF, 0xFFFF}};
    putMenu(kSubBar, bar.bytes());
    VXTestQuickButton menuButton, backButton;
    menuButton.textId = 1;
    menuButton.id = kPopup;
    // With flag 2 the button's id names a menu to open, here the popup.
    menuButton.flags = 2;
    menuButton.image = kButton;
    backButton.textId = 2;
    backButton.id = 55;
    backButton.image = kButton;
    putMenu(kQuick, vxTestQuickMenu(2, kFont, menuButton, backButton));
    VXTestMenuList popup;
    popup.fontId = kFont;
    popup.items = {{90, 0xFFFF, 0, 0xFFFF, 0xFFFF}};
    putMenu(kPopup, popup.bytes());
  }
};

TEST_F(MenuHandlerTest, TheMenuKeyShowsAndHidesABaseMenuBar) {
  ASSERT_EQ(m_handler->loadMenu(kBar), 0);
  ASSERT_EQ(m_form->m_commands.size(), 1u);
  EXPECT_EQ(m_form->m_commands[0].menuId, kBar);
  EXPECT_EQ(m_form->m_commands[0].type, vxfCommandMenuOpened);
  CVXFMenu* bar = m_handler->baseMenu();
  EXPECT_EQ(bar->m_showing, 0);
  // 255 is fully faded out and 0 fully shown.
  EXPECT_EQ(bar->m_fadeLevel, 255);
  EXPECT_EQ(m_handler->isMenuActive(), 0);
  EXPECT_EQ(m_handler->handlePen(vxPenDown, 10, 5), vxfNotHandled) << "a hidden bar sees no pens";

  UInt8 before = m_form->m_inactiveCount;
  EXPECT_EQ(m_handler->handleKey(vxKeyMenu, 0, 0), vxfHandled);
  EXPECT_EQ(bar->m_showing, 1);
  EXPECT_EQ(m_handler->isMenuActive(), 1);
  EXPECT_EQ(m_form->m_inactiveCount, before + 1);
  // Showing the bar gives it Enter: its first title opens its sub-menu.
  EXPECT_EQ(m_handler->menuCount(), 2);
  EXPECT_EQ(m_handler->getActiveMenuId(), kBar) << "the base menu's id while sub-menus are open";

  EXPECT_EQ(m_handler->handleKey(vxKeyMenu, 0, 0), vxfHandled);
  EXPECT_EQ(bar->m_showing, 0);
  EXPECT_EQ(m_handler->isMenuActive(), 0);
  EXPECT_EQ(m_form->m_inactiveCount, before);
  // Hiding the bar closed its sub-menu too, but that one stays in the list until this call.
  m_handler->removeClosedMenus();
  EXPECT_EQ(m_handler->menuCount(), 1);
}

TEST_F(MenuHandlerTest, TheMenuKeyShowsAndHidesABasePopupOfEitherKind) {
  const UInt16 kBasePopup = 30;
  for (UInt8 kind : {UInt8(2), UInt8(4)}) {
    SCOPED_TRACE(int(kind));
    VXTestMenuList list;
    list.kind = kind;
    list.fontId = kFont;
    list.items = {{91, 1, 0, 0xFFFF, 0xFFFF}, {92, 2, 0, 0xFFFF, 0xFFFF}};
    putMenu(kBasePopup, list.bytes());
    // Clears out what the pass before left open, so both kinds start from the same state.
    m_handler->closeAllMenus();
    m_handler->removeClosedMenus();
    ASSERT_EQ(m_handler->loadMenu(kBasePopup), 0);
    CVXFMenu* menu = m_handler->baseMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->m_showing, 0);
    EXPECT_EQ(m_handler->handleKey(vxKeyMenu, 0, 0), vxfHandled);
    EXPECT_EQ(menu->m_showing, 1) << "the key opens the hidden menu";
    EXPECT_EQ(m_handler->handleKey(vxKeyMenu, 0, 0), vxfHandled);
    EXPECT_EQ(menu->m_showing, 0) << "and closes it again";
  }
}

TEST_F(MenuHandlerTest, AQuickMenuNeverMakesTheMenusActive) {
  ASSERT_EQ(m_handler->loadMenu(kQuick), 0);
  EXPECT_EQ(m_handler->isMenuActive(), 0);
  UInt8 before = m_form->m_inactiveCount;
  EXPECT_EQ(m_handler->handlePen(vxPenDown, 500, 300), vxfNotHandled) << "a tap outside the buttons reaches the form";
  EXPECT_EQ(m_handler->handlePen(vxPenUp, 500, 300), vxfNotHandled);
  m_handler->closeAllMenus();
  EXPECT_EQ(m_handler->baseMenu()->m_fadeLevel, 0) << "a quick menu stays visible";
  EXPECT_EQ(m_form->m_inactiveCount, before);
}

TEST_F(MenuHandlerTest, AQuickMenuButtonOpensAPopupThatKeepsTheFormInactive) {
  ASSERT_EQ(m_handler->loadMenu(kQuick), 0);
  UInt8 before = m_form->m_inactiveCount;
  // The 64 pixel button stands at the bottom left, from y 704 to 767, so 710 hits it.
  EXPECT_EQ(m_handler->handlePen(vxPenDown, 10, 710), vxfHandled);
  EXPECT_EQ(m_handler->handlePen(vxPenUp, 10, 710), vxfHandled);
  ASSERT_EQ(m_handler->menuCount(), 2);
  EXPECT_EQ(m_handler->newestMenu()->m_menuId, kPopup);
  EXPECT_EQ(m_handler->isMenuActive(), 1);
  EXPECT_EQ(m_form->m_inactiveCount, before + 1);
  // The popup's row sends its command and closes it; the form is active again.
  m_form->m_commands.clear();
  m_handler->handlePen(vxPenDown, 500, 5);
  m_handler->handlePen(vxPenUp, 500, 5);
  ASSERT_EQ(m_form->m_commands.size(), 1u);
  EXPECT_EQ(m_form->m_commands[0].commandId, 90);
  EXPECT_EQ(m_handler->isMenuActive(), 0);
  EXPECT_EQ(m_form->m_inactiveCount, before);
  m_handler->removeClosedMenus();
  EXPECT_EQ(m_handler->menuCount(), 1);
}

TEST_F(MenuHandlerTest, APenNoMenuWantsClosesTheNewestAndGoesToTheNextOlder) {
  ASSERT_EQ(m_handler->loadMenu(kBar), 0);
  m_handler->handleKey(vxKeyMenu, 0, 0);
  ASSERT_EQ(m_handler->menuCount(), 2);
  CVXFMenu* sub = m_handler->newestMenu();
  EXPECT_EQ(sub->m_menuId, kSubBar);
  // A lift outside both bars: the sub-bar is closed, then the base bar hidden.
  EXPECT_EQ(m_handler->handlePen(vxPenUp, 500, 500), vxfHandled);
  // The closed sub-bar is not yet deleted, so its field may still be read.
  EXPECT_EQ(sub->m_closed, 1);
  EXPECT_EQ(m_handler->baseMenu()->m_showing, 0);
  EXPECT_EQ(m_handler->isMenuActive(), 0);
}

TEST_F(MenuHandlerTest, CloseTopMenuHidesALoneBaseMenuAndDeletesNothing) {
  ASSERT_EQ(m_handler->loadMenu(kBar), 0);
  CVXFMenu* bar = m_handler->baseMenu();
  // Shows the bar without the menu key, which would also open the first title's sub-menu, so that
  // the base menu would not be alone.
  bar->startFade(1);
  m_handler->closeTopMenu();
  EXPECT_EQ(bar->m_showing, 0);
  // The base menu is hidden and not marked, so the cleanup below keeps it and it can be shown
  // again.
  EXPECT_EQ(bar->m_closed, 0);
  m_handler->removeClosedMenus();
  EXPECT_EQ(m_handler->menuCount(), 1);
  EXPECT_EQ(m_handler->baseMenu(), bar);
}

TEST_F(MenuHandlerTest, RemovingClosedMenusAtEitherEndKeepsTheListWhole) {
  ASSERT_EQ(m_handler->openMenu(kPopup, 0, 0, 5), 0);
  ASSERT_EQ(m_handler->openMenu(kPopup, 0, 0, 5), 0);
  ASSERT_EQ(m_handler->openMenu(kPopup, 0, 0, 5), 0);
  // menuAt(0) is the newest menu, so index 2 is the oldest.
  CVXFMenu* oldest = m_handler->menuAt(2);
  CVXFMenu* middle = m_handler->menuAt(1);
  m_handler->menuAt(0)->m_closed = 1;
  oldest->m_closed = 1;
  m_handler->removeClosedMenus();
  ASSERT_EQ(m_handler->menuCount(), 1);
  // With both ends gone the one left is newest and base at once, which holds only if both ends of
  // the list were moved.
  EXPECT_EQ(m_handler->newestMenu(), middle);
  EXPECT_EQ(m_handler->baseMenu(), middle);
  middle->m_closed = 1;
  m_handler->removeClosedMenus();
  EXPECT_EQ(m_handler->menuCount(), 0);
  EXPECT_EQ(m_handler->getActiveMenuId(), 0xFFFF);
  EXPECT_EQ(m_handler->oldestMenuKind(), -1);
}

TEST_F(MenuHandlerTest, AMenuWhoseListNodeCannotBeMadeIsNotOpened) {
  // The handler's list node: the menu and its two neighbours.
  const std::size_t nodeSize = 3 * sizeof(void*);
  ASSERT_EQ(m_handler->openMenu(kPopup, 0, 0, 5), 0);
  vxTestFailNextAllocation(nodeSize);
  EXPECT_EQ(m_handler->openMenu(kPopup, 0, 0, 5), vxErrNoMemory);
  // Disarms the failure, so later allocations are not hit.
  vxTestFailNextAllocation(0);
  EXPECT_EQ(m_handler->menuCount(), 1) << "nothing was linked";
  vxTestFailNextAllocation(nodeSize);
  EXPECT_EQ(m_handler->loadMenu(kBar), vxErrNoMemory);
  vxTestFailNextAllocation(0);
  // loadMenu() drops the old menus before it links the new one, so a failure leaves the list
  // empty, whereas a failed openMenu() keeps what was there.
  EXPECT_EQ(m_handler->menuCount(), 0);
  EXPECT_EQ(m_handler->loadMenu(kBar), 0) << "with memory again the menu opens";
}

TEST_F(MenuHandlerTest, LoadingAMenuReplacesEveryOpenMenu) {
  ASSERT_EQ(m_handler->loadMenu(kQuick), 0);
  ASSERT_EQ(m_handler->openMenu(kPopup, 0, 0, 5), 0);
  ASSERT_EQ(m_handler->loadMenu(kBar), 0);
  EXPECT_EQ(m_handler->menuCount(), 1);
  EXPECT_EQ(m_handler->oldestMenuKind(), vxfMenuBar);
  EXPECT_EQ(m_handler->loadMenu(999), vxErrNoContext);
  EXPECT_EQ(m_handler->menuCount(), 0) << "the old menus are gone even when the new one is missing";
}

TEST_F(MenuHandlerTest, NavigationKeysNoMenuTakesAreSwallowed) {
  ASSERT_EQ(m_handler->loadMenu(kBar), 0);
  // The bar is loaded but hidden. The last argument decides here: 0xC2 is taken with 1 and passed
  // on with 0, and the letter is passed on as well.
  EXPECT_EQ(m_handler->handleKey(0xC2, 0, 1), vxfHandled);
  EXPECT_EQ(m_handler->handleKey(0xFF40, 0, 1), vxfHandled);
  EXPECT_EQ(m_handler->handleKey('a', 0, 0), vxfNotHandled);
  EXPECT_EQ(m_handler->handleKey(0xC2, 0, 0), vxfNotHandled);
}
}  // namespace
