/*
 * Checks how CAppValues fills its name-to-text table from an XML file and from a compressed cache
 * beside it. A load tries the XML first: a usable file replaces the table and rewrites the cache,
 * while an absent or unparsable one hands over to the cache. A cache that fails its checks changes
 * nothing, so a table keeps what it held before. The helpers build and unpack cache bytes with
 * zlib independently of the class, which lets the tests state the exact content on disk. The tests
 * share two paths in the application folder, and the name must be set before load() because the
 * paths derive from it.
 */
#include "game/board/app_values.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/storage_fixture.h"

namespace {

// The bytes carry no terminating zero, so an empty string gives an empty file.
std::vector<UInt8> bytesOf(const std::string& text) { return std::vector<UInt8>(text.begin(), text.end()); }

std::vector<UInt8> deflated(const std::vector<UInt8>& content) {
  // compressBound gives the worst case for this input, so compress2 cannot run out of room. It
  // sets size to the real length, and the resize drops the unused tail.
  std::vector<UInt8> out(compressBound(uLong(content.size())));
  uLongf size = uLongf(out.size());
  EXPECT_EQ(compress2(out.data(), &size, content.data(), uLong(content.size()), 6), Z_OK);
  out.resize(size);
  return out;
}

// The cache's content; fails the test when the file is not one zlib stream.
std::vector<UInt8> inflatedFile(const std::string& path) {
  const std::vector<UInt8> stream = vxStorageReadFile(path);
  // The buffer is exactly as large as the content limit, so uncompress also fails here if the
  // table ever wrote more than it may read back.
  std::vector<UInt8> out(CAppValues::kMaxCacheContent);
  uLongf size = uLongf(out.size());
  EXPECT_EQ(uncompress(out.data(), &size, stream.data(), uLong(stream.size())), Z_OK) << path;
  out.resize(size);
  return out;
}

// name, zero, value, zero for each pair in order: the cache's content.
std::vector<UInt8> pairs(const std::vector<std::pair<std::string, std::string>>& list) {
  // The pair a, 10 takes five bytes: the letter, a zero, two digits and a zero. An empty name or
  // value still leaves its zero, which keeps the pairs aligned.
  std::vector<UInt8> out;
  for (const auto& p : list) {
    out.insert(out.end(), p.first.begin(), p.first.end());
    out.push_back(0);
    out.insert(out.end(), p.second.begin(), p.second.end());
    out.push_back(0);
  }
  return out;
}

class AppValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = vxStorageAppDir();
    m_xml = m_dir + "/appvalues.xml";
    m_cache = m_dir + "/appvalues.dat";
  }

  void writeXml(const std::string& text) { vxStorageWriteFile(m_xml, bytesOf(text)); }

  // A fresh table named "appvalues", loaded once.
  CAppValues loaded() {
    // A new object each time means nothing survives from an earlier load except what is on disk.
    CAppValues values;
    values.setName("appvalues");
    EXPECT_EQ(values.load(), vxErrNone);
    return values;
  }

  std::string m_dir;
  std::string m_xml;
  std::string m_cache;
};

TEST_F(AppValuesTest, ValuesReadAsDecimalIntegers) {
  struct Case {
    const char* text;
    Int32 expected;
  };
  // Leading blanks and one sign are accepted, digits are read up to the first other character, and
  // text without digits gives 0. Numbers beyond 32 bits stop at the nearest limit instead of
  // wrapping.
  const Case cases[] = {
      {"40", 40},
      {"12abc", 12},
      {"abc", 0},
      {"  -35", -35},
      {"+7", 7},
      {"", 0},
      {"-", 0},
      {"2147483647", INT32_MAX},
      {"99999999999", INT32_MAX},
      {"-99999999999", INT32_MIN},
  };
  std::string xml = "<appvalues>\n";
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    xml += "<data name=\"v" + std::to_string(i) + "\" value=\"" + cases[i].text + "\"/>\n";
  }
  xml += "</appvalues>\n";
  writeXml(xml);
  CAppValues values = loaded();
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    // No case expects -1, so that default appearing here would mean the entry was not found, as
    // opposed to found and read as 0.
    EXPECT_EQ(values.getInt(("v" + std::to_string(i)).c_str(), -1), cases[i].expected)
        << "value \"" << cases[i].text << "\"";
  }
  EXPECT_EQ(values.getInt("missing", 17), 17);
  EXPECT_EQ(values.getInt("V0", 17), 17) << "names compare exactly";
}

