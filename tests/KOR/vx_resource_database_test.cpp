/*
 * Checks the resource database against files built by a separate writer, handMadeFile, so that
 * reader and writer cannot share a mistake unnoticed. The tests create or plant a .pdb file, open
 * it lazily or eagerly, and compare what the database returns or saves with exact bytes. A lazy
 * database is read-only and loads resources on request; an eager one can be changed and is saved
 * on close or destruction. Much of the checking concerns compressed resources, which have a stored
 * form and an inflated form that must not be confused.
 */
#include "KOR/vx_resource_database.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstring>
#include <memory>
#include <string>

#include "KOR/vx_byte_writer.h"
#include "KOR/vx_palm_format.h"
#include "KOR/vx_resource_database_linux.h"
#include "support/storage_fixture.h"

namespace {

const UInt32 kCreator = vxFourCC("Qzmt");
const UInt32 kType = vxFourCC("VRES");

// One resource for handMadeFile. The data goes into the file as given, so a compressed resource
// must be passed in its stored form.
struct HandEntry {
  UInt32 type;
  UInt16 id;
  std::vector<UInt8> data;
};

// A resource database file laid out byte by byte, independent of the code
// under test, so that the reader is checked against the format itself.
std::vector<UInt8> handMadeFile(const char* name, UInt32 type, UInt32 creator,
                                const std::vector<HandEntry>& entries) {
  VXByteWriter w;
  char field[32] = {};
  // At most 31 characters are copied into the zeroed field, which leaves a terminator for a name
  // of any length.
  std::strncpy(field, name, 31);
  w.bytes(field, 32);
  w.u16(9);
  w.u16(1);
  w.zeros(24);
  w.u32(type);
  w.u32(creator);
  w.zeros(8);
  w.u16(UInt16(entries.size()));
  // The data starts after the 78-byte header, ten bytes per entry and the 2-byte gap: with two
  // entries at 78 + 20 + 2 = 100. Each entry moves the offset on by its size, so the data must
  // follow in the same order.
  UInt32 offset = 78 + 10 * UInt32(entries.size()) + 2;
  for (const HandEntry& e : entries) {
    w.u32(e.type);
    w.u16(e.id);
    w.u32(offset);
    offset += UInt32(e.data.size());
  }
  w.zeros(2);
  for (const HandEntry& e : entries) w.bytes(e.data.data(), UInt32(e.data.size()));
  return w.take();
}

// This uses the library's own compressor, so it does not prove the format by itself; the inflation
// test below checks the result with zlib directly.
std::vector<UInt8> compressedForm(const std::vector<UInt8>& plain) {
  std::vector<UInt8> out;
  EXPECT_EQ(vxPalmCompressResource(plain.data(), UInt32(plain.size()), out), vxErrNone);
  return out;
}

// A changed inode number shows that the path now names a newly written file, even when its bytes
// are equal. A failed stat gives 0.
ino_t inodeOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The terminator is not part of the data: "abc" gives three bytes.
std::vector<UInt8> bytesOf(const char* text) { return std::vector<UInt8>(text, text + std::strlen(text)); }

}  // namespace

TEST(CVXResourceDatabase, CreateWritesHeaderAndGapThatOpensEmpty) {
  std::string dir = vxStorageAppDir();
  std::unique_ptr<CVXResourceDatabase> db(vxNewResourceDatabase());
  ASSERT_EQ(db->create("Fresh", kCreator, kType), vxErrNone);
  std::vector<UInt8> file = vxStorageReadFile(dir + "/Fresh.pdb");
  // The 78-byte header and the 2-byte gap, with no entries between them.
  ASSERT_EQ(file.size(), 80u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data())), "Fresh");
  EXPECT_EQ(file[33], 9) << "attributes: resource database with the backup bit";
  EXPECT_EQ(file[35], 1) << "version";
  // The type comes before the creator in the file, though create and open take the creator first.
  EXPECT_EQ(std::memcmp(&file[60], "VRESQzmt", 8), 0);
  for (size_t i = 36; i < 60; ++i) EXPECT_EQ(file[i], 0) << "offset " << i;
  for (size_t i = 68; i < 80; ++i) EXPECT_EQ(file[i], 0) << "offset " << i;
  EXPECT_EQ(db->open("Fresh", kCreator, kType, false, false), vxErrNone);
  EXPECT_EQ(db->numResources(), 0);
  EXPECT_EQ(db->close(), vxErrNone);
}

