/*
 * Tests a word dictionary from its stored tables up to its searches and its result list. Helpers
 * pack word lists into the binary table layout, and the tables reach a CVXFDict through a
 * database, through the resource manager or straight from memory. Setting a language selects the
 * tag that forms the upper half of a table's type, so lookups depend on it. Queries add to one
 * ordered result list inside the dictionary, which is why the tests clear it between unrelated
 * queries. The last tests call the static letter and table helpers without a dictionary.
 */
#include "VXF/vxf_dict.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "KOR/vx_byte_writer.h"
#include "KOR/vx_random.h"
#include "KOR/vx_resource_database.h"
#include "KOR/vx_resource_manager.h"
#include "VXF/vxf_dict_source.h"
#include "support/storage_fixture.h"
#include "support/vx_test_resource_source.h"

namespace {

const UInt32 kCreator = vxFourCC("VxED");
const UInt32 kDict = vxFourCC("DICT");

// The field a must fit six bits (0..63) and b two bits (0..3), because tablesOf packs both into
// one byte.
struct Word {
  std::string letters;
  UInt8 a;
  UInt8 b;
};

// Puts a two-letter tag into the upper 16 bits and leaves the lower 16 zero for a word's first two
// letters: "en" gives 0x656E0000, and the table type for QUIT is then 0x656E5155.
UInt32 tagOf(const char* t) { return (UInt32(UInt8(t[0])) << 24) | (UInt32(UInt8(t[1])) << 16); }

// The word tables of a word list: (type, length) -> bytes, the records of
// each table sorted by their letters.
std::map<std::pair<UInt32, UInt16>, std::vector<UInt8>> tablesOf(const char* tag,
                                                                 const std::vector<Word>& words) {
  std::map<std::pair<UInt32, UInt16>, std::vector<Word>> groups;
  for (const Word& w : words) {
    // The first two letters live in the type and not in the records, so QUIT and QUIZ share one
    // table, while QUITE goes to another because its length differs.
    const UInt32 type = tagOf(tag) | (UInt32(UInt8(w.letters[0])) << 8) | UInt8(w.letters[1]);
    groups[{type, UInt16(w.letters.size())}].push_back(w);
  }
  std::map<std::pair<UInt32, UInt16>, std::vector<UInt8>> tables;
  for (auto& g : groups) {
    // Words of one group agree in length and first two letters, so sorting whole words also sorts
    // the stored remainders, the order findInTable's next-greater rule depends on.
    std::sort(g.second.begin(), g.second.end(),
              [](const Word& x, const Word& y) { return x.letters < y.letters; });
    VXByteWriter w;
    w.u16(UInt16(g.second.size()));
    for (const Word& word : g.second) {
      // A record is length - 1 bytes: the letters from the third on, then b in the top two bits
      // and a in the low six. QUIZ with a 5 and b 2 becomes 'I', 'Z', 0x85; a two-letter word is
      // just its value byte.
      for (size_t i = 2; i < word.letters.size(); ++i) w.u8(UInt8(word.letters[i]));
      w.u8(UInt8((word.b << 6) | word.a));
    }
    tables[g.first] = w.data();
  }
  return tables;
}

// The tests below depend on these values: ETA alone has b 3, no a is above 11, and TEE is the one
// three-letter word that needs a letter twice.
const std::vector<Word> kEnglish = {
    {"AT", 1, 0},   {"TA", 2, 1},    {"IT", 3, 0},    {"EAT", 4, 0},   {"ATE", 5, 1},
    {"TEA", 6, 2},  {"ETA", 7, 3},   {"TEE", 8, 0},   {"QUIT", 1, 0},  {"QUIZ", 5, 2},
    {"QUITE", 9, 1}, {"QUIET", 10, 0}, {"TEAS", 11, 0},
};

// Writes one dictionary database and closes it again before the dictionary under test looks for
// it. A failed ASSERT returns from this helper alone; the calling test carries on.
void writeDictionary(const std::string& name, const char* tag, const std::vector<Word>& words,
                     bool withMarker = true) {
  std::unique_ptr<CVXResourceDatabase> db(vxNewResourceDatabase());
  ASSERT_EQ(db->create(name.c_str(), kCreator, kDict), vxErrNone);
  ASSERT_EQ(db->open(name.c_str(), kCreator, kDict, false, false), vxErrNone);
  // The marker is what makes a database count as a dictionary of its language; without it the
  // tables are there but are not used.
  if (withMarker) {
    const UInt8 marker = 1;
    ASSERT_EQ(db->addResource(CVXFDictSource::markerType(tagOf(tag)), 0, 1, &marker), vxErrNone);
  }
  for (const auto& t : tablesOf(tag, words)) {
    ASSERT_EQ(db->addResource(t.first.first, t.first.second, UInt32(t.second.size()), t.second.data()),
              vxErrNone);
  }
  // An empty table and a table whose count runs past its bytes.
  const UInt8 empty[] = {0, 0};
  ASSERT_EQ(db->addResource(tagOf(tag) | ('Z' << 8) | 'Z', 3, 2, empty), vxErrNone);
  // The count promises 50 records of three bytes, 152 bytes with the count itself, but the table
  // has 5. The single record present spells XYAB, so isWord("XYAB") shows whether the size is
  // checked before the records are searched.
  const UInt8 lying[] = {0, 50, 'A', 'B', 0x01};
  ASSERT_EQ(db->addResource(tagOf(tag) | ('X' << 8) | 'Y', 4, sizeof lying, lying), vxErrNone);
  ASSERT_EQ(db->close(), vxErrNone);
}

// Keeps the order of the result container, so comparing with a vector checks order and duplicates
// as well as content.
std::vector<std::string> words(const CVXFDict& d) {
  std::vector<std::string> out;
  for (const auto& r : d.results()) out.push_back(r.first);
  return out;
}

// A source that has every language and lends out tables from memory.
class MemorySource : public CVXFDictSource {
 public:
  explicit MemorySource(CVXFDict* d, bool hasLanguage = true) : CVXFDictSource(d), m_hasLanguage(hasLanguage) {}
  // Notes the tag even when the language is refused, so a test can see what setLanguage passed on.
  UInt8 open(UInt32 tag) override {
    m_opened.push_back(tag);
    return m_hasLanguage;
  }
  // Lends a pointer into m_tables, so the tables must not change while the dictionary may still
  // use it. On a miss the size is left untouched. The tag needs no check of its own because it is
  // part of the type.
  const UInt8* getTable(UInt32 type, UInt16 length, UInt32* size) override {
    auto it = m_tables.find({type, length});
    if (it == m_tables.end()) return nullptr;
    *size = UInt32(it->second.size());
    return it->second.data();
  }
  std::map<std::pair<UInt32, UInt16>, std::vector<UInt8>> m_tables;
  std::vector<UInt32> m_opened;
  bool m_hasLanguage;
};

// The sequence is 0, 7919, 15838 and so on, wrapping at 32 bits. The counter is not reset between
// tests, so the draws continue from wherever it stands.
UInt32 gNextRandom = 0;
UInt32 steppingRandom() { return gNextRandom++ * 7919u; }

class DictTest : public ::testing::Test {
 protected:
  // A fresh resource manager keeps resources registered elsewhere out of the lookups and lets a
  // test add its own.
  void SetUp() override {
    dir = vxStorageAppDir();
    m_savedManager = gVXResourceManager;
    gVXResourceManager = new VXResourceManager();
  }
  // Dictionaries are locals of the test bodies, so they are destroyed before the manager goes. The
  // random source is reset here because it is global and would otherwise stay in place for later
  // tests.
  void TearDown() override {
    delete gVXResourceManager;
    gVXResourceManager = m_savedManager;
    vxSetRandomSource(nullptr);
  }
  // A dictionary with one in-memory English source.
  void supplied(CVXFDict& d) {
    // The source is added before setLanguage, since that call is what hands sources their tag. The
    // test gives the pointer away and does not delete it.
    MemorySource* s = new MemorySource(&d);
    s->m_tables = tablesOf("en", kEnglish);
    ASSERT_EQ(d.init(0, 1), vxErrNone);
    d.addSource(s);
    d.setLanguage(1033);
  }
  std::string dir;
  VXResourceManager* m_savedManager = nullptr;
};

}  // namespace

