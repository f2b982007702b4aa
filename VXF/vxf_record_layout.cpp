/*
 * Sizes, fills and writes the fixed part of a record from its field table. Values travel as a flat
 * array of UInt32, one per array element, in the same order in all functions, so an array filled
 * with the defaults can be changed in places and then written.
 */
#include "VXF/vxf_record_layout.h"

#include "KOR/vx_byte_writer.h"

UInt32 vxfFieldBytes(VXFFieldKind kind) {
  switch (kind) {
    case vxfFieldU8:
    case vxfFieldRowCount:
      return 1;
    case vxfFieldU32:
      return 4;
    case vxfFieldColour:
      return 3;
    // Every kind not listed above takes two bytes, so a new kind of another size needs its own
    // case.
    default:
      return 2;
  }
}

UInt32 vxfRecordLayoutBytes(const VXFRecordLayout& layout) {
  UInt32 bytes = 0;
  // The box colour fields come to 1 + 3 + 1 + 3 = 8 bytes but only 4 values.
  for (UInt16 i = 0; i < layout.fieldCount; ++i) bytes += vxfFieldBytes(layout.fields[i].kind) * layout.fields[i].count;
  return bytes;
}

UInt32 vxfRecordLayoutValueCount(const VXFRecordLayout& layout) {
  UInt32 count = 0;
  for (UInt16 i = 0; i < layout.fieldCount; ++i) count += layout.fields[i].count;
  return count;
}

void vxfRecordLayoutDefaults(const VXFRecordLayout& layout, UInt32* values) {
  for (UInt16 i = 0; i < layout.fieldCount; ++i)
    for (UInt8 k = 0; k < layout.fields[i].count; ++k) *values++ = layout.fields[i].fallback;
}

void vxfWriteRecordFields(VXByteWriter& writer, const VXFRecordLayout& layout, const UInt32* values) {
  for (UInt16 i = 0; i < layout.fieldCount; ++i) {
    const VXFRecordField& field = layout.fields[i];
    for (UInt8 k = 0; k < field.count; ++k) {
      const UInt32 v = *values++;
      switch (vxfFieldBytes(field.kind)) {
        case 1:
          writer.u8(UInt8(v));
          break;
        case 3:
          // Red goes first: 0x112233 is written as 0x11, 0x22, 0x33.
          writer.u8(UInt8(v >> 16));
          writer.u8(UInt8(v >> 8));
          writer.u8(UInt8(v));
          break;
        case 4:
          writer.u32(v);
          break;
        default:
          writer.u16(UInt16(v));
          break;
      }
    }
  }
}
