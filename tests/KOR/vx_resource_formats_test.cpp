/*
 * Pins down the byte layouts of the resource tables from both sides. Writers append to a
 * VXByteWriter whose bytes are compared with literal arrays, and readers get a pointer, a length
 * and an output vector that they refill. Numbers are stored high byte first. The failure cases
 * also fix what a refused call leaves behind, in the output vector or in the writer.
 */
#include "KOR/vx_resource_formats.h"

#include <gtest/gtest.h>

namespace {

typedef std::vector<UInt8> Bytes;

}  // namespace

TEST(VXResourceFormats, WritersProduceTheStoredLayouts) {
  VXByteWriter ril;
  // The header is six bytes, with the count in bytes 2 and 3 and the record stride, 12 here, in
  // bytes 4 and 5. A record is profile, four-byte type, language, id and replacement: 1031 becomes
  // 04 07 and 1000 becomes 03 E8.
  vxWriteOverrideTable(ril, {{3, vxFourCC("vFRM"), 1031, 1000, 0x1234}});
  EXPECT_EQ(ril.data(), (Bytes{0, 0, 0, 1, 0, 12, 0, 3, 'v', 'F', 'R', 'M', 0x04, 0x07, 0x03, 0xE8,
                               0x12, 0x34}));

  VXByteWriter gml;
  // Each profile takes ten bytes, its signed number and then eight zero bytes.
  vxWriteProfileList(gml, {2, -1});
  EXPECT_EQ(gml.data(), (Bytes{0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}));

  VXStringTableHeader h;
  h.tableCount = 2;
  h.entries = {{1033, 0, 100}, {1031, 7, 102}};
  VXByteWriter sth;
  vxWriteStringTableHeader(sth, h);
  EXPECT_EQ(sth.data(), (Bytes{0, 2, 0, 0, 2, 0x04, 0x09, 0, 0, 100, 0x04, 0x07, 7, 0, 102}));

  VXByteWriter stb;
  // Entries are sorted by id, so 2 precedes 9 although it was passed second. Offsets count from
  // the table's start: one count byte plus two six-byte entries puts "ab" at 13 and "xyz" at 15.
  ASSERT_EQ(vxWriteStringTable(stb, {{9, "xyz"}, {2, "ab"}}), 0);
  EXPECT_EQ(stb.data(), (Bytes{2, 0, 2, 0, 13, 0, 2, 0, 9, 0, 15, 0, 3, 'a', 'b', 'x', 'y', 'z'}));

  VXByteWriter sca;
  vxWriteScaleTable(sca, {1, 0xABCD});
  EXPECT_EQ(sca.data(), (Bytes{0, 1, 0xAB, 0xCD}));
}

TEST(VXResourceFormats, ReadersTakeBackWhatTheWritersWrote) {
  // Negative numbers and 65535 show which fields come back signed and which unsigned.
  std::vector<VXOverrideRecord> records = {{0, vxFourCC("vSTR"), 0, 1, 2}, {-4, 7, -1, 65535, 0}};
  VXByteWriter w;
  vxWriteOverrideTable(w, records);
  std::vector<VXOverrideRecord> back;
  ASSERT_EQ(vxReadOverrideTable(w.data().data(), w.size(), back), 0);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].profile, -4);
  EXPECT_EQ(back[1].type, 7u);
  EXPECT_EQ(back[1].language, -1);
  EXPECT_EQ(back[1].id, 65535);
  EXPECT_EQ(back[0].replacement, 2);

  std::vector<UInt16> values;
  // The fifth byte is half a value and is dropped.
  const Bytes sca = {0, 1, 0xAB, 0xCD, 0x77};
  vxReadScaleTable(sca.data(), UInt32(sca.size()), values);
  EXPECT_EQ(values, (std::vector<UInt16>{1, 0xABCD}));
}

