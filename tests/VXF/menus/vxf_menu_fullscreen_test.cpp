/*
 * Checks the full-screen popup menu in two ways: its layout, focus, pens, keys and switches
 * through the menu handler, and then its drawn pixels on a small frame. Menus are built as byte
 * resources, stored under an id and opened by that id, so reading the resource is exercised too.
 * The first fixture keeps a quick menu without buttons as the base, with the popup above it, and
 * reads the commands the form records. The pixel fixture builds its own form and handler on a
 * drawing fixture. Closed menus are only marked; removeClosedMenus() takes them out and also moves
 * the switch animations on.
 */
#include "VXF/menus/vxf_menu_fullscreen.h"

#include <gtest/gtest.h>

#include "support/vxf_menu_test_support.h"

namespace {
const UInt16 kFont = 100;  // 20 pixels high: rows of 22 with the line gap
const UInt16 kQuickMenu = 10;
const UInt16 kPopupMenu = 20;
const UInt16 kSubMenu = 21;

// Gives a base menu that stays out of the way: with no button defined, no pen can land on one, so
// taps in the tests belong to the popup.
std::vector<UInt8> quickMenuBytes() {
  VXByteWriter w;
  w.u8(0);
  w.u8(2);
  w.u16(kFont);
  for (int i = 0; i < 2; ++i) {
    w.u16(0xFFFF);  // neither button is defined
    w.u16(0xFFFF);
    w.u8(0);
    w.u16(0xFFFF);
    w.u8(0);
    w.u16(0xFFFF);
    w.u8(0);
  }
  return w.data();
}

class FullScreenMenuTest : public VXFMenuTest {
 protected:
  void SetUp() override {
    VXFMenuTest::SetUp();
    addBlob(kFont, 8, 20);
    putMenu(kQuickMenu, quickMenuBytes());
    ASSERT_EQ(m_handler->loadMenu(kQuickMenu), 0);
  }

  // Opens the popup over the quick menu; null when it did not open.
  CVXFMenuPopupFullScreen* open(const VXTestMenuList& list, UInt16 id = kPopupMenu) {
    putMenu(id, list.bytes());
    if (m_handler->openMenu(id, 0, 0, 5) < 0) return nullptr;
    CVXFMenu* menu = m_handler->newestMenu();
    // static_cast checks nothing, so the kind is compared first; a menu of another kind also comes
    // back as null.
    return menu && menu->getKind() == vxfMenuFullScreen ? static_cast<CVXFMenuPopupFullScreen*>(menu) : nullptr;
  }

  VXTestMenuList plainList(std::vector<VXTestMenuItem> items) {
    VXTestMenuList list;
    list.fontId = kFont;
    list.items = std::move(items);
    return list;
  }

  void tap(Int16 x, Int16 y) {
    m_handler->handlePen(vxPenDown, x, y);
    m_handler->handlePen(vxPenUp, x, y);
  }

  // Keeps an event that has the chosen type or a command id other than 0. A check item's second
  // notice has type 0 but carries its id, so it counts as well.
  std::vector<VXFCommandEvent> chosen() const {
    std::vector<VXFCommandEvent> out;
    for (const VXFCommandEvent& e : m_form->m_commands)
      if (e.type == vxfCommandChosen || e.commandId != 0) out.push_back(e);
    return out;
  }
};

TEST_F(FullScreenMenuTest, RowsAreTheFontHeightPlusTheLineGapAndHiddenItemsTakeNoRoom) {
  auto* menu = open(plainList({{1, 0xFFFF, 0, 0xFFFF, 0xFFFF},
                               {2, 0xFFFF, vxfItemHidden, 0xFFFF, 0xFFFF},
                               {3, 0xFFFF, 0, 0xFFFF, 0xFFFF},
                               {4, 0xFFFF, vxfItemDisabled, 0xFFFF, 0xFFFF}}));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->m_rowHeight, 22);
  EXPECT_EQ(menu->m_listHeight, 66);
  VXRect r;
  menu->getRect(&r);
  EXPECT_EQ(r.topLeft.x, 0);
  EXPECT_EQ(r.topLeft.y, 0);
  EXPECT_EQ(r.extent.x, kScreenWidth);
  EXPECT_EQ(r.extent.y, kScreenHeight);