TEST_F(AppValuesTest, SectionKeysJoinWithADot) {
  writeXml(
      "<appvalues>"
      "<data name=\"TILE_GAP.base%\" value=\"40\"/>"
      "<data name=\"TILE_GAP.levelAdj\" value=\"-3\"/>"
      "</appvalues>");
  CAppValues values = loaded();
  // The section and the key form one flat name, here TILE_GAP.base%, so a lookup in another
  // section with the same key finds nothing and gives the default.
  EXPECT_EQ(values.getSectionInt("TILE_GAP", "base%", 0), 40);
  EXPECT_EQ(values.getSectionInt("TILE_GAP", "levelAdj", 0), -3);
  EXPECT_EQ(values.getSectionInt("TILE_GAP", "max", 5), 5);
  EXPECT_EQ(values.getSectionInt("TILE_PUSH", "base%", 0), 0);
}

TEST_F(AppValuesTest, EntriesRunFromTheFirstDataElementAndTheFirstOfANameWins) {
  writeXml(
      "<?xml version=\"1.0\"?>\n"
      "<appvalues>\n"
      "  <other name=\"before\" value=\"1\"/>\n"
      "  <!-- a comment is no element -->\n"
      "  <data name=\"a\" value=\"10\"/>\n"
      "  <data name=\"a\" value=\"20\"/>\n"
      "  <item name=\"b\" value=\"30\"/>\n"
      "  <data value=\"5\"/>\n"
      "  <data name=\"novalue\"/>\n"
      "</appvalues>\n");
  CAppValues values = loaded();
  EXPECT_EQ(values.getInt("a", 0), 10) << "the first entry of a name counts";
  EXPECT_EQ(values.getInt("b", 0), 30) << "siblings after the first data element count whatever their name";
  EXPECT_EQ(values.getInt("before", -1), -1) << "elements before the first data element do not";
  EXPECT_EQ(values.getInt("", -1), 5) << "a missing name reads as empty";
  EXPECT_EQ(values.getInt("novalue", -1), 0) << "a missing value reads as empty";
  // Five elements count as entries, but the second a adds no name, which leaves a, b, the empty
  // name and novalue.
  EXPECT_EQ(values.count(), 4u);

  // The cache holds every pair in file order, repeated names included.
  EXPECT_EQ(inflatedFile(m_cache), pairs({{"a", "10"}, {"a", "20"}, {"b", "30"}, {"", "5"}, {"novalue", ""}}));
}

TEST_F(AppValuesTest, ValuesComeBackFromTheCacheWhenTheXmlFileIsGone) {
  writeXml(
      "<appvalues><data name=\"TILE_PUSH.base%\" value=\"80\"/>"
      "<data name=\"TILE_PUSH.levelAdj\" value=\"4\"/><data name=\"x\" value=\"7\"/>"
      "<data name=\"x\" value=\"8\"/></appvalues>");
  // This load is run for its side effect: reading the XML writes the cache that the rest of the
  // test depends on.
  loaded();
  ASSERT_TRUE(vxStorageFileExists(m_cache));
  std::remove(m_xml.c_str());

  CAppValues values = loaded();
  EXPECT_EQ(values.getSectionInt("TILE_PUSH", "base%", 0), 80);
  EXPECT_EQ(values.getSectionInt("TILE_PUSH", "levelAdj", 0), 4);
  EXPECT_EQ(values.getInt("x", 0), 7) << "the cache keeps the first entry of a name too";
  EXPECT_EQ(values.count(), 3u);
}