TEST_F(DictTest, LanguageIdsSelectTheirTags) {
  CVXFDict d;
  MemorySource* s = new MemorySource(&d);
  d.init(0, 1);
  d.addSource(s);
  // Two ids, 1028 and 1032, share the tag "zh"; the others have one each.
  const struct {
    UInt16 lcid;
    const char* tag;
  } cases[] = {{1028, "zh"}, {1032, "zh"}, {1030, "dk"}, {1031, "de"}, {1033, "en"}, {1034, "es"},
               {1035, "fi"}, {1036, "fr"}, {1040, "it"}, {1041, "ja"}, {1042, "kr"}, {1043, "nl"},
               {1046, "pt"}, {1053, "se"}};
  for (const auto& c : cases) {
    EXPECT_EQ(d.setLanguage(c.lcid), vxErrNone);
    EXPECT_EQ(d.languageTag(), tagOf(c.tag)) << c.lcid;
    EXPECT_EQ(s->tag(), tagOf(c.tag)) << "every source gets the tag";
    EXPECT_EQ(s->m_opened.back(), tagOf(c.tag));
  }
  // The loop ended on "se", so this sets a different known tag first; the unknown id after it must
  // then leave "zh" standing.
  d.setLanguage(1032);
  d.setLanguage(2057);
  EXPECT_EQ(d.getLanguage(), 2057) << "an unknown id is kept";
  EXPECT_EQ(d.languageTag(), tagOf("zh")) << "and leaves the previous tag";

  CVXFDict none;
  none.init(0, 1);
  // This source refuses English too, so the fallback to 1033 does not depend on a source accepting
  // it.
  none.addSource(new MemorySource(&none, false));
  none.setLanguage(1031);
  EXPECT_EQ(none.getLanguage(), 1033) << "no source has the language";
  EXPECT_EQ(none.languageTag(), tagOf("en"));
}

