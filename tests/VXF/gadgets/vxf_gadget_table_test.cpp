// Tables built from their records: columns laid out by their shares, rows
// added and filled, highlighted and selected by pen and keys, scrolled, and
// their rows kept through both state formats.
#include "VXF/gadgets/vxf_gadget_table.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "KOR/vx_data_node.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_state_stream.h"
#include "support/vxf_gadget_test_support.h"

namespace {

// kName is the id of a string and the others are ids of images. Cells take both through the same
// setCell call, and the column decides which kind is looked up.
enum : UInt16 { kUp = 900, kUpHeld = 901, kDown = 902, kDownHeld = 903, kIcon = 920, kName = 60 };

// One column as it stands in the record, one byte per field. A flags value of 1 makes the column
// hold images; with 0 it holds texts.
struct Column {
  UInt8 percent, alignment, flags;
};

// Writes a table record in the order in which the gadget reads it, so adding or moving a field
// here shifts everything after it. The header and the fixed fields take 60 bytes, and each column
// adds 3.
void writeTableRecord(VXByteWriter& w, const GadgetHeader& h, UInt16 width, UInt16 height, UInt8 flags,
                      UInt8 visibleRows, const std::vector<Column>& columns) {
  // The header is copied so that its type can be set to a table whatever the caller passed in.
  GadgetHeader header = h;
  header.type = vxfGadgetTable;
  writeGadgetHeader(w, header);
  // Width and height are entries of the layout values, not pixels: entry 1 stands for 204 and
  // entry 2 for 60. A height of 0xFFFF leaves the table as high as the rows it shows.
  w.u16(width);
  w.u16(height);
  w.u8(255), w.u8(10), w.u8(20), w.u8(30);  // frame
  w.u8(200), w.u8(0), w.u8(0), w.u8(0);     // background
  w.u8(128), w.u8(255), w.u8(0), w.u8(0);   // selection
  w.u16(kUp);
  w.u16(kUpHeld);
  w.u16(kDown);
  w.u16(kDownHeld);
  w.u8(255);                            // arrows
  w.u8(100), w.u8(1), w.u8(2), w.u8(3);  // track
  w.u8(150), w.u8(4), w.u8(5), w.u8(6);  // thumb
  w.u8(flags);
  w.u8(visibleRows);
  w.u16(GadgetWorld::kFont);
  w.u8(UInt8(columns.size()));
  for (const Column& c : columns) w.u8(c.percent), w.u8(c.alignment), w.u8(c.flags);
}

// Each test builds its table from a record through createGadgets, the way a form would, then works
// on it directly or through the root. Positions given to the root have to include the table's
// place at (10, 20).
class TableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // entry 1: width 204, 2: height 60, 5 and 6: the place (10, 20)
    world.setLayoutValues({0, 204, 60, 0, 0, 10, 20});
    world.addBlob(kUp, 14, 12);
    world.addBlob(kUpHeld, 14, 12);
    world.addBlob(kDown, 14, 12);
    world.addBlob(kDownHeld, 14, 12);
    world.addBlob(kIcon, 16, 16);
    world.addString(kName, "ANNA");
    root = world.makeRoot(0, 0, 600, 400);
  }
  CVXFGadgetTable* make(UInt8 flags, UInt8 visibleRows, UInt16 height = 0xFFFF,
                        const std::vector<Column>& columns = {{50, 0, 0}, {30, 1, 1}, {20, 2, 0}}) {
    VXByteWriter w;
    GadgetHeader h;
    h.id = 8;
    h.hValue = 5;
    h.vValue = 6;
    writeTableRecord(w, h, 1, height, flags, visibleRows, columns);
    VXStatus status = vxErrFailed;
    // The call returns the number of bytes it used. Three columns give 60 + 3 * 3 = 69, so a
    // reader that takes a field too many or too few fails in every test that builds a table.
    EXPECT_EQ(root->createGadgets(1, w.data().data(), w.size(), 0, 0x001F, 90, &status),
              60u + 3u * columns.size());
    EXPECT_EQ(status, vxErrNone);
    return static_cast<CVXFGadgetTable*>(root->getGadget(8));
  }
  // Rows of (text, image, text).
  void fill(CVXFGadgetTable* t, int count) {
    // Row i gets the text "RA", "RB" and so on with the value 1000 + i, and the icon with the
    // value i. Column 2 stays empty on purpose, as later tests look at an empty cell. Columns 0
    // and 1 must be a text and an image column.
    for (int i = 0; i < count; ++i) {
      const UInt16 row = t->addRow();
      t->setCellText(0, row, ("R" + std::string(1, char('A' + i))).c_str(), UInt32(1000 + i));
      t->setCell(1, row, kIcon, UInt32(i));
    }
  }

  GadgetWorld world;
  CVXFGadgetHandler* root = nullptr;
};

