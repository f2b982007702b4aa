/*
 * Exercises the form stack: opening, deferred closing, event routing, and saving and restoring
 * through a settings tree or a database. Most tests open named forms in a fresh world, act through
 * the handler and compare VXTestForm::log, where the order of entries matters as much as their
 * content. Closing only marks a form; the next update removes it and activates the one below.
 * Persistence tests save, call SetUp again to get an empty stack, then load, so whatever must
 * survive is kept outside the world.
 */
#include "VXF/vxf_form_handler.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "KOR/vx_data_node.h"
#include "KOR/vx_language.h"
#include "support/storage_fixture.h"
#include "support/vxf_form_fixtures.h"

namespace {

using Log = std::vector<std::string>;

// Only ids 1000, 1100 and 1200 are given resources here, so opening another one, such as 4242,
// fails. Tests also call SetUp midway to start over with an empty stack; the language set by
// vxSetLanguage is not reset by that.
class FormHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old world goes first: it takes the core resource manager with it.
    world.reset();
    world.reset(new VXTestFormWorld());
    world->putForm(1000, VXTestFormFields());
    world->putForm(1100, VXTestFormFields());
    world->putForm(1200, VXTestFormFields());
  }
  void TearDown() override { world.reset(); }

  VXTestForm* openNamed(UInt16 id, const char* name) {
    VXTestForm* form = new VXTestForm(name);
    EXPECT_EQ(world->open(id, form), vxErrNone);
    return form;
  }

  std::unique_ptr<VXTestFormWorld> world;
};

TEST_F(FormHandlerTest, OpeningDeactivatesTheOldTopAndActivatesTheNewOne) {
  VXTestForm* a = openNamed(1000, "a");
  VXTestForm* b = openNamed(1100, "b");
  // The new form gets event 0 (opened) before the old top gets event 3 (deactivated), and only
  // then event 2 (activated). That order lets an open fail without disturbing the form already on
  // top.
  EXPECT_EQ(VXTestForm::log, (Log{"a event 0", "a event 2", "b event 0", "a event 3", "b event 2"}));
  EXPECT_EQ(a->m_inactiveCount, 1);
  EXPECT_EQ(b->m_inactiveCount, 0);
  EXPECT_EQ(world->handler()->getTopFormId(), 1100);
  EXPECT_EQ(a->parent(), world->handler());
}

TEST_F(FormHandlerTest, AFormWhoseResourceIsMissingLeavesTheStackAsItWas) {
  VXTestForm* a = openNamed(1000, "a");
  VXTestForm::log.clear();
  EXPECT_EQ(world->open(4242, new VXTestForm("lost")), vxErrNotFound);
  EXPECT_EQ(world->handler()->formCount(), 1u);
  EXPECT_EQ(world->handler()->topForm(), a);
  EXPECT_EQ(a->m_inactiveCount, 0);
  EXPECT_TRUE(VXTestForm::log.empty());
  // A null form is reported as a failed allocation, even though the resource for 1000 exists.
  EXPECT_EQ(world->handler()->openForm(1000, nullptr, 0), vxErrNoMemory);
}

TEST_F(FormHandlerTest, AFormClosedFromItsKeyHookGoesAtTheNextUpdateAndTheFormBelowIsActivated) {
  VXTestForm* a = openNamed(1000, "a");
  VXTestForm* b = openNamed(1100, "b");
  b->closeOnKey = true;
  VXTestForm::log.clear();
  // The hook runs and marks b as closing, yet the key still counts as not handled. The second key
  // reaches neither b nor a: the closing form stays on top and blocks the one below until the
  // update.
  EXPECT_EQ(world->handler()->handleKey('x', 0, 0), vxfNotHandled);
  EXPECT_EQ(world->handler()->formCount(), 2u) << "only marked";
  EXPECT_EQ(world->handler()->handleKey('y', 0, 0), vxfNotHandled) << "a closing form takes no keys";
  EXPECT_EQ(VXTestForm::log, (Log{"b key 120 nav 0"}));
  VXTestForm::log.clear();
  world->handler()->update();
  // b is deactivated (3) and closed (1) before a is activated (2). Removal comes before the update
  // calls, so b gets none and a is updated in the same pass.
  EXPECT_EQ(VXTestForm::log, (Log{"b event 3", "b event 1", "a event 2", "a update"}));
  EXPECT_EQ(world->handler()->topForm(), a);
  EXPECT_EQ(a->m_inactiveCount, 0);
}

