/*
 * Lays out, draws and runs a menu that takes the whole screen: a column of rows, an optional frame
 * with title bar and back button, and switches that slide. relayout turns the style words, item
 * flags and image sizes into insets, columns and row heights; drawing and hit testing both read
 * those numbers, so a change of style, titles or flags has to pass through it. Pen presses and the
 * Enter key meet in activateRow, which tracks a press, opens a submenu or sends the item's
 * command. Switch slides live in the items: a drag or a flag change sets them going and animate
 * runs them down to rest.
 */
#include "VXF/menus/vxf_menu_fullscreen.h"

#include <cstdlib>
#include <new>

#include "VXF/vxf_application.h"
#include "VXF/vxf_form_handler.h"
#include "VXF/menus/vxf_menu_handler.h"

namespace {
const Int16 kTapSlop = 5;  // pixels a tap may move on each axis
const UInt16 kAlignCentre = 1;

Int16 maxOf(Int16 a, Int16 b) { return a > b ? a : b; }
}  // namespace

CVXFMenuPopupFullScreen::CVXFMenuPopupFullScreen(CVXFObject* parent)
    : CVXFMenuListBase(parent), m_style(vxfDefaultMenuStyle()) {}

// The area is marked for repainting on the way out, so that what lay behind the menu is drawn
// again.
CVXFMenuPopupFullScreen::~CVXFMenuPopupFullScreen() { invalidate(); }

// Two statuses are kept apart. A failure of the base or of the list as a whole ends the call
// before any layout; itemStatus does not stop it, so the menu is laid out with what was read and
// the caller still gets that status.
VXStatus CVXFMenuPopupFullScreen::createAt(UInt16 menuId, const UInt8* data, UInt32 size, Int16 x, Int16 y,
                                           UInt8 anchorBits) {
  VXStatus status = CVXFMenu::createAt(menuId, data, size, x, y, anchorBits);
  if (status < 0) return status;
  VXStatus itemStatus = vxErrNone;
  status = readMenuList(data, size, &itemStatus);
  if (status < 0) return status;
  m_hasPress = 0;
  // Has to follow readMenuList, because row counts, column widths and the first focus all come
  // from the items.
  relayout();
  invalidate();
  return itemStatus;
}

// The text is loaded once and kept in the item, so drawItems does not load strings while painting.
void CVXFMenuPopupFullScreen::itemRead(VXFFullScreenMenuItemType* item) {
  item->text = loadString(item->stringId).data();
}

// A null style leaves the current one. Word 0 is not copied and keeps its value; the title and
// back label set by setTitles are words 3 and 4, so a later style replaces them.
void CVXFMenuPopupFullScreen::applyStyle(const VXFMenuStyle* style) {
  if (!style) return;
  for (UInt16 i = 1; i < VXFMenuStyle::kWords; ++i) m_style.words[i] = style->words[i];
  relayout();
  invalidate();
}

// 0xFFFF for either id means no such text. The back label changes the button's width, hence the
// new layout and not just a repaint.
void CVXFMenuPopupFullScreen::setTitles(UInt16 titleStringId, UInt16 backLabelStringId) {
  m_style.words[3] = titleStringId;
  m_style.words[4] = backLabelStringId;
  relayout();
  invalidate();
}

void CVXFMenuPopupFullScreen::centreOnScreen() {
  m_rect.topLeft.x = Int16((screenWidth() - m_rect.extent.x) / 2);
  m_rect.topLeft.y = Int16((screenHeight() - m_rect.extent.y) / 2);
}

// Both bits are needed. An item with only vxfItemCheck is a plain check mark that swaps between
// two images and does not slide.
bool CVXFMenuPopupFullScreen::isSwitch(UInt16 i) const {
  return i < m_itemCount && (m_items[i].flags & (vxfItemCheck | vxfItemSwitch)) == (vxfItemCheck | vxfItemSwitch);
}

// Index of the next item that is not hidden, or kNone at the end. Counting in 32 bits keeps index
// + 1 from wrapping to 0 when index is 0xFFFF.
UInt16 CVXFMenuPopupFullScreen::nextShown(UInt16 index) const {
  for (UInt32 i = UInt32(index) + 1; i < m_itemCount; ++i)
    if (!(m_items[i].flags & vxfItemHidden)) return UInt16(i);
  return kNone;
}

// Adds to the two counters and only ever raises the column widths and the row height, so the
// caller must reset them first. Rows here leave out separators, unlike the row numbers of itemAt.
void CVXFMenuPopupFullScreen::measureItems(UInt16* rows, UInt16* separators) {
  Int16 margin = m_fontManager ? m_fontManager->textMargin() : 0;
  for (UInt16 i = 0; i < m_itemCount; ++i) {
    const VXFFullScreenMenuItemType& it = m_items[i];
    if (it.flags & vxfItemHidden) continue;
    if (it.flags & vxfItemSeparator) {
      ++*separators;
      continue;
    }
    ++*rows;
    if (!(it.flags & (vxfItemNoArrow | vxfItemCheck)) && m_record.arrowImages[0] != 0xFFFF) {
      // The text margin is part of the column: an arrow 12 wide with a margin of 4 asks for 16.
      // The row also grows to the image's height, which is why the list height is worked out only
      // after this pass.
      m_arrowWidth = maxOf(m_arrowWidth, Int16(blobWidth(m_record.arrowImages[0]) + margin));
      m_rowHeight = maxOf(m_rowHeight, blobHeight(m_record.arrowImages[0]));
    }
    if ((it.flags & vxfItemCheck) && it.imageA != 0xFFFF) {
      m_checkWidth = maxOf(m_checkWidth, Int16(blobWidth(it.imageA) + margin));
      m_rowHeight = maxOf(m_rowHeight, blobHeight(it.imageA));
    }
  }
}

