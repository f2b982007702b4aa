// A spinner's drop-down list opens under it, fits itself into the parent's
// content, takes every key and pen event while it is open, and either
// reports the chosen item or, dismissed, brings the old value back.
#include "VXF/gadgets/vxf_gadget_spinnerlist.h"

#include <gtest/gtest.h>

#include <vector>

#include "VXF/vxf_font_manager.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/gadgets/vxf_gadget_spinner.h"
#include "support/vxf_gadget_test_support.h"

namespace {

// The down arrow has a single blob, used for both its held and its resting state, so a test tells
// a held arrow by m_downPressed and not by the picture.
enum : UInt16 { kLeft = 750, kMiddle = 751, kRight = 752, kUp = 753, kUpPressed = 754, kDown = 755 };

class SpinnerListTest : public ::testing::Test {
 protected:
  // The blob sizes feed the expected numbers below. The arrows are 12 wide and 8 high, which gives
  // the scroll bar its width of 12 and takes 16 from the height of its track.
  void SetUp() override {
    world.addBlob(kLeft, 30, 20);
    world.addBlob(kMiddle, 10, 20);
    world.addBlob(kRight, 30, 20);
    world.addBlob(kUp, 12, 8);
    world.addBlob(kUpPressed, 12, 8);
    world.addBlob(kDown, 12, 8);
    style.upArrow = kUp;
    style.upArrowPressed = kUpPressed;
    style.downArrow = kDown;
    style.downArrowPressed = kDown;
    style.backgroundAlpha = 255;
    style.frameAlpha = 255;
  }
  // A spinner with a drop-down of count items "A", "B", ... in a root of
  // that size.
  CVXFGadgetSpinner* make(UInt16 width, UInt16 height, Int16 x, Int16 y, int count) {
    // The fixture's root is replaced on each call, so after a second make() in one test, pen and
    // key calls through root go to the newest spinner's handler.
    root = world.makeRoot(0, 0, width, height);
    CVXFGadgetSpinner* s = new CVXFGadgetSpinner(root);
    VXFGadgetParams p = vxfMakeGadgetParams(0, 0, 127);
    p.id = 12;
    p.hAnchor.position = x;
    p.vAnchor.position = y;
    VXFSpinnerFields& f = p.typeFields.spinner;
    f.text = const_cast<char*>("PICK");
    const UInt16 set[3] = {kLeft, kMiddle, kRight};
    for (int i = 0; i < 3; ++i) {
      f.normalImages[i] = set[i];
      f.pressedImages[i] = 0xFFFF;
      f.focusedImages[i] = 0xFFFF;
    }
    f.normalAlpha = f.pressedAlpha = f.focusedAlpha = 255;
    f.fontId = GadgetWorld::kFont;
    f.minWidth = 0xFFFF;
    f.maxValue = 0;
    f.text = const_cast<char*>("PICK");
    EXPECT_EQ(root->addGadget(&p, s), vxErrNone);
    // The style has to come before the items, because setting it puts the maximum back to 0. Items
    // added afterwards raise it to count - 1, so three items give the values 0 to 2.
    s->setDropDownStyle(&style);
    for (int i = 0; i < count; ++i) {
      const char item[2] = {char('A' + i), 0};
      s->addItem(item);
    }
    return s;
  }
  // Gathers the values of the form's control events in the order they came. Nothing clears that
  // list during a test, so comparing with {1} also proves that no other event was posted earlier.
  std::vector<int> posted() const {
    std::vector<int> out;
    for (const VXFGadgetEvent& e : world.form->controls) {
      EXPECT_EQ(e.kind, UInt32(vxfGadgetSpinner));
      out.push_back(e.spinnerValue);
    }
    return out;
  }
  // The popup offsets are relative to the spinner, not to the parent, so its position has to be
  // added before the result can serve as a pen position.
  Int16 listTop(const CVXFGadgetSpinner* s) const { return Int16(s->m_y + s->m_popupDy); }
  Int16 listLeft(const CVXFGadgetSpinner* s) const { return Int16(s->m_x + s->m_popupDx); }
  // The tap goes through the root rather than straight to the spinner, so that the handler's own
  // work, such as moving the focus, is tested with it.
  void tapMiddle(CVXFGadgetSpinner* s) {
    const Int16 x = Int16(s->m_x + s->m_w / 2);
    const Int16 y = Int16(s->m_y + 5);
    root->handlePen(vxPenDown, x, y);
    root->handlePen(vxPenUp, x, y);
  }