TEST_F(TableTest, ColumnsShareTheContentWidth) {
  CVXFGadgetTable* t = make(0, 3);
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t->name(), "gdtTable");
  EXPECT_EQ(t->m_x, 10);
  EXPECT_EQ(t->m_y, 20);
  EXPECT_EQ(t->m_contentWidth, 200);
  ASSERT_EQ(t->m_columnCount, 3);
  // The content is 204 less a padding of 2 on both sides, 200 wide, and is shared 50, 30 and 20
  // percent. Each column begins where the one before it ends: 2, 2 + 100 = 102, 102 + 60 = 162.
  const UInt16 xs[3] = {2, 102, 162};
  const UInt16 widths[3] = {100, 60, 40};
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(t->m_columnInfo[c].x, xs[c]);
    EXPECT_EQ(t->m_columnInfo[c].width, widths[c]);
  }
  EXPECT_EQ(t->m_columnInfo[1].flags, 1);
  EXPECT_EQ(t->m_columnInfo[2].alignment, 2u);
  EXPECT_EQ(t->m_padding, 2);
  EXPECT_EQ(t->m_focusable, 1);
}

TEST_F(TableTest, RowsFollowTheirTallestCell) {
  CVXFGadgetTable* t = make(0, 3);
  EXPECT_EQ(t->m_h, 0) << "no rows";
  t->addRow();
  t->setCellText(0, 0, "AB", 0);
  t->addRow();
  const UInt16 line = world.app.m_graphics->getFontLineHeight(GadgetWorld::kFont);
  EXPECT_EQ(t->m_rowHeight, line + 4);
  EXPECT_EQ(t->m_h, 2 * (line + 4)) << "two rows of three shown";
  t->setCell(1, 1, kIcon, 5);
  // The row height is read only after this explicit layout. It is one height for all rows, so a
  // single icon of 16 with its padding of 4 makes every row 20 high.
  t->layout();
  EXPECT_EQ(t->m_rowHeight, 16 + 4) << "an image taller than the text";
  CVXFGadgetTable* fixed = static_cast<CVXFGadgetTable*>(nullptr);
  // The first table goes before the next is made, because make() finds its table by the id 8 they
  // share. The new one has a fixed height, so its rows are 60 / 3 = 20 high whatever they hold,
  // and five rows don't make it grow.
  root->removeGadget(8);
  fixed = make(0, 3, 2);
  EXPECT_EQ(fixed->m_h, 60);
  EXPECT_EQ(fixed->m_rowHeight, 20);
  fill(fixed, 5);
  EXPECT_EQ(fixed->m_h, 60);
}

TEST_F(TableTest, TheScrollBarComesAndGoesWithTheRows) {
  // A flags value of 2 lets the table have a scroll bar, which shows up only once there are more
  // rows than the two visible ones. It takes the 14 pixels of the arrow image, and the columns are
  // shared out anew: 50 percent of 186 is 93.
  CVXFGadgetTable* t = make(2, 2);
  fill(t, 2);
  EXPECT_EQ(t->m_contentWidth, 200) << "all rows fit";
  t->addRow();
  EXPECT_EQ(t->m_contentWidth, 200 - 14);
  EXPECT_EQ(t->m_scrollBarX, 204 - 14);
  EXPECT_EQ(t->m_columnInfo[0].width, 93);
  t->removeAllRows();
  t->layout();
  EXPECT_EQ(t->m_contentWidth, 200);
  EXPECT_EQ(t->m_columnInfo[0].width, 100);
}

