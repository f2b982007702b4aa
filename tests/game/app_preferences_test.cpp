/*
 * Checks a list of at most eight user names with one current index, first in memory and then
 * through the settings file. The plain tests drive adding, removing, renaming and key making
 * directly. The fixture's tests open a real settings file, save from one object, close and reopen
 * the store, and load into a fresh object, at times after editing the file's text in between. The
 * store has to be open before save or load, and closing it comes before the file is read back.
 */
#include "game/app_preferences.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstring>
#include <string>
#include <vector>

#include "KOR/vx_app_config.h"
#include "KOR/vx_data_node.h"
#include "KOR/vx_settings.h"
#include "support/storage_fixture.h"

namespace {

std::vector<std::string> namesOf(const CAppPreferences& p) {
  std::vector<std::string> out;
  for (Int16 i = 0; i < p.getNumUsers(); ++i) {
    char name[CAppPreferences::kNameSize];
    EXPECT_TRUE(p.getUserName(i, name));
    out.push_back(name);
  }
  return out;
}

// A failed ASSERT leaves only this helper, so the calling test runs on. Each added user becomes
// current, which leaves the last name current; tests that need another one set it afterwards.
void addAll(CAppPreferences& p, const std::vector<std::string>& names) {
  for (const std::string& n : names) {
    Int16 index = -1;
    ASSERT_TRUE(p.addUser(n.c_str(), &index)) << n;
  }
}

std::string keyOf(const char* name) {
  char key[CAppPreferences::kUserKeySize];
  CAppPreferences::makeUserKey(name, key);
  return key;
}

class PreferencesStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vxResetAppConfig();
    // The creator code is the first part of the settings file's name, as path() spells it, so it
    // has to be set before the store opens.
    gVXAppConfig.m_creator = vxFourCC("Qzmt");
    dir = vxStorageAppDir();
    ASSERT_EQ(vxOpenSettings(), vxErrNone);
  }
  void TearDown() override {
    vxCloseSettings();
    vxResetAppConfig();
  }
  std::string path() const { return dir + "/Qzmt-Settings.save"; }
  std::string fileText() const {
    std::vector<UInt8> bytes = vxStorageReadFile(path());
    return std::string(bytes.begin(), bytes.end());
  }
  // Writes the settings file and opens it as the next run would, after
  // replacing one text of the file when asked; the text the run reads.
  std::string restart(const std::string& from = "", const std::string& to = "") {
    // Closing comes first so that the text read next holds what the test saved.
    vxCloseSettings();
    std::string text = fileText();
    if (!from.empty()) {
      const size_t at = text.find(from);
      EXPECT_NE(at, std::string::npos) << from << " not in " << text;
      // Only the first match is replaced, so the text searched for must be specific enough to hit
      // the right element. The check on npos matters because replace would throw on it.
      if (at != std::string::npos) text.replace(at, from.size(), to);
      vxStorageWriteFile(path(), std::vector<UInt8>(text.begin(), text.end()));
    }
    EXPECT_EQ(vxOpenSettings(), vxErrNone);
    return text;
  }
  // The preferences group of a settings file's text.
  static TiXmlElement* storedGroup(TiXmlDocument* doc, const std::string& text) {
    // The returned element belongs to the caller's document and is valid only as long as that
    // document lives. Any missing level on the way down gives null.
    doc->Parse(text.c_str());
    TiXmlElement* root = doc->RootElement();
    TiXmlElement* vxf = root ? root->FirstChildElement("VXF") : nullptr;
    TiXmlElement* prefs = vxf ? vxf->FirstChildElement("prefs") : nullptr;
    return prefs ? prefs->FirstChildElement("SA_7072") : nullptr;
  }

  std::string dir;
};

}  // namespace