TEST_F(DictTest, WordsAreFoundInTheDictionaryDatabaseOfTheLanguage) {
  // The database names carry no language; the dictionary has to tell them apart by marker and tag.
  writeDictionary("german", "de", {{"DAS", 1, 0}, {"ZU", 2, 0}});
  writeDictionary("english", "en", kEnglish);
  writeDictionary("nomarker", "fr", {{"LE", 1, 0}}, false);
  // No init and no addSource here: setLanguage finds the source in the databases by itself.
  CVXFDict d;
  d.setLanguage(1033);
  ASSERT_EQ(d.sources().size(), 1u);
  // The misses take different paths: QUITS has a table but no record, ZZZ meets the empty table,
  // XYAB the one with the false count, AA and QUIETER have no table, "A" and "" lack the two
  // letters a type needs, and "eat" shows that case matters.
  const struct {
    const char* word;
    UInt8 is;
  } cases[] = {{"AT", 1},   {"TA", 1},    {"EAT", 1},  {"QUITE", 1}, {"QUIET", 1}, {"TEAS", 1},
               {"QUITS", 0}, {"ZZZ", 0},  {"XYAB", 0}, {"AA", 0},    {"A", 0},     {"", 0},
               {"eat", 0},   {"DAS", 0},  {"QUIETER", 0}};
  for (const auto& c : cases) EXPECT_EQ(d.isWord(c.word), c.is) << c.word;

  d.setLanguage(1031);
  EXPECT_EQ(d.isWord("DAS"), 1);
  EXPECT_EQ(d.isWord("ZU"), 1);
  EXPECT_EQ(d.isWord("EAT"), 0) << "the English source went with its language";
  ASSERT_EQ(d.sources().size(), 1u);

  d.setLanguage(1036);
  EXPECT_EQ(d.getLanguage(), 1033) << "no French dictionary has its marker";
  EXPECT_EQ(d.isWord("EAT"), 1);
  EXPECT_EQ(d.isWord("LE"), 0);
  EXPECT_EQ(d.reset(), vxErrNone);
  EXPECT_EQ(d.isWord("EAT"), 0);
}

TEST_F(DictTest, TheApplicationsOwnResourcesServeWhenNoDatabaseHasTheLanguage) {
  VXTestResourceSource* res = new VXTestResourceSource();
  gVXResourceManager->addSource(res);
  res->put(CVXFDictSource::markerType(tagOf("en")), 0, std::vector<UInt8>{1});
  for (const auto& t : tablesOf("en", kEnglish)) res->put(t.first.first, t.first.second, t.second);
  CVXFDict d;
  d.setLanguage(1033);
  ASSERT_EQ(d.sources().size(), 1u);
  EXPECT_EQ(d.isWord("QUIZ"), 1);
  // QUIX sorts between QUIT and QUIZ in their shared table, so a search that took the next greater
  // record for a match would fail here.
  EXPECT_EQ(d.isWord("QUIX"), 0);
  d.deleteSources();
  EXPECT_EQ(res->m_live, 0) << "every table handle is given back";
}