TEST(CVXResourceDatabase, SaveWritesSortedEntriesOffsetsGapAndData) {
  std::string dir = vxStorageAppDir();
  std::unique_ptr<CVXResourceDatabase> db(vxNewResourceDatabase());
  ASSERT_EQ(db->create("Layout", kCreator, kType), vxErrNone);
  ASSERT_EQ(db->open("Layout", kCreator, kType, false, false), vxErrNone);
  // Added out of order: the file must list them by type, then id, unsigned.
  ASSERT_EQ(db->addResource(vxFourCC("tSTR"), 2, 3, "two"), vxErrNone);
  ASSERT_EQ(db->addResource(vxFourCC("tSTR"), 1, 3, "one"), vxErrNone);
  // As a signed number this type would be negative and sort before "tSTR"; unsigned it comes last.
  ASSERT_EQ(db->addResource(0xF0000000u, 7, 1, "x"), vxErrNone);
  EXPECT_EQ(db->addResource(vxFourCC("tSTR"), 1, 1, "y"), vxErrFailed) << "existing resource";
  ASSERT_EQ(db->close(), vxErrNone);

  // The data blocks follow the sorted order too, and the refused add has left "one" untouched.
  std::vector<UInt8> expected = handMadeFile(
      "Layout", kType, kCreator,
      {{vxFourCC("tSTR"), 1, bytesOf("one")}, {vxFourCC("tSTR"), 2, bytesOf("two")}, {0xF0000000u, 7, bytesOf("x")}});
  EXPECT_EQ(vxStorageReadFile(dir + "/Layout.pdb"), expected);
}

TEST(CVXResourceDatabase, ReadsHandMadeFileFirstDuplicateWins) {
  std::string dir = vxStorageAppDir();
  vxStorageWriteFile(dir + "/Hand.pdb",
                     handMadeFile("Hand", kType, kCreator,
                                  {{vxFourCC("abcd"), 5, bytesOf("first")},
                                   {vxFourCC("abcd"), 5, bytesOf("second")},
                                   {vxFourCC("abcd"), 65535, bytesOf("never")}}));
  // Loading on request and loading during open must give the same answers for duplicates and for
  // the reserved id.
  for (bool lazy : {true, false}) {
    std::unique_ptr<CVXResourceDatabase> db(vxNewResourceDatabase());
    ASSERT_EQ(db->open("Hand", kCreator, kType, lazy, false), vxErrNone) << "lazy " << lazy;
    EXPECT_EQ(db->numResources(), 2);
    const UInt8* data = db->getResource(vxFourCC("abcd"), 5);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), db->resourceSize(vxFourCC("abcd"), 5)), "first");
    EXPECT_EQ(db->getResource(vxFourCC("abcd"), 65535), nullptr) << "id 65535 is never served";
    char buffer[16] = {};
    // The result is the number of bytes copied, here three of the five in "first". The zeroed
    // buffer supplies the terminator, which readResource does not count.
    EXPECT_EQ(db->readResource(vxFourCC("abcd"), 5, 3, buffer), 3u);
    EXPECT_STREQ(buffer, "fir");
    // A missing resource copies nothing and gives 0.
    EXPECT_EQ(db->readResource(vxFourCC("abcd"), 6, 3, buffer), 0u);
    EXPECT_EQ(db->close(), vxErrNone);
  }
}

