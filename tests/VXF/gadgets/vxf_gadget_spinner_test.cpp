// Spinners are made from records, step through their values with wrap at
// both ends, show the item of their value, tell the form each step the user
// makes and keep their text and limits in saved state.
#include "VXF/gadgets/vxf_gadget_spinner.h"

#include <gtest/gtest.h>

#include "KOR/vx_font.h"
#include <tinyxml.h>

#include <string>
#include <vector>

#include "KOR/vx_byte_writer.h"
#include "KOR/vx_data_node.h"
#include "VXF/vxf_font_manager.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/vxf_state_stream.h"
#include "support/vxf_gadget_test_support.h"

namespace {

enum : UInt16 { kLeft = 740, kMiddle = 741, kRight = 742, kPressedLeft = 743, kText = 310 };
// An index into the layout table, not a width: SetUp stores 150 there.
enum : UInt16 { kMinWidthEntry = 9 };

// The contents of a usual record, so that a test changes only the fields it is about. The three
// images of a set are the left, middle and right parts, and 0xFFFF leaves one out. Only the left
// part has a picture of its own for being pressed.
struct SpinnerRecord {
  UInt16 stringId = kText;
  UInt16 normal[3] = {kLeft, kMiddle, kRight};
  UInt16 pressed[3] = {kPressedLeft, 0xFFFF, 0xFFFF};
  UInt16 focused[3] = {0xFFFF, 0xFFFF, 0xFFFF};
  UInt16 font = GadgetWorld::kFont;
  UInt16 minWidth = 0xFFFF;
  UInt8 maxValue = 5;
};

// Writes 28 bytes after the header. Each set of three images is followed by one alpha for the
// whole set, and the values 255, 200 and 150 differ so that a mix-up would show.
void writeSpinnerRecord(VXByteWriter& w, const GadgetHeader& h, const SpinnerRecord& r) {
  GadgetHeader header = h;
  header.type = vxfGadgetSpinner;
  writeGadgetHeader(w, header);
  w.u16(r.stringId);
  for (UInt16 image : r.normal) w.u16(image);
  w.u8(255);
  for (UInt16 image : r.pressed) w.u16(image);
  w.u8(200);
  for (UInt16 image : r.focused) w.u16(image);
  w.u8(150);
  w.u16(r.font);
  w.u16(r.minWidth);
  w.u8(r.maxValue);
}

class SpinnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.addBlob(kLeft, 30, 20);
    world.addBlob(kMiddle, 10, 20);
    world.addBlob(kRight, 30, 20);
    world.addBlob(kPressedLeft, 30, 20);
    world.addString(kText, "EASY");
    std::vector<Int16> values(600);
    for (size_t i = 0; i < values.size(); ++i) values[i] = Int16(i);
    // This one entry breaks the rule that entry i holds i, so a spinner made with x or y 9 would
    // be placed at 150.
    values[kMinWidthEntry] = 150;
    world.setLayoutValues(values);
    root = world.makeRoot(0, 0, 600, 400);
  }
  // Adds the spinner under id 12 and returns the root's object. The root keeps it, so a test that
  // makes a second one removes the first, or the lookup by id would be ambiguous.
  CVXFGadgetSpinner* make(const SpinnerRecord& r = SpinnerRecord(), Int16 x = 100, Int16 y = 50,
                          UInt16 padding = 0) {
    VXByteWriter w;
    GadgetHeader h;
    h.id = 12;
    h.hValue = UInt16(x);
    h.vValue = UInt16(y);
    writeSpinnerRecord(w, h, r);
    EXPECT_EQ(root->createGadgets(1, w.data().data(), w.size(), padding, 0, 0), 50u);
    return static_cast<CVXFGadgetSpinner*>(root->getGadget(12));
  }
  Int32 textWidth(const char* text) { return world.app.m_fontManager->textWidth(text, GadgetWorld::kFont, 0xFFFF); }
  // The values of all events so far, oldest first, each checked to come from this spinner. The
  // list is never emptied within a test.
  std::vector<int> posted() const {
    std::vector<int> out;
    for (const VXFGadgetEvent& e : world.form->controls) {
      EXPECT_EQ(e.kind, UInt32(vxfGadgetSpinner));
      EXPECT_EQ(e.id, 12);
      out.push_back(e.spinnerValue);
    }
    return out;
  }
  GadgetWorld world;
  CVXFGadgetHandler* root = nullptr;
};

