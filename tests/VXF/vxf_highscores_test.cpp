/*
 * Takes highscore tables through whole runs of the game against a settings file on disk. The first
 * run fills them from text resources, and later runs take what an earlier one stored. Each test
 * makes a CVXFHighscores, calls init to create its tables, and compares ranks, entries or the
 * file's text. To test what persists, a test lets the object save on insertion or destruction,
 * calls restart to close and reopen the settings, and then reads the tables through a new object.
 */
#include "VXF/vxf_highscores.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KOR/vx_app_config.h"
#include "KOR/vx_resource.h"
#include "KOR/vx_resource_manager.h"
#include "KOR/vx_settings.h"
#include "VXF/vxf_application.h"
#include "support/storage_fixture.h"
#include "support/vx_test_resource_source.h"

namespace {

class HighscoresApp : public CVXFApplication {
 public:
  void reportError(const char*, Int32, VXStatus) override { ++reports; }
  int reports = 0;
};

// A settings file in a fresh application folder and the game's two default
// tables in string resources 900 and 901.
class HighscoresTest : public ::testing::Test {
 protected:
  // The creator is set before the settings are opened, because the file read back by the tests
  // carries it in its name. The resource manager has to exist before the source can be added to
  // it.
  void SetUp() override {
    vxResetAppConfig();
    gVXAppConfig.m_creator = vxFourCC("Qzmt");
    dir = vxStorageAppDir();
    ASSERT_EQ(vxOpenSettings(), vxErrNone);
    ASSERT_EQ(vxCreateResourceManager(), vxErrNone);
    source = new VXTestResourceSource();
    source->putText(vxResTypeString, 900, "5|Ann,500|Bob,400|Cy,300|Di,200|Ed,100");
    source->putText(vxResTypeString, 901, "5|Fay,50|Gus,40|Hal,30|Ivy,20|Jo,10");
    gVXResourceManager->addSource(source);
  }
  void TearDown() override {
    vxCloseSettings();
    vxDeleteResourceManager();
    vxResetAppConfig();
  }
  std::string settingsPath() const { return dir + "/Qzmt-Settings.save"; }
  // The settings tree as the file would hold it now.
  std::string storedText() {
    EXPECT_EQ(vxSaveSettings(), vxErrNone);
    std::vector<UInt8> bytes = vxStorageReadFile(settingsPath());
    return std::string(bytes.begin(), bytes.end());
  }
  // Closes the settings (writing the file), and opens them again as the
  // next run would, after replacing one text of the file when asked.
  void restart(const std::string& from = "", const std::string& to = "") {
    vxCloseSettings();
    if (!from.empty()) {
      std::vector<UInt8> bytes = vxStorageReadFile(settingsPath());
      std::string text(bytes.begin(), bytes.end());
      const size_t at = text.find(from);
      // A failed ASSERT leaves only this helper, with the settings still closed; the calling test
      // goes on.
      ASSERT_NE(at, std::string::npos) << from << " not in " << text;
      text.replace(at, from.size(), to);
      vxStorageWriteFile(settingsPath(), std::vector<UInt8>(text.begin(), text.end()));
    }
    ASSERT_EQ(vxOpenSettings(), vxErrNone);
  }
  // The table must be one that init made, since getEntry gives null for others and the result is
  // used directly.
  static std::vector<UInt32> scores(CVXFHighscores& h, UInt16 table) {
    std::vector<UInt32> out;
    for (UInt16 i = 0; i < h.entriesPerTable(); ++i) out.push_back(h.getEntry(table, i)->score);
    return out;
  }

  std::string dir;
  VXTestResourceSource* source = nullptr;
};

}  // namespace

