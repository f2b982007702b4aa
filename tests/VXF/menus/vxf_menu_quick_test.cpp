/*
 * Checks the two-button quick menu twice: its layout, pen and key behaviour through a recording
 * form, then its pixels on a small rendered frame. In the first fixture a test adjusts m_b0 and
 * m_b1, and load() serializes them, so changes made after load() have no effect on the loaded
 * menu. Input goes through m_handler, and the commands that come out are read back from
 * m_form->m_commands. The pixel fixture builds its own form and handler, and draws a frame before
 * each look at a pixel.
 */
#include "VXF/menus/vxf_menu_quick.h"

#include <gtest/gtest.h>

#include "VXF/menus/vxf_menu_popup.h"
#include "support/vxf_menu_test_support.h"

namespace {
const UInt16 kFont = 100;
const UInt16 kButton = 300;  // 64 x 64
const UInt16 kQuick = 12, kPopup = 20;

class QuickMenuTest : public VXFMenuTest {
 protected:
  void SetUp() override {
    VXFMenuTest::SetUp();
    addBlob(kFont, 8, 20);
    addBlob(kButton, 64, 64);
    putString(1, "Menu");
    putString(2, "Back");
    m_b0.textId = 1;
    m_b0.id = 41;
    m_b0.image = kButton;
    m_b1.textId = 2;
    m_b1.id = 42;
    m_b1.image = kButton;
    VXTestMenuList popup;
    popup.fontId = kFont;
    popup.items = {{90, 0xFFFF, 0, 0xFFFF, 0xFFFF}};
    putMenu(kPopup, popup.bytes());
  }
  // Stores the menu resource from the current button fields and makes it the handler's base menu,
  // returning null if that fails. Events recorded during loading are dropped, so a test sees only
  // what its own input causes. The pointer belongs to the handler and must not be deleted.
  CVXFMenuQuick* load(UInt8 bits = 2) {
    putMenu(kQuick, vxTestQuickMenu(bits, kFont, m_b0, m_b1));
    if (m_handler->loadMenu(kQuick) < 0) return nullptr;
    m_form->m_commands.clear();
    return static_cast<CVXFMenuQuick*>(m_handler->baseMenu());
  }
  // Keeps only chosen commands; the form also records other events, such as vxfCommandMenuOpened,
  // which would otherwise mix menu ids into the result.
  std::vector<UInt16> commands() const {
    std::vector<UInt16> ids;
    for (const auto& e : m_form->m_commands)
      if (e.type == vxfCommandChosen) ids.push_back(e.commandId);
    return ids;
  }
  VXTestQuickButton m_b0, m_b1;
};

TEST_F(QuickMenuTest, ButtonsLieInTheBottomCornersByDefault) {
  CVXFMenuQuick* menu = load();
  ASSERT_NE(menu, nullptr);
  // On the 1024 x 768 screen a 64 x 64 button has its far corner position at x = 1024 - 64 = 960
  // and y = 768 - 64 = 704.
  EXPECT_EQ(menu->button(0).m_x, 0);
  EXPECT_EQ(menu->button(0).m_y, 704);
  EXPECT_EQ(menu->button(1).m_x, 960);
  EXPECT_EQ(menu->button(1).m_y, 704);
  VXRect r;
  menu->getRect(&r);
  EXPECT_EQ(r.topLeft.x, 0);
  EXPECT_EQ(r.topLeft.y, 704);
  EXPECT_EQ(r.extent.x, 1024);
  EXPECT_EQ(r.extent.y, 64);
}

TEST_F(QuickMenuTest, EachEdgePlacesTheButtonsInItsCorners) {
  // Each row gives the edge bits and the expected corner of button 0, then of button 1. The order
  // along an edge is not uniform: with 4 button 0 is at the top left, but with 8 it is at the
  // bottom right.
  struct {
    UInt8 bits;
    Int16 x0, y0, x1, y1;
  } cases[] = {
      {4, 0, 0, 0, 704}, {8, 960, 704, 960, 0}, {1, 0, 0, 960, 0}, {2, 0, 704, 960, 704}, {0, 0, 704, 960, 704},
  };
  for (const auto& c : cases) {
    CVXFMenuQuick* menu = load();
    ASSERT_NE(menu, nullptr);
    // The resource carries bits 2 in each round, so for the other edges the positions can only
    // follow from the bits passed to createAt().
    std::vector<UInt8> bytes = vxTestQuickMenu(2, kFont, m_b0, m_b1);
    ASSERT_EQ(menu->createAt(kQuick, bytes.data(), UInt32(bytes.size()), 0, 0, c.bits), 0);
    EXPECT_EQ(menu->button(0).m_x, c.x0) << "bits " << int(c.bits);
    EXPECT_EQ(menu->button(0).m_y, c.y0) << "bits " << int(c.bits);
    EXPECT_EQ(menu->button(1).m_x, c.x1) << "bits " << int(c.bits);
    EXPECT_EQ(menu->button(1).m_y, c.y1) << "bits " << int(c.bits);
  }
}

TEST_F(QuickMenuTest, AButtonFiresOnceWhenTheLiftIsInsideIt) {
  ASSERT_NE(load(), nullptr);
  EXPECT_EQ(m_handler->handlePen(vxPenDown, 10, 710), vxfHandled);
  // The press at (10, 710) ties the pen to button 0, so a move far outside is still handled.
  // Coming back before the lift is enough to fire, and the whole gesture gives one command.
  EXPECT_EQ(m_handler->handlePen(vxPenMove, 500, 100), vxfHandled);
  EXPECT_EQ(m_handler->handlePen(vxPenMove, 20, 720), vxfHandled);
  EXPECT_EQ(m_handler->handlePen(vxPenUp, 20, 720), vxfHandled);
  EXPECT_EQ(commands(), std::vector<UInt16>{41});

  m_form->m_commands.clear();
  m_handler->handlePen(vxPenDown, 10, 710);
  EXPECT_EQ(m_handler->handlePen(vxPenUp, 500, 100), vxfHandled) << "a lift outside still counts as handled";
  EXPECT_TRUE(commands().empty());
  // Checks the unfiltered list too, so a lift outside may not leave an event of another type
  // either.
  ASSERT_EQ(m_form->m_commands.size(), 0u);
  // With no button pressed before it, a press that misses both buttons is left for others to
  // handle.
  EXPECT_EQ(m_handler->handlePen(vxPenDown, 500, 300), vxfNotHandled);
}

TEST_F(QuickMenuTest, KeysFireTheButtons) {
  ASSERT_NE(load(), nullptr);
  // The same key can depend on the navigation flag: 0xC3 fires button 1 with nav 1 and nothing
  // with nav 0. vxKeyMenu needs no flag, and 'x' fires nothing even with it.
  struct {
    UInt16 key;
    UInt8 nav;
    std::vector<UInt16> fired;
  } cases[] = {
      {vxKeyMenu, 0, {42}}, {0xC3, 0, {}}, {0xC3, 1, {42}}, {0xFF41, 1, {42}}, {0xC2, 1, {41}}, {0xFF40, 1, {41}},
      {'x', 1, {}},
  };
  for (const auto& c : cases) {
    m_form->m_commands.clear();
    m_handler->handleKey(c.key, 0, c.nav);
    EXPECT_EQ(commands(), c.fired) << "key " << c.key << " nav " << int(c.nav);
  }
}

TEST_F(QuickMenuTest, AnUndefinedButtonTakesNothingAndTheMenuStaysVisible) {
  m_b1.id = 0xFFFF;
  CVXFMenuQuick* menu = load();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->button(1).m_enabled, 0);
  VXRect r;
  menu->getRect(&r);
  EXPECT_EQ(r.extent.x, 64) << "the rectangle covers only the defined button";
  EXPECT_EQ(m_handler->handleKey(vxKeyMenu, 0, 0), vxfHandled) << "the handler toggles instead";
  EXPECT_TRUE(commands().empty());
  m_handler->closeAllMenus();
  // On an ordinary menu without fading, startFade(0) hides it at once by setting the level to 255.
  // The quick menu has to stay at 0, which is fully visible.
  menu->startFade(0);
  EXPECT_EQ(menu->m_fadeLevel, 0);
}

