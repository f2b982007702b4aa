/*
 * Exercises highscore tables from creation to storage: ranking and inserting scores, the check
 * value over the entries, scrambling, parsing of default texts, and saving to and loading from the
 * settings file. Tests that need no storage build a table with makeTable() or fromText() and look
 * at its entries directly. The storage tests share a fixture that opens the settings and a
 * resource manager, then save, close, sometimes edit the file, reopen and load into a second
 * table. That second table starts with different or empty contents, so matching values must have
 * come from the file.
 */
#include "KOR/vx_highscore_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "KOR/vx_app_config.h"
#include "KOR/vx_resource.h"
#include "KOR/vx_resource_manager.h"
#include "KOR/vx_settings.h"
#include "support/storage_fixture.h"
#include "support/vx_test_resource_source.h"

namespace {

struct TableDeleter {
  // unique_ptr calls this only for a non-null pointer, so a creation that returned null can be
  // wrapped in a TablePtr as well.
  void operator()(VXHighscoreTable* t) const { vxFreeHighscoreTable(t); }
};
using TablePtr = std::unique_ptr<VXHighscoreTable, TableDeleter>;

// With sortDescending left at 0 the highest score ranks first, so callers pass falling scores;
// with 1 they pass rising ones. The scores are copied as given and are not sorted here.
TablePtr makeTable(std::vector<UInt32> scores, UInt8 sortDescending = 0) {
  TablePtr t(vxNewHighscoreTable(UInt16(scores.size()), sortDescending));
  for (size_t i = 0; i < scores.size(); ++i) {
    t->entries()[i].score = scores[i];
    // The remainder keeps the generated name at four characters or fewer, from P0 to P999, so it
    // fits the name field whatever the table size.
    std::snprintf(t->entries()[i].name, sizeof t->entries()[i].name, "P%u", unsigned(i % 1000));
  }
  // The entries were written directly, past insert(), so the check value has to be brought up to
  // date by hand. Without this a saved table would fail the check when it is loaded.
  t->cs = t->checkValue();
  return t;
}

std::vector<UInt32> scoresOf(const VXHighscoreTable& t) {
  std::vector<UInt32> out;
  for (UInt16 i = 0; i < t.length; ++i) out.push_back(t.entries()[i].score);
  return out;
}

// The length is passed along with the pointer, so an empty string is a text of length 0. A refused
// text comes back as a null TablePtr.
TablePtr fromText(const std::string& text) {
  return TablePtr(vxNewHighscoreTableFromText(text.data(), UInt32(text.size())));
}

// A settings file in a fresh application folder, and a resource manager
// whose one source holds the default table texts.
class HighscoreStorageTest : public ::testing::Test {
 protected:
  // The creator is set before the settings are opened because the file name in settingsPath()
  // begins with the same four letters.
  void SetUp() override {
    vxResetAppConfig();
    gVXAppConfig.m_creator = vxFourCC("Qzmt");
    dir = vxStorageAppDir();
    ASSERT_EQ(vxOpenSettings(), vxErrNone);
    ASSERT_EQ(vxCreateResourceManager(), vxErrNone);
    // Tests add their texts through this pointer after the source has been registered; the fixture
    // itself does not delete it.
    source = new VXTestResourceSource();
    gVXResourceManager->addSource(source);
  }
  void TearDown() override {
    vxCloseSettings();
    vxDeleteResourceManager();
    vxResetAppConfig();
  }
  // Writes the settings file and opens it again, so what is read back is
  // what the file holds.
  void reopen() {
    vxCloseSettings();
    ASSERT_EQ(vxOpenSettings(), vxErrNone);
  }
  std::string settingsPath() const { return dir + "/Qzmt-Settings.save"; }
  // Gives the bytes as they are on disk. Changes made through open settings are sure to be there
  // only after vxCloseSettings(), so callers close first.
  std::string fileText() const {
    std::vector<UInt8> bytes = vxStorageReadFile(settingsPath());
    return std::string(bytes.begin(), bytes.end());
  }
  // Closes the settings, replaces one text in the file and opens it again.
  void editFile(const std::string& from, const std::string& to) {
    // Closing comes first so that the file holds the saved table; reopening at the end makes the
    // next load see the edited text.
    vxCloseSettings();
    std::string text = fileText();
    const size_t at = text.find(from);
    // Only the first match is replaced. A failed ASSERT leaves this helper but not the calling
    // test, and the settings then stay closed.
    ASSERT_NE(at, std::string::npos) << from << " not in " << text;
    text.replace(at, from.size(), to);
    // The whole file is written anew, so the replacement may be longer or shorter than the text it
    // replaces.
    vxStorageWriteFile(settingsPath(), std::vector<UInt8>(text.begin(), text.end()));
    ASSERT_EQ(vxOpenSettings(), vxErrNone);
  }

