/*
 * These tests check the resource-database view at both of its ends. A recording core shows which
 * arguments arrive, that statuses and sizes come back unchanged and that the core is deleted with
 * the view. The default core then stores one resource in a file, and other views find it by
 * creator and type, open it and read its fields. The field accessors work on plain byte buffers as
 * well, with numbers in big-endian order.
 */
#include "VXF/vxf_rsrc_database.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "KOR/vx_core_database.h"
#include "KOR/vx_resource_database.h"
#include "support/storage_fixture.h"

namespace {

const UInt32 kCreator = vxFourCC("VxED");
const UInt32 kType = vxFourCC("DICT");

// A core database that records how it was opened and when it goes.
class RecordingResourceDatabase : public CVXResourceDatabase {
 public:
  explicit RecordingResourceDatabase(int* deleted) : m_deleted(deleted) {}
  ~RecordingResourceDatabase() override { ++*m_deleted; }
  VXStatus create(const char*, UInt32, UInt32) override { return 0; }
  // The core takes lazy before anyName. The returned status is an unusual one, so the test can
  // recognise it on the other side of the view.
  VXStatus open(const char* name, UInt32, UInt32, bool lazy, bool anyName) override {
    m_name = name;
    m_lazy = lazy;
    m_anyName = anyName;
    return vxErrNoVariant;
  }
  VXStatus save() override { return 0; }
  VXStatus close() override { return vxErrNoDatabase; }
  VXStatus remove() override { return 0; }
  VXStatus addResource(UInt32, UInt16, UInt32, const void*) override { return 0; }
  VXStatus resizeResource(UInt32, UInt16, UInt32) override { return 0; }
  VXStatus removeResource(UInt32, UInt16) override { return vxErrNotFound; }
  const UInt8* getResource(UInt32, UInt16) override { return nullptr; }
  UInt32 readResource(UInt32, UInt16, UInt32, void*) override { return 0; }
  // 70000 is above 65535, so a view that passed the size through 16 bits would return 4464
  // instead.
  UInt32 resourceSize(UInt32, UInt16) override { return 70000; }
  VXStatus releaseResource(UInt32, UInt16) override { return 0; }
  VXStatus loadResource(UInt32, UInt16) override { return 0; }
  VXStatus unloadResource(UInt32, UInt16) override { return 0; }
  VXStatus loadAll(UInt32, UInt32) override { return 0; }
  VXStatus freeAll() override { return 0; }
  UInt32 dataSize(UInt32, UInt16) override { return 0; }
  UInt16 numResources() override { return 0; }
  bool resourceInfo(UInt16, UInt32*, UInt16*) override { return false; }
  CVXCoreDatabase* core() override { return nullptr; }

  std::string m_name;
  // Both flags start as the opposite of what the test expects, so a call that did not arrive would
  // show.
  bool m_lazy = true;
  bool m_anyName = false;
  int* m_deleted;
};

}  // namespace

TEST(CVXFRsrcDatabase, OpenHandsTheFlagsToTheCoreLazyFirst) {
  int deleted = 0;
  {
    // The view owns the core; this plain pointer is only for looking at the recorded values and is
    // dead once the block ends.
    RecordingResourceDatabase* core = new RecordingResourceDatabase(&deleted);
    CVXFRsrcDatabase db(core);
    // The view takes anyName before lazy, the reverse of the core. Here true must arrive as
    // anyName and false as lazy; passing them on in the same order would swap their meaning
    // without a compiler error, since both are bool.
    EXPECT_EQ(db.open("words", kCreator, kType, true, false), vxErrNoVariant);
    EXPECT_EQ(core->m_name, "words");
    EXPECT_FALSE(core->m_lazy);
    EXPECT_TRUE(core->m_anyName);
    EXPECT_EQ(db.close(), vxErrNoDatabase) << "failures pass through";
    EXPECT_EQ(db.removeResource(1, 2), vxErrNotFound);
    EXPECT_EQ(db.resourceSize(1, 2), 70000u) << "sizes are not narrowed";
    // core() returns null in this fake, so the view has nothing to read with and answers 0 before
    // the null buffer matters.
    EXPECT_EQ(db.getU16(nullptr, 0), 0) << "without a field-access object nothing is read";
    EXPECT_EQ(deleted, 0);
  }
  EXPECT_EQ(deleted, 1) << "the core database is deleted exactly once";

  // Without a core the view still answers: vxErrFailed for a status and null for a pointer.
  CVXFRsrcDatabase none(nullptr);
  EXPECT_EQ(none.open("x", kCreator, kType, false, false), vxErrFailed);
  EXPECT_EQ(none.getResource(1, 1), nullptr);
}

