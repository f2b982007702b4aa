/*
 * Checks the record database against the bytes of its .pdb file: create, open, add records, close,
 * then read the file or open it again. The file holds a 78-byte header, an 8-byte entry per
 * record, a 2-byte gap and the record data. Entries store offsets but no sizes, so a size is the
 * distance to the next offset or to the end of the file. A hand-written file checks the reader
 * apart from the writer.
 */
#include "KOR/vx_record_database.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "KOR/vx_byte_writer.h"
#include "support/storage_fixture.h"

namespace {

const UInt32 kCreator = vxFourCC("Qzmt");
const UInt32 kType = vxFourCC("DATA");

}  // namespace

TEST(CVXRecordDatabase, CreateWritesEightyBytesAndOneRecordSavesAsSpecified) {
  std::string dir = vxStorageAppDir();
  std::unique_ptr<CVXRecordDatabase> db(vxNewRecordDatabase());
  ASSERT_EQ(db->create("Recs", kCreator, kType), vxErrNone);
  std::vector<UInt8> file = vxStorageReadFile(dir + "/Recs.pdb");
  ASSERT_EQ(file.size(), 80u);
  EXPECT_EQ(file[33], 8) << "attributes of a record database";
  // Creating leaves the database closed, so it must be opened before records can be added.
  ASSERT_EQ(db->open("Recs", kCreator, kType, false), vxErrNone);
  EXPECT_EQ(db->numRecords(), 0);
  UInt16 index = 99;
  UInt8* data = db->newRecord(5, &index);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(index, 0);
  // The caller fills the record through the returned pointer, and close writes it to the file.
  std::memcpy(data, "hello", 5);
  ASSERT_EQ(db->close(), vxErrNone);

  file = vxStorageReadFile(dir + "/Recs.pdb");
  ASSERT_EQ(file.size(), 78u + 8 + 2 + 5);
  EXPECT_EQ(file[77], 1) << "numRecords";
  EXPECT_EQ((std::vector<UInt8>(file.begin() + 78, file.begin() + 88)),
            (std::vector<UInt8>{0, 0, 0, 88, 0, 0, 0, 0, 0, 0}))
      << "entry: offset 88, attribute 0, unique id 0; then the gap";
  EXPECT_EQ(std::memcmp(&file[88], "hello", 5), 0);

  ASSERT_EQ(db->open("Recs", kCreator, kType, false), vxErrNone);
  ASSERT_EQ(db->numRecords(), 1);
  EXPECT_EQ(db->recordSize(0), 5);
  EXPECT_EQ(std::memcmp(db->recordData(0), "hello", 5), 0);
  EXPECT_EQ(db->recordData(1), nullptr);
  EXPECT_EQ(db->recordSize(1), 0);
  EXPECT_EQ(db->open("Recs", kCreator, kType, false), vxErrNoDatabase) << "already open";
  EXPECT_EQ(db->remove(), vxErrNone);
  EXPECT_FALSE(vxStorageFileExists(dir + "/Recs.pdb"));
  // Removing has already closed the database, so there is nothing left to close.
  EXPECT_EQ(db->close(), vxErrFailed);
}

TEST(CVXRecordDatabase, SizesComeFromOffsetsAndRecordSizeIsSixteenBits) {
  vxStorageAppDir();
  std::unique_ptr<CVXRecordDatabase> db(vxNewRecordDatabase());
  ASSERT_EQ(db->create("Big", kCreator, kType), vxErrNone);
  ASSERT_EQ(db->open("Big", kCreator, kType, false), vxErrNone);
  UInt16 index = 0;
  ASSERT_NE(db->newRecord(70000, &index), nullptr);
  ASSERT_NE(db->newRecord(0, &index), nullptr) << "an empty record is allowed";
  EXPECT_EQ(index, 1);
  // The last byte of the record, beyond what the 16-bit size can tell, must survive the round
  // trip.
  db->recordData(0)[69999] = 0x5A;
  ASSERT_EQ(db->close(), vxErrNone);
  ASSERT_EQ(db->open("Big", kCreator, kType, false), vxErrNone);
  ASSERT_EQ(db->numRecords(), 2);
  EXPECT_EQ(db->recordSize(0), 4464) << "70000 modulo 65536";
  EXPECT_EQ(db->recordData(0)[69999], 0x5A);
  EXPECT_EQ(db->recordSize(1), 0);
  // An empty record still has a non-null pointer, unlike an index out of range.
  EXPECT_NE(db->recordData(1), nullptr);
}

TEST(CVXRecordDatabase, RecordsAreReadFromTheirOffsets) {
  std::string dir = vxStorageAppDir();
  // Another writer may leave bytes (an application-info block) between the
  // gap and the first record; the offsets say where each record lies.
  VXByteWriter w;
  char name[32] = "Gappy";
  // The header fields add up to 78 bytes: 32 for the name, 2 + 2 + 24, 4 + 4 for type and creator,
  // 8, and 2 for the count.
  w.bytes(name, 32);
  w.u16(8);
  w.u16(1);
  w.zeros(24);
  w.u32(kType);
  w.u32(kCreator);
  w.zeros(8);
  w.u16(2);
  // Record 0 runs from 100 to 103, three bytes; record 1 runs from 103 to the end at 105, two
  // bytes.
  w.u32(100);
  // A nonzero attribute shares the entry with the offset and must not disturb it.
  w.u8(0x40);
  w.zeros(3);
  w.u32(103);
  w.u8(0);
  w.zeros(3);
  w.zeros(2);
  // Header, two entries and gap end at 96, so this adds four bytes of filler.
  w.zeros(100 - w.size());
  w.bytes("abcXY", 5);
  vxStorageWriteFile(dir + "/Gappy.pdb", w.take());
  std::unique_ptr<CVXRecordDatabase> db(vxNewRecordDatabase());
  ASSERT_EQ(db->open("Gappy", kCreator, kType, false), vxErrNone);
  ASSERT_EQ(db->numRecords(), 2);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(db->recordData(0)), db->recordSize(0)), "abc");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(db->recordData(1)), db->recordSize(1)), "XY");

  // An offset past the end of the file is an inconsistent table.
  std::vector<UInt8> file = vxStorageReadFile(dir + "/Gappy.pdb");
  // The second entry's big-endian offset lies at 86 to 89. Changing byte 88 turns 103 (0x67) into
  // 0x1067, or 4199, in a file of 105 bytes.
  file[78 + 8 + 2] = 0x10;
  vxStorageWriteFile(dir + "/Gappy.pdb", file);
  std::unique_ptr<CVXRecordDatabase> bad(vxNewRecordDatabase());
  EXPECT_EQ(bad->open("Gappy", kCreator, kType, false), vxErrFailed);
  EXPECT_EQ(bad->numRecords(), 0);
  EXPECT_EQ(bad->save(), vxErrFailed);
}
