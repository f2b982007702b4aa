// The dialog-like core: a client area sized from the resource (pixels from
// the layout table, or percentages of the screen) centred on the screen,
// optionally framed by eight tiled images and topped by a three-image title
// bar; or, as a variant, the whole screen.
#pragma once

#include "VXF/vxf_form_core.h"

class CVXFFormCoreStandard : public CVXFFormCore {
 public:
  CVXFFormCoreStandard(CVXFForm* form, UInt8 fullScreen);

  void setSize(UInt16 width, UInt16 height) override;
  UInt16 readCoreData(UInt16 length, const UInt8* data) override;
  void drawFrame() override;
  void layout() override;
  void titleChanged() override;
  VXFEventResult handlePen(UInt32 type, Int16 x, Int16 y) override;

  UInt8 m_fullScreen;
};
