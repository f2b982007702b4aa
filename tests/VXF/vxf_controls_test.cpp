/*
 * Checks the controls object and the key map it drives: binding keys to buttons, looking a key up,
 * and turning a button's keys into text. A key map handed to setKeyMap belongs to the controls,
 * which start it in init and shut it down and delete it in shutdown or in the destructor.
 * RecordingKeyMap logs those moments so that their order can be compared as a list. The text for a
 * button without keys comes from a string resource, so the fixture supplies a resource manager.
 */
#include "VXF/vxf_controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VXF/vxf_resource_handle.h"
#include "VXF/vxf_resource_manager.h"
#include "KOR/vx_resource.h"
#include "KOR/vx_resource_manager.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_key_map.h"
#include "support/vx_test_resource_source.h"

namespace {

// A key map that records its life and can fail its start.
class RecordingKeyMap : public VXFKeyMap {
 public:
  // The log is borrowed and must outlive the map, because the destructor still writes to it.
  RecordingKeyMap(const UInt16* keys, UInt16 count, std::vector<std::string>* log)
      : VXFKeyMap(keys, count), m_log(log) {}
  ~RecordingKeyMap() override { m_log->push_back("deleted"); }
  // The base class runs first, so the default bindings are made even when m_initResult then
  // replaces its status with a failure.
  VXStatus init(const VXAppConfig* config, VXFKeyBindingCallback callback) override {
    m_log->push_back(config ? "init with config" : "init");
    const VXStatus status = VXFKeyMap::init(config, callback);
    return m_initResult ? m_initResult : status;
  }
  void shutdown() override {
    m_log->push_back("shutdown");
    VXFKeyMap::shutdown();
  }
  VXStatus m_initResult = 0;
  std::vector<std::string>* m_log;
};

// Position matters: the default bindings turn an entry's index into a button, so vxKeyUp is
// reached as button 0 and vxKeyRight as button 3. The list holds nine keys, the largest count a
// test may pass with it.
const UInt16 kDeviceKeys[] = {vxKeyUp, vxKeyDown, vxKeyLeft, vxKeyRight, vxKeyEnter,
                              'a',     'b',       'c',       'd'};

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_savedManager = gVXResourceManager;
    gVXResourceManager = new VXResourceManager();
    m_source = new VXTestResourceSource();
    gVXResourceManager->addSource(m_source);
    m_app.m_resources = new CVXFResourceManager(&m_app);
  }
  void TearDown() override {
    delete m_app.m_resources;
    // m_app is a member of the fixture and is destroyed after TearDown, so it must not keep a
    // pointer to the deleted manager.
    m_app.m_resources = nullptr;
    delete gVXResourceManager;
    gVXResourceManager = m_savedManager;
  }
  CVXFApplication m_app;
  VXResourceManager* m_savedManager = nullptr;
  VXTestResourceSource* m_source = nullptr;
  std::vector<std::string> m_log;
};

}  // namespace

TEST_F(ControlsTest, WithoutAKeyMapEveryOperationIsHarmless) {
  CVXFControls controls(&m_app);
  EXPECT_EQ(controls.kind(), vxfKindControls);
  EXPECT_EQ(controls.init(1), vxErrNone);
  EXPECT_EQ(controls.flag(), 1);
  // With no key map the answer is 0, the same as for a key on button 0, and not the -1 of an
  // unbound key.
  EXPECT_EQ(controls.query(vxKeyUp), 0);
  // Filled beforehand to show that the buffer is really overwritten with an empty string.
  char text[CVXFControls::kDescriptionSize] = "junk";
  EXPECT_STREQ(controls.describeButton(text, sizeof text, 0), "");
  EXPECT_EQ(controls.shutdown(), vxErrNone);
  EXPECT_EQ(controls.passValue(-7), -7);
}

