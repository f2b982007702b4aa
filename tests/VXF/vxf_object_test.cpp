/*
 * Checks the base object of the framework: its kind, name and parent link, the searches and error
 * reports that climb the parent chain, and the archiving of children. serialiseChild keeps a child
 * in a group named after it and its index, field by field through serialise where the class
 * supports that, otherwise as one binary block through streamState. On reading, a stored block
 * decides the route, whatever the class supports. Small classes defined here record which route
 * was taken and what was reported.
 */
#include "VXF/vxf_object.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KOR/vx_data_node.h"
#include "KOR/vx_data_tree.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_state_stream.h"
#include "support/storage_fixture.h"

namespace {

class KindObject : public CVXFObject {
 public:
  KindObject(CVXFObject* parent, UInt16 kind) : CVXFObject(parent) { setKind(kind, this); }
};

// An application that records every failure reported to it.
class ReportingApp : public CVXFApplication {
 public:
  void reportError(const char* file, Int32 line, VXStatus code) override {
    reports.push_back(std::string(file) + ":" + std::to_string(line) + ":" + std::to_string(code));
  }
  std::vector<std::string> reports;
};

// State kept only in the binary stream (serialise is not supported).
class StreamedBoard : public CVXFObject {
 public:
  explicit StreamedBoard(CVXFObject* parent) : CVXFObject(parent) { setName("board"); }
  // Stops at the first field that fails, so values read before it stay in place.
  VXStatus streamState(VXFStateStream* s) override {
    VXStatus st = s->fieldU16(rows, 3, 4);
    if (st < 0) return st;
    return s->fieldU32(&score, 1, 4);
  }
  UInt16 rows[3] = {};
  UInt32 score = 0;
};

// State kept field-wise; its binary form holds the same score.
class FieldButton : public CVXFObject {
 public:
  explicit FieldButton(CVXFObject* parent) : CVXFObject(parent) { setName("gdtButton"); }
  VXStatus serialise(VXDataNode* node) override {
    // The two counters tell a test which route serialiseChild took.
    ++serialised;
    return node->exchangeU32("score", &score, 0, 0);
  }
  VXStatus streamState(VXFStateStream* s) override {
    ++streamed;
    return s->fieldU32(&score, 1, 4);
  }
  UInt32 score = 0;
  int serialised = 0;
  int streamed = 0;
};

class ObjectArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = vxStorageAppDir();
    ASSERT_EQ(tree.create("Objects", 0), vxErrNone);
    root.reset(tree.root());
  }
  std::string savedText() {
    root.reset();
    EXPECT_EQ(tree.save(1), vxErrNone);
    const std::vector<UInt8> bytes = vxStorageReadFile(dir + "/Objects.save");
    root.reset(tree.root());
    return std::string(bytes.begin(), bytes.end());
  }
  // The parent's node in the given direction.
  std::unique_ptr<VXDataNode> parentNode(UInt32 direction) {
    // Opening or creating the same group lets one helper serve both writing and reading;
    // serialiseChild follows the direction set here.
    std::unique_ptr<VXDataNode> n(root->openGroup("form", VXDataNode::kOpenOrCreate));
    n->setDirection(direction);
    return n;
  }

  std::string dir;
  VXDataTree tree;
  std::unique_ptr<VXDataNode> root;
};

}  // namespace

TEST(CVXFObject, StartsWithoutKindSelfOrName) {
  CVXFObject o;
  EXPECT_EQ(o.kind(), vxfKindNone);
  EXPECT_EQ(o.self(), nullptr);
  EXPECT_EQ(o.parent(), nullptr);
  EXPECT_STREQ(o.name(), "");
  // This refusal is what sends serialiseChild to the binary form when a class has no serialise of
  // its own. The default streamState succeeds without needing a stream.
  EXPECT_EQ(o.serialise(nullptr), vxErrNotSupported);
  EXPECT_EQ(o.streamState(nullptr), vxErrNone);
}

