// The resource compiler's string, override, display-profile, metrics and
// layout-table elements, and its resolve and string verbs, through the real
// program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "KOR/vx_resource_database_linux.h"
#include "support/storage_fixture.h"

namespace {

// stdout and stderr are kept apart because the resolve and string verbs print their answer on one
// and their messages on the other.
struct RcRun {
  int status;
  std::string out, err;
};

std::string textOf(const std::vector<UInt8>& b) { return std::string(b.begin(), b.end()); }

// Redirects both streams to files in dir and reads them back once the program has ended. Every run
// in the same dir overwrites them, so the texts are returned by value. The status is -1 if the
// command did not exit normally.
RcRun rescomp(const std::string& dir, const std::string& args) {
  std::string command = std::string(VX_TEST_BIN_DIR) + "/rescomp " + args + " > " + dir + "/out 2> " + dir + "/err";
  int rc = std::system(command.c_str());
  return RcRun{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, textOf(vxStorageReadFile(dir + "/out")),
             textOf(vxStorageReadFile(dir + "/err"))};
}

void writeText(const std::string& path, const std::string& text) {
  vxStorageWriteFile(path, std::vector<UInt8>(text.begin(), text.end()));
}

// Builds dir/Game.pdb from the manifest's body.
RcRun build(const std::string& dir, const std::string& body) {
  writeText(dir + "/game.xml", "<?xml version=\"1.0\"?>\n<database name=\"Game\" type=\"VRES\" creator=\"Qzmt\">\n" +
                                   body + "</database>\n");
  return rescomp(dir, "build " + dir + "/game.xml " + dir + "/Game.pdb");
}

// Copies the bytes out before db closes. A database that won't open and a missing resource both
// look like an empty vector.
std::vector<UInt8> resource(const std::string& dir, const char* type, UInt16 id) {
  CVXResourceDatabaseLinux db;
  if (db.openFile((dir + "/Game.pdb").c_str(), true) != 0) return {};
  UInt32 t = vxFourCC(type[0], type[1], type[2], type[3]);
  const UInt8* data = db.getResource(t, id);
  return data ? std::vector<UInt8>(data, data + db.dataSize(t, id)) : std::vector<UInt8>{};
}

// One manifest serves both the layout test and the lookup test, so a change here has to be
// followed in the expected bytes and answers of both. Three language blocks with two tables each,
// starting at 100, occupy the string tables 100 to 105.
const char* kManifest =
    "  <strings tables=\"2\" first=\"100\">\n"
    "    <language lcid=\"1033\">\n"
    "      <string id=\"1\">Play</string>\n"
    "      <string id=\"2\">Quit</string>\n"
    "      <string id=\"3\">Wide only</string>\n"
    "    </language>\n"
    "    <language lcid=\"1031\">\n"
    "      <string id=\"1\">Spielen</string>\n"
    "    </language>\n"
    "    <language lcid=\"1031\" profile=\"3\">\n"
    "      <string id=\"1\">Los</string>\n"
    "    </language>\n"
    "  </strings>\n"
    "  <string id=\"9\">single</string>\n"
    "  <string id=\"10\" type=\"tSTR\">palm</string>\n"
    "  <overrides>\n"
    "    <override type=\"vFRM\" id=\"1000\" replacement=\"1001\" language=\"1031\"/>\n"
    "    <override type=\"vFRM\" id=\"1000\" replacement=\"1002\" profile=\"3\"/>\n"
    "  </overrides>\n"
    "  <displayprofiles><profile id=\"3\"/><profile id=\"-2\"/></displayprofiles>\n"
    "  <metrics>\n"
    "    <profile id=\"3\" nativeWidth=\"1024\" minNativeHeight=\"700\" maxNativeHeight=\"800\"\n"
    "             logicalWidth=\"1024\" logicalHeight=\"768\" density=\"20\"/>\n"
    "  </metrics>\n"
    "  <scaletable>1, 2 0xFFFF\n  -1</scaletable>\n"
    "  <raw type=\"vFRM\" id=\"1000\">base</raw>\n"
    "  <raw type=\"vFRM\" id=\"1001\">german</raw>\n"
    "  <raw type=\"vFRM\" id=\"1002\">wide</raw>\n";

}  // namespace