  std::string dir;
  VXTestResourceSource* source = nullptr;
};

}  // namespace

TEST(VXHighscoreTable, NewTableStartsEmptyWithTheConfiguredVersion) {
  vxResetAppConfig();
  // A version other than 0 shows that the new table takes it from the configuration instead of
  // just being cleared.
  gVXAppConfig.m_highscoreVersion = 7;
  TablePtr t(vxNewHighscoreTable(10, 1));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->length, 10);
  EXPECT_EQ(t->lastHighscorePosition, -1);
  EXPECT_EQ(t->sortDescending, 1);
  EXPECT_EQ(t->version, 7);
  EXPECT_EQ(t->encodingVersion, 0);
  EXPECT_EQ(t->cs, 0u);
  EXPECT_EQ(t->cs, t->checkValue()) << "a new table must pass its own check";
  EXPECT_STREQ(t->defaultName[0], "");
  for (UInt16 i = 0; i < t->length; ++i) {
    EXPECT_EQ(t->entries()[i].score, 0u);
    EXPECT_STREQ(t->entries()[i].name, "");
    EXPECT_EQ(t->entries()[i].userData, 0u);
  }
  // The maximum itself is accepted and one more gives null, which pins the limit from both sides.
  EXPECT_EQ(vxNewHighscoreTable(vxHighscoreMaxLength + 1, 0), nullptr);
  TablePtr biggest(vxNewHighscoreTable(vxHighscoreMaxLength, 0));
  EXPECT_NE(biggest, nullptr);
  // This test has no fixture to clean up after it, so it puts the shared configuration back
  // itself.
  vxResetAppConfig();
}

TEST(VXHighscoreTable, InsertPositionFollowsTheRankOrder) {
  // The position is the index the score would take, or -1 when it does not rank. With falling
  // scores 500 to 100, a 101 passes four entries and takes index 4. A 100 would go after its equal
  // at index 4, which is index 5 and outside the table, so it gets -1. With descending set, lower
  // scores rank first: 299 goes before 300 at index 2.
  struct Case {
    std::vector<UInt32> scores;
    UInt8 descending;
    UInt32 score;
    Int16 position;
  } cases[] = {
      {{500, 400, 300, 200, 100}, 0, 100, -1},
      {{500, 400, 300, 200, 100}, 0, 101, 4},
      {{500, 400, 300, 200, 100}, 0, 400, 2},  // after the equal score
      {{500, 400, 300, 200, 100}, 0, 900, 0},
      {{500, 400, 300, 200, 100}, 0, 50, -1},
      {{50}, 0, 51, 0},
      {{50}, 0, 50, -1},
      {{0, 0, 0}, 0, 1, 0},
      {{0, 0, 0}, 0, 0, -1},
      {{100, 200, 300}, 1, 300, -1},
      {{100, 200, 300}, 1, 299, 2},
      {{100, 200, 300}, 1, 200, 2},  // after the equal score
      {{100, 200, 300}, 1, 5, 0},
      {{}, 0, 10, -1},  // a table without entries takes nothing
  };
  for (const Case& c : cases) {
    TablePtr t = makeTable(c.scores, c.descending);
    EXPECT_EQ(t->findInsertPosition(c.score), c.position)
        << "score " << c.score << " into " << c.scores.size() << " entries, descending " << int(c.descending);
  }
}

