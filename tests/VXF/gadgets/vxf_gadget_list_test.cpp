// Lists built from their records: rows laid out from their items, the
// highlight and the selection moved by pen and keys, scrolled by the arrows
// and the track, and the events that reach the form.
#include "VXF/gadgets/vxf_gadget_list.h"

#include <gtest/gtest.h>

#include "VXF/gadgets/vxf_gadget_button.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/gadgets/vxf_gadget_label.h"
#include "VXF/vxf_graphics.h"
#include "support/vxf_gadget_test_support.h"

namespace {

// Drives a list gadget from a binary record to the events it posts. writeListRecord lays out the
// bytes, make turns them into a list inside the root handler, and fill adds text rows. Pen input
// enters at the root, so it is routed by position as on a form, while keys go straight to the
// list. Results are read from the list's own fields and from world.form->controls, where posted
// events collect in order. The layout values and the blobs must be set up before a list is made,
// since its geometry comes from them.
enum : UInt16 { kUp = 900, kUpHeld = 901, kDown = 902, kDownHeld = 903, kTall = 910 };

// A list record; width and height are layout table indexes.
void writeListRecord(VXByteWriter& w, const GadgetHeader& h, UInt16 width, UInt16 height, UInt8 flags,
                     UInt16 minRow = 0xFFFF) {
  GadgetHeader header = h;
  header.type = vxfGadgetList;
  writeGadgetHeader(w, header);
  w.u16(width);
  w.u16(height);
  // Four bytes a box, alpha first and then red, green and blue: frame, background and selection.
  // The distinct values let the geometry test tell a swapped field from a correct one.
  const UInt8 boxes[3][4] = {{255, 10, 20, 30}, {200, 0, 0, 0}, {128, 255, 0, 0}};
  for (const auto& box : boxes) {
    for (UInt8 b : box) w.u8(b);
  }
  w.u8(flags);
  w.u16(minRow);
  w.u16(kUp);
  w.u16(kUpHeld);
  w.u16(kDown);
  w.u16(kDownHeld);
  w.u8(255);                 // arrows
  w.u8(100);                 // track alpha
  w.u8(1), w.u8(2), w.u8(3);  // track colour
  w.u8(150);                 // thumb alpha
  w.u8(4), w.u8(5), w.u8(6);  // thumb colour
}

class ListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // entry 1: width, 2: height, 3: a tall minimum row, 4: three rows of
    // 10; 5 and 6 the list's place
    world.setLayoutValues({0, 200, 100, 30, 32, 50, 40});
    world.addBlob(kUp, 16, 12);
    world.addBlob(kUpHeld, 16, 12);
    world.addBlob(kDown, 16, 12);
    world.addBlob(kDownHeld, 16, 12);
    world.addBlob(kTall, 40, 20);
    root = world.makeRoot(0, 0, 600, 400);
  }
  // The list at (50, 40), layout entries 5 and 6.
  CVXFGadgetList* make(UInt8 flags, UInt16 height = 2, UInt16 minRow = 0xFFFF) {
    VXByteWriter w;
    GadgetHeader h;
    h.id = 5;
    h.hValue = 5;
    h.vValue = 6;
    writeListRecord(w, h, 1, height, flags, minRow);
    // Starts as a failure, so the check below passes only if createGadgets itself reports success.
    VXStatus status = vxErrFailed;
    // The whole record is used: a 22-byte header and 36 bytes of list fields.
    EXPECT_EQ(root->createGadgets(1, w.data().data(), w.size(), 0, 0x001F, 90, &status), 58u);
    EXPECT_EQ(status, vxErrNone);
    return static_cast<CVXFGadgetList*>(root->getGadget(5));
  }
  // Ids run from 100 in row order, so row i has id 100 + i until something is removed. The names
  // repeat after ten rows.
  void fill(CVXFGadgetList* list, int count) {
    static const char* kNames[] = {"AB", "CD", "EF", "GH", "IJ", "KL", "MN", "OP", "QR", "ST"};
    for (int i = 0; i < count; ++i) list->addItem(UInt16(100 + i), 0, GadgetWorld::kFont, kNames[i % 10]);
  }
  // A pen action through the form's root handler, at a row of the list.
  VXFEventResult pen(UInt32 action, Int16 x, Int16 y) { return root->handlePen(action, x, y); }

  GadgetWorld world;
  CVXFGadgetHandler* root = nullptr;
};

