// The stored fields of a fixed record (a gadget record after its header, the
// core data of a form core, a keyboard key, a table column), in stored order,
// with the names and defaults that the resource compiler gives them. Each
// table sits beside the code that reads the record, so the two are read
// together and the round-trip tests hold them to each other.
#pragma once

#include "KOR/vx_types.h"

class VXByteWriter;

enum VXFFieldKind : UInt8 {
  vxfFieldU8,
  vxfFieldU16,  // ids of strings, images, fonts and gadgets; 0xFFFF is none
  vxfFieldU32,
  vxfFieldColour,  // three bytes red, green, blue; the value is 0xRRGGBB
  vxfFieldEntry,   // a UInt16 index into the layout table
  // UInt16 sizes whose unit lies in the flags of the record header's axis:
  // the label's and button's width (flags & 0x1F), any other width
  // (flags & 0x18) and height (flags & 0x18).
  vxfFieldWideWidth,
  vxfFieldWidth,
  vxfFieldHeight,
  // Counts of what follows the fixed part: rows of the layout's row layout
  // (UInt8), or child gadget records (UInt16).
  vxfFieldRowCount,
  vxfFieldChildCount,
};

enum : UInt8 { vxfFieldRequired = 0x01 };

struct VXFRecordField {
  const char* name;
  VXFFieldKind kind;
  UInt8 count;  // elements of an array field; 1 for a single value
  UInt32 fallback;
  UInt8 options;
};

struct VXFRecordLayout {
  const char* name;  // the element name of the record
  UInt8 type;        // the gadget type code; 0 for other records
  const VXFRecordField* fields;
  UInt16 fieldCount;
  const VXFRecordLayout* rows;  // the layout repeated after the fixed part
};

// A layout over a whole array of fields.
template <UInt16 N>
constexpr VXFRecordLayout vxfRecordLayout(const char* name, UInt8 type, const VXFRecordField (&fields)[N],
                                          const VXFRecordLayout* rows = nullptr) {
  return VXFRecordLayout{name, type, fields, N, rows};
}

// Runs of fields that several records share, in their stored order.
// Images and alphas of the normal, pressed and focused looks.
#define VXF_STATE_IMAGE_FIELDS(count)                                                            \
  {"normalImages", vxfFieldU16, count, 0xFFFF, 0}, {"normalAlpha", vxfFieldU8, 1, 255, 0},       \
      {"pressedImages", vxfFieldU16, count, 0xFFFF, 0}, {"pressedAlpha", vxfFieldU8, 1, 255, 0}, \
      {"focusedImages", vxfFieldU16, count, 0xFFFF, 0}, {"focusedAlpha", vxfFieldU8, 1, 255, 0}
// The frame and background of a boxed gadget.
#define VXF_BOX_COLOUR_FIELDS                                                               \
  {"frameAlpha", vxfFieldU8, 1, 255, 0}, {"frameColour", vxfFieldColour, 1, 0, 0},          \
      {"backAlpha", vxfFieldU8, 1, 255, 0}, {"backColour", vxfFieldColour, 1, 0, 0}
// The scroll bar: four arrow images, their alpha, the track and the thumb.
#define VXF_SCROLL_BAR_FIELDS                                                                    \
  {"upImage", vxfFieldU16, 1, 0xFFFF, 0}, {"upPressedImage", vxfFieldU16, 1, 0xFFFF, 0},         \
      {"downImage", vxfFieldU16, 1, 0xFFFF, 0}, {"downPressedImage", vxfFieldU16, 1, 0xFFFF, 0}, \
      {"arrowAlpha", vxfFieldU8, 1, 255, 0}, {"trackAlpha", vxfFieldU8, 1, 255, 0},              \
      {"trackColour", vxfFieldColour, 1, 0, 0}, {"thumbAlpha", vxfFieldU8, 1, 255, 0},           \
      {"thumbColour", vxfFieldColour, 1, 0, 0}

// Bytes of one field element, and of the layout's fixed part.
UInt32 vxfFieldBytes(VXFFieldKind kind);
UInt32 vxfRecordLayoutBytes(const VXFRecordLayout& layout);
// Values the layout takes: one per field element, arrays flattened.
UInt32 vxfRecordLayoutValueCount(const VXFRecordLayout& layout);
// Writes the fixed part from values (vxfRecordLayoutValueCount of them).
void vxfWriteRecordFields(VXByteWriter& writer, const VXFRecordLayout& layout, const UInt32* values);
// The field's defaults into values, arrays flattened.
void vxfRecordLayoutDefaults(const VXFRecordLayout& layout, UInt32* values);
