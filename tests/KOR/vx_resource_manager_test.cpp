/*
 * Drives the resource manager with in-memory sources that the tests fill and then hand over. A
 * lookup tries the override records that fit the current profile and language, then the plain id,
 * asking the sources in the order they were added. Selecting a profile and language rebuilds the
 * override list, chooses string tables again and drops the cached scale table. Override tables are
 * read when a source is added, so tests put them in beforehand. The last tests cover the
 * process-wide manager and the next-state setting.
 */
#include "KOR/vx_resource_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "KOR/vx_app_config.h"
#include "KOR/vx_core_prefs.h"
#include "KOR/vx_startup.h"
#include "KOR/vx_resource_formats.h"
#include "support/vx_test_resource_source.h"

namespace {

const UInt32 kForm = vxFourCC("vFRM");
const UInt32 kImage = vxFourCC("vPLN");

// Serializes the records as an override resource, so the tests go through the real table reader
// instead of setting up the manager's list by hand.
std::vector<UInt8> overrides(const std::vector<VXOverrideRecord>& records) {
  VXByteWriter w;
  vxWriteOverrideTable(w, records);
  return w.take();
}

// Goes by the size, as form and image bytes carry no terminator. The caller keeps the handle.
std::string bytesOf(VXResource* res) {
  return res ? std::string(reinterpret_cast<const char*>(res->data()), res->size()) : "<null>";
}

// Text of string id through the manager, "<null>" when missing.
std::string stringOf(VXResourceManager& m, UInt16 id) {
  std::unique_ptr<VXResource> res(m.getString(id));
  return res ? std::string(res->text()) : "<null>";
}

// The manager takes ownership in addSource, so a test that adds only one of the two sources must
// delete the other itself. Handles kept in a test body are destroyed before the fixture, and so
// before the manager and its sources.
struct Fixture : ::testing::Test {
  VXResourceManager manager;
  VXTestResourceSource* first = new VXTestResourceSource();
  VXTestResourceSource* second = new VXTestResourceSource();
  void SetUp() override { vxResetAppConfig(); }
  void addBoth() {
    manager.addSource(first);
    manager.addSource(second);
  }
  // Copies the bytes out before the handle is destroyed on return, so no lookup made through this
  // helper leaves a live handle behind.
  std::string get(UInt32 type, UInt16 id, UInt8 overrideOnly = 0) {
    std::unique_ptr<VXResource> res(manager.get(type, id, overrideOnly));
    return bytesOf(res.get());
  }
};

}  // namespace

TEST_F(Fixture, LookupAsksSourcesInOrderAndFirstWins) {
  first->put(kForm, 1, {'a'});
  second->put(kForm, 1, {'b'});
  second->put(kForm, 2, {'c'});
  addBoth();
  EXPECT_EQ(get(kForm, 1), "a");
  EXPECT_EQ(get(kForm, 2), "c");
  EXPECT_EQ(get(kForm, 3), "<null>");
  EXPECT_EQ(first->m_live + second->m_live, 0);
}

TEST_F(Fixture, NoIdAsksNoSource) {
  // The source does hold this id, so only a refusal by the manager can give "<null>".
  first->put(kForm, 65535, {'a'});
  addBoth();
  // Adding a source already makes requests, for its override table for example, so the baseline is
  // taken after addBoth.
  int before = first->m_requests + second->m_requests;
  EXPECT_EQ(get(kForm, 65535), "<null>");
  EXPECT_EQ(first->m_requests + second->m_requests, before);
}

TEST_F(Fixture, OverridesRedirectAndFallBackToThePlainId) {
  // Form 10 leads to 11, form 20 to the absent 21, and image 10 to 12. The shared id 10 shows that
  // the type is part of the match.
  first->put(vxResTypeOverrides, 1,
             overrides({{0, kForm, 0, 10, 11}, {0, kForm, 0, 20, 21}, {0, kImage, 0, 10, 12}}));
  first->put(kForm, 10, {'p'});
  first->put(kForm, 11, {'r'});
  first->put(kForm, 20, {'q'});
  first->put(kForm, 30, {'s'});
  first->put(kImage, 10, {'i'});
  first->put(kImage, 12, {'I'});
  manager.addSource(first);
  delete second;

  struct Case {
    UInt32 type;
    UInt16 id;
    UInt8 overrideOnly;
    const char* expected;
  } cases[] = {
      {kForm, 10, 0, "r"},       // replaced
      {kForm, 10, 1, "r"},       // replaced, and that is all overrideOnly asks for
      {kForm, 20, 0, "q"},       // replacement 21 exists nowhere: the plain id
      {kForm, 20, 1, "<null>"},  // ... unless only the override is wanted
      {kForm, 30, 1, "<null>"},  // no override entry, even though the source has it
      {kForm, 30, 0, "s"},
      {kImage, 10, 0, "I"},  // overrides are per type
  };
  for (const Case& c : cases)
    EXPECT_EQ(get(c.type, c.id, c.overrideOnly), c.expected)
        << std::hex << c.type << std::dec << " " << c.id << " overrideOnly " << int(c.overrideOnly);
  EXPECT_EQ(manager.overrideId(kForm, 10), 11);
  // 65535 means "no id" and is the answer when no record matches.
  EXPECT_EQ(manager.overrideId(kForm, 30), 65535);
}

