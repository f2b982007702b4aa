/*
 * Converts override tables, profile lists, string tables with their headers, and scale tables
 * between stored bytes and memory. Each table is written in the layout its reader expects. String
 * lookup works on the raw bytes and relies on the ascending id order that the string table writer
 * sets up.
 */
#include "KOR/vx_resource_formats.h"

#include <algorithm>

#include "KOR/vx_byte_reader.h"

VXStatus vxReadOverrideTable(const UInt8* data, UInt32 size, std::vector<VXOverrideRecord>& out) {
  out.clear();
  VXByteReader r(data, size);
  r.skip(2);
  Int16 count = r.i16();
  Int16 stride = r.i16();
  if (r.failed()) return r.status();
  if (count <= 0) return 0;
  if (stride < Int16(vxOverrideRecordSize)) return vxErrNotFound;
  std::vector<VXOverrideRecord> records;
  records.reserve(size_t(count));
  for (Int32 i = 0; i < count; ++i) {
    VXByteReader rec = r;
    // Each record is read through its own copy of the reader, placed by the stored stride. With a
    // stride of 14, record 2 starts at 6 + 28 = 34, and bytes beyond the known fields are skipped.
    if (!rec.seek(6 + UInt32(i) * UInt32(stride))) return vxErrStreamShort;
    VXOverrideRecord o;
    o.profile = rec.i16();
    o.type = rec.u32();
    o.language = rec.i16();
    o.id = rec.u16();
    o.replacement = rec.u16();
    if (rec.failed()) return rec.status();
    records.push_back(o);
  }
  // Records are handed over only when all of them were read; after an error out stays empty.
  out.swap(records);
  return 0;
}

void vxWriteOverrideTable(VXByteWriter& w, const std::vector<VXOverrideRecord>& records) {
  w.u16(0);
  // The reader takes this as a signed count and treats 0 or less as empty, so a table can hold at
  // most 32767 records.
  w.i16(Int16(records.size()));
  w.u16(vxOverrideRecordSize);
  for (const VXOverrideRecord& o : records) {
    w.i16(o.profile);
    w.u32(o.type);
    w.i16(o.language);
    w.u16(o.id);
    w.u16(o.replacement);
  }
}

VXStatus vxReadProfileList(const UInt8* data, UInt32 size, std::vector<Int16>& out) {
  out.clear();
  VXByteReader r(data, size);
  for (UInt32 i = 0; i < size / vxProfileListRecordSize; ++i) {
    out.push_back(r.i16());
    r.skip(vxProfileListRecordSize - 2);
  }
  // The whole records count; a torn last one is reported but not taken.
  return size % vxProfileListRecordSize ? VXStatus(vxErrStreamShort) : VXStatus(0);
}

void vxWriteProfileList(VXByteWriter& w, const std::vector<Int16>& profiles) {
  for (Int16 p : profiles) {
    w.i16(p);
    w.zeros(vxProfileListRecordSize - 2);
  }
}

VXStatus vxReadStringTableHeader(const UInt8* data, UInt32 size, VXStringTableHeader& out) {
  out = VXStringTableHeader();
  VXByteReader r(data, size);
  UInt16 tables = r.u16();
  r.skip(1);
  UInt16 count = r.u16();
  if (r.failed()) return r.status();
  if (tables == 0) return vxErrNotFound;
  // An entry takes 2 + 1 + 2 bytes. Checking before the resize keeps a bad count from allocating
  // entries the data can't fill.
  if (!r.has(5u * count)) return vxErrStreamShort;
  out.tableCount = tables;
  out.entries.resize(count);
  for (VXStringTableEntry& e : out.entries) {
    e.language = r.u16();
    e.profile = r.u8();
    e.firstTable = r.u16();
  }
  return 0;
}

void vxWriteStringTableHeader(VXByteWriter& w, const VXStringTableHeader& header) {
  w.u16(header.tableCount);
  w.u8(0);
  w.u16(UInt16(header.entries.size()));
  for (const VXStringTableEntry& e : header.entries) {
    w.u16(e.language);
    w.u8(e.profile);
    w.u16(e.firstTable);
  }
}

