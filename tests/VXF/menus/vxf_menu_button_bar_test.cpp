/*
 * Checks a bar of image buttons along the bottom of a 1024 wide screen: the width is split into
 * equal cells, one for each shown item, and a narrower touch zone inside the cell takes the pens.
 * The tests write the menu resource themselves, load it through the handler and send pens to the
 * handler. A button fires only if the pen is pressed in its zone and lifted without leaving. The
 * form records the commands, and the fixture clears those sent by loading.
 */
#include "VXF/menus/vxf_menu_button_bar.h"

#include <gtest/gtest.h>

#include "support/vxf_menu_test_support.h"

namespace {
const UInt16 kFont = 100;
const UInt16 kBarImage = 300;  // 32 x 50
const UInt16 kCap = 301;       // 50 x 40: caps of 50 with no middle make buttons 100 wide
const UInt16 kBar = 13;

struct Item {
  UInt16 id;
  UInt16 flags;
};

// Writes the resource field by field in the order the loader reads it, so a changed width or a
// swapped field shifts everything after it. The header ends with the item count, which must match
// the records that follow.
std::vector<UInt8> buttonBar(const std::vector<Item>& items, UInt8 dim = 100) {
  VXByteWriter w;
  w.u8(3);
  w.u8(2);  // the bottom of the screen
  w.u8(255);
  w.u16(kBarImage);
  w.u8(255);
  w.u16(0xFFFF);
  w.u16(0xFFFF);
  w.u8(dim);
  w.u16(UInt16(items.size()));
  for (const Item& it : items) {
    w.u16(it.id);
    w.u16(0xFFFF);
    w.u16(it.flags);
    w.u16(0xFFFF);
    w.u8(255);
    w.u16(kFont);
    w.u8(255);
    w.u16(kCap);
    w.u16(0xFFFF);
    w.u16(kCap);
    w.u8(255);
    w.u16(0xFFFF);
    w.u16(0xFFFF);
    w.u16(0xFFFF);
    w.u8(255);
  }
  return w.data();
}

class ButtonBarTest : public VXFMenuTest {
 protected:
  void SetUp() override {
    VXFMenuTest::SetUp();
    addBlob(kFont, 8, 20);
    addBlob(kBarImage, 32, 50);
    addBlob(kCap, 50, 40);
  }
  CVXFMenuBarQuick* load(const std::vector<Item>& items) {
    putMenu(kBar, buttonBar(items));
    if (m_handler->loadMenu(kBar) < 0) return nullptr;
    m_form->m_commands.clear();
    return static_cast<CVXFMenuBarQuick*>(m_handler->baseMenu());
  }
  std::vector<UInt16> fired() const {
    std::vector<UInt16> ids;
    for (const auto& e : m_form->m_commands) ids.push_back(e.commandId);
    return ids;
  }
  // Height 740 lies inside the bar, which covers y 718 to 767, and the result is that of the lift
  // alone.
  UInt16 tap(Int16 x) {
    m_handler->handlePen(vxPenDown, x, 740);
    return m_handler->handlePen(vxPenUp, x, 740);
  }
};

TEST_F(ButtonBarTest, ThreeButtonsShareTheScreenWidth) {
  CVXFMenuBarQuick* bar = load({{1, 0}, {2, 0}, {3, 0}});
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->item(0)->m_width, 100);
  ASSERT_EQ(bar->cellWidths().size(), 3u);
  // 1024 / 3 = 341, with one pixel left over.
  for (UInt16 w : bar->cellWidths()) EXPECT_EQ(w, 341);
  VXRect r;
  bar->getRect(&r);
  EXPECT_EQ(r.topLeft.y, kScreenHeight - 50);
  EXPECT_EQ(r.extent.y, 50);
  EXPECT_EQ(m_handler->isMenuActive(), 0);
  EXPECT_EQ(bar->m_fadeLevel, 0) << "always visible";
}

TEST_F(ButtonBarTest, TouchZonesFollowEachButtonsAlignment) {
  CVXFMenuBarQuick* bar = load({{1, 0}, {2, 0}, {3, 0}});
  ASSERT_NE(bar, nullptr);
  // Zones are 140 wide: the first from 12, the middle one centred in
  // [341, 682), the last ending 12 before its cell's right edge at 1023.
  struct {
    Int16 x;
    UInt16 cell;
  } cases[] = {{11, 0xFFFF}, {12, 0}, {151, 0}, {152, 0xFFFF}, {440, 0xFFFF}, {441, 1},
               {580, 1},     {581, 0xFFFF}, {870, 0xFFFF}, {871, 2}, {1010, 2}, {1011, 0xFFFF}};
  // Centring 140 in a 341 wide cell leaves 201 / 2 = 100, so the middle zone runs from 341 + 100 =
  // 441 to 580.
  for (const auto& c : cases) EXPECT_EQ(bar->cellAt(c.x), c.cell) << "x " << c.x;
}

TEST_F(ButtonBarTest, ALiftOnTheTouchedCellFiresOnce) {
  ASSERT_NE(load({{1, 0}, {2, 0}, {3, 0}}), nullptr);
  EXPECT_EQ(tap(50), vxfHandled);
  EXPECT_EQ(fired(), std::vector<UInt16>{1});

  m_form->m_commands.clear();
  m_handler->handlePen(vxPenDown, 50, 740);
  m_handler->handlePen(vxPenMove, 500, 740);  // onto the next cell: released
  m_handler->handlePen(vxPenUp, 500, 740);
  EXPECT_TRUE(fired().empty());

  m_handler->handlePen(vxPenDown, 50, 740);
  EXPECT_EQ(m_handler->handlePen(vxPenUp, 50, 100), vxfNotHandled) << "a lift outside the bar goes on to the form";
  EXPECT_TRUE(fired().empty());
}

TEST_F(ButtonBarTest, APenOnTheBarOutsideEveryZoneIsHandledAndTouchesNothing) {
  CVXFMenuBarQuick* bar = load({{1, 0}, {2, 0}, {3, 0}});
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(m_handler->handlePen(vxPenDown, 5, 740), vxfHandled);
  EXPECT_EQ(bar->m_selected, CVXFMenuBarQuick::kNone);
  EXPECT_EQ(m_handler->handlePen(vxPenDown, 500, 100), vxfNotHandled);
}

TEST_F(ButtonBarTest, DimmedItemsFireAndDisabledOnesNever) {
  ASSERT_NE(load({{1, 0x1000}, {2, 0x0100}, {3, 0}}), nullptr);
  tap(50);
  // x 511 is inside the middle zone, so only the disabled flag can keep the button quiet.
  tap(341 + 170);
  EXPECT_EQ(fired(), std::vector<UInt16>{1});
}

TEST_F(ButtonBarTest, HiddenItemsTakeNoCell) {
  CVXFMenuBarQuick* bar = load({{1, 0}, {2, 0x0200}, {3, 0}});
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->cellWidths().size(), 2u);
  EXPECT_EQ(bar->cellWidths()[0], 512);
  // With two cells the last zone covers 872 to 1011, so 964 hits the third item.
  tap(1024 - 60);
  EXPECT_EQ(fired(), std::vector<UInt16>{3});
  VXRect cell;
  EXPECT_EQ(bar->getItemRect(3, &cell), 0);
  EXPECT_EQ(cell.topLeft.x, 512);
  EXPECT_EQ(bar->getItemRect(2, &cell), vxErrNotFound);
}
}  // namespace
