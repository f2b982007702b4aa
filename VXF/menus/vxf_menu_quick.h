// CVXFMenuQuick: two image buttons in two corners along one edge of the
// screen (for instance a menu button at the bottom left and a back button at
// the bottom right). A button sends a command or opens a menu beside itself.
// The quick menu is always visible and never makes the form's menus active.
#pragma once

#include "VXF/menus/vxf_menu.h"

struct VXFQuickMenuButton {
  UInt8 m_enabled = 0;
  Int16 m_pressed = 0;
  UInt16 m_textId = 0xFFFF;
  UInt16 m_id = 0xFFFF;
  UInt8 m_flags = 0;
  UInt16 m_pressedImage = 0xFFFF;
  UInt8 m_pressedAlpha = 0;
  UInt16 m_image = 0xFFFF;
  UInt8 m_alpha = 0;
  Int16 m_x = 0;
  Int16 m_y = 0;
  Int16 m_width = 0;   // the image's size is the button's
  Int16 m_height = 0;
};

enum : UInt8 { vxfQuickButtonOpensMenu = 2 };

class CVXFMenuQuick : public CVXFMenu {
 public:
  explicit CVXFMenuQuick(CVXFObject* parent);
  ~CVXFMenuQuick() override;

  VXStatus create(UInt16 menuId, const UInt8* data, UInt32 size) override;
  VXStatus createAt(UInt16 menuId, const UInt8* data, UInt32 size, Int16 x, Int16 y, UInt8 anchorBits) override;
  void setItemFlags(UInt16, UInt16) override {}
  void startFade(UInt8) override {}
  UInt16 getKind() override { return vxfMenuQuick; }
  UInt16 handleKey(UInt16 key, UInt8 navFlag) override;
  UInt16 handlePen(UInt32 type, Int16 x, Int16 y) override;
  void update() override {}
  void draw() override;

  const VXFQuickMenuButton& button(int i) const { return m_buttons[i & 1]; }
  UInt8 m_anchorBits = 0;
  UInt16 m_fontId = 0xFFFF;

 private:
  UInt16 buttonPen(VXFQuickMenuButton& b, UInt32 type, Int16 x, Int16 y);
  UInt16 fire(int i);
  void drawButton(const VXFQuickMenuButton& b);

  VXFQuickMenuButton m_buttons[2];
};