TEST_F(Fixture, LanguageOverridesApplyOnlyOnceTheirLanguageIsSelected) {
  first->put(vxResTypeOverrides, 1,
             overrides({{0, kForm, 1031, 1, 2}, {0, kForm, 0, 5, 6}, {3, kForm, 0, 7, 8}}));
  // Each form holds its own id as a digit, so the text returned names the id that was really
  // served: "2" for a request of 1 means the override applied.
  for (UInt16 id : {1, 2, 5, 6, 7, 8}) first->put(kForm, id, {UInt8('0' + id)});
  manager.addSource(first);
  delete second;
  // Before graphics start-up, only records for any profile and language.
  EXPECT_EQ(get(kForm, 1), "1");
  EXPECT_EQ(get(kForm, 5), "6");
  EXPECT_EQ(get(kForm, 7), "7");

  // German (Austria) is not named, German is: it resolves to 1031.
  EXPECT_EQ(manager.setProfileAndLanguage(3, 3079), 0);
  EXPECT_EQ(manager.language(), 1031);
  EXPECT_EQ(manager.profile(), 3);
  EXPECT_EQ(get(kForm, 1), "2");
  EXPECT_EQ(get(kForm, 5), "6");
  EXPECT_EQ(get(kForm, 7), "8");

  // Profile 0 in a record fits any profile, but selecting profile 0 does not make the record for
  // profile 3 fit, so form 7 is plain again.
  manager.setProfileAndLanguage(0, 1033);
  EXPECT_EQ(get(kForm, 1), "1");
  EXPECT_EQ(get(kForm, 7), "7");
}

// The primary language is the low ten bits of the number. 3079 is 3 * 1024 + 7 and 1031 is 1 *
// 1024 + 7, so both are German; 1036 is 1 * 1024 + 12 and does not match.
TEST_F(Fixture, ResolveLanguagePrefersTheExactLanguageThenTheSamePrimaryLanguage) {
  struct Case {
    std::vector<Int16> firstLanguages, secondLanguages;
    Int16 requested, expected;
  } cases[] = {
      {{1031, 3079}, {}, 3079, 3079},
      {{1031}, {}, 3079, 1031},
      {{1036}, {}, 3079, 3079},
      {{}, {}, 3079, 3079},
      // Sources are read last to first and a later match replaces an
      // earlier candidate, so the first source's last record wins...
      {{2055, 1031}, {5127}, 3079, 1031},
      // ... but an exact match anywhere ends the search at once.
      {{3079}, {1031}, 3079, 3079},
  };
  // Each case needs a fresh manager, since records pile up with every source added. In the fifth
  // case the candidate goes from 5127 to 2055 to 1031, as the second source is read first.
  for (const Case& c : cases) {
    VXResourceManager m;
    auto* a = new VXTestResourceSource();
    auto* b = new VXTestResourceSource();
    std::vector<VXOverrideRecord> ra, rb;
    for (Int16 l : c.firstLanguages) ra.push_back({0, kForm, l, 1, 2});
    for (Int16 l : c.secondLanguages) rb.push_back({0, kForm, l, 1, 2});
    // An empty list means no override resource at all, not a table with zero records.
    if (!ra.empty()) a->put(vxResTypeOverrides, 1, overrides(ra));
    if (!rb.empty()) b->put(vxResTypeOverrides, 1, overrides(rb));
    m.addSource(a);
    m.addSource(b);
    EXPECT_EQ(m.resolveLanguage(c.requested), c.expected) << "case expecting " << c.expected;
  }
  // This test never adds the fixture's own sources, so nothing else would delete them.
  delete first;
  delete second;
}

TEST_F(Fixture, AfterARebuildTheLaterSourcesOverridesComeFirst) {
  first->put(vxResTypeOverrides, 1, overrides({{0, kForm, 0, 1, 2}}));
  second->put(vxResTypeOverrides, 1, overrides({{0, kForm, 0, 1, 3}}));
  // Both replacements live in the first source, so the result depends only on which record is
  // found first, not on which source holds the form.
  first->put(kForm, 2, {'2'});
  first->put(kForm, 3, {'3'});
  addBoth();
  EXPECT_EQ(get(kForm, 1), "2");
  // While sources are being added, records line up in that order and 1 leads to 2. The rebuild
  // puts the second source's record in front, and 1 leads to 3.
  manager.setProfileAndLanguage(0, 1033);
  EXPECT_EQ(get(kForm, 1), "3");
  // Every source was told to free what it had loaded for the old choice.
  EXPECT_EQ(first->m_freeAlls, 1);
  EXPECT_EQ(second->m_freeAlls, 1);
}

