// rescomp's picture elements and its render verb, seen through the files
// they write: the database's resources as the game parses them, and the
// PNG frames drawn from them by the game's own pipe.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "KOR/vx_blob.h"
#include "KOR/vx_blob_set.h"
#include "KOR/vx_font.h"
#include "KOR/vx_image.h"
#include "KOR/vx_resource_database_linux.h"
#include "support/storage_fixture.h"
#include "support/vx_gl_test_support.h"

namespace {

// Exit status and combined output of one rescomp run. A status of -1 means the program could not
// be started or did not exit normally, which keeps it apart from the statuses 0, 1 and 2 that the
// tests expect.
struct RcRun {
  int status;
  std::string output;
};

// Runs rescomp through a pipe with stderr folded into stdout, so the tests can search one string
// for an error message.
RcRun rescomp(const std::string& args) {
  const std::string command = std::string(VX_TEST_BIN_DIR) + "/rescomp " + args + " 2>&1";
  RcRun run{-1, ""};
  FILE* p = popen(command.c_str(), "r");
  if (!p) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) run.output.append(buffer, n);
  // The loop above has read to end of file, so rescomp was never cut off by a closed pipe. pclose
  // waits for it and returns a wait status, which still has to be unpacked.
  const int rc = pclose(p);
  run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return run;
}

void writeText(const std::string& path, const std::string& text) {
  vxStorageWriteFile(path, std::vector<UInt8>(text.begin(), text.end()));
}

// Packs the pixel at (x, y) with red in the top byte and alpha in the lowest, the order of the
// constants in the tests: bytes FF 00 00 80 give 0xFF000080. Rows are w pixels long without
// padding, and x and y must lie inside the picture.
VXTestRGBA at(const std::vector<UInt8>& rgba, int w, int x, int y) {
  const UInt8* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
  return (UInt32(p[0]) << 24) | (UInt32(p[1]) << 16) | (UInt32(p[2]) << 8) | p[3];
}

// A decoded picture whose pixels are read as f(x, y). It stays 0 x 0 with no bytes when a PNG
// could not be read.
struct Frame {
  int w = 0, h = 0;
  std::vector<UInt8> rgba;
  VXTestRGBA operator()(int x, int y) const { return at(rgba, w, x, y); }
};

// SetUp writes the source PNGs into m_dir, build() compiles a manifest there into pics.pdb, and
// render() and resource() both work from that database. A test therefore has to build before it
// calls either of them, and a later build writes to the same path.
class RescompPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = vxStorageAppDir();
    // A 5 x 3 picture: a red, green, blue, white, half-transparent blue row
    // on top of grey rows.
    std::vector<UInt8> pic = vxTestSolid(5, 3, 0x808080FF);
    const VXTestRGBA top[5] = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFFFFFF, 0x0000FF80};
    for (UInt32 x = 0; x < 5; ++x) vxTestSetPixel(pic, 5, x, 0, top[x]);
    vxTestWritePNG(m_dir + "/pic.png", 5, 3, pic);
    // A 6 x 4 sprite with a transparent border: ink only at (2..3, 1..2).
    std::vector<UInt8> sprite = vxTestSolid(6, 4, 0x00000000);
    vxTestSetPixel(sprite, 6, 2, 1, 0xFF0000FF);
    vxTestSetPixel(sprite, 6, 3, 1, 0x00FF00FF);
    vxTestSetPixel(sprite, 6, 2, 2, 0x0000FFFF);
    vxTestSetPixel(sprite, 6, 3, 2, 0xFFFFFFFF);
    vxTestWritePNG(m_dir + "/sprite.png", 6, 4, sprite);
    vxTestWritePNG(m_dir + "/block.png", 3, 3, vxTestSolid(3, 3, 0xFFFF00FF));
    vxTestWritePNG(m_dir + "/glyph.png", 2, 3, vxTestSolid(2, 3, 0xFFFFFFFF));
  }

  // Returns true when rescomp exits with 0. Pass run to get the messages of a build that is meant
  // to fail.
  bool build(const std::string& body, RcRun* run = nullptr) {
    writeText(m_dir + "/pics.xml",
              "<?xml version=\"1.0\"?>\n<database name=\"pics\" type=\"VRES\" creator=\"Qzmt\">\n" + body +
                  "</database>\n");
    const RcRun r = rescomp("build " + m_dir + "/pics.xml " + m_dir + "/pics.pdb");
    if (run) *run = r;
    return r.status == 0;
  }

  // Draws one resource into out.png and reads it back. The checks in here are not fatal, so a
  // failed render still returns a frame; the image test asserts the size before it indexes pixels
  // for that reason.
  Frame render(const std::string& what) {
    Frame f;
    const RcRun r = rescomp("render " + m_dir + "/pics.pdb " + what + " " + m_dir + "/out.png");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(vxTestReadPNG(m_dir + "/out.png", &f.w, &f.h, &f.rgba));
    return f;
  }

  // Copies a resource's raw bytes out of the database before db closes; a missing resource gives
  // an empty vector. type must have four characters.
  std::vector<UInt8> resource(const char* type, UInt16 id) {
    CVXResourceDatabaseLinux db;
    EXPECT_EQ(db.openFile((m_dir + "/pics.pdb").c_str(), true), 0);
    const UInt32 t = vxFourCC(type[0], type[1], type[2], type[3]);
    const UInt8* data = static_cast<const UInt8*>(db.getResource(t, id));
    if (!data) return {};
    return std::vector<UInt8>(data, data + db.dataSize(t, id));
  }

  std::string m_dir;
};