// Needs m_listHeight and m_titleBarHeight set. Without a frame the menu is the plain screen
// rectangle and the insets stay at the zeros relayout gave them. With one, the top left and bottom
// right corners supply the thickness of all four sides.
void CVXFMenuPopupFullScreen::measureFrame() {
  Int16 sw = screenWidth(), sh = screenHeight();
  m_rect.extent.x = sw;
  m_rect.extent.y = sh;
  m_leftFrameWidth = 0;
  if (!hasFrame()) return;
  const UInt16* f = m_record.frameImages;
  Int16 wTL = blobWidth(f[vxfFrameTopLeft]), hTL = blobHeight(f[vxfFrameTopLeft]);
  Int16 wBR = blobWidth(f[vxfFrameBottomRight]), hBR = blobHeight(f[vxfFrameBottomRight]);
  Int16 topW = blobWidth(f[vxfFrameTop]), leftH = blobHeight(f[vxfFrameLeft]);
  if (topW != 0 && leftH != 0) {
    // The width is cut to whole top tiles so the edge meets the corners. On a screen 240 wide with
    // corners of 8 and tiles of 30, 224 / 30 gives 7 tiles, 210 pixels; with the corners that
    // makes 226, and relayout centres it with 7 left on each side.
    m_rect.extent.x = Int16(((sw - wTL - wBR) / topW) * topW);
    m_listHeight = Int16((m_listHeight / leftH) * leftH);
  }
  m_rect.extent.x = Int16(m_rect.extent.x + wTL + wBR);
  m_frameHeight = Int16(m_listHeight + hTL + hBR);
  m_insetLeft = wTL;
  m_insetTop = Int16(hTL + m_titleBarHeight);
  // m_insetH and m_insetV are totals over both sides, to be taken off the extent, while
  // m_insetLeft and m_insetTop are offsets from the corner of m_rect. The vertical ones include
  // the title bar.
  m_insetH = Int16(wTL + wBR);
  m_insetV = Int16(hTL + hBR + m_titleBarHeight);
  m_leftFrameWidth = wTL;
}

// Sizes the button from its label and normal images; drawBackButton relies on the width found
// here. It reads m_rect.topLeft.y, so the menu must be centred before this runs.
void CVXFMenuPopupFullScreen::layoutBackButton() {
  Int16 w = 0, h = 0;
  m_backLabel.clear();
  UInt16 labelId = m_style.words[4], font = m_style.words[5];
  UInt16 left = m_style.words[6], middle = m_style.words[7], right = m_style.words[8];
  Int16 labelWidth = 0;
  if (labelId != 0xFFFF && font != 0xFFFF) {
    m_backLabel = loadString(labelId).data();
    if (m_fontManager) {
      h = Int16(m_fontManager->fontHeight(font));
      labelWidth = Int16(m_fontManager->textWidth(m_backLabel.c_str(), font, 0xFFFF));
    }
    w = labelWidth;
  }
  if (left != 0xFFFF) {
    Int16 middleWidth = blobWidth(middle);
    if (!m_backLabel.empty() && middle != 0xFFFF && middleWidth > 0) {
      // Rounds up, so the middle part is at least as wide as the label: a label of 50 over tiles
      // of 16 gives (50 + 15) / 16 = 4 tiles, 64 pixels.
      Int16 tiles = Int16((labelWidth + middleWidth - 1) / middleWidth);
      w = Int16(blobWidth(left) + blobWidth(right) + tiles * middleWidth);
    } else {
      // With no label or no usable middle image, the left image alone is the whole button.
      w = blobWidth(left);
    }
    h = maxOf(h, blobHeight(left));
  }
  m_backRect.topLeft.x = 0;
  m_backRect.topLeft.y = Int16(m_rect.topLeft.y + (m_titleBarHeight - h) / 2);
  m_backRect.extent.x = w;
  m_backRect.extent.y = h;
}