  struct {
    Int32 dy;
    UInt16 row;
  } cases[] = {{0, 0}, {21, 0}, {22, 1}, {43, 1}, {44, 2}, {65, 2}, {66, 0xFFFF}};
  // itemAt() takes a distance from the top of the list and gives a row among the shown items; from
  // 66 on there is no row.
  for (const auto& c : cases) EXPECT_EQ(menu->itemAt(c.dy), c.row) << "dy " << c.dy;
  // itemTop() takes an index among all items, so the hidden item 1 adds nothing to the sum: item 2
  // is the second row, at 22.
  EXPECT_EQ(menu->itemTop(2), 22);
  EXPECT_EQ(menu->itemTop(3), 44);
}

TEST_F(FullScreenMenuTest, TappingAPlainRowSendsItsCommandAndClosesTheMenus) {
  auto* menu = open(plainList({{7, 0xFFFF, 0, 0xFFFF, 0xFFFF}, {8, 0xFFFF, 0, 0xFFFF, 0xFFFF}}));
  ASSERT_NE(menu, nullptr);
  m_form->m_commands.clear();
  tap(500, 30);
  ASSERT_EQ(m_form->m_commands.size(), 1u);
  EXPECT_EQ(m_form->m_commands[0].menuId, kPopupMenu);
  EXPECT_EQ(m_form->m_commands[0].type, vxfCommandChosen);
  EXPECT_EQ(m_form->m_commands[0].commandId, 8);
  // The menu is marked closed but still exists, so the pointer may be read here; after
  // removeClosedMenus() it must not be used.
  EXPECT_EQ(menu->m_closed, 1);
  m_handler->removeClosedMenus();
  EXPECT_EQ(m_handler->menuCount(), 1);
  EXPECT_EQ(m_handler->getActiveMenuId(), kQuickMenu);
}

TEST_F(FullScreenMenuTest, AScreenOpenedFromTheMenuGivesBackTheFormWithoutTheMenuWhenItCloses) {
  // The form's own menu, named by its resource as a screen's is (so that the
  // form's update keeps its menu handler), shown by the menu key, whose row
  // opens a screen.
  m_form->m_menuId = kPopupMenu;
  putMenu(kPopupMenu, plainList({{7, 0xFFFF, 0, 0xFFFF, 0xFFFF}}).bytes());
  // Replaces the quick menu from SetUp(), so the popup itself is now the base menu and is hidden
  // until the menu key shows it.
  ASSERT_EQ(m_handler->loadMenu(kPopupMenu), 0);
  m_handler->handleKey(vxKeyMenu, 0, 0);
  ASSERT_EQ(m_handler->isMenuActive(), 1);
  ASSERT_FALSE(m_form->isActive());
  VXTestMenuForm* screen = nullptr;
  // Runs during the tap, when the menu sends its command, so the screen opens in the middle of the
  // handler's pen handling.
  m_form->m_onCommand = [&](const VXFCommandEvent&) {
    screen = new VXTestMenuForm();
    m_formHandler->openForm(1100, screen, 0);
  };
  tap(500, 5);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(m_formHandler->getTopFormId(), 1100);
  EXPECT_EQ(m_handler->isMenuActive(), 0) << "the menu stayed open under the screen it opened";

  screen->m_closing = 1;
  m_formHandler->update();
  EXPECT_EQ(m_formHandler->getTopFormId(), kFormId);
  EXPECT_EQ(m_handler->isMenuActive(), 0) << "the menu came back when the screen closed";
  EXPECT_TRUE(m_form->isActive()) << "the form stayed inactive behind no menu";
}

TEST_F(FullScreenMenuTest, ACheckItemSendsTheCommandThenANoticeAndStaysOpen) {
  auto* menu = open(plainList({{1, 0xFFFF, 0, 0xFFFF, 0xFFFF}, {5, 0xFFFF, vxfItemCheck, 0xFFFF, 0xFFFF}}));
  ASSERT_NE(menu, nullptr);
  m_form->m_commands.clear();
  tap(500, 22 + 5);
  ASSERT_EQ(m_form->m_commands.size(), 2u);
  EXPECT_EQ(m_form->m_commands[0].type, vxfCommandChosen);
  EXPECT_EQ(m_form->m_commands[0].commandId, 5);
  // The second event has type 0 and follows the chosen command with the same id, so a form that
  // reacts to ids alone would act twice.
  EXPECT_EQ(m_form->m_commands[1].type, 0u);
  EXPECT_EQ(m_form->m_commands[1].commandId, 5);
  EXPECT_EQ(menu->m_closed, 0);
  EXPECT_EQ(menu->focusedRow(), 1);
}

