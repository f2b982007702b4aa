/*
 * Saves preference records to the settings file, loads them as a later run would, and checks what
 * happens when the stored data is absent, old or garbled. A record is found by a group name made
 * from its saved flag and id, and holds either the fields from serialise or one block from
 * streamData. load also takes over an older database record if its check value holds. When nothing
 * usable is found, the preferences go back to the defaults that reset gives, and the returned
 * status tells why.
 */
#include "VXF/vxf_preferences.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "KOR/vx_app_config.h"
#include "KOR/vx_data_node.h"
#include "KOR/vx_data_tree.h"
#include "KOR/vx_resource_database.h"
#include "KOR/vx_settings.h"
#include "KOR/vx_settings_checksum.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_state_stream.h"
#include "support/storage_fixture.h"

namespace {

const UInt32 kCreator = vxFourCC("Qzmt");

// Preferences kept only in their binary form: a check word, a level and a
// name, with defaults that reset restores.
class StreamPrefs : public CVXFPreferences {
 public:
  // check and level have no initial values of their own, so the constructor calls reset to fill
  // them. Inside a constructor the call reaches this class's reset, never that of a derived class.
  StreamPrefs(CVXFObject* parent, UInt16 id, UInt8 saved) : CVXFPreferences(parent, id, saved) { reset(); }
  VXStatus reset() override {
    ++resets;
    check = 0;
    level = 3;
    std::strcpy(name, "none");
    return vxErrNone;
  }
  VXStatus streamData(VXFStateStream* s) override {
    // Each field is tried only if the one before succeeded. The form takes 14 bytes: 4 for check,
    // 2 for level and 8 for name, whose ninth char is left for the terminator.
    VXStatus st = s->fieldU32(&check, 1, 4);
    if (st >= 0) st = s->fieldU16(&level, 1, 4);
    if (st >= 0) st = s->fieldString(8, name, 4);
    return st;
  }
  UInt32 check;
  UInt16 level;
  char name[9] = {};
  int resets = 0;
};

// Preferences kept field-wise.
class FieldPrefs : public CVXFPreferences {
 public:
  FieldPrefs() : CVXFPreferences(nullptr, 0x7072, 1) {}
  VXStatus serialise(VXDataNode* node) override {
    node->exchangeU16("volume", &volume, 200, 0);
    return vxErrNotFound;  // whatever serialise says, save and load give 0
  }
  UInt16 volume = 200;
};

class ReportingApp : public CVXFApplication {
 public:
  void reportError(const char*, Int32, VXStatus) override { ++reports; }
  int reports = 0;
};

class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = vxStorageAppDir();
    vxResetAppConfig();
    gVXAppConfig.m_creator = kCreator;
    ASSERT_EQ(vxOpenSettings(), vxErrNone);
  }
  void TearDown() override { vxCloseSettings(); }
  // Writes the settings file and opens it again, as the next run would.
  std::string restart() {
    // The file is read after closing has written it and before it is opened again, so the text is
    // what the next run finds.
    vxCloseSettings();
    const std::vector<UInt8> bytes = vxStorageReadFile(dir + "/Qzmt-Settings.save");
    EXPECT_EQ(vxOpenSettings(), vxErrNone);
    return std::string(bytes.begin(), bytes.end());
  }
  // Gives null when the root, VXF or prefs is absent. The element belongs to the settings
  // document, so it has to be looked up anew after a restart.
  TiXmlElement* prefsGroup() {
    TiXmlElement* root = vxSettingsTree()->document()->RootElement();
    TiXmlElement* vxf = root ? root->FirstChildElement("VXF") : nullptr;
    return vxf ? vxf->FirstChildElement("prefs") : nullptr;
  }
  void writeLegacy(UInt16 id, UInt8 saved, const std::vector<UInt8>& record) {
    vxCloseSettings();
    std::unique_ptr<CVXResourceDatabase> db(vxNewResourceDatabase());
    ASSERT_EQ(db->create("Qzmt-Settings", kCreator, vxFourCC("PREF")), vxErrNone);
    ASSERT_EQ(db->open("Qzmt-Settings", kCreator, vxFourCC("PREF"), false, false), vxErrNone);
    // The id fills the upper half and two ASCII letters the lower, SA or UN as in the group names:
    // id 0x20 with saved set gives 0x00205341.
    const UInt32 type = (UInt32(id) << 16) | (saved ? 0x5341u : 0x554Eu);
    ASSERT_EQ(db->addResource(type, 0, UInt32(record.size()), record.data()), vxErrNone);
    ASSERT_EQ(db->close(), vxErrNone);
    ASSERT_EQ(vxOpenSettings(), vxErrNone);
  }
  // A legacy record for StreamPrefs: check word, level 9, name "legacy".
  std::vector<UInt8> legacyRecord() {
    std::vector<UInt8> r = {0, 0, 0, 0, 0x00, 0x09, 'l', 'e', 'g', 'a', 'c', 'y', 0, 0};
    // The check value is computed while its own four bytes are still zero, and only then copied
    // over them.
    const UInt32 check = vxSettingsChecksum(r.data(), Int32(r.size()));
    std::memcpy(r.data(), &check, 4);
    return r;
  }

  std::string dir;
};

}  // namespace