// Rebuilds all geometry from nothing. The order matters: row height, then items, which may raise
// it, then list height, frame, columns, position and back button, each using the results before
// it. The focus goes back to the first selectable item, so a caller that wants to keep it must
// restore it afterwards.
void CVXFMenuPopupFullScreen::relayout() {
  m_focusIndex = 0;
  m_focusRow = kNone;
  m_separatorHeight = m_dividerHeight = m_listHeight = m_frameHeight = 0;
  m_insetLeft = m_insetTop = m_insetH = m_insetV = 0;
  m_textX = m_textWidth = m_arrowX = m_arrowWidth = m_checkX = m_checkWidth = 0;
  m_titleBarHeight = blobHeight(m_style.words[2]);

  // A row height in the style wins over the one from the font, but is still only a minimum, as
  // measureItems can raise it for a taller image.
  if (m_style.words[1] != 0xFFFF) {
    m_rowHeight = Int16(m_style.words[1]);
  } else {
    UInt16 font = m_record.fontId;
    m_rowHeight = m_fontManager ? Int16(m_fontManager->fontHeight(font) + m_fontManager->lineGap()) : 0;
  }

  if (m_items) {
    UInt16 rows = 0, separators = 0;
    measureItems(&rows, &separators);
    m_listHeight = Int16(rows * m_rowHeight);
    if (hasFrame()) {
      // A separator is the bottom edge of one framed section and the top edge of the next, so it
      // is as high as both corners together. Without a frame its height stays 0.
      m_separatorHeight = Int16(blobHeight(m_record.frameImages[vxfFrameTopLeft]) +
                                blobHeight(m_record.frameImages[vxfFrameBottomRight]));
      m_listHeight = Int16(m_listHeight + separators * m_separatorHeight);
    }
    if (m_style.words[14] != 0xFFFF) {
      // With 5 rows and 1 separator between them there are 4 gaps, one of them taken by the
      // separator, which leaves 3 dividers.
      m_dividerHeight = blobHeight(m_style.words[14]);
      // Dividers lie between consecutive rows that are not separators.
      Int32 dividers = Int32(rows) - 1 - separators;
      if (dividers > 0) m_listHeight = Int16(m_listHeight + dividers * m_dividerHeight);
    }
  }

  measureFrame();

  Int16 L = m_leftFrameWidth;
  m_textX = Int16(L + 1);
  // Check marks and arrows share the right edge, and the text ends where the wider column starts.
  // With a width of 240, a left frame of 8, checks of 40 and arrows of 20, the columns start at
  // 192 and 212 and the text gets 192 - 9 = 183.
  m_checkX = Int16(m_rect.extent.x - m_checkWidth - L);
  m_arrowX = Int16(m_rect.extent.x - m_arrowWidth - L);
  m_textWidth = Int16((m_checkX < m_arrowX ? m_checkX : m_arrowX) - (L + 1));
  m_rect.topLeft.x = Int16((screenWidth() - m_rect.extent.x) / 2);
  m_rect.topLeft.y = Int16((screenHeight() - m_rect.extent.y) / 2);

  layoutBackButton();

  // Leaves before the repaint request when no list has been read; the callers that can come this
  // early ask for one themselves.
  if (!m_items) return;
  // If nothing is selectable, m_focusRow stays kNone and draw leaves out the highlight.
  for (UInt16 i = 0; i < m_itemCount; ++i) {
    if (selectable(i)) {
      m_focusIndex = i;
      m_focusRow = rowOfIndex(i);
      break;
    }
  }
  invalidate();
}

// Height an item takes in the list, with the divider below it. drawItems steps down by the same
// amounts on its own, so the two must change together or taps land on the wrong row. With rows of
// 30 and dividers of 2, a row followed by another is 32 high, and one before a separator or at the
// end is 30.
Int16 CVXFMenuPopupFullScreen::itemHeight(UInt16 i) const {
  if (i >= m_itemCount) return 0;
  const VXFFullScreenMenuItemType& it = m_items[i];
  if (it.flags & vxfItemHidden) return 0;
  if (it.flags & vxfItemSeparator) return m_separatorHeight;
  Int16 h = m_rowHeight;
  if (m_style.words[14] != 0xFFFF) {
    UInt16 next = nextShown(i);
    if (next != kNone && !(m_items[next].flags & vxfItemSeparator)) h = Int16(h + m_dividerHeight);
  }
  return h;
}

Int16 CVXFMenuPopupFullScreen::itemTop(UInt16 index) const {
  Int32 top = 0;
  for (UInt16 i = 0; i < index && i < m_itemCount; ++i) top += itemHeight(i);
  return Int16(top);
}

// Row number at dy pixels below the list top, counting shown items, separators included. With
// heights 32, 8 and 30, a dy of 35 gives row 1 and 70 gives kNone. A negative dy gives the first
// row.
UInt16 CVXFMenuPopupFullScreen::itemAt(Int32 dy) const {
  Int32 sum = 0;
  UInt16 row = 0;
  for (UInt16 i = 0; i < m_itemCount; ++i) {
    if (m_items[i].flags & vxfItemHidden) continue;
    sum += itemHeight(i);
    if (dy < sum) return row;
    ++row;
  }
  return kNone;
}

// The same limit at which drawItems stops. With 260 pixels for the list and rows of 30, the last
// top that fits is 230. The divider below does not count.
bool CVXFMenuPopupFullScreen::rowFits(UInt16 index) const {
  return itemTop(index) + m_rowHeight <= m_rect.extent.y - m_insetV;
}

void CVXFMenuPopupFullScreen::markItemRow(UInt16 index) {
  if (m_graphics) m_graphics->markRectDirty(0, Int16(listTop() + itemTop(index)), screenWidth(), m_rowHeight);
}

// Starts the slide from where the switch now stands, as the flag change has moved its resting
// place by d. With imageA 60 wide and imageB 100, d is -40: a switch dragged 10 to the right and
// turned on starts at offset -30, and its time is 20 * -30 / -40 = 15 of 20. Turning off mirrors
// this with a travel of 40.
void CVXFMenuPopupFullScreen::startSwitchSlide(VXFFullScreenMenuItemType* it, bool turnedOn) {
  Int16 d = Int16(blobWidth(it->imageA) - blobWidth(it->imageB));
  Int16 offset = Int16(std::abs(it->switchOffset));
  if (turnedOn) {
    it->switchTravel = d;
    it->switchOffset = Int16(d + offset);
  } else {
    it->switchTravel = Int16(-d);
    it->switchOffset = Int16(-offset - d);
  }
  it->switchTime = it->switchTravel ? Int16(20 * it->switchOffset / it->switchTravel) : 0;
  // A remainder too small for one unit of time would never be run down by animate, so it is
  // dropped at once.
  if (it->switchTime == 0) it->switchOffset = 0;
}