TEST_F(ListTest, RecordsGiveTheirGeometry) {
  // Flag 2 adds the scroll bar. Without it a row is 200 - 2 x 2 = 196 wide; with it the 16-pixel
  // arrow comes off as well, leaving 180, and the bar starts at 200 - 16 = 184. The 12-pixel
  // arrows bound the track: 12 to 100 - 12 = 88, a length of 76.
  struct Case {
    UInt8 flags;
    UInt16 itemWidth, scrollBarX, trackTop, trackBottom, trackLength;
  } cases[] = {{0, 196, 0, 0, 0, 0}, {2, 180, 184, 12, 88, 76}};
  for (const Case& c : cases) {
    CVXFGadgetList* list = make(c.flags);
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list->CVXFGadget::name(), "gdtLst");
    EXPECT_EQ(list->m_w, 200);
    EXPECT_EQ(list->m_h, 100);
    EXPECT_EQ(list->m_x, 50);
    EXPECT_EQ(list->m_y, 40);
    EXPECT_EQ(list->m_padding, 2) << "a padding of 0 becomes 2";
    EXPECT_EQ(list->m_rowOffsetY, 1);
    EXPECT_EQ(list->m_itemWidth, c.itemWidth);
    EXPECT_EQ(list->m_scrollBarX, c.scrollBarX);
    EXPECT_EQ(list->m_trackTop, c.trackTop);
    EXPECT_EQ(list->m_trackBottom, c.trackBottom);
    EXPECT_EQ(list->m_trackLength, c.trackLength);
    EXPECT_EQ(list->m_frameColour, CVXFGraphics::makeColour565(10, 20, 30));
    EXPECT_EQ(list->m_backAlpha, 200);
    EXPECT_EQ(list->m_selectColour, CVXFGraphics::makeColour565(255, 0, 0));
    EXPECT_EQ(list->m_thumbAlpha, 150);
    EXPECT_EQ(list->m_focusable, 1);
    // Frees id 5, which make uses again and looks up in the next round.
    root->removeGadget(5);
  }
}

TEST_F(ListTest, ShortOrUnknownRecordsGiveAStatus) {
  VXByteWriter w;
  writeListRecord(w, GadgetHeader{}, 1, 2, 0);
  VXStatus status = vxErrNone;
  // One missing byte at the end is enough: nothing counts as used and no half-built list stays in
  // the handler.
  EXPECT_EQ(root->createGadgets(1, w.data().data(), w.size() - 1, 0, 0, 0, &status), 0u);
  EXPECT_EQ(status, vxErrStreamShort);
  EXPECT_EQ(root->count(), 0);
}

TEST_F(ListTest, RowsTakeTheTallestItemAndCentreTheOthers) {
  CVXFGadgetList* list = make(0);
  fill(list, 2);
  EXPECT_EQ(list->m_rowHeight, 10);
  EXPECT_EQ(list->m_visibleRows, 10);
  EXPECT_EQ(list->m_highlightIndex, 0) << "the first item added is highlighted";
  VXRect rect;
  ASSERT_EQ(list->getItemRect(101, &rect), 1);
  // Rows start at the list's x of 50 plus the padding of 2. Vertically, row 1 lies one row height
  // of 10 below the list's y of 40 plus the row offset of 1.
  EXPECT_EQ(rect.topLeft.x, 52);
  EXPECT_EQ(rect.topLeft.y, 40 + 1 + 10);
  EXPECT_EQ(rect.extent.x, 196);

  // The 20-high image raises the height of all rows, not just its own, so the 100-high list now
  // shows five.
  list->addGraphicItem(102, 0, kTall, 255);
  EXPECT_EQ(list->m_rowHeight, 20);
  EXPECT_EQ(list->m_visibleRows, 5);
  // One item handler is moved from row to row while drawing, so the last
  // row drawn shows where an item sits.
  world.app.m_graphics->markAllDirty();
  root->render(255);
  VXRect graphic;
  list->getItemAt(2)->getAbsoluteRect(&graphic);
  EXPECT_EQ(graphic.topLeft.y, 40 + 1 + 40);
  EXPECT_EQ(graphic.topLeft.x, 52);
  list->addItem(103, 0, GadgetWorld::kFont, "GH");
  world.app.m_graphics->markAllDirty();
  root->render(255);
  VXRect label;
  list->getItemAt(3)->getAbsoluteRect(&label);
  EXPECT_EQ(label.topLeft.y, 40 + 1 + 60 + 5) << "a 10-high label centred in a 20-high row";

  CVXFGadgetList* tall = static_cast<CVXFGadgetList*>(nullptr);
  root->removeGadget(5);
  // Minimum row height is layout entry 3, which is 30. It beats the 10-high text, and 100 / 30
  // leaves three whole rows.
  tall = make(0, 2, 3);
  fill(tall, 2);
  EXPECT_EQ(tall->m_rowHeight, 30) << "the minimum row height when it is larger";
  EXPECT_EQ(tall->m_visibleRows, 3);
}

