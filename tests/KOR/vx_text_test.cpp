#include "KOR/vx_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "KOR/vx_app_config.h"
#include "KOR/vx_resource.h"
#include "KOR/vx_resource_manager.h"
#include "support/vx_test_resource_source.h"

namespace {

class TextTest : public ::testing::Test {
 protected:
  void TearDown() override { vxResetAppConfig(); }
};

TEST_F(TextTest, EscapesURLTexts) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"a b&c~", "a+b&c%7e"},
      {"Az09-*./&=?_", "Az09-*./&=?_"},
      {"100%\"#", "100%25%22%23"},
      {"\xc3\xa9", "%c3%a9"},
      {"", ""},
  };
  for (const Case& c : cases) {
    char out[64];
    memset(out, 'x', sizeof out);
    vxEscapeURLString(out, c.in);
    EXPECT_STREQ(out, c.out) << c.in;
  }
}

TEST_F(TextTest, ByteModeMapsEveryByteToOneCodePoint) {
  gVXAppConfig.m_textMode = 0;
  EXPECT_EQ(vxStringToCodePoints("A\xe9\xff"), (std::u32string{0x41, 0xE9, 0xFF}));
  EXPECT_EQ(vxCodePointsToString(std::u32string{0x41, 0xE9, 0x20AC, 0x100}), "A\xe9??");
}

TEST_F(TextTest, UTF8ModeDecodesAndEncodes) {
  gVXAppConfig.m_textMode = 1;
  const std::string text = "A\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80";
  const std::u32string points{0x41, 0xE9, 0x20AC, 0x1F600};
  EXPECT_EQ(vxStringToCodePoints(text), points);
  EXPECT_EQ(vxCodePointsToString(points), text);
}

TEST_F(TextTest, UTF8ModeReplacesWhatCannotBeCoded) {
  gVXAppConfig.m_textMode = 1;
  EXPECT_EQ(vxStringToCodePoints("a\xff" "b\xe2\x82"), (std::u32string{'a', 0xFFFD, 'b', 0xFFFD}));
  EXPECT_EQ(vxCodePointsToString(std::u32string{0xD800, 0x110000}), "\xef\xbf\xbd\xef\xbf\xbd");
}

TEST_F(TextTest, ReplaceAllReplacesEveryOccurrence) {
  char text[64] = "my saved game";
  vxStrReplaceAll(text, " ", "_");
  EXPECT_STREQ(text, "my_saved_game");
  char grown[64] = "a-b-c";
  vxStrReplaceAll(grown, "-", "<>");
  EXPECT_STREQ(grown, "a<>b<>c");
  char same[16] = "abc";
  vxStrReplaceAll(same, "", "x");
  EXPECT_STREQ(same, "abc");
}

TEST_F(TextTest, ReplaceTokensTakesTheTextOfAStringResource) {
  VXResourceManager* saved = gVXResourceManager;
  VXResourceManager manager;
  VXTestResourceSource* source = new VXTestResourceSource();
  manager.addSource(source);
  gVXResourceManager = &manager;
  source->putText(vxResTypeString, 7, "Ann");
  char text[64] = "%n plays, %n wins";
  vxStrReplaceTokens(text, "%n", 7);
  EXPECT_STREQ(text, "Ann plays, Ann wins");
  char missing[64] = "[%n]";
  vxStrReplaceTokens(missing, "%n", 8);
  EXPECT_STREQ(missing, "[]") << "a missing string replaces the token by nothing";
  gVXResourceManager = saved;
}

TEST_F(TextTest, ReplaceAllStopsBeforeTheWorkBufferOverflows) {
  char text[2048];
  memset(text, 'a', 1000);
  text[1000] = 0;
  // Each replacement brings the token back, so only the size limit ends it.
  vxStrReplaceAll(text, "a", "aa");
  EXPECT_LT(strlen(text), 1024u);
  EXPECT_GE(strlen(text), 1022u);
}

TEST_F(TextTest, CompareCutsTheResultTo16Bits) {
  EXPECT_EQ(vxStrNCompare("abc", "abd", 2), 0);
  EXPECT_LT(vxStrNCompare("abc", "abd", 3), 0);
  EXPECT_GT(vxStrNCompare("b", "a", 1), 0);
}

}  // namespace