TEST_F(Fixture, ProfilesAreListedOnceInTheOrderFirstMet) {
  first->put(vxResTypeOverrides, 1,
             overrides({{4, kForm, 1031, 1, 2}, {0, kForm, 0, 1, 2}, {4, kForm, 0, 3, 4}}));
  VXByteWriter gml;
  vxWriteProfileList(gml, {7, 4, 9});
  first->put(vxResTypeProfileList, 0, gml);
  manager.addSource(first);
  delete second;
  // The override records give 4 and 0, and their second 4 is skipped. The profile list then adds 7
  // and 9, its own 4 being known already. Records count here even when their language is not
  // selected.
  EXPECT_EQ(manager.profiles(), (std::vector<Int16>{4, 0, 7, 9}));
  EXPECT_TRUE(manager.hasProfile(9));
  EXPECT_TRUE(manager.hasProfile(0));
  EXPECT_FALSE(manager.hasProfile(5));
  // Clearing the overrides forgets the profiles too, including those that came from the profile
  // list.
  manager.clearOverrides();
  EXPECT_TRUE(manager.profiles().empty());
  EXPECT_EQ(manager.firstOverride(), nullptr);
}

TEST_F(Fixture, StringsComeFromTablesThenSingleStringsThenPalmStrings) {
  VXStringTableHeader header;
  header.tableCount = 1;
  header.entries = {{1033, 0, 100}};
  VXByteWriter sth, stb;
  vxWriteStringTableHeader(sth, header);
  ASSERT_EQ(vxWriteStringTable(stb, {{1, "from table"}, {2, "table two"}}), 0);
  second->put(vxResTypeStringHeader, 0, sth);
  second->put(vxResTypeStringTable, 100, stb);
  // Id 2 is also in a table of the second source. The table wins although this source is asked
  // first, so the kind of string counts before the order of sources. Id 3 does the same for single
  // strings against Palm strings.
  first->putText(vxResTypeString, 2, "single two");
  first->putText(vxResTypeString, 3, "single three");
  first->putText(vxResTypePalmString, 3, "palm three");
  first->putText(vxResTypePalmString, 4, "palm four");
  addBoth();
  EXPECT_TRUE(second->hasStringTables());
  EXPECT_FALSE(first->hasStringTables());
  EXPECT_EQ(stringOf(manager, 1), "from table");
  EXPECT_EQ(stringOf(manager, 2), "table two");
  EXPECT_EQ(stringOf(manager, 3), "single three");
  EXPECT_EQ(stringOf(manager, 4), "palm four");
  EXPECT_EQ(stringOf(manager, 5), "<null>");

  // A string from a table is a copy owned by its handle and has no source to go back to. Its size
  // is the ten characters plus a terminator.
  std::unique_ptr<VXResource> res(manager.getString(1));
  EXPECT_EQ(res->m_source, nullptr);
  EXPECT_EQ(res->type(), vxResTypeString);
  EXPECT_EQ(res->size(), 11u);
}

TEST_F(Fixture, StringTablesFollowTheSelectedLanguage) {
  VXStringTableHeader header;
  header.tableCount = 1;
  header.entries = {{1033, 0, 100}, {1031, 0, 200}};
  VXByteWriter sth, en, de;
  vxWriteStringTableHeader(sth, header);
  vxWriteStringTable(en, {{1, "Play"}});
  vxWriteStringTable(de, {{1, "Spielen"}});
  first->put(vxResTypeStringHeader, 0, sth);
  first->put(vxResTypeStringTable, 100, en);
  first->put(vxResTypeStringTable, 200, de);
  // The redirect itself changes nothing. The record is here because languages are resolved against
  // the override records: without one for 1031, the request for 3079 below would stay 3079, which
  // the header does not list.
  first->put(vxResTypeOverrides, 1, overrides({{0, kForm, 1031, 1, 1}}));
  manager.addSource(first);
  delete second;
  EXPECT_EQ(stringOf(manager, 1), "Play");
  manager.setProfileAndLanguage(0, 3079);
  EXPECT_EQ(stringOf(manager, 1), "Spielen");
  // A language the tables lack falls back to 1033.
  manager.setProfileAndLanguage(0, 1036);
  EXPECT_EQ(stringOf(manager, 1), "Play");
}