TEST(CAppPreferences, AddingUsersRefusesLongDuplicateAndNinthNames) {
  CAppPreferences p;
  EXPECT_EQ(p.id(), 0x7072);
  EXPECT_EQ(p.saved(), 1);
  EXPECT_EQ(p.getNumUsers(), 0);
  EXPECT_EQ(p.getCurrentUser(), -1);
  EXPECT_EQ(p.findUser("Ann"), -1);

  // 31 characters plus the terminator fill a name slot, so one more character has to be refused
  // rather than cut.
  const std::string longest(31, 'x');
  Int16 index = -1;
  EXPECT_FALSE(p.addUser((longest + "y").c_str(), &index)) << "32 characters";
  EXPECT_FALSE(p.addUser(nullptr, &index));
  EXPECT_TRUE(p.addUser(longest.c_str(), &index));
  EXPECT_EQ(index, 0);
  EXPECT_TRUE(p.addUser("Ann", &index));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(p.getCurrentUser(), 1) << "a new user becomes current";
  EXPECT_FALSE(p.addUser("Ann", &index)) << "an equal name";
  EXPECT_TRUE(p.addUser("ann", &index)) << "names are compared case-sensitively";
  // The long name, Ann and ann hold indexes 0 to 2; these five take 3 to 7 and fill the list.
  addAll(p, {"D", "E", "F", "G", "H"});
  EXPECT_EQ(p.getNumUsers(), 8);
  EXPECT_FALSE(p.addUser("Ninth", &index));
  EXPECT_EQ(p.getNumUsers(), 8);
  EXPECT_EQ(p.findUser("ann"), 2);
  EXPECT_EQ(p.findUser(longest.c_str()), 0);

  p.clearUsers();
  EXPECT_EQ(p.getNumUsers(), 0);
  EXPECT_EQ(p.getCurrentUser(), -1);
  // The preset text shows that a refused call leaves the caller's buffer untouched.
  char name[CAppPreferences::kNameSize] = "keep";
  EXPECT_FALSE(p.getUserName(0, name));
  EXPECT_STREQ(name, "keep");
}

// The current index drops by one only when the removed index is below it. With 2 current, removing
// 0 gives 1, still C. Removing 3 while 3 is current leaves 3 with three users left, an index that
// names nobody.
TEST(CAppPreferences, RemovingAUserKeepsTheSamePersonCurrent) {
  const struct {
    Int16 current;
    Int16 removed;
    Int16 currentAfter;
    std::vector<std::string> namesAfter;
  } cases[] = {
      {2, 0, 1, {"B", "C", "D"}},  // an earlier user goes: C stays current
      {2, 2, 2, {"A", "B", "D"}},  // the current user goes: the next moves in
      {3, 3, 3, {"A", "B", "C"}},  // the last and current: one past the end
      {1, 3, 1, {"A", "B", "C"}},  // a later user goes
      {-1, 1, -1, {"A", "C", "D"}},
  };
  for (const auto& c : cases) {
    CAppPreferences p;
    addAll(p, {"A", "B", "C", "D"});
    p.setCurrentUser(c.current);
    EXPECT_TRUE(p.removeUser(c.removed));
    EXPECT_EQ(p.getCurrentUser(), c.currentAfter) << "current " << c.current << " removed " << c.removed;
    EXPECT_EQ(namesOf(p), c.namesAfter) << "current " << c.current << " removed " << c.removed;
    EXPECT_EQ(p.findUser("E"), -1);
  }
  CAppPreferences p;
  addAll(p, {"A", "B"});
  // With two users, 2 is the first index past the list, 8 the first past the eight slots, and
  // 0x7FFF the largest Int16. Each must be refused by every call that takes an index.
  for (Int16 bad : {Int16(-1), Int16(2), Int16(8), Int16(0x7FFF)}) {
    EXPECT_FALSE(p.removeUser(bad)) << bad;
    EXPECT_FALSE(p.setUserName(bad, "X")) << bad;
    char key[CAppPreferences::kUserKeySize];
    EXPECT_FALSE(p.getUserKey(bad, key)) << bad;
  }
  EXPECT_EQ(namesOf(p), (std::vector<std::string>{"A", "B"}));
}

TEST(CAppPreferences, RenamingKeepsAtMostThirtyOneCharacters) {
  CAppPreferences p;
  addAll(p, {"A"});
  // Unlike addUser, which refuses a long name, renaming cuts it: 40 characters go in and 31 stay.
  EXPECT_TRUE(p.setUserName(0, std::string(40, 'r').c_str()));
  EXPECT_EQ(namesOf(p), std::vector<std::string>{std::string(31, 'r')});
  char small[4];
  EXPECT_TRUE(p.getUserName(0, small));
  EXPECT_STREQ(small, "rrr") << "the copy is bounded by the caller's buffer";
}