TEST_F(FormHandlerTest, RemovalsWhileQuittingChangeNoActivation) {
  VXTestForm* a = openNamed(1000, "a");
  openNamed(1100, "b");
  // The quit request must precede the update. Without it the log would also hold "b event 3" and
  // "a event 2", and a's inactive count would fall back to 0.
  world->app->requestQuit();
  world->handler()->closeFormsAbove(1000, 0);
  VXTestForm::log.clear();
  world->handler()->update();
  EXPECT_EQ(VXTestForm::log, (Log{"b event 1", "a update"}));
  EXPECT_EQ(a->m_inactiveCount, 1);
}

TEST_F(FormHandlerTest, CloseFormsAboveClosesExactlyTheFormsAboveTheOneWithTheId) {
  struct Case {
    UInt16 id;
    UInt8 inclusive;
    std::vector<UInt8> closing;  // bottom up
  };
  // The flag decides whether the named form closes too: with 1100 on a, b, c, 0 marks only c while
  // 1 marks b and c. An id that is not on the stack, such as 7777, marks every form.
  const Case cases[] = {
      {1100, 0, {0, 0, 1}},
      {1100, 1, {0, 1, 1}},
      {1000, 0, {0, 1, 1}},
      {7777, 0, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    // Each case needs a new stack, because marks left by the previous case would still be set.
    SetUp();
    openNamed(1000, "a");
    openNamed(1100, "b");
    openNamed(1200, "c");
    world->handler()->closeFormsAbove(c.id, c.inclusive);
    for (UInt32 i = 0; i < 3; ++i)
      EXPECT_EQ(world->handler()->formAt(i)->m_closing, c.closing[i]) << "id " << c.id << " form " << i;
  }
}

TEST_F(FormHandlerTest, OnlyTheTopFormGetsKeysPensAndCommands) {
  openNamed(1000, "a");
  VXTestForm* b = openNamed(1100, "b");
  VXTestForm::log.clear();
  const VXRect& client = b->m_clientRect;
  world->handler()->handleKey('k', 0, 0);
  // The handler takes screen coordinates and the hooks receive them relative to the client area,
  // so adding 5 and 6 to its corner must log 5 and 6. The penPre hook runs before the pen hook.
  world->handler()->handlePen(vxPenDown, Int16(client.topLeft.x + 5), Int16(client.topLeft.y + 6), 0);
  EXPECT_EQ(world->handler()->postCommand(77), vxfHandled);
  EXPECT_EQ(VXTestForm::log, (Log{"b key 107 nav 0", "b penPre 1 5 6", "b pen 1 5 6", "b command 0 1 77"}));
}

TEST_F(FormHandlerTest, AnEmptyStackAnswersNotHandled) {
  CVXFFormHandler* h = world->handler();
  EXPECT_EQ(h->getTopFormId(), 0xFFFF);
  EXPECT_EQ(h->handleKey('a', 0, 0), vxfNotHandled);
  EXPECT_EQ(h->handlePen(vxPenDown, 1, 1, 0), vxfNotHandled);
  EXPECT_EQ(h->signalTopForm(), vxfNotHandled);
  // Unlike the other calls, postCommand answers handled with no form open, so its result does not
  // tell whether a form received the command.
  EXPECT_EQ(h->postCommand(1), vxfHandled);
  EXPECT_EQ(h->findForm(1000), nullptr);
}

TEST_F(FormHandlerTest, ActivationOfTheApplicationReachesEveryFormTopDown) {
  openNamed(1000, "a");
  openNamed(1100, "b");
  VXTestForm::log.clear();
  world->handler()->setAllActive(0);
  world->handler()->setAllActive(1);
  EXPECT_EQ(VXTestForm::log, (Log{"b event 3", "a event 3", "b event 2", "a event 2"}));
}

// The saved stack lives in a settings-tree element.
class FormStackStoreTest : public FormHandlerTest {
 protected:
  // The class names registered here are what a restore looks up to create forms. They are
  // registered after the base SetUp because the registry is reached through the new world's app.
  void SetUp() override {
    FormHandlerTest::SetUp();
    world->app->classRegistry().addForm("a", []() -> CVXFForm* { return new VXTestForm("a"); });
    world->app->classRegistry().addForm("b", []() -> CVXFForm* { return new VXTestForm("b"); });
    world->app->classRegistry().addForm("keeper", []() -> CVXFForm* {
      VXTestForm* form = new VXTestForm("keeper");
      form->m_keepAcrossLanguages = 1;
      return form;
    });
    world->app->classRegistry().add("gdtButton", []() -> CVXFObject* {
      ++gadgetsMade;
      return new CVXFObject();
    });
    gadgetsMade = 0;
  }

  VXDataNode writeNode() { return VXDataNode(&root, VXDataNode::kWrite); }
  VXDataNode readNode() { return VXDataNode(&root, VXDataNode::kRead); }
  // Edits a stored value or byte block of child "form-<index>".
  void setStored(int index, const char* key, const char* text) {
    TiXmlElement* child = root.FirstChildElement(("form-" + std::to_string(index)).c_str());
    ASSERT_NE(child, nullptr);
    TiXmlElement* field = child->FirstChildElement(key);
    ASSERT_NE(field, nullptr);
    // A field holds its data either in a "value" attribute or as text inside the element. The text
    // form is cleared first so the new text replaces the old instead of being appended; the
    // element then owns the linked node.
    if (field->Attribute("value")) {
      field->SetAttribute("value", text);
      return;
    }
    field->Clear();
    field->LinkEndChild(new TiXmlText(text));
  }

  // Lives in the fixture and not in the world, so what a test saves is still here after SetUp has
  // replaced the world.
  TiXmlElement root{"current"};
  // Static because the factory lambdas capture nothing and so cannot reach a fixture member.
  static int gadgetsMade;
};

int FormStackStoreTest::gadgetsMade = 0;

TEST_F(FormStackStoreTest, SavedFormsComeBackWithTheirStateAboveTheForm) {
  openNamed(1000, "a");
  VXTestForm* b = openNamed(1100, "b");
  b->score = 4321;
  b->m_userData = 99;
  openNamed(1200, "");  // no name: not saved, uses no index
  VXTestForm* keeper = openNamed(1000, "keeper");
  VXDataNode node = writeNode();
  // Both a and keeper have id 1000. The save starts above the lower one, which is why b becomes
  // form-0 and keeper form-1; matching the upper one would have left nothing to write.
  EXPECT_EQ(world->handler()->saveState(&node, 1000, 0), vxErrNone);
  EXPECT_NE(root.FirstChildElement("form-0"), nullptr);
  EXPECT_NE(root.FirstChildElement("form-1"), nullptr);
  EXPECT_EQ(root.FirstChildElement("form-2"), nullptr);
  (void)keeper;

  SetUp();
  openNamed(1000, "a");
  VXTestForm::log.clear();
  VXDataNode in = readNode();
  EXPECT_EQ(world->handler()->restoreState(&in), vxErrNone);
  // Restored forms are stacked on top of what is already open: a stays at index 0, with b and
  // keeper above it.
  ASSERT_EQ(world->handler()->formCount(), 3u);
  VXTestForm* restored = static_cast<VXTestForm*>(world->handler()->formAt(1));
  EXPECT_STREQ(restored->name(), "b");
  EXPECT_EQ(restored->m_formId, 1100);
  EXPECT_EQ(restored->score, 4321u);
  EXPECT_EQ(restored->m_userData, 99u);
  EXPECT_STREQ(world->handler()->formAt(2)->name(), "keeper");
  EXPECT_EQ(VXTestForm::log[0], "b event 0");
  EXPECT_NE(std::find(VXTestForm::log.begin(), VXTestForm::log.end(), "b event 7"), VXTestForm::log.end());
  EXPECT_NE(std::find(VXTestForm::log.begin(), VXTestForm::log.end(), "b event 8"), VXTestForm::log.end());
}

TEST_F(FormStackStoreTest, SavingWithAnIdNotOnTheStackWritesNothing) {
  openNamed(1000, "a");
  VXDataNode node = writeNode();
  EXPECT_EQ(world->handler()->saveState(&node, 4242, 1), vxErrNone);
  EXPECT_EQ(root.FirstChildElement(), nullptr);
}

TEST_F(FormStackStoreTest, AShorterStackSavedLaterLeavesNoOldFormsBehind) {
  openNamed(1000, "a");
  openNamed(1100, "b");
  openNamed(1200, "b");
  VXDataNode node = writeNode();
  world->handler()->saveState(&node, 1000, 1);
  ASSERT_NE(root.FirstChildElement("form-2"), nullptr);
  world->handler()->closeFormsAbove(1000, 0);
  // Closing only marks the forms, so the update is needed to bring the stack down to one before
  // the second save.
  world->handler()->update();
  world->handler()->saveState(&node, 1000, 1);
  EXPECT_NE(root.FirstChildElement("form-0"), nullptr);
  EXPECT_EQ(root.FirstChildElement("form-1"), nullptr);
  EXPECT_EQ(root.FirstChildElement("form-2"), nullptr);
}

TEST_F(FormStackStoreTest, ASaveLeavesNoKeysOfAnEarlierSaveBehind) {
  openNamed(1000, "a");
  VXTestForm* b = openNamed(1100, "b");
  b->m_userData = 5;
  VXDataNode node = writeNode();
  world->handler()->saveState(&node, 1000, 0);
  // A value equal to its default is not written, so an old one left in the
  // child would come back.
  b->m_userData = 0;
  world->handler()->saveState(&node, 1000, 0);

  SetUp();
  openNamed(1000, "a");
  VXDataNode in = readNode();
  // b is the one form above 1000, so it ends on top. Reading 5 here would mean the first save's
  // key had survived the second.
  ASSERT_EQ(world->handler()->restoreState(&in), vxErrNone);
  EXPECT_EQ(world->handler()->topForm()->m_userData, 0u);
}

TEST_F(FormStackStoreTest, FormsSavedUnderAnotherLanguageAreDroppedUnlessTheyKeepThemselves) {
  vxSetLanguage(1031);
  SetUp();
  openNamed(1000, "a");
  openNamed(1100, "b");
  openNamed(1200, "keeper");
  VXDataNode node = writeNode();
  world->handler()->saveState(&node, 1000, 0);

  vxSetLanguage(1033);
  SetUp();
  VXDataNode in = readNode();
  // One dropped form is enough for the failure result, but it does not undo the rest: keeper is
  // still restored. Callers cannot take vxErrFailed to mean that the stack is unchanged.
  EXPECT_EQ(world->handler()->restoreState(&in), vxErrFailed);
  ASSERT_EQ(world->handler()->formCount(), 1u);
  EXPECT_STREQ(world->handler()->topForm()->name(), "keeper");
}

TEST_F(FormStackStoreTest, ATamperedStackIsSkippedEntryByEntry) {
  openNamed(1000, "a");
  // These five forms become form-0 to form-4, and each gets its own kind of damage except the
  // third, which stays usable: its name is cut at the 10-byte field, leaving "b".
  for (int i = 0; i < 5; ++i) openNamed(1100, "b");
  VXDataNode node = writeNode();
  world->handler()->saveState(&node, 1000, 0);
  setStored(0, "formName", "676474427574746f6e00");      // "gdtButton": a gadget class
  setStored(1, "formName", "6e6f537563684e616d65");      // a class no one registered
  setStored(2, "formName", "62000000000000000000414243444546");  // "b" and bytes past the field
  setStored(3, "formId", "fde8");  // form 65000: no such resource
  setStored(4, "formName", "");                          // an empty name

  SetUp();
  VXDataNode in = readNode();
  // Bad entries are passed over and not treated as the end of the list, so form-2 is reached after
  // two failures. The result still reports that something was lost.
  EXPECT_EQ(world->handler()->restoreState(&in), vxErrFailed);
  EXPECT_EQ(gadgetsMade, 0) << "a gadget name never makes a gadget";
  ASSERT_EQ(world->handler()->formCount(), 1u);
  EXPECT_STREQ(world->handler()->topForm()->name(), "b");
}

TEST_F(FormStackStoreTest, TheRestoreStopsAtTheFirstMissingIndex) {
  // The entry is built by hand and valid, so the gap at form-0 is the sole reason that nothing is
  // restored. Finding no form-0 is an empty stack and not an error.
  root.LinkEndChild(new TiXmlElement("form-1"));
  VXDataNode node(&root, VXDataNode::kWrite);
  std::unique_ptr<VXDataNode> child(node.openGroup("form-1", VXDataNode::kOpenExisting));
  // The remaining nine bytes are zero, which ends the name inside its fixed 10-byte field.
  UInt8 name[10] = {'b'};
  UInt8* data = name;
  UInt32 size = sizeof name;
  child->setDirection(VXDataNode::kWrite);
  child->exchangeBytes("formName", &data, &size, 0, 0, nullptr);
  UInt16 id = 1100;
  child->exchangeU16("formId", &id, 0xFFFF, 0);
  VXDataNode in = readNode();
  EXPECT_EQ(world->handler()->restoreState(&in), vxErrNone);
  EXPECT_EQ(world->handler()->formCount(), 0u);
}

}  // namespace

