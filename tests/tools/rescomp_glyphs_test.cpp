// rescomp glyphs: a glyph order rendered from a TrueType font into one
// picture per character, seen through the PNG files it writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/storage_fixture.h"
#include "support/vx_gl_test_support.h"
#include "support/vx_test_rescomp.h"

namespace {

const char kFont[] = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

struct Picture {
  int w = 0, h = 0;
  std::vector<UInt8> rgba;
  const UInt8* at(int x, int y) const { return &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4]; }
};

Picture readPicture(const std::string& path) {
  Picture p;
  EXPECT_TRUE(vxTestReadPNG(path, &p.w, &p.h, &p.rgba)) << path;
  return p;
}

void writeText(const std::string& path, const std::string& text) {
  vxStorageWriteFile(path, std::vector<UInt8>(text.begin(), text.end()));
}

TEST(RescompGlyphs, RendersEveryCharacterOfTheOrderAtOneHeight) {
  const std::string dir = vxStorageAppDir();
  // A capital, a letter reaching below the line, an accented one (two
  // bytes of UTF-8) and a typographic quote (three).
  writeText(dir + "/order.txt", "Aj\xc3\xa9\xe2\x80\x9c\n");
  const VXTestRescompRun run =
      vxTestRescomp(std::string("glyphs ") + kFont + " 24 " + dir + "/order.txt " + dir + " --outline 2 --shadow 2");
  ASSERT_EQ(run.status, 0) << run.output;
  std::vector<Picture> glyphs;
  for (int i = 0; i < 4; ++i) glyphs.push_back(readPicture(dir + "/" + std::to_string(i) + ".png"));
  EXPECT_FALSE(vxStorageFileExists(dir + "/4.png")) << "one picture per character, not per byte";
  for (const Picture& g : glyphs) {
    EXPECT_EQ(g.h, glyphs[0].h) << "every glyph of a run has the run's height";
    EXPECT_GT(g.w, 0);
  }
  // The run spans the cap of 'A' to the tail of 'j', outline included.
  EXPECT_GE(glyphs[0].h, 24);
  EXPECT_LE(glyphs[0].h, 48);

  // 'A': white fill in the middle of its crossbar region, a dark outline
  // at its outer edge, and clear corners.
  const Picture& a = glyphs[0];
  bool white = false, dark = false;
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x) {
      const UInt8* p = a.at(x, y);
      if (p[3] == 255 && p[0] > 220 && p[1] > 220 && p[2] > 220) white = true;
      if (p[3] == 255 && p[0] < 40 && p[1] < 40 && p[2] < 90) dark = true;
    }
  EXPECT_TRUE(white) << "no white fill";
  EXPECT_TRUE(dark) << "no dark outline";
  EXPECT_EQ(a.at(0, 0)[3], 0) << "the top left corner is clear";

  // The metrics: four glyphs, a space narrower than 'A', and pictures
  // wider than their advances by the outline and shadow that reach into the
  // neighbours' room, their left edge before the pen by about the outline.
  const std::vector<UInt8> metrics = vxStorageReadFile(dir + "/metrics.bin");
  auto field = [&metrics](size_t at) { return Int16(UInt16(metrics[at] << 8 | metrics[at + 1])); };
  ASSERT_GE(metrics.size(), 4u + 4 * 4 + 2);
  EXPECT_EQ(field(0), 4);
  const Int16 space = field(2), aLeft = field(4), aAdvance = field(6);
  EXPECT_GT(space, 0);
  EXPECT_LT(space, aAdvance);
  EXPECT_GT(a.w, aAdvance);
  EXPECT_LE(aLeft, -1);
  EXPECT_GE(aLeft, -3);
  EXPECT_EQ(metrics.size(), 4u + 4 * 4 + 2 + 6 * size_t(field(4 + 4 * 4))) << "whole kerning pairs follow";

  // The typeface kerns T before o (in its positioning rules, which FreeType
  // alone does not read).
  writeText(dir + "/kern.txt", "To");
  ASSERT_EQ(vxTestRescomp(std::string("glyphs ") + kFont + " 32 " + dir + "/kern.txt " + dir).status, 0);
  const std::vector<UInt8> kerned = vxStorageReadFile(dir + "/metrics.bin");
  ASSERT_GE(kerned.size(), 4u + 2 * 4 + 2);
  auto kernField = [&kerned](size_t at) { return Int16(UInt16(kerned[at] << 8 | kerned[at + 1])); };
  const Int16 pairs = kernField(12);
  ASSERT_EQ(kerned.size(), 4u + 2 * 4 + 2 + 6 * size_t(pairs));
  Int16 tBeforeO = 0;
  for (Int16 i = 0; i < pairs; ++i)
    if (kernField(14 + 6 * size_t(i)) == 0 && kernField(16 + 6 * size_t(i)) == 1) tBeforeO = kernField(18 + 6 * size_t(i));
  EXPECT_LT(tBeforeO, -1);

  for (size_t i = 0; i < glyphs.size(); ++i) {
    int ink = 0;
    for (int y = 0; y < glyphs[i].h; ++y)
      for (int x = 0; x < glyphs[i].w; ++x) ink += glyphs[i].at(x, y)[3] > 0;
    EXPECT_GT(ink, 0) << "glyph " << i << " is empty";
  }
}

TEST(RescompGlyphs, RefusesWhatItCannotRender) {
  const std::string dir = vxStorageAppDir();
  writeText(dir + "/cjk.txt", "A\xe4\xb8\x80");  // U+4E00, which the font lacks
  writeText(dir + "/broken.txt", "A\xc3");       // a cut UTF-8 sequence
  writeText(dir + "/empty.txt", "\n");
  const std::string font = std::string(kFont) + " ";
  const struct {
    std::string args;
    int status;
    const char* says;
  } cases[] = {
      {font + "20 " + dir + "/cjk.txt " + dir, 1, "U+4E00"},
      {font + "20 " + dir + "/broken.txt " + dir, 1, "UTF-8"},
      {font + "20 " + dir + "/empty.txt " + dir, 1, "UTF-8"},
      {font + "20 " + dir + "/none.txt " + dir, 1, "cannot read"},
      {"/nonexistent.ttf 20 " + dir + "/cjk.txt " + dir, 1, "cannot open the font"},
      {font + "0 " + dir + "/cjk.txt " + dir, 2, "usage"},
      {font + "20 " + dir + "/cjk.txt " + dir + " --outline", 2, "usage"},
      {font + "20 " + dir + "/cjk.txt " + dir + " --outline -1", 2, "usage"},
      {font + "20 " + dir + "/cjk.txt " + dir + " --glow 2", 2, "usage"},
      {font + "20 " + dir + "/cjk.txt", 2, "usage"},
  };
  for (const auto& c : cases) {
    const VXTestRescompRun run = vxTestRescomp("glyphs " + c.args);
    EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
  }
}

}  // namespace