TEST_F(DictTest, PatternsMatchWithQuestionMarksAndFilters) {
  CVXFDict d;
  supplied(d);
  // After the pattern come the limit on results, then the lowest and highest b, then the lowest
  // and highest a. The ranges 0..3 and 0..63 let every word through.
  EXPECT_EQ(d.findMatches("QUI?", 10, 0, 3, 0, 63), vxErrNone);
  EXPECT_EQ(words(d), (std::vector<std::string>{"QUIT", "QUIZ"}));
  d.clearResults();
  d.findMatches("QUI?", 10, 2, 3, 0, 63);  // only B 2..3
  EXPECT_EQ(words(d), (std::vector<std::string>{"QUIZ"}));
  d.clearResults();
  d.findMatches("?T?", 10, 0, 3, 0, 63);
  EXPECT_EQ(words(d), (std::vector<std::string>{"ATE", "ETA"}));
  d.clearResults();
  d.findMatches("??", 10, 0, 3, 2, 3);  // only A 2..3
  EXPECT_EQ(words(d), (std::vector<std::string>{"IT", "TA"}));

  d.clearResults();
  d.findMatches("??", 2, 0, 3, 0, 63);
  EXPECT_EQ(words(d), (std::vector<std::string>{"AT", "IT"})) << "stops at maxCount";
  d.findMatches("T??", 2, 0, 3, 0, 63);
  EXPECT_EQ(d.resultCount(), 2) << "a query that starts full adds nothing";
  // The limit counts results already in the list: two are there, so a limit of 4 leaves room for
  // exactly TEA and TEE.
  d.findMatches("T??", 4, 0, 3, 0, 63);
  EXPECT_EQ(words(d), (std::vector<std::string>{"AT", "IT", "TEA", "TEE"})) << "queries add up";
  // Patterns shorter than two letters match nothing, although the limit of 9 still has room.
  d.findMatches("?", 9, 0, 3, 0, 63);
  d.findMatches("", 9, 0, 3, 0, 63);
  EXPECT_EQ(d.resultCount(), 4);
}

TEST_F(DictTest, AnagramsUseEachLetterAtMostAsOftenAsGivenAndNeverTheLettersThemselves) {
  CVXFDict d;
  supplied(d);
  // The two numbers after the limit are the shortest and longest word length. TEE is missing
  // because TEA has one E, and TEA because it is the input itself.
  d.findAnagrams("TEA", 20, 2, 9, 0, 3, 0, 63);
  EXPECT_EQ(words(d), (std::vector<std::string>{"AT", "ATE", "EAT", "ETA", "TA"}));
  d.clearResults();
  // TEA may appear now, since the given letters are TEAE and no longer equal to it.
  d.findAnagrams("TEAE", 20, 3, 3, 0, 3, 0, 63);
  EXPECT_EQ(words(d), (std::vector<std::string>{"ATE", "EAT", "ETA", "TEA", "TEE"})) << "two Es allow TEE";
  d.clearResults();
  d.findAnagrams("AT", 20, 0, 9, 0, 3, 0, 63);
  EXPECT_EQ(words(d), (std::vector<std::string>{"TA"}));
}

TEST_F(DictTest, WordsInsideATextNeverSpanTheWholeText) {
  CVXFDict d;
  supplied(d);
  d.findInString("QUITE", 20, 0, 9, 0, 3, 0, 63);
  EXPECT_EQ(words(d), (std::vector<std::string>{"IT", "QUIT"}));
  d.clearResults();
  // ETA, TA and AT also lie inside this text; the minimum length of 4 removes them.
  d.findInString("XQUIETAT", 20, 4, 9, 0, 3, 0, 63);
  EXPECT_EQ(words(d), (std::vector<std::string>{"QUIET"}));
  d.clearResults();
  d.findInString("EATEA", 20, 2, 3, 0, 3, 0, 63);
  EXPECT_EQ(words(d), (std::vector<std::string>{"AT", "ATE", "EAT", "TEA"}));
}