TEST(VXResourceFormats, OverrideTablesWithLongerRecordsAreReadByStride) {
  // Record 2 starts at 6 + 14 = 20. The last record needs only its 12 known bytes, so 32 bytes are
  // enough where two full strides would take 34.
  const Bytes table = {0, 0, 0, 2, 0, 14,                                         // header
                       0, 1, 'v', 'M', 'N', 'U', 0, 0, 0, 5, 0, 6, 0xEE, 0xEE,   // record 1
                       0, 2, 'v', 'M', 'N', 'U', 0, 0, 0, 7, 0, 8};              // record 2, short tail
  std::vector<VXOverrideRecord> out;
  ASSERT_EQ(vxReadOverrideTable(table.data(), UInt32(table.size()), out), 0);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].profile, 2);
  EXPECT_EQ(out[1].replacement, 8);
}

TEST(VXResourceFormats, MalformedOverrideTablesGiveAStatusAndNoRecords) {
  struct Case {
    Bytes bytes;
    VXStatus status;
  } cases[] = {
      {{}, vxErrStreamShort},
      {{0, 0, 0, 1}, vxErrStreamShort},                              // header cut short
      {{0, 0, 0, 1, 0, 12, 0, 1, 'v'}, vxErrStreamShort},            // record cut short
      {{0, 0, 0, 2, 0, 12, 0, 1, 'v', 'F', 'R', 'M', 0, 0, 0, 1, 0, 2}, vxErrStreamShort},
      {{0, 0, 0, 1, 0, 4, 0, 1, 'v', 'F', 'R', 'M', 0, 0, 0, 1, 0, 2}, vxErrNotFound},  // stride
      {{0, 0, 0x7F, 0xFF, 0x7F, 0xFF}, vxErrStreamShort},            // huge count and stride
  };
  for (const Case& c : cases) {
    // Starting with one record proves that a failing read clears the vector.
    std::vector<VXOverrideRecord> out(1);
    EXPECT_EQ(vxReadOverrideTable(c.bytes.data(), UInt32(c.bytes.size()), out), c.status)
        << c.bytes.size() << " bytes";
    EXPECT_TRUE(out.empty());
  }
  // A count of 0 or below means no records, whatever follows.
  const Bytes none = {0, 0, 0xFF, 0xFF, 0, 0};
  std::vector<VXOverrideRecord> out;
  EXPECT_EQ(vxReadOverrideTable(none.data(), UInt32(none.size()), out), 0);
  EXPECT_TRUE(out.empty());
}

TEST(VXResourceFormats, ProfileListTakesWholeRecordsAndReportsATornOne) {
  const Bytes list = {0, 5, 1, 1, 1, 1, 1, 1, 1, 1, 0, 6, 2};
  std::vector<Int16> out;
  EXPECT_EQ(vxReadProfileList(list.data(), 10, out), 0);
  EXPECT_EQ(out, (std::vector<Int16>{5}));
  // Unlike a torn override table, the whole records before the tear are kept, and they replace the
  // old contents instead of adding to them.
  EXPECT_EQ(vxReadProfileList(list.data(), UInt32(list.size()), out), vxErrStreamShort);
  EXPECT_EQ(out, (std::vector<Int16>{5}));
  EXPECT_EQ(vxReadProfileList(list.data(), 4, out), vxErrStreamShort);
  EXPECT_TRUE(out.empty());
}

TEST(VXResourceFormats, StringTableWriterRefusesWhatTheLayoutCannotHold) {
  VXByteWriter w;
  EXPECT_EQ(vxWriteStringTable(w, {{1, "a"}, {1, "b"}}), vxErrBadIndex);
  std::vector<VXTableString> many;
  // The count is a single byte, so 255 strings are the limit.
  for (UInt16 i = 0; i < 256; ++i) many.push_back({i, "x"});
  EXPECT_EQ(vxWriteStringTable(w, many), vxErrFull);
  EXPECT_EQ(vxWriteStringTable(w, {{1, std::string(65535, 'x')}}), vxErrFull);
  EXPECT_EQ(w.size(), 0u);
  // One string costs 1 + 6 = 7 bytes before its text, so this table is exactly 65535 bytes long.
  EXPECT_EQ(vxWriteStringTable(w, {{1, std::string(65535 - 7, 'x')}}), 0);
  const UInt8* text = nullptr;
  UInt16 length = 0;
  EXPECT_EQ(vxFindTableString(w.data().data(), w.size(), 1, &text, &length), 0);
  EXPECT_EQ(length, 65535 - 7);
}