TEST_F(ListTest, PenMovesTheHighlightAndLiftingSelects) {
  CVXFGadgetList* list = make(0);
  fill(list, 3);
  // Rows at y 41, 51, 61.
  pen(vxPenDown, 60, 42);
  EXPECT_EQ(list->m_highlightIndex, 0);
  // y 55 is 14 below the first row's top at 41, which falls in row 1. Moving posts nothing; the
  // event waits for the pen to lift.
  pen(vxPenMove, 60, 55);
  EXPECT_EQ(list->m_highlightIndex, 1) << "the highlight follows the pen";
  EXPECT_TRUE(world.form->controls.empty());
  pen(vxPenUp, 60, 56);
  EXPECT_EQ(list->m_selectedIndex, 1);
  EXPECT_EQ(list->getSelectedItemId(), 101);
  ASSERT_EQ(world.form->controls.size(), 1u);
  const VXFGadgetEvent& e = world.form->controls[0];
  EXPECT_EQ(e.id, 5);
  EXPECT_EQ(e.kind, vxfGadgetList);
  EXPECT_EQ(e.listIndex, 1);
  EXPECT_EQ(e.listItemId, 101);
  EXPECT_EQ(e.listItem, list->getItemAt(1));

  // Lifting below the last item clears the highlight and selects nothing.
  pen(vxPenDown, 60, 120);
  pen(vxPenUp, 60, 120);
  EXPECT_EQ(list->m_highlightIndex, 0xFFFF);
  EXPECT_EQ(list->m_selectedIndex, 1);
  EXPECT_EQ(world.form->controls.size(), 1u);
  EXPECT_EQ(pen(vxPenDown, 300, 300), vxfNotHandled) << "outside the list";
}

TEST_F(ListTest, KeysMoveTheHighlightAndEnterSelects) {
  CVXFGadgetList* list = make(0);
  fill(list, 3);
  // A key that is not handled is how the list tells its caller that the highlight has nowhere to
  // go. Adding the first item already put the highlight on row 0.
  EXPECT_EQ(list->handleKey(vxKeyUp, 1), vxfNotHandled) << "up at item 0 lets the focus leave";
  EXPECT_EQ(list->handleKey(vxKeyDown, 1), vxfHandled);
  EXPECT_EQ(list->handleKey(vxKeyDown, 1), vxfHandled);
  EXPECT_EQ(list->m_highlightIndex, 2);
  EXPECT_EQ(list->handleKey(vxKeyDown, 1), vxfNotHandled) << "down at the last item";
  EXPECT_EQ(list->handleKey(vxKeyDown, 0), vxfNotHandled) << "a label ignores a key without the flag";
  EXPECT_EQ(list->handleKey(vxKeyEnter, 1), vxfHandled);
  EXPECT_EQ(list->m_selectedIndex, 2);
  ASSERT_EQ(world.form->controls.size(), 1u);
  EXPECT_EQ(world.form->controls[0].listItemId, 102);
  // With the items gone there is no highlight, so enter must neither select nor claim the key.
  list->removeAllItems();
  EXPECT_EQ(list->handleKey(vxKeyEnter, 1), vxfNotHandled) << "nothing highlighted";
}

