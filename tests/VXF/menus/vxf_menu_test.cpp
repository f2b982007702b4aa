/*
 * Checks what menus share, whatever their kind: rejecting broken resources, fading, marking
 * themselves dirty and the default style. Resources are put under an id and opened through
 * m_handler, which gives a status and, on success, the newest menu to inspect. A fade level of 0
 * means fully shown and 255 fully hidden. With fading on, startFade() picks the direction and
 * animate() moves the level by the frame delta.
 */
#include "VXF/menus/vxf_menu.h"

#include <gtest/gtest.h>

#include "VXF/menus/vxf_menu_fullscreen.h"
#include "support/vxf_menu_test_support.h"

namespace {
const UInt16 kFont = 100;

class MenuBaseTest : public VXFMenuTest {
 protected:
  void SetUp() override {
    VXFMenuTest::SetUp();
    addBlob(kFont, 8, 20);
  }
  VXTestMenuList list() {
    VXTestMenuList l;
    l.fontId = kFont;
    l.items = {{1, 0xFFFF, 0, 0xFFFF, 0xFFFF}, {2, 0xFFFF, 0, 0xFFFF, 0xFFFF}};
    return l;
  }
};

TEST_F(MenuBaseTest, BadResourcesGiveAStatusAndOpenNothing) {
  // The cut cases are made from a valid list, so the missing bytes are the one thing wrong with
  // them.
  std::vector<UInt8> good = list().bytes();
  struct {
    const char* what;
    std::vector<UInt8> bytes;
    VXStatus status;
  } cases[] = {
      {"empty", {}, vxErrStreamShort},
      {"kind only", {4}, vxErrStreamShort},
      {"header cut", std::vector<UInt8>(good.begin(), good.begin() + 30), vxErrStreamShort},
      {"last item cut", std::vector<UInt8>(good.begin(), good.end() - 1), vxErrStreamShort},
      {"unknown kind", {5, 0, 0, 0}, vxErrNoMemory},
      {"quick menu cut", {0, 2, 0, 100, 0xFF}, vxErrStreamShort},
      {"button bar cut", {3, 1, 255, 0, 1, 255, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 1}, vxErrStreamShort},
  };
  // Both ways in, openMenu() and loadMenu(), must return the same status and leave no half-made
  // menu behind.
  for (const auto& c : cases) {
    putMenu(30, c.bytes);
    EXPECT_EQ(m_handler->openMenu(30, 0, 0, 5), c.status) << c.what;
    EXPECT_EQ(m_handler->menuCount(), 0) << c.what;
    EXPECT_EQ(m_handler->loadMenu(30), c.status) << c.what;
    EXPECT_EQ(m_handler->menuCount(), 0) << c.what;
  }
  EXPECT_EQ(m_handler->loadMenu(31), vxErrNoContext) << "a missing resource";
}

TEST_F(MenuBaseTest, WithoutFadingStartFadeShowsAndHidesAtOnce) {
  putMenu(20, list().bytes());
  ASSERT_EQ(m_handler->openMenu(20, 0, 0, 5), 0);
  CVXFMenu* menu = m_handler->newestMenu();
  EXPECT_EQ(menu->m_fadeLevel, 0);
  // Starts above zero so that the reset by startFade() can be seen.
  m_app->m_fastFrameCount = 7;
  menu->startFade(0);
  EXPECT_EQ(menu->m_fadeLevel, 255);
  EXPECT_EQ(m_app->m_fastFrameCount, 0) << "frames run fast while a menu changes";
  menu->startFade(1);
  EXPECT_EQ(menu->m_fadeLevel, 0);
}

TEST_F(MenuBaseTest, AFadeStepsTwentyLevelsPerHundredth) {
  putMenu(20, list().bytes());
  m_handler->setFadeEnabled(1);
  setFrameDelta(0);
  ASSERT_EQ(m_handler->openMenu(20, 0, 0, 5), 0);
  CVXFMenu* menu = m_handler->newestMenu();
  EXPECT_EQ(menu->m_fadeLevel, 255) << "a frame delta of 0 leaves the level";
  // Opening the menu may already have marked the grid; after this clear the dirt found below comes
  // from animate().
  m_app->m_graphics->clearDirtyGrid();
  menu->animate();
  m_app->m_graphics->buildUncoveredMask();
  EXPECT_TRUE(menu->isRectDirty()) << "but still marks the menu dirty";
  setFrameDelta(5);
  // A delta of 5 moves the level by 5 * 20 = 100: 255, 155, 55, then -45 is held at 0, where
  // further calls leave it.
  const Int16 levels[] = {155, 55, 0, 0};
  for (Int16 level : levels) {
    menu->animate();
    EXPECT_EQ(menu->m_fadeLevel, level);
  }
  menu->startFade(0);
  // Hiding runs the same steps upwards: 100, 200, then 300 is held at 255.
  menu->animate();
  EXPECT_EQ(menu->m_fadeLevel, 100);
  menu->animate();
  menu->animate();
  EXPECT_EQ(menu->m_fadeLevel, 255);
}

TEST_F(MenuBaseTest, WithoutAnApplicationCreationFails) {
  // The handler has no form and so no way to an application. The bytes are a valid list, which
  // leaves that as the reason for the failure. The menu is declared after the handler and so is
  // destroyed before it.
  CVXFMenuHandler orphan(nullptr);
  CVXFMenuPopupFullScreen menu(&orphan);
  std::vector<UInt8> bytes = list().bytes();
  EXPECT_EQ(menu.create(20, bytes.data(), UInt32(bytes.size())), vxErrNoContext);
  EXPECT_EQ(menu.createAt(20, bytes.data(), UInt32(bytes.size()), 0, 0, 5), vxErrNoContext);
}

TEST_F(MenuBaseTest, TheDefaultStyleGivesRowsTheFontHeight) {
  VXFMenuStyle style = vxfDefaultMenuStyle();
  EXPECT_EQ(style.words[1], 0xFFFF);
  EXPECT_EQ(style.words[12], 0);
  for (int i : {0, 2, 3, 11, 13, 14, 16}) EXPECT_EQ(style.words[i], 0xFFFF) << "word " << i;
}
}  // namespace