// Only the high byte is taken from the caller; the low byte stays as it was, so 0x0400 over 0x0103
// gives 0x0403. Each item with that id is changed. The focus returns to the first selectable item
// even if no id matches.
void CVXFMenuPopupFullScreen::setItemFlags(UInt16 itemId, UInt16 flags) {
  for (UInt16 i = 0; i < m_itemCount; ++i) {
    VXFFullScreenMenuItemType& it = m_items[i];
    if (it.id != itemId) continue;
    UInt16 old = it.flags;
    it.flags = UInt16((flags & 0xFF00) | (old & 0x00FF));
    if (isSwitch(i)) {
      // A slide is started only while the menu is showing and the on bit really changed; setting
      // the same state again does not disturb the switch.
      if (((old ^ it.flags) & vxfItemOn) && m_showing) startSwitchSlide(&it, (it.flags & vxfItemOn) != 0);
    } else {
      it.switchOffset = 0;
    }
    markItemRow(i);
  }
  relayout();
}

// Moves each released switch towards rest. The offset is worked out anew from the remaining time,
// so rounding does not add up: time 15 less a step of 5 leaves 10, and 10 * -40 / 20 puts the
// offset at -20.
void CVXFMenuPopupFullScreen::animate() {
  CVXFMenu::animate();
  for (UInt16 i = 0; i < m_itemCount; ++i) {
    VXFFullScreenMenuItemType& it = m_items[i];
    // A pressed switch is left alone, because its offset then follows the pen.
    if (!isSwitch(i) || it.pressed || it.switchTime == 0) continue;
    fastFrames();
    markItemRow(i);
    Int32 step = m_metrics ? Int32(m_metrics->clampValue(0, 100)) : 0;
    Int32 time = it.switchTime - step;
    if (time > 0) {
      it.switchTime = Int16(time);
      it.switchOffset = Int16(time * it.switchTravel / 20);
    } else {
      it.switchTravel = it.switchTime = it.switchOffset = 0;
    }
  }
}

// Finds the pressed item through m_focusIndex, so the focus must still be on it. The switch offset
// is kept, for animate to run down.
void CVXFMenuPopupFullScreen::cancelPress() {
  if (m_focusIndex < m_itemCount) {
    m_items[m_focusIndex].pressed = 0;
    m_items[m_focusIndex].dragging = 0;
  }
  m_tracking = 0;
  m_hasPress = 0;
}

// Shared by pen down, move and up and by the Enter and Right keys; release tells the last step. It
// returns 0 if the row cannot be taken or a switch has not moved far enough to drag, 1 if the
// press is held or dealt with here, and 2 once the command path is reached.
UInt16 CVXFMenuPopupFullScreen::activateRow(UInt16 row, UInt8 release, Int16 x, Int16 y) {
  if (m_itemCount == 0 || row == kNone) return 0;
  UInt16 index = indexOfRow(row);
  if (index == kNone || !selectable(index)) return 0;
  if (m_focusIndex != index || m_focusRow != row) setFocus(index);
  VXFFullScreenMenuItemType& it = m_items[index];
  it.pressed = 1;

  if (isSwitch(index)) {
    // The first contact only notes where the press began; later calls measure taps and drags from
    // that point.
    if (!m_hasPress) {
      m_hasPress = 1;
      m_pressX = x;
      m_pressY = y;
      fastFrames();
    } else {
      fastFrames();
      Int16 checkStart = Int16(m_rect.topLeft.x + m_checkX);
      Int16 checkEnd = Int16(checkStart + m_checkWidth);
      Int16 mid = Int16(checkStart + m_checkWidth / 2);
      bool on = (it.flags & vxfItemOn) != 0;
      Int16 wA = blobWidth(it.imageA), wB = blobWidth(it.imageB);
      if (release && !it.dragging) {
        // A tap must begin on the check column and end within 5 pixels on both axes: pressed at
        // 200, it counts at 205 but not at 206. A press on the label of a switch row does nothing
        // on release.
        bool tap = std::abs(x - m_pressX) <= kTapSlop && std::abs(y - m_pressY) <= kTapSlop &&
                   m_pressX >= checkStart && m_pressX <= checkEnd;
        if (!tap) return 1;
      } else if (release) {
        // A drag turns the switch only if it ends beyond the middle. With a column from 200 to 260
        // the middle is 230, so a switch that is on turns off for x below 230.
        bool turned = on ? (x < mid) : (x > mid);
        if (!turned) {
          // Not far enough: the state stays and the switch slides back. With widths 60 and 100, an
          // offset of -10 on a switch that is on gives a travel of -40 and a time of 5.
          it.switchTravel = on ? Int16(wA - wB) : Int16(wB - wA);
          it.switchTime = it.switchTravel ? Int16(20 * it.switchOffset / it.switchTravel) : 0;
          if (it.switchTime == 0) it.switchOffset = 0;
          return 1;
        }
      } else {
        Int16 travel = Int16(std::abs(wA - wB));
        // A drag must start on the half where it has room to go: the right half when on, the left
        // half when off.
        Int16 lo = on ? mid : checkStart, hi = on ? checkEnd : mid;
        if (!it.dragging) {
          bool moved = std::abs(x - m_pressX) > kTapSlop || std::abs(y - m_pressY) > kTapSlop;
          // Returning 0 lets handlePen go on to test whether the pen has left the row. Once a drag
          // has begun the answer is 1, and the pen may stray from the row without losing it.
          if (!moved || m_pressX < lo || m_pressX > hi) return 0;
          it.dragging = 1;
        }
        // The offset is limited to the difference of the two image widths, and to one direction:
        // leftwards when on, rightwards when off.
        Int32 offset = Int32(x) - m_pressX;
        if (on)
          offset = offset < -travel ? -travel : (offset > 0 ? 0 : offset);
        else
          offset = offset < 0 ? 0 : (offset > travel ? travel : offset);
        it.switchOffset = Int16(offset);
        if (m_graphics)
          m_graphics->markRectDirty(checkStart, Int16(listTop() + itemTop(index)), m_checkWidth, m_rowHeight);
        return 1;
      }
    }
  }

  if (!release) return 1;

  if (it.flags & vxfItemSubMenu) {
    Int16 sy = Int16(m_rect.topLeft.y + m_focusRow * m_rowHeight + m_insetTop);
    Int16 sx = Int16(m_rect.topLeft.x + m_rect.extent.x);
    UInt8 bits = vxfAnchorTop | vxfAnchorLeft;
    // The submenu opens downwards from the upper half of the screen and upwards from the lower. On
    // a screen 320 high with rows of 30, an sy of 190 is past 160, so it becomes 220 and anchors
    // the submenu's bottom.
    if (!(screenHeight() / 2 > sy)) {
      sy = Int16(sy + m_rowHeight);
      bits = vxfAnchorBottom | vxfAnchorLeft;
    }
    CVXFMenuHandler* h = handler();
    if (!h) return 1;
    // Both ids are read before openMenu, so nothing after that call depends on this menu's items.
    UInt16 titleId = m_style.words[3];
    UInt16 textId = it.stringId;
    if (h->openMenu(it.id, sx, sy, bits) >= 0) {
      // A full-screen submenu takes the chosen row's text as its title and this menu's title as
      // its back label. The kind is tested first because the cast itself checks nothing.
      CVXFMenu* opened = h->newestMenu();
      if (opened && opened != this && opened->getKind() == vxfMenuFullScreen)
        static_cast<CVXFMenuPopupFullScreen*>(opened)->setTitles(textId, titleId);
    }
    return 1;
  }

  CVXFForm* f = form();
  CVXFFormHandler* formHandler = static_cast<CVXFFormHandler*>(findAncestor(vxfKindFormHandler));
  if (!f || !formHandler) return 2;
  // The id and the check bit are copied because the form may change the items while it handles the
  // command.
  UInt16 id = it.id;
  bool check = (it.flags & vxfItemCheck) != 0;
  sendCommand(vxfCommandChosen, id);
  if (check) {
    sendCommand(vxfCommandMenuOpened, id);
    // The form may have changed the flags, and so the layout, meanwhile.
    if (index < m_itemCount) {
      // setItemFlags resets the focus by way of relayout. Putting it back keeps the highlight on
      // the toggled row and lets cancelPress find the item it has to clear.
      m_focusIndex = index;
      m_focusRow = row;
    }
  } else if (CVXFMenuHandler* h = handler()) {
    // Also when the command opened a screen over the form: the menu has done
    // its work, and closing that screen must bring back the form as it was
    // before the menu key, not the menu.
    h->closeAllMenus();
  }
  return 2;
}