TEST_F(SpinnerTest, ARecordMakesASpinnerSizedByItsTextInWholeTiles) {
  CVXFGadgetSpinner* s = make(SpinnerRecord(), 100, 50, 2);
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(s->name(), "gdtSpinne") << "object names keep 9 characters";
  EXPECT_EQ(s->m_focusable, 1);
  EXPECT_STREQ(s->getText(), "EASY");
  EXPECT_EQ(s->m_maxValue, 5);
  EXPECT_EQ(s->m_fontId, GadgetWorld::kFont);
  EXPECT_EQ(s->m_pressedImages[0], kPressedLeft);
  EXPECT_EQ(s->m_pressedAlpha, 200);
  EXPECT_EQ(s->m_focusedAlpha, 150);
  // The middle image is 10 wide and repeated, so the text's width is rounded up to whole tiles. A
  // text 32 wide takes (32 + 9) / 10 = 4 tiles, and the spinner is 30 + 30 + 40 + 4 = 104 wide
  // with its padding.
  const Int32 tiles = (textWidth("EASY") + 9) / 10;
  EXPECT_EQ(s->m_w, 30 + 30 + tiles * 10 + 4);
  EXPECT_EQ(s->m_h, 20 + 4) << "the left image is taller than the font";
  EXPECT_EQ(s->m_x, 100);
  EXPECT_EQ(s->m_y, 50);
  EXPECT_EQ(s->getValue(), 0u);
  EXPECT_EQ(s->m_dropDown, 0);

  SpinnerRecord wide;
  wide.minWidth = kMinWidthEntry;
  // With no text the two end images alone would give a width of 60, so the 150 can only come from
  // the minimum.
  wide.stringId = 999;  // missing: no text
  root->removeAllGadgets();
  s = make(wide);
  EXPECT_EQ(s->getText(), nullptr);
  EXPECT_EQ(s->m_w, 150) << "the minimum width is a layout table entry";
}

TEST_F(SpinnerTest, WithoutImagesTheTextAloneSizesItAndNothingReacts) {
  SpinnerRecord bare;
  for (int i = 0; i < 3; ++i) bare.normal[i] = bare.pressed[i] = 0xFFFF;
  CVXFGadgetSpinner* s = make(bare);
  // Without a middle image there is no tile to round up to, so the width is exactly the text's.
  EXPECT_EQ(s->m_w, textWidth("EASY"));
  EXPECT_EQ(s->m_h, GadgetWorld::kGlyphHeight);
  EXPECT_EQ(root->handlePen(vxPenDown, 105, 55), vxfNotHandled) << "a zone without an image";
  EXPECT_EQ(root->handlePen(vxPenUp, 105, 55), vxfNotHandled);
  EXPECT_TRUE(world.form->controls.empty());
}

TEST_F(SpinnerTest, TheHeightIsTheGlyphFontsEvenWhenACoreFontSharesItsId) {
  VXFont* core = new VXFont();
  // Three times the glyph height, so that a height taken from the wrong font cannot pass by
  // chance.
  core->m_lineHeight = 3 * GadgetWorld::kGlyphHeight;
  vxAddFontAlias(GadgetWorld::kFont, core);
  SpinnerRecord bare;
  for (int i = 0; i < 3; ++i) bare.normal[i] = bare.pressed[i] = 0xFFFF;
  CVXFGadgetSpinner* s = make(bare);
  EXPECT_EQ(s->m_h, GadgetWorld::kGlyphHeight) << "the font manager's height, not the core font's line";
  // The alias is registered outside the test's own objects, so it is taken out again before the
  // next test uses the same id.
  vxUnloadFont(GadgetWorld::kFont);
}

TEST_F(SpinnerTest, StepsWrapAtBothEnds) {
  CVXFGadgetSpinner* s = make();
  // The maximum of 5 belongs to the range, which makes six values. A step left from 0 gives 5, and
  // a step right from 5 gives 0.
  const struct {
    UInt16 key;
    UInt32 value;
  } cases[] = {{vxKeyLeft, 5}, {vxKeyRight, 0}, {vxKeyRight, 1}, {vxKeyLeft, 0}, {vxKeyLeft, 5}, {vxKeyLeft, 4}};
  std::vector<int> expected;
  for (const auto& c : cases) {
    EXPECT_EQ(s->handleKey(c.key, 1), vxfHandled);
    EXPECT_EQ(s->getValue(), c.value);
    expected.push_back(int(c.value));
  }
  EXPECT_EQ(s->handleKey(vxKeyEnter, 0), vxfHandled) << "Enter steps up without a drop-down";
  EXPECT_EQ(s->getValue(), 5u);
  expected.push_back(5);
  EXPECT_EQ(s->handleKey(vxKeyLeft, 0), vxfNotHandled) << "arrows need the navigation flag";
  EXPECT_EQ(s->handleKey(vxKeyUp, 1), vxfNotHandled);
  EXPECT_EQ(s->getValue(), 5u);
  EXPECT_EQ(posted(), expected);
  EXPECT_STREQ(s->getText(), "EASY") << "without items the text never changes";
}