TEST_F(FullScreenMenuTest, APressMovedOffItsRowIsCancelled) {
  auto* menu = open(plainList({{1, 0xFFFF, 0, 0xFFFF, 0xFFFF}, {2, 0xFFFF, 0, 0xFFFF, 0xFFFF}}));
  ASSERT_NE(menu, nullptr);
  m_form->m_commands.clear();
  m_handler->handlePen(vxPenDown, 500, 5);
  m_handler->handlePen(vxPenMove, 500, 30);
  // The lift is back on the first row, yet nothing is sent: leaving the row cancels the press for
  // good, not only while the pen is away.
  m_handler->handlePen(vxPenUp, 500, 5);
  EXPECT_TRUE(m_form->m_commands.empty());
  EXPECT_EQ(menu->m_closed, 0);
}

TEST_F(FullScreenMenuTest, ASubMenuRowOpensAFullScreenMenuTitledByTheRow) {
  putString(300, "Options");
  putString(301, "Sound");
  VXTestMenuList sub = plainList({{9, 0xFFFF, 0, 0xFFFF, 0xFFFF}});
  putMenu(kSubMenu, sub.bytes());
  auto* menu = open(plainList({{kSubMenu, 301, vxfItemSubMenu, 0xFFFF, 0xFFFF}}));
  ASSERT_NE(menu, nullptr);
  VXFMenuStyle style = vxfDefaultMenuStyle();
  // Word 3 of the style is the text id of a menu's title. The sub-menu gets its own style words:
  // word 3 becomes the row's text 301 and the old title 300 moves to word 4.
  style.words[3] = 300;
  m_handler->setMenuStyle(&style);
  tap(500, 5);
  ASSERT_EQ(m_handler->menuCount(), 3);
  ASSERT_EQ(m_handler->newestMenu()->getKind(), vxfMenuFullScreen);
  auto* opened = static_cast<CVXFMenuPopupFullScreen*>(m_handler->newestMenu());
  EXPECT_EQ(opened->m_menuId, kSubMenu);
  EXPECT_EQ(opened->styleWord(3), 301) << "the row's text is the sub-menu's title";
  EXPECT_EQ(opened->styleWord(4), 300) << "this menu's title labels the back button";
  EXPECT_EQ(menu->m_closed, 0);
}

TEST_F(FullScreenMenuTest, KeysMoveTheFocusOverSelectableRowsWithWrapAround) {
  auto* menu = open(plainList({{1, 0xFFFF, vxfItemSeparator, 0xFFFF, 0xFFFF},
                               {2, 0xFFFF, 0, 0xFFFF, 0xFFFF},
                               {3, 0xFFFF, vxfItemDisabled, 0xFFFF, 0xFFFF},
                               {4, 0xFFFF, vxfItemHidden, 0xFFFF, 0xFFFF},
                               {5, 0xFFFF, 0, 0xFFFF, 0xFFFF}}));
  ASSERT_NE(menu, nullptr);
  // focusedIndex() counts all items, focusedRow() only the shown ones. The separator takes a row,
  // so both start at 1; the hidden item 3 takes none, so item 4 is row 3.
  EXPECT_EQ(menu->focusedIndex(), 1);
  EXPECT_EQ(menu->focusedRow(), 1);
  struct {
    UInt16 key;
    UInt16 index;
    UInt16 row;
  } steps[] = {{vxKeyDown, 4, 3}, {vxKeyDown, 1, 1}, {vxKeyUp, 4, 3}, {vxKeyUp, 1, 1}};
  for (const auto& s : steps) {
    // The first step down passes the disabled item 2 and the hidden item 3; the second wraps round
    // and passes the separator at 0.
    EXPECT_EQ(m_handler->handleKey(s.key, 0, 1), vxfHandled);
    EXPECT_EQ(menu->focusedIndex(), s.index);
    EXPECT_EQ(menu->focusedRow(), s.row);
  }
  m_form->m_commands.clear();
  EXPECT_EQ(m_handler->handleKey(vxKeyEnter, 0, 1), vxfHandled);
  ASSERT_EQ(m_form->m_commands.size(), 1u);
  EXPECT_EQ(m_form->m_commands[0].commandId, 2);
}