TEST_F(DictTest, RandomWordsComeFromTablesThatHoldAWordPassingTheFilter) {
  vxSetRandomSource(steppingRandom);
  CVXFDict d;
  supplied(d);
  // With length 5 there is a single table to draw from, the one holding QUIET and QUITE, so the
  // two are the possible answers whatever the random source yields.
  EXPECT_EQ(d.randomWord(5, 5, 0, 3, 0, 63), vxErrNone);
  EXPECT_EQ(d.results().size(), 1u);
  const std::string five = d.results().begin()->first;
  EXPECT_TRUE(five == "QUITE" || five == "QUIET") << five;

  std::set<std::string> english;
  for (const Word& w : kEnglish) english.insert(w.letters);
  for (int i = 0; i < 40; ++i) {
    // Results add up, so without clearing, begin() could be a word from an earlier round.
    d.clearResults();
    ASSERT_EQ(d.randomWord(2, 4, 0, 3, 0, 63), vxErrNone);
    const std::string w = d.results().begin()->first;
    EXPECT_EQ(english.count(w), 1u) << w;
  }
  d.clearResults();
  EXPECT_EQ(d.randomWord(3, 3, 3, 3, 7, 7), vxErrNone) << "only ETA has A 7, B 3";
  EXPECT_EQ(words(d), (std::vector<std::string>{"ETA"}));
  EXPECT_EQ(d.randomWord(3, 3, 0, 3, 50, 63), vxErrFailed) << "nothing passes";
  EXPECT_EQ(d.randomWord(6, 9, 0, 3, 0, 63), vxErrFailed) << "no table of those lengths";
  // A minimum above the maximum describes no length at all and fails like an empty choice.
  EXPECT_EQ(d.randomWord(4, 3, 0, 3, 0, 63), vxErrFailed);

  CVXFDict empty;
  EXPECT_EQ(empty.randomWord(2, 5, 0, 3, 0, 63), vxErrFailed) << "no sources";
}

TEST_F(DictTest, ResultsAreUniqueOrderedAndWalkedByTheCursor) {
  CVXFDict d;
  supplied(d);
  EXPECT_EQ(d.firstResult(), vxErrFailed);
  EXPECT_EQ(d.nextResult(), vxErrFailed);
  EXPECT_EQ(d.previousResult(), vxErrFailed);
  // TA is found twice and must be listed once; the list is sorted by letters, not by the order of
  // the queries.
  d.findMatches("T?", 9, 0, 3, 0, 63);
  d.findMatches("?T", 9, 0, 3, 0, 63);
  d.findMatches("T?", 9, 0, 3, 0, 63);
  EXPECT_EQ(words(d), (std::vector<std::string>{"AT", "IT", "TA"}));
  EXPECT_EQ(d.countResultsOfLength(2), 3);
  EXPECT_EQ(d.countResultsOfLength(3), 0);

  std::string w;
  UInt8 a = 0;
  UInt32 b = 0;
  EXPECT_EQ(d.firstResult(), vxErrNone);
  ASSERT_TRUE(d.currentResult(&w, &a, &b));
  EXPECT_EQ(w, "AT");
  EXPECT_EQ(d.previousResult(), vxErrFailed) << "already on the first";
  EXPECT_EQ(d.nextResult(), vxErrNone);
  EXPECT_EQ(d.nextResult(), vxErrNone);
  d.currentResult(&w, &a, &b);
  EXPECT_EQ(w, "TA");
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1u);
  EXPECT_EQ(d.nextResult(), vxErrFailed);
  d.currentResult(&w, nullptr, nullptr);
  EXPECT_EQ(w, "TA") << "moving past the last stays on it";
  EXPECT_EQ(d.previousResult(), vxErrNone);
  // The cursor is on IT here. Erasing it moves to TA, erasing TA moves past the end, where there
  // is no current result and nothing to erase, and stepping back from there reaches AT.
  EXPECT_EQ(d.eraseResult(), vxErrNone);
  d.currentResult(&w, nullptr, nullptr);
  EXPECT_EQ(w, "TA") << "the cursor moves to the next one";
  EXPECT_EQ(d.eraseResult(), vxErrNone);
  EXPECT_FALSE(d.currentResult(&w, nullptr, nullptr)) << "at the end";
  EXPECT_EQ(d.eraseResult(), vxErrFailed);
  EXPECT_EQ(d.previousResult(), vxErrNone);
  d.currentResult(&w, nullptr, nullptr);
  EXPECT_EQ(w, "AT");
  EXPECT_EQ(d.lastResult(), vxErrNone);
  EXPECT_EQ(d.clearResults(), vxErrNone);
  EXPECT_EQ(d.lastResult(), vxErrFailed);
}

