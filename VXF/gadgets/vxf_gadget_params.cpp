/*
 * Turns the 22-byte header of a gadget record into creation parameters and back into bytes.
 * Reading has two stages: the stored fields are first copied raw, then each axis is resolved
 * against the handler's extent and the layout table into either a fixed position or an anchor with
 * an offset. Size fields go through a separate resolver with its own unit bits. The raw reader and
 * the writer must keep the same field order.
 */
#include "VXF/gadgets/vxf_gadget_params.h"

#include "KOR/vx_byte_reader.h"
#include "KOR/vx_byte_writer.h"
#include "VXF/vxf_layout_table.h"

VXFGadgetParams vxfMakeGadgetParams(UInt16 padding, UInt16 focusColour, UInt8 focusAlpha) {
  // Value-initialised: every field without a default of its own is zero.
  VXFGadgetParams params = VXFGadgetParams();
  params.hAnchor = vxfClearedAnchor();
  params.vAnchor = vxfClearedAnchor();
  params.padding = padding;
  params.focusColour = focusColour;
  params.focusAlpha = focusAlpha;
  // Zero could be a real gadget id, so an absent link is 0xFFFF and the zeroed array has to be
  // overwritten.
  for (UInt16& link : params.links) link = 0xFFFF;
  return params;
}

Int16 vxfLayoutValue(const LayoutTable* table, UInt32 index) {
  return table ? table->at(index) : 0;
}

namespace {

// extent * value / 100 in 32 bits, truncating toward zero as C++ does.
Int16 percentOf(Int32 extent, Int32 value) { return Int16(extent * value / 100); }

// One axis of the header: flags, anchor id, value.
void decodeAxis(UInt8 flags, UInt16 anchorId, UInt16 value, Int16 extent, const LayoutTable* table,
                bool vertical, VXFAnchor* anchor) {
  // With an extent of 240, unit 0x40 and value 50 give 120; unit 0x20 first looks the 50 up as a
  // table index and takes that entry as the percentage.
  const UInt8 unit = flags & 0x60;
  Int16 amount;
  if (unit == 0x40) {
    amount = percentOf(extent, value);
  } else if (unit == 0x20) {
    amount = percentOf(extent, vxfLayoutValue(table, value));
  } else if (!(flags & 0x80) && (value & 0xFFF0) == 0xFFF0) {
    // Special positions of an axis that is not anchored: the middle or the
    // far end of the handler.
    const UInt16 nibble = value & 0x0F;
    if (nibble == 1) {
      // 0xFFF1 on an extent of 240 gives 120. The far-end code differs by axis, so 0xFFF2 on the
      // vertical axis falls through to 0.
      amount = Int16(extent / 2);
    } else if (nibble == (vertical ? 4 : 2)) {
      amount = extent;
    } else {
      amount = 0;
    }
  } else {
    amount = vxfLayoutValue(table, value);
  }
  if (flags & 0x80) {
    anchor->anchored = 1;
    anchor->mode = flags & 7;
    anchor->position = 0;
    anchor->anchorId = anchorId;
    anchor->offset = amount;
  } else {
    // The anchor id, mode and offset keep their earlier values here, so params should start out
    // cleared.
    anchor->anchored = 0;
    anchor->position = amount;
  }
}

}  // namespace

bool vxfReadGadgetRecordHeader(VXByteReader& reader, VXFGadgetRecordHeader* header) {
  // Checking all 22 bytes first means a short record fails before any field is stored.
  if (!reader.has(vxfGadgetHeaderSize)) return false;
  header->id = reader.u16();
  header->type = reader.u8();
  header->hFlags = reader.u8();
  header->hAnchorId = reader.u16();
  header->hValue = reader.u16();
  header->vFlags = reader.u8();
  header->vAnchorId = reader.u16();
  header->vValue = reader.u16();
  header->alignment = reader.u8();
  for (UInt16& link : header->links) link = reader.u16();
  return reader.ok();
}

void vxfWriteGadgetRecordHeader(VXByteWriter& writer, const VXFGadgetRecordHeader& header) {
  writer.u16(header.id);
  writer.u8(header.type);
  writer.u8(header.hFlags);
  writer.u16(header.hAnchorId);
  writer.u16(header.hValue);
  writer.u8(header.vFlags);
  writer.u16(header.vAnchorId);
  writer.u16(header.vValue);
  writer.u8(header.alignment);
  for (UInt16 link : header.links) writer.u16(link);
}

bool vxfReadGadgetHeader(VXByteReader& reader, const VXFRecordScale& scale, VXFGadgetParams* params) {
  VXFGadgetRecordHeader h;
  if (!vxfReadGadgetRecordHeader(reader, &h)) return false;
  params->id = h.id;
  params->type = h.type;
  decodeAxis(h.hFlags, h.hAnchorId, h.hValue, scale.width, scale.table, false, &params->hAnchor);
  decodeAxis(h.vFlags, h.vAnchorId, h.vValue, scale.height, scale.table, true, &params->vAnchor);
  // Any other stored alignment falls back to 0.
  params->alignment = (h.alignment == 1 || h.alignment == 2) ? h.alignment : 0;
  for (int i = 0; i < 4; ++i) params->links[i] = h.links[i];
  return true;
}

UInt16 vxfResolveGadgetSize(UInt16 value, UInt8 flags, Int16 extent, const LayoutTable* table,
                            bool wideUnits) {
  // Tested before the units, since a percentage would turn the automatic marker into an ordinary
  // size.
  if (value == 0xFFFF) return value;
  // The mask matters: flags 0x11 mean a table percentage with wide units, but mask to 0x10, a
  // direct percentage, without them.
  const UInt8 unit = flags & (wideUnits ? 0x1F : 0x18);
  if (unit == 0x10) return UInt16(percentOf(extent, value));
  if (unit == (wideUnits ? 0x11 : 0x08)) {
    return UInt16(percentOf(extent, vxfLayoutValue(table, value)));
  }
  return UInt16(vxfLayoutValue(table, value));
}

UInt16 vxfGadgetRecordLength(UInt32 type) {
  static const UInt16 kLengths[17] = {0, 49, 31, 30, 45, 47, 0, 29, 41, 58, 37, 55, 0, 50, 0, 29, 54};
  return type < 17 ? kLengths[type] : 0;
}
