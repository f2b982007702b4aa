// CVXFMenuBar: a bar across the screen with a row of menu titles, a highlight
// behind the selected one, a veil over disabled ones and an optional frame.
// Choosing a title sends its command or opens its menu beside the bar. As a
// form's base menu the bar starts hidden; the menu key shows it.
#pragma once

#include <memory>
#include <vector>

#include "VXF/menus/vxf_menu.h"

class CVXFMenuBar : public CVXFMenu {
 public:
  enum : UInt16 { kNone = 0xFFFF };

  explicit CVXFMenuBar(CVXFObject* parent);
  ~CVXFMenuBar() override;

  VXStatus create(UInt16 menuId, const UInt8* data, UInt32 size) override;
  VXStatus createAt(UInt16 menuId, const UInt8* data, UInt32 size, Int16 x, Int16 y, UInt8 anchorBits) override;
  void setItemFlags(UInt16 itemId, UInt16 flags) override;
  UInt16 getKind() override { return vxfMenuBar; }
  UInt16 handleKey(UInt16 key, UInt8 navFlag) override;
  UInt16 handlePen(UInt32 type, Int16 x, Int16 y) override;
  void draw() override;

  // Position among the shown titles of the title under x; kNone past the last.
  UInt16 titleAt(Int16 x) const;
  void select(UInt16 position, bool activate);
  void selectPrevious();
  void selectNext();

  UInt16 itemCount() const { return m_itemCount; }
  const std::vector<UInt16>& titleWidths() const { return m_titleWidths; }

  UInt8 m_barFlags = 0;
  Int16 m_anchorY = 0;
  UInt16 m_selected = kNone;
  UInt16 m_selectedItem = 0;
  UInt16 m_titlePadding = 0;
  Int16 m_insetLeft = 0, m_insetTop = 0, m_insetH = 0, m_insetV = 0;

 private:
  void relayout();
  bool shown(UInt16 index) const;
  bool selectableItem(UInt16 index) const;
  UInt16 indexOfPosition(UInt16 position) const;
  UInt16 positionOfIndex(UInt16 index) const;
  Int16 titleStart(UInt16 position) const;
  void step(int direction);
  void blob(UInt16 image, Int16 x, Int16 y, Int16 alpha);

  VXFMenuListRecord m_record;
  UInt16 m_backgroundColour = 0, m_highlightColour = 0, m_veilColour = 0;
  std::unique_ptr<VXFMenuItemType[]> m_items;
  UInt16 m_itemCount = 0;
  std::vector<UInt16> m_titleWidths;
};
