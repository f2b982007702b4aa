// The item-strip core: a full-screen form whose title bar carries two button
// items, one at the left and one at the right, that post button events to
// the form when tapped.
#pragma once

#include "VXF/vxf_form_core.h"

struct VXFIFormItem {
  UInt8 m_enabled = 0;
  UInt16 m_id = 0;
  UInt16 m_textId = 0xFFFF;
  UInt16 m_fontId = 0xFFFF;
  UInt8 m_alpha = 0;
  UInt16 m_images[3] = {0xFFFF, 0xFFFF, 0xFFFF};
  UInt16 m_pressedImages[3] = {0xFFFF, 0xFFFF, 0xFFFF};
  VXRect m_rect = {};
  UInt8 m_pressed = 0;
};

class CVXFFormCoreIForm : public CVXFFormCore {
 public:
  enum : UInt16 { kCoreDataBytes = 45, kItemBytes = 20 };

  explicit CVXFFormCoreIForm(CVXFForm* form);

  void setSize(UInt16 width, UInt16 height) override;
  UInt16 readCoreData(UInt16 length, const UInt8* data) override;
  void drawFrame() override;
  void layout() override;
  void titleChanged() override;
  VXFEventResult handlePen(UInt32 type, Int16 x, Int16 y) override;
  void setItemEnabled(UInt16 index, UInt8 enabled);

  UInt16 m_titleBarImage = 0xFFFF;
  UInt8 m_titleBarAlpha = 0;
  UInt16 m_bodyImage = 0xFFFF;
  VXFIFormItem m_items[2];

 private:
  void layoutItem(VXFIFormItem& item, bool rightSide);
  void drawItem(VXFIFormItem& item);
  // The item's text (empty when it has none) into text.
  void itemText(const VXFIFormItem& item, char* text, UInt16 capacity);
};

// The fields of the core data (its rows are the two items, left then right), for the resource compiler.
struct VXFRecordLayout;
extern const VXFRecordLayout vxfIFormCoreDataLayout;