TEST_F(ListTest, ArrowsAndTrackScroll) {
  // Three rows of 10 in a 32-high list; arrows 12 high leave a track of 8.
  CVXFGadgetList* list = make(2, 4);
  fill(list, 10);
  ASSERT_EQ(list->m_visibleRows, 3);
  ASSERT_EQ(list->m_trackLength, 8);
  // x is 4 pixels into the bar. In list coordinates the up arrow covers y 0 to 12, the track 12 to
  // 20 and the down arrow 20 to 32, so y 25 hits the down arrow and y 5 the up arrow.
  const Int16 barX = Int16(50 + 184 + 4);
  const Int16 downY = Int16(40 + 25);
  const Int16 upY = Int16(40 + 5);
  for (int i = 0; i < 2; ++i) {
    pen(vxPenDown, barX, downY);
    EXPECT_EQ(list->m_downPressed, 1);
    pen(vxPenUp, barX, downY);
  }
  // Two taps move the top by one row each. Rows 0 and 1 are now out of view, so the highlight is
  // pulled along from 0 to 2.
  EXPECT_EQ(list->m_topIndex, 2);
  EXPECT_EQ(list->m_highlightIndex, 2) << "a highlight above the first row moves to it";

  // Holding the down arrow and sliding onto the up arrow holds only the up.
  pen(vxPenDown, barX, downY);
  pen(vxPenMove, barX, upY);
  EXPECT_EQ(list->m_downPressed, 0);
  EXPECT_EQ(list->m_upPressed, 1);
  pen(vxPenUp, barX, upY);
  EXPECT_EQ(list->m_upPressed, 0);
  // One step up from 2. The press on the down arrow that was slid away from adds no step of its
  // own.
  EXPECT_EQ(list->m_topIndex, 1);

  // The track: 3 of 10 rows give a thumb of 2; the top never leaves 0 .. 7.
  struct Case {
    // Offsets of 0, 5 and 7 into the 8-pixel track. The last top row is 10 - 3 = 7, so that the
    // final page is still full.
    Int16 y;
    UInt16 top;
  } cases[] = {{Int16(40 + 12), 0}, {Int16(40 + 12 + 5), 5}, {Int16(40 + 19), 7}};
  for (const Case& c : cases) {
    pen(vxPenDown, barX, c.y);
    pen(vxPenUp, barX, c.y);
    EXPECT_EQ(list->m_topIndex, c.top) << "at y " << c.y;
  }
  // After jumping by the track the highlight must still lie in one of the three visible rows.
  EXPECT_GE(list->m_highlightIndex, list->m_topIndex);
  EXPECT_LT(list->m_highlightIndex, list->m_topIndex + 3);
  world.app.m_graphics->markAllDirty();
  list->m_focused = 1;
  root->render(255);
}

TEST_F(ListTest, RemovingItemsKeepsTheMarkersValid) {
  CVXFGadgetList* list = make(0);
  fill(list, 4);
  list->setSelectedIndex(1);
  EXPECT_EQ(list->getSelectedItemId(), 101);
  // The ids left are 100, 102 and 103. The selection is cleared rather than passed to the item
  // that moves into index 1.
  list->removeItem(101);
  EXPECT_EQ(list->m_selectedIndex, 0xFFFF) << "removing the selected item clears the selection";
  EXPECT_EQ(list->itemCount(), 3);

  list->handleKey(vxKeyDown, 1);
  list->handleKey(vxKeyDown, 1);
  ASSERT_EQ(list->m_highlightIndex, 2);
  // Removes id 103 from under the highlight. Index 2 no longer exists, so the highlight steps back
  // to index 1, which holds id 102.
  list->removeItemAt(2);
  EXPECT_EQ(list->m_highlightIndex, 1) << "the highlight moves to the new last item";
  EXPECT_EQ(list->getItemAt(list->m_highlightIndex)->m_id, 102);

  // An index equal to the count is one past the end and clears the selection; an unknown id, as
  // below, does the same.
  list->setSelectedIndex(list->itemCount());
  EXPECT_EQ(list->m_selectedIndex, 0xFFFF);
  list->setSelectedId(100);
  EXPECT_EQ(list->m_selectedIndex, 0);
  list->setSelectedId(999);
  EXPECT_EQ(list->m_selectedIndex, 0xFFFF);
  list->removeItemAt(7);  // no item there
  EXPECT_EQ(list->itemCount(), 2);
  // The second call uses index 0 again because the remaining item has moved down to it. An empty
  // list must hold neither a highlight nor a top node.
  list->removeItemAt(0);
  list->removeItemAt(0);
  EXPECT_EQ(list->m_highlightIndex, 0xFFFF);
  EXPECT_EQ(list->m_topNode, nullptr);
}

