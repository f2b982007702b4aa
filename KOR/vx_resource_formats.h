// The byte layouts of the resources the resource manager itself reads: the
// override table (vRIL), the display-profile list (vGML), the string-table
// header (vSTH), the string tables (vSTB) and the default layout table
// (vSCA). Readers and writers sit side by side so the manager and the
// resource compiler share one definition of each layout. Every field is
// big-endian. A reader never looks past the bytes it is given: a record that
// runs short gives vxErrStreamShort, one whose counts or strides contradict
// each other vxErrNotFound, and nothing of a bad table is taken.
#pragma once

#include <string>
#include <vector>

#include "KOR/vx_byte_writer.h"
#include "KOR/vx_types.h"

// One record of vRIL id 1: within (profile, language), lookups of (type, id)
// are redirected to replacement. Profile 0 and language 0 match any.
struct VXOverrideRecord {
  Int16 profile = 0;
  UInt32 type = 0;
  Int16 language = 0;
  UInt16 id = 0;
  UInt16 replacement = 0;
};

// The bytes of a record that are read; a table may use a longer stride.
constexpr UInt16 vxOverrideRecordSize = 12;

VXStatus vxReadOverrideTable(const UInt8* data, UInt32 size, std::vector<VXOverrideRecord>& out);
void vxWriteOverrideTable(VXByteWriter& w, const std::vector<VXOverrideRecord>& records);

// vGML id 0: one display-profile id per 10-byte record.
constexpr UInt16 vxProfileListRecordSize = 10;
VXStatus vxReadProfileList(const UInt8* data, UInt32 size, std::vector<Int16>& out);
void vxWriteProfileList(VXByteWriter& w, const std::vector<Int16>& profiles);

// vSTH id 0: one entry per set of tableCount string tables, numbered from
// firstTable, for one language and display profile (0 = any).
struct VXStringTableEntry {
  UInt16 language = 0;
  UInt8 profile = 0;
  UInt16 firstTable = 0;
};
struct VXStringTableHeader {
  UInt16 tableCount = 0;
  std::vector<VXStringTableEntry> entries;
};
// A header with no tables gives vxErrNotFound: string ids are spread over
// the tables by their remainder, so there would be nothing to divide by.
VXStatus vxReadStringTableHeader(const UInt8* data, UInt32 size, VXStringTableHeader& out);
void vxWriteStringTableHeader(VXByteWriter& w, const VXStringTableHeader& header);

// The most strings one vSTB can hold (its count is a byte) and the most
// bytes (its offsets are 16-bit).
constexpr UInt32 vxStringTableMaxStrings = 255;
constexpr UInt32 vxStringTableMaxBytes = 65535;

// Finds string id in one vSTB. 0 with text and length set (the text is not
// terminated in the table); vxErrNotFound when the table has no such id;
// vxErrStreamShort when the table or the found text runs past size.
VXStatus vxFindTableString(const UInt8* data, UInt32 size, UInt16 id, const UInt8** text,
                           UInt16* length);

struct VXTableString {
  UInt16 id = 0;
  std::string text;
};
// Writes one vSTB from strings in any order (they are stored sorted by id).
// vxErrFull when they do not fit the layout's byte count or 16-bit offsets,
// vxErrBadIndex when an id appears twice.
VXStatus vxWriteStringTable(VXByteWriter& w, std::vector<VXTableString> strings);

// vSCA: size / 2 big-endian values; an odd last byte is not a value.
void vxReadScaleTable(const UInt8* data, UInt32 size, std::vector<UInt16>& out);
void vxWriteScaleTable(VXByteWriter& w, const std::vector<UInt16>& values);
