// The strategy object of a form: how large it is, where its title bar, body
// and client area lie, how its frame is drawn and how a pen on the frame is
// handled. The form chooses the class from its resource's flags, creates it
// with itself as parent and owner, and calls it in a fixed order: core data,
// size, layout, title change; later drawing and pens.
#pragma once

#include "KOR/vx_types.h"
#include "VXF/vxf_object.h"

class CVXFForm;

class CVXFFormCore : public CVXFObject {
 public:
  explicit CVXFFormCore(CVXFForm* form);
  ~CVXFFormCore() override;

  virtual void setSize(UInt16 width, UInt16 height) = 0;
  // The number of core-data bytes used.
  virtual UInt16 readCoreData(UInt16 length, const UInt8* data) = 0;
  virtual void drawFrame() = 0;
  virtual void layout() = 0;
  virtual void titleChanged() = 0;
  virtual VXFEventResult handlePen(UInt32 type, Int16 x, Int16 y) = 0;

  CVXFForm* form() const { return m_form; }

 protected:
  // Shared arithmetic of the cores.
  static UInt8 scaledAlpha(UInt8 partAlpha, UInt8 formAlpha);
  static Int16 reducedAlpha(UInt8 partAlpha, UInt8 formAlpha);
  static Int16 wholeTiles(Int16 value, Int16 tile);
  // Copies of the image at the rect's left edge and every image width to the
  // right while width is left, all at y.
  void tileAlong(UInt16 imageId, const VXRect& rect, Int16 y, UInt8 alpha);
  // Rows of copies from the rect's top, each row drawn only when dirty.
  void tileOver(UInt16 imageId, const VXRect& rect, UInt8 alpha);
  // The full-screen client, body and form rects of the two full-screen cores.
  void fillScreen();
  // Places the form's gadget handler at the client rect's top-left corner.
  void anchorGadgets();
  Int16 titleFontLineHeight() const;

  CVXFForm* m_form;
};
