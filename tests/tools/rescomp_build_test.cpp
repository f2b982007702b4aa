/*
 * Runs the resource compiler as a separate process and judges it by exit status, output text and
 * the files it leaves. A manifest is written to the test's storage folder, built into a database,
 * and that database is read back through the library's own reader as well as through the program's
 * list and extract commands. The failure tests feed broken manifests and damaged databases. Exit
 * status 0 means success, 1 a failed job and 2 a wrong command line.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "KOR/vx_palm_format.h"
#include "KOR/vx_resource_database_linux.h"
#include "support/storage_fixture.h"

namespace {

struct RunResult {
  int status;
  std::string output;  // standard output and standard error together
};

// Runs through the shell, which merges the error stream into the pipe. The status stays -1 when
// the pipe cannot be opened or the program does not exit normally, so a crash cannot pass for exit
// code 1.
RunResult rescomp(const std::string& args) {
  std::string command = std::string(VX_TEST_BIN_DIR) + "/rescomp " + args + " 2>&1";
  RunResult result{-1, ""};
  FILE* p = popen(command.c_str(), "r");
  if (!p) return result;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) result.output.append(buffer, n);
  // The output is read to its end first; closing the pipe then waits for the program and yields
  // its wait status, from which the exit code is unpacked.
  int rc = pclose(p);
  result.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return result;
}

void writeText(const std::string& path, const std::string& text) {
  vxStorageWriteFile(path, std::vector<UInt8>(text.begin(), text.end()));
}

std::string textOf(const std::vector<UInt8>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

TEST(RescompBuild, BuildsRawResourcesThatListAndExtract) {
  std::string dir = vxStorageAppDir();
  // A long run of one byte compresses well, which lets the stored size be told from the data size
  // below.
  std::string picture(4000, 'p');
  writeText(dir + "/blob.bin", picture);
  writeText(dir + "/game.xml",
            "<?xml version=\"1.0\"?>\n"
            "<database name=\"Ignored\" type=\"VRES\" creator=\"Qzmt\">\n"
            "  <!-- a comment is not an element -->\n"
            "  <raw type=\"tSTR\" id=\"2\">  two  spaces </raw>\n"
            "  <raw type=\"vPLz\" id=\"0x10\" file=\"blob.bin\"/>\n"
            "  <raw type=\"zTSL\" id=\"1\" hex=\"7b 7D\"/>\n"
            "  <raw type=\"tSTR\" id=\"1\" hex=\"\"/>\n"
            "</database>\n");
  RunResult built = rescomp("build " + dir + "/game.xml " + dir + "/Game.pdb");
  ASSERT_EQ(built.status, 0) << built.output;

  std::vector<UInt8> file = vxStorageReadFile(dir + "/Game.pdb");
  ASSERT_GE(file.size(), 80u);
  EXPECT_STREQ(reinterpret_cast<const char*>(file.data()), "Game") << "the name field is the file's base name";
  // In the database header the type is at byte 60 and the creator at byte 64, so both are compared
  // in one go.
  EXPECT_EQ(std::memcmp(&file[60], "VRESQzmt", 8), 0);

  CVXResourceDatabaseLinux db;
  ASSERT_EQ(db.open("Game", vxFourCC("Qzmt"), vxFourCC("VRES"), true, false), vxErrNone);
  // The comment in the manifest adds nothing, and the resource with empty hex counts although it
  // has no bytes.
  ASSERT_EQ(db.numResources(), 4);
  EXPECT_EQ(db.dataSize(vxFourCC("tSTR"), 1), 0u);
  // The length is passed along because the text is stored without a terminator. Its outer and
  // doubled spaces survive: 2 + 3 + 2 + 6 + 1 = 14 bytes.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(db.getResource(vxFourCC("tSTR"), 2)),
                        db.dataSize(vxFourCC("tSTR"), 2)),
            "  two  spaces ");
  UInt32 stored = db.resourceSize(vxFourCC("vPLz"), 16);
  EXPECT_LT(stored, 100u) << "a type ending in 'z' is compressed";
  EXPECT_EQ(db.dataSize(vxFourCC("vPLz"), 16), 4000u);
  EXPECT_EQ(db.resourceSize(vxFourCC("zTSL"), 1), 2u) << "zTSL is stored plain";

  RunResult listed = rescomp("list " + dir + "/Game.pdb");
  ASSERT_EQ(listed.status, 0) << listed.output;
  // The columns are type, id, stored size and data size. The lines come sorted by type and id, not
  // in manifest order: tSTR 1 is first here though it was written last.
  EXPECT_EQ(listed.output, "tSTR 1 0 0\ntSTR 2 14 14\nvPLz 16 " + std::to_string(stored) +
                               " 4000\nzTSL 1 2 2\n");

  RunResult extracted = rescomp("extract " + dir + "/Game.pdb vPLz 16 " + dir + "/out.bin");
  ASSERT_EQ(extracted.status, 0) << extracted.output;
  EXPECT_EQ(textOf(vxStorageReadFile(dir + "/out.bin")), picture);
  RunResult missing = rescomp("extract " + dir + "/Game.pdb vPLz 17 " + dir + "/none.bin");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.output.find("not found"), std::string::npos) << missing.output;
}

TEST(RescompBuild, BadManifestsFailWithTheLineAndWriteNothing) {
  std::string dir = vxStorageAppDir();
  struct Case {
    const char* what;
    std::string body;
    const char* message;
  } cases[] = {
      {"unknown element", "<bogus/>", ":3: unknown element <bogus>"},
      {"duplicate", "<raw type=\"aaaa\" id=\"1\" hex=\"00\"/>\n<raw type=\"aaaa\" id=\"1\" hex=\"01\"/>",
       "defined twice (first on line 3)"},
      {"odd hex", "<raw type=\"aaaa\" id=\"1\" hex=\"abc\"/>", "pairs of hexadecimal digits"},
      {"bad digit", "<raw type=\"aaaa\" id=\"1\" hex=\"zz\"/>", "pairs of hexadecimal digits"},
      {"missing file", "<raw type=\"aaaa\" id=\"1\" file=\"nope.bin\"/>", "cannot read"},
      {"two sources", "<raw type=\"aaaa\" id=\"1\" hex=\"00\">text</raw>", "only one of"},
      {"short type", "<raw type=\"abc\" id=\"1\" hex=\"00\"/>", "four-character type"},
      {"id out of range", "<raw type=\"aaaa\" id=\"70000\" hex=\"00\"/>", "id attribute"},
      {"id 65535", "<raw type=\"aaaa\" id=\"65535\" hex=\"00\"/>", "65535 cannot be read"},
  };
  for (const Case& c : cases) {
    writeText(dir + "/bad.xml", "<?xml version=\"1.0\"?>\n<database type=\"VRES\" creator=\"Qzmt\">\n" + c.body +
                                    "\n</database>\n");
    RunResult r = rescomp("build " + dir + "/bad.xml " + dir + "/Bad.pdb");
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.what << ": " << r.output;
    // The cases share one output name, so a database left by any of them would also show up in
    // those after it.
    EXPECT_FALSE(vxStorageFileExists(dir + "/Bad.pdb")) << c.what;
  }
  writeText(dir + "/bad.xml", "<database type=\"VRES\">");
  EXPECT_EQ(rescomp("build " + dir + "/bad.xml " + dir + "/Bad.pdb").status, 1) << "malformed XML";
  EXPECT_EQ(rescomp("build " + dir + "/none.xml " + dir + "/Bad.pdb").status, 1) << "missing manifest";
  // Leaving out the output path is a command line error, told from a failed build by its own exit
  // status.
  EXPECT_EQ(rescomp("build " + dir + "/bad.xml").status, 2) << "usage";
}

TEST(RescompList, ReportsCorruptCompressedResourcesAndNonDatabases) {
  std::string dir = vxStorageAppDir();
  writeText(dir + "/m.xml",
            "<database type=\"VRES\" creator=\"Qzmt\"><raw type=\"datz\" id=\"1\">some text</raw></database>");
  ASSERT_EQ(rescomp("build " + dir + "/m.xml " + dir + "/M.pdb").status, 0);
  std::vector<UInt8> file = vxStorageReadFile(dir + "/M.pdb");
  file.back() ^= 0xFF;  // the stream's check value no longer fits
  vxStorageWriteFile(dir + "/M.pdb", file);
  RunResult listed = rescomp("list " + dir + "/M.pdb");
  EXPECT_EQ(listed.status, 1);
  // In this file 90 bytes come before the single resource's data, so the stored size is the rest
  // of the file. The data size cannot be found for a damaged stream and is printed as a dash, yet
  // the line is still listed.
  EXPECT_EQ(listed.output, "datz 1 " + std::to_string(file.size() - 90) + " -\n");
  EXPECT_EQ(rescomp("extract " + dir + "/M.pdb datz 1 " + dir + "/x").status, 1);
  writeText(dir + "/junk.pdb", "not a database");
  EXPECT_EQ(rescomp("list " + dir + "/junk.pdb").status, 1);
}
