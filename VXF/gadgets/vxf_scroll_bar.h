// The vertical scroll bar that the list, the table and the scroll text draw
// at their right edge: an up arrow, a track with a thumb and a down arrow.
// The gadgets inherit it, so its look (from their records), its place
// (from their size) and the pressed state of its arrows are their own fields;
// what they scroll (rows or pixels) stays theirs, and they hand this part
// the first shown, the number shown and the total.
#pragma once

#include "KOR/vx_types.h"

class CVXFGraphics;

class CVXFScrollBar {
 public:
  UInt16 m_upImage = 0xFFFF;
  UInt16 m_upPressedImage = 0xFFFF;
  UInt16 m_downImage = 0xFFFF;
  UInt16 m_downPressedImage = 0xFFFF;
  UInt8 m_arrowAlpha = 0;
  UInt16 m_trackColour = 0;
  UInt8 m_trackAlpha = 0;
  UInt16 m_thumbColour = 0;
  UInt8 m_thumbAlpha = 0;
  UInt8 m_upPressed = 0;
  UInt8 m_downPressed = 0;
  UInt16 m_scrollBarX = 0;
  UInt16 m_trackTop = 0;
  UInt16 m_trackBottom = 0;
  UInt16 m_scrollBarWidth = 0;
  UInt16 m_trackLength = 0;

 protected:
  // Where a pen stands against the bar.
  enum ScrollBarPart { kBesideBar, kUpArrow, kDownArrow, kTrack };
  // What a pen on an arrow did.
  enum ArrowPen {
    kArrowUnchanged,  // lifted off an arrow nobody pressed
    kArrowReleased,   // lifted; it only let go of the other arrow
    kArrowPressed,    // down or moving: the arrow shows pressed
    kArrowStep,       // lifted on the arrow it pressed: scroll one step
  };

  // The look of the bar from a gadget's record fields.
  template <class Fields>
  void takeScrollBarLook(const Fields& f) {
    m_upImage = f.upImage;
    m_upPressedImage = f.upPressedImage;
    m_downImage = f.downImage;
    m_downPressedImage = f.downPressedImage;
    m_arrowAlpha = f.arrowAlpha;
    m_trackColour = f.trackColour;
    m_trackAlpha = f.trackAlpha;
    m_thumbColour = f.thumbColour;
    m_thumbAlpha = f.thumbAlpha;
  }
  // A clone's bar: the same look, no arrow pressed.
  void copyScrollBarLook(CVXFScrollBar* copy) const;
  void copyScrollBarPlace(CVXFScrollBar* copy) const;
  void clearScrollBarPlace();
  // Places the bar at the right edge of a box w by h: as wide as the up
  // arrow, the track between the two arrows.
  void placeScrollBar(const CVXFGraphics* graphics, Int16 w, Int16 h);
  // Draws the bar of a box whose top left is (x, y) and whose height is h.
  // The thumb covers shown of total from first; with a total of 0 there is
  // nothing to scroll and the thumb fills the track.
  void drawScrollBar(CVXFGraphics* graphics, Int16 x, Int16 y, Int16 h, Int32 first, Int32 shown,
                     Int32 total) const;
  // The thumb, a box of the thumb colour framed and lit like the buttons.
  void drawThumb(CVXFGraphics* graphics, Int16 x, Int16 y, Int16 w, Int16 h) const;
  // The first of total that puts the thumb's middle at dy, the pen's height
  // from the top of the box; not clamped. 0 when there is no track.
  Int32 trackPick(Int32 dy, Int32 shown, Int32 total) const;
  // dx and dy from the top left of the box.
  ScrollBarPart scrollBarPartAt(Int32 dx, Int32 dy) const;
  bool arrowHeld() const { return m_upPressed || m_downPressed; }
  void releaseArrowFlags();
  // The pen on the up arrow (up true) or the down arrow; sets the pressed
  // flags. The caller redraws on anything but kArrowUnchanged.
  ArrowPen penOnArrow(UInt32 action, bool up);

  // What a pen on the bar of a view of rows did to its first row.
  enum RowBarPen {
    kRowBarIdle,    // nothing to show
    kRowBarRedraw,  // only the arrows changed
    kRowBarStill,   // an arrow step at the end: nothing moved
    kRowBarUp,      // an arrow step up
    kRowBarDown,    // an arrow step down
    kRowBarJump,    // the track: the first row put under the pen
  };
  // The pen on part of the bar of a view that shows `shown` of `count` rows
  // from *top; moves *top and the arrow flags.
  RowBarPen penOnRowBar(UInt32 action, ScrollBarPart part, Int32 dy, UInt16* top, UInt16 shown, UInt16 count);
};