TEST_F(TableTest, CellsHoldTextsImagesAndValues) {
  CVXFGadgetTable* t = make(0, 3);
  fill(t, 1);
  EXPECT_STREQ(t->getCellText(0, 0), "RA");
  EXPECT_EQ(t->getCellUserData(0, 0), 1000u);
  EXPECT_EQ(t->getCellImage(1, 0), kIcon);
  EXPECT_EQ(t->getCellText(1, 0), nullptr) << "an image column has no text";
  EXPECT_EQ(t->getCellImage(0, 0), 0) << "a text column has no image";
  EXPECT_EQ(t->getCellText(0, 5), nullptr);
  EXPECT_EQ(t->getCellText(9, 0), nullptr);
  EXPECT_EQ(t->getCellUserData(9, 0), 0u);
  t->setCellText(1, 0, "NO", 7);
  EXPECT_EQ(t->getCellUserData(1, 0), 0u) << "an image column is left unchanged";
  t->setCell(2, 0, kName, 3);
  EXPECT_STREQ(t->getCellText(2, 0), "ANNA");
  // When the string isn't found the cell is left alone as a whole, its value included, so the 3
  // stays and the 4 is dropped.
  t->setCell(2, 0, 999, 4);
  EXPECT_STREQ(t->getCellText(2, 0), "ANNA") << "a missing string changes nothing";
  EXPECT_EQ(t->getCellUserData(2, 0), 3u);
  // The replacement is longer than the token, so the text grows from four letters to five: "A",
  // "BCD", "A".
  t->replaceCellToken(2, 0, "NN", "BCD");
  EXPECT_STREQ(t->getCellText(2, 0), "ABCDA");
  world.app.m_graphics->markAllDirty();
  // The member is set directly, so no focus event is posted. The drawing that follows covers a
  // focused table with a text, an image and a replaced text, and has only to run through.
  t->m_focused = 1;
  root->render(255);
}

TEST_F(TableTest, PenAndKeysHighlightAndSelect) {
  CVXFGadgetTable* t = make(0, 3, 2);  // rows of 20 from y 22
  fill(t, 2);
  EXPECT_EQ(t->m_highlightRow, 0) << "the first row added";
  // Rows start at 22, so the pen is 25 pixels into them and 25 / 20 gives row 1. The lift at 45
  // would give row 2, which is limited to the last row, 1. Pressing only highlights; the selection
  // and its event wait for the lift.
  root->handlePen(vxPenDown, 50, Int16(20 + 2 + 25));
  EXPECT_EQ(t->m_highlightRow, 1);
  EXPECT_TRUE(world.form->controls.empty());
  root->handlePen(vxPenUp, 50, Int16(20 + 2 + 45));
  EXPECT_EQ(t->m_selectedRow, 1) << "lifting below the last row selects the last row";
  ASSERT_EQ(world.form->controls.size(), 1u);
  EXPECT_EQ(world.form->controls[0].kind, vxfGadgetTable);
  EXPECT_EQ(world.form->controls[0].id, 8);
  EXPECT_EQ(world.form->controls[0].tableRow, 1);

  // Unlike the spinner's list, the table doesn't wrap. At either end the key is reported as not
  // handled, which leaves it to the caller.
  EXPECT_EQ(t->handleKey(vxKeyDown, 1), vxfNotHandled) << "at the last row";
  EXPECT_EQ(t->handleKey(vxKeyUp, 1), vxfHandled);
  EXPECT_EQ(t->handleKey(vxKeyUp, 1), vxfNotHandled) << "at row 0";
  EXPECT_EQ(t->handleKey(vxKeyEnter, 0), vxfNotHandled);
  EXPECT_EQ(t->handleKey(vxKeyEnter, 1), vxfHandled);
  EXPECT_EQ(t->m_selectedRow, 0);
  EXPECT_EQ(world.form->controls.size(), 2u);
  // With two rows the valid ones are 0 and 1, so 2 clears the selection, which reads as 0xFFFF.
  t->setSelectedRow(2);
  EXPECT_EQ(t->m_selectedRow, 0xFFFF);
}