TEST(CVXResourceDatabase, OpenMatchesTypeCreatorAndNameIgnoringCase) {
  std::string dir = vxStorageAppDir();
  // The file is called Mixed while its header says MiXeD, so the first case passes only if case is
  // ignored.
  vxStorageWriteFile(dir + "/Mixed.pdb", handMadeFile("MiXeD", kType, kCreator, {}));
  struct Case {
    const char* name;
    UInt32 creator;
    UInt32 type;
    bool anyName;
    VXStatus expected;
  } cases[] = {
      {"Mixed", kCreator, kType, false, vxErrNone},
      {"Mixed", kCreator, vxFourCC("PREF"), false, vxErrNoDatabase},
      {"Mixed", vxFourCC("Othr"), kType, false, vxErrNoDatabase},
      {"Missing", kCreator, kType, false, vxErrNoDatabase},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CVXResourceDatabase> db(vxNewResourceDatabase());
    EXPECT_EQ(db->open(c.name, c.creator, c.type, true, c.anyName), c.expected) << c.name;
  }
  // The header's name only matters without anyName.
  vxStorageWriteFile(dir + "/Renamed.pdb", handMadeFile("Something else", kType, kCreator, {}));
  std::unique_ptr<CVXResourceDatabase> db(vxNewResourceDatabase());
  EXPECT_EQ(db->open("Renamed", kCreator, kType, true, false), vxErrNoDatabase);
  // The refused open has left the object closed, so it can be used again at once.
  EXPECT_EQ(db->open("Renamed", kCreator, kType, true, true), vxErrNone);
}

TEST(CVXResourceDatabase, BadFilesFailToOpenWithoutCrashing) {
  std::string dir = vxStorageAppDir();
  std::vector<UInt8> good = handMadeFile("Bad", kType, kCreator,
                                         {{vxFourCC("aaaa"), 1, bytesOf("abc")}, {vxFourCC("bbbb"), 2, bytesOf("de")}});
  struct Case {
    const char* what;
    std::vector<UInt8> bytes;
    VXStatus expected;
  };
  std::vector<Case> cases;
  // Fifty bytes do not hold a whole header, so this is not taken for a database at all. The cases
  // below have a full header and fail with the other status.
  cases.push_back({"header cut short", std::vector<UInt8>(good.begin(), good.begin() + 50), vxErrNoDatabase});
  // The first entry ends at 88 and the second would end at 98, so a cut at 90 falls inside the
  // second.
  cases.push_back({"entry table cut short", std::vector<UInt8>(good.begin(), good.begin() + 90), vxErrFailed});
  std::vector<UInt8> beyond = good;
  // An entry holds a 4-byte type, a 2-byte id and then the big-endian offset, so byte 94 is the
  // highest byte of the second offset.
  beyond[78 + 10 + 6] = 0x7F;  // second offset far past the end
  cases.push_back({"offset beyond the file", beyond, vxErrFailed});
  std::vector<UInt8> backwards = good;
  // The lowest byte of the first offset turns 100 into 240, while the second offset stays at 103.
  backwards[78 + 9] = 0xF0;  // first offset after the second
  cases.push_back({"offsets going backwards", backwards, vxErrFailed});
  std::vector<UInt8> huge = good;
  huge[76] = 0xFF;
  huge[77] = 0xFF;  // 65535 entries that are not there
  cases.push_back({"count larger than the table", huge, vxErrFailed});
  for (const Case& c : cases) {
    vxStorageWriteFile(dir + "/Bad.pdb", c.bytes);
    for (bool lazy : {true, false}) {
      std::unique_ptr<CVXResourceDatabase> db(vxNewResourceDatabase());
      EXPECT_EQ(db->open("Bad", kCreator, kType, lazy, false), c.expected) << c.what << " lazy " << lazy;
      // A failed open must leave no entries behind, not even those read before the fault was
      // found.
      EXPECT_EQ(db->getResource(vxFourCC("aaaa"), 1), nullptr) << c.what;
      // Saving after a failed open would overwrite the file with incomplete contents, so it must
      // be refused.
      EXPECT_EQ(db->save(), vxErrFailed) << c.what;
    }
  }
}

