/*
 * Finds databases in the application folder by creator and type, builds their file paths and reads
 * and writes big-endian fields. The search is stateful: one call begins it and later calls carry
 * on from the last match. The folder comes from the environment, and the tests put real files
 * there to search.
 */
#include "KOR/vx_core_database_linux.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "KOR/vx_resource_database.h"
#include "support/storage_fixture.h"

TEST(CVXCoreDatabaseLinux, FindDatabaseTakesMatchesInSortedNameOrderThenRestarts) {
  std::string dir = vxStorageAppDir();
  const UInt32 creator = vxFourCC("Qzmt");
  const UInt32 type = vxFourCC("VRES");
  std::unique_ptr<CVXResourceDatabase> maker(vxNewResourceDatabase());
  // Created out of order, with files that must be passed over.
  ASSERT_EQ(maker->create("Bravo", creator, type), vxErrNone);
  ASSERT_EQ(maker->create("Alpha", creator, type), vxErrNone);
  ASSERT_EQ(maker->create("Charlie", creator, vxFourCC("PREF")), vxErrNone);
  ASSERT_EQ(maker->create("Delta", vxFourCC("Othr"), type), vxErrNone);
  // The renamed file still holds a matching creator and type, and its name sorts before Alpha. It
  // would be the first match if an upper-case extension were accepted. Alpha is then created again
  // to be the proper first one.
  ASSERT_EQ(std::rename((dir + "/Alpha.pdb").c_str(), (dir + "/Aardvark.PDB").c_str()), 0);
  ASSERT_EQ(maker->create("Alpha", creator, type), vxErrNone);
  // Three bytes are too few for a database header, and the next file has an extension but no name.
  vxStorageWriteFile(dir + "/Short.pdb", {1, 2, 3});
  vxStorageWriteFile(dir + "/.pdb", {});

  CVXCoreDatabase* core = maker->core();
  char name[32];
  // The third argument true begins a new search and false goes on with the current one.
  ASSERT_EQ(core->findDatabase(creator, type, true, name), vxErrNone);
  EXPECT_STREQ(name, "Alpha");
  ASSERT_EQ(core->findDatabase(creator, type, false, name), vxErrNone);
  EXPECT_STREQ(name, "Bravo");
  EXPECT_EQ(core->findDatabase(creator, type, false, name), vxErrFailed);
  ASSERT_EQ(core->findDatabase(creator, type, false, name), vxErrNone) << "a finished search starts again";
  EXPECT_STREQ(name, "Alpha");
  ASSERT_EQ(core->findDatabase(creator, vxFourCC("PREF"), true, name), vxErrNone);
  EXPECT_STREQ(name, "Charlie");
}

TEST(CVXCoreDatabaseLinux, BuildPathJoinsFolderNameAndExtension) {
  std::string dir = vxStorageAppDir();
  CVXCoreDatabaseLinux core;
  char path[CVXCoreDatabaseLinux::kPathSize];
  ASSERT_NE(core.buildPath(path, "Game", true, false), nullptr);
  EXPECT_EQ(std::string(path), dir + "/Game.pdb");
  ASSERT_NE(core.buildPath(path, "Game", false, false), nullptr);
  EXPECT_EQ(std::string(path), dir + "/Game");
  // An empty name gives the folder itself, with neither a slash nor an extension added.
  ASSERT_NE(core.buildPath(path, "", true, false), nullptr);
  EXPECT_EQ(std::string(path), dir);
  EXPECT_EQ(core.buildPath(path, std::string(2000, 'x').c_str(), true, false), nullptr)
      << "a path that does not fit is refused, not cut";

  std::string nested = dir + "/one/two/";
  // The core object already exists here, so the folder must be looked up on each call. The last
  // argument true makes missing folders, both levels of them, and the trailing slash must do no
  // harm.
  setenv("VX_APP_DIR", nested.c_str(), 1);
  ASSERT_NE(core.buildPath(path, "X", true, true), nullptr);
  EXPECT_TRUE(vxStorageFileExists(dir + "/one/two"));
}

TEST(CVXCoreDatabaseLinux, FieldAccessIsBigEndianAtAnyAlignment) {
  CVXCoreDatabaseLinux core;
  UInt8 buffer[16] = {};
  // The offsets 1, 3 and 7 are odd on purpose, so a plain load or store of the wider type would be
  // misaligned.
  core.putU16(buffer, 1, 0x1234);
  core.putU32(buffer, 3, 0xA1B2C3D4u);
  core.putU64(buffer, 7, 0x0102030405060708ull);
  core.putU8(buffer, 15, 0xEE);
  const UInt8 expected[16] = {0, 0x12, 0x34, 0xA1, 0xB2, 0xC3, 0xD4, 1, 2, 3, 4, 5, 6, 7, 8, 0xEE};
  EXPECT_EQ(std::memcmp(buffer, expected, 16), 0);
  EXPECT_EQ(core.getU16(buffer, 1), 0x1234);
  EXPECT_EQ(core.getU32(buffer, 3), 0xA1B2C3D4u);
  EXPECT_EQ(core.getU64(buffer, 7), 0x0102030405060708ull);
  EXPECT_EQ(core.getU8(buffer, 15), 0xEE);
  UInt8 out[4] = {};
  core.copyOut(out, buffer, 1, 2);
  core.readBytes(out + 2, buffer, 3, 2);
  EXPECT_EQ(std::memcmp(out, "\x12\x34\xA1\xB2", 4), 0);
  // Source and target overlap by three bytes. A simple forward copy would repeat the first zero
  // four times, whereas the right result is 0, 12, 34, a1 in hex.
  core.writeBytes(buffer, 1, buffer, 4);  // overlapping copies are allowed
  EXPECT_EQ(std::memcmp(buffer + 1, expected, 4), 0);
}
