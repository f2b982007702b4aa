/*
 * These tests cover a set of free functions for bounded text, number formatting, memory, settings
 * and device queries. The text functions cut their result to the buffer and terminate it, apart
 * from the strncpy-style copy. The settings test writes a value through the app's data node, saves
 * it, and reads it from the file with a separate tree. The last test checks functions that hand
 * over to the core, with a fake HTTP client in place of the real one.
 */
#include "VXF/vxf_system.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "KOR/vx_app_config.h"
#include "KOR/vx_data_node.h"
#include "KOR/vx_data_tree.h"
#include "KOR/vx_settings.h"
#include "KOR/vx_async_http.h"
#include "KOR/vx_device_queries.h"
#include "support/storage_fixture.h"
#include "support/vx_fake_async_http.h"

TEST(VXFSystem, CopiesAndJoinsStayInsideTheirBuffers) {
  char small[6] = "xxxxx";
  // The size 6 is taken from the array type, so five characters and the terminator fit. A plain
  // pointer carries no size and needs the form with an explicit one, used below.
  strCopy(small, "a long text");
  EXPECT_STREQ(small, "a lon");
  strCopy(small, "ab");
  // The limit covers the whole buffer: two characters are already there, so only "cde" is added.
  strCat(small, "cdefgh");
  EXPECT_STREQ(small, "abcde");
  char guarded[8];
  std::memset(guarded, 'G', sizeof guarded);
  // The limit of 4 is smaller than the real array, so byte 4 shows whether the copy went past it.
  strCopy(guarded, 4, "overflow");
  EXPECT_STREQ(guarded, "ove");
  EXPECT_EQ(guarded[4], 'G');
  char n[4] = {'z', 'z', 'z', 'z'};
  strNCopy(n, "ab", 4);
  EXPECT_EQ(std::memcmp(n, "ab\0\0", 4), 0) << "strncpy pads with zeros";
  EXPECT_EQ(strLen("hello"), 5);
  EXPECT_LT(strCompare("a", "b"), 0);
  // Only the first two characters are compared, and the difference lies in the third.
  EXPECT_EQ(strNCompare("abc", "abd", 2), 0);
  EXPECT_EQ(strAToI("-42x"), -42);
}

TEST(VXFSystem, NumbersToText) {
  char text[24];
  // Written as a subtraction because 2147483648 does not fit in an int, so the minimum has no
  // direct literal.
  EXPECT_STREQ(strIToA(text, -2147483647 - 1), "-2147483648");
  EXPECT_STREQ(int64ToText(text, -42), "-42");
  EXPECT_STREQ(int64ToText(text, 0), "0");
  // The positive counterpart of INT64_MIN does not fit in 64 signed bits, so simply negating the
  // value before taking digits would overflow.
  EXPECT_STREQ(int64ToText(text, INT64_MIN), "-9223372036854775808");
  EXPECT_STREQ(uint64ToText(text, UINT64_MAX), "18446744073709551615");
  char tiny[3];
  // Three bytes hold two digits and the terminator; the leading digits are kept.
  EXPECT_STREQ(int64ToText(tiny, 12345), "12");
  EXPECT_STREQ(strPrintF(text, sizeof text, "%s-%d", "lvl", 7), "lvl-7");
  char cut[4];
  EXPECT_STREQ(strPrintF(cut, sizeof cut, "%d", 123456), "123");
  char upper[] = "Mixed 1a";
  EXPECT_STREQ(strToUpper(upper), "MIXED 1A");
}