TEST(VXHighscoreTable, InsertShiftsTheRestAndDropsTheLast) {
  TablePtr t = makeTable({500, 400, 300, 200, 100});
  // A value other than the initial -1 shows that insert() leaves this field alone; recording the
  // position is up to the caller.
  t->lastHighscorePosition = 3;
  const UInt32 before = t->cs;
  EXPECT_EQ(t->insert(900, "A name that is far too long", 42), 0);
  EXPECT_EQ(scoresOf(*t), (std::vector<UInt32>{900, 500, 400, 300, 200}));
  // The name is cut to eleven bytes, leaving room for the terminator.
  EXPECT_STREQ(t->entries()[0].name, "A name that");
  EXPECT_EQ(t->entries()[0].userData, 42u);
  EXPECT_STREQ(t->entries()[1].name, "P0");
  EXPECT_EQ(t->cs, t->checkValue());
  EXPECT_NE(t->cs, before);
  EXPECT_EQ(t->lastHighscorePosition, 3);

  // Five two-byte letters fit the eleven bytes; the sixth would be split.
  EXPECT_EQ(t->insert(950, "\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85", 0), 0);
  EXPECT_STREQ(t->entries()[0].name, "\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85");
  // 940 ranks below the 950 just inserted, hence index 1. This name ends in a complete two-byte
  // letter and must not be shortened.
  EXPECT_EQ(t->insert(940, "Zo\xC3\xAB", 0), 1);
  EXPECT_STREQ(t->entries()[1].name, "Zo\xC3\xAB");
  // The two inserts above pushed out further scores, so the table is built again to start the next
  // steps from 900, 500, 400, 300, 200.
  t = makeTable({500, 400, 300, 200, 100});
  t->lastHighscorePosition = 3;
  ASSERT_EQ(t->insert(900, "A name that is far too long", 42), 0);

  // The new 400 goes after the equal one at index 2, so it lands at 3, moves 300 to index 4 and
  // drops 200.
  EXPECT_EQ(t->insert(400, "Eve", 0), 3);
  EXPECT_EQ(scoresOf(*t), (std::vector<UInt32>{900, 500, 400, 400, 300}));
  EXPECT_STREQ(t->entries()[3].name, "Eve");

  const UInt32 cs = t->cs;
  // 300 only equals the last entry and would belong behind it, so the insert is refused. Neither
  // the entries nor the check value may change then.
  EXPECT_EQ(t->insert(300, "No", 1), -1);
  EXPECT_EQ(scoresOf(*t), (std::vector<UInt32>{900, 500, 400, 400, 300}));
  EXPECT_EQ(t->cs, cs);
}

// Table b holds the scores of a in another order and c differs by one point, so the check value
// must react to position as well as to content.
TEST(VXHighscoreTable, CheckValueDependsOnScoresOrderAndEncoding) {
  TablePtr a = makeTable({30, 20, 10});
  TablePtr b = makeTable({20, 30, 10});
  TablePtr c = makeTable({30, 20, 11});
  EXPECT_NE(a->checkValue(), b->checkValue());
  EXPECT_NE(a->checkValue(), c->checkValue());
  const UInt32 v0 = a->checkValue();
  // The encoding version is part of the check value, so whoever changes it must recompute cs
  // before saving.
  a->encodingVersion = 1;
  EXPECT_NE(a->checkValue(), v0);
  TablePtr empty = makeTable({});
  EXPECT_EQ(empty->checkValue(), 0u);
}

TEST(VXHighscoreTable, ScrambleIsReversible) {
  TablePtr t = makeTable({123456, 7, 0});
  t->entries()[1].userData = 99;
  // The bytes are compared instead of the fields, from the first entry to one past the last, so
  // every byte of the entries must come back, including those after a name's terminator.
  const std::vector<UInt8> before(reinterpret_cast<UInt8*>(t->entries()),
                                  reinterpret_cast<UInt8*>(t->entries() + t->length));
  t->scrambleEntries();
  std::vector<UInt8> scrambled(reinterpret_cast<UInt8*>(t->entries()),
                               reinterpret_cast<UInt8*>(t->entries() + t->length));
  EXPECT_NE(scrambled, before);
  // The same call scrambles and restores; there is no separate reverse method, so an extra call
  // would leave the entries unreadable.
  t->scrambleEntries();
  std::vector<UInt8> after(reinterpret_cast<UInt8*>(t->entries()),
                           reinterpret_cast<UInt8*>(t->entries() + t->length));
  EXPECT_EQ(after, before);
}

