// The full-screen core: a title bar of one tiled image strip, a body filled
// with a colour or a tiled image, and a bottom bar strip.
#pragma once

#include "VXF/vxf_form_core.h"

class CVXFFormCoreFullForm : public CVXFFormCore {
 public:
  explicit CVXFFormCoreFullForm(CVXFForm* form);

  void setSize(UInt16 width, UInt16 height) override;
  UInt16 readCoreData(UInt16 length, const UInt8* data) override;
  void drawFrame() override;
  void layout() override;
  void titleChanged() override;
  VXFEventResult handlePen(UInt32 type, Int16 x, Int16 y) override;
  virtual void setTitleBar(UInt16 imageId, UInt8 alpha);

  UInt16 m_titleBarImage = 0xFFFF;
  UInt8 m_titleBarAlpha = 0;
  UInt16 m_bodyImage = 0xFFFF;
  UInt16 m_bottomBarImage = 0xFFFF;
  UInt8 m_bottomBarAlpha = 0;
  VXRect m_bottomBarRect = {};
};

// The fields of the core data, for the resource compiler.
struct VXFRecordLayout;
extern const VXFRecordLayout vxfFullFormCoreDataLayout;
