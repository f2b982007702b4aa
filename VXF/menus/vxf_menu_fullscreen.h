// CVXFMenuPopupFullScreen: the menu built for "vMNU" kinds 2 and 4. A
// backdrop over the whole screen and on it a framed panel as wide as the
// screen, with a title bar, a back button at its left and a list of rows:
// commands, sub-menu entries, check items, sliding switches and separators.
// A chain of these reads as a drill-down: a sub-menu takes the row's text as
// its title and this menu's title as the label of its back button. Rows that
// do not fit on the screen are not shown; there is no scrolling.
#pragma once

#include <memory>
#include <string>

#include "VXF/menus/vxf_menu_list_base.h"

struct VXFFullScreenMenuItemType : VXFMenuItemType {
  UInt8 pressed = 0;
  UInt8 dragging = 0;
  Int16 switchTravel = 0;
  Int16 switchTime = 0;  // hundredths of a second left of the slide
  Int16 switchOffset = 0;
  std::string text;  // empty when the string is missing or empty
};

class CVXFMenuPopupFullScreen : public CVXFMenuListBase<VXFFullScreenMenuItemType> {
 public:
  explicit CVXFMenuPopupFullScreen(CVXFObject* parent);
  ~CVXFMenuPopupFullScreen() override;

  VXStatus createAt(UInt16 menuId, const UInt8* data, UInt32 size, Int16 x, Int16 y, UInt8 anchorBits) override;
  void applyStyle(const VXFMenuStyle* style) override;
  void setItemFlags(UInt16 itemId, UInt16 flags) override;
  UInt16 getKind() override { return vxfMenuFullScreen; }
  void animate() override;
  UInt16 handleKey(UInt16 key, UInt8 navFlag) override;
  UInt16 handlePen(UInt32 type, Int16 x, Int16 y) override;
  void draw() override;

  void setTitles(UInt16 titleStringId, UInt16 backLabelStringId);
  void centreOnScreen();
  // 0 nothing, 1 handled, 2 a command was sent (or could not be).
  UInt16 activateRow(UInt16 row, UInt8 release, Int16 x, Int16 y);

  // Row geometry: heights from the top of the list.
  Int16 itemTop(UInt16 index) const;
  UInt16 itemAt(Int32 dy) const;
  Int16 itemHeight(UInt16 index) const;
  // Where the list starts on the screen.
  Int16 listTop() const { return Int16(m_rect.topLeft.y + m_insetTop); }

  VXFFullScreenMenuItemType* item(UInt16 i) { return i < m_itemCount ? &m_items[i] : nullptr; }
  UInt16 styleWord(UInt16 i) const { return i < VXFMenuStyle::kWords ? m_style.words[i] : 0xFFFF; }
  UInt8 backPressed() const { return m_backPressed; }

  // Layout results.
  Int16 m_rowHeight = 0;
  Int16 m_separatorHeight = 0;
  Int16 m_dividerHeight = 0;
  Int16 m_listHeight = 0;
  Int16 m_frameHeight = 0;
  Int16 m_titleBarHeight = 0;
  Int16 m_insetLeft = 0, m_insetTop = 0, m_insetH = 0, m_insetV = 0;
  Int16 m_textX = 0, m_textWidth = 0;
  Int16 m_arrowX = 0, m_arrowWidth = 0;
  Int16 m_checkX = 0, m_checkWidth = 0;
  Int16 m_leftFrameWidth = 0;
  VXRect m_backRect = {{0, 0}, {0, 0}};

 private:
  void relayout();
  void itemRead(VXFFullScreenMenuItemType* item) override;
  void measureItems(UInt16* rows, UInt16* separators);
  void measureFrame();
  void layoutBackButton();
  bool isSwitch(UInt16 index) const;
  // The next item after index that is not hidden; kNone at the end.
  UInt16 nextShown(UInt16 index) const;
  bool rowFits(UInt16 index) const;
  void cancelPress();
  void markItemRow(UInt16 index);
  void startSwitchSlide(VXFFullScreenMenuItemType* item, bool turnedOn);

  void drawBackground();
  void drawBackdropBand(Int16 y, Int16 h, Int16 alpha);
  void drawFrame();
  void drawBackButton();
  void drawItems();
  void drawSeparator(Int16 y);
  void drawDivider(Int16 y, Int16 alpha);
  void tileAcross(UInt16 image, Int16 x0, Int16 xEnd, Int16 y, Int16 alpha);
  void tileDown(UInt16 image, Int16 x, Int16 y0, Int16 yEnd, Int16 alpha);

  VXFMenuStyle m_style;
  UInt8 m_tracking = 0;
  UInt8 m_hasPress = 0;
  Int16 m_pressX = 0, m_pressY = 0;
  UInt8 m_backPressed = 0;
  std::string m_backLabel;
};