TEST(VXHighscoreTable, DefaultTextGivesEntries) {
  // Each text begins with the entry count, followed by name, score and optional user data per
  // item. Newline, bar and CRLF all separate items. Names are cut to eleven characters, and a
  // score too large for 32 bits becomes 0xFFFFFFFF instead of wrapping.
  struct Row {
    const char* name;
    UInt32 score;
    UInt32 userData;
  };
  struct Case {
    std::string text;
    std::vector<Row> rows;
  } cases[] = {
      {"2\nAnn,500\nBob,250,7", {{"Ann", 500, 0}, {"Bob", 250, 7}}},
      {"2|Ann,500|Bob,250,7", {{"Ann", 500, 0}, {"Bob", 250, 7}}},
      {"2\r\nAnn,500\r\nBob,250,7\r\n", {{"Ann", 500, 0}, {"Bob", 250, 7}}},
      {"1|Twelve chars,1", {{"Twelve char", 1, 0}}},
      {"1|,77", {{"", 77, 0}}},
      {"1|99999999999,99999999999", {{"99999999999", 0xFFFFFFFFu, 0}}},
      // Fewer items than the count: the rest stay empty.
      {"3|Ann,5", {{"Ann", 5, 0}, {"", 0, 0}, {"", 0, 0}}},
      {"2|Ann", {{"Ann", 0, 0}, {"", 0, 0}}},
      {"", {}},
      {"x|Ann,5", {}},
  };
  for (const Case& c : cases) {
    TablePtr t = fromText(c.text);
    ASSERT_NE(t, nullptr) << c.text;
    // Stops the test on a wrong length, because the loop below indexes the entries by the expected
    // row count. A text without a readable count gives a table of length 0, not null.
    ASSERT_EQ(t->length, c.rows.size()) << c.text;
    EXPECT_EQ(t->sortDescending, 0);
    EXPECT_EQ(t->encodingVersion, 0);
    // cs stays 0 whatever the rows hold, so a table made from text has had no check value computed
    // for it.
    EXPECT_EQ(t->cs, 0u);
    EXPECT_EQ(t->lastHighscorePosition, -1);
    for (size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_STREQ(t->entries()[i].name, c.rows[i].name) << c.text << " entry " << i;
      EXPECT_EQ(t->entries()[i].score, c.rows[i].score) << c.text << " entry " << i;
      EXPECT_EQ(t->entries()[i].userData, c.rows[i].userData) << c.text << " entry " << i;
    }
  }
  // A count beyond the allowed length refuses the whole text; the second case has too many digits
  // for 32 bits and must not wrap into a small valid count.
  EXPECT_EQ(fromText("3275|a,1"), nullptr);
  EXPECT_EQ(fromText("99999999999999|a,1"), nullptr);
}

TEST(VXHighscoreTable, DefaultTextIsReadOnlyToTheStringBufferSize) {
  // 255 characters are read: the entry that starts beyond them stays empty.
  std::string text = "2|Ann,1|";
  // The start of the text is 8 characters long, so 247 bars bring it to 255 and the B of Bob sits
  // at offset 255, just past the part that is read.
  text += std::string(255 - text.size(), '|');
  text += "Bob,2";
  TablePtr t = fromText(text);
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t->entries()[0].name, "Ann");
  EXPECT_STREQ(t->entries()[1].name, "");
}

TEST_F(HighscoreStorageTest, DefaultTableComesFromItsStringResource) {
  gVXAppConfig.m_highscoreVersion = 3;
  source->putText(vxResTypeString, 3000, "2\nAnn,500\nBob,250,7");
  TablePtr t(vxNewHighscoreTableFromResource(3000));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(scoresOf(*t), (std::vector<UInt32>{500, 250}));
  EXPECT_EQ(t->entries()[1].userData, 7u);
  EXPECT_EQ(t->version, 3);
  EXPECT_EQ(source->m_live, 0) << "the resource handle was not given back";
  // No text was put under 3001, and a missing resource gives null instead of an empty table.
  EXPECT_EQ(vxNewHighscoreTableFromResource(3001), nullptr);
}