TEST(CVXResourceDatabase, OpeningAnOpenDatabaseRefusesAndKeepsContents) {
  std::string dir = vxStorageAppDir();
  vxStorageWriteFile(dir + "/One.pdb", handMadeFile("One", kType, kCreator, {{vxFourCC("aaaa"), 1, bytesOf("one")}}));
  vxStorageWriteFile(dir + "/Two.pdb", handMadeFile("Two", kType, kCreator, {{vxFourCC("bbbb"), 2, bytesOf("two")}}));
  std::unique_ptr<CVXResourceDatabase> db(vxNewResourceDatabase());
  ASSERT_EQ(db->open("One", kCreator, kType, true, false), vxErrNone);
  // The second file is valid; only the database already being open makes this fail. The first
  // one's contents must stay in place.
  EXPECT_EQ(db->open("Two", kCreator, kType, false, false), vxErrNoDatabase);
  EXPECT_NE(db->getResource(vxFourCC("aaaa"), 1), nullptr);
  EXPECT_EQ(db->getResource(vxFourCC("bbbb"), 2), nullptr);
  EXPECT_EQ(db->save(), vxErrFailed) << "a lazy database is read-only";
  EXPECT_EQ(db->close(), vxErrNone);
  EXPECT_EQ(db->close(), vxErrFailed) << "closing a closed database";
}

TEST(CVXResourceDatabase, CompressedResourceInflatesWhenLoadedSingly) {
  std::string dir = vxStorageAppDir();
  std::vector<UInt8> plain(3000);
  // A short repeating pattern compresses well, which keeps the stored and the inflated size
  // clearly apart.
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = UInt8(i % 7);
  std::vector<UInt8> stored = compressedForm(plain);
  // The length word is little-endian, in front of an ordinary zlib stream.
  ASSERT_EQ(stored[0] | (stored[1] << 8) | (stored[2] << 16) | (stored[3] << 24), 3000);
  std::vector<UInt8> check(3000);
  uLongf checkSize = check.size();
  // The stream starts after the four length bytes. Inflating it with plain zlib shows that the
  // format does not depend on the library's own reader.
  ASSERT_EQ(uncompress(check.data(), &checkSize, &stored[4], stored.size() - 4), Z_OK);
  ASSERT_EQ(check, plain);
  vxStorageWriteFile(dir + "/Packed.pdb",
                     handMadeFile("Packed", kType, kCreator,
                                  {{vxFourCC("ImGz"), 1, stored}, {vxFourCC("zTSL"), 1, bytesOf("{\"a\":1}")}}));

  std::unique_ptr<CVXResourceDatabase> db(vxNewResourceDatabase());
  ASSERT_EQ(db->open("Packed", kCreator, kType, true, false), vxErrNone);
  const UInt8* data = db->getResource(vxFourCC("ImGz"), 1);
  ASSERT_NE(data, nullptr);
  // dataSize is the length of what getResource returns, 3000 bytes here, while resourceSize stays
  // at the length in the file. Pairing the pointer with the wrong one would cut the data short.
  EXPECT_EQ(std::vector<UInt8>(data, data + db->dataSize(vxFourCC("ImGz"), 1)), plain);
  EXPECT_EQ(db->resourceSize(vxFourCC("ImGz"), 1), stored.size());
  EXPECT_EQ(db->dataSize(vxFourCC("ImGz"), 1), 3000u);
  // The buffer is larger than both forms, so the count returned shows which size sets the limit.
  std::vector<UInt8> buffer(5000);
  EXPECT_EQ(db->readResource(vxFourCC("ImGz"), 1, 5000, buffer.data()), stored.size())
      << "readResource copies at most the stored size";
  // "zTSL" has its 'z' first: stored plain.
  EXPECT_EQ(db->dataSize(vxFourCC("zTSL"), 1), 7u);
  // An open database refuses to be opened, so it is closed before each change of mode.
  db->close();

  // Read eagerly or through loadAll, the stored form is what one gets.
  ASSERT_EQ(db->open("Packed", kCreator, kType, false, false), vxErrNone);
  data = db->getResource(vxFourCC("ImGz"), 1);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::vector<UInt8>(data, data + db->dataSize(vxFourCC("ImGz"), 1)), stored);
  db->close();
  ASSERT_EQ(db->open("Packed", kCreator, kType, true, false), vxErrNone);
  EXPECT_EQ(db->loadAll(), vxErrNone);
  EXPECT_EQ(db->dataSize(vxFourCC("ImGz"), 1), stored.size());
  // Freeing drops the stored bytes that loadAll read. The dataSize call below then loads the
  // resource singly, which inflates it again to 3000 bytes.
  EXPECT_EQ(db->freeAll(), vxErrNone);
  EXPECT_EQ(db->dataSize(vxFourCC("ImGz"), 1), 3000u);
}