TEST_F(FullScreenMenuTest, WithNothingSelectableNoRowIsFocusedAndEnterDoesNothing) {
  auto* menu = open(plainList({{1, 0xFFFF, vxfItemDisabled, 0xFFFF, 0xFFFF},
                               {2, 0xFFFF, vxfItemSeparator, 0xFFFF, 0xFFFF},
                               {3, 0xFFFF, vxfItemHidden, 0xFFFF, 0xFFFF}}));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->focusedRow(), CVXFMenuPopupFullScreen::kNone);
  m_form->m_commands.clear();
  m_handler->handleKey(vxKeyDown, 0, 1);
  m_handler->handleKey(vxKeyEnter, 0, 1);
  tap(500, 5);
  EXPECT_EQ(menu->focusedRow(), CVXFMenuPopupFullScreen::kNone);
  EXPECT_TRUE(m_form->m_commands.empty());
}

TEST_F(FullScreenMenuTest, AMenuWithNoItemsIgnoresKeysAndPens) {
  auto* menu = open(plainList({}));
  ASSERT_NE(menu, nullptr);
  m_form->m_commands.clear();
  // Called directly, as a search for the next selectable item must also end when there is none to
  // find.
  menu->focusNext();
  menu->focusPrevious();
  EXPECT_EQ(menu->focusedRow(), CVXFMenuPopupFullScreen::kNone);
  m_handler->handleKey(vxKeyEnter, 0, 1);
  tap(500, 5);
  EXPECT_TRUE(m_form->m_commands.empty());
  EXPECT_EQ(menu->m_closed, 0);
}

TEST_F(FullScreenMenuTest, RowsBelowTheScreenAreNotReachable) {
  std::vector<VXTestMenuItem> items;
  for (UInt16 i = 0; i < 40; ++i) items.push_back({UInt16(i + 1), 0xFFFF, 0, 0xFFFF, 0xFFFF});
  auto* menu = open(plainList(items));
  ASSERT_NE(menu, nullptr);
  m_form->m_commands.clear();
  // 768 / 22: rows 0 to 33 fit; row 34 starts at 748 and would end at 770.
  tap(500, 760);
  EXPECT_TRUE(m_form->m_commands.empty());
  // The last pixel of row 33, which covers 33 * 22 = 726 to 747.
  tap(500, 747);
  ASSERT_EQ(m_form->m_commands.size(), 1u);
  EXPECT_EQ(m_form->m_commands[0].commandId, 34);
}

TEST_F(FullScreenMenuTest, FrameSizesThePanelAndSeparators) {
  // Corners 10 x 6, edges 16 wide and 4 high.
  const UInt16 tl = 200, top = 201, tr = 202, right = 203, br = 204, bottom = 205, bl = 206, left = 207;
  addBlob(tl, 10, 6);
  addBlob(top, 16, 6);
  addBlob(tr, 10, 6);
  addBlob(right, 10, 4);
  addBlob(br, 10, 6);
  addBlob(bottom, 16, 6);
  addBlob(bl, 10, 6);
  addBlob(left, 10, 4);
  VXTestMenuList list = plainList({{1, 0xFFFF, 0, 0xFFFF, 0xFFFF},
                                   {2, 0xFFFF, vxfItemSeparator, 0xFFFF, 0xFFFF},
                                   {3, 0xFFFF, 0, 0xFFFF, 0xFFFF}});
  // The pieces go clockwise from the top left corner, and the order decides which edge each blob
  // becomes.
  UInt16 frame[8] = {tl, top, tr, right, br, bottom, bl, left};
  for (int i = 0; i < 8; ++i) list.frame[i] = frame[i];
  auto* menu = open(list);
  ASSERT_NE(menu, nullptr);
  // Twice the 6 pixels of the frame's top and bottom pieces.
  EXPECT_EQ(menu->m_separatorHeight, 12);
  // Two rows of 22 and one separator of 12, rounded down to the left edge's 4.
  EXPECT_EQ(menu->m_listHeight, 56);
  VXRect r;
  menu->getRect(&r);
  // (1024 - 20) / 16 = 62 tiles of the top edge, and the two corners.
  EXPECT_EQ(r.extent.x, 62 * 16 + 20);
  // 62 * 16 + 20 = 1012, which leaves (1024 - 1012) / 2 = 6 pixels at the left.
  EXPECT_EQ(r.topLeft.x, (kScreenWidth - r.extent.x) / 2);
  EXPECT_EQ(menu->m_insetLeft, 10);
  EXPECT_EQ(menu->m_insetTop, 6);
  EXPECT_EQ(menu->m_frameHeight, 56 + 12);
  // The row after the separator starts below it.
  EXPECT_EQ(menu->itemTop(2), 22 + 12);
}