TEST(CVXFObject, AncestorSearchStartsAtTheParentAndTakesTheClosestMatch) {
  ReportingApp app;
  KindObject outerFonts(&app, vxfKindFontManager);
  KindObject form(&outerFonts, vxfKindForm);
  KindObject fonts(&form, vxfKindFontManager);
  EXPECT_EQ(fonts.findAncestor(vxfKindFontManager), &outerFonts) << "never the object itself";
  KindObject child(&fonts, vxfKindGadget);
  EXPECT_EQ(child.findAncestor(vxfKindFontManager), &fonts);
  EXPECT_EQ(child.findAncestor(vxfKindApplication), &app);
  EXPECT_EQ(child.findAncestor(vxfKindMenu), nullptr);
  EXPECT_EQ(app.findAncestor(vxfKindApplication), nullptr) << "the application has no parent";
  EXPECT_EQ(app.kind(), vxfKindApplication);
  EXPECT_EQ(child.getParentSelf(), &fonts);
  EXPECT_EQ(app.getParentSelf(), nullptr);

  // From form the climb no longer passes fonts, so the next font manager up is outerFonts.
  child.setParent(&form);
  EXPECT_EQ(child.findAncestor(vxfKindFontManager), &outerFonts) << "handed to another owner";
}

TEST(CVXFObject, GadgetInsideAListFindsTheListsFormPart) {
  // A list is both a gadget and a form; both parts answer kind 8 with the
  // form part as self.
  struct FormPart : CVXFObject {};
  struct GadgetPart : CVXFObject {};
  // List holds two separate CVXFObject bases, each with its own kind, self and parent. The gadget
  // part alone gets a parent, and both parts name the form part as self, so a search that arrives
  // through the gadget part still returns the form's address.
  struct List : GadgetPart, FormPart {
    explicit List(CVXFObject* outer) {
      FormPart* form = this;
      form->setKind(vxfKindForm, form);
      GadgetPart* gadget = this;
      gadget->setKind(vxfKindForm, form);
      gadget->setParent(outer);
    }
  };
  KindObject outerForm(nullptr, vxfKindForm);
  List list(&outerForm);
  KindObject inner(static_cast<GadgetPart*>(&list), vxfKindGadget);
  // self is an untyped pointer and is not adjusted when it is converted, so the expected value has
  // to be the address of the form part and not that of the list.
  EXPECT_EQ(inner.findAncestor(vxfKindForm), static_cast<void*>(static_cast<FormPart*>(&list)));
  KindObject direct(&outerForm, vxfKindGadget);
  EXPECT_EQ(direct.findAncestor(vxfKindForm), &outerForm);
}

TEST(CVXFObject, NamesAreCutToNineCharactersAndAlwaysTerminated) {
  const struct {
    const char* given;
    const char* kept;
  } cases[] = {{"gdtSpinner", "gdtSpinne"}, {"gdtButton", "gdtButton"}, {"", ""},
               {"abcdefghijklmnop", "abcdefghi"}, {nullptr, ""}};
  for (const auto& c : cases) {
    CVXFObject o;
    // Nine characters fill the name first, so that a shorter one would show old letters left
    // behind it.
    o.setName("zzzzzzzzz");
    o.setName(c.given);
    EXPECT_STREQ(o.name(), c.kept) << (c.given ? c.given : "null");
  }
}

TEST(CVXFObject, FailuresGoToTheApplicationUpTheChainAndAreReturned) {
  ReportingApp app;
  KindObject service(&app, vxfKindAudioManager);
  KindObject deep(&service, vxfKindGadget);
  // The report climbs from deep past service to app. The status comes back unchanged, so a caller
  // can report a failure and return it in one statement.
  EXPECT_EQ(deep.reportFailure("vxf_form", 42, vxErrNoMemory), vxErrNoMemory);
  EXPECT_EQ(app.reportFailure("vxf_application", 161, vxErrFailed), vxErrFailed) << "the application reports to itself";
  EXPECT_EQ(app.reports, (std::vector<std::string>{"vxf_form:42:-9", "vxf_application:161:-1"}));

  KindObject orphan(nullptr, vxfKindGadget);
  EXPECT_EQ(orphan.reportFailure("x", 1, vxErrNotFound), vxErrNotFound) << "nothing to report to";
}