TEST_F(AppValuesTest, TheXmlFileWinsOverAStaleCacheAndRewritesIt) {
  vxStorageWriteFile(m_cache, deflated(pairs({{"a", "1"}, {"old", "2"}})));
  writeXml("<appvalues><data name=\"a\" value=\"5\"/></appvalues>");
  CAppValues values = loaded();
  EXPECT_EQ(values.getInt("a", 0), 5);
  // The table is replaced and not merged, so a name known only to the old cache is gone.
  EXPECT_EQ(values.getInt("old", -1), -1);
  EXPECT_EQ(inflatedFile(m_cache), pairs({{"a", "5"}}));
}

TEST_F(AppValuesTest, ARootWithoutDataEmptiesTheTableAndCachesAnEmptyStream) {
  writeXml("<appvalues><data name=\"a\" value=\"5\"/></appvalues>");
  CAppValues values = loaded();
  ASSERT_EQ(values.getInt("a", 0), 5);

  // The same object loads again, so the old value of a must be actively removed. A root of the
  // right name without data is a valid empty table, not a failure.
  writeXml("<appvalues><other name=\"a\" value=\"6\"/></appvalues>");
  EXPECT_EQ(values.load(), vxErrNone);
  EXPECT_EQ(values.count(), 0u);
  EXPECT_EQ(values.getInt("a", -1), -1);
  // The cache is still a proper zlib stream, one that unpacks to no bytes. That differs from an
  // empty file, which is refused as a bad cache.
  EXPECT_TRUE(inflatedFile(m_cache).empty());

  std::remove(m_xml.c_str());
  EXPECT_EQ(loaded().count(), 0u) << "the empty cache gives an empty table";
}

TEST_F(AppValuesTest, AnotherRootEmptiesTheTableAndLeavesTheCache) {
  const std::vector<UInt8> cache = deflated(pairs({{"a", "1"}}));
  vxStorageWriteFile(m_cache, cache);
  writeXml("<values><data name=\"a\" value=\"5\"/></values>");
  CAppValues values = loaded();
  // A well-formed file with a foreign root counts as read, so there is no fallback: the cached a
  // stays unused even though the cache is intact.
  EXPECT_EQ(values.count(), 0u);
  EXPECT_EQ(vxStorageReadFile(m_cache), cache);
}

TEST_F(AppValuesTest, AnXmlFileThatDoesNotParseFallsBackOnTheCache) {
  // Written once for all rounds, so a failed parse must also leave the cache as it is, or the next
  // round would not find the 3.
  vxStorageWriteFile(m_cache, deflated(pairs({{"a", "3"}})));
  // An empty file, a root that is never closed, an inner element that is never closed, and a text
  // that stops inside an attribute.
  const char* broken[] = {"", "<appvalues><data name=\"a\" value=\"5\"/>", "<appvalues><data name=\"a\" value=\"5\"></appvalues>",
                          "\xef\xbb\xbf<appvalues><data name=\"\xe4"};
  for (const char* text : broken) {
    writeXml(text);
    EXPECT_EQ(loaded().getInt("a", 0), 3) << "XML \"" << text << "\"";
  }
}

