#include "VXF/vxf_dirty_grid.h"

#include <cstring>

namespace {
const UInt16 kLast = VXFDirtyGrid::kCells - 1;
const UInt32 kRowBits = (1u << VXFDirtyGrid::kCells) - 1;

UInt16 cellOf(Int32 v, UInt16 screenSize, UInt16 cellSize) {
  if (v < 0) return 0;
  if (v >= screenSize || cellSize == 0) return kLast;
  return UInt16(v / cellSize);
}

UInt16 cellSizeFor(UInt16 screenSize) {
  return UInt16((screenSize + VXFDirtyGrid::kCells - 1) / VXFDirtyGrid::kCells);
}
}  // namespace

void VXFDirtyGrid::init(UInt16 screenWidth, UInt16 screenHeight) {
  m_screenWidth = screenWidth;
  m_screenHeight = screenHeight;
  m_cellWidth = cellSizeFor(screenWidth);
  m_cellHeight = cellSizeFor(screenHeight);
  clear();
  m_whole = 1;
}

UInt32 VXFDirtyGrid::runMask(UInt16 c0, UInt16 c1) {
  if (c1 < c0 || c0 > kLast) return 0;
  if (c1 > kLast) c1 = kLast;
  const UInt32 bits = UInt32(c1 - c0 + 1);
  return (bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1)) << c0;
}

UInt16 VXFDirtyGrid::cellX(Int32 v) const { return cellOf(v, m_screenWidth, m_cellWidth); }

UInt16 VXFDirtyGrid::cellY(Int32 v) const { return cellOf(v, m_screenHeight, m_cellHeight); }

void VXFDirtyGrid::markRect(Int16 x, Int16 y, Int16 w, Int16 h) {
  if (m_whole) return;
  // Sums in 32 bits: a rectangle near the Int16 range must not wrap round.
  const UInt16 c0 = cellX(x), r0 = cellY(y);
  const UInt16 c1 = cellX(Int32(x) + w), r1 = cellY(Int32(y) + h);
  if (c1 < c0 || r1 < r0) return;
  markCells(c0, r0, c1, r1);
}

bool VXFDirtyGrid::isRectDirty(Int16 x, Int16 y, Int16 w, Int16 h) const {
  if (m_whole) return true;
  const UInt16 c0 = cellX(Int32(x) - 1), r0 = cellY(Int32(y) - 1);
  const UInt16 c1 = cellX(Int32(x) + w + 2), r1 = cellY(Int32(y) + h + 2);
  if (r1 < r0 || c1 < c0) return false;
  return testCells(c0, r0, c1, r1);
}

void VXFDirtyGrid::markCells(UInt16 c0, UInt16 r0, UInt16 c1, UInt16 r1) {
  const UInt32 run = runMask(c0, c1);
  for (UInt16 r = r0; r <= r1 && r <= kLast; ++r) m_dirty[r] |= run;
}

bool VXFDirtyGrid::testCells(UInt16 c0, UInt16 r0, UInt16 c1, UInt16 r1) const {
  const UInt32 run = runMask(c0, c1);
  for (UInt16 r = r0; r <= r1 && r <= kLast; ++r)
    if (m_dirty[r] & m_uncovered[r] & run) return true;
  return false;
}

void VXFDirtyGrid::promote() {
  if (m_whole) return;
  for (UInt32 row : m_dirty)
    if (row & kRowBits) {
      m_whole = 1;
      return;
    }
}

void VXFDirtyGrid::clear() {
  m_whole = 0;
  std::memset(m_dirty, 0, sizeof m_dirty);
  std::memset(m_uncovered, 0, sizeof m_uncovered);
  std::memset(m_age, 0, sizeof m_age);
}

void VXFDirtyGrid::coverRect(const VXRect* rect) {
  for (UInt8& a : m_age)
    if (a) ++a;  // an age byte wraps from 255 to 0
  if (!rect || rect->extent.x < 1 || rect->extent.y < 1) return;
  const Int32 x = rect->topLeft.x, y = rect->topLeft.y;
  const Int32 right = x + rect->extent.x, bottom = y + rect->extent.y;
  // Only cells wholly inside count, but one pixel short of a cell's far edge
  // still covers it.
  const UInt16 c0 = cellX(x + m_cellWidth - 1), r0 = cellY(y + m_cellHeight - 1);
  UInt16 c1 = cellX(right + 1 - m_cellWidth), r1 = cellY(bottom + 1 - m_cellHeight);
  // The last column and row of cells reach past the screen's edge whenever 20
  // does not divide its size; a rectangle that reaches the edge from at or
  // before their start covers what is visible of them, else a full-screen
  // form would never hide the forms below it. One that starts inside them
  // leaves part of the visible strip open and covers nothing there.
  if (right >= m_screenWidth && x <= Int32(kLast) * m_cellWidth) c1 = kLast;
  if (bottom >= m_screenHeight && y <= Int32(kLast) * m_cellHeight) r1 = kLast;
  if (c0 > c1 || r0 > r1) return;
  for (UInt16 c = c0; c <= c1; ++c)
    for (UInt16 r = r0; r <= r1; ++r) {
      UInt8& a = m_age[c * kCells + r];
      if (a == 0) a = 1;
    }
}

void VXFDirtyGrid::decrementAges() {
  for (UInt8& a : m_age)
    if (a) --a;
}

bool VXFDirtyGrid::buildUncoveredMask() {
  bool any = false;
  for (UInt16 r = 0; r < kCells; ++r) {
    UInt32 mask = 0;
    for (UInt16 c = 0; c < kCells; ++c)
      if (m_age[c * kCells + r] == 0) mask |= 1u << c;
    m_uncovered[r] = mask;
    if (mask) any = true;
  }
  return any;
}

void VXFDirtyGrid::buildDirtyRects() {
  m_redrawRects.clear();
  if (m_whole) return;
  UInt32 m[kCells];
  bool noneCovered = true;
  for (UInt16 r = 0; r < kCells; ++r) {
    m[r] = m_dirty[r] & m_uncovered[r];
    if (m[r] != m_dirty[r]) noneCovered = false;
  }
  if (noneCovered) {
    m_redrawRects = m_explicitRects;
    return;
  }
  for (UInt16 r = 0; r < kCells; ++r) {
    while (m[r] & kRowBits) {
      UInt16 c0 = 0;
      while (!(m[r] & (1u << c0))) ++c0;
      UInt16 c1 = c0;
      while (c1 < kLast && (m[r] & (1u << (c1 + 1)))) ++c1;
      const UInt32 run = runMask(c0, c1);
      UInt16 k = 0;
      for (UInt16 rr = r; rr < kCells && (m[rr] & run) == run; ++rr) {
        m[rr] &= ~run;
        ++k;
      }
      Int32 x = Int32(c0) * m_cellWidth, y = Int32(r) * m_cellHeight;
      Int32 w = Int32(c1 - c0 + 1) * m_cellWidth + 1, h = Int32(k) * m_cellHeight + 1;
      if (x + w > m_screenWidth) w = m_screenWidth - x;
      if (y + h > m_screenHeight) h = m_screenHeight - y;
      m_redrawRects.push_back(VXRect{{Int16(x), Int16(y)}, {Int16(w), Int16(h)}});
    }
  }
}
