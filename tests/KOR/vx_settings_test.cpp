/*
 * Runs the settings code through repeated start-ups and shutdowns on real storage and checks what
 * survives in between. Values travel from the globals gVXSavedPrefs and gVXTimingPrefs into an XML
 * tree, from there into a save file, and back into the globals on the next start. Reading and
 * writing both need the settings to be open, so the order is open, read, change, write, close. The
 * remaining tests cover read access to the older record database, the checksum its records carry,
 * folder creation and a complete run through the start-up phases.
 */
#include "KOR/vx_settings.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstring>
#include <memory>
#include <string>

#include "KOR/vx_app_config.h"
#include "KOR/vx_core_prefs.h"
#include "KOR/vx_data_node.h"
#include "KOR/vx_data_tree.h"
#include "KOR/vx_resource_database.h"
#include "KOR/vx_settings_checksum.h"
#include "KOR/vx_startup.h"
#include "VXF/vxf_entry.h"
#include "support/skeleton_test_support.h"
#include "support/storage_fixture.h"

namespace {

// The creator code is set after the configuration reset, and it matches the "Qzmt" prefix of the
// file and root element names the tests look for. Tests on this fixture end with the settings
// open, which is why the closing happens in TearDown.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = vxStorageAppDir();
    vxResetAppConfig();
    gVXAppConfig.m_creator = vxFourCC("Qzmt");
  }
  void TearDown() override { vxCloseSettings(); }

  // Start-up phase 1, then shutdown's writes.
  void start() {
    // A failed ASSERT returns from start() only: the read is skipped, but the calling test carries
    // on.
    ASSERT_EQ(vxOpenSettings(), vxErrNone);
    vxReadCorePrefs();
  }
  void stop() {
    vxWriteCorePrefs();
    vxCloseSettings();
  }
  // Looks in the live tree, not in the saved file, so the settings must be open. The result is
  // null when the root, the KOR element or the named group is absent, and it points into the
  // tree's own document.
  TiXmlElement* group(const char* name) {
    TiXmlElement* root = vxSettingsTree()->document()->FirstChildElement("Qzmt-Settings");
    TiXmlElement* kor = root ? root->FirstChildElement("KOR") : nullptr;
    return kor ? kor->FirstChildElement(name) : nullptr;
  }

  std::string dir;
};

}  // namespace

TEST_F(SettingsTest, FirstStartGivesTheReadingDefaults) {
  start();
  EXPECT_EQ(gVXTimingPrefs.eventTimeout, 10);
  EXPECT_EQ(gVXTimingPrefs.timerTimeout, -1);
  EXPECT_EQ(gVXTimingPrefs.currentState, 512);
  EXPECT_EQ(gVXTimingPrefs.nextState, 512);
  EXPECT_EQ(gVXSavedPrefs.loudness, 3u);
  EXPECT_EQ(gVXSavedPrefs.previouslyRun, 0);
  EXPECT_EQ(gVXSavedPrefs.language, 0);
  EXPECT_EQ(gVXSavedPrefs.defaultLandscapeOrientation, 0);
  EXPECT_EQ(gVXSavedPrefs.trackerVolume0, 0);
}

TEST_F(SettingsTest, SecondStartReadsWhatTheFirstWrote) {
  start();
  gVXSavedPrefs.previouslyRun = 1;
  gVXSavedPrefs.defaultLandscapeOrientation = 4;
  gVXSavedPrefs.language = 1031;
  gVXSavedPrefs.loudness = 1;
  gVXSavedPrefs.trackerVolume1 = 200;
  gVXTimingPrefs.timerTimeout = 10;
  stop();

  std::vector<UInt8> bytes = vxStorageReadFile(dir + "/Qzmt-Settings.save");
  std::string file(bytes.begin(), bytes.end());
  // Numbers are stored as zero-padded hex whose width depends on the field: 10 becomes 000a here,
  // loudness 1 becomes 01, and currentState 512 becomes 00000200.
  EXPECT_NE(file.find("<timerTimeout value=\"000a\" ver=\"0\" />"), std::string::npos) << file;
  EXPECT_NE(file.find("<loudness value=\"01\" ver=\"0\" />"), std::string::npos) << file;
  EXPECT_NE(file.find("<previouslyRun value=\"1\" ver=\"0\" />"), std::string::npos) << file;
  EXPECT_NE(file.find("<currentState value=\"00000200\""), std::string::npos) << "always written";
  EXPECT_NE(file.find("<eventTimeout value=\"000a\""), std::string::npos) << "10 as read is stored";
  EXPECT_NE(file.find("sc=\"1\""), std::string::npos);
  EXPECT_NE(file.find("scval=\""), std::string::npos);

  start();
  EXPECT_EQ(gVXSavedPrefs.previouslyRun, 1);
  EXPECT_EQ(gVXSavedPrefs.defaultLandscapeOrientation, 4);
  EXPECT_EQ(gVXSavedPrefs.language, 1031);
  EXPECT_EQ(gVXSavedPrefs.loudness, 1u);
  EXPECT_EQ(gVXSavedPrefs.trackerVolume1, 200);
  EXPECT_EQ(gVXTimingPrefs.timerTimeout, 10);
  EXPECT_EQ(gVXTimingPrefs.eventTimeout, 10);
  gVXTimingPrefs.eventTimeout = 0;

  vxClearPreviouslyRun();
  stop();
  start();
  EXPECT_EQ(gVXSavedPrefs.previouslyRun, 0);
  EXPECT_EQ(gVXTimingPrefs.eventTimeout, 10) << "0 is never stored and reads back as 10";
}