TEST_F(QuickMenuTest, AMenuButtonOpensItsMenuBesideItself) {
  // With flags 2 the button's id names a menu to open instead of a command to send.
  m_b0.id = kPopup;
  m_b0.flags = 2;
  ASSERT_NE(load(), nullptr);
  m_handler->handlePen(vxPenDown, 10, 710);
  m_handler->handlePen(vxPenUp, 10, 710);
  // The base quick menu counts as well, so the opened popup makes it 2.
  ASSERT_EQ(m_handler->menuCount(), 2);
  EXPECT_EQ(m_handler->newestMenu()->m_menuId, kPopup);
  EXPECT_EQ(m_form->m_commands.back().type, vxfCommandMenuOpened);

  // The small popup list shows where: bits 6 put its bottom-left corner on
  // the button's top-left corner.
  CVXFMenuPopup popup(m_handler);
  VXTestMenuList list;
  list.fontId = kFont;
  list.items = {{1, 0xFFFF, 0, 0xFFFF, 0xFFFF}};
  std::vector<UInt8> bytes = list.bytes();
  ASSERT_EQ(popup.createAt(kPopup, bytes.data(), UInt32(bytes.size()), 0, 704, 6), 0);
  VXRect r;
  popup.getRect(&r);
  EXPECT_EQ(r.topLeft.x, 0);
  EXPECT_EQ(r.topLeft.y + r.extent.y, 704);
}
}  // namespace