TEST_F(FullScreenMenuTest, AnEdgeOfNoSizeLeavesThePanelUnrounded) {
  addBlob(200, 10, 6);
  VXTestMenuList list = plainList({{1, 0xFFFF, 0, 0xFFFF, 0xFFFF}, {3, 0xFFFF, 0, 0xFFFF, 0xFFFF}});
  // Only two corners are given, so the edges have a size of 0; rounding to an edge must be skipped
  // then, as it would divide by zero.
  list.frame[vxfFrameTopLeft] = 200;
  list.frame[vxfFrameBottomRight] = 200;
  auto* menu = open(list);
  ASSERT_NE(menu, nullptr);
  VXRect r;
  menu->getRect(&r);
  // The unrounded screen width plus two corners of 10, 1044 in all.
  EXPECT_EQ(r.extent.x, kScreenWidth + 20);
  EXPECT_EQ(menu->m_listHeight, 44);
}

TEST_F(FullScreenMenuTest, SetItemFlagsMovesTheFocusBackToTheFirstSelectableRow) {
  auto* menu = open(plainList({{1, 0xFFFF, 0, 0xFFFF, 0xFFFF}, {2, 0xFFFF, 0, 0xFFFF, 0xFFFF}}));
  ASSERT_NE(menu, nullptr);
  m_handler->handleKey(vxKeyDown, 0, 1);
  EXPECT_EQ(menu->focusedIndex(), 1);
  // With the first item disabled, the first selectable row is the one already focused, so the
  // focus stays.
  menu->setItemFlags(1, vxfItemDisabled | 0x00FF);
  EXPECT_EQ(menu->item(0)->flags, vxfItemDisabled) << "only the high byte changes";
  EXPECT_EQ(menu->focusedIndex(), 1);
  // The second item is still selectable, but a change of flags searches again from the start and
  // does not keep the user's place.
  menu->setItemFlags(1, 0);
  EXPECT_EQ(menu->focusedIndex(), 0);
}

TEST_F(FullScreenMenuTest, TheBackButtonClosesTheTopMenu) {
  addBlob(400, 30, 40);
  VXFMenuStyle style = vxfDefaultMenuStyle();
  // Word 6 is the image of the back button, and the button's rectangle takes that image's size.
  style.words[6] = 400;
  m_handler->setMenuStyle(&style);
  auto* menu = open(plainList({{1, 0xFFFF, 0, 0xFFFF, 0xFFFF}}));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->m_backRect.extent.x, 30);
  EXPECT_EQ(menu->m_backRect.extent.y, 40);
  m_handler->handlePen(vxPenDown, 10, 5);
  EXPECT_EQ(menu->backPressed(), 1);
  m_handler->handlePen(vxPenMove, 100, 5);
  EXPECT_EQ(menu->backPressed(), 0) << "leaving the button releases it";
  // The pen has left the button once, so lifting it there again does not count as a press.
  m_handler->handlePen(vxPenUp, 10, 5);
  EXPECT_EQ(menu->m_closed, 0);
  tap(10, 5);
  EXPECT_EQ(menu->m_closed, 1);
  EXPECT_TRUE(chosen().empty());
}