TEST_F(AppValuesTest, ABadCacheIsRejectedAndTheTableKeepsItsValues) {
  const std::vector<UInt8> good = deflated(pairs({{"a", "1"}, {"b", "2"}}));
  // A zlib stream ends in a four-byte checksum, so the cut leaves the compressed data whole and
  // removes part of the check.
  std::vector<UInt8> truncated(good.begin(), good.end() - 3);
  std::vector<UInt8> garbled = good;
  garbled[good.size() / 2] ^= 0x5a;
  garbled[good.size() / 2 + 1] ^= 0xa5;
  std::vector<UInt8> cutPair = pairs({{"a", "9"}});
  // Without its last zero the value 9 has no end, though the stream around it is valid.
  cutPair.pop_back();
  std::vector<UInt8> oddText = pairs({{"a", "9"}});
  // One whole pair comes first, then a name that never ends. The good pair must not be taken over
  // either.
  oddText.push_back('c');
  // Content one byte longer than the cache may hold.
  const std::vector<UInt8> tooLong = deflated(std::vector<UInt8>(CAppValues::kMaxCacheContent + 1, 0));
  // A valid list of pairs whose stream is longer than the table ever writes.
  std::vector<std::pair<std::string, std::string>> noisy;
  // The generator wraps in unsigned arithmetic and gives the same text on each run. Its characters
  // run from 33 to 122, so no zero splits a value, and their disorder keeps deflate from shrinking
  // them much.
  UInt32 seed = 12345;
  for (int i = 0; i < 200; ++i) {
    std::string value;
    for (int j = 0; j < 40; ++j) {
      seed = seed * 1103515245u + 12345u;
      value.push_back(char('!' + (seed >> 16) % 90));
    }
    noisy.emplace_back("n" + std::to_string(i), value);
  }
  // The content is 690 bytes of names, 8000 of values and 400 zeros, 9090 in all. That is below
  // the 16384 allowed, so the length of the stream is the reason for refusal.
  const std::vector<UInt8> longStream = deflated(pairs(noisy));
  // Guards the test's own data: if the limit were raised past this stream, the case would no
  // longer test anything.
  ASSERT_GT(longStream.size(), CAppValues::kMaxCacheStream);

  struct Case {
    const char* what;
    std::vector<UInt8> bytes;
  };
  const Case cases[] = {
      {"empty file", {}},
      {"truncated stream", truncated},
      {"garbled stream", garbled},
      {"plain text", {'a', 0, '9', 0}},
      {"content ends inside a pair", deflated(cutPair)},
      {"content ends inside a name", deflated(oddText)},
      {"content too long", tooLong},
      {"stream too long", longStream},
  };

  writeXml("<appvalues><data name=\"a\" value=\"5\"/></appvalues>");
  CAppValues values = loaded();
  // With the XML gone each load below depends on the cache. The cache this first load wrote is
  // overwritten by each case in turn.
  std::remove(m_xml.c_str());
  for (const Case& c : cases) {
    vxStorageWriteFile(m_cache, c.bytes);
    // A refused cache is not reported as an error; the unchanged table is the visible result.
    EXPECT_EQ(values.load(), vxErrNone) << c.what;
    EXPECT_EQ(values.getInt("a", 0), 5) << c.what << ": the values loaded before stay";
    EXPECT_EQ(values.count(), 1u) << c.what;
    EXPECT_EQ(loaded().count(), 0u) << c.what << ": a first load stays empty";
  }
}

TEST_F(AppValuesTest, WithNeitherFileAFirstLoadIsEmptyAndALaterLoadKeepsItsValues) {
  EXPECT_EQ(loaded().count(), 0u);
  EXPECT_FALSE(vxStorageFileExists(m_cache));

  writeXml("<appvalues><data name=\"a\" value=\"5\"/></appvalues>");
  CAppValues values = loaded();
  std::remove(m_xml.c_str());
  // Loading the XML has just written a cache, so both files must go to leave the later load with
  // nothing to read.
  std::remove(m_cache.c_str());
  EXPECT_EQ(values.load(), vxErrNone);
  EXPECT_EQ(values.getInt("a", 0), 5);
}

TEST_F(AppValuesTest, PairsBeyondTheCacheContentStayInTheTableButNotInTheCache) {
  // 300 pairs of 64 bytes each: the cache's 16384 bytes take 256 of them.
  const std::string filler(52, 'v');
  std::string xml = "<appvalues>";
  for (int i = 0; i < 300; ++i) {
    char name[16];
    // Ten characters of name and 52 of value, each with a zero, make 64 bytes. All 300 pairs would
    // need 19200.
    std::snprintf(name, sizeof name, "k%09d", i);
    xml += std::string("<data name=\"") + name + "\" value=\"" + filler + "\"/>";
  }
  xml += "</appvalues>";
  writeXml(xml);
  EXPECT_EQ(loaded().count(), 300u);
  // 256 * 64 is exactly 16384, so a pair that fills the limit to the last byte is still written.
  EXPECT_EQ(inflatedFile(m_cache).size(), 256u * 64u);

  std::remove(m_xml.c_str());
  CAppValues fromCache = loaded();
  EXPECT_EQ(fromCache.count(), 256u);
  // The value is all letters and reads as 0, while a missing name gives -1. That places the border
  // between pair 255, the last one kept, and pair 256.
  EXPECT_EQ(fromCache.getInt("k000000255", -1), 0);
  EXPECT_EQ(fromCache.getInt("k000000256", -1), -1);
}