TEST(CVXFRsrcDatabase, ResourcesAndFieldsRoundTripThroughAFile) {
  vxStorageAppDir();
  {
    CVXFRsrcDatabase db;
    ASSERT_EQ(db.create("words", kCreator, kType), vxErrNone);
    ASSERT_EQ(db.open("words", kCreator, kType, false, false), vxErrNone);
    // Bytes 0 and 1 form the 16-bit number 1, byte 2 is a letter and byte 3 is one more value. The
    // checks after reopening rely on this layout.
    const UInt8 table[] = {0, 1, 'E', 0x05};
    ASSERT_EQ(db.addResource(vxFourCC("enTE"), 3, sizeof table, table), vxErrNone);
    ASSERT_EQ(db.close(), vxErrNone);
  }
  CVXFRsrcDatabase scan;
  char name[32] = {};
  // True starts the search at the beginning and false continues from the last match. The second
  // call must therefore go to the same object, and it fails because only one database fits.
  EXPECT_EQ(scan.findDatabase(kCreator, kType, true, name), vxErrNone);
  EXPECT_STREQ(name, "words");
  EXPECT_EQ(scan.findDatabase(kCreator, kType, false, name), vxErrFailed) << "only one";

  CVXFRsrcDatabase db;
  // The name and creator match but the type does not, and that alone is enough to refuse the open.
  EXPECT_EQ(db.open("words", kCreator, vxFourCC("PREF"), false, false), vxErrNoDatabase);
  ASSERT_EQ(db.open("words", kCreator, kType, false, false), vxErrNone);
  const UInt8* data = db.getResource(vxFourCC("enTE"), 3);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(db.resourceSize(vxFourCC("enTE"), 3), 4u);
  EXPECT_EQ(db.getU16(data, 0), 1) << "big-endian";
  EXPECT_EQ(db.getU8(data, 2), 'E');
  EXPECT_EQ(db.releaseResource(vxFourCC("enTE"), 3), vxErrFailed) << "the core keeps no locks to release";
  // The type exists but id 4 does not, so the answer is null and no neighbouring resource.
  EXPECT_EQ(db.getResource(vxFourCC("enTE"), 4), nullptr);

  // The field accessors on a caller's buffer.
  UInt8 buffer[16] = {};
  EXPECT_EQ(db.putU32(buffer, 0, 0x01020304u), vxErrNone);
  // Big-endian puts the highest byte first: 0x01020304 is stored as 1, 2, 3, 4.
  EXPECT_EQ(buffer[0], 1);
  EXPECT_EQ(buffer[3], 4);
  // Eight bytes from offset 4 fill 4 to 11, so the copy below can start at 12 without overlapping.
  EXPECT_EQ(db.putU64(buffer, 4, 0x1122334455667788ull), vxErrNone);
  EXPECT_EQ(db.getU64(buffer, 4), 0x1122334455667788ull);
  EXPECT_EQ(db.getU32(buffer, 0), 0x01020304u);
  const UInt8 source[] = {9, 8, 7};
  EXPECT_EQ(db.copyIn(buffer, 12, source, 3), vxErrNone);
  EXPECT_EQ(buffer[12], 9);
  EXPECT_EQ(buffer[14], 7);
  UInt8 out[3] = {};
  EXPECT_EQ(db.copyOut(buffer, 12, out, 3), vxErrNone);
  EXPECT_EQ(std::memcmp(out, source, 3), 0);
  UInt8 back[2] = {};
  // Reads the first two bytes of the number stored at offset 0, which are 1 and 2.
  EXPECT_EQ(db.readBytes(buffer, 0, back, 2), vxErrNone);
  EXPECT_EQ(back[1], 2);
  EXPECT_EQ(db.close(), vxErrNone);
}