TEST_F(Fixture, ScaleTableCarriesItsLengthAndIsReadAgainAfterAProfileChange) {
  manager.addSource(first);
  delete second;
  EXPECT_EQ(manager.scaTable(), nullptr);
  EXPECT_EQ(manager.scaTableCount(), 0u);
  EXPECT_EQ(manager.scaValue(0), 0);

  // Put in after the failed reads above, so a miss must not be remembered. The seven bytes make
  // three values, high byte first: 0x0102, 0xFFFE and 7.
  first->put(vxResTypeScaleTable, 1, {0x01, 0x02, 0xFF, 0xFE, 0x00, 0x07, 0x09});
  const UInt16* table = manager.scaTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(manager.scaTableCount(), 3u);
  EXPECT_EQ(table[0], 0x0102);
  EXPECT_EQ(manager.scaValue(1), 0xFFFE);
  EXPECT_EQ(manager.scaValue(2), 7);
  EXPECT_EQ(manager.scaValue(3), 0);  // the odd last byte is no value
  // An index past the end gives 0, so a caller cannot tell it from a stored 0 without
  // scaTableCount.
  EXPECT_EQ(manager.scaValue(100000), 0);

  // The copy is kept until the profile changes.
  first->put(vxResTypeScaleTable, 1, {0x00, 0x05});
  EXPECT_EQ(manager.scaValue(0), 0x0102);
  manager.setProfileAndLanguage(1, 1033);
  EXPECT_EQ(manager.scaTableCount(), 1u);
  EXPECT_EQ(manager.scaValue(0), 5);
}

TEST_F(Fixture, MalformedOverrideTableContributesNothingButTheSourceIsServed) {
  std::vector<UInt8> bad = overrides({{0, kForm, 0, 1, 2}, {0, kForm, 0, 3, 4}});
  // 29 of 30 bytes remain. The first record is still whole, yet it must not be used either.
  bad.resize(bad.size() - 1);  // the last record is torn
  first->put(vxResTypeOverrides, 1, bad);
  first->put(kForm, 1, {'1'});
  first->put(kForm, 2, {'2'});
  // The status reports the bad table, but the source has been added and belongs to the manager all
  // the same, which is why only second is deleted below.
  EXPECT_EQ(manager.addSource(first), vxErrStreamShort);
  EXPECT_EQ(manager.firstOverride(), nullptr);
  EXPECT_EQ(get(kForm, 1), "1");
  EXPECT_EQ(manager.resolveLanguage(1031), 1031);
  delete second;
}

TEST_F(Fixture, ManagerOwnsItsSourcesAndRemoveSourceRebuilds) {
  int deleted = 0;
  first->m_deletedCounter = &deleted;
  second->m_deletedCounter = &deleted;
  second->put(vxResTypeOverrides, 1, overrides({{0, kForm, 0, 1, 2}}));
  second->put(kForm, 2, {'2'});
  first->put(kForm, 1, {'1'});
  addBoth();
  EXPECT_EQ(get(kForm, 1), "2");
  // Deletes the source as well, so second must not be used from here on. Its override goes with
  // it, and form 1 is served under its plain id again.
  EXPECT_EQ(manager.removeSource(second), 0);
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(manager.sources().size(), 1u);
  EXPECT_EQ(manager.overrideId(kForm, 1), 65535);
  EXPECT_EQ(get(kForm, 1), "1");
  {
    // Destroying a manager deletes the sources it still has, which takes the count from 1 to 3.
    VXResourceManager other;
    auto* a = new VXTestResourceSource();
    auto* b = new VXTestResourceSource();
    a->m_deletedCounter = b->m_deletedCounter = &deleted;
    other.addSource(a);
    other.addSource(b);
  }
  EXPECT_EQ(deleted, 3);
}

TEST(VXResourceManagerGlobal, CreateAddAndDeleteTheProcessManager) {
  // Makes sure the next call finds no manager, whatever ran before in this process.
  vxDeleteResourceManager();
  EXPECT_EQ(vxAddResourceDatabases(vxFourCC("Qzmt"), vxFourCC("VRES")), vxErrFailed);
  ASSERT_EQ(vxCreateResourceManager(), 0);
  ASSERT_NE(gVXResourceManager, nullptr);
  vxDeleteResourceManager();
  EXPECT_EQ(gVXResourceManager, nullptr);
}

TEST(VXResourceManagerGlobal, NextState256QuitsAndAnyOtherBecomesTheCoreSetting) {
  gVXTimingPrefs.nextState = 0;
  vxSetNextState(12);
  EXPECT_EQ(gVXTimingPrefs.nextState, 12);
  gVXQuit = 0;
  // 256 is not stored as a state: it raises the quit flag and leaves the 12 in place.
  vxSetNextState(256);
  EXPECT_EQ(gVXTimingPrefs.nextState, 12);
  EXPECT_EQ(gVXQuit, 1);
  // The flag is global and would otherwise stay set for later tests.
  gVXQuit = 0;
}