TEST(CVXResourceDatabase, CorruptStreamLeavesResourceUnloadedAndRetries) {
  std::string dir = vxStorageAppDir();
  std::vector<UInt8> stored = compressedForm(bytesOf("hello hello hello"));
  std::vector<UInt8> corrupt = stored;
  // Byte 6 lies behind the four length bytes and the two bytes of the zlib header, so the damage
  // is in the compressed data itself.
  corrupt[6] ^= 0x55;
  std::vector<UInt8> claimsTooMuch = stored;
  // This is the highest byte of the little-endian length, which now claims more than two billion
  // bytes.
  claimsTooMuch[3] = 0x7F;  // a length no stream of this size can give
  // The third case has two bytes, too few even for the length word.
  for (const auto& bad : {corrupt, claimsTooMuch, std::vector<UInt8>{1, 2}}) {
    vxStorageWriteFile(dir + "/Z.pdb", handMadeFile("Z", kType, kCreator, {{vxFourCC("datz"), 3, bad}}));
    std::unique_ptr<CVXResourceDatabase> db(vxNewResourceDatabase());
    // Opening succeeds because a lazy open does not inflate anything; the damage shows only when
    // the resource is loaded.
    ASSERT_EQ(db->open("Z", kCreator, kType, true, false), vxErrNone);
    EXPECT_EQ(db->getResource(vxFourCC("datz"), 3), nullptr);
    EXPECT_EQ(db->loadResource(vxFourCC("datz"), 3), vxErrFailed);
    EXPECT_EQ(db->dataSize(vxFourCC("datz"), 3), 0u);
    // Same length, mended stream: the next request reads the file again.
    if (bad.size() == stored.size()) {
      vxStorageWriteFile(dir + "/Z.pdb", handMadeFile("Z", kType, kCreator, {{vxFourCC("datz"), 3, stored}}));
      EXPECT_NE(db->getResource(vxFourCC("datz"), 3), nullptr);
    }
  }
}

