/*
 * Loads menu bars from resources built in memory and checks which title a position, key or pen
 * selects. The fixture stores the font, the strings and one sub-menu; load() then writes a bar,
 * has the handler load it and shows it. Tests call the bar directly, or go through the handler
 * where opening or closing menus matters. Item flags are given as raw bits: 0x0100 disables a
 * title, 0x0200 hides it.
 */
#include "VXF/menus/vxf_menu_bar.h"

#include <gtest/gtest.h>

#include "support/vxf_menu_test_support.h"

namespace {
const UInt16 kFont = 100;  // glyph blob 8 x 20
const UInt16 kBar = 10, kSub = 20;

class MenuBarTest : public VXFMenuTest {
 protected:
  void SetUp() override {
    VXFMenuTest::SetUp();
    addBlob(kFont, 8, 20);
    putString(1, "AB");
    putString(2, "CDE");
    putString(3, "F");
    VXTestMenuList sub;
    sub.fontId = kFont;
    sub.items = {{90, 0xFFFF, 0, 0xFFFF, 0xFFFF}};
    putMenu(kSub, sub.bytes());
  }
  // Returns null when the load fails, so callers assert on it first. The flags choose the edge: 1
  // puts the bar at the top, 2 at the bottom.
  CVXFMenuBar* load(std::vector<VXTestMenuItem> items, UInt8 flags = 1) {
    VXTestMenuList bar;
    bar.kind = 1;
    bar.anchorBits = flags;
    bar.fontId = kFont;
    bar.items = std::move(items);
    putMenu(kBar, bar.bytes());
    if (m_handler->loadMenu(kBar) < 0) return nullptr;
    auto* menu = static_cast<CVXFMenuBar*>(m_handler->baseMenu());
    menu->startFade(1);
    // Loading has already sent a menu-opened command, which would otherwise be the first one the
    // tests see.
    m_form->m_commands.clear();
    return menu;
  }
  UInt16 width(const char* text) { return m_app->m_fontManager->textWidth(text, kFont, 0xFFFF); }
};

TEST_F(MenuBarTest, HiddenItemsTakeNoRoomAndNoPosition) {
  CVXFMenuBar* bar = load({{5, 1, 0, 0xFFFF, 0xFFFF}, {6, 2, 0x0200, 0xFFFF, 0xFFFF}, {7, 3, 0, 0xFFFF, 0xFFFF}});
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->titleWidths().size(), 2u);
  UInt16 pad = bar->m_titlePadding;
  EXPECT_EQ(pad, 2 * width(" "));
  EXPECT_EQ(bar->titleWidths()[0], width("AB") + 2 * pad);
  EXPECT_EQ(bar->titleWidths()[1], width("F") + 2 * pad);
  // One pixel into the second shown title, which is the third item because the hidden one takes no
  // position.
  Int16 second = Int16(bar->titleWidths()[0] + 1);
  EXPECT_EQ(bar->titleAt(second), 1);
  // Left of the bar still gives the first title, while the first pixel past the last title gives
  // none.
  EXPECT_EQ(bar->titleAt(-5), 0);
  EXPECT_EQ(bar->titleAt(Int16(bar->titleWidths()[0] + bar->titleWidths()[1])), CVXFMenuBar::kNone);
  m_handler->handlePen(vxPenUp, second, 5);
  ASSERT_FALSE(m_form->m_commands.empty());
  EXPECT_EQ(m_form->m_commands[0].commandId, 7);
  EXPECT_EQ(bar->m_showing, 0) << "a chosen command closes the form's menus";
}

TEST_F(MenuBarTest, LeftAndRightSkipDisabledTitles) {
  CVXFMenuBar* bar = load({{5, 1, 0x0004, 0xFFFF, 0xFFFF}, {6, 2, 0x0100, 0xFFFF, 0xFFFF}, {7, 3, 0x0004, 0xFFFF, 0xFFFF}});
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->m_selected, 0);
  bar->selectNext();
  EXPECT_EQ(bar->m_selectedItem, 2);
  EXPECT_EQ(bar->m_selected, 2);
  // Wraps from the last title to the first.
  bar->selectNext();
  EXPECT_EQ(bar->m_selectedItem, 0);
  bar->selectPrevious();
  EXPECT_EQ(bar->m_selectedItem, 2);
  // A pen on the disabled title changes nothing.
  bar->select(1, true);
  EXPECT_EQ(bar->m_selectedItem, 2);
}

TEST_F(MenuBarTest, APenOutsideAShowingBarIsKeptUntilItsLift) {
  CVXFMenuBar* bar = load({{5, 1, 0, 0xFFFF, 0xFFFF}});
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->handlePen(vxPenDown, 500, 500), vxfMenuPenHandled);
  EXPECT_EQ(bar->handlePen(vxPenMove, 500, 500), vxfMenuPenHandled);
  EXPECT_TRUE(m_form->m_commands.empty());
  EXPECT_EQ(bar->handlePen(vxPenUp, 500, 500), vxfMenuPenNotForMenu);
}

TEST_F(MenuBarTest, ABarAtTheTopOpensItsMenusBelowIt) {
  CVXFMenuBar* bar = load({{kSub, 1, 0x0004, 0xFFFF, 0xFFFF}});
  ASSERT_NE(bar, nullptr);
  VXRect r;
  bar->getRect(&r);
  EXPECT_EQ(r.topLeft.y, 0);
  EXPECT_EQ(r.extent.x, kScreenWidth);
  // The font's 20 pixels plus 2.
  EXPECT_EQ(r.extent.y, 22);
  bar->handleKey(vxKeyEnter, 1);
  ASSERT_EQ(m_handler->menuCount(), 2);
  EXPECT_EQ(m_handler->newestMenu()->m_menuId, kSub);
}

TEST_F(MenuBarTest, ABarStandingOnItsAnchorLiesAtTheBottom) {
  CVXFMenuBar* bar = load({{5, 1, 0, 0xFFFF, 0xFFFF}}, 2);
  ASSERT_NE(bar, nullptr);
  VXRect r;
  bar->getRect(&r);
  EXPECT_EQ(r.topLeft.y, kScreenHeight - 22);
}

TEST_F(MenuBarTest, DisablingTheSelectedTitleMovesTheSelection) {
  CVXFMenuBar* bar = load({{5, 1, 0, 0xFFFF, 0xFFFF}, {6, 2, 0, 0xFFFF, 0xFFFF}});
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->m_selectedItem, 0);
  // The first argument is the item's command id, not its position.
  bar->setItemFlags(5, 0x0100);
  EXPECT_EQ(bar->m_selectedItem, 1);
  bar->setItemFlags(6, 0x0100);
  EXPECT_EQ(bar->m_selected, CVXFMenuBar::kNone) << "nothing selectable, nothing selected";
}
}  // namespace
