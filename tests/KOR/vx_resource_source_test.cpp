#include "KOR/vx_resource_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "KOR/vx_resource_formats.h"
#include "support/vx_test_resource_source.h"

namespace {

std::vector<UInt8> header(UInt16 tables, const std::vector<VXStringTableEntry>& entries) {
  VXStringTableHeader h;
  h.tableCount = tables;
  h.entries = entries;
  VXByteWriter w;
  vxWriteStringTableHeader(w, h);
  return w.take();
}

std::string find(CVXResourceSource& source, UInt16 id) {
  std::unique_ptr<VXResource> res(source.findString(id));
  return res ? std::string(res->text()) : "<null>";
}

}  // namespace

TEST(CVXResourceSource, StartsWithoutStringTables) {
  VXTestResourceSource source;
  EXPECT_FALSE(source.hasStringTables());
  EXPECT_EQ(source.findString(1), nullptr);
  EXPECT_FALSE(source.hasResource(vxFourCC("vFRM"), 1));
  EXPECT_EQ(source.selectStringTable(1033, 0), 0);
  EXPECT_FALSE(source.hasStringTables());
}

TEST(CVXResourceSource, SelectionScoresLanguageBeforeProfile) {
  // Each case: the entries of one header and the request; the expected
  // first table (0 = no string tables).
  struct Case {
    std::vector<VXStringTableEntry> entries;
    UInt16 language;
    UInt8 profile;
    UInt16 expected;
  } cases[] = {
      {{{1033, 0, 10}, {1031, 0, 20}}, 1031, 0, 20},
      {{{1031, 3, 20}, {1033, 0, 10}}, 1036, 0, 10},       // fallback to 1033
      {{{1031, 0, 20}, {1031, 3, 30}}, 1031, 3, 30},       // same profile beats any
      {{{1031, 5, 20}, {1033, 3, 30}}, 1031, 3, 20},       // language beats profile
      {{{1031, 0, 20}, {1031, 0, 30}}, 1031, 0, 20},       // equal scores: the first
      {{{1036, 5, 20}}, 1031, 3, 0},                       // scores 0: never chosen
      {{{1036, 0, 20}, {1036, 3, 30}}, 1031, 3, 30},       // other language, same profile
      {{{1031, 3, 20}, {1033, 3, 30}, {1031, 3, 40}}, 1031, 3, 20},  // walk stops at 34
      {{}, 1033, 0, 0},
  };
  for (const Case& c : cases) {
    VXTestResourceSource source;
    source.put(vxResTypeStringHeader, 0, header(4, c.entries));
    EXPECT_EQ(source.selectStringTable(c.language, c.profile), 0);
    EXPECT_EQ(source.hasStringTables(), c.expected != 0) << "expected " << c.expected;
    EXPECT_EQ(source.firstTable(), c.expected);
    EXPECT_EQ(source.tableCount(), c.expected ? 4 : 0);
    EXPECT_EQ(source.m_live, 0);
  }
}

TEST(CVXResourceSource, StringsSpreadOverTablesByRemainder) {
  VXTestResourceSource source;
  source.put(vxResTypeStringHeader, 0, header(3, {{1033, 0, 65534}}));
  // With first table 65534 and three tables, ids map to 65534, 65535 and 0
  // (the table id wraps as a UInt16).
  std::vector<VXTableString> tables[3];
  for (UInt16 id = 0; id < 600; ++id) tables[id % 3].push_back({id, "s" + std::to_string(id)});
  UInt16 tableIds[3] = {65534, 65535, 0};
  for (int t = 0; t < 3; ++t) {
    VXByteWriter w;
    ASSERT_EQ(vxWriteStringTable(w, tables[t]), 0);
    source.put(vxResTypeStringTable, tableIds[t], w);
  }
  ASSERT_EQ(source.selectStringTable(1033, 0), 0);
  // The source lends 65535 to nobody, so those strings are not found.
  for (UInt16 id = 0; id < 600; ++id)
    EXPECT_EQ(find(source, id), id % 3 == 1 ? "<null>" : "s" + std::to_string(id)) << id;
  EXPECT_EQ(find(source, 600), "<null>");
  EXPECT_EQ(source.m_live, 0);
}

TEST(CVXResourceSource, EveryIdOfAFullTableIsFound) {
  VXTestResourceSource source;
  source.put(vxResTypeStringHeader, 0, header(1, {{1033, 0, 5}}));
  std::vector<VXTableString> strings;
  for (UInt16 i = 0; i < 255; ++i) strings.push_back({UInt16(i * 7 + 3), std::to_string(i)});
  VXByteWriter w;
  ASSERT_EQ(vxWriteStringTable(w, strings), 0);
  source.put(vxResTypeStringTable, 5, w);
  source.selectStringTable(1033, 0);
  for (UInt16 i = 0; i < 255; ++i) {
    EXPECT_EQ(find(source, UInt16(i * 7 + 3)), std::to_string(i));
    EXPECT_EQ(find(source, UInt16(i * 7 + 4)), "<null>");
  }
}

TEST(CVXResourceSource, BrokenStringTablesGiveNoText) {
  // A header naming no tables leaves the source without string tables.
  {
    VXTestResourceSource source;
    source.put(vxResTypeStringHeader, 0, header(0, {{1033, 0, 5}}));
    EXPECT_EQ(source.selectStringTable(1033, 0), vxErrNotFound);
    EXPECT_FALSE(source.hasStringTables());
    EXPECT_EQ(source.findString(1), nullptr);
  }
  // A header whose entries run past its end.
  {
    VXTestResourceSource source;
    std::vector<UInt8> h = header(1, {{1033, 0, 5}, {1031, 0, 6}});
    h.pop_back();
    source.put(vxResTypeStringHeader, 0, h);
    EXPECT_EQ(source.selectStringTable(1033, 0), vxErrStreamShort);
    EXPECT_FALSE(source.hasStringTables());
  }
  // Tables that are empty, short, or point past their end.
  const std::vector<UInt8> tables[] = {
      {},
      {0},
      {2, 0, 1, 0, 13, 0, 2},                                // entries cut short
      {1, 0, 1, 0, 7, 0, 5, 'a', 'b'},                       // text past the end
      {1, 0, 1, 0xFF, 0xF0, 0, 1},                           // offset past the end
  };
  for (const std::vector<UInt8>& t : tables) {
    VXTestResourceSource source;
    source.put(vxResTypeStringHeader, 0, header(1, {{1033, 0, 5}}));
    source.put(vxResTypeStringTable, 5, t);
    source.selectStringTable(1033, 0);
    EXPECT_EQ(source.findString(1), nullptr) << "table of " << t.size() << " bytes";
    EXPECT_EQ(source.m_live, 0);
  }
}