TEST_F(HighscoreStorageTest, ResetTakesTheDefaultsAndKeepsTheTablesOwnFields) {
  gVXAppConfig.m_highscoreVersion = 4;
  source->putText(vxResTypeString, 3000, "3|Ann,300|Bob,200,7|Cy,100");
  source->putText(vxResTypeString, 3001, "2|Ann,300|Bob,200");
  // The table starts with three entries and the opposite sort order, so what the reset replaces
  // can be told from what it keeps.
  TablePtr t = makeTable({9, 8, 7}, 1);
  t->version = 0;
  t->lastHighscorePosition = 2;
  std::strcpy(t->defaultName[1], "Zed");

  EXPECT_EQ(t->resetToDefault(3999), vxErrNotFound);
  // Text 3001 has two rows for a table of three. The lengths must agree, since a reset fills the
  // existing table and does not resize it.
  EXPECT_EQ(t->resetToDefault(3001), vxErrFailed);
  EXPECT_EQ(scoresOf(*t), (std::vector<UInt32>{9, 8, 7})) << "a failed reset changed the entries";

  EXPECT_EQ(t->resetToDefault(3000), 0);
  EXPECT_EQ(scoresOf(*t), (std::vector<UInt32>{300, 200, 100}));
  EXPECT_STREQ(t->entries()[1].name, "Bob");
  EXPECT_EQ(t->entries()[1].userData, 7u);
  // The text itself gives encoding version 0, but a reset table ends up with 1, and its check
  // value has to be computed with that version.
  EXPECT_EQ(t->encodingVersion, 1);
  EXPECT_EQ(t->version, 4);
  EXPECT_EQ(t->cs, t->checkValue());
  // The sort flag stays at 1 although the default scores fall from 300 to 100: the rows are taken
  // in the order of the text and not sorted again.
  EXPECT_EQ(t->sortDescending, 1);
  EXPECT_EQ(t->lastHighscorePosition, 2);
  EXPECT_STREQ(t->defaultName[1], "Zed");
}

TEST_F(HighscoreStorageTest, SaveWritesTheTableGroupIntoTheSettingsFile) {
  TablePtr t(vxNewHighscoreTable(3, 0));
  // Unused entries have score 0, so both scores rank ahead of them: Ann takes index 0 and Bob
  // index 1.
  t->insert(500, "Ann", 0);
  t->insert(250, "Bob", 7);
  std::strcpy(t->defaultName[0], "Me");
  ASSERT_EQ(t->save(2), 0);
  vxCloseSettings();
  const std::string text = fileText();
  const size_t kor = text.find("<KOR");
  const size_t group = text.find("<hsTable-2");
  ASSERT_NE(kor, std::string::npos) << text;
  ASSERT_NE(group, std::string::npos) << text;
  EXPECT_LT(kor, group);
  // Numbers are stored as hexadecimal of fixed width: length 3 becomes 0003, position -1 becomes
  // ffff and score 500 becomes 000001f4. The third entry was never filled but still gets its T2
  // element.
  for (const char* expected : {"<length value=\"0003\"", "<lastHighscorePosition value=\"ffff\"", "<cs value=\"",
                               "<N0 ver=\"0\">Me</N0>", "<T0", "<scName ver=\"0\">Ann</scName>",
                               "<score value=\"000001f4\"", "<T1", "<userData value=\"00000007\"", "<T2"}) {
    // The search starts at the group, so a match elsewhere earlier in the file does not count.
    EXPECT_NE(text.find(expected, group), std::string::npos) << expected << " missing in " << text;
  }
  // Values equal to their defaults are left out.
  for (const char* absent : {"<version", "<encodingVersion", "<sortDescending", "<N1"}) {
    EXPECT_EQ(text.find(absent, group), std::string::npos) << absent << " in " << text;
  }
  // Field order as stored.
  EXPECT_LT(text.find("<length", group), text.find("<lastHighscorePosition", group));
  EXPECT_LT(text.find("<lastHighscorePosition", group), text.find("<cs", group));
  EXPECT_LT(text.find("<cs", group), text.find("<defaultName", group));
  EXPECT_LT(text.find("<defaultName", group), text.find("<table", group));
}

