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

#include "VXF/menus/vxf_menu.h"

// Item flags of the list-shaped menus.
enum : UInt16 {
  vxfItemSeparator = 0x0002,
  vxfItemSubMenu = 0x0004,
  vxfItemCheck = 0x0008,
  vxfItemSwitch = 0x0020,  // with vxfItemCheck
  vxfItemDisabled = 0x0100,
  vxfItemHidden = 0x0200,
  vxfItemOn = 0x0400,
  vxfItemNoArrow = 0x0800,
};

struct VXFFullScreenMenuItemType : VXFMenuItemType {
  UInt8 pressed = 0;
  UInt8 dragging = 0;
  Int16 switchTravel = 0;
  Int16 switchTime = 0;  // hundredths of a second left of the slide
  Int16 switchOffset = 0;
  std::string text;  // empty when the string is missing or empty
};

class CVXFMenuPopupFullScreen : public CVXFMenu {
 public:
  enum : UInt16 { kNone = 0xFFFF };

  explicit CVXFMenuPopupFullScreen(CVXFObject* parent);
  ~CVXFMenuPopupFullScreen() override;

  VXStatus create(UInt16 menuId, const UInt8* data, UInt32 size) override;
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
  void focusNext();
  void focusPrevious();
  // 0 nothing, 1 handled, 2 a command was sent (or could not be).
  UInt16 activateRow(UInt16 row, UInt8 release, Int16 x, Int16 y);

  // Row geometry: heights from the top of the list.
  Int16 itemTop(UInt16 index) const;
  UInt16 itemAt(Int32 dy) const;
  Int16 itemHeight(UInt16 index) const;
  // Where the list starts on the screen.
  Int16 listTop() const { return Int16(m_rect.topLeft.y + m_insetTop); }

  UInt16 itemCount() const { return m_itemCount; }
  VXFFullScreenMenuItemType* item(UInt16 i) { return i < m_itemCount ? &m_items[i] : nullptr; }
  UInt16 focusedRow() const { return m_focusRow; }
  UInt16 focusedIndex() const { return m_focusIndex; }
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
  void measureItems(UInt16* rows, UInt16* separators);
  void measureFrame();
  void layoutBackButton();
  bool hasFrame() const { return m_record.frameImages[vxfFrameTopLeft] != 0xFFFF; }
  bool selectable(UInt16 index) const;
  bool isSwitch(UInt16 index) const;
  // Index of the row-th item that is not hidden; kNone when there is none.
  UInt16 indexOfRow(UInt16 row) const;
  UInt16 rowOfIndex(UInt16 index) const;
  // The next item after index that is not hidden; kNone at the end.
  UInt16 nextShown(UInt16 index) const;
  bool rowFits(UInt16 index) const;
  void setFocus(UInt16 index);
  void cancelPress();
  void markItemRow(UInt16 index);
  void startSwitchSlide(VXFFullScreenMenuItemType* item, bool turnedOn);

  void drawBackground();
  void drawBackdropBand(Int16 y, Int16 h);
  void drawFrame();
  void drawBackButton();
  void drawItems();
  void drawSeparator(Int16 y);
  void drawDivider(Int16 y, Int16 alpha);
  void tileAcross(UInt16 image, Int16 x0, Int16 xEnd, Int16 y, Int16 alpha);
  void tileDown(UInt16 image, Int16 x, Int16 y0, Int16 yEnd, Int16 alpha);
  void blob(UInt16 image, Int16 x, Int16 y, Int16 alpha);

  VXFMenuListRecord m_record;
  UInt16 m_panelColour = 0, m_highlightColour = 0, m_veilColour = 0;
  VXFMenuStyle m_style;
  std::unique_ptr<VXFFullScreenMenuItemType[]> m_items;
  UInt16 m_itemCount = 0;
  UInt16 m_focusRow = kNone;
  UInt16 m_focusIndex = 0;
  UInt8 m_tracking = 0;
  UInt8 m_hasPress = 0;
  Int16 m_pressX = 0, m_pressY = 0;
  UInt8 m_backPressed = 0;
  std::string m_backLabel;
};