TEST_F(SettingsTest, TimingGroupHoldsOnlyItsKeysAfterShutdown) {
  start();
  {
    // These handles live in their own block so that they are released before vxWriteCorePrefs()
    // works on the same group.
    std::unique_ptr<VXDataNode> root(vxSettingsTree()->root());
    std::unique_ptr<VXDataNode> kor(root->openGroup("KOR", VXDataNode::kOpenOrCreate));
    std::unique_ptr<VXDataNode> u(kor->openGroup("vxUPrefs", VXDataNode::kOpenOrCreate));
    u->setDirection(VXDataNode::kWrite);
    UInt8 stray = 9;
    // Plants a key that the timing preferences do not know, to show that the next write removes
    // it.
    u->exchangeU8("stray", &stray, 0, 0);
  }
  // A first start reads loudness as 3, so leaving that value out of the tree loses nothing.
  gVXSavedPrefs.loudness = 3;
  vxWriteCorePrefs();
  std::string keys;
  // Collects the keys in document order, so the comparison fixes their order as well as their
  // number.
  for (TiXmlElement* e = group("vxUPrefs")->FirstChildElement(); e; e = e->NextSiblingElement()) {
    keys += std::string(e->Value()) + " ";
  }
  EXPECT_EQ(keys, "eventTimeout timerTimeout currentState nextState ");
  EXPECT_EQ(group("vxSPrefs")->FirstChildElement("loudness"), nullptr) << "3 is not stored";
}

TEST_F(SettingsTest, CompressedSettingsWhenConfigured) {
  gVXAppConfig.m_compressSaves = 1;
  start();
  stop();
  EXPECT_EQ(vxStorageReadFile(dir + "/Qzmt-Settings.save")[0], 'C');
  start();
  EXPECT_EQ(gVXTimingPrefs.eventTimeout, 10);
}