TEST_F(RescompPictures, ImagesRenderInEveryPixelFormat) {
  ASSERT_TRUE(build("<image id='1' file='pic.png'/>\n"
                    "<image id='2' file='pic.png' format='rgb888' keep='1'/>\n"
                    "<image id='3' file='pic.png' format='19'/>\n"
                    "<image id='4' file='pic.png' format='rgb565'/>\n"
                    "<image id='5' file='pic.png' format='alpha8'/>\n"));
  // Expected colours follow from what each format keeps of the half-transparent blue and the 0x80
  // grey. Image 1 blends 0xFF at alpha 0x80 down to 0x80. Images 2 and 4 have no alpha, so the
  // blue is full. Image 3 comes back with 0x80 as 0x88, a 4-bit 8 doubled. In 565, grey is 16 of
  // 31 and 32 of 63, which widen to 0x84 and 0x82. Image 5 keeps alpha alone and draws white.
  struct Case {
    const char* id;
    std::vector<VXTestRGBA> topRow;  // on opaque black
    VXTestRGBA grey;
  } cases[] = {
      {"1", {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFFFFFF, 0x000080FF}, 0x808080FF},
      {"2", {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFFFFFF, 0x0000FFFF}, 0x808080FF},
      {"3", {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFFFFFF, 0x000088FF}, 0x888888FF},
      {"4", {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFFFFFF, 0x0000FFFF}, 0x848284FF},
      {"5", {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0x808080FF}, 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("image ") + c.id);
    const Frame f = render(std::string("image ") + c.id);
    ASSERT_EQ(f.w, 5);
    ASSERT_EQ(f.h, 3);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(f(x, 0), c.topRow[size_t(x)]) << "x " << x;
    EXPECT_EQ(f(2, 2), c.grey);
  }
  const std::vector<UInt8> plane = resource("vPLN", 2);
  // Stops here on a short record, since bytes 14 and 17 are read next.
  ASSERT_GE(plane.size(), 18u);
  EXPECT_EQ(plane[14], 8 | 1) << "one zlib stream, kept";
  EXPECT_EQ(plane[17], vxPixelRGB888);
}

