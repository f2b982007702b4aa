/*
 * Places, draws and reads the pen on a vertical scroll bar for the gadgets that inherit it.
 * placeScrollBar turns the box size and arrow images into the bar's geometry, and drawing and hit
 * testing both depend on it, so it must run first and again after a change of size. drawScrollBar
 * maps the first, shown and total counts to thumb pixels, and trackPick maps a pen height back.
 * The pressed flags set by the pen methods choose the arrow images at the next draw.
 */
#include "VXF/gadgets/vxf_scroll_bar.h"

#include "VXF/gadgets/vxf_gadget_list.h"
#include "VXF/vxf_graphics.h"

void CVXFScrollBar::copyScrollBarLook(CVXFScrollBar* copy) const {
  copy->m_upImage = m_upImage;
  copy->m_upPressedImage = m_upPressedImage;
  copy->m_downImage = m_downImage;
  copy->m_downPressedImage = m_downPressedImage;
  copy->m_arrowAlpha = m_arrowAlpha;
  copy->m_trackColour = m_trackColour;
  copy->m_trackAlpha = m_trackAlpha;
  copy->m_thumbColour = m_thumbColour;
  copy->m_thumbAlpha = m_thumbAlpha;
  copy->m_upPressed = 0;
  copy->m_downPressed = 0;
}

void CVXFScrollBar::copyScrollBarPlace(CVXFScrollBar* copy) const {
  copy->m_scrollBarX = m_scrollBarX;
  copy->m_trackTop = m_trackTop;
  copy->m_trackBottom = m_trackBottom;
  copy->m_scrollBarWidth = m_scrollBarWidth;
  copy->m_trackLength = m_trackLength;
}

void CVXFScrollBar::clearScrollBarPlace() {
  m_scrollBarX = m_trackTop = m_trackBottom = m_scrollBarWidth = m_trackLength = 0;
}

// In a box of 120 by 200 with arrows 16 wide and 20 high, the bar starts at x 104 and the track
// runs from 20 to 180, a length of 160. Only the up arrow sets the width. Without graphics the
// arrows count as 0 in size, so the bar has no width.
void CVXFScrollBar::placeScrollBar(const CVXFGraphics* graphics, Int16 w, Int16 h) {
  const Int16 upW = graphics ? graphics->getBlobWidth(m_upImage) : 0;
  const Int16 upH = graphics ? graphics->getBlobHeight(m_upImage) : 0;
  const Int16 downH = graphics ? graphics->getBlobHeight(m_downImage) : 0;
  m_scrollBarWidth = UInt16(upW);
  m_scrollBarX = UInt16(w - upW);
  m_trackTop = UInt16(upH);
  m_trackBottom = UInt16(h - downH);
  // Arrows that fill the box leave no track rather than a negative one.
  const Int32 length = Int32(Int16(m_trackBottom)) - Int32(m_trackTop);
  m_trackLength = UInt16(length > 0 ? length : 0);
}

void CVXFScrollBar::drawScrollBar(CVXFGraphics* graphics, Int16 x, Int16 y, Int16 h, Int32 first, Int32 shown,
                                  Int32 total) const {
  Int32 thumb = m_trackLength;
  Int32 thumbTop = 0;
  if (total > 0) {
    // Multiplied before dividing, to keep the fraction. On a track of 160, 5 shown of 20 from 10
    // gives a thumb of 40 at offset 80. When more is shown than there is, the thumb is cut to the
    // track.
    thumb = shown * m_trackLength / total;
    if (thumb > m_trackLength) thumb = m_trackLength;
    thumbTop = first * m_trackLength / total;
  }
  const Int16 barX = Int16(x + m_scrollBarX);
  // The track colour fills the full height first; the thumb and the arrows are then drawn over it.
  graphics->fillRect(barX, y, Int16(m_scrollBarWidth), h, 0, m_trackAlpha, vxfListColour(m_trackColour));
  drawThumb(graphics, barX, Int16(y + m_trackTop + thumbTop), Int16(m_scrollBarWidth), Int16(thumb));
  graphics->drawBlob(m_upPressed ? m_upPressedImage : m_upImage, barX, y, 0, m_arrowAlpha);
  graphics->drawBlob(m_downPressed ? m_downPressedImage : m_downImage, barX, Int16(y + m_trackBottom), 0,
                     m_arrowAlpha);
}

namespace {

// The colour moved towards black (amount < 0) or white (amount > 0) by
// |amount| of 256, as the art lights and outlines its pictures.
VXRGBColour shade(VXRGBColour c, Int32 amount) {
  auto move = [amount](UInt8 v) {
    const Int32 target = amount < 0 ? 0 : 255;
    const Int32 a = amount < 0 ? -amount : amount;
    // The division drops the fraction. For a channel of 200, amount -115 gives 200 - 89 = 111 and
    // amount 90 gives 200 + 19 = 219.
    return UInt8(v + (target - v) * a / 256);
  };
  return VXRGBColour{c.index, move(c.r), move(c.g), move(c.b)};
}

const Int16 kThumbOutline = 2;  // px, the outline weight of every frame
const Int16 kThumbLight = 2;    // px of light at the top left, of shade at the bottom right

}  // namespace

