/*
 * Draws one scroll-bar thumb into a small frame and checks its bevel by comparing single pixels
 * with the thumb's middle. The test sets geometry and colours straight into the bar's fields,
 * draws, then calls readFrame() before it samples any pixel. The edges are compared by summed
 * brightness, so exact shades may change as long as light and shade stay on their sides.
 */
#include "VXF/gadgets/vxf_scroll_bar.h"

#include <gtest/gtest.h>

#include "support/vxf_fwdraw_support.h"

namespace {

// The bar of a 64 x 64 box as the gadgets draw it.
class TestBar : public CVXFScrollBar {
 public:
  using CVXFScrollBar::drawScrollBar;
};

class ScrollBarPixelTest : public VXFDrawTest {};

// Adds the red, green and blue bytes and leaves out the alpha in the lowest byte; 74, 86, 196
// gives 356.
int brightness(VXTestRGBA p) { return int(p >> 24) + int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF); }

TEST_F(ScrollBarPixelTest, TheThumbIsFramedAndLitLikeTheButtons) {
  TestBar bar;
  bar.m_scrollBarX = 40;
  bar.m_scrollBarWidth = 20;
  bar.m_trackTop = 0;
  bar.m_trackBottom = 60;
  bar.m_trackLength = 60;
  // A clear track leaves the cleared black below the thumb, which the last check reads at y 45.
  bar.m_trackAlpha = 0;
  bar.m_thumbColour = CVXFGraphics::makeColour565(74, 86, 196);
  bar.m_thumbAlpha = 255;
  clearFrame();
  m_graphics->markAllDirty();
  // Half of the rows shown from the first: the thumb covers y 0..29.
  bar.drawScrollBar(m_graphics, 0, 0, 60, 0, 1, 2);
  readFrame();
  const VXTestRGBA fill = pixel(50, 15);
  EXPECT_NEAR(int(fill >> 24), 74, 8) << std::hex << fill;
  const struct {
    int x, y;
    bool lighter;
    const char* what;
  } edges[] = {
      {40, 15, false, "the outline at the left"},  {59, 15, false, "the outline at the right"},
      {50, 0, false, "the outline at the top"},    {50, 29, false, "the outline at the bottom"},
      {43, 15, true, "the light at the left"},     {50, 3, true, "the light at the top"},
      {56, 15, false, "the shade at the right"},   {50, 26, false, "the shade at the bottom"},
  };
  for (const auto& e : edges) {
    const VXTestRGBA p = pixel(e.x, e.y);
    if (e.lighter)
      EXPECT_GT(brightness(p), brightness(fill) + 30) << e.what << ": " << std::hex << p << " against " << fill;
    else
      EXPECT_LT(brightness(p), brightness(fill) - 30) << e.what << ": " << std::hex << p << " against " << fill;
  }
  EXPECT_GT(brightness(pixel(40, 15)), 0) << "an outline is never black";
  EXPECT_EQ(pixel(50, 45), 0x000000FFu) << "the thumb stops at its length";
}

}  // namespace