TEST_F(RescompPictures, BlobSetsPackTrimmedPiecesWithHitMasks) {
  ASSERT_TRUE(build("<blobset id='7' format='rgba8888'>\n"
                    "  <blob id='300' file='sprite.png' hitmask='1' flag='1'/>\n"
                    "  <blob id='301' file='block.png'/>\n"
                    "</blobset>\n"));
  // The frame has the sprite's full 6 x 4 size although the stored piece is trimmed to its ink, so
  // the piece's offset must be applied when drawing. The border shows as opaque black.
  const Frame sprite = render("blob 300");
  ASSERT_EQ(sprite.w, 6);
  ASSERT_EQ(sprite.h, 4);
  EXPECT_EQ(sprite(2, 1), 0xFF0000FFu);
  EXPECT_EQ(sprite(3, 1), 0x00FF00FFu);
  EXPECT_EQ(sprite(2, 2), 0x0000FFFFu);
  EXPECT_EQ(sprite(3, 2), 0xFFFFFFFFu);
  EXPECT_EQ(sprite(1, 1), 0x000000FFu);
  EXPECT_EQ(sprite(4, 2), 0x000000FFu);
  const Frame block = render("blob 301");
  EXPECT_EQ(block.w, 3);
  EXPECT_EQ(block(2, 2), 0xFFFF00FFu);

  // The record as the game reads it.
  const std::vector<UInt8> bytes = resource("vBST", 7);
  VXBlobSetHeader header;
  ASSERT_TRUE(vxParseBlobSetHeader(bytes.data(), UInt32(bytes.size()), &header));
  EXPECT_EQ(header.blobCount, 2);
  EXPECT_EQ(header.storageKind, 4);
  // First record: id 300, flags 1 | 2 (mask), one piece at offset (2, 1).
  const UInt8* record = bytes.data() + header.tableOffset + 4;
  // Numbers in the record are big-endian: 300 is stored as 0x01, 0x2C.
  EXPECT_EQ(record[0] << 8 | record[1], 300);
  EXPECT_EQ(record[2], 3);
  EXPECT_EQ(record[3], 1);
  EXPECT_EQ(record[8] << 8 | record[9], 2);
  EXPECT_EQ(record[10] << 8 | record[11], 1);
  EXPECT_EQ(record[12] << 8 | record[13], 2);
  // Mask: 24 pixels, 2 words; ink bits 8, 9, 14, 15.
  const UInt8* mask = record + 8 + 12;
  // A pixel's bit number is y * 6 + x, so the ink at (2, 1), (3, 1), (2, 2) and (3, 2) gives 8, 9,
  // 14 and 15. Those are bits 0, 1, 6 and 7 of the second byte, hence 0xC3. That value reads the
  // same from either end, so it does not pin down the bit order within a byte.
  EXPECT_EQ(mask[0], 0x00);
  EXPECT_EQ(mask[1], 0xC3);
  EXPECT_EQ(mask[2], 0x00);
  EXPECT_EQ(mask[3], 0x00);

  RcRun bad;
  EXPECT_FALSE(build("<blobset id='7' format='rgb4444'><blob id='1' file='block.png'/></blobset>\n", &bad));
  EXPECT_NE(bad.output.find("format"), std::string::npos) << bad.output;
  EXPECT_FALSE(build("<blobset id='7'><blob id='1' file='missing.png'/></blobset>\n", &bad));
  EXPECT_NE(bad.output.find("missing.png"), std::string::npos) << bad.output;
  EXPECT_FALSE(build("<blobset id='7'><image id='1' file='block.png'/></blobset>\n", &bad));
}

TEST_F(RescompPictures, FontsFromGlyphPicturesAndFromTrueType) {
  // The second font is read from a fixed system path, so this test needs DejaVu Sans installed
  // there.
  ASSERT_TRUE(build("<font id='4' baseline='3' lineheight='5' format='rgba4444'>\n"
                    "  <glyph code='65' file='glyph.png' advance='3'/>\n"
                    "  <glyph code='66' file='glyph.png' xbearing='1' advance='4'/>\n"
                    "  <glyph code='63' file='glyph.png' advance='3'/>\n"
                    "  <kern left='65' right='66' adjust='-1'/>\n"
                    "</font>\n"
                    "<font id='5' ttf='/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf' size='16'/>\n"));
  // "AB": A at 0..1, B kerned one left and borne one right: 3..4.
  const Frame ab = render("font 4 AB");
  // A advances the pen to 3, the kern pulls it back to 2, and B's bearing of 1 starts its ink at
  // 3; two pixels wide, it ends the frame at 5. The height is the line height.
  ASSERT_EQ(ab.w, 5);
  ASSERT_EQ(ab.h, 5);
  std::string row;
  // Everything that is not opaque black counts as ink.
  for (int x = 0; x < 5; ++x) row += ab(x, 0) == 0x000000FFu ? '.' : '#';
  EXPECT_EQ(row, "##.##");
  EXPECT_EQ(ab(0, 3), 0x000000FFu) << "glyphs stand on the baseline";

  // The quotes are removed by the shell, so rescomp receives the bare word. Size and ink are
  // checked against loose lower bounds, not exact pixels.
  const Frame text = render("font 5 \"Tilehop\"");
  EXPECT_GT(text.w, 40);
  EXPECT_GE(text.h, 16);
  int lit = 0;
  for (int y = 0; y < text.h; ++y)
    for (int x = 0; x < text.w; ++x) lit += text(x, y) != 0x000000FFu;
  EXPECT_GT(lit, 100) << "the rendered text has ink";

  RcRun missing;
  // Font 6 and blob 12 are not in the database and give status 1. An unknown kind of resource,
  // sound, is a usage error with status 2.
  missing = rescomp("render " + m_dir + "/pics.pdb font 6 x " + m_dir + "/out.png");
  EXPECT_EQ(missing.status, 1);
  missing = rescomp("render " + m_dir + "/pics.pdb blob 12 " + m_dir + "/out.png");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.output.find("12"), std::string::npos) << missing.output;
  EXPECT_EQ(rescomp("render " + m_dir + "/pics.pdb sound 1 " + m_dir + "/out.png").status, 2);
}

}  // namespace