void CVXFScrollBar::drawThumb(CVXFGraphics* graphics, Int16 x, Int16 y, Int16 w, Int16 h) const {
  const VXRGBColour fill = vxfListColour(m_thumbColour);
  // Too small to carry a frame: a plain bar.
  if (w <= 2 * (kThumbOutline + kThumbLight) || h <= 2 * (kThumbOutline + kThumbLight)) {
    graphics->fillRect(x, y, w, h, 0, m_thumbAlpha, fill);
    return;
  }
  // Like the buttons: a darker outline, the light from the top left and
  // the shade at the bottom right inside it.
  graphics->fillRect(x, y, w, h, 0, m_thumbAlpha, shade(fill, -115));
  const Int16 ix = Int16(x + kThumbOutline), iy = Int16(y + kThumbOutline);
  const Int16 iw = Int16(w - 2 * kThumbOutline), ih = Int16(h - 2 * kThumbOutline);
  // Each box covers part of the one before, and what stays visible forms the frame. For a thumb of
  // 20 by 40, the shade fills 16 by 36 inside the outline, the light covers all but its right and
  // bottom 2 px, and the plain fill of 12 by 32 leaves 2 px of light at the top and left.
  graphics->fillRect(ix, iy, iw, ih, 0, m_thumbAlpha, shade(fill, -50));
  graphics->fillRect(ix, iy, Int16(iw - kThumbLight), Int16(ih - kThumbLight), 0, m_thumbAlpha, shade(fill, 90));
  graphics->fillRect(Int16(ix + kThumbLight), Int16(iy + kThumbLight), Int16(iw - 2 * kThumbLight),
                     Int16(ih - 2 * kThumbLight), 0, m_thumbAlpha, fill);
}

// The reverse of the thumb placement in drawScrollBar. With a track of 160 from 20 and 5 shown of
// 20, dy 120 gives 120 - 20 - 20 = 80, and 80 * 20 / 160 = 10. A pen near the top gives a negative
// result, so the caller must clamp.
Int32 CVXFScrollBar::trackPick(Int32 dy, Int32 shown, Int32 total) const {
  if (m_trackLength == 0 || total <= 0) return 0;
  const Int32 thumb = shown * m_trackLength / total;
  const Int16 p = Int16(dy - thumb / 2 - m_trackTop);
  return Int32(p) * total / m_trackLength;
}

// The edges of the track belong to the arrows. When the arrows leave no track, every height falls
// to one of them and kTrack is not returned.
CVXFScrollBar::ScrollBarPart CVXFScrollBar::scrollBarPartAt(Int32 dx, Int32 dy) const {
  if (dx < m_scrollBarX) return kBesideBar;
  if (dy <= m_trackTop) return kUpArrow;
  // The cast brings back the sign of a bottom that went negative in a box lower than the down
  // arrow.
  if (dy >= Int16(m_trackBottom)) return kDownArrow;
  return kTrack;
}

void CVXFScrollBar::releaseArrowFlags() {
  m_upPressed = 0;
  m_downPressed = 0;
}

// Only one arrow is held at a time. Sliding from one to the other moves the press along, so
// lifting there steps the second arrow.
CVXFScrollBar::ArrowPen CVXFScrollBar::penOnArrow(UInt32 action, bool up) {
  UInt8& mine = up ? m_upPressed : m_downPressed;
  UInt8& other = up ? m_downPressed : m_upPressed;
  const bool releasedOther = other != 0;
  other = 0;
  if (action != vxPenUp) {
    mine = 1;
    return kArrowPressed;
  }
  if (!mine) return releasedOther ? kArrowReleased : kArrowUnchanged;
  mine = 0;
  return kArrowStep;
}

CVXFScrollBar::RowBarPen CVXFScrollBar::penOnRowBar(UInt32 action, ScrollBarPart part, Int32 dy, UInt16* top,
                                                    UInt16 shown, UInt16 count) {
  if (part == kBesideBar) {
    releaseArrowFlags();
    return kRowBarRedraw;
  }
  if (part == kTrack) {
    releaseArrowFlags();
    Int32 first = trackPick(dy, shown, count);
    // The last first row that still fills the view: 15 for 5 shown of 20, and 0 when all rows fit.
    const Int32 last = count > shown ? count - shown : 0;
    if (first < 0) first = 0;
    if (first > last) first = last;
    *top = UInt16(first);
    return kRowBarJump;
  }
  const ArrowPen pen = penOnArrow(action, part == kUpArrow);
  if (pen == kArrowUnchanged) return kRowBarIdle;
  // Pressing, or letting go of the other arrow, changes only the pictures; the rows move when the
  // pen lifts.
  if (pen != kArrowStep) return kRowBarRedraw;
  if (part == kUpArrow) {
    if (*top == 0) return kRowBarStill;
    --*top;
    return kRowBarUp;
  }
  // Stops at the last full view: with 5 shown of 20, a top of 15 cannot go further.
  if (*top + shown >= count) return kRowBarStill;
  ++*top;
  return kRowBarDown;
}
