// The type fields of gadgets built by code rather than from a record: the
// rows a list adds and the gadgets a handler appends below its last child.
// Both build their buttons and checkboxes the same way.
#pragma once

#include "VXF/gadgets/vxf_gadget_params.h"

// normal and pressed: three images and an alpha each; no focused images.
void vxfFillButtonRowFields(VXFButtonFields* f, const UInt16 normal[4], const UInt16 pressed[4], UInt16 fontId,
                            const char* text, UInt16 minWidth);
// images: the unchecked and checked images and their alpha; a plain box.
void vxfFillCheckboxRowFields(VXFCheckboxFields* f, UInt16 groupId, const UInt16 images[3], UInt16 gap,
                              UInt16 fontId, const char* text, UInt16 width);