TEST_F(HighscoreStorageTest, SaveThenLoadRestoresEveryField) {
  TablePtr t(vxNewHighscoreTable(4, 1));
  t->insert(10, "Ann", 1);
  t->insert(30, "Bob", 0xFFFFFFFFu);
  t->lastHighscorePosition = 1;
  std::strcpy(t->defaultName[0], "Me");
  std::strcpy(t->defaultName[1], "You");
  ASSERT_EQ(t->save(0), 0);
  // Saving again replaces the group rather than adding to it.
  ASSERT_EQ(t->save(0), 0);
  reopen();

  // Created with the other sort order, so the 1 expected below can only have come from the file.
  TablePtr back(vxNewHighscoreTable(4, 0));
  ASSERT_EQ(back->load(0), 0);
  EXPECT_EQ(back->lastHighscorePosition, 1);
  EXPECT_EQ(back->sortDescending, 1);
  EXPECT_EQ(back->cs, t->cs);
  EXPECT_EQ(back->version, t->version);
  EXPECT_EQ(back->encodingVersion, t->encodingVersion);
  EXPECT_STREQ(back->defaultName[0], "Me");
  EXPECT_STREQ(back->defaultName[1], "You");
  // Compares whole entries, so the bytes behind each name's terminator have to match too.
  EXPECT_EQ(0, std::memcmp(back->entries(), t->entries(), 4 * sizeof(VXHighscoreEntry)));
}

TEST_F(HighscoreStorageTest, TablesOfDifferentIdsAreKeptApart) {
  TablePtr a = makeTable({3, 2, 1});
  // The two tables differ in length as well as in scores, so loading the wrong group would already
  // fail on the stored length.
  TablePtr b = makeTable({30, 20});
  ASSERT_EQ(a->save(0), 0);
  ASSERT_EQ(b->save(1), 0);
  reopen();
  TablePtr a2(vxNewHighscoreTable(3, 0));
  TablePtr b2(vxNewHighscoreTable(2, 0));
  EXPECT_EQ(a2->load(0), 0);
  EXPECT_EQ(b2->load(1), 0);
  EXPECT_EQ(scoresOf(*a2), (std::vector<UInt32>{3, 2, 1}));
  EXPECT_EQ(scoresOf(*b2), (std::vector<UInt32>{30, 20}));
}

TEST_F(HighscoreStorageTest, StoredLengthMismatchReadsNothing) {
  TablePtr stored = makeTable({5, 4, 3});
  ASSERT_EQ(stored->save(1), 0);
  reopen();
  TablePtr t = makeTable({50, 40});
  t->lastHighscorePosition = 1;
  // The stored length 3 does not match this table's 2. The length is checked before anything is
  // copied, so entries and last position keep their old values.
  EXPECT_EQ(t->load(1), vxErrStreamVersion);
  EXPECT_EQ(scoresOf(*t), (std::vector<UInt32>{50, 40}));
  EXPECT_EQ(t->lastHighscorePosition, 1);

  // A table never saved reads as length 0.
  EXPECT_EQ(t->load(9), vxErrStreamVersion);
  EXPECT_EQ(scoresOf(*t), (std::vector<UInt32>{50, 40}));
}

TEST_F(HighscoreStorageTest, ChangedStoredScoreFailsTheCheck) {
  TablePtr t = makeTable({500, 400, 300});
  ASSERT_EQ(t->save(0), 0);
  // Hexadecimal 190 is 400 and 191 is 401. The stored check value still belongs to 400, so a
  // change of one point is enough to be noticed.
  editFile("<score value=\"00000190\"", "<score value=\"00000191\"");
  TablePtr back(vxNewHighscoreTable(3, 0));
  EXPECT_EQ(back->load(0), vxErrCheckMismatch);
  // The loaded values stay for the caller to reset.
  EXPECT_EQ(scoresOf(*back), (std::vector<UInt32>{500, 401, 300}));
}