// Reports each pen event as handled, also outside the list, so none is passed on. The back button
// is tested before the list, and a press belongs to whichever took it until the pen is lifted.
UInt16 CVXFMenuPopupFullScreen::handlePen(UInt32 type, Int16 x, Int16 y) {
  Int16 boxLeft = Int16(m_rect.topLeft.x + m_insetLeft);
  Int16 boxRight = Int16(boxLeft + m_rect.extent.x - m_insetH);
  Int16 y0 = listTop();
  Int16 boxBottom = Int16(y0 + m_rect.extent.y - m_insetV);
  bool inList = x >= boxLeft && x <= boxRight && y >= y0 && y <= boxBottom;
  bool inBack = x >= m_backRect.topLeft.x && x <= m_backRect.topLeft.x + m_backRect.extent.x &&
                y >= m_backRect.topLeft.y && y <= m_backRect.topLeft.y + m_backRect.extent.y;
  // A row that does not fit on the screen is not drawn, so it is not hit.
  auto rowUnder = [&](Int16 py) -> UInt16 {
    UInt16 row = itemAt(py - y0);
    UInt16 index = indexOfRow(row);
    return (index != kNone && rowFits(index)) ? row : UInt16(kNone);
  };

  switch (type) {
    case vxPenDown:
      if (inBack) {
        m_backPressed = 1;
        if (m_graphics) m_graphics->markRectDirty(&m_backRect);
      } else if (inList) {
        m_hasPress = 0;
        if (activateRow(rowUnder(y), 0, x, y) != 0) m_tracking = 1;
      }
      break;
    case vxPenMove:
      // Leaving the button gives up the press; coming back without lifting does not renew it.
      if (m_backPressed && !inBack) {
        m_backPressed = 0;
        if (m_graphics) m_graphics->markRectDirty(&m_backRect);
      }
      if (m_tracking) {
        UInt16 under = inList ? rowUnder(y) : UInt16(kNone);
        // A switch gets the move first, so a running drag is kept even where the pen is over
        // another row. Other rows lose the press as soon as the pen leaves them.
        if (isSwitch(m_focusIndex) && activateRow(m_focusRow, 0, x, y) == 1) break;
        if (under != m_focusRow) cancelPress();
      }
      break;
    case vxPenUp:
      if (m_backPressed) {
        m_backPressed = 0;
        if (m_graphics) m_graphics->markRectDirty(&m_backRect);
        if (inBack)
          if (CVXFMenuHandler* h = handler()) h->closeTopMenu();
      } else if (m_tracking) {
        bool draggingSwitch = isSwitch(m_focusIndex) && m_items[m_focusIndex].dragging;
        // A dragged switch is settled wherever the pen is lifted; otherwise the pen must still be
        // on the pressed row.
        if (draggingSwitch || rowUnder(y) == m_focusRow) activateRow(m_focusRow, 1, x, y);
        cancelPress();
      }
      break;
    default:
      break;
  }
  return vxfMenuPenHandled;
}