TEST_F(HighscoresTest, FirstStartTakesTheDefaultsAndStoresThemOnInsertAndAtExit) {
  HighscoresApp app;
  auto h = std::make_unique<CVXFHighscores>(&app);
  EXPECT_EQ(h->kind(), vxfKindHighscores);
  EXPECT_EQ(h->getEntry(0, 0), nullptr) << "no tables before init";
  ASSERT_EQ(h->init(2, 5, 900, 0), vxErrNone);
  EXPECT_EQ(scores(*h, 0), (std::vector<UInt32>{500, 400, 300, 200, 100}));
  EXPECT_EQ(scores(*h, 1), (std::vector<UInt32>{50, 40, 30, 20, 10}));
  EXPECT_STREQ(h->getEntry(1, 0)->name, "Fay");

  // 35 goes below 50 and 40, so its rank is 2, counted from zero; 30 and 20 move down and 10 drops
  // out.
  EXPECT_EQ(h->insertScore(1, 35, "Kim", 7), 2);
  std::string text = storedText();
  EXPECT_NE(text.find("<hsTable-26673>"), std::string::npos) << "the inserted table is saved at once\n" << text;
  EXPECT_EQ(text.find("<scName ver=\"0\">Ann</scName>"), std::string::npos)
      << "the untouched table waits for the exit\n" << text;

  h->saveAndFree();
  EXPECT_EQ(h->tableCount(), 0);
  EXPECT_EQ(h->entriesPerTable(), 0);
  EXPECT_EQ(h->getEntry(0, 0), nullptr);
  text = storedText();
  EXPECT_NE(text.find("<scName ver=\"0\">Ann</scName>"), std::string::npos) << text;
  // Once h is gone, what the second object shows can only come from the file.
  h.reset();

  restart();
  CVXFHighscores back(&app);
  ASSERT_EQ(back.init(2, 5, 900, 0), vxErrNone);
  EXPECT_EQ(scores(back, 1), (std::vector<UInt32>{50, 40, 35, 30, 20}));
  EXPECT_STREQ(back.getEntry(1, 2)->name, "Kim");
  EXPECT_EQ(back.getEntry(1, 2)->userData, 7u);
  EXPECT_EQ(app.reports, 0);
}

TEST_F(HighscoresTest, AStoredTableThatFailsItsCheckIsReplacedByTheDefaults) {
  HighscoresApp app;
  {
    CVXFHighscores h(&app);
    ASSERT_EQ(h.init(2, 5, 900, 0), vxErrNone);
    ASSERT_EQ(h.insertScore(0, 1000, "Top", 0), 0);
  }  // the destructor saves both tables
  // 1000 is 0x3e8: the player raises the score in the file.
  restart("<score value=\"000003e8\"", "<score value=\"000f03e8\"");
  // 0xf03e8 is 984040. The edit keeps the length of the text, so nothing but the score changes,
  // yet the whole table is dropped and not just the altered entry.
  CVXFHighscores h(&app);
  ASSERT_EQ(h.init(2, 5, 900, 0), vxErrNone);
  EXPECT_EQ(scores(h, 0), (std::vector<UInt32>{500, 400, 300, 200, 100}));
  EXPECT_STREQ(h.getEntry(0, 0)->name, "Ann");
}

TEST_F(HighscoresTest, OtherStoredLengthsAndMissingDefaultsGiveUsableTables) {
  HighscoresApp app;
  {
    CVXFHighscores h(&app);
    ASSERT_EQ(h.init(2, 5, 900, 0), vxErrNone);
    h.insertScore(0, 999, "Max", 0);
  }
  restart();
  // Three entries per table: the stored five-entry tables do not fit, and
  // the five-entry defaults do not either, so the tables start empty.
  CVXFHighscores three(&app);
  ASSERT_EQ(three.init(2, 3, 900, 0), vxErrNone);
  EXPECT_EQ(scores(three, 0), (std::vector<UInt32>{0, 0, 0}));
  EXPECT_EQ(three.insertScore(0, 5, "Lo", 0), 0);

  // A table whose default resource is missing starts empty too.
  CVXFHighscores more(&app);
  // Table 0 takes resource 900 and table 1 takes 901, so a third table looks for 902, which the
  // source does not hold.
  ASSERT_EQ(more.init(3, 5, 900, 0), vxErrNone);
  EXPECT_EQ(scores(more, 2), (std::vector<UInt32>{0, 0, 0, 0, 0}));
  more.checkBeatsDefault(2);
}

TEST_F(HighscoresTest, AScoreThatDoesNotEnterWritesNothing) {
  HighscoresApp app;
  CVXFHighscores h(&app);
  ASSERT_EQ(h.init(2, 5, 900, 0), vxErrNone);
  // Taken after init, so that whatever init itself stores is in both texts.
  const std::string before = storedText();
  EXPECT_EQ(h.findRank(0, 100), -1) << "an equal last score does not enter";
  EXPECT_EQ(h.insertScore(0, 100, "Late", 0), -1);
  EXPECT_EQ(h.insertScore(0, 0, "Zero", 0), -1);
  EXPECT_EQ(storedText(), before);
  EXPECT_EQ(scores(h, 0), (std::vector<UInt32>{500, 400, 300, 200, 100}));
}