class FullScreenSwitchTest : public FullScreenMenuTest {
 protected:
  // A switch row: a 40-wide window over a 60-wide strip, so it travels 20.
  void SetUp() override {
    FullScreenMenuTest::SetUp();
    addBlob(kWindow, 40, 20);
    addBlob(kStrip, 60, 20);
    m_menu = open(plainList({{kSwitch, 0xFFFF, vxfItemCheck | vxfItemSwitch | kOn, kWindow, kStrip}}));
    ASSERT_NE(m_menu, nullptr);
    m_checkStart = Int16(m_menu->m_checkX);
    m_form->m_commands.clear();
  }

  size_t pairs() const {
    size_t n = m_form->m_commands.size();
    return n / 2;
  }

  static constexpr UInt16 kWindow = 500, kStrip = 501, kSwitch = 42, kOn = vxfItemOn;
  CVXFMenuPopupFullScreen* m_menu = nullptr;
  Int16 m_checkStart = 0;
};

TEST_F(FullScreenSwitchTest, TheCheckColumnIsTheWindowWidthPlusTheTextMargin) {
  EXPECT_EQ(m_menu->m_checkWidth, 42);
  EXPECT_EQ(m_menu->m_checkX, kScreenWidth - 42);
}

TEST_F(FullScreenSwitchTest, ATapInsideTheColumnSendsTheCommandPair) {
  struct {
    Int16 downX, upX, upY;
    size_t events;
  } cases[] = {
      {Int16(m_checkStart + 10), Int16(m_checkStart + 14), 8, 2},  // within 5 pixels
      {Int16(m_checkStart + 10), Int16(m_checkStart + 10), 10, 2},
      {100, 103, 5, 0},                                          // the press lay outside the column
  };
  // The press is at y 5, so the second case moves 5 pixels down and still counts as a tap. The
  // third moves less, but x 100 is left of the column, which starts at 982.
  for (const auto& c : cases) {
    m_form->m_commands.clear();
    m_handler->handlePen(vxPenDown, c.downX, 5);
    m_handler->handlePen(vxPenUp, c.upX, c.upY);
    EXPECT_EQ(m_form->m_commands.size(), c.events) << "press at " << c.downX;
  }
}

TEST_F(FullScreenSwitchTest, ADragAcrossTheMiddleTurnsItAndADragBackSpringsBack) {
  // Half of the column's 42 pixels, so the middle is at 982 + 21 = 1003.
  Int16 mid = Int16(m_checkStart + 21);
  // On: the drag starts in the right half and must end left of the middle.
  m_handler->handlePen(vxPenDown, Int16(mid + 10), 5);
  m_handler->handlePen(vxPenMove, Int16(mid - 5), 5);
  EXPECT_EQ(m_menu->item(0)->dragging, 1);
  // From 1013 to 998 the pen moves 15 to the left, and the strip follows it one to one; that is
  // less than its travel of 20.
  EXPECT_EQ(m_menu->item(0)->switchOffset, -15);
  m_handler->handlePen(vxPenUp, Int16(mid - 5), 5);
  EXPECT_EQ(m_form->m_commands.size(), 2u);

  m_form->m_commands.clear();
  m_handler->handlePen(vxPenDown, Int16(mid + 10), 5);
  // From 1013 to 1005: still right of 1003, so the switch stays on and no command is sent.
  m_handler->handlePen(vxPenMove, Int16(mid + 2), 5);
  EXPECT_EQ(m_menu->item(0)->switchOffset, -8);
  m_handler->handlePen(vxPenUp, Int16(mid + 2), 5);
  EXPECT_TRUE(m_form->m_commands.empty());
  // It slides back within 20 hundredths of a second.
  setFrameDelta(5);
  // removeClosedMenus() is the step that moves the slide on by one frame; 4 frames of 5 make the
  // 20 hundredths.
  for (int frame = 0; frame < 4; ++frame) m_handler->removeClosedMenus();
  EXPECT_EQ(m_menu->item(0)->switchOffset, 0);
  EXPECT_EQ(m_menu->item(0)->switchTime, 0);
}