// Without navFlag only the menu key is of interest, and it closes the whole stack. With it, Right
// acts as Enter and Left does what the back button does, closing just this level.
UInt16 CVXFMenuPopupFullScreen::handleKey(UInt16 key, UInt8 navFlag) {
  CVXFMenuHandler* h = handler();
  if (!navFlag) {
    // A hidden menu leaves the menu key to its handler, which opens it.
    if (key == vxKeyMenu && m_showing) {
      if (h) h->closeAllMenus();
      return vxfHandled;
    }
    return vxfNotHandled;
  }
  switch (key) {
    case vxKeyUp:
      focusPrevious();
      return vxfHandled;
    case vxKeyDown:
      focusNext();
      return vxfHandled;
    case vxKeyEnter:
    case vxKeyRight:
      activateRow(m_focusRow, 1, 0, 0);
      return vxfHandled;
    case vxKeyLeft:
      if (h) h->closeTopMenu();
      return vxfHandled;
    case 0xFF40:
    case 0xFF41:
    case 0xC2:
    case 0xC3:
      if (h) h->closeAllMenus();
      return vxfHandled;
    default:
      return vxfNotHandled;
  }
}

// Drawing.

void CVXFMenuPopupFullScreen::tileAcross(UInt16 image, Int16 x0, Int16 xEnd, Int16 y, Int16 alpha) {
  Int16 w = blobWidth(image);
  if (w <= 0) return;
  for (Int32 x = x0; x < xEnd; x += w) blob(image, Int16(x), y, alpha);
}

void CVXFMenuPopupFullScreen::tileDown(UInt16 image, Int16 x, Int16 y0, Int16 yEnd, Int16 alpha) {
  Int16 h = blobHeight(image);
  if (h <= 0) return;
  for (Int32 y = y0; y < yEnd; y += h) blob(image, x, Int16(y), alpha);
}

void CVXFMenuPopupFullScreen::drawBackdropBand(Int16 y, Int16 h, Int16 alpha) {
  UInt16 tile = m_style.words[13];
  Int16 sw = screenWidth();
  if (tile == 0xFFFF) {
    fill(0, y, sw, h, alpha, m_style.words[12]);
    return;
  }
  Int16 th = blobHeight(tile);
  if (th <= 0) return;
  m_graphics->pushClipRect(0, y, sw, h);
  // Tile rows keep to multiples of the tile height from the top of the screen.
  for (Int32 ty = (y / th) * th; ty < y + h; ty += th) tileAcross(tile, 0, sw, Int16(ty), alpha);
  m_graphics->popClipRect();
}

void CVXFMenuPopupFullScreen::drawBackground() {
  Int16 alpha = layerAlpha(m_record.alpha[0]);
  // The backdrop only veils the screen at half the panel's strength: at the
  // panel's own opaque alpha it would blank out the form the menu belongs
  // to, and the player would lose sight of the title or the game behind it.
  Int16 veil = Int16(alpha / 2);
  Int16 sw = screenWidth(), sh = screenHeight();
  UInt16 tile = m_style.words[13];
  if (tile != 0xFFFF) {
    Int16 th = blobHeight(tile);
    for (Int32 y = 0; th > 0 && y < sh; y += th)
      if (m_graphics->isRectDirty(0, Int16(y), sw, th)) tileAcross(tile, 0, sw, Int16(y), veil);
  } else {
    fill(0, 0, sw, sh, veil, m_style.words[12]);
  }
  fill(Int16(m_rect.topLeft.x + m_insetLeft), Int16(m_rect.topLeft.y + m_insetTop), Int16(m_rect.extent.x - m_insetH),
       m_listHeight, alpha, m_panelColour);
}

// Pressed images are used only if the style has a pressed left image; otherwise the button looks
// the same when held. Without a label or a right cap, the left image is all there is to draw.
void CVXFMenuPopupFullScreen::drawBackButton() {
  Int16 alpha = layerAlpha(m_record.frameAlpha);
  bool pressed = m_backPressed && m_style.words[9] != 0xFFFF;
  UInt16 left = m_style.words[pressed ? 9 : 6], middle = m_style.words[pressed ? 10 : 7],
         right = m_style.words[pressed ? 11 : 8];
  Int16 bx = m_backRect.topLeft.x, by = m_backRect.topLeft.y, bw = m_backRect.extent.x, bh = m_backRect.extent.y;
  blob(left, bx, by, alpha);
  if (m_backLabel.empty() || right == 0xFFFF) return;
  Int16 wL = blobWidth(left), wR = blobWidth(right);
  tileAcross(middle, Int16(bx + wL), Int16(bx + bw - wR), by, alpha);
  blob(right, Int16(bx + bw - wR), by, alpha);
  UInt16 font = m_style.words[5];
  if (!m_fontManager || font == 0xFFFF || alpha <= 0) return;
  // Centre the label between the caps: the wider cap's excess comes off its side.
  Int16 diff = Int16(std::abs(wL - wR));
  // With caps of 20 and 12 the difference is 8: the text box starts at bx + 8 and is 8 narrower,
  // so its centre lies midway between the caps. With the wider cap on the right, only the width
  // shrinks.
  Int16 lx = wL > wR ? Int16(bx + diff) : bx;
  Int16 ly = Int16(by + (bh - Int16(m_fontManager->fontHeight(font))) / 2);
  m_fontManager->drawText(m_backLabel.c_str(), lx, ly, Int16(bw - diff), kAlignCentre, font, UInt16(alpha));
}