TEST_F(ControlsTest, TheGameBindsItsDefaultsAndButtonsAreDescribedByTheirKeys) {
  CVXFControls controls(&m_app);
  controls.setKeyMap(new RecordingKeyMap(kDeviceKeys, 9, &m_log));
  EXPECT_EQ(controls.init(0), vxErrNone);
  EXPECT_EQ(controls.query(vxKeyUp), 0);
  EXPECT_EQ(controls.query(vxKeyRight), 3);
  EXPECT_EQ(controls.query(vxKeyEnter), 8);
  EXPECT_EQ(controls.query('z'), -1) << "an unbound key";

  // A second key on button 8, and a button with no keys.
  controls.keyMap()->bind('5', 8);
  // String 25 is the text for a button that has no keys, here button 4.
  m_source->putText(vxResTypeString, 25, "No key");
  const struct {
    UInt16 button;
    const char* text;
  } cases[] = {{0, "Up"}, {1, "Down"}, {8, "Enter/5"}, {4, "No key"}};
  for (const auto& c : cases) {
    char text[CVXFControls::kDescriptionSize];
    EXPECT_STREQ(controls.describeButton(text, sizeof text, c.button), c.text) << "button " << c.button;
  }
  // "Enter" and its terminator fill all six bytes, so "/5" is left out and the text still ends
  // properly.
  char tiny[6];
  EXPECT_STREQ(controls.describeButton(tiny, sizeof tiny, 8), "Enter") << "a full buffer stops the joining";

  EXPECT_EQ(controls.shutdown(), vxErrNone);
  // Shutdown drops the key map, so a new one must be set before the controls can be used again.
  EXPECT_EQ(controls.keyMap(), nullptr);
  EXPECT_EQ(m_log, (std::vector<std::string>{"init with config", "shutdown", "deleted"}));
}

TEST_F(ControlsTest, AFailingKeyMapStartIsReportedAndTheDestructorShutsItDown) {
  {
    CVXFControls controls(&m_app);
    RecordingKeyMap* map = new RecordingKeyMap(kDeviceKeys, 9, &m_log);
    map->m_initResult = vxErrNoMemory;
    controls.setKeyMap(map);
    EXPECT_EQ(controls.init(0), vxErrNoMemory);
  }
  // Read after the block has closed: a failed init keeps the map, and the destructor then shuts it
  // down and deletes it in the same order as a normal shutdown.
  EXPECT_EQ(m_log, (std::vector<std::string>{"init with config", "shutdown", "deleted"}));
}

TEST_F(ControlsTest, WithoutAnApplicationTheDescriptionStaysEmpty) {
  CVXFControls controls(nullptr);
  controls.setKeyMap(new VXFKeyMap(kDeviceKeys, 9));
  controls.init(0);
  char text[CVXFControls::kDescriptionSize] = "junk";
  EXPECT_STREQ(controls.describeButton(text, sizeof text, 0), "");
}

TEST(VXFKeyText, KeysReadAsTheirCharacterOrName) {
  // Printable characters stand for themselves, apart from the space, which would be invisible. A
  // key with neither a character nor a name is shown in hex without padding, so 7 gives 0x7.
  const struct {
    UInt16 key;
    const char* text;
  } cases[] = {{'a', "a"}, {'5', "5"}, {' ', "Space"}, {vxKeyLeft, "Left"}, {vxKeyBack, "Back"},
               {0x1234, "0x1234"}, {7, "0x7"}};
  for (const auto& c : cases) {
    char text[16];
    vxfKeyText(c.key, text, sizeof text);
    EXPECT_STREQ(text, c.text) << c.key;
  }
}

TEST(VXFKeyMap, BindingsMoveKeysBetweenButtonsAndListInOrder) {
  // Only the first three device keys are handed over, so index 3 is already out of range.
  VXFKeyMap map(kDeviceKeys, 3);
  EXPECT_EQ(map.m_deviceKeyCount, 3);
  EXPECT_EQ(map.deviceKey(2), vxKeyLeft);
  EXPECT_EQ(map.deviceKey(3), 0) << "past the device keys";
  map.bind('x', 1);
  map.bind('y', 1);
  map.bind('z', 1);
  map.bind('y', 2);
  UInt16 keys[5] = {};
  // A key belongs to one button at a time: binding y to button 2 took it away from button 1. The
  // two keys left there are listed in the order they were bound.
  EXPECT_EQ(map.keysForButton(1, 5, keys), 2);
  EXPECT_EQ(keys[0], 'x');
  EXPECT_EQ(keys[1], 'z');
  EXPECT_EQ(map.keysForButton(1, 1, keys), 1) << "at most max";
  EXPECT_EQ(map.query('y'), 2);
  map.shutdown();
  EXPECT_EQ(map.query('y'), VXFKeyMap::kNoButton);
  EXPECT_EQ(map.hasAlternateLayout(), 0);
}
