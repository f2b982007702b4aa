#include "VXF/gadgets/vxf_gadget_row_fields.h"

namespace {
constexpr UInt16 kNone = 0xFFFF;
}

void vxfFillButtonRowFields(VXFButtonFields* f, const UInt16 normal[4], const UInt16 pressed[4], UInt16 fontId,
                            const char* text, UInt16 minWidth) {
  f->text = const_cast<char*>(text);
  for (int i = 0; i < 3; ++i) {
    f->normalImages[i] = normal[i];
    f->pressedImages[i] = pressed[i];
    f->focusedImages[i] = kNone;
  }
  f->normalAlpha = UInt8(normal[3]);
  f->pressedAlpha = UInt8(pressed[3]);
  f->focusedAlpha = 255;
  f->fontId = fontId;
  f->minWidth = minWidth;
  // A button built by code sets no minimum height; none is what a record
  // says for it.
  f->minHeight = kNone;
}

void vxfFillCheckboxRowFields(VXFCheckboxFields* f, UInt16 groupId, const UInt16 images[3], UInt16 gap,
                              UInt16 fontId, const char* text, UInt16 width) {
  f->text = const_cast<char*>(text);
  f->groupId = groupId;
  f->images[0] = images[0];
  f->images[1] = images[1];
  f->images[2] = kNone;
  f->images[3] = kNone;
  f->alpha = UInt8(images[2]);
  f->origAlpha = 255;
  f->width = width;
  f->height = kNone;
  f->gap = gap;
  f->fontId = fontId;
  // No style flags: a plain box.
  f->flags = 0;
}
