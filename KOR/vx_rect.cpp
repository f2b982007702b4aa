/*
 * Does rectangle arithmetic on a corner plus an extent, working out edges in 32 bits so that the
 * sums can't wrap at 16.
 */
#include "KOR/vx_rect.h"

#include <algorithm>

bool vxRectContains(const VXRect* rect, Int16 x, Int16 y) {
  const Int32 left = rect->topLeft.x;
  const Int32 top = rect->topLeft.y;
  return x >= left && y >= top && x < left + rect->extent.x && y < top + rect->extent.y;
}

void vxRectSet(VXRect* rect, Int16 x, Int16 y, Int16 width, Int16 height) {
  rect->topLeft.x = x;
  rect->topLeft.y = y;
  rect->extent.x = width;
  rect->extent.y = height;
}

void vxRectIntersect(const VXRect* a, const VXRect* b, VXRect* out) {
  const Int32 left = std::max(a->topLeft.x, b->topLeft.x);
  const Int32 top = std::max(a->topLeft.y, b->topLeft.y);
  const Int32 right = std::min(Int32(a->topLeft.x) + a->extent.x, Int32(b->topLeft.x) + b->extent.x);
  const Int32 bottom = std::min(Int32(a->topLeft.y) + a->extent.y, Int32(b->topLeft.y) + b->extent.y);
  // Spans 0 to 10 and 20 to 25 give left 20 and right 10, so the width of -10 becomes 0. Both
  // inputs are read by now, so out may be a or b.
  vxRectSet(out, Int16(left), Int16(top), Int16(std::max(right - left, 0)),
            Int16(std::max(bottom - top, 0)));
}

void vxRectCopy(VXRect* to, const VXRect* from) { *to = *from; }