TEST_F(ObjectArchiveTest, ParentWithChildrenIsArchivedAndRestored) {
  {
    StreamedBoard board(nullptr);
    board.rows[0] = 0x0102;
    board.rows[1] = 7;
    board.rows[2] = 0xFFFF;
    board.score = 123456;
    FieldButton button(nullptr);
    button.score = 99;
    std::unique_ptr<VXDataNode> form = parentNode(VXDataNode::kWrite);
    EXPECT_EQ(board.serialiseChild(form.get(), 0), vxErrNone);
    EXPECT_EQ(button.serialiseChild(form.get(), 3), vxErrNone);
  }
  const std::string xml = savedText();
  // The binary form is 3 UInt16 and one UInt32, big-endian.
  EXPECT_NE(xml.find("<board0>"), std::string::npos) << xml;
  // 0102, 0007 and ffff are the rows; 123456 is 0x1e240, written in four bytes as 0001e240.
  EXPECT_NE(xml.find("<dataStream ver=\"0\">01020007ffff0001e240</dataStream>"), std::string::npos) << xml;
  const size_t button = xml.find("<gdtButton3>");
  ASSERT_NE(button, std::string::npos) << xml;
  // The search starts at the button's group, because board0 before it does hold a block.
  EXPECT_EQ(xml.find("dataStream", button), std::string::npos) << "a field-wise child stores no block";
  EXPECT_NE(xml.find("score", button), std::string::npos);

  StreamedBoard board(nullptr);
  FieldButton restored(nullptr);
  // This reads the tree still in memory; the file is not loaded again.
  std::unique_ptr<VXDataNode> form = parentNode(VXDataNode::kRead);
  EXPECT_EQ(board.serialiseChild(form.get(), 0), vxErrNone);
  EXPECT_EQ(restored.serialiseChild(form.get(), 3), vxErrNone);
  EXPECT_EQ(board.rows[0], 0x0102);
  EXPECT_EQ(board.rows[2], 0xFFFF);
  EXPECT_EQ(board.score, 123456u);
  EXPECT_EQ(restored.score, 99u);
  EXPECT_EQ(restored.streamed, 0);
}

TEST_F(ObjectArchiveTest, AStoredBlockIsReadThroughTheStreamEvenForAFieldWiseClass) {
  {
    StreamedBoard older(nullptr);
    // The name gdtButton with index 1 puts the block in the very group the button will ask for.
    older.setName("gdtButton");
    older.rows[1] = 7;
    older.score = 5;
    std::unique_ptr<VXDataNode> form = parentNode(VXDataNode::kWrite);
    ASSERT_EQ(older.serialiseChild(form.get(), 1), vxErrNone);
  }
  FieldButton button(nullptr);
  std::unique_ptr<VXDataNode> form = parentNode(VXDataNode::kRead);
  // The older binary form: three UInt16 first, so the score read as the
  // first UInt32 is rows[0] and rows[1].
  EXPECT_EQ(button.serialiseChild(form.get(), 1), vxErrNone);
  // Rows 0 and 7 are stored as 00 00 00 07, which makes the score 7. The other six of the ten
  // bytes stay unread, and that is no error.
  EXPECT_EQ(button.score, 7u);
  EXPECT_EQ(button.streamed, 1);
  EXPECT_EQ(button.serialised, 0);
}

TEST_F(ObjectArchiveTest, ATamperedBlockGivesTheStreamStatus) {
  {
    std::unique_ptr<VXDataNode> form = parentNode(VXDataNode::kWrite);
    std::unique_ptr<VXDataNode> child(form->openGroup("board2", VXDataNode::kOpenOrCreate));
    child->setDirection(VXDataNode::kWrite);
    // Three bytes hold rows[0] as 0x0001 and half of rows[1].
    UInt8 shortBlock[] = {0x00, 0x01, 0x00};
    UInt8* data = shortBlock;
    UInt32 size = sizeof shortBlock;
    ASSERT_EQ(child->exchangeBytes("dataStream", &data, &size, 0, 0, nullptr), vxErrNone);
  }
  StreamedBoard board(nullptr);
  std::unique_ptr<VXDataNode> form = parentNode(VXDataNode::kRead);
  EXPECT_EQ(board.serialiseChild(form.get(), 2), vxErrStreamShort);
  EXPECT_EQ(board.rows[0], 1) << "the values before the cut were read";

  // A child never saved reads field-wise; the streamed-only class says so.
  StreamedBoard absent(nullptr);
  // There is no group board9, so no stored block leads to the stream.
  EXPECT_EQ(absent.serialiseChild(form.get(), 9), vxErrNotSupported);
}
