// The dirty grid of the graphics facade: the screen cut into 20 x 20 cells.
// Marks set a bit per cell; a frame is drawn only when some cell was marked,
// and then the whole screen is drawn. A second byte per cell, the coverage
// age, counts the open forms above the one being drawn that cover the cell
// with an opaque body, so a form hidden wholly by forms above it is skipped.
#pragma once

#include <vector>

#include "KOR/vx_types.h"

class VXFDirtyGrid {
 public:
  enum : UInt16 { kCells = 20 };

  // Sizes the cells for a width x height screen (each side / 20, rounded
  // up), clears every age and mask and starts with the whole screen dirty.
  void init(UInt16 screenWidth, UInt16 screenHeight);

  // Marks the cells under the rectangle; its far edges count, so a rectangle
  // ending on a cell boundary marks the next cell too. Nothing while the
  // whole screen is dirty.
  void markRect(Int16 x, Int16 y, Int16 w, Int16 h);
  // True while the whole screen is dirty; else whether a cell under the
  // rectangle (grown by a margin) is both dirty and uncovered.
  bool isRectDirty(Int16 x, Int16 y, Int16 w, Int16 h) const;
  void markAll() { m_whole = 1; }
  // Any marked cell makes the whole screen dirty.
  void promote();
  // Clears the whole flag, the masks and the ages: the next frame starts
  // clean.
  void clear();

  // Raises every non-zero age, then gives age 1 to the cells wholly inside
  // the rectangle whose age is 0.
  void coverRect(const VXRect* rect);
  void decrementAges();
  // Rebuilds the uncovered masks; true when some cell has age 0.
  bool buildUncoveredMask();
  // Rebuilds the redraw rectangles from the dirty, uncovered cells.
  void buildDirtyRects();
  // Precise dirty rectangles, kept in order.
  void appendRect(const VXRect& rect) { m_explicitRects.push_back(rect); }

  // Cell-level access.
  void markCells(UInt16 c0, UInt16 r0, UInt16 c1, UInt16 r1);
  bool testCells(UInt16 c0, UInt16 r0, UInt16 c1, UInt16 r1) const;
  UInt16 cellX(Int32 v) const;
  UInt16 cellY(Int32 v) const;
  Int32 cellToPixelX(UInt16 c) const { return Int32(c) * m_cellWidth; }

  bool whole() const { return m_whole != 0; }
  UInt32 dirtyRow(UInt16 r) const { return r < kCells ? m_dirty[r] : 0; }
  UInt32 uncoveredRow(UInt16 r) const { return r < kCells ? m_uncovered[r] : 0; }
  // Stored column by column: index column x 20 + row.
  UInt8 age(UInt16 column, UInt16 row) const { return m_age[column * kCells + row]; }
  UInt16 screenWidth() const { return m_screenWidth; }
  UInt16 screenHeight() const { return m_screenHeight; }
  UInt16 cellWidth() const { return m_cellWidth; }
  UInt16 cellHeight() const { return m_cellHeight; }
  const std::vector<VXRect>& explicitRects() const { return m_explicitRects; }
  const std::vector<VXRect>& redrawRects() const { return m_redrawRects; }

 private:
  static UInt32 runMask(UInt16 c0, UInt16 c1);

  UInt16 m_screenWidth = 0;
  UInt16 m_screenHeight = 0;
  UInt16 m_cellWidth = 0;
  UInt16 m_cellHeight = 0;
  UInt32 m_dirty[kCells] = {};
  UInt8 m_whole = 0;
  UInt8 m_age[kCells * kCells] = {};
  UInt32 m_uncovered[kCells] = {};
  std::vector<VXRect> m_explicitRects;
  std::vector<VXRect> m_redrawRects;
};