TEST_F(SpinnerTest, ThePenStepsFromTheLeftAndRightPartsOnRelease) {
  CVXFGadgetSpinner* s = make();
  const Int16 y = 60;
  // The right image takes the last 30 pixels, so 5 from the edge is on it. The left image covers x
  // 100 to 129, which includes the 105 used below.
  const Int16 right = Int16(s->m_x + s->m_w - 5);
  const Int16 middle = Int16(s->m_x + s->m_w / 2);
  EXPECT_EQ(root->handlePen(vxPenDown, 105, y), vxfHandled);
  EXPECT_EQ(s->m_leftPressed, 1);
  EXPECT_TRUE(world.form->controls.empty()) << "a press alone does nothing";
  EXPECT_EQ(root->handlePen(vxPenUp, 105, y), vxfHandled);
  EXPECT_EQ(s->m_leftPressed, 0);
  EXPECT_EQ(s->getValue(), 5u);
  EXPECT_EQ(root->handlePen(vxPenDown, right, y), vxfHandled);
  EXPECT_EQ(s->m_rightPressed, 1);
  EXPECT_EQ(root->handlePen(vxPenUp, right, y), vxfHandled);
  EXPECT_EQ(s->getValue(), 0u);
  EXPECT_EQ(root->handlePen(vxPenDown, middle, y), vxfHandled);
  EXPECT_EQ(s->m_middlePressed, 1);
  EXPECT_EQ(root->handlePen(vxPenUp, middle, y), vxfHandled);
  EXPECT_EQ(s->getValue(), 1u) << "the middle steps up without a drop-down";
  // A press released elsewhere, or on another part, does nothing.
  EXPECT_EQ(root->handlePen(vxPenDown, 105, y), vxfHandled);
  // The release is outside the spinner but has to reach it all the same, or the left part would
  // stay pressed.
  EXPECT_EQ(root->handlePen(vxPenUp, 105, 200), vxfNotHandled);
  EXPECT_EQ(s->m_leftPressed, 0);
  EXPECT_EQ(root->handlePen(vxPenDown, 105, y), vxfHandled);
  // A step needs the press and the release on the same part. The right part was not the one
  // pressed, so it does not step either.
  EXPECT_EQ(root->handlePen(vxPenUp, right, y), vxfNotHandled);
  EXPECT_EQ(s->m_leftPressed, 0);
  EXPECT_EQ(s->getValue(), 1u);
  // Five presses but three events: the two that were released elsewhere leave no trace.
  EXPECT_EQ(posted(), (std::vector<int>{5, 0, 1}));
}

TEST_F(SpinnerTest, ItemsNameTheValues) {
  CVXFGadgetSpinner* s = make();
  const char* items[] = {"ONE", "TWO", "THREE"};
  for (const char* item : items) s->addItem(item);
  EXPECT_EQ(s->itemCount(), 3);
  // The items take over the limit. The maximum becomes the last index, 2, in place of the 5 from
  // the record.
  EXPECT_EQ(s->m_maxValue, 2);
  const struct {
    UInt32 value;
    const char* text;
  } cases[] = {{1, "TWO"}, {7, "TWO"}, {0, "ONE"}, {2, "THREE"}, {3, "THREE"}};
  // A value without an item is kept as it is and leaves the text alone. The 7 therefore follows
  // TWO and the 3 follows THREE, so that the old text can be recognised.
  for (const auto& c : cases) {
    root->setGadgetValue(12, c.value);
    EXPECT_EQ(s->getValue(), c.value) << "no clamping";
    EXPECT_STREQ(s->getText(), c.text) << c.value;
  }
  EXPECT_TRUE(world.form->controls.empty()) << "setting the value posts nothing";
  s->setValue(2);
  s->handleKey(vxKeyRight, 1);
  EXPECT_STREQ(s->getText(), "ONE") << "stepping past the last item wraps";
  // The width follows the text with each change. A text 22 wide would take three tiles, making 90
  // in all.
  EXPECT_EQ(s->m_w, 30 + 30 + (textWidth("ONE") + 9) / 10 * 10) << "measured for its new text";
  world.addString(311, "FOUR");
  s->addItemFromString(311);
  s->addItemFromString(999);  // missing: nothing
  EXPECT_EQ(s->itemCount(), 4);
  s->setValue(3);
  EXPECT_STREQ(s->getText(), "FOUR");
  s->removeAllItems();
  EXPECT_EQ(s->itemCount(), 0);
  s->setValue(0);
  // The text has to outlive the item it came from, and with an empty list there is nothing to
  // replace it.
  EXPECT_STREQ(s->getText(), "FOUR");
}

