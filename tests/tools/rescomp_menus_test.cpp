// The resource compiler's <menu> element through the real program: each
// layout comes out byte for byte as the menus read it, and bad elements stop
// the build with their line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "KOR/vx_byte_writer.h"
#include "KOR/vx_resource_database_linux.h"
#include "support/storage_fixture.h"
#include "support/vxf_menu_test_support.h"

namespace {

// Wraps body in a database element, runs the real rescomp on it and hands back its exit status,
// with stderr copied to err when err is not null. The result is -1 when the command did not exit
// normally, so 0 means a finished build.
int buildMenus(const std::string& dir, const std::string& body, std::string* err) {
  std::string manifest = "<?xml version=\"1.0\"?>\n<database name=\"Game\" type=\"VRES\" creator=\"Qzmt\">\n" +
                         body + "</database>\n";
  vxStorageWriteFile(dir + "/game.xml", std::vector<UInt8>(manifest.begin(), manifest.end()));
  std::string command = std::string(VX_TEST_BIN_DIR) + "/rescomp build " + dir + "/game.xml " + dir +
                        "/Game.pdb > " + dir + "/out 2> " + dir + "/err";
  int rc = std::system(command.c_str());
  std::vector<UInt8> e = vxStorageReadFile(dir + "/err");
  if (err) *err = std::string(e.begin(), e.end());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// Reads one built menu back through the game's own database reader. The bytes are copied out
// because db closes at the end of the call. A database that won't open and a missing resource both
// give an empty vector, which fails the byte comparisons below.
std::vector<UInt8> menu(const std::string& dir, UInt16 id) {
  CVXResourceDatabaseLinux db;
  if (db.openFile((dir + "/Game.pdb").c_str(), true) != 0) return {};
  const UInt32 type = vxFourCC("vMNU");
  const UInt8* data = db.getResource(type, id);
  return data ? std::vector<UInt8>(data, data + db.dataSize(type, id)) : std::vector<UInt8>{};
}

TEST(RescompMenus, EachLayoutIsWrittenAsTheMenusReadIt) {
  std::string dir = vxStorageAppDir();
  ASSERT_EQ(buildMenus(dir,
                       "<menu id=\"20\" kind=\"fullscreen\" anchor=\"5\" panelAlpha=\"200\" panelColour=\"#000040\""
                       " highlightColour=\"#0080ff\" veilAlpha=\"128\" veilColour=\"#808080\" font=\"100\""
                       " frame=\"1,2,3,4,5,6,7,8\" arrow=\"9\">\n"
                       "  <item id=\"7\" string=\"300\" flags=\"0x0004\"/>\n"
                       "  <item id=\"8\" flags=\"0x0028\" imageA=\"11\" imageB=\"12\"/>\n"
                       "</menu>\n"
                       "<menu id=\"12\" kind=\"quick\" font=\"100\">\n"
                       "  <button text=\"1\" id=\"20\" flags=\"2\" image=\"300\"/>\n"
                       "</menu>\n"
                       "<menu id=\"13\" kind=\"buttonbar\" barImage=\"300\" dimAlpha=\"100\">\n"
                       "  <item id=\"1\" font=\"100\" caps=\"301,65535,301\"/>\n"
                       "</menu>\n",
                       nullptr),
            0);

  // The fullscreen menu is stored as kind 4. Panel colour #000040 becomes the bytes 0, 0, 0x40,
  // and the single arrow attribute lands in the second arrow slot. The highlight and veil
  // attributes are not set here, so they have to match the defaults of VXTestMenuList. Item
  // attributes left out, such as the string of item 8, are stored as 0xFFFF.
  VXTestMenuList list;
  list.kind = 4;
  list.anchorBits = 5;
  list.alpha[0] = 200;
  list.rgb[0][0] = 0;
  list.rgb[0][1] = 0;
  list.rgb[0][2] = 0x40;
  list.fontId = 100;
  for (UInt16 i = 0; i < 8; ++i) list.frame[i] = UInt16(i + 1);
  list.arrows[1] = 9;
  list.items = {{7, 300, 0x0004, 0xFFFF, 0xFFFF}, {8, 0xFFFF, 0x0028, 11, 12}};
  EXPECT_EQ(menu(dir, 20), list.bytes());

  VXTestQuickButton b0, none;
  b0.textId = 1;
  b0.id = 20;
  b0.flags = 2;
  b0.image = 300;
  std::vector<UInt8> quick = vxTestQuickMenu(2, 100, b0, none);
  // An undefined button is all "none" with zero alphas.
  quick[quick.size() - 1] = 0;
  // The alphas of the undefined button sit three bytes apart, counted back from the end of the
  // record.
  quick[quick.size() - 4] = 0;
  quick[quick.size() - 7] = 0;
  EXPECT_EQ(menu(dir, 12), quick);

  // The button bar is spelled out field by field, so order and widths matter. barImage 300 follows
  // the first three bytes, and dimAlpha 100 follows two 0xFFFF words.
  VXByteWriter bar;
  bar.u8(3);
  bar.u8(2);
  bar.u8(255);
  bar.u16(300);
  bar.u8(255);
  bar.u16(0xFFFF);
  bar.u16(0xFFFF);
  bar.u8(100);
  bar.u16(1);
  bar.u16(1);
  bar.u16(0xFFFF);
  bar.u16(0);
  bar.u16(0xFFFF);
  bar.u8(255);
  bar.u16(100);
  bar.u8(255);
  // The three caps are stored in the order given; 65535 comes out as 0xFFFF, the same value as an
  // absent image.
  bar.u16(301);
  bar.u16(0xFFFF);
  bar.u16(301);
  bar.u8(255);
  bar.u16(0xFFFF);
  bar.u16(0xFFFF);
  bar.u16(0xFFFF);
  bar.u8(255);
  EXPECT_EQ(menu(dir, 13), bar.data());
}

TEST(RescompMenus, BadElementsStopTheBuildWithTheirLine) {
  // In order: an unknown kind, no id, a colour that is not hex, a frame with three of its eight
  // numbers, an unknown child, a third quick button, and an item id above 65535.
  const char* bad[] = {
      "<menu id=\"1\" kind=\"round\"/>\n",
      "<menu kind=\"bar\"/>\n",
      "<menu id=\"1\" kind=\"bar\" panelColour=\"red\"/>\n",
      "<menu id=\"1\" kind=\"popup\" frame=\"1,2,3\"/>\n",
      "<menu id=\"1\" kind=\"popup\"><row id=\"1\"/></menu>\n",
      "<menu id=\"1\" kind=\"quick\"><button/><button/><button/></menu>\n",
      "<menu id=\"1\" kind=\"fullscreen\"><item id=\"70000\"/></menu>\n",
  };
  for (const char* body : bad) {
    std::string dir = vxStorageAppDir();
    std::string err;
    EXPECT_NE(buildMenus(dir, body, &err), 0) << body;
    EXPECT_NE(err.find("line"), std::string::npos) << body << " said: " << err;
  }
}
}  // namespace