TEST_F(TableTest, ArrowsAndTrackScroll) {
  CVXFGadgetTable* t = make(2, 3, 2);  // 60 high, arrows 12: track 36
  fill(t, 10);
  ASSERT_EQ(t->m_trackLength, 36);
  // The bar begins 190 into the table, which itself starts at 10, so x is 3 pixels inside it. The
  // down arrow covers the last 12 of 60 pixels, and 55 lies within it.
  const Int16 x = Int16(10 + 190 + 3);
  for (int i = 0; i < 3; ++i) {
    root->handlePen(vxPenDown, x, Int16(20 + 55));
    root->handlePen(vxPenUp, x, Int16(20 + 55));
  }
  EXPECT_EQ(t->m_topItem, 3);
  // Nobody moved the highlight from row 0. It was taken along by the scrolling, so that it stays
  // among the rows in view.
  EXPECT_EQ(t->m_highlightRow, 3);
  root->handlePen(vxPenDown, x, Int16(20 + 5));
  root->handlePen(vxPenUp, x, Int16(20 + 5));
  EXPECT_EQ(t->m_topItem, 2);
  // A thumb of 3 * 36 / 10 = 10; the top is kept within 0 .. 7.
  struct Case {
    Int16 p;
    UInt16 top;
  } cases[] = {{-4, 0}, {18, 5}, {30, 7}};
  for (const Case& c : cases) {
    // The y is built from the table's top, the arrow of 12, half the thumb and p, so p is where
    // the thumb's top would be. 10 * 18 / 36 = 5; 10 * 30 / 36 = 8, limited to 10 - 3 = 7; and -4
    // is limited to 0.
    root->handlePen(vxPenDown, x, Int16(20 + 12 + 5 + c.p));
    EXPECT_EQ(t->m_topItem, c.top) << "at p " << c.p;
    root->handlePen(vxPenUp, x, Int16(20 + 12 + 5 + c.p));
  }
  world.app.m_graphics->markAllDirty();
  root->render(255);
}

TEST_F(TableTest, RowsSurviveTheNamedArchive) {
  CVXFGadgetTable* t = make(0, 3);
  fill(t, 2);
  t->setSelectedRow(1);
  TiXmlElement element("table");
  {
    // The braces end the writing node before the element is printed, and later the reading node
    // before the rows are checked.
    VXDataNode node(&element, VXDataNode::kWrite);
    EXPECT_EQ(t->serialise(&node), vxErrNone);
  }
  TiXmlPrinter printer;
  element.Accept(&printer);
  const std::string xml = printer.CStr();
  const size_t row2 = xml.find("<row-2");
  const size_t row1 = xml.find("<row-1");
  ASSERT_NE(row2, std::string::npos) << xml;
  ASSERT_NE(row1, std::string::npos) << xml;
  EXPECT_LT(row2, row1) << "the first row is numbered with the row count";
  EXPECT_NE(xml.find("RA", row2), std::string::npos);
  EXPECT_NE(xml.find("<value value=\"ffff\""), std::string::npos) << "an empty cell's image is written";

  root->removeGadget(8);
  // The rows are read into a table built from the same record, with the same columns, since these
  // decide whether a cell is read as a text or as an image.
  CVXFGadgetTable* back = make(0, 3);
  {
    VXDataNode node(&element, VXDataNode::kRead);
    EXPECT_EQ(back->serialise(&node), vxErrNone);
  }
  ASSERT_EQ(back->rowCount(), 2);
  EXPECT_STREQ(back->getCellText(0, 0), "RA");
  EXPECT_STREQ(back->getCellText(0, 1), "RB");
  EXPECT_EQ(back->getCellUserData(0, 1), 1001u);
  EXPECT_EQ(back->getCellImage(1, 1), kIcon);
  EXPECT_EQ(back->getCellText(2, 0), nullptr);
  EXPECT_EQ(back->m_selectedRow, 1);
  EXPECT_EQ(back->m_highlightRow, 0);
}