TEST_F(ListTest, ItemAccessByIdAndIndex) {
  CVXFGadgetList* list = make(0);
  fill(list, 2);
  EXPECT_STREQ(list->getItemText(101), "CD");
  EXPECT_STREQ(list->getItemTextAt(0), "AB");
  list->setItemTextAt(0, "XY");
  EXPECT_STREQ(list->getItemText(100), "XY");
  // Works on the text set just before: replacing Y in XY by ZZ gives XZZ, so the text may grow.
  list->replaceItemTextToken(100, "Y", "ZZ");
  EXPECT_STREQ(list->getItemTextAt(0), "XZZ");
  EXPECT_EQ(list->getItem(999), nullptr);
  EXPECT_EQ(list->getItemText(999), nullptr);
  // Lookups of an unknown id answer with null, or with 0 for a value, which cannot be told from an
  // item whose value is 0.
  EXPECT_EQ(list->getItemValue(999), 0u);
}

TEST_F(ListTest, AnItemThatHandlesThePenPostsItsOwnEvent) {
  CVXFGadgetList* list = make(0);
  const UInt16 normal[4] = {kUp, kUp, kUp, 255};
  const UInt16 pressed[4] = {kUpHeld, kUpHeld, kUpHeld, 255};
  list->addButtonItem(7, 0, normal, pressed, GadgetWorld::kFont, "GO", 0xFFFF);
  ASSERT_EQ(list->itemCount(), 1);
  CVXFGadget* button = list->getItemAt(0);
  ASSERT_GT(button->m_h, 0);
  // The middle of row 0. The button's own x is relative to the list, so the list's x of 50 is
  // added to reach it.
  const Int16 y = Int16(40 + 1 + list->m_rowHeight / 2);
  const Int16 x = Int16(50 + button->m_x + button->m_w / 2);
  pen(vxPenDown, x, y);
  pen(vxPenUp, x, y);
  EXPECT_EQ(list->m_selectedIndex, 0xFFFF) << "the button took the pen";
  ASSERT_FALSE(world.form->controls.empty());
  // The event carries the item's id and kind, not the list's id 5, so a form sees the button as if
  // it stood alone.
  EXPECT_EQ(world.form->controls.back().id, 7);
  EXPECT_EQ(world.form->controls.back().kind, vxfGadgetButton);
}

TEST_F(ListTest, SliderRowsAreBuiltWithTheirImages) {
  CVXFGadgetList* list = make(0);
  list->addSliderItem(20, 0, kTall, kUp, 200, 5);
  const UInt16 normal[5] = {kUp, kUp, kTall, kTall, 255};
  const UInt16 pressed[5] = {kUpHeld, kUpHeld, kTall, kTall, 200};
  const UInt16 focus[5] = {kDown, kDown, kTall, kTall, 100};
  list->addAudioSliderItem(21, 0, normal, pressed, focus, kUp, 10, 150);
  ASSERT_EQ(list->itemCount(), 2);
  EXPECT_EQ(list->getItemAt(0)->m_id, 20);
  EXPECT_EQ(list->getItemAt(1)->m_id, 21);
  // The first row takes the highlight whatever its kind, as with text rows.
  EXPECT_EQ(list->m_highlightIndex, 0);
  EXPECT_GT(list->m_rowHeight, 0);
  // Drawing with the focus set runs the focused path over both kinds of slider. No pixels are
  // compared; the rows only have to draw without failing.
  world.app.m_graphics->markAllDirty();
  list->m_focused = 1;
  root->render(255);
}

