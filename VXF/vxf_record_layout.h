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

// Bytes of one field element, and of the layout's fixed part.
UInt32 vxfFieldBytes(VXFFieldKind kind);
UInt32 vxfRecordLayoutBytes(const VXFRecordLayout& layout);
// Values the layout takes: one per field element, arrays flattened.
UInt32 vxfRecordLayoutValueCount(const VXFRecordLayout& layout);
// Writes the fixed part from values (vxfRecordLayoutValueCount of them).
void vxfWriteRecordFields(VXByteWriter& writer, const VXFRecordLayout& layout, const UInt32* values);
// The field's defaults into values, arrays flattened.
void vxfRecordLayoutDefaults(const VXFRecordLayout& layout, UInt32* values);