// A key is U followed by the name's bytes. Letters, digits, underscore, dot and hyphen pass
// unchanged; any other byte becomes an underscore and two lowercase hex digits, so a space (0x20)
// gives _20. The leading U keeps the key legal for an empty name or one that starts with a digit.
TEST(CAppPreferences, UserKeysAreLegalElementNames) {
  const struct {
    const char* name;
    const char* key;
  } cases[] = {
      {"", "U"},
      {"Ann", "UAnn"},
      {"Ann Lee", "UAnn_20Lee"},
      {"a&b'c\"d<e>f", "Ua_26b_27c_22d_3ce_3ef"},
      {"Ren\xc3\xa9", "URen_c3_a9"},
      {"x_y.z-9", "Ux_y.z-9"},
      {"a/b:c", "Ua_2fb_3ac"},
  };
  for (const auto& c : cases) {
    char key[CAppPreferences::kUserKeySize];
    // The result is the length of the name in bytes, not of the key: "Ann Lee" returns 7 although
    // its key has 10 characters.
    EXPECT_EQ(CAppPreferences::makeUserKey(c.name, key), Int16(std::strlen(c.name)));
    EXPECT_STREQ(key, c.key) << c.name;
    // Printing the key as an element and parsing it again proves it legal, since a bad name would
    // not come back as the same root.
    TiXmlElement element(key);
    TiXmlDocument doc;
    doc.InsertEndChild(element);
    TiXmlPrinter printer;
    doc.Accept(&printer);
    TiXmlDocument back;
    back.Parse(printer.CStr());
    ASSERT_NE(back.RootElement(), nullptr) << key;
    EXPECT_STREQ(back.RootElement()->Value(), key);
  }
  // The longest name made only of escaped bytes still fits the key buffer.
  const std::string widest(31, '\xff');
  // One U and 31 escapes of three characters make 94, which leaves one place for the terminator.
  EXPECT_EQ(keyOf(widest.c_str()).size(), CAppPreferences::kUserKeySize - 1);
  // Different names can share a key; the user screens compare keys.
  EXPECT_EQ(keyOf("a b"), keyOf("a_20b"));

  CAppPreferences p;
  addAll(p, {"Zed", "Ann Lee"});
  char key[CAppPreferences::kUserKeySize];
  ASSERT_TRUE(p.getUserKey(1, key));
  EXPECT_STREQ(key, "UAnn_20Lee");
}

TEST_F(PreferencesStoreTest, OnlyTheCountTheIndexAndTheCurrentNameAreStored) {
  const struct {
    Int16 current;
    const char* storedName;
  } cases[] = {{1, "Bob"}, {-1, "Ann"}};
  for (const auto& c : cases) {
    {
      CAppPreferences p;
      addAll(p, {"Ann", "Bob", "Cy"});
      // Needed because addAll left Cy current.
      p.setCurrentUser(c.current);
      ASSERT_EQ(p.save(), vxErrNone);
    }
    const std::string text = restart();
    TiXmlDocument doc;
    TiXmlElement* group = storedGroup(&doc, text);
    ASSERT_NE(group, nullptr) << text;
    std::vector<std::string> keys;
    for (TiXmlElement* e = group->FirstChildElement(); e; e = e->NextSiblingElement()) keys.push_back(e->Value());
    const std::vector<std::string> expectedKeys =
        c.current == -1 ? std::vector<std::string>{"m_numUsers", "m_userName"}
                        : std::vector<std::string>{"m_numUsers", "m_currentUser", "m_userName"};
    EXPECT_EQ(keys, expectedKeys) << "-1 is the default and is left out\n" << text;
    ASSERT_NE(group->FirstChildElement("m_userName"), nullptr);
    ASSERT_NE(group->FirstChildElement("m_userName")->GetText(), nullptr);
    EXPECT_STREQ(group->FirstChildElement("m_userName")->GetText(), c.storedName);

    CAppPreferences back;
    EXPECT_EQ(back.load(), vxErrNone);
    EXPECT_EQ(back.getNumUsers(), 3);
    EXPECT_EQ(back.getCurrentUser(), c.current);
    // With no current user the name of slot 0 is the one written, so Ann is expected there.
    const Int16 slot = c.current < 0 ? 0 : c.current;
    for (Int16 i = 0; i < 3; ++i) {
      char name[CAppPreferences::kNameSize];
      // The count of 3 is restored, so reading the other slots succeeds and yields empty names:
      // with Bob current the list reads "", "Bob", "".
      ASSERT_TRUE(back.getUserName(i, name));
      EXPECT_STREQ(name, i == slot ? c.storedName : "") << "only the stored slot holds a name";
    }
  }
}