TEST_F(AppValuesTest, TheFilesAreNamedAfterTheTable) {
  vxStorageWriteFile(m_dir + "/tuning.xml", bytesOf("<appvalues><data name=\"a\" value=\"5\"/></appvalues>"));
  CAppValues values;
  values.setName("tuning");
  EXPECT_STREQ(values.name(), "tuning");
  values.load();
  EXPECT_EQ(values.getInt("a", 0), 5);
  EXPECT_TRUE(vxStorageFileExists(m_dir + "/tuning.dat"));
  EXPECT_FALSE(vxStorageFileExists(m_cache));

  CAppValues unnamed;
  unnamed.load();
  EXPECT_EQ(unnamed.count(), 0u);
  EXPECT_FALSE(vxStorageFileExists(m_dir + "/.dat")) << "a table without a name has no files";

  const std::string longName(2000, 'n');
  values.setName(longName.c_str());
  // An overlong name is cut to its first kMaxNameLength characters and not refused.
  EXPECT_EQ(std::string(values.name()), longName.substr(0, CAppValues::kMaxNameLength));
}

// The table the game ships: every value level generation reads is there and
// sensible, and even the fullest level keeps 30 % of its cells plain for the
// route.
TEST_F(AppValuesTest, TheShippedTableTunesEveryTileType) {
  const std::vector<UInt8> shipped = vxStorageReadFile(std::string(VX_TEST_BIN_DIR) + "/app/appvalues.xml");
  ASSERT_FALSE(shipped.empty()) << "the build copies the table into the application folder";
  // Compares the copy beside the program with the source asset, so a stale copy fails here before
  // its values are judged.
  EXPECT_EQ(shipped, vxStorageReadFile(std::string(VX_TEST_SOURCE_DIR) + "/assets/appvalues.xml"));
  vxStorageWriteFile(m_xml, shipped);
  CAppValues values = loaded();
  // Eight tile types with four keys each: base%, levelAdj, max and min. The count also catches a
  // missing base% or levelAdj, which the clamping below could hide.
  EXPECT_EQ(values.count(), 32u);

  const char* const types[] = {"TILE_PUSH",    "TILE_POWER_PUSH", "TILE_BOUNCE", "TILE_POWER_BOUNCE",
                               "TILE_BLOCKER", "TILE_CRUMBLE",    "TILE_GAP",    "TILE_BONUS"};
  for (int level = 0; level <= 18; ++level) {
    Int32 total = 0;
    for (const char* type : types) {
      // The share moves by levelAdj for each level and is then held between min and max. With base
      // 40 and adjustment -3, level 10 gives 10, and level 18 gives -14, which is raised to min. A
      // missing limit reads as -9999 and fails the assertions on min and max.
      const Int32 share = values.getSectionInt(type, "base%", -9999) + level * values.getSectionInt(type, "levelAdj", -9999);
      const Int32 max = values.getSectionInt(type, "max", -9999);
      const Int32 min = values.getSectionInt(type, "min", -9999);
      ASSERT_GE(min, 0) << type;
      ASSERT_LE(min, max) << type;
      total += share > max ? max : share < min ? min : share;
    }
    // Shares are in thousandths, so 700 at most leaves the 300 that stay plain.
    EXPECT_LE(total, 700) << "level " << level << " deals too few plain tiles";
    EXPECT_GT(total, 0) << "level " << level;
  }
}

}  // namespace