  GadgetWorld world;
  CVXFGadgetHandler* root = nullptr;
  VXFSpinnerStyle style;
};

TEST_F(SpinnerListTest, ItemsRaiseTheMaximumUntilTheStyleIsSetAgain) {
  CVXFGadgetSpinner* s = make(600, 400, 100, 50, 3);
  EXPECT_EQ(s->m_dropDown, 1);
  EXPECT_EQ(s->m_maxValue, 2);
  s->setDropDownStyle(&style);
  EXPECT_EQ(s->m_maxValue, 0) << "until the next item is added";
  EXPECT_EQ(s->itemCount(), 3);
  // The new maximum comes from the whole item count, 4 - 1 = 3. The three items added before the
  // style was set again still count.
  s->addItem("D");
  EXPECT_EQ(s->m_maxValue, 3);
}

TEST_F(SpinnerListTest, EnterOpensTheListWhichTakesEveryKeyAndEnterChooses) {
  CVXFGadgetSpinner* s = make(600, 400, 100, 50, 4);
  EXPECT_EQ(s->m_hasScrollBar, 0);
  EXPECT_EQ(s->m_visibleRows, 4);
  // The 4 extra pixels are a frame of 2 above and 2 below the rows. With glyphs 10 high, four rows
  // give 44.
  EXPECT_EQ(s->m_popupH, 4 * GadgetWorld::kGlyphHeight + 4);
  EXPECT_EQ(s->handleKey(vxKeyEnter, 0), vxfHandled);
  EXPECT_EQ(s->m_listOpen, 1);
  EXPECT_EQ(s->m_savedValue, 0);
  // Marks left by opening the list are wiped here, so the dirty area checked below can only come
  // from the keys that follow.
  world.clearDirty();
  for (UInt16 key : {UInt16(vxKeyBack), UInt16(vxKeyLeft), UInt16(vxKeyMenu), UInt16('x')}) {
    EXPECT_EQ(root->handleKey(key, 0), vxfHandled) << "key " << key;
  }
  EXPECT_TRUE(world.isDirty(listLeft(s), listTop(s), Int16(s->m_popupW), Int16(s->m_popupH)))
      << "the list is repainted";
  EXPECT_EQ(s->getValue(), 0u);
  // The value runs 0, 3, 0, 1 over these three keys, as both ends wrap. Enter then chooses item 1,
  // which is "B".
  EXPECT_EQ(s->handleKey(vxKeyUp, 0), vxfHandled);
  EXPECT_EQ(s->getValue(), 3u) << "up from the first wraps to the last";
  EXPECT_EQ(s->handleKey(vxKeyDown, 0), vxfHandled);
  EXPECT_EQ(s->handleKey(vxKeyDown, 0), vxfHandled);
  EXPECT_EQ(s->getValue(), 1u);
  EXPECT_STREQ(s->getText(), "PICK") << "moving in the list changes no text";
  EXPECT_TRUE(world.form->controls.empty());
  EXPECT_EQ(s->handleKey(vxKeyEnter, 0), vxfHandled);
  EXPECT_EQ(s->m_listOpen, 0);
  EXPECT_STREQ(s->getText(), "B");
  EXPECT_EQ(posted(), std::vector<int>({1}));
  EXPECT_EQ(s->handleKey(vxKeyBack, 0), vxfNotHandled) << "closed, the form hears Back again";
}

TEST_F(SpinnerListTest, ATapOnTheMiddleOpensItWithFocusAndARowTapChooses) {
  CVXFGadgetSpinner* s = make(600, 400, 100, 50, 4);
  tapMiddle(s);
  ASSERT_EQ(s->m_listOpen, 1);
  EXPECT_EQ(root->getFocusedId(), 12);
  const Int16 x = Int16(listLeft(s) + 10);
  // The pen lands 2 + 20 + 3 = 25 pixels below the list's top. Without the frame of 2 that is 23,
  // and 23 / 10 gives row 2, item "C".
  const Int16 row2 = Int16(listTop(s) + 2 + 2 * GadgetWorld::kGlyphHeight + 3);
  EXPECT_EQ(root->handlePen(vxPenDown, x, row2), vxfHandled);
  EXPECT_EQ(s->getValue(), 2u) << "the highlight follows the pen";
  EXPECT_EQ(s->m_listOpen, 1);
  EXPECT_TRUE(world.form->controls.empty());
  EXPECT_EQ(root->handlePen(vxPenUp, x, row2), vxfHandled);
  EXPECT_EQ(s->m_listOpen, 0);
  EXPECT_STREQ(s->getText(), "C");
  EXPECT_EQ(posted(), std::vector<int>({2}));
}

// Opening saves the value 1, and two Down keys then move it to 3. Only lifting the pen outside the
// list dismisses it; pressing there is taken but changes nothing. The saved 1 must come back,
// since moving in the list alters the value at once.
TEST_F(SpinnerListTest, APenUpOutsideDismissesTheListAndBringsTheValueBack) {
  CVXFGadgetSpinner* s = make(600, 400, 100, 50, 4);
  s->setValue(1);
  s->handleKey(vxKeyEnter, 0);
  s->handleKey(vxKeyDown, 0);
  s->handleKey(vxKeyDown, 0);
  EXPECT_EQ(s->getValue(), 3u);
  EXPECT_EQ(root->handlePen(vxPenDown, 500, 300), vxfHandled) << "modal: taken, nothing happens";
  EXPECT_EQ(s->m_listOpen, 1);
  EXPECT_EQ(root->handlePen(vxPenUp, 500, 300), vxfHandled);
  EXPECT_EQ(s->m_listOpen, 0);
  EXPECT_EQ(s->getValue(), 1u);
  EXPECT_STREQ(s->getText(), "B");
  EXPECT_TRUE(world.form->controls.empty()) << "a dismissal reports nothing";
}

TEST_F(SpinnerListTest, ATallListGetsAScrollBarAndAFittingOneNone) {
  // 64 high: (64 - 4) / 10 = 6 rows.
  const struct {
    // Six items need 6 * 10 + 4 = 64 pixels and just fit, so this is the largest list without a
    // bar. Eight items are cut to the same six rows, and three need only 34 pixels.
    int items;
    UInt8 bar;
    UInt16 rows;
  } cases[] = {{6, 0, 6}, {8, 1, 6}, {3, 0, 3}};
  for (const auto& c : cases) {
    CVXFGadgetSpinner* s = make(300, 64, 0, 0, c.items);
    EXPECT_EQ(s->m_hasScrollBar, c.bar) << c.items;
    EXPECT_EQ(s->m_visibleRows, c.rows) << c.items;
    EXPECT_EQ(s->m_popupH, c.rows * 10 + 4);
    if (c.bar) {
      EXPECT_EQ(s->m_barW, 12);
      // The bar sits flush with the right edge, and the rows lose its 12 pixels as well as the
      // frame's 4, which makes 16. The track is what lies between the two arrows, 64 - 8 - 8 = 48.
      EXPECT_EQ(s->m_barX, s->m_popupW - 12);
      EXPECT_EQ(s->m_listW, s->m_popupW - 16);
      EXPECT_EQ(s->m_upArrowH, 8);
      EXPECT_EQ(s->m_downArrowY, 64 - 8);
      EXPECT_EQ(s->m_trackH, 64 - 16);
    } else {
      EXPECT_EQ(s->m_listW, s->m_popupW - 4);
    }
  }
}

TEST_F(SpinnerListTest, MovingPastTheVisibleRowsScrollsTheList) {
  CVXFGadgetSpinner* s = make(300, 64, 0, 0, 8);
  s->handleKey(vxKeyEnter, 0);
  // Up wraps from 0 to item 7. With six rows in view the top must become 7 - 6 + 1 = 2; the Down
  // key after it wraps to item 0 and takes the top back to 0.
  s->handleKey(vxKeyUp, 0);
  EXPECT_EQ(s->getValue(), 7u);
  EXPECT_EQ(s->m_topIndex, 2) << "the last row is in view";
  s->handleKey(vxKeyDown, 0);
  EXPECT_EQ(s->getValue(), 0u);
  EXPECT_EQ(s->m_topIndex, 0);
}

TEST_F(SpinnerListTest, TheScrollArrowsAndTrackMoveTheTopRow) {
  CVXFGadgetSpinner* s = make(300, 64, 0, 0, 8);
  s->handleKey(vxKeyEnter, 0);
  const Int16 bar = Int16(listLeft(s) + s->m_barX + 4);
  const Int16 top = listTop(s);
  const Int16 downY = Int16(top + s->m_downArrowY + 3);
  const Int16 upY = Int16(top + 4);
  root->handlePen(vxPenDown, bar, downY);
  EXPECT_EQ(s->m_downPressed, 1);
  root->handlePen(vxPenUp, bar, downY);
  EXPECT_EQ(s->m_downPressed, 0);
  EXPECT_EQ(s->m_topIndex, 1);
  // The top is already at 1, so three more steps would reach 4. It stops at 8 - 6 = 2, beyond
  // which rows would stand empty.
  for (int i = 0; i < 3; ++i) {
    root->handlePen(vxPenDown, bar, downY);
    root->handlePen(vxPenUp, bar, downY);
  }
  EXPECT_EQ(s->m_topIndex, 2) << "stops with the last item on the last row";
  root->handlePen(vxPenDown, bar, upY);
  EXPECT_EQ(s->m_upPressed, 1);
  root->handlePen(vxPenUp, bar, upY);
  EXPECT_EQ(s->m_topIndex, 1);
  // The track: 8 items over 48 pixels from y 8, the thumb half 3 high.
  root->handlePen(vxPenDown, bar, Int16(top + 8 + 3 + 30));
  EXPECT_EQ(s->m_topIndex, 2) << "8 * 30 / 48 = 5, limited to 8 - 6";
  // The pen is still down from the line before, so this move goes on with the drag. Its place on
  // the track is 9 - 8 - 3 = -2, which is limited to row 0.
  root->handlePen(vxPenMove, bar, Int16(top + 9));
  EXPECT_EQ(s->m_topIndex, 0);
  EXPECT_EQ(s->m_listOpen, 1);
  EXPECT_EQ(s->getValue(), 0u) << "scrolling chooses nothing";
  EXPECT_TRUE(world.form->controls.empty());
}

TEST_F(SpinnerListTest, AListIsMovedAndCutToFitTheParent) {
  // At (250, 30) in a 300 x 64 content: the list runs past both edges.
  CVXFGadgetSpinner* s = make(300, 64, 250, 30, 6);
  ASSERT_EQ(s->m_popupW, s->m_w) << "as wide as the spinner";
  // The offset pulls the right edge back to 300. A list 100 wide, for example, would get 300 - 100
  // - 250 = -50. Upwards it moves by 30, as its 64 pixels fill the whole height of the content.
  EXPECT_EQ(s->m_popupDx, 300 - s->m_popupW - 250);
  EXPECT_EQ(s->m_popupDy, 64 - 64 - 30);
  EXPECT_EQ(s->m_x + s->m_popupDx + s->m_popupW, 300);
  EXPECT_EQ(s->m_y + s->m_popupDy, 0);

  s = make(300, 400, 0, 0, 0);
  s->addItem("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQ");
  // Guards the test itself: unless the 43 letters are wider than the parent, the width of 300
  // below would prove nothing about cutting.
  ASSERT_GT(world.app.m_fontManager->textWidth(s->itemAt(0), GadgetWorld::kFont, 0xFFFF), 300);
  EXPECT_EQ(s->m_popupW, 300) << "cut to the parent's width";
  EXPECT_EQ(s->m_popupDx, 0);
}

TEST_F(SpinnerListTest, ATapBelowTheLastRowChoosesTheLastItem) {
  CVXFGadgetSpinner* s = make(600, 400, 100, 50, 3);
  s->handleKey(vxKeyEnter, 0);
  // The bottom frame lies below the last row; it names no further item.
  const Int16 y = Int16(listTop(s) + s->m_popupH - 1);
  root->handlePen(vxPenDown, Int16(listLeft(s) + 5), y);
  root->handlePen(vxPenUp, Int16(listLeft(s) + 5), y);
  EXPECT_EQ(s->getValue(), 2u);
  EXPECT_STREQ(s->getText(), "C");
  EXPECT_EQ(posted(), std::vector<int>({2}));
}

TEST_F(SpinnerListTest, WithoutAFontTheListHasNoRowsAndNothingDividesByZero) {
  CVXFGadgetSpinner* s = make(600, 400, 100, 50, 3);
  // Without a font the row height is 0, the number a pen position is divided by to find its row.
  // The list still opens; a tap inside chooses nothing and leaves it open, while lifting the pen
  // outside still closes it.
  s->setFont(0xFFFF);
  EXPECT_EQ(s->m_rowHeight, 0);
  EXPECT_EQ(s->m_visibleRows, 0);
  s->handleKey(vxKeyEnter, 0);
  ASSERT_EQ(s->m_listOpen, 1);
  root->handlePen(vxPenDown, Int16(listLeft(s) + 1), Int16(listTop(s) + 1));
  root->handlePen(vxPenUp, Int16(listLeft(s) + 1), Int16(listTop(s) + 1));
  root->render(255);
  EXPECT_EQ(s->m_listOpen, 1);
  EXPECT_EQ(root->handlePen(vxPenUp, 500, 300), vxfHandled);
  EXPECT_EQ(s->m_listOpen, 0);
}

}  // namespace

namespace {

TEST_F(SpinnerListTest, AListTooSmallForItsScrollBarKeepsSizesOfZero) {
  // 20 high and 10 wide: one row, arrows 12 wide and 8 high each.
  world.addBlob(kDown, 12, 18);
  CVXFGadgetSpinner* s = make(10, 20, 0, 0, 5);
  ASSERT_EQ(s->m_hasScrollBar, 1);
  EXPECT_EQ(s->m_popupW, 10);
  EXPECT_EQ(s->m_listW, 0);
  EXPECT_EQ(s->m_barX, 0);
  EXPECT_EQ(s->m_downArrowY, 0);
  EXPECT_EQ(s->m_trackH, 0);
  s->handleKey(vxKeyEnter, 0);
  // Pen and drawing both run while m_trackH, the divisor used to turn a place on the track into a
  // row, is 0.
  root->handlePen(vxPenDown, 5, 9);
  root->render(255);
  EXPECT_EQ(s->m_listOpen, 1);
}

}  // namespace