TEST_F(FullScreenSwitchTest, TurningASwitchByItsFlagsSlidesIt) {
  // Off: the strip starts where it was when on and slides to the off place.
  m_menu->setItemFlags(kSwitch, vxfItemCheck);
  EXPECT_EQ(m_menu->item(0)->switchTravel, 20);
  // The flags change at once; the offset only makes up for the jump in the picture and shrinks to
  // 0.
  EXPECT_EQ(m_menu->item(0)->switchOffset, 20);
  EXPECT_EQ(m_menu->item(0)->switchTime, 20);
  setFrameDelta(10);
  m_handler->removeClosedMenus();
  // Half of the 20 hundredths have passed, so half of the offset is left.
  EXPECT_EQ(m_menu->item(0)->switchOffset, 10);
  m_handler->removeClosedMenus();
  EXPECT_EQ(m_menu->item(0)->switchOffset, 0);
  EXPECT_EQ(m_menu->item(0)->switchTime, 0);
}
}  // namespace

// Pixels of a full-screen popup on the 64 x 64 test frame.
#include "VXF/vxf_metrics.h"
#include "support/vxf_fwdraw_support.h"

namespace {
class FullScreenMenuPixelTest : public VXFDrawTest {
 protected:
  void SetUp() override {
    VXFDrawTest::SetUp();
    // A fatal assertion in the base SetUp() ends only that function, so without this check the
    // lines below would run on a half-built fixture.
    if (HasFatalFailure()) return;
    m_app->m_metrics = new CVXFMetrics(m_app);
    m_app->m_fontManager = new CVXFFontManager(m_app);
    m_formHandler = new CVXFFormHandler(m_app);
    m_form = new VXTestMenuForm();
    ASSERT_EQ(m_formHandler->openForm(1000, m_form, 0), 0);
    m_handler = new CVXFMenuHandler(m_form);
    m_form->m_menuHandler = m_handler;
    // Rows 10 high on a red backdrop.
    VXFMenuStyle style = vxfDefaultMenuStyle();
    // Word 1 sets the row height and word 12 the backdrop colour. The two rows cover y 0 to 19, so
    // y 40 shows the backdrop alone.
    style.words[1] = 10;
    style.words[12] = CVXFGraphics::makeColour565(255, 0, 0);
    m_handler->setMenuStyle(&style);
    VXTestMenuList list;
    list.rgb[0][0] = 0;  // panel blue
    list.rgb[0][1] = 0;
    list.rgb[0][2] = 255;
    list.rgb[1][0] = 0;  // highlight green
    list.rgb[1][1] = 255;
    list.rgb[1][2] = 0;
    list.alpha[0] = 255;
    list.alpha[1] = 255;
    list.items = {{1, 0xFFFF, 0, 0xFFFF, 0xFFFF}, {2, 0xFFFF, 0, 0xFFFF, 0xFFFF}};
    m_source->put(vxFourCC("vMNU"), 20, list.bytes());
    ASSERT_EQ(m_handler->openMenu(20, 0, 0, 5), 0);
  }
  void TearDown() override {
    delete m_formHandler;
    VXFDrawTest::TearDown();
  }
  // The form the menu belongs to is white; the menu draws over it.
  void drawFrame() {
    clearFrame();
    m_graphics->markAllDirty();
    m_graphics->fillRect(0, 0, kWidth, kHeight, 0, 256, VXRGBColour{255, 255, 255, 255});
    // Draws the menus alone, without the form, so the white fill above is what shows through
    // wherever a layer is not opaque.
    m_handler->drawFadingMenus();
    readFrame();
  }