// The title bar, title and back button are drawn here too, and draw calls this only when there is
// a frame.
void CVXFMenuPopupFullScreen::drawFrame() {
  Int16 alpha = layerAlpha(m_record.frameAlpha);
  const UInt16* f = m_record.frameImages;
  Int16 rx = m_rect.topLeft.x, ry = m_rect.topLeft.y, rw = m_rect.extent.x;
  Int16 sw = screenWidth();
  UInt16 bar = m_style.words[2];
  if (bar != 0xFFFF && m_graphics->isRectDirty(rx, ry, rw, m_titleBarHeight)) {
    Int16 tw = blobWidth(bar);
    if (tw > 0 && tw <= sw)
      for (Int32 x = 0; x + tw <= sw; x += tw) blob(bar, Int16(x), 0, alpha);
  }
  if (m_style.words[3] != 0xFFFF && m_graphics->isRectDirty(rx, ry, rw, m_titleBarHeight) && alpha > 0) {
    std::vector<char> title = loadString(m_style.words[3]);
    Int16 fh = m_fontManager ? Int16(m_fontManager->fontHeight(m_record.fontId)) : 0;
    m_graphics->drawTextInBox(title.data(), rx, Int16(ry + (m_titleBarHeight - fh) / 2), rw, kAlignCentre,
                              m_record.fontId, UInt16(alpha));
  }
  if ((m_style.words[3] != 0xFFFF || m_style.words[6] != 0xFFFF) && m_graphics->isRectDirty(&m_backRect))
    drawBackButton();

  Int16 wTL = blobWidth(f[vxfFrameTopLeft]), hTL = blobHeight(f[vxfFrameTopLeft]);
  Int16 wBR = blobWidth(f[vxfFrameBottomRight]), hBR = blobHeight(f[vxfFrameBottomRight]);
  Int16 top = Int16(ry + m_titleBarHeight);
  Int16 bottom = Int16(top + m_frameHeight - hBR);
  Int16 innerW = Int16(rw - wTL - wBR);
  if (m_graphics->isRectDirty(Int16(rx + wTL), top, innerW, hTL) ||
      m_graphics->isRectDirty(Int16(rx + wTL), bottom, innerW, hBR)) {
    // Edge tiles may overrun, so each pair is clipped to its own stretch. The corners come last
    // and are not clipped.
    m_graphics->pushClipRect(Int16(rx + wTL), top, innerW, m_frameHeight);
    tileAcross(f[vxfFrameTop], Int16(rx + wTL), Int16(rx + rw - wBR), top, alpha);
    tileAcross(f[vxfFrameBottom], Int16(rx + wTL), Int16(rx + rw - wBR), bottom, alpha);
    m_graphics->popClipRect();
  }
  Int16 bandTop = Int16(top + hTL), bandH = Int16(m_frameHeight - hTL - hBR);
  m_graphics->pushClipRect(rx, bandTop, rw, bandH);
  tileDown(f[vxfFrameLeft], rx, bandTop, Int16(bandTop + bandH), alpha);
  tileDown(f[vxfFrameRight], Int16(rx + rw - wBR), bandTop, Int16(bandTop + bandH), alpha);
  m_graphics->popClipRect();
  blob(f[vxfFrameTopLeft], rx, top, alpha);
  blob(f[vxfFrameTopRight], Int16(rx + rw - wBR), top, alpha);
  blob(f[vxfFrameBottomRight], Int16(rx + rw - wBR), bottom, alpha);
  blob(f[vxfFrameBottomLeft], rx, bottom, alpha);
}

// Closes the section above with a bottom edge and opens the next with a top edge below it. The
// right corners are placed at x, directly after the last whole tile, so no gap opens between them.
void CVXFMenuPopupFullScreen::drawSeparator(Int16 y) {
  const UInt16* f = m_record.frameImages;
  Int16 rx = m_rect.topLeft.x, rw = m_rect.extent.x;
  // Separators break the panel into framed sections and stay opaque, the
  // backdrop behind them too.
  drawBackdropBand(y, m_separatorHeight, 255);
  Int16 hTL = blobHeight(f[vxfFrameTopLeft]);
  Int16 wTL = blobWidth(f[vxfFrameTopLeft]), wTR = blobWidth(f[vxfFrameTopRight]);
  Int16 edge = blobWidth(f[vxfFrameTop]);
  blob(f[vxfFrameBottomLeft], rx, y, 255);
  blob(f[vxfFrameTopLeft], rx, Int16(y + hTL), 255);
  Int32 x = rx + wTL;
  if (edge > 0) {
    Int32 tiles = (rw - wTL - wTR) / edge;
    for (Int32 i = 0; i < tiles; ++i, x += edge) {
      blob(f[vxfFrameBottom], Int16(x), y, 255);
      blob(f[vxfFrameTop], Int16(x), Int16(y + hTL), 255);
    }
  }
  blob(f[vxfFrameBottomRight], Int16(x), y, 255);
  blob(f[vxfFrameTopRight], Int16(x), Int16(y + hTL), 255);
}

void CVXFMenuPopupFullScreen::drawDivider(Int16 y, Int16 alpha) {
  UInt16 left = m_style.words[14], middle = m_style.words[15], right = m_style.words[16];
  Int16 rx = m_rect.topLeft.x, rw = m_rect.extent.x;
  Int16 wL = blobWidth(left), wR = blobWidth(right), wM = blobWidth(middle);
  blob(left, rx, y, alpha);
  Int16 from = Int16(rx + wL), to = Int16(rx + rw - wR);
  if (wM > 0 && to > from) {
    m_graphics->pushClipRect(from, y, Int16(to - from), m_dividerHeight);
    // One tile more than fits covers the remainder: 200 pixels with tiles of 64 give 3 + 1, and
    // the clip cuts what runs past the right end.
    Int32 tiles = (to - from) / wM + 1;
    for (Int32 i = 0; i < tiles; ++i) blob(middle, Int16(from + i * wM), y, alpha);
    m_graphics->popClipRect();
  }
  blob(right, to, y, alpha);
}