TEST_F(PreferencesStoreTest, AFirstRunLoadsAnEmptyList) {
  CAppPreferences p;
  EXPECT_EQ(p.load(), vxErrNone);
  EXPECT_EQ(p.getNumUsers(), 0);
  EXPECT_EQ(p.getCurrentUser(), -1);
  char name[CAppPreferences::kNameSize];
  EXPECT_FALSE(p.getUserName(p.getCurrentUser(), name));
}

// Stored numbers are hexadecimal Int16 values: 7fff is cut to 8 users, while 8000 is negative and
// gives none. Index 0063 is 99 and becomes 2, the last of three; fff0 is -16 and becomes -1. The
// name is put in its slot after clamping, so Bob lands in slot 0 when the count shrinks to 1.
TEST_F(PreferencesStoreTest, TamperedCountsAndIndexesAreClampedIntoTheList) {
  // Saved with three users, Bob (index 1) current.
  const struct {
    const char* from;
    const char* to;
    Int16 numUsers;
    Int16 current;
    const char* currentName;  // null: no current user
  } cases[] = {
      {"<m_numUsers value=\"0003\"", "<m_numUsers value=\"7fff\"", 8, 1, "Bob"},
      {"<m_numUsers value=\"0003\"", "<m_numUsers value=\"8000\"", 0, -1, nullptr},
      {"<m_numUsers value=\"0003\"", "<m_numUsers value=\"0001\"", 1, 0, "Bob"},
      {"<m_currentUser value=\"0001\"", "<m_currentUser value=\"0063\"", 3, 2, "Bob"},
      {"<m_currentUser value=\"0001\"", "<m_currentUser value=\"fff0\"", 3, -1, nullptr},
      {"<m_currentUser value=\"0001\"", "<m_currentUser value=\"zz\"", 3, 0, "Bob"},
      {"<m_currentUser value=\"0001\" ver=\"0\"", "<m_currentUser value=\"0001\" ver=\"4\"", 3, -1, nullptr},
      {"<m_userName ver=\"0\">Bob</m_userName>",
       "<m_userName ver=\"0\">A name far longer than the slot that holds it</m_userName>", 3, 1,
       "A name far longer than the slot"},
  };
  for (const auto& c : cases) {
    {
      CAppPreferences p;
      addAll(p, {"Ann", "Bob", "Cy"});
      p.setCurrentUser(1);
      ASSERT_EQ(p.save(), vxErrNone);
    }
    restart(c.from, c.to);
    CAppPreferences back;
    back.load();
    EXPECT_EQ(back.getNumUsers(), c.numUsers) << c.to;
    EXPECT_EQ(back.getCurrentUser(), c.current) << c.to;
    char name[CAppPreferences::kNameSize] = {};
    EXPECT_EQ(back.getUserName(back.getCurrentUser(), name), c.currentName != nullptr) << c.to;
    if (c.currentName) {
      EXPECT_STREQ(name, c.currentName) << c.to;
    }
    // Whatever was read, the list stays usable.
    Int16 index = -1;
    // Only the row with eight users must refuse. Counts of 0, 1 and 3 stay below eight even after
    // the add, so the order in which the two arguments are evaluated does not matter.
    EXPECT_EQ(back.addUser("New", &index), back.getNumUsers() < 8) << c.to;
  }
}
