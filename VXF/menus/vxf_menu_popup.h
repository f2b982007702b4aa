// CVXFMenuPopup: the framework's small popup list: a framed box of rows of
// one height placed against a point, with sub-menu arrows on the side where
// the screen has more room, check marks, image separators and a focus
// highlight. The handler builds full-screen popups for the resource kinds 2
// and 4; this class serves code that wants the small list instead.
#pragma once

#include <memory>

#include "VXF/menus/vxf_menu_list_base.h"

class CVXFMenuPopup : public CVXFMenuListBase<VXFMenuItemType> {
 public:
  explicit CVXFMenuPopup(CVXFObject* parent);
  ~CVXFMenuPopup() override;

  VXStatus createAt(UInt16 menuId, const UInt8* data, UInt32 size, Int16 x, Int16 y, UInt8 anchorBits) override;
  void setItemFlags(UInt16 itemId, UInt16 flags) override;
  UInt16 getKind() override { return vxfMenuPopup; }
  UInt16 handleKey(UInt16 key, UInt8 navFlag) override;
  UInt16 handlePen(UInt32 type, Int16 x, Int16 y) override;
  void draw() override;

  void relayout();
  void activateRow(UInt16 row, UInt8 release);

  // Set by the handler when it opens this menu over a menu bar.
  UInt8 m_openedFromBar = 0;

  Int16 m_rowHeight = 0;
  UInt16 m_rowCount = 0;
  Int16 m_textX = 0, m_textWidth = 0;
  Int16 m_arrowX = 0, m_arrowWidth = 0;
  Int16 m_checkX = 0, m_checkWidth = 0;
  UInt8 m_opensRight = 1;
  Int16 m_insetLeft = 0, m_insetTop = 0, m_insetH = 0, m_insetV = 0;

 private:
  void measureItems();
  void measureFrame();
  void placeAtPoint();
  void openSubMenu(UInt16 index, UInt16 row);
  void drawItems();
  void drawFrame();

  Int16 m_pointX = 0, m_pointY = 0;
  UInt8 m_anchorBits = 0;
};
