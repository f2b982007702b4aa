// The dirty grid on the tablet's 1024 x 768 screen (cells of 52 x 39): which
// cells marks set, when a frame counts as dirty, how opaque forms cover
// cells, and the redraw rectangles built from what is left.
#include "VXF/vxf_dirty_grid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const UInt16 kWidth = 1024;
const UInt16 kHeight = 768;

VXRect rect(Int16 x, Int16 y, Int16 w, Int16 h) { return VXRect{{x, y}, {w, h}}; }

bool sameRects(const std::vector<VXRect>& a, const std::vector<VXRect>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].topLeft.x != b[i].topLeft.x || a[i].topLeft.y != b[i].topLeft.y || a[i].extent.x != b[i].extent.x ||
        a[i].extent.y != b[i].extent.y)
      return false;
  return true;
}

class DirtyGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_grid.init(kWidth, kHeight);
    m_grid.clear();
  }
  VXFDirtyGrid m_grid;
};

TEST(DirtyGridStart, StartsWholeDirtyWithCellsRoundedUp) {
  VXFDirtyGrid grid;
  grid.init(kWidth, kHeight);
  EXPECT_EQ(grid.cellWidth(), 52);
  EXPECT_EQ(grid.cellHeight(), 39);
  EXPECT_TRUE(grid.whole());
  EXPECT_TRUE(grid.isRectDirty(0, 0, 1, 1));
  // Marks are not recorded while the whole screen is dirty.
  grid.markRect(0, 0, 10, 10);
  EXPECT_EQ(grid.dirtyRow(0), 0u);
}

TEST_F(DirtyGridTest, MarksTheCellsUnderTheRectangleAndItsFarEdges) {
  struct Case {
    Int16 x, y, w, h;
    std::vector<UInt32> rows;  // expected masks of rows 0, 1, ...; the rest clear
  } cases[] = {
      {52, 0, 52, 10, {0x6}},                   // far edge 104 lies in column 2
      {52, 0, 51, 39, {0x2, 0x2}},              // far edges 103 and 39: column 1, rows 0 and 1
      {0, 0, 1, 1, {0x1}},                      // a single pixel
      {1000, 0, 100, 1, {1u << 19}},            // past the right edge: column 19
      {-30, 0, 10, 1, {0x1}},                   // left of the screen: column 0
      {-30, 0, 100, 1, {0x3}},                  // from column 0 to the far edge 70
      {0, 760, 1, 40, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},  // row 19
      {500, 300, -50, 10, {}},                  // the far edge before the start: nothing
      {32000, 32000, 32000, 32000, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1u << 19}},
  };
  for (const Case& c : cases) {
    m_grid.clear();
    m_grid.markRect(c.x, c.y, c.w, c.h);
    for (UInt16 r = 0; r < VXFDirtyGrid::kCells; ++r) {
      const UInt32 expected = r < c.rows.size() ? c.rows[r] : 0;
      EXPECT_EQ(m_grid.dirtyRow(r), expected) << "rect " << c.x << "," << c.y << "," << c.w << "," << c.h << " row " << r;
    }
  }
}

TEST_F(DirtyGridTest, MarksCountOnlyOnceTheyArePromoted) {
  m_grid.markRect(300, 200, 20, 20);
  // Between frames no cell is uncovered, so only the whole flag answers.
  EXPECT_FALSE(m_grid.isRectDirty(300, 200, 20, 20));
  EXPECT_FALSE(m_grid.isRectDirty(0, 0, kWidth, kHeight));
  m_grid.promote();
  EXPECT_TRUE(m_grid.whole());
  EXPECT_TRUE(m_grid.isRectDirty(900, 700, 1, 1)) << "one mark redraws the whole screen";
  m_grid.clear();
  m_grid.promote();
  EXPECT_FALSE(m_grid.whole()) << "nothing marked, nothing drawn";
  m_grid.markAll();
  EXPECT_TRUE(m_grid.isRectDirty(0, 0, 1, 1));
}