TEST(RescompStrings, WritesTheResourceLayoutsByteForByte) {
  std::string dir = vxStorageAppDir();
  RcRun built = build(dir, kManifest);
  ASSERT_EQ(built.status, 0) << built.err;

  typedef std::vector<UInt8> Bytes;
  // After the table count 2 and the language count 3 come records of five bytes: lcid, profile,
  // first table. 1033 is 0x0409 and 1031 is 0x0407. With two tables per language the first tables
  // are 100, 102 and 104.
  EXPECT_EQ(resource(dir, "vSTH", 0),
            (Bytes{0, 2, 0, 0, 3, 0x04, 0x09, 0, 0, 100, 0x04, 0x07, 0, 0, 102, 0x04, 0x07, 3, 0, 104}));
  // Even ids in table 100, odd ones in 101, for 1033.
  EXPECT_EQ(resource(dir, "vSTB", 100), (Bytes{1, 0, 2, 0, 7, 0, 4, 'Q', 'u', 'i', 't'}));
  // A count byte is followed by six bytes per string: id, offset, length. Two entries end at 1 + 2
  // * 6 = 13, where Play starts; Wide only follows at 17. Strings in a table have no terminator.
  EXPECT_EQ(textOf(resource(dir, "vSTB", 101)),
            textOf(Bytes{2, 0, 1, 0, 13, 0, 4, 0, 3, 0, 17, 0, 9}) + "PlayWide only");
  // The German block holds only id 1, which belongs in the odd table, so its even table is a lone
  // count of 0.
  EXPECT_EQ(resource(dir, "vSTB", 102), (Bytes{0}));
  // Single strings, unlike those in tables, end with a zero byte.
  EXPECT_EQ(resource(dir, "vSTR", 9), (Bytes{'s', 'i', 'n', 'g', 'l', 'e', 0}));
  EXPECT_EQ(resource(dir, "tSTR", 10), (Bytes{'p', 'a', 'l', 'm', 0}));
  // Two records of 12 bytes: profile, type, language, id, replacement. An attribute left out is
  // stored as 0, and the records keep the order of the manifest, which decides between them at
  // lookup.
  EXPECT_EQ(resource(dir, "vRIL", 1),
            (Bytes{0, 0, 0, 2, 0, 12,                                               //
                   0, 0, 'v', 'F', 'R', 'M', 0x04, 0x07, 0x03, 0xE8, 0x03, 0xE9,   //
                   0, 3, 'v', 'F', 'R', 'M', 0, 0, 0x03, 0xE8, 0x03, 0xEA}));
  // Each profile takes ten bytes with its id in front; -2 is stored as 0xFFFE.
  EXPECT_EQ(resource(dir, "vGML", 0),
            (Bytes{0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFE, 0, 0, 0, 0, 0, 0, 0, 0}));
  // A single nativeWidth fills both ends of the width range, 0x0400 twice, while the height range
  // is 700 to 800. The one density likewise appears twice, and so do the logical width and height.
  // The record adds up to the 22 bytes given in the header.
  EXPECT_EQ(resource(dir, "vMET", 1),
            (Bytes{0, 6, 0, 22, 0, 1,                                 //
                   0, 3, 0x04, 0x00, 0x04, 0x00, 0x02, 0xBC, 0x03, 0x20,  // id, native ranges
                   20, 20, 0, 255,                                    // density, size class
                   0x04, 0x00, 0x04, 0x00, 0x03, 0x00, 0x03, 0x00}));
  // Commas, spaces and line breaks all separate values, and 0xFFFF and -1 are stored alike.
  EXPECT_EQ(resource(dir, "vSCA", 1), (Bytes{0, 1, 0, 2, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(RescompStrings, ResolveAndStringAnswerAsTheGameWould) {
  std::string dir = vxStorageAppDir();
  ASSERT_EQ(build(dir, kManifest).status, 0);
  std::string db = dir + "/Game.pdb";
  // DB stands for the database path, filled in below. The primary language is the low ten bits of
  // an lcid: 3079 is 0x0C07 and 1031 is 0x0407, both 7, so 3079 gets the German resource. 1036 is
  // 0x040C and matches neither language, so the 1033 strings answer.
  struct Case {
    const char* args;
    const char* out;
    int status;
  } cases[] = {
      {"resolve DB vFRM 1000", "base", 0},
      {"resolve DB vFRM 1000 --lang 1031", "german", 0},
      {"resolve DB vFRM 1000 --lang 3079", "german", 0},  // same primary language
      {"resolve DB vFRM 1000 --profile 3", "wide", 0},
      {"resolve DB vFRM 1000 --profile 3 --lang 1031", "german", 0},  // first record wins
      {"resolve DB vFRM 1001", "german", 0},
      {"resolve DB vFRM 999", "", 1},
      {"string DB 1", "Play\n", 0},
      {"string DB 1 --lang 1031", "Spielen\n", 0},
      {"string DB 2 --lang 1031", "<missing>", 1},  // the German tables lack it
      {"string DB 1 --lang 1036", "Play\n", 0},      // no French: the 1033 tables
      {"string DB 9", "single\n", 0},
      {"string DB 10 --lang 1031", "palm\n", 0},
      {"string DB 11", "", 1},
  };
  for (const Case& c : cases) {
    std::string args = c.args;
    args.replace(args.find("DB"), 2, db);
    RcRun run = rescomp(dir, args);
    EXPECT_EQ(run.status, c.status) << c.args << ": " << run.err;
    // Output is compared for successful lookups; a failing one is judged by its status.
    if (c.status == 0) {
      EXPECT_EQ(run.out, c.out) << c.args;
    }
  }
  RcRun replaced = rescomp(dir, "resolve " + db + " vFRM 1000 --lang 1031");
  // The resource itself goes to stdout, so the note about the replacement has to appear on stderr.
  EXPECT_NE(replaced.err.find("replaced by 1001"), std::string::npos) << replaced.err;

  // Malformed requests give status 2: a missing id, a type of five characters, an id above 65535,
  // an option without its value or one the verb does not take. A database that does not exist
  // gives 1.
  struct Bad {
    const char* args;
    int status;
  } bad[] = {
      {"resolve DB vFRM", 2},       {"resolve DB vFRMX 1", 2},  {"resolve DB vFRM 70000", 2},
      {"resolve DB vFRM 1 --lang", 2}, {"string DB 1 --profile 3", 2}, {"string DB x", 2},
      {"string NOFILE 1", 1},
  };
  for (const Bad& b : bad) {
    std::string args = b.args;
    size_t at = args.find("DB");
    if (at != std::string::npos) args.replace(at, 2, db);
    at = args.find("NOFILE");
    if (at != std::string::npos) args.replace(at, 6, dir + "/none.pdb");
    EXPECT_EQ(rescomp(dir, args).status, b.status) << b.args;
  }
}

TEST(RescompStrings, TableCountIsChosenToFitTheStrings) {
  std::string dir = vxStorageAppDir();
  std::string body = "<strings><language lcid=\"1033\">\n";
  // No tables attribute is given, so rescomp has to pick the count itself.
  for (int id = 0; id < 600; ++id) body += "<string id=\"" + std::to_string(id) + "\">s" + std::to_string(id) + "</string>\n";
  body += "</language></strings>\n";
  ASSERT_EQ(build(dir, body).status, 0);
  std::vector<UInt8> header = resource(dir, "vSTH", 0);
  ASSERT_GE(header.size(), 2u);
  // A table counts its strings in one byte, hence the limit of 255. Two tables would hold 510, so
  // 600 strings need three.
  EXPECT_EQ(header[0] << 8 | header[1], 3);  // 600 strings, at most 255 a table
  // If ids are spread by remainder, as the even and odd ids above are, 0, 1 and 2 fall into three
  // different tables; 599 is the last id.
  for (int id : {0, 1, 2, 299, 599}) {
    RcRun run = rescomp(dir, "string " + dir + "/Game.pdb " + std::to_string(id));
    EXPECT_EQ(run.out, "s" + std::to_string(id) + "\n");
  }
}

TEST(RescompStrings, BadElementsStopTheBuildWithTheirLine) {
  struct Case {
    const char* body;
    const char* message;
  } cases[] = {
      {"<strings><language lcid=\"1033\"><string id=\"1\">a</string><string id=\"1\">b</string></language></strings>",
       "appears twice"},
      {"<strings><language lcid=\"1033\"/><language lcid=\"1033\"/></strings>", "appears twice"},
      {"<strings/>", "no <language>"},
      {"<strings><language><string id=\"1\"/></language></strings>", "lcid"},
      {"<strings><language lcid=\"1033\"><text id=\"1\"/></language></strings>", "only <string>"},
      {"<string id=\"65535\">x</string>", "id"},
      {"<string id=\"1\" type=\"vFRM\">x</string>", "vSTR or tSTR"},
      {"<overrides><override type=\"vFR\" id=\"1\" replacement=\"2\"/></overrides>", "type"},
      {"<overrides><override type=\"vFRM\" id=\"1\"/></overrides>", "replacement"},
      {"<displayprofiles><profile/></displayprofiles>", "id"},
      {"<metrics><profile id=\"1\" minNativeWidth=\"900\" maxNativeWidth=\"800\"/></metrics>", "range is empty"},
      {"<metrics><profile id=\"1\" density=\"300\"/></metrics>", "density"},
      {"<scaletable>1 2 x</scaletable>", "values"},
  };
  for (const Case& c : cases) {
    std::string dir = vxStorageAppDir();
    RcRun run = build(dir, std::string("  ") + c.body + "\n");
    EXPECT_EQ(run.status, 1) << c.body;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.body << ": " << run.err;
    // The message carries the line number between colons.
    EXPECT_NE(run.err.find(":3:"), std::string::npos) << c.body << ": " << run.err;
    // A failed build must not leave a database behind.
    EXPECT_FALSE(vxStorageFileExists(dir + "/Game.pdb")) << c.body;
  }
  std::string dir = vxStorageAppDir();
  // With the count byte and one six-byte entry in front, 65529 characters make a table of 65536
  // bytes, one more than 16 bits can express, although the length by itself would fit.
  RcRun tooLong = build(dir, "<strings><language lcid=\"1033\"><string id=\"1\">" + std::string(65529, 'x') +
                                 "</string></language></strings>\n");
  EXPECT_EQ(tooLong.status, 1);
  EXPECT_NE(tooLong.err.find("longer than a table can hold"), std::string::npos) << tooLong.err;
}