namespace {

const UInt32 kStackCreator = vxFourCC("Qzmt");

class FormStackDatabaseTest : public FormStackStoreTest {
 protected:
  void SetUp() override {
    // SetUp runs again in mid-test, so the directory is requested only while m_dir is empty.
    if (m_dir.empty()) m_dir = vxStorageAppDir();
    FormStackStoreTest::SetUp();
  }
  std::string m_dir;
};

TEST_F(FormStackDatabaseTest, TheStackComesBackFromItsDatabase) {
  openNamed(1000, "a");
  VXTestForm* b = openNamed(1100, "b");
  b->m_userData = 99;
  openNamed(1200, "");  // no name: not saved
  openNamed(1000, "keeper");
  VXTestForm::log.clear();
  ASSERT_EQ(world->handler()->saveToDatabase(kStackCreator, "savedStack"), vxErrNone);
  // Saving a database brackets the work with event 5 and event 6. The first entry belongs to the
  // bottom form and the last to the top one.
  EXPECT_EQ(VXTestForm::log.front(), "a event 5");
  EXPECT_EQ(VXTestForm::log.back(), "keeper event 6");

  SetUp();
  // The 1 asks for the database to be removed after loading, which the second load confirms by
  // failing. 0xFFFF names no form to keep. This save takes the whole stack, so a comes back at
  // index 0.
  ASSERT_EQ(world->handler()->loadFromDatabase(kStackCreator, "savedStack", 1, 0xFFFF), vxErrNone);
  ASSERT_EQ(world->handler()->formCount(), 3u);
  EXPECT_STREQ(world->handler()->formAt(0)->name(), "a");
  EXPECT_STREQ(world->handler()->formAt(1)->name(), "b");
  EXPECT_EQ(world->handler()->formAt(1)->m_formId, 1100);
  EXPECT_EQ(world->handler()->formAt(1)->m_userData, 99u);
  EXPECT_STREQ(world->handler()->formAt(2)->name(), "keeper");
  EXPECT_LT(world->handler()->loadFromDatabase(kStackCreator, "savedStack", 0, 0xFFFF), 0)
      << "removed after the load";
}

TEST_F(FormStackDatabaseTest, ARefusedRecordKeepsTheNamedFormOrClosesEverything) {
  vxSetLanguage(1031);
  SetUp();
  openNamed(1000, "a");
  openNamed(1100, "b");
  ASSERT_EQ(world->handler()->saveToDatabase(kStackCreator, "savedStack"), vxErrNone);

  vxSetLanguage(1033);
  SetUp();
  openNamed(1200, "b");
  // The fourth argument names a form to fall back on. With 1200 open, the refusal gives a positive
  // 4 and leaves that form alone; without such a form the same refusal gives -4 and marks
  // everything for closing. Passing 0 as the third argument leaves the database in place for the
  // second attempt.
  EXPECT_EQ(world->handler()->loadFromDatabase(kStackCreator, "savedStack", 0, 1200), 4)
      << "another language: the form kept stays";
  ASSERT_EQ(world->handler()->formCount(), 1u);
  EXPECT_EQ(world->handler()->topForm()->m_formId, 1200);

  EXPECT_EQ(world->handler()->loadFromDatabase(kStackCreator, "savedStack", 0, 0xFFFF), -4);
  world->handler()->update();
  EXPECT_EQ(world->handler()->formCount(), 0u) << "every form closes";
}

TEST_F(FormStackDatabaseTest, ARecordThatFailsItsCheckValueIsRefused) {
  openNamed(1000, "a");
  VXTestForm* b = openNamed(1100, "b");
  // Four different bytes make the value easy to find in the file, where it is stored high byte
  // first as 1, 2, 3, 4.
  b->m_userData = 0x01020304;
  ASSERT_EQ(world->handler()->saveToDatabase(kStackCreator, "savedStack"), vxErrNone);
  // Change one byte of b's stored user data in the file.
  std::string file;
  // The database may be stored with or without the extension, so both names are tried.
  for (const char* candidate : {"/savedStack.pdb", "/savedStack"}) {
    if (vxStorageFileExists(m_dir + candidate)) file = m_dir + candidate;
  }
  ASSERT_FALSE(file.empty());
  std::vector<UInt8> bytes = vxStorageReadFile(file);
  const UInt8 needle[] = {1, 2, 3, 4};
  auto at = std::search(bytes.begin(), bytes.end(), std::begin(needle), std::end(needle));
  ASSERT_NE(at, bytes.end());
  // Turns the stored 0x01020304 into 0x01020305. The record keeps its length and layout, leaving
  // the check value to catch the change.
  at[3] = 5;
  vxStorageWriteFile(file, bytes);

  SetUp();
  EXPECT_EQ(world->handler()->loadFromDatabase(kStackCreator, "savedStack", 0, 0xFFFF), -4);
  world->handler()->update();
  // Forms loaded before the bad record do not survive it: a was restored, then closed with the
  // rest at the update, so a load never leaves half a stack.
  EXPECT_EQ(world->handler()->formCount(), 0u) << "the first form came back, the tampered one ended the load";
}

TEST_F(FormStackDatabaseTest, OnlyTheFirstReaderTakesUSEnglishUnderBritishEnglish) {
  vxSetLanguage(0x409);
  SetUp();
  openNamed(1000, "a");
  ASSERT_EQ(world->handler()->saveToDatabase(kStackCreator, "savedStack"), vxErrNone);
  vxSetLanguage(0x809);
  SetUp();
  // The database was saved under 0x409, US English, and is read under 0x809, British English. The
  // fallback reader refuses the mismatch, while loadFromDatabase accepts this pair. The refusing
  // call goes first and passes 0 to keep the database for the second one.
  EXPECT_EQ(world->handler()->loadFromDatabaseFallback(kStackCreator, "savedStack", 0, 0xFFFF), -4);
  world->handler()->update();
  EXPECT_EQ(world->handler()->loadFromDatabase(kStackCreator, "savedStack", 0, 0xFFFF), vxErrNone);
  EXPECT_EQ(world->handler()->formCount(), 1u);
  // The language outlives the fixture, so it is put back for the tests that run afterwards.
  vxSetLanguage(1033);
}

}  // namespace