TEST_F(DirtyGridTest, DirtyTestLooksAtUncoveredCellsWithAMargin) {
  m_grid.markRect(104, 78, 10, 10);  // columns 2, rows 2
  ASSERT_TRUE(m_grid.buildUncoveredMask());
  // Cell (2, 2) spans 104..155 x 78..116; the test grows a rectangle by one
  // pixel before it and two past its far edges.
  struct Case {
    Int16 x, y, w, h;
    bool dirty;
  } cases[] = {
      {104, 78, 10, 10, true},
      {60, 50, 42, 26, true},    // far edges 102 and 76, grown to 104 and 78
      {60, 50, 41, 26, false},   // grown only to 103
      {156, 117, 10, 10, true},  // grown back to 155 and 116
      {157, 117, 10, 10, false},
      {500, 500, 10, 10, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(m_grid.isRectDirty(c.x, c.y, c.w, c.h), c.dirty) << c.x << "," << c.y << "," << c.w << "," << c.h;
  // A covered cell is not dirty for drawing even though it is marked.
  VXRect cell = rect(104, 78, 52, 39);
  m_grid.coverRect(&cell);
  m_grid.buildUncoveredMask();
  EXPECT_FALSE(m_grid.isRectDirty(104, 78, 10, 10));
}

TEST_F(DirtyGridTest, CoverRectCoversOnlyWholeCells) {
  VXRect none = rect(0, 0, 0, 500);
  VXRect cell11 = rect(52, 39, 52, 39);
  m_grid.coverRect(&cell11);
  EXPECT_EQ(m_grid.age(1, 1), 1);
  EXPECT_EQ(m_grid.age(0, 0), 0);
  EXPECT_EQ(m_grid.age(2, 1), 0);
  // A zero-width rectangle raises the ages and covers nothing.
  m_grid.coverRect(&none);
  EXPECT_EQ(m_grid.age(1, 1), 2);
  EXPECT_EQ(m_grid.age(0, 0), 0);
  // One pixel short of the cell's far edges still covers it; two do not.
  VXRect short1 = rect(104, 39, 51, 38);
  VXRect short2 = rect(156, 39, 50, 39);
  m_grid.coverRect(&short1);
  m_grid.coverRect(&short2);
  EXPECT_EQ(m_grid.age(2, 1), 2);
  EXPECT_EQ(m_grid.age(3, 1), 0);
  m_grid.decrementAges();
  EXPECT_EQ(m_grid.age(1, 1), 3);
  EXPECT_EQ(m_grid.age(2, 1), 1);
}

TEST_F(DirtyGridTest, AFullScreenOpaqueFormHidesEveryCell) {
  // The form handler's walk: the top form covers, the one below only ages.
  VXRect screen = rect(0, 0, kWidth, kHeight);
  VXRect empty = rect(0, 0, 0, 0);
  m_grid.markAll();
  m_grid.coverRect(&screen);  // top form, opaque
  m_grid.coverRect(&empty);   // bottom form
  // Drawing from the bottom: the bottom form still sees every cell covered.
  m_grid.decrementAges();
  EXPECT_FALSE(m_grid.buildUncoveredMask()) << "the form under a full-screen form is skipped";
  // The top form itself sees the screen.
  m_grid.decrementAges();
  EXPECT_TRUE(m_grid.buildUncoveredMask());
  EXPECT_EQ(m_grid.uncoveredRow(19), (1u << 20) - 1);
}

TEST_F(DirtyGridTest, FormsThatStartInsideTheLastColumnOrRowLeaveItsStripToTheFormBelow) {
  // Two opaque forms side by side over a third, leaving a strip of the last,
  // partly visible column (pixels 988-1009 of cell 19, which starts at 988)
  // or row (pixels 741-759 of row 19, which starts at 741) open.
  struct Case {
    const char* what;
    VXRect first, second;
    UInt16 openColumn, openRow;  // a cell the form below must still see
  };
  const Case cases[] = {
      {"right strip", rect(0, 0, 988, kHeight), rect(1010, 0, 14, kHeight), 19, 5},
      {"bottom strip", rect(0, 0, kWidth, 741), rect(0, 760, kWidth, 8), 5, 19},
  };
  for (const Case& c : cases) {
    m_grid.clear();
    m_grid.markAll();
    m_grid.coverRect(&c.second);
    m_grid.coverRect(&c.first);
    VXRect empty = rect(0, 0, 0, 0);
    m_grid.coverRect(&empty);  // the form below
    m_grid.decrementAges();
    EXPECT_TRUE(m_grid.buildUncoveredMask()) << c.what << ": the form below is drawn";
    EXPECT_NE(m_grid.uncoveredRow(c.openRow) & (1u << c.openColumn), 0u) << c.what;
  }
  // A form that starts at the last column's start still covers it.
  m_grid.clear();
  VXRect edge = rect(988, 0, 36, kHeight);
  m_grid.coverRect(&edge);
  EXPECT_EQ(m_grid.age(19, 0), 1);
}

TEST_F(DirtyGridTest, RedrawRectsMergeTheUncoveredDirtyCells) {
  m_grid.markCells(0, 0, 2, 3);
  m_grid.buildUncoveredMask();
  m_grid.buildDirtyRects();
  EXPECT_TRUE(m_grid.redrawRects().empty()) << "nothing covered: the explicit list, which is empty";

  VXRect cell11 = rect(52, 39, 52, 39);
  m_grid.coverRect(&cell11);
  m_grid.buildUncoveredMask();
  m_grid.buildDirtyRects();
  const std::vector<VXRect> expected = {
      rect(0, 0, 157, 40),     // row 0, columns 0..2
      rect(0, 39, 53, 118),    // column 0, rows 1..3
      rect(104, 39, 53, 118),  // column 2, rows 1..3
      rect(52, 78, 53, 79),    // column 1, rows 2..3
  };
  EXPECT_TRUE(sameRects(m_grid.redrawRects(), expected));
}

TEST_F(DirtyGridTest, RedrawRectsAreClippedToTheScreen) {
  m_grid.markCells(19, 19, 19, 19);
  m_grid.markCells(0, 0, 0, 0);
  VXRect cell00 = rect(0, 0, 52, 39);
  m_grid.coverRect(&cell00);
  m_grid.buildUncoveredMask();
  m_grid.buildDirtyRects();
  EXPECT_TRUE(sameRects(m_grid.redrawRects(), {rect(988, 741, 36, 27)}));
  // The whole flag leaves the list empty: the whole screen is drawn.
  m_grid.markAll();
  m_grid.buildDirtyRects();
  EXPECT_TRUE(m_grid.redrawRects().empty());
}

TEST_F(DirtyGridTest, ExplicitRectsAreTheRedrawListWhenNothingIsCovered) {
  m_grid.appendRect(rect(5, 6, 7, 8));
  m_grid.markCells(3, 3, 3, 3);
  m_grid.buildUncoveredMask();
  m_grid.buildDirtyRects();
  EXPECT_TRUE(sameRects(m_grid.redrawRects(), {rect(5, 6, 7, 8)}));
}

}  // namespace