namespace {

// Entry i of a vSTB whose entry block is known to be present.
struct TableEntry {
  UInt16 id, offset, length;
};
TableEntry tableEntry(const UInt8* data, Int32 i) {
  const UInt8* p = data + 1 + 6 * i;
  return TableEntry{UInt16(p[0] << 8 | p[1]), UInt16(p[2] << 8 | p[3]), UInt16(p[4] << 8 | p[5])};
}

}  // namespace

VXStatus vxFindTableString(const UInt8* data, UInt32 size, UInt16 id, const UInt8** text,
                           UInt16* length) {
  if (!data || size < 1) return vxErrStreamShort;
  Int32 count = data[0];
  // A count byte and six bytes per entry: 3 strings need 19 bytes before any text.
  if (size < 1 + 6u * UInt32(count)) return vxErrStreamShort;
  // Halve the sorted entries while more than a few remain, then walk them.
  Int32 lo = 0, hi = count - 1, found = -1;
  while (found < 0 && hi > lo + 5) {
    // Both ends stay inclusive. A gap above 5 puts mid strictly between them, so every pass
    // shrinks the range; lo 0 and hi 19 give mid 9.
    Int32 mid = (lo + hi) / 2;
    UInt16 midId = tableEntry(data, mid).id;
    if (midId == id) found = mid;
    else if (id < midId) hi = mid;
    else lo = mid;
  }
  for (Int32 i = lo; found < 0 && i <= hi; ++i)
    if (tableEntry(data, i).id == id) found = i;
  if (found < 0) return vxErrNotFound;
  TableEntry e = tableEntry(data, found);
  // Offsets count from the start of the table. The sum is made in 32 bits, so 60000 + 10000 can't
  // wrap past the check.
  if (UInt32(e.offset) + e.length > size) return vxErrStreamShort;
  *text = data + e.offset;
  *length = e.length;
  return 0;
}

VXStatus vxWriteStringTable(VXByteWriter& w, std::vector<VXTableString> strings) {
  // Sorts the function's own copy, leaving the caller's order alone. Equal ids become neighbours,
  // which the next loop relies on.
  std::stable_sort(strings.begin(), strings.end(),
                   [](const VXTableString& a, const VXTableString& b) { return a.id < b.id; });
  for (size_t i = 1; i < strings.size(); ++i)
    if (strings[i].id == strings[i - 1].id) return vxErrBadIndex;
  if (strings.size() > vxStringTableMaxStrings) return vxErrFull;
  // Text starts behind the entries: 2 strings give 1 + 12 = 13, so texts of 3 and 4 bytes begin at
  // 13 and 16.
  UInt32 offset = 1 + 6 * UInt32(strings.size());
  UInt32 total = offset;
  for (const VXTableString& s : strings) total += UInt32(s.text.size());
  if (total > vxStringTableMaxBytes) return vxErrFull;
  // All checks come before this first write, so a refused table leaves w untouched.
  w.u8(UInt8(strings.size()));
  for (const VXTableString& s : strings) {
    w.u16(s.id);
    w.u16(UInt16(offset));
    w.u16(UInt16(s.text.size()));
    offset += UInt32(s.text.size());
  }
  // Texts lie back to back with no terminator added, so a reader needs the stored length.
  for (const VXTableString& s : strings) w.bytes(s.text.data(), UInt32(s.text.size()));
  return 0;
}

void vxReadScaleTable(const UInt8* data, UInt32 size, std::vector<UInt16>& out) {
  VXByteReader r(data, size);
  // An odd last byte is ignored: 5 bytes give 2 values.
  out.resize(size / 2);
  for (UInt16& v : out) v = r.u16();
}

void vxWriteScaleTable(VXByteWriter& w, const std::vector<UInt16>& values) {
  for (UInt16 v : values) w.u16(v);
}