TEST_F(SettingsTest, LegacyRecordsAreCheckedForSizeAndCheckValue) {
  // The legacy database: a record of 20 bytes with a good check value, and
  // an unsaved one whose check value is wrong.
  UInt8 record[20];
  for (int i = 0; i < 20; ++i) record[i] = UInt8(i * 3);
  // The check value covers only the bytes after the first four, so storing it in those four does
  // not invalidate it.
  UInt32 check = vxSettingsChecksum(record, sizeof record);
  std::memcpy(record, &check, 4);
  UInt8 tampered[20];
  std::memcpy(tampered, record, 20);
  // Byte 19 goes from 57 to 56 while the stored check value still belongs to 57.
  tampered[19] ^= 1;
  {
    std::unique_ptr<CVXResourceDatabase> db(vxNewResourceDatabase());
    ASSERT_EQ(db->create("Qzmt-Settings", vxFourCC("Qzmt"), vxFourCC("PREF")), vxErrNone);
    ASSERT_EQ(db->open("Qzmt-Settings", vxFourCC("Qzmt"), vxFourCC("PREF"), false, false), vxErrNone);
    // The upper 16 bits of the type hold the record's number, 7, and the lower 16 hold two
    // letters. A second argument of 1 in the calls below selects 'SA', and 0 selects 'UN'.
    ASSERT_EQ(db->addResource((7u << 16) | 0x5341, 0, 20, record), vxErrNone);    // 'SA'
    ASSERT_EQ(db->addResource((7u << 16) | 0x554E, 0, 20, tampered), vxErrNone);  // 'UN'
    ASSERT_EQ(db->close(), vxErrNone);
  }
  std::vector<UInt8> before = vxStorageReadFile(dir + "/Qzmt-Settings.pdb");
  start();
  EXPECT_EQ(vxGetPrefsRecordSize(7, 1), 20);
  EXPECT_EQ(vxGetPrefsRecordSize(8, 1), 0);
  UInt8 buffer[24];
  // The size must match exactly: 24 is refused although the buffer could hold the 20 bytes. The
  // last argument turns the check value test on, so the altered record still reads with 0 and
  // fails with 1.
  EXPECT_EQ(vxReadPrefsRecord(7, 1, buffer, 24, 0), vxErrFailed) << "size differs";
  EXPECT_EQ(vxReadPrefsRecord(7, 1, buffer, 20, 1), vxErrNone);
  EXPECT_EQ(std::memcmp(buffer, record, 20), 0);
  EXPECT_EQ(vxReadPrefsRecord(7, 0, buffer, 20, 0), vxErrNone);
  EXPECT_EQ(vxReadPrefsRecord(7, 0, buffer, 20, 1), vxErrFailed) << "wrong check value";
  stop();
  EXPECT_EQ(vxStorageReadFile(dir + "/Qzmt-Settings.pdb"), before) << "the legacy database is not rewritten";

  std::remove((dir + "/Qzmt-Settings.pdb").c_str());
  start();
  EXPECT_EQ(vxGetPrefsRecordSize(7, 1), 0);
  EXPECT_EQ(vxReadPrefsRecord(7, 1, buffer, 20, 0), vxErrFailed);
}

TEST(VXSettingsChecksum, IsCrc32AfterTheFirstFourBytes) {
  const UInt8 block[] = {0xFF, 0xFF, 0xFF, 0xFF, '1', '2', '3', '4', '5', '6', '7', '8', '9'};
  // The block is 13 bytes long; skipping four leaves the digits 1 to 9, the usual CRC-32 test
  // input. Lengths that leave nothing after the skip, negative ones included, give 0.
  EXPECT_EQ(vxSettingsChecksum(block, sizeof block), 0xCBF43926u) << "the standard CRC-32 check value";
  EXPECT_EQ(vxSettingsChecksum(block, 4), 0u);
  EXPECT_EQ(vxSettingsChecksum(block, -1), 0u);
}

TEST(VXMakePath, CreatesEveryMissingFolder) {
  std::string dir = vxStorageAppDir();
  // The path is tried with a closing slash first and without one afterwards; the last folder must
  // exist either way.
  EXPECT_EQ(vxMakePath((dir + "/a/b/c/").c_str()), vxErrNone);
  EXPECT_TRUE(vxStorageFileExists(dir + "/a/b/c"));
  EXPECT_EQ(vxMakePath((dir + "/a/b/c").c_str()), vxErrNone) << "existing folders are fine";
}

// The whole road: start-up phases, shutdown, and a second start that finds
// what the first one recorded.
TEST(SettingsStartUp, SecondStartReadsWhatTheFirstStartWrote) {
  vxTestResetSkeleton("settings-startup");
  vxfSetApplicationFactory([]() -> CVXFApplication* { return new VXTestRecordingApp(); });
  for (int run = 0; run < 2; ++run) {
    vxResetStartupState();
    gVXAppConfig.m_creator = vxFourCC("Qzmt");
    for (UInt16 phase = 0; phase < 10; ++phase) ASSERT_EQ(vxStartupPhase(phase), vxErrNone) << run << "/" << phase;
    if (run == 1) {
      EXPECT_EQ(gVXSavedPrefs.previouslyRun, 1) << "the first start recorded its run";
      EXPECT_EQ(gVXSavedPrefs.defaultLandscapeOrientation, 4);
    }
    ASSERT_EQ(vxShutdown(), vxErrNone);
    // Wiping the globals makes the second run depend on the file; otherwise the values of the
    // first run would still be in memory and satisfy the checks.
    gVXTimingPrefs = VXTimingPrefs{};
    gVXSavedPrefs = VXSavedPrefs{};
  }
  vxTestResetSkeleton("settings-startup");
}

TEST(VXDataTreeName, AStoreWithoutANameHasNoFile) {
  vxStorageAppDir();
  VXDataTree tree;
  EXPECT_EQ(tree.create("", 0), vxErrFailed);
  // After a refused create() the same tree must refuse to save as well.
  EXPECT_EQ(tree.save(0), vxErrFailed);
}