TEST(CVXResourceDatabase, EagerDatabaseIsWrittenBackOnlyWhenChanged) {
  std::string dir = vxStorageAppDir();
  std::string path = dir + "/Prefs.pdb";
  std::vector<UInt8> original = handMadeFile("Prefs", vxFourCC("PREF"), kCreator, {{vxFourCC("aaaa"), 1, bytesOf("abc")}});
  vxStorageWriteFile(path, original);
  // Equal bytes alone could not show that nothing was written, so the inode number is compared as
  // well.
  ino_t before = inodeOf(path);
  {
    std::unique_ptr<CVXResourceDatabase> db(vxNewResourceDatabase());
    ASSERT_EQ(db->open("Prefs", kCreator, vxFourCC("PREF"), false, false), vxErrNone);
    EXPECT_NE(db->getResource(vxFourCC("aaaa"), 1), nullptr);
    EXPECT_EQ(db->close(), vxErrNone);
    // Opened again and left open, so that the destructor has to deal with an unchanged database.
    ASSERT_EQ(db->open("Prefs", kCreator, vxFourCC("PREF"), false, false), vxErrNone);
  }  // the destructor of an unchanged database writes nothing either
  EXPECT_EQ(inodeOf(path), before) << "an unchanged database must not be rewritten";
  EXPECT_EQ(vxStorageReadFile(path), original);
  {
    std::unique_ptr<CVXResourceDatabase> db(vxNewResourceDatabase());
    ASSERT_EQ(db->open("Prefs", kCreator, vxFourCC("PREF"), false, false), vxErrNone);
    ASSERT_EQ(db->addResource(vxFourCC("bbbb"), 2, 2, "xy"), vxErrNone);
  }  // destroyed while open and changed: saved
  // The added resource sorts behind "aaaa", and the destructor has written it without a call to
  // save or close.
  std::vector<UInt8> expected = handMadeFile("Prefs", vxFourCC("PREF"), kCreator,
                                             {{vxFourCC("aaaa"), 1, bytesOf("abc")}, {vxFourCC("bbbb"), 2, bytesOf("xy")}});
  EXPECT_EQ(vxStorageReadFile(path), expected);
}

TEST(CVXResourceDatabase, SaveKeepsStoredFormOfUnloadedAndInflatedResources) {
  std::string dir = vxStorageAppDir();
  std::string path = dir + "/Keep.pdb";
  std::vector<UInt8> stored = compressedForm(bytesOf("squeeze me squeeze me squeeze me"));
  vxStorageWriteFile(path, handMadeFile("Keep", kType, kCreator,
                                        {{vxFourCC("aaaz"), 1, stored}, {vxFourCC("bbbb"), 1, bytesOf("plain")}}));
  std::unique_ptr<CVXResourceDatabase> db(vxNewResourceDatabase());
  // Opened eagerly because a lazy database cannot be changed or saved.
  ASSERT_EQ(db->open("Keep", kCreator, kType, false, false), vxErrNone);
  // Unloading an eagerly read resource and reading it again inflates it;
  // unloading another leaves no bytes in memory. Saving must still write both
  // exactly as the file held them.
  db->unloadResource(vxFourCC("aaaz"), 1);
  // Asking for the size loads the resource again, now singly and therefore inflated: the plain
  // text has 32 characters.
  ASSERT_EQ(db->dataSize(vxFourCC("aaaz"), 1), 32u);
  db->unloadResource(vxFourCC("bbbb"), 1);
  ASSERT_EQ(db->addResource(vxFourCC("cccc"), 1, 0, nullptr), vxErrNone) << "an empty resource is allowed";
  db->freeAll();  // must not drop the unsaved new resource
  ASSERT_EQ(db->save(), vxErrNone);
  // The first resource is in its compressed form again although memory held it inflated, and the
  // empty one has an entry but no data.
  std::vector<UInt8> expected = handMadeFile(
      "Keep", kType, kCreator,
      {{vxFourCC("aaaz"), 1, stored}, {vxFourCC("bbbb"), 1, bytesOf("plain")}, {vxFourCC("cccc"), 1, {}}});
  EXPECT_EQ(vxStorageReadFile(path), expected);
  // After the save the blocks are found at their new places.
  db->freeAll();
  // The third entry has moved the start of the data from 100 to 78 + 30 + 2 = 110. With the
  // offsets from before the save this would read the wrong bytes.
  EXPECT_EQ(db->dataSize(vxFourCC("bbbb"), 1), 5u);
  EXPECT_EQ(std::memcmp(db->getResource(vxFourCC("bbbb"), 1), "plain", 5), 0);
  // An empty resource gives a non-null pointer, which tells it apart from a missing one.
  EXPECT_NE(db->getResource(vxFourCC("cccc"), 1), nullptr);
  EXPECT_EQ(db->close(), vxErrNone);
}