  CVXFFormHandler* m_formHandler = nullptr;
  VXTestMenuForm* m_form = nullptr;
  CVXFMenuHandler* m_handler = nullptr;
};

TEST_F(FullScreenMenuPixelTest, BackdropPanelAndFocusHighlightAreDrawn) {
  drawFrame();
  EXPECT_EQ(pixel(30, 5), 0x00FF00FFu) << "the focused first row";
  EXPECT_EQ(pixel(30, 15), 0x0000FFFFu) << "the panel behind the second row";
  // The backdrop veils the form at half strength, so the form stays seen.
  VXTestRGBA veiled = pixel(30, 40);
  // Red is full in both the white form and the veil, so only green and blue tell how strong the
  // veil is: half of 255 is 128.
  EXPECT_EQ(veiled >> 24, 0xFFu) << std::hex << veiled;
  EXPECT_NEAR(int((veiled >> 16) & 0xFF), 128, 3) << "the form below the list, veiled in red: " << std::hex << veiled;
  // Moving the focus moves the highlight.
  m_handler->handleKey(vxKeyDown, 0, 1);
  drawFrame();
  EXPECT_EQ(pixel(30, 5), 0x0000FFFFu);
  EXPECT_EQ(pixel(30, 15), 0x00FF00FFu);
}

TEST_F(FullScreenMenuPixelTest, ADisabledRowIsVeiledEvenWhenItsTextIsNotDrawn) {
  VXTestMenuList list;
  list.alpha[2] = 255;  // an opaque white veil
  list.rgb[2][0] = list.rgb[2][1] = list.rgb[2][2] = 255;
  list.disabledFontId = 0;
  list.disabledTextAlpha = 0;  // the disabled text itself is invisible
  list.items = {{1, 0xFFFF, 0, 0xFFFF, 0xFFFF}, {2, 0xFFFF, vxfItemDisabled, 0xFFFF, 0xFFFF}};
  m_source->put(vxFourCC("vMNU"), 21, list.bytes());
  ASSERT_EQ(m_handler->loadMenu(21), 0);
  CVXFMenu* menu = m_handler->newestMenu();
  ASSERT_NE(menu, nullptr);
  // A loaded menu starts hidden and faded out, so the fields are set by hand to show it at once at
  // full strength.
  menu->m_fadeLevel = 0;
  menu->m_showing = 1;
  drawFrame();
  EXPECT_EQ(pixel(30, 15), 0xFFFFFFFFu) << "the veil over the disabled second row";
}

TEST_F(FullScreenMenuPixelTest, SeparatorsStayOpaqueWhileTheMenuFades) {
  // A frame of clear 4 x 4 pieces, so the backdrop behind a separator shows.
  m_source->put(vxFourCC("vBST"), 5, vxfFwdrawBlockSet(30, {4, 4, 4, 4, 4, 4, 4, 4}, 4, 0x00000000u));
  ASSERT_EQ(m_graphics->loadBlobSet(5, 0, 0), 0);
  VXTestMenuList list;
  for (UInt16 i = 0; i < 8; ++i) list.frame[i] = UInt16(30 + i);
  list.items = {{1, 0xFFFF, 0, 0xFFFF, 0xFFFF},
                {2, 0xFFFF, vxfItemSeparator, 0xFFFF, 0xFFFF},
                {3, 0xFFFF, 0, 0xFFFF, 0xFFFF}};
  m_source->put(vxFourCC("vMNU"), 22, list.bytes());
  ASSERT_EQ(m_handler->loadMenu(22), 0);
  auto* menu = static_cast<CVXFMenuPopupFullScreen*>(m_handler->newestMenu());
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->m_separatorHeight, 8);
  menu->m_showing = 1;
  menu->m_fadeLevel = 128;
  drawFrame();
  // listTop() plus itemTop() turns the separator into a screen row; 2 more is well inside its 8
  // pixels.
  const Int16 band = Int16(menu->listTop() + menu->itemTop(1) + 2);
  // A half-faded backdrop would let green and blue of the white form through.
  EXPECT_EQ(pixel(30, band), 0xFF0000FFu) << "the backdrop behind the separator at full strength";
}

TEST_F(FullScreenMenuPixelTest, EveryLayerLosesTheFadeLevelFromItsAlpha) {
  CVXFMenu* menu = m_handler->newestMenu();
  menu->m_fadeLevel = 128;
  drawFrame();
  VXTestRGBA panel = pixel(30, 15);
  // White keeps 128 of its 255 in the red channel, since the blue panel's alpha is 255 - 128 = 127
  // and blue adds no red.
  EXPECT_NEAR(int(panel >> 24), 128, 3) << "the panel at half strength: " << std::hex << panel;
  VXTestRGBA backdrop = pixel(30, 40);
  // The veil has half of 127, about 63, so green falls from 255 to about 192.
  EXPECT_NEAR(int((backdrop >> 16) & 0xFF), 192, 3) << "the veil at half of the panel's alpha: " << std::hex << backdrop;
  menu->m_fadeLevel = 255;
  drawFrame();
  EXPECT_EQ(pixel(30, 40), 0xFFFFFFFFu) << "a fully faded menu draws nothing";
}
}  // namespace