TEST_F(SpinnerTest, TextAndLimitsSurviveTheStreams) {
  CVXFGadgetSpinner* s = make();
  s->setText("HARD");
  // Value part: width, text length, one-byte maximum, the characters.
  VXFStateStream measure = vxfMakeStateStream(3, vxfStreamMeasure, nullptr, 0);
  ASSERT_EQ(s->streamValue(&measure), vxErrNone);
  // Each character takes two bytes, and the terminating zero is written too, so HARD counts as 5.
  // The total is 15 bytes.
  EXPECT_EQ(measure.m_position, 2u + 2 + 1 + 5 * 2);
  VXFStateStream measureState = vxfMakeStateStream(3, vxfStreamMeasure, nullptr, 0);
  ASSERT_EQ(s->streamState(&measureState), vxErrNone);
  EXPECT_EQ(measureState.m_position, 2u + 2 + 2 + 5 * 2 + 1) << "a two-byte maximum, then the base";
  std::vector<UInt8> bytes(measureState.m_position);
  VXFStateStream out = vxfMakeStateStream(3, vxfStreamWriteMemory, bytes.data(), UInt32(bytes.size()));
  ASSERT_EQ(s->streamState(&out), vxErrNone);

  // The spinner that reads differs in both limit and text, so HARD and 5 can only come from the
  // stream.
  SpinnerRecord other;
  other.maxValue = 9;
  other.stringId = 999;
  root->removeAllGadgets();
  s = make(other);
  VXFStateStream in = vxfMakeStateStream(3, vxfStreamReadMemory, bytes.data(), UInt32(bytes.size()));
  ASSERT_EQ(s->streamState(&in), vxErrNone);
  EXPECT_STREQ(s->getText(), "HARD");
  EXPECT_EQ(s->m_maxValue, 5);
  EXPECT_EQ(s->m_origWidth, 0xFFFF);
  EXPECT_EQ(s->m_w, 30 + 30 + (textWidth("HARD") + 9) / 10 * 10) << "measured for the read text";

  // The three numbers take 6 bytes, so a cut at 9 falls in the middle of the second character.
  VXFStateStream cut = vxfMakeStateStream(3, vxfStreamReadMemory, bytes.data(), 9);
  EXPECT_EQ(s->streamState(&cut), vxErrStreamShort);
  VXFStateStream v0 = vxfMakeStateStream(0, vxfStreamReadMemory, bytes.data(), UInt32(bytes.size()));
  EXPECT_EQ(s->streamValue(&v0), vxErrStreamVersion);
  EXPECT_STREQ(s->getText(), "HARD");

  TiXmlElement element("spinner");
  VXDataNode archive(&element, VXDataNode::kWrite);
  ASSERT_EQ(s->serialise(&archive), vxErrNone);
  // Changes both values first, so that the read has something to restore.
  s->setText("X");
  s->m_maxValue = 1;
  VXDataNode back(&element, VXDataNode::kRead);
  ASSERT_EQ(s->serialise(&back), vxErrNone);
  EXPECT_STREQ(s->getText(), "HARD");
  EXPECT_EQ(s->m_maxValue, 5);
  EXPECT_EQ(s->m_origWidth, 0xFFFF);
}

TEST_F(SpinnerTest, ACloneOwnsItsItems) {
  // Runs twice, removing the original in the first round and the copy in the second. Items shared
  // between the two would fail in at least one of them.
  for (int order = 0; order < 2; ++order) {
    root->removeAllGadgets();
    CVXFGadgetSpinner* s = make();
    s->addItem("RED");
    s->addItem("GREEN");
    s->setValue(1);
    CVXFGadgetSpinner* copy = static_cast<CVXFGadgetSpinner*>(s->clone(root, 100, nullptr));
    ASSERT_NE(copy, nullptr);
    root->addGadget(nullptr, copy);
    EXPECT_EQ(copy->m_id, 112);
    EXPECT_EQ(copy->itemCount(), 2);
    EXPECT_STREQ(copy->itemAt(1), "GREEN");
    EXPECT_NE(copy->itemAt(1), s->itemAt(1)) << "a copy, not the same string";
    EXPECT_STREQ(copy->getText(), "GREEN");
    EXPECT_EQ(copy->m_maxValue, 1);
    // Either may go first; the other still reads its items.
    root->removeGadget(order == 0 ? 12 : 112);
    CVXFGadgetSpinner* left = static_cast<CVXFGadgetSpinner*>(root->getGadget(order == 0 ? 112 : 12));
    ASSERT_NE(left, nullptr);
    // Setting the value fetches the text from the item list again. Without this step the check
    // would only see GREEN, which the spinner already held as its text.
    left->setValue(0);
    EXPECT_STREQ(left->getText(), "RED");
  }
}

}  // namespace