TEST_F(HighscoresTest, RanksFollowTheTablesOrder) {
  HighscoresApp app;
  CVXFHighscores h(&app);
  ASSERT_EQ(h.init(2, 5, 900, 0), vxErrNone);
  // An equal score ranks below the one already there, so 500 gets rank 1. 250 has three scores
  // above it and gets rank 3, and 101 just beats the last entry. 0xFFFFFFFF must rank first; a
  // signed comparison would take it for -1.
  const struct {
    UInt16 table;
    UInt32 score;
    Int16 rank;
  } cases[] = {
      {0, 501, 0}, {0, 500, 1}, {0, 250, 3}, {0, 101, 4}, {0, 99, -1}, {1, 45, 1}, {1, 5, -1}, {1, 0xFFFFFFFFu, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(h.findRank(c.table, c.score), c.rank) << "table " << c.table << " score " << c.score;
  }
  // Lowest first from now on; the entries keep their order.
  h.setSortDescending(1);
  EXPECT_EQ(scores(h, 1), (std::vector<UInt32>{50, 40, 30, 20, 10}));
  EXPECT_EQ(h.findRank(1, 60), -1);
}

TEST_F(HighscoresTest, TablesAndEntriesOutOfRangeAreRefused) {
  HighscoresApp app;
  CVXFHighscores h(&app);
  EXPECT_EQ(h.findRank(0, 1000), -1);
  EXPECT_EQ(h.insertScore(0, 1000, "None", 0), -1);
  h.resetAllTables();
  ASSERT_EQ(h.init(2, 5, 900, 0), vxErrNone);
  // With two tables of five, table 1 entry 4 is the last valid pair, and 2 and 5 are the first
  // values past each end.
  EXPECT_EQ(h.getEntry(2, 0), nullptr);
  EXPECT_EQ(h.getEntry(0, 5), nullptr);
  EXPECT_NE(h.getEntry(1, 4), nullptr);
  EXPECT_EQ(h.findRank(2, 1000), -1);
  EXPECT_EQ(h.insertScore(2, 1000, "Out", 0), -1);
  EXPECT_EQ(h.insertScore(0xFFFF, 1000, "Out", 0), -1);
  // These expect a valid table; a wrong one is ignored.
  h.resetTable(2);
  h.setSortDescending(2);
  EXPECT_EQ(h.checkBeatsDefault(2), vxErrNone);
  EXPECT_EQ(h.checkBeatsDefault(0), vxErrNone);
}

TEST_F(HighscoresTest, ResettingRefillsEveryTableAndIsStoredWithTheNextSave) {
  HighscoresApp app;
  {
    CVXFHighscores h(&app);
    ASSERT_EQ(h.init(2, 5, 900, 0), vxErrNone);
    h.insertScore(0, 800, "A", 0);
    h.insertScore(1, 80, "B", 0);
  }
  restart();
  {
    CVXFHighscores h(&app);
    ASSERT_EQ(h.init(2, 5, 900, 0), vxErrNone);
    // Shows that the changed tables reached the file; otherwise the resets below would be checked
    // on tables that already held the defaults.
    ASSERT_EQ(h.getEntry(0, 0)->score, 800u);
    h.resetAllTables();
    EXPECT_EQ(scores(h, 0), (std::vector<UInt32>{500, 400, 300, 200, 100}));
    EXPECT_EQ(scores(h, 1), (std::vector<UInt32>{50, 40, 30, 20, 10}));
    // The insertion stores table 0 with 800 at once, and the destructor's save has to replace
    // that. Without it the next run would read 800 again, and 80 in table 1 from the first block.
    h.insertScore(0, 800, "A", 0);
    h.resetTable(0);
    EXPECT_EQ(h.getEntry(0, 0)->score, 500u);
  }
  restart();
  CVXFHighscores h(&app);
  ASSERT_EQ(h.init(2, 5, 900, 0), vxErrNone);
  EXPECT_EQ(scores(h, 0), (std::vector<UInt32>{500, 400, 300, 200, 100}));
  EXPECT_EQ(scores(h, 1), (std::vector<UInt32>{50, 40, 30, 20, 10}));
}