TEST_F(ListTest, CheckboxRowsToggleAndLinkRowsTakeTheirPlace) {
  CVXFGadgetList* list = make(0);
  const UInt16 images[3] = {kUp, kUpHeld, 255};
  list->addCheckboxItem(30, 0, 0xFFFF, images, 4, GadgetWorld::kFont, "SOUND");
  list->addLinkItem(31, 0, GadgetWorld::kFont, 0xFFFF, 0x07E0, "MORE", "http://127.0.0.1/", "NO WEB");
  ASSERT_EQ(list->itemCount(), 2);
  CVXFGadget* box = list->getItemAt(0);
  EXPECT_EQ(box->m_id, 30);
  EXPECT_EQ(list->getItemAt(1)->m_id, 31);
  // The names show which gadget class was built for the row, which the id alone would not.
  EXPECT_STREQ(box->name(), "gdtChkBox");
  EXPECT_STREQ(list->getItemAt(1)->name(), "gdtURL");
  ASSERT_GT(box->m_h, 0);
  const UInt32 before = box->getValue();
  const Int16 y = Int16(40 + 1 + list->m_rowHeight / 2);
  // Two pixels in from the checkbox's left edge, at half the row's height.
  const Int16 x = Int16(50 + box->m_x + 2);
  pen(vxPenDown, x, y);
  pen(vxPenUp, x, y);
  EXPECT_NE(box->getValue(), before) << "a tap on the checkbox row toggles it";
  ASSERT_FALSE(world.form->controls.empty());
  EXPECT_EQ(world.form->controls.back().id, 30);
  EXPECT_EQ(world.form->controls.back().kind, vxfGadgetCheckbox);
}

TEST_F(ListTest, RowsFromRecordsGoThroughTheCreators) {
  CVXFGadgetList* list = make(0);
  VXByteWriter w;
  GadgetHeader h;
  h.id = 1;
  h.vValue = 2;  // replaced by the row's own place
  writeGraphicRecord(w, h, kTall, 255, 0xFFFF, 0xFFFF);
  // The id passed here, 77, replaces the 1 in the record. The row height of 20 comes from the
  // image.
  list->addRecordItem(77, 0, w.data().data(), w.size());
  ASSERT_EQ(list->itemCount(), 1);
  EXPECT_EQ(list->getItemAt(0)->m_id, 77);
  EXPECT_EQ(list->getItemAt(0)->m_y, 0);
  EXPECT_EQ(list->m_rowHeight, 20);
  // Ten bytes do not even hold the 22-byte header, so no row is added and the first one stays.
  list->addRecordItem(78, 0, w.data().data(), 10);  // cut short
  EXPECT_EQ(list->itemCount(), 1);
}

TEST_F(ListTest, AClonedListOwnsItsItems) {
  CVXFGadgetList* list = make(0);
  fill(list, 3);
  list->setSelectedIndex(2);
  // The offset of 10 applies to the list's id only, 5 becoming 15. The items keep theirs, so the
  // copied selection still answers 102.
  CVXFGadget* copy = list->clone(root, 10, nullptr);
  ASSERT_NE(copy, nullptr);
  CVXFGadgetList* other = static_cast<CVXFGadgetList*>(copy);
  ASSERT_NE(other->itemHandler(), list->itemHandler());
  EXPECT_EQ(other->m_id, 15);
  EXPECT_EQ(other->itemCount(), 3);
  EXPECT_NE(other->getItemAt(0), list->getItemAt(0));
  EXPECT_STREQ(other->getItemTextAt(2), "EF");
  EXPECT_EQ(other->getSelectedItemId(), 102);
  ASSERT_EQ(root->addGadget(nullptr, copy), vxErrNone);
  // Deleting the original proves the ownership: the copy's text must remain readable once the
  // first list and its items are gone.
  root->removeGadget(5);
  EXPECT_STREQ(other->getItemTextAt(0), "AB");
}

}  // namespace
