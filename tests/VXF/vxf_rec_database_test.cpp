#include "VXF/vxf_rec_database.h"

#include <gtest/gtest.h>

#include "KOR/vx_record_database.h"
#include "support/storage_fixture.h"

namespace {

const UInt32 kCreator = vxFourCC("Qzmt");
const UInt32 kType = vxFourCC("SAVE");

class CountedRecordDatabase : public CVXRecordDatabase {
 public:
  // The counter belongs to the test and must outlive this object, because the destructor still
  // writes to it.
  explicit CountedRecordDatabase(int* deleted) : m_deleted(deleted) {}
  ~CountedRecordDatabase() override { ++*m_deleted; }
  VXStatus create(const char*, UInt32, UInt32) override { return 0; }
  // The answer depends on anyName, so a result of 1 shows that the flag reached the core.
  VXStatus open(const char*, UInt32, UInt32, bool anyName) override { return anyName ? 1 : 0; }
  VXStatus save() override { return 0; }
  VXStatus close() override { return 0; }
  VXStatus remove() override { return 0; }
  UInt16 numRecords() override { return 3; }
  UInt8* recordData(UInt16) override { return nullptr; }
  UInt16 recordSize(UInt16) override { return 0; }
  UInt8* newRecord(UInt32, UInt16*) override { return nullptr; }
  VXStatus releaseRecord(UInt16) override { return 0; }
  CVXCoreDatabase* core() override { return nullptr; }
  int* m_deleted;
};

}  // namespace

TEST(CVXFRecDatabase, ForwardsAndDeletesItsCoreDatabaseOnce) {
  int deleted = 0;
  {
    CVXFRecDatabase db(new CountedRecordDatabase(&deleted));
    EXPECT_EQ(db.open("x", kCreator, kType, true), 1);
    EXPECT_EQ(db.numRecords(), 3);
  }
  EXPECT_EQ(deleted, 1);
  // With a null core, counts come back as 0 and status calls as vxErrFailed.
  CVXFRecDatabase none(nullptr);
  EXPECT_EQ(none.numRecords(), 0);
  EXPECT_EQ(none.save(), vxErrFailed);
}

TEST(CVXFRecDatabase, RecordsRoundTripThroughAFile) {
  vxStorageAppDir();
  {
    CVXFRecDatabase db;
    ASSERT_EQ(db.create("saves", kCreator, kType), vxErrNone);
    ASSERT_EQ(db.open("saves", kCreator, kType, false), vxErrNone);
    // 99 is no valid answer here, so the later 0 must have been written by newRecord.
    UInt16 index = 99;
    UInt8* record = db.newRecord(6, &index);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(db.putU16(record, 0, 0xBEEF), vxErrNone);
    // The 16-bit value takes bytes 0 and 1, so the 32-bit one starts at 2 and ends exactly at the
    // record's 6 bytes.
    EXPECT_EQ(db.putU32(record, 2, 0xCAFEF00Du), vxErrNone);
    EXPECT_EQ(db.releaseRecord(index), vxErrNone);
    EXPECT_EQ(db.save(), vxErrNone);
    EXPECT_EQ(db.close(), vxErrNone);
  }
  CVXFRecDatabase db;
  char name[32] = {};
  EXPECT_EQ(db.findDatabase(kCreator, kType, true, name), vxErrNone);
  EXPECT_STREQ(name, "saves");
  ASSERT_EQ(db.open("saves", kCreator, kType, false), vxErrNone);
  EXPECT_EQ(db.numRecords(), 1);
  EXPECT_EQ(db.recordSize(0), 6);
  const UInt8* record = db.recordData(0);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(db.getU16(record, 0), 0xBEEF);
  EXPECT_EQ(db.getU32(record, 2), 0xCAFEF00Du);
  EXPECT_EQ(db.close(), vxErrNone);
  EXPECT_EQ(db.remove(), db.remove()) << "removing twice is the core's answer both times";
}