TEST_F(PreferencesTest, BinaryPreferencesSurviveASaveAndTheNextRun) {
  StreamPrefs prefs(nullptr, 0x1a, 1);
  prefs.level = 0x0102;
  std::strcpy(prefs.name, "tyler");
  EXPECT_EQ(prefs.save(), vxErrNone);
  const std::string xml = restart();
  EXPECT_NE(xml.find("<SA_1a>"), std::string::npos) << xml;
  // UInt32 0, UInt16 0x0102, then the eight name bytes.
  EXPECT_NE(xml.find("00000000010274796c6572000000"), std::string::npos) << xml;

  StreamPrefs loaded(nullptr, 0x1a, 1);
  EXPECT_EQ(loaded.load(), vxErrNone);
  EXPECT_EQ(loaded.level, 0x0102);
  EXPECT_STREQ(loaded.name, "tyler");
  ASSERT_NE(prefsGroup(), nullptr);
  ASSERT_NE(prefsGroup()->Attribute("sc"), nullptr);
  EXPECT_STREQ(prefsGroup()->Attribute("sc"), "1") << "loading marks the prefs group as checked";
  const std::string checked = restart();
  EXPECT_NE(checked.find("<prefs sc=\"1\" scval="), std::string::npos) << checked;

  StreamPrefs unsaved(nullptr, 0x1a, 0);
  EXPECT_EQ(unsaved.load(), vxErrNodeMissing) << "the unsaved record UN_1a is another record";
  EXPECT_EQ(unsaved.level, 3);
}

TEST_F(PreferencesTest, SavingTwiceLeavesOneGroupWithTheNewValues) {
  StreamPrefs prefs(nullptr, 0x1a, 0);
  prefs.level = 1;
  ASSERT_EQ(prefs.save(), vxErrNone);
  prefs.level = 2;
  ASSERT_EQ(prefs.save(), vxErrNone);
  int groups = 0;
  // A second save replaces the group instead of adding another. The level 2 expected below differs
  // from both the first save and the default 3.
  for (TiXmlElement* e = prefsGroup()->FirstChildElement(); e; e = e->NextSiblingElement()) {
    EXPECT_STREQ(e->Value(), "UN_1a");
    ++groups;
  }
  EXPECT_EQ(groups, 1);
  StreamPrefs loaded(nullptr, 0x1a, 0);
  EXPECT_EQ(loaded.load(), vxErrNone);
  EXPECT_EQ(loaded.level, 2);
}

TEST_F(PreferencesTest, FieldWisePreferencesStoreTheirFieldsAndNoBlock) {
  FieldPrefs prefs;
  // 77 differs from the default 200, so a loaded 77 can only come from the file.
  prefs.volume = 77;
  EXPECT_EQ(prefs.save(), vxErrNone);
  const std::string xml = restart();
  const size_t group = xml.find("<SA_7072>");
  ASSERT_NE(group, std::string::npos) << xml;
  EXPECT_NE(xml.find("volume", group), std::string::npos);
  EXPECT_EQ(xml.find("DataStream"), std::string::npos);
  FieldPrefs loaded;
  EXPECT_EQ(loaded.load(), vxErrNone);
  EXPECT_EQ(loaded.volume, 77);
}

