// CVXFMenuBarQuick: a toolbar along the top or bottom edge of the screen, a
// tiled bar image cut into one cell per shown item. An item is a button (a
// three-part image with a label) or a menu item (an icon over a label);
// touching an item and lifting on it sends its command or opens its menu.
// Always visible; it takes no keys, and pens that miss it go on to the form.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "VXF/menus/vxf_menu.h"

class CVXFApplication;

struct VXFButtonBarItemType : VXFMenuItemType {
  virtual UInt16 getAlignment() { return 1; }
  UInt8 m_pressed = 0;
  Int16 m_width = 0;  // natural size
  Int16 m_height = 0;
  CVXFGraphics* m_graphics = nullptr;
  CVXFFontManager* m_fontManager = nullptr;
  std::string m_text;
};

struct VXFButtonBarButton : VXFButtonBarItemType {
  void draw(const VXRect* cell, Int16 fadeLevel, Int16 dim) override;
  UInt16 getAlignment() override { return m_alignment; }
  UInt16 m_alignment = 1;
  Int16 m_labelWidth = 0, m_labelHeight = 0;
  UInt16 m_fontId = 0xFFFF;
  UInt8 m_textAlpha = 0;
  UInt16 m_images[3] = {0xFFFF, 0xFFFF, 0xFFFF};
  UInt8 m_alpha = 0;
  UInt16 m_pressedImages[3] = {0xFFFF, 0xFFFF, 0xFFFF};
  UInt8 m_pressedAlpha = 0;
};

struct VXFButtonBarMenuItem : VXFButtonBarItemType {
  void draw(const VXRect* cell, Int16 fadeLevel, Int16 dim) override;
  Int16 m_margin = 0;
  UInt16 m_image = 0xFFFF;
  UInt8 m_imageAlpha = 0;
  UInt16 m_fontId = 0xFFFF;
  UInt8 m_textAlpha = 0;
  Int16 m_iconOffset = 0;
  Int16 m_labelOffset = 0;
  Int16 m_labelHeight = 0;
};

class CVXFMenuBarQuick : public CVXFMenu {
 public:
  enum : UInt16 { kNone = 0xFFFF };

  explicit CVXFMenuBarQuick(CVXFObject* parent);
  ~CVXFMenuBarQuick() override;

  VXStatus create(UInt16 menuId, const UInt8* data, UInt32 size) override;
  VXStatus createAt(UInt16 menuId, const UInt8* data, UInt32 size, Int16 x, Int16 y, UInt8 anchorBits) override;
  void applyStyle(const VXFMenuStyle* style) override;
  void setItemFlags(UInt16 itemId, UInt16 flags) override;
  void startFade(UInt8) override {}
  UInt16 getKind() override { return vxfMenuButtonBar; }
  UInt16 handleKey(UInt16, UInt8) override { return vxfNotHandled; }
  UInt16 handlePen(UInt32 type, Int16 x, Int16 y) override;
  void draw() override;

  // The cell of the item with that id: 0, or vxErrNotFound.
  VXStatus getItemRect(UInt16 itemId, VXRect* out);
  // Position of the cell under x whose touch zone holds x; kNone otherwise.
  UInt16 cellAt(Int16 x) const;

  UInt16 itemCount() const { return m_itemCount; }
  VXFButtonBarItemType* item(UInt16 i) { return i < m_itemCount ? m_items[i].get() : nullptr; }
  const std::vector<UInt16>& cellWidths() const { return m_cellWidths; }

  UInt8 m_barFlags = 0;
  UInt16 m_barImage = 0xFFFF;
  UInt8 m_barAlpha = 0;
  UInt16 m_markerImage = 0xFFFF;
  UInt8 m_markerAlpha = 0;
  Int16 m_itemMargin = 0;
  UInt8 m_dimAlpha = 0;
  UInt16 m_selected = kNone;
  Int16 m_selectedItem = -1;
  UInt16 m_shownCount = 1;
  UInt16 m_averageCell = 0;

 private:
  void relayout();
  bool shown(UInt16 index) const;
  UInt16 indexOfPosition(UInt16 position) const;
  Int16 cellStart(UInt16 position) const;
  void touch(UInt16 position, bool fire);
  void endTouch();
  void measure(VXFButtonBarItemType* item);

  std::vector<std::unique_ptr<VXFButtonBarItemType>> m_items;
  UInt16 m_itemCount = 0;
  std::vector<UInt16> m_cellWidths;
};