TEST(CVXFDictHelpers, LetterHelpers) {
  // Bit 0 stands for A and bit 25 for Z, so "ABZ" gives 1 + 2 + 0x2000000.
  EXPECT_EQ(CVXFDict::letterMask("ABZ", 3), 0x2000003u);
  EXPECT_EQ(CVXFDict::letterMask("ABC", 2), 0x3u);
  EXPECT_EQ(CVXFDict::letterMask("a-B", 3), 0x2u) << "other characters are ignored";
  EXPECT_EQ(CVXFDict::letterMask("AB", 10), 0x3u) << "stops at the terminator";
  // As signed bytes 0xF0 would be -16 and sort below 0x10, which would swap the expected signs.
  const UInt8 x[] = {1, 2, 0xF0}, y[] = {1, 2, 0x10};
  EXPECT_EQ(CVXFDict::compareBytes(x, y, 3), 1) << "unsigned";
  EXPECT_EQ(CVXFDict::compareBytes(y, x, 3), -1);
  EXPECT_EQ(CVXFDict::compareBytes(x, y, 2), 0);
  EXPECT_EQ(CVXFDict::canFormFrom("EAT", "TEA"), 1);
  EXPECT_EQ(CVXFDict::canFormFrom("TEE", "TEA"), 0);
  EXPECT_EQ(CVXFDict::canFormFrom("", "TEA"), 1);
  EXPECT_EQ(CVXFDict::contains("UIT", "QUITE"), 1);
  // The whole text counts as contained here, unlike in findInString, which leaves it out.
  EXPECT_EQ(CVXFDict::contains("QUITE", "QUITE"), 1);
  EXPECT_EQ(CVXFDict::contains("QUITS", "QUITE"), 0);
  // The message is an array the caller owns, hence the array form of unique_ptr.
  std::unique_ptr<char[]> message(CVXFDict::unsupportedMessage());
  EXPECT_STREQ(message.get(), "An unsupported operation");
}

TEST(CVXFDictHelpers, TableSearchGivesTheMatchOrTheNextGreaterRecord) {
  // Ten records of two letters and a value byte, the letters AA, AC ... AS.
  VXByteWriter w;
  w.u16(10);
  for (int i = 0; i < 10; ++i) {
    w.u8('A');
    w.u8(UInt8('A' + 2 * i));
    w.u8(UInt8(i));
  }
  const std::vector<UInt8> t = w.data();
  // Record i starts at 2 + 3 * i, after the two count bytes: AI is record 4 at 14. A missing key
  // gives the place of the next greater record, so AB gives 5 (AC), and AT, beyond the last, gives
  // the table's end at 32.
  const struct {
    const char* key;
    UInt8 found;
    UInt32 offset;
  } cases[] = {{"AA", 1, 2},  {"AS", 1, 29}, {"AI", 1, 14}, {"AB", 0, 5},
               {"A@", 0, 2},  {"AT", 0, 32}, {"AM", 1, 20}, {"AL", 0, 20}};
  for (const auto& c : cases) {
    // A starting value that no case expects shows that the offset is written on a miss as well.
    UInt32 offset = 999;
    EXPECT_EQ(CVXFDict::findInTable(reinterpret_cast<const UInt8*>(c.key), t.data(), UInt32(t.size()), 3,
                                    &offset),
              c.found)
        << c.key;
    EXPECT_EQ(offset, c.offset) << c.key;
  }
  UInt32 offset = 0;
  const UInt8 empty[] = {0, 0};
  EXPECT_EQ(CVXFDict::findInTable(reinterpret_cast<const UInt8*>("AA"), empty, 2, 3, &offset), 0);
  EXPECT_EQ(offset, 2u);
  // AA is the first record and lies within the 20 bytes, yet ten records need 32, so the table is
  // rejected as a whole.
  EXPECT_EQ(CVXFDict::findInTable(reinterpret_cast<const UInt8*>("AA"), t.data(), 20, 3, &offset), 0)
      << "a table shorter than its count says finds nothing";
}