TEST_F(PreferencesTest, NothingStoredLoadsAsAFirstRunWithDefaults) {
  StreamPrefs prefs(nullptr, 5, 1);
  // load has to undo this 40: with no record it resets the values and reports the missing node.
  prefs.level = 40;
  EXPECT_EQ(prefs.load(), vxErrNodeMissing);
  EXPECT_EQ(prefs.level, 3);
}

TEST_F(PreferencesTest, AnEmptyBinaryFormIsNotSaved) {
  // The base class streams no fields of its own, so there is no block to store and save reports a
  // missing node.
  CVXFPreferences empty(nullptr, 2, 1);
  EXPECT_EQ(empty.save(), vxErrNodeMissing);
}

TEST_F(PreferencesTest, LegacyRecordIsTakenOverOnlyWhenItsCheckValueHolds) {
  writeLegacy(0x20, 1, legacyRecord());
  StreamPrefs prefs(nullptr, 0x20, 1);
  EXPECT_EQ(prefs.load(), vxErrNone);
  EXPECT_EQ(prefs.level, 9);
  EXPECT_STREQ(prefs.name, "legacy");

  std::vector<UInt8> tampered = legacyRecord();
  // Byte 5 is the low byte of the level, 9 until now; the check value stays as it was and no
  // longer fits.
  tampered[5] = 99;
  writeLegacy(0x20, 1, tampered);
  StreamPrefs again(nullptr, 0x20, 1);
  again.level = 50;
  EXPECT_EQ(again.load(), vxErrNodeMissing);
  EXPECT_EQ(again.level, 3) << "back at the defaults";
}

TEST_F(PreferencesTest, GarbledStoredBlocksFallBackToTheDefaults) {
  const struct {
    const char* text;
    VXStatus expected;
  } cases[] = {
      {"00000000", vxErrStreamShort},        // cut after the check word
      {"0000000000", vxErrStreamShort},      // cut inside the level
      {"", vxErrNodeMissing},                // an empty block holds nothing
      {"zz!!", vxErrStreamShort},            // not hexadecimal at all
  };
  for (const auto& c : cases) {
    {
      // The block is built as raw XML, because writing bytes as hexadecimal could not produce text
      // such as zz!!. kCreateAfresh clears away the block of the case before, and the inner scope
      // releases the node handles before load runs.
      std::unique_ptr<VXDataNode> root(vxSettingsTree()->root());
      std::unique_ptr<VXDataNode> vxf(root->openGroup("VXF", VXDataNode::kOpenOrCreate));
      std::unique_ptr<VXDataNode> prefs(vxf->openGroup("prefs", VXDataNode::kOpenOrCreate));
      std::unique_ptr<VXDataNode> group(prefs->openGroup("SA_3", VXDataNode::kCreateAfresh));
      TiXmlElement* block = new TiXmlElement("DataStream");
      block->SetAttribute("ver", 0);
      if (*c.text) block->LinkEndChild(new TiXmlText(c.text));
      group->element()->LinkEndChild(block);
    }
    StreamPrefs prefs(nullptr, 3, 1);
    // Neither this 77 nor a partly read record may remain after the load. Eight digits are four
    // bytes, enough for check alone; ten digits leave level one byte short.
    prefs.level = 77;
    EXPECT_EQ(prefs.load(), c.expected) << "block '" << c.text << "'";
    EXPECT_EQ(prefs.level, 3) << "block '" << c.text << "'";
    EXPECT_STREQ(prefs.name, "none");
  }
}

TEST_F(PreferencesTest, WithoutASettingsTreeNothingIsFound) {
  vxCloseSettings();
  StreamPrefs prefs(nullptr, 1, 1);
  EXPECT_EQ(prefs.save(), vxErrNodeMissing);
  EXPECT_EQ(prefs.load(), vxErrNodeMissing);
}

TEST_F(PreferencesTest, KindAndIdentity) {
  ReportingApp app;
  StreamPrefs prefs(&app, 0x7072, 1);
  EXPECT_EQ(prefs.kind(), vxfKindPreferences);
  EXPECT_EQ(prefs.self(), &prefs);
  // The prefix takes three characters and a UInt16 at most four hexadecimal digits, so with the
  // terminator a name needs 8 of the 16 bytes.
  char name[16];
  prefs.groupName(name);
  EXPECT_STREQ(name, "SA_7072");
  EXPECT_EQ(app.reports, 0);
}