TEST(CVXResourceDatabase, ResizeRemoveAndMissingResources) {
  vxStorageAppDir();
  std::unique_ptr<CVXResourceDatabase> db(vxNewResourceDatabase());
  ASSERT_EQ(db->create("Edit", kCreator, kType), vxErrNone);
  ASSERT_EQ(db->open("Edit", kCreator, kType, false, false), vxErrNone);
  ASSERT_EQ(db->addResource(vxFourCC("aaaa"), 1, 4, "abcd"), vxErrNone);
  // Shrinking to two and growing back to four shows that the bytes cut off do not return: "abcd"
  // becomes "ab" and two zeros.
  EXPECT_EQ(db->resizeResource(vxFourCC("aaaa"), 1, 2), vxErrNone);
  EXPECT_EQ(db->resourceSize(vxFourCC("aaaa"), 1), 2u);
  EXPECT_EQ(db->resizeResource(vxFourCC("aaaa"), 1, 4), vxErrNone);
  // The pointer is fetched after the last resize, since resizing may move the data.
  const UInt8* data = db->getResource(vxFourCC("aaaa"), 1);
  EXPECT_EQ(std::vector<UInt8>(data, data + 4), (std::vector<UInt8>{'a', 'b', 0, 0})) << "grown bytes are zero";
  EXPECT_EQ(db->resizeResource(vxFourCC("none"), 1, 4), vxErrNone) << "missing: no effect";
  EXPECT_EQ(db->loadResource(vxFourCC("none"), 1), vxErrNotFound);
  EXPECT_EQ(db->unloadResource(vxFourCC("none"), 1), vxErrNotFound);
  EXPECT_EQ(db->removeResource(vxFourCC("none"), 1), vxErrFailed);
  // Releasing reports failure even though the resource exists.
  EXPECT_EQ(db->releaseResource(vxFourCC("aaaa"), 1), vxErrFailed);
  EXPECT_EQ(db->removeResource(vxFourCC("aaaa"), 1), vxErrNone);
  EXPECT_EQ(db->numResources(), 0);
  EXPECT_EQ(db->close(), vxErrNone);
  // Opening the file again shows that the removal was saved on close and not just made in memory.
  ASSERT_EQ(db->open("Edit", kCreator, kType, false, false), vxErrNone);
  EXPECT_EQ(db->numResources(), 0);
  // The directory comes from the environment here, because this test does not keep the result of
  // vxStorageAppDir.
  std::string path = std::string(std::getenv("VX_APP_DIR")) + "/Edit.pdb";
  EXPECT_EQ(db->remove(), vxErrNone);
  EXPECT_FALSE(vxStorageFileExists(path));
}

TEST(CVXResourceDatabase, LongNameIsCutInHeaderAndStillOpens) {
  std::string dir = vxStorageAppDir();
  const char* name = "A name that is far longer than the header holds";
  std::unique_ptr<CVXResourceDatabase> db(vxNewResourceDatabase());
  ASSERT_EQ(db->create(name, kCreator, kType), vxErrNone);
  // The file is named after all 47 characters; only the name field in the header is cut.
  std::vector<UInt8> file = vxStorageReadFile(dir + "/" + name + ".pdb");
  ASSERT_EQ(file.size(), 80u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data())), std::string(name, 31));
  EXPECT_EQ(file[31], 0);
  // Without anyName the header's name is compared, so the open succeeds only if the requested name
  // is held to the same 31 characters.
  EXPECT_EQ(db->open(name, kCreator, kType, true, false), vxErrNone);
}
