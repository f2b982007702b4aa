/*
 * Checks how a popup list places itself on the screen, reacts to keys and pen, and reports a
 * chosen row. The fixture holds one list of two rows, a sub-menu row and a command row, and make()
 * serializes its current state into a popup. A test that wants other rows or texts therefore has
 * to change them before it calls make(). Events go straight to the popup, while menus it opens
 * show up in m_handler and commands in m_form.
 */
#include "VXF/menus/vxf_menu_popup.h"

#include <gtest/gtest.h>

#include "VXF/menus/vxf_menu_fullscreen.h"
#include "support/vxf_menu_test_support.h"

namespace {
const UInt16 kFont = 100;
const UInt16 kLeftArrow = 301, kRightArrow = 302;
const UInt16 kSub = 21;

class PopupMenuTest : public VXFMenuTest {
 protected:
  void SetUp() override {
    VXFMenuTest::SetUp();
    addBlob(kFont, 8, 20);
    addBlob(kLeftArrow, 10, 10);
    addBlob(kRightArrow, 10, 10);
    putString(1, "Open");
    putString(2, "A much longer row");
    VXTestMenuList sub;
    sub.fontId = kFont;
    sub.items = {{90, 0xFFFF, 0, 0xFFFF, 0xFFFF}};
    putMenu(kSub, sub.bytes());
    m_list.kind = 2;
    m_list.fontId = kFont;
    m_list.arrows[0] = kLeftArrow;
    m_list.arrows[1] = kRightArrow;
    m_list.items = {{kSub, 1, vxfItemSubMenu, 0xFFFF, 0xFFFF}, {7, 2, 0, 0xFFFF, 0xFFFF}};
  }
  // The popup is created directly rather than through the handler's openMenu(), so menuCount()
  // does not include it. EXPECT is used because a gtest ASSERT cannot stand in a function that
  // returns a value; after a failed create the popup is still handed back.
  std::unique_ptr<CVXFMenuPopup> make(Int16 x, Int16 y, UInt8 bits) {
    std::unique_ptr<CVXFMenuPopup> popup(new CVXFMenuPopup(m_handler));
    std::vector<UInt8> bytes = m_list.bytes();
    EXPECT_EQ(popup->createAt(30, bytes.data(), UInt32(bytes.size()), x, y, bits), 0);
    return popup;
  }
  VXTestMenuList m_list;
};

TEST_F(PopupMenuTest, TheBoxIsKeptOnTheScreen) {
  auto popup = make(1000, 100, vxfAnchorLeft | vxfAnchorTop);
  VXRect r;
  popup->getRect(&r);
  EXPECT_EQ(r.topLeft.x + r.extent.x, kScreenWidth) << "moved left to end at the edge";
  EXPECT_EQ(r.topLeft.y, 100);
  EXPECT_EQ(r.extent.y, 2 * 22);

  // Two rows of 22 make the box 44 high, so with its bottom edge at 10 the top would lie at -34
  // before it is clamped to 0.
  auto bottom = make(100, 10, vxfAnchorLeft | vxfAnchorBottom);
  bottom->getRect(&r);
  EXPECT_EQ(r.topLeft.y, 0) << "never above the screen";

  // Wider than the screen: it starts at 0 and its text column is narrowed.
  putString(2, std::string(200, 'x'));
  auto wide = make(500, 300, 0);
  wide->getRect(&r);
  EXPECT_EQ(r.topLeft.x, 0);
  EXPECT_EQ(r.extent.x, kScreenWidth);
  EXPECT_LT(wide->m_textWidth, kScreenWidth);
}

TEST_F(PopupMenuTest, SubMenusOpenTowardsTheRoomierSide) {
  auto right = make(100, 100, vxfAnchorLeft | vxfAnchorTop);
  EXPECT_EQ(right->m_opensRight, 1);
  auto left = make(1000, 100, vxfAnchorRight | vxfAnchorTop);
  EXPECT_EQ(left->m_opensRight, 0);
  EXPECT_EQ(left->m_arrowX, 0) << "the arrow column comes first";
}

TEST_F(PopupMenuTest, LeftOpensTheSubMenuWhenMenusOpenLeftAndRightClosesThePopup) {
  ASSERT_EQ(m_handler->openMenu(kSub, 0, 0, 5), 0);  // something under the popup
  auto popup = make(1000, 100, vxfAnchorRight | vxfAnchorTop);
  EXPECT_EQ(popup->focusedIndex(), 0);
  EXPECT_EQ(popup->handleKey(vxKeyLeft, 1), vxfHandled);
  // The count of 2 is the menu opened at the start plus this sub-menu.
  EXPECT_EQ(m_handler->menuCount(), 2) << "the sub-menu opened";
  EXPECT_EQ(m_handler->newestMenu()->m_menuId, kSub);
  // The close reaches the handler's newest menu, here the sub-menu, and not the popup that
  // received the key.
  EXPECT_EQ(popup->handleKey(vxKeyRight, 1), vxfHandled);
  EXPECT_EQ(m_handler->newestMenu()->m_closed, 1) << "Right closed the top menu";
  popup->m_openedFromBar = 1;
  EXPECT_EQ(popup->handleKey(vxKeyRight, 1), vxfNotHandled) << "over a menu bar the bar takes the key next";
}

TEST_F(PopupMenuTest, ARowSendsItsCommandAndAReleaseOutsideIsNotHandled) {
  auto popup = make(100, 100, vxfAnchorLeft | vxfAnchorTop);
  m_form->m_commands.clear();
  VXRect r;
  popup->getRect(&r);
  // Rows are 22 high, so an offset of 30 from the top falls in row 1, which spans 22 to 43.
  EXPECT_EQ(popup->handlePen(vxPenDown, Int16(r.topLeft.x + 5), Int16(r.topLeft.y + 30)), vxfMenuPenHandled);
  EXPECT_EQ(popup->focusedIndex(), 1);
  EXPECT_EQ(popup->handlePen(vxPenUp, Int16(r.topLeft.x + 5), Int16(r.topLeft.y + 30)), vxfMenuPenHandled);
  ASSERT_EQ(m_form->m_commands.size(), 1u);
  EXPECT_EQ(m_form->m_commands[0].commandId, 7);
  EXPECT_EQ(m_form->m_commands[0].menuId, 30);
  EXPECT_EQ(popup->handlePen(vxPenUp, 900, 700), vxfMenuPenNotForMenu);
}

TEST_F(PopupMenuTest, WithNoItemsItIgnoresKeysAndPens) {
  m_list.items.clear();
  auto popup = make(100, 100, vxfAnchorLeft | vxfAnchorTop);
  m_form->m_commands.clear();
  popup->focusNext();
  EXPECT_EQ(popup->focusedRow(), CVXFMenuPopup::kNone);
  EXPECT_EQ(popup->handleKey(vxKeyEnter, 1), vxfNotHandled);
  popup->handlePen(vxPenUp, 110, 110);
  EXPECT_TRUE(m_form->m_commands.empty());
}
}  // namespace