TEST_F(TableTest, RowsSurviveTheBinaryState) {
  CVXFGadgetTable* t = make(0, 3);
  fill(t, 3);
  // An id of 0 has to come back as 0 with its value 9, and must not be taken for an empty cell.
  t->setCell(1, 2, 0, 9);  // an image id of 0
  t->handleKey(vxKeyDown, 1);
  // A first pass without a buffer only counts the bytes. The writing pass then gets a buffer of
  // just that size and must fill it to the end, so both passes have to agree on every field.
  VXFStateStream measure = vxfMakeStateStream(3, vxfStreamMeasure, nullptr, 0);
  ASSERT_EQ(t->streamState(&measure), vxErrNone);
  std::vector<UInt8> bytes(measure.m_position);
  VXFStateStream out = vxfMakeStateStream(3, vxfStreamWriteMemory, bytes.data(), UInt32(bytes.size()));
  ASSERT_EQ(t->streamState(&out), vxErrNone);
  EXPECT_EQ(out.m_position, bytes.size());

  root->removeGadget(8);
  CVXFGadgetTable* back = make(0, 3);
  VXFStateStream in = vxfMakeStateStream(3, vxfStreamReadMemory, bytes.data(), UInt32(bytes.size()));
  ASSERT_EQ(back->streamState(&in), vxErrNone);
  ASSERT_EQ(back->rowCount(), 3);
  EXPECT_STREQ(back->getCellText(0, 2), "RC");
  EXPECT_EQ(back->getCellImage(1, 2), 0);
  EXPECT_EQ(back->getCellUserData(1, 2), 9u);
  EXPECT_EQ(back->getCellImage(1, 0), kIcon);
  EXPECT_EQ(back->m_highlightRow, 1);

  struct Case {
    UInt16 version;
    UInt32 length;
    VXStatus status;
  } cases[] = {{0, UInt32(bytes.size()), vxErrStreamVersion}, {3, 12, vxErrStreamShort}};
  // Both calls run on a table that already holds three rows. The second has the right version but
  // only 12 bytes, and ends with no rows at all: the old ones don't survive a failed read.
  for (const Case& c : cases) {
    VXFStateStream bad = vxfMakeStateStream(c.version, vxfStreamReadMemory, bytes.data(), c.length);
    EXPECT_EQ(back->streamState(&bad), c.status);
  }
  EXPECT_EQ(back->rowCount(), 0) << "a row cut short is dropped";

  // An old stream has no rows for the table, but its base part still runs.
  back->m_visible = 0;
  VXFStateStream old = vxfMakeStateStream(0, vxfStreamReadMemory, bytes.data(), UInt32(bytes.size()));
  EXPECT_EQ(back->streamState(&old), vxErrStreamVersion);
  EXPECT_EQ(back->m_visible, 1) << "the base part of an old stream shows the gadget";
}

TEST_F(TableTest, RecordsCutShortGiveAStatus) {
  VXByteWriter w;
  writeTableRecord(w, GadgetHeader{}, 1, 2, 0, 3, {{50, 0, 0}, {50, 0, 0}});
  // The whole record is 60 + 2 * 3 = 66 bytes. 40 ends inside the fixed part and 62 inside the
  // first column, so both places where reading can run out are covered. Neither may leave a gadget
  // behind.
  for (UInt32 length : {40u, 62u}) {
    VXStatus status = vxErrNone;
    EXPECT_EQ(root->createGadgets(1, w.data().data(), length, 0, 0, 0, &status), 0u);
    EXPECT_EQ(status, vxErrStreamShort);
  }
  EXPECT_EQ(root->count(), 0);
}

TEST_F(TableTest, ACloneOwnsItsRows) {
  CVXFGadgetTable* t = make(0, 3);
  fill(t, 2);
  // The 10 is added to the id, giving 18. The copy isn't in the root until addGadget is called,
  // and once the original is removed its texts must still be readable, which fails if the two
  // share rows.
  CVXFGadget* copy = t->clone(root, 10, nullptr);
  ASSERT_NE(copy, nullptr);
  CVXFGadgetTable* other = static_cast<CVXFGadgetTable*>(copy);
  EXPECT_EQ(other->m_id, 18);
  ASSERT_EQ(other->rowCount(), 2);
  EXPECT_NE(other->getCellText(0, 0), t->getCellText(0, 0));
  EXPECT_NE(other->m_columnInfo, t->m_columnInfo);
  ASSERT_EQ(root->addGadget(nullptr, copy), vxErrNone);
  root->removeGadget(8);
  EXPECT_STREQ(other->getCellText(0, 1), "RB");
}

}  // namespace