// Pixels of the quick menu's buttons on the 64 x 64 test frame.
#include "VXF/vxf_metrics.h"
#include "support/vxf_fwdraw_support.h"

namespace {
class QuickMenuPixelTest : public VXFDrawTest {
 protected:
  static constexpr UInt16 kImage = 300, kPressed = 301;  // white and grey 16 x 16

  void SetUp() override {
    VXFDrawTest::SetUp();
    // A fatal failure in the base SetUp() leaves only that function, so it has to be tested here
    // before m_source and m_graphics are used.
    if (HasFatalFailure()) return;
    m_source->put(vxFourCC("vBST"), 1, vxfFwdrawBlockSet(kImage, {16}, 16, 0xFFFFFFFF));
    m_source->put(vxFourCC("vBST"), 2, vxfFwdrawBlockSet(kPressed, {16}, 16, 0x808080FF));
    ASSERT_EQ(m_graphics->loadBlobSet(1, 0, 0), 0);
    ASSERT_EQ(m_graphics->loadBlobSet(2, 0, 0), 0);
    m_app->m_metrics = new CVXFMetrics(m_app);
    m_app->m_fontManager = new CVXFFontManager(m_app);
    m_formHandler = new CVXFFormHandler(m_app);
    m_form = new VXTestMenuForm();
    ASSERT_EQ(m_formHandler->openForm(1000, m_form, 0), 0);
    // The menu handler is built on the form, so the form has to exist and be open first.
    m_handler = new CVXFMenuHandler(m_form);
    m_form->m_menuHandler = m_handler;
    VXTestQuickButton b0, b1;
    b0.textId = 0xFFFE;  // defined, with no string behind it
    b0.id = 41;
    b0.image = kImage;
    b0.alpha = 255;
    b0.pressedImage = kPressed;
    b0.pressedAlpha = 255;
    m_source->put(vxFourCC("vMNU"), 12, vxTestQuickMenu(2, 0xFFFF, b0, b1));
    ASSERT_EQ(m_handler->loadMenu(12), 0);
  }
  void TearDown() override {
    // The form handler was built on m_app, so it is deleted before the base fixture takes the
    // application down.
    delete m_formHandler;
    VXFDrawTest::TearDown();
  }
  // Draws the menus on an emptied frame. Marking everything dirty makes an unchanged button draw
  // again after the clear, and the read-back comes last so that pixel() sees the new frame.
  void drawFrame() {
    clearFrame();
    m_graphics->markAllDirty();
    m_handler->drawFadingMenus();
    readFrame();
  }

  CVXFFormHandler* m_formHandler = nullptr;
  VXTestMenuForm* m_form = nullptr;
  CVXFMenuHandler* m_handler = nullptr;
};

TEST_F(QuickMenuPixelTest, TheButtonShowsItsImageAndItsPressedImageWhileTouched) {
  drawFrame();
  // The 16 x 16 image covers x 0 to 15 and y 48 to 63 of the 64 x 64 frame, so (8, 56) is near its
  // middle and (30, 56) lies on the cleared background.
  EXPECT_EQ(pixel(8, 56), 0xFFFFFFFFu) << "button 0 at the bottom left";
  EXPECT_EQ(pixel(30, 56), 0x000000FFu);
  m_handler->handlePen(vxPenDown, 8, 56);
  drawFrame();
  EXPECT_EQ(pixel(8, 56), 0x808080FFu);
  m_handler->handlePen(vxPenUp, 8, 56);
  ASSERT_FALSE(m_form->m_commands.empty());
  EXPECT_EQ(m_form->m_commands.back().commandId, 41);
}

TEST_F(QuickMenuPixelTest, TheFadeLevelComesOffTheButtonsAlpha) {
  m_handler->baseMenu()->m_fadeLevel = 128;
  drawFrame();
  // Red is the top byte of a pixel. White at alpha 255 - 128 = 127 over black gives about 127,
  // with a small tolerance for rounding in the blend.
  UInt32 red = pixel(8, 56) >> 24;
  EXPECT_NEAR(int(red), 127, 3);
}
}  // namespace