TEST_F(HighscoreStorageTest, GarbledOrMissingStoredEntriesGiveAStatus) {
  // These edits break numbers, element names, the check value, a name's length and its version
  // attribute. Tag edits touch only the opening tag, yet the settings must still open.
  struct Case {
    const char* from;
    const char* to;
  } cases[] = {
      {"<score value=\"00000190\"", "<score value=\"zz\""},
      {"<score value=\"00000190\"", "<score value=\"0123456789abcdef0123\""},
      {"<T1>", "<X1>"},
      {"<table>", "<elbat>"},
      {"<cs value=\"", "<cs value=\"1"},
      {"<scName ver=\"0\">P1</scName>", "<scName ver=\"0\">A name much longer than the field</scName>"},
      {"<scName ver=\"0\">P1</scName>", "<scName ver=\"7\">P1</scName>"},
  };
  for (const Case& c : cases) {
    TablePtr t = makeTable({500, 400, 300});
    // Saving replaces the group under id 0, so damage from the previous case does not carry over
    // into this one.
    ASSERT_EQ(t->save(0), 0);
    editFile(c.from, c.to);
    TablePtr back(vxNewHighscoreTable(3, 0));
    const VXStatus status = back->load(0);
    EXPECT_TRUE(status == 0 || status == vxErrCheckMismatch) << c.to << ": " << status;
    for (UInt16 i = 0; i < 3; ++i) {
      // Whatever the file held, each name must still end inside its field; the case with the
      // overlong name depends on this most.
      EXPECT_LT(std::strlen(back->entries()[i].name), sizeof back->entries()[i].name) << c.to;
    }
  }
}

TEST_F(HighscoreStorageTest, LoadChecksVersionAndEncoding) {
  struct Case {
    UInt8 storedVersion;
    UInt8 storedEncoding;
    UInt8 configVersion;
    UInt8 minEncoding;
    VXStatus status;
  } cases[] = {
      {0, 0, 0, 0, 0},  {2, 0, 2, 0, 0},  {2, 0, 3, 0, vxErrStreamVersion},
      {0, 0, 0, 1, vxErrStreamVersion}, {0, 1, 0, 1, 0}, {0, 2, 0, 1, 0},
  };
  for (const Case& c : cases) {
    // Set before makeTable() because a new table copies the version when it is created. The values
    // to be checked against are set only after saving.
    gVXAppConfig.m_highscoreVersion = c.storedVersion;
    TablePtr t = makeTable({3, 2, 1});
    t->encodingVersion = c.storedEncoding;
    // The encoding version was changed after makeTable() computed the check value, so it is
    // computed again to keep a mismatch from hiding the status under test.
    t->cs = t->checkValue();
    ASSERT_EQ(t->save(0), 0);
    gVXAppConfig.m_highscoreVersion = c.configVersion;
    gVXAppConfig.m_highscoreMinEncoding = c.minEncoding;
    TablePtr back(vxNewHighscoreTable(3, 0));
    EXPECT_EQ(back->load(0), c.status) << "stored " << int(c.storedVersion) << "/" << int(c.storedEncoding)
                                       << " wanted " << int(c.configVersion) << "/" << int(c.minEncoding);
    // Unlike a wrong length, a wrong version or encoding is reported with the stored entries
    // already loaded, so a caller must look at the status before using them.
    EXPECT_EQ(scoresOf(*back), (std::vector<UInt32>{3, 2, 1}));
  }
}

TEST_F(HighscoreStorageTest, ResetTableSavesAndLoadsUnderMinimumEncodingOne) {
  gVXAppConfig.m_highscoreMinEncoding = 1;
  source->putText(vxResTypeString, 3000, "2|Ann,300|Bob,200");
  TablePtr t(vxNewHighscoreTable(2, 0));
  // A new table has encoding version 0, which the minimum of 1 would reject on loading. The reset
  // raises it to 1, and that is what lets the saved table be read back.
  ASSERT_EQ(t->resetToDefault(3000), 0);
  ASSERT_EQ(t->save(0), 0);
  reopen();
  TablePtr back(vxNewHighscoreTable(2, 0));
  EXPECT_EQ(back->load(0), 0);
  EXPECT_EQ(back->encodingVersion, 1);
  EXPECT_EQ(scoresOf(*back), (std::vector<UInt32>{300, 200}));
}

TEST(VXHighscoreTableNoSettings, SaveAndLoadFailWithoutASettingsTree) {
  vxCloseSettings();
  TablePtr t = makeTable({1});
  EXPECT_EQ(t->save(0), vxErrFailed);
  EXPECT_EQ(t->load(0), vxErrFailed);
  // draw() has no result to check; the test asks only that the call returns.
  t->draw(0, 10, 20, 0, 12, 0);
}