// Walks the shown items from the top and stops at the first that would pass the lower limit, since
// the list does not scroll. Rows outside the dirty area are not painted but still move y on.
void CVXFMenuPopupFullScreen::drawItems() {
  Int16 margin = m_fontManager ? m_fontManager->textMargin() : 0;
  Int16 textX = Int16(m_rect.topLeft.x + m_textX + margin / 2);
  Int16 fontH = m_fontManager ? Int16(m_fontManager->fontHeight(m_record.fontId)) : 0;
  Int16 textDy = Int16((m_rowHeight - fontH) / 2);
  Int16 y0 = listTop();
  Int32 limit = y0 + m_rect.extent.y - m_insetV;
  Int16 sw = screenWidth();
  Int32 y = y0;
  for (UInt16 i = 0; i < m_itemCount; ++i) {
    const VXFFullScreenMenuItemType& it = m_items[i];
    if (it.flags & vxfItemHidden) continue;
    if (y + m_rowHeight > limit) break;
    if (it.flags & vxfItemSeparator) {
      if (m_graphics->isRectDirty(0, Int16(y), sw, m_separatorHeight)) drawSeparator(Int16(y));
      y += m_separatorHeight;
      continue;
    }
    bool disabled = (it.flags & vxfItemDisabled) != 0;
    // Without a font for disabled rows the normal font and its alpha are used, and only the veil
    // sets such a row apart.
    bool useDisabledFont = disabled && m_record.disabledFontId != 0xFFFF;
    UInt16 font = useDisabledFont ? m_record.disabledFontId : m_record.fontId;
    Int16 alpha = layerAlpha(useDisabledFont ? m_record.disabledTextAlpha : m_record.textAlpha);
    bool rowDirty = m_graphics->isRectDirty(Int16(m_rect.topLeft.x + m_textX), Int16(y), sw, m_rowHeight);
    if (alpha > 0 && rowDirty) {
      if (!it.text.empty() && m_fontManager) {
        // A row without an arrow lets its text run on over the width the arrow would have taken.
        Int16 boxW = (it.flags & vxfItemNoArrow) ? Int16(m_textWidth + m_arrowWidth) : m_textWidth;
        m_graphics->drawTextInBox(it.text.c_str(), textX, Int16(y + textDy), boxW, kAlignCentre, font,
                                  UInt16(alpha));
      }
      if (!(it.flags & (vxfItemNoArrow | vxfItemCheck))) {
        UInt16 arrow = m_record.arrowImages[1];
        blob(arrow, Int16(m_rect.topLeft.x + m_arrowX + (m_arrowWidth - blobWidth(arrow)) / 2),
             Int16(y + (m_rowHeight - blobHeight(arrow)) / 2), alpha);
      }
      if (isSwitch(i)) {
        Int16 wA = blobWidth(it.imageA), hA = blobHeight(it.imageA);
        Int16 wx = Int16(m_rect.topLeft.x + m_checkX + (m_checkWidth - wA) / 2);
        Int16 wy = Int16(y + (m_rowHeight - hA) / 2);
        // imageB slides beneath imageA and is clipped to its size. With widths 60 and 100 it rests
        // at 0 when on and at -40 when off; switchOffset is added to that resting place.
        Int16 base = (it.flags & vxfItemOn) ? 0 : Int16(wA - blobWidth(it.imageB));
        m_graphics->pushClipRect(wx, wy, wA, hA);
        blob(it.imageB, Int16(wx + base + it.switchOffset), Int16(y + (m_rowHeight - blobHeight(it.imageB)) / 2),
             alpha);
        blob(it.imageA, wx, wy, alpha);
        m_graphics->popClipRect();
      } else if (it.flags & vxfItemCheck) {
        UInt16 mark = (it.flags & vxfItemOn) ? it.imageA : it.imageB;
        blob(mark, Int16(m_rect.topLeft.x + m_checkX + (m_checkWidth - blobWidth(mark)) / 2),
             Int16(y + (m_rowHeight - blobHeight(mark)) / 2), alpha);
      }
    }
    // The veil has an alpha of its own: it covers a disabled row even when
    // the row's text is not drawn.
    if (disabled && rowDirty)
      fill(Int16(m_rect.topLeft.x + m_insetLeft), Int16(y), Int16(m_rect.extent.x - m_insetH), m_rowHeight,
           layerAlpha(m_record.alpha[2]), m_veilColour);
    bool divider = false;
    if (m_style.words[14] != 0xFFFF) {
      UInt16 next = nextShown(i);
      divider = next != kNone && !(m_items[next].flags & vxfItemSeparator);
    }
    if (divider && alpha > 0) drawDivider(Int16(y + m_rowHeight), alpha);
    // The divider's height counts even when its alpha kept it from being drawn, so the rows stay
    // where itemTop and itemAt expect them.
    y += m_rowHeight + (divider ? m_dividerHeight : 0);
  }
}

// Painted from back to front: the highlight goes over the panel but under the text, and the rows
// come after the frame so that separators cover its side edges.
void CVXFMenuPopupFullScreen::draw() {
  if (!m_items || !m_graphics || !isRectDirty()) return;
  drawBackground();
  if (m_focusRow != kNone) {
    fill(Int16(m_rect.topLeft.x + m_insetLeft), Int16(listTop() + itemTop(m_focusIndex)),
         Int16(m_rect.extent.x - m_insetH), m_rowHeight, layerAlpha(m_record.alpha[1]), m_highlightColour);
  }
  if (hasFrame()) drawFrame();
  drawItems();
}
