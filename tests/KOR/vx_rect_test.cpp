/*
 * Checks point containment and intersection of rectangles kept as a top-left corner and an extent.
 */
#include "KOR/vx_rect.h"

#include <gtest/gtest.h>

namespace {

TEST(RectTest, ContainsIncludesTheTopLeftEdgesOnly) {
  VXRect r;
  vxRectSet(&r, 10, 20, 30, 40);
  // x runs from 10 to 39 and y from 20 to 59; 40 and 60 are already outside.
  struct Case {
    Int16 x, y;
    bool inside;
  } cases[] = {{10, 20, true}, {39, 59, true}, {40, 20, false}, {10, 60, false}, {9, 30, false}, {20, 19, false}};
  for (const Case& c : cases) EXPECT_EQ(vxRectContains(&r, c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST(RectTest, IntersectionIsTheOverlapAndNeverNegative) {
  VXRect a, b, out;
  vxRectSet(&a, 0, 0, 100, 50);
  vxRectSet(&b, 60, 40, 100, 100);
  vxRectIntersect(&a, &b, &out);
  EXPECT_EQ(out.topLeft.x, 60);
  EXPECT_EQ(out.topLeft.y, 40);
  // The overlap runs from 60 to 100 and from 40 to 50.
  EXPECT_EQ(out.extent.x, 40);
  EXPECT_EQ(out.extent.y, 10);
  // These rectangles are apart: 100 - 200 would give a negative extent, which must become 0.
  vxRectSet(&b, 200, 200, 10, 10);
  vxRectIntersect(&a, &b, &out);
  EXPECT_EQ(out.extent.x, 0);
  EXPECT_EQ(out.extent.y, 0);
  VXRect copy;
  vxRectCopy(&copy, &a);
  EXPECT_EQ(copy.extent.x, 100);
}

}  // namespace