// Replaced text is not searched again, so "aaa" with "a" to "aa" ends at six letters. An empty
// token matches nothing. A replacement that does not fit leaves the text whole: the last row would
// need 10 - 1 + 10 = 19 characters and a terminator in 16 bytes.
TEST(VXFSystem, ReplacingKeepsToTheBufferAndEnds) {
  const struct {
    const char* text;
    const char* token;
    const char* replacement;
    bool all;
    const char* expected;
  } cases[] = {
      {"score %s of %s", "%s", "10", false, "score 10 of %s"},
      {"score %s of %s", "%s", "10", true, "score 10 of 10"},
      {"aaa", "a", "aa", true, "aaaaaa"},  // a replacement holding the token ends
      {"abc", "x", "y", true, "abc"},
      {"abc", "", "y", true, "abc"},
      {"abcdefghij", "a", "0123456789", false, "abcdefghij"},  // would not fit: unchanged
  };
  for (const auto& c : cases) {
    char buffer[16];
    strCopy(buffer, c.text);
    if (c.all) {
      strReplaceAll(buffer, c.token, c.replacement);
    } else {
      strReplaceFirst(buffer, c.token, c.replacement);
    }
    EXPECT_STREQ(buffer, c.expected) << c.text << " / " << c.token;
  }
  std::string s = "a-b-c";
  strReplaceFirst(s, "-", "+");
  EXPECT_EQ(s, "a+b-c");
  // A null text must be accepted and ignored, even with a size given.
  strReplaceFirst(nullptr, 10, "a", "b");
  UInt8 bytes[4] = {1, 2, 3, 4};
  // Source and target overlap, so the bytes must become 1, 1, 2, 3 and not four copies of the
  // first.
  memMove(bytes + 1, bytes, 3);
  // The count comes before the value here, unlike memset: one byte is set to 9.
  memSet(bytes, 1, 9);
  EXPECT_EQ(std::memcmp(bytes, "\x09\x01\x02\x03", 4), 0);
  EXPECT_EQ(randomBelow(0), 0u);
}

TEST(VXFSystem, AppDataNodeAndKeyStoreUseTheSettingsTree) {
  std::string dir = vxStorageAppDir();
  // Before the settings are open there is no node to return and nothing to save.
  EXPECT_EQ(getAppDataNode(), nullptr);
  EXPECT_EQ(saveKeyStore(0), vxErrFailed);
  vxResetAppConfig();
  // The creator code becomes the start of the settings file name checked below, so it must be set
  // before the open.
  gVXAppConfig.m_creator = vxFourCC("Qzmt");
  ASSERT_EQ(vxOpenSettings(), vxErrNone);
  {
    // The caller owns the returned node; the block ends its life before the settings are saved and
    // closed.
    std::unique_ptr<VXDataNode> app(getAppDataNode());
    ASSERT_NE(app, nullptr);
    EXPECT_STREQ(app->name(), "app");
    app->setDirection(VXDataNode::kWrite);
    UInt16 v = 3;
    app->exchangeU16("v", &v, 0, 0);
  }
  EXPECT_EQ(saveKeyStore(1), vxErrNone);
  EXPECT_TRUE(vxStorageFileExists(dir + "/Qzmt-Settings.save"));
  EXPECT_EQ(reopenKeyStore(), vxErrNone);
  // Closed first, so the value checked at the end comes from the file and not from the open
  // settings.
  vxCloseSettings();
  VXDataTree back;
  ASSERT_EQ(back.open("Qzmt-Settings", 0), vxErrNone);
  std::unique_ptr<VXDataNode> root(back.root());
  std::unique_ptr<VXDataNode> vxf(root->openGroup("VXF", VXDataNode::kOpenExisting));
  ASSERT_NE(vxf, nullptr);
  std::unique_ptr<VXDataNode> app(vxf->openGroup("app", VXDataNode::kOpenExisting));
  // Starts at 0 and no write direction is set on this node, so the exchange fills v with the
  // stored 3.
  UInt16 v = 0;
  app->exchangeU16("v", &v, 0, 0);
  EXPECT_EQ(v, 3);
}

TEST(VXFSystem, TheHttpFactoryAndTheCoreForwards) {
  VXFakeAsyncHttp::install();
  std::unique_ptr<CVXAsyncHttp> client(newHttpClient());
  EXPECT_NE(client, nullptr);
  EXPECT_EQ(VXFakeAsyncHttp::created, 1) << "the client comes from the core's factory";
  // The client is destroyed while the fake is still installed.
  client.reset();
  VXFakeAsyncHttp::uninstall();

  formatBuildBanner("Tile", nullptr);  // no effect, and no crash on a missing text
  EXPECT_EQ(notHandledHook(), 2);
  EXPECT_EQ(getAvailableMemory(), 4u << 20);
  EXPECT_EQ(getDeviceId(), vxGetDeviceId());
  EXPECT_EQ(getCreatorCode(), vxGetCreatorCode());
  // The level starts at 1, so the 100 must have been filled in by the call.
  VXStatusLevel level = {1, 0};
  getStatusRecord(&level);
  EXPECT_EQ(level.level, 100);
  char time[16];
  formatTime(time, sizeof time, 0);
  EXPECT_EQ(std::strlen(time), 5u) << "HH:MM";
}
