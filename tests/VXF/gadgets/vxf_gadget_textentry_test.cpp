// Text entries made from records: what typing, backspace, delete, the cursor
// keys, the pen and the length limit do to the text, which edits reach the
// form, the blinking cursor and the text kept across a save.
#include "VXF/gadgets/vxf_gadget_textentry.h"

#include <gtest/gtest.h>

#include <string>

#include "KOR/vx_byte_writer.h"
#include "KOR/vx_data_node.h"
#include "VXF/vxf_font_manager.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_metrics.h"
#include "VXF/vxf_state_stream.h"
#include "platform/vx_pdl.h"
#include "support/vxf_gadget_test_support.h"
#include <tinyxml.h>

namespace {

// Builds text entry gadgets from packed records, drives them with keys, pen, text input and saves,
// and checks the stored text and the events the form receives. A test fills an EntryRecord, and
// make() packs it, hands the bytes to the root handler and returns the gadget found by its id.
// Input goes through the root to cover dispatch, or straight to the gadget when that gadget's own
// result matters. The form collects posted events in its controls list, so a test tells a real
// edit from a refused one by the growth of that list. A derived fixture adds two-byte characters
// to the font and checks the same editing rules, with cursor, length and capacity counted in
// bytes.
struct EntryRecord {
  // 0xFFFF stands for no string or image in these id fields, so a default record makes an empty
  // entry without artwork.
  UInt16 stringId = 0xFFFF;
  // A limit in bytes, not characters: a two-byte letter uses up two of the eight.
  UInt16 capacity = 8;
  // An index into the fixture's layout values, not a width in pixels: index 0 gives 200.
  UInt16 widthIndex = 0;
  // Left cap, middle and right cap, in that order. The middle image is repeated to fill the width
  // between the caps.
  UInt16 normal[3] = {0xFFFF, 0xFFFF, 0xFFFF};
  UInt16 focus[3] = {0xFFFF, 0xFFFF, 0xFFFF};
  UInt16 cursor = 0xFFFF;
  UInt8 flags = vxfTextEntryLetters;
};

// Packs the fields in the order the loader reads them: 22 bytes of header and 25 of its own, the
// 47 bytes make() expects to be consumed. A field added here changes that number too. The header
// is copied so that the type can be set whatever the caller passed.
void writeEntryRecord(VXByteWriter& w, const GadgetHeader& h, const EntryRecord& r) {
  GadgetHeader header = h;
  header.type = vxfGadgetTextEntry;
  writeGadgetHeader(w, header);
  w.u16(r.stringId);
  w.u16(r.capacity);
  w.u16(r.widthIndex);
  for (UInt16 i : r.normal) w.u16(i);
  w.u8(255);
  for (UInt16 i : r.focus) w.u16(i);
  w.u8(255);
  w.u16(r.cursor);
  w.u8(r.flags);
  w.u16(GadgetWorld::kFont);
}

// Fixture with one root handler of 600 by 400 and a form that records events. The metrics are
// created in the constructor because an entry cannot be initialised without them.
class TextEntryTest : public ::testing::Test {
 protected:
  TextEntryTest() {
    world.app.m_metrics = new CVXFMetrics(&world.app);
    world.setLayoutValues({200, 40, 30});  // width, x, y
    root = world.makeRoot(0, 0, 600, 400);
  }
  // The position comes from layout entries 1 and 2, so the entry lands at x 40, y 30. A test that
  // makes several entries has to pass different ids, since the result is looked up by id.
  CVXFGadgetTextEntry* make(const EntryRecord& r, UInt16 id = 5) {
    VXByteWriter w;
    GadgetHeader h;
    h.id = id;
    h.hValue = 1;
    h.vValue = 2;
    writeEntryRecord(w, h, r);
    // The return value is the number of bytes read, so a writer and loader that disagree about the
    // layout show up here rather than as odd field values later.
    EXPECT_EQ(root->createGadgets(1, w.data().data(), w.size(), 0, 0, 0), 47u);
    return static_cast<CVXFGadgetTextEntry*>(root->getGadget(id));
  }
  void type(const char* keys) {
    // The cast keeps a char above 0x7F from being sign-extended when it is widened to a key code.
    for (const char* k = keys; *k; ++k) root->handleKey(UInt8(*k), 0);
  }
  // Counts the events of the whole form, not of one entry, so tests compare it before and after a
  // step.
  size_t edits() const { return world.form->controls.size(); }
  GadgetWorld world;
  CVXFGadgetHandler* root = nullptr;
};

// The capacity limits the source text before the filter runs: of "ab1c" the first three characters
// "ab1" are looked at, the digit is dropped, and the "c" is not fetched to fill the gap.
TEST_F(TextEntryTest, ARecordMakesAnEntryWithItsFilteredInitialText) {
  world.addString(40, "ab1c");
  world.addBlob(500, 10, 30);  // left cap
  world.addBlob(501, 16, 30);  // middle
  world.addBlob(502, 12, 30);  // right cap
  EntryRecord r;
  r.stringId = 40;
  r.capacity = 3;
  r.normal[0] = 500;
  r.normal[1] = 501;
  r.normal[2] = 502;
  CVXFGadgetTextEntry* e = make(r);
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e->getText(), "AB") << "three source characters examined, the digit dropped, capitals";
  EXPECT_EQ(e->m_cursor, 2);
  // The text area starts after the left cap of 10 and ends before the right cap of 12, which
  // leaves 178 of the 200 pixels.
  EXPECT_EQ(e->m_textX, 10);
  EXPECT_EQ(e->m_textW, 200 - 12 - 10);
  // The middle image is drawn in whole tiles, so the width is rounded down: 178 / 16 is 11 tiles,
  // 176 pixels, and with both caps the gadget is 198 wide instead of 200.
  EXPECT_EQ(e->m_w, 16 * (178 / 16) + 22);
  EXPECT_EQ(e->m_h, 30);
  EXPECT_EQ(e->m_x, 40);
  EXPECT_EQ(e->m_y, 30);
  EXPECT_EQ(root->m_hasTextEntry, 1);
  EXPECT_EQ(root->getTextEntryKeyboardState(), 1u) << "a letter field wants the keyboard";
  EXPECT_TRUE(world.form->controls.empty()) << "setting the text posts nothing";
}

// Follows one field of four bytes through insert, backspace and delete. The cursor moves with each
// edit: 2 after "ab", 1 after the left key, 2 after the "X", and 1 again after backspace, so
// delete then removes the "b" behind it.
TEST_F(TextEntryTest, TypingEditsAtTheCursorAndStopsAtTheCapacity) {
  EntryRecord r;
  r.capacity = 4;
  CVXFGadgetTextEntry* e = make(r);
  ASSERT_NE(e, nullptr);
  type("ab");
  EXPECT_STREQ(e->getText(), "ab") << "typed letters are stored as typed";
  EXPECT_EQ(edits(), 2u);
  EXPECT_EQ(world.form->controls[0].kind, vxfGadgetTextEntry);
  EXPECT_EQ(world.form->controls[0].id, 5);
  // Sent to the entry itself because the result matters: the key moves the cursor and is still
  // reported as not handled.
  EXPECT_EQ(e->handleKey(vxKeyLeft, 1), vxfNotHandled) << "moved inside the text: offered on";
  EXPECT_EQ(e->m_cursor, 1);
  type("X");
  EXPECT_STREQ(e->getText(), "aXb");
  root->handleKey(vxKeyBackspace, 0);
  EXPECT_STREQ(e->getText(), "ab");
  EXPECT_EQ(e->m_cursor, 1);
  e->editChar(vxKeyDelete);
  EXPECT_STREQ(e->getText(), "a");
  type("1");
  EXPECT_STREQ(e->getText(), "a") << "digits are not taken without their flag";
  // The field holds "a", so "b", "c" and "d" fill it and "e" and "f" are refused.
  type("bcdef");
  EXPECT_STREQ(e->getText(), "abcd") << "a full field ignores more";
  const size_t before = edits();
  type("z");
  EXPECT_EQ(edits(), before) << "no event from a full field";
}

// Backspace at the start and delete at the end have no character to remove. They must not post
// either, or the form would react to an edit that did not happen.
TEST_F(TextEntryTest, EditsAtTheEndsChangeNothingAndPostNothing) {
  EntryRecord r;
  CVXFGadgetTextEntry* e = make(r);
  e->setText("AB");
  e->m_cursor = 0;
  e->editChar(vxKeyBackspace);
  e->m_cursor = 2;
  e->editChar(vxKeyDelete);
  EXPECT_STREQ(e->getText(), "AB");
  EXPECT_EQ(edits(), 0u);
  // The results read the opposite way from what one might expect: a cursor key that cannot move is
  // swallowed as handled, and one that does move is passed on as not handled.
  struct Case {
    UInt16 key;
    UInt16 start;
    VXFEventResult result;
    UInt16 cursor;
  } cases[] = {{vxKeyLeft, 0, vxfHandled, 0},
               {vxKeyLeft, 2, vxfNotHandled, 1},
               {vxKeyRight, 2, vxfHandled, 2},
               {vxKeyRight, 0, vxfNotHandled, 1}};
  for (const Case& c : cases) {
    e->m_cursor = c.start;
    EXPECT_EQ(e->handleKey(c.key, 1), c.result) << c.key << " from " << c.start;
    EXPECT_EQ(e->m_cursor, c.cursor);
  }
}

// The flags filter both typed keys and setText, but only setText changes case. A space passes with
// the letters flag and is dropped with digits alone. With the glyphs flag the font decides, so
// digits and the space fall out because it has no image for them.
TEST_F(TextEntryTest, FlagsChooseWhatIsTaken) {
  struct Case {
    UInt8 flags;
    const char* typed;
    const char* text;
  } cases[] = {
      {vxfTextEntryDigits, "a1 b2", "12"},
      {vxfTextEntryLetters, "a1 b2", "a b"},
      {vxfTextEntryGlyphs, "a1 B2", "aB"},  // the font has letters only
      {vxfTextEntryLetters | vxfTextEntryDigits, "a1!", "a1"},
  };
  // Each case gets its own id, 10 to 13, because all the entries stay in the same root until they
  // are removed below.
  UInt16 id = 10;
  for (const Case& c : cases) {
    EntryRecord r;
    r.flags = c.flags;
    CVXFGadgetTextEntry* e = make(r, id++);
    ASSERT_NE(e, nullptr);
    for (const char* k = c.typed; *k; ++k) e->handleKey(UInt8(*k), 0);
    EXPECT_STREQ(e->getText(), c.text) << int(c.flags);
    // "x9" becomes "9" for digits, "X" for letters, "X9" for both and "x" for glyphs: capitals are
    // forced where the letters flag is set without the lower case flag.
    e->setText("x9");
    EXPECT_EQ(std::string(e->getText()),
              std::string(c.flags & vxfTextEntryDigits ? (c.flags & vxfTextEntryLetters ? "X9" : "9")
                                                       : (c.flags & vxfTextEntryLetters ? "X" : "x")));
  }
  EntryRecord digits;
  digits.flags = vxfTextEntryDigits;
  make(digits, 30);
  // The four earlier entries have to go first, as a letter field among them would make the root
  // report 1. That leaves the digits field alone to decide the state.
  root->removeGadget(10);
  root->removeGadget(11);
  root->removeGadget(12);
  root->removeGadget(13);
  EXPECT_EQ(root->getTextEntryKeyboardState(), 2u) << "a digits field does not want the keyboard";
}

// The key 0x130 inserts nothing and is passed on, but it arms a capital for one letter: "ab"
// becomes "Ab", with the "b" back in lower case. With the lower case flag set, setText keeps the
// case it is given.
TEST_F(TextEntryTest, ShiftCapitalisesOnlyTheNextLetter) {
  EntryRecord r;
  r.flags = vxfTextEntryLetters | vxfTextEntryLowerCase;
  CVXFGadgetTextEntry* e = make(r);
  EXPECT_EQ(e->handleKey(0x130, 0), vxfNotHandled);
  type("ab");
  EXPECT_STREQ(e->getText(), "Ab");
  e->setText("mixed Case");
  EXPECT_STREQ(e->getText(), "mixed Ca") << "lower case kept, cut to the capacity";
}

TEST_F(TextEntryTest, TheViewFollowsTheCursor) {
  EntryRecord r;
  r.capacity = 40;
  CVXFGadgetTextEntry* e = make(r);
  // 9 pixels a character (8 wide, 1 spacing) in 200: 22 fit.
  e->setText("ABCDEFGHIJKLMNOPQRSTUVWXYZABCD");
  EXPECT_EQ(e->m_cursor, 30);
  // The last 22 characters fit, so the view starts at 30 - 22 = 8. The font manager is asked for
  // the number, which keeps the test in step with its measuring.
  EXPECT_EQ(e->m_firstVisible, 30 - world.app.m_fontManager->fitFromEnd(e->getText(), 30, 200, GadgetWorld::kFont, 1));
  EXPECT_GT(e->m_firstVisible, 0);
  e->m_cursor = 0;
  // Writing m_cursor directly does not move the view, so the scroll has to be updated by hand
  // before it is checked.
  e->updateScroll();
  EXPECT_EQ(e->m_firstVisible, 0);
}

// The pen position is turned into a character by the widths from the first visible one on. At 9
// pixels a character, 13 pixels into the text falls on the second, which covers 9 to 17, and the
// cursor goes behind it.
TEST_F(TextEntryTest, APenDownRaisesTheKeyboardAndPlacesTheCursor) {
  EntryRecord r;
  r.capacity = 40;
  CVXFGadgetTextEntry* e = make(r);
  e->setText("ABCDEF");
  // Starts with the keyboard down, so the state of 1 below can only come from the pen.
  PDL_SetKeyboardState(0);
  EXPECT_EQ(root->handlePen(vxPenDown, 40 + 13, 35), vxfHandled);  // over the second character
  EXPECT_EQ(vxPdlKeyboardState(), 1);
  EXPECT_EQ(e->m_cursor, 2) << "after the character under the pen";
  EXPECT_EQ(e->handlePen(vxPenDown, 40, 35), vxfHandled);
  EXPECT_EQ(e->m_cursor, e->m_firstVisible) << "left of the text: the first visible character";
  EXPECT_EQ(e->handlePen(vxPenUp, 40 + 13, 35), vxfHandled);
  EXPECT_EQ(e->handlePen(vxPenDown, 5, 5), vxfNotHandled);

  // Scrolled: the pen counts from the first visible character.
  e->setText("ABCDEFGHIJKLMNOPQRSTUVWXYZABCD");
  // Taken before the pen goes down, so the expected cursor rests on the view the user would have
  // seen: the second visible character is again the one hit, giving first + 2.
  const UInt16 first = e->m_firstVisible;
  ASSERT_GT(first, 0);
  e->handlePen(vxPenDown, 40 + 13, 35);
  EXPECT_EQ(e->m_cursor, first + 2);
}

// Input of one character takes the typing path and keeps its case, replacing the character before
// the cursor. Longer input takes the place of the whole text and is capitalised as by setText. An
// empty string and null differ: the first is ignored, the second clears the field.
TEST_F(TextEntryTest, TextInputReplacesOrTypes) {
  EntryRecord r;
  CVXFGadgetTextEntry* e = make(r);
  e->setText("AB");
  EXPECT_EQ(e->handleTextInput("c"), vxfHandled);
  EXPECT_STREQ(e->getText(), "Ac") << "one character stands in for the one before the cursor";
  e->handleTextInput("");
  EXPECT_STREQ(e->getText(), "Ac") << "an empty text changes nothing";
  e->handleTextInput("hello");
  EXPECT_STREQ(e->getText(), "HELLO");
  e->handleTextInput(nullptr);
  EXPECT_STREQ(e->getText(), "");
}

// One counter holds both phases: it falls by the frame time from 40, shows the cursor while
// positive and hides it below zero. With frames of 30 it goes 40, 10, -20, and the next step to
// -50 passes -40 and restarts it.
TEST_F(TextEntryTest, TheCursorBlinksFortyOnFortyOff) {
  world.addBlob(510, 2, 12);
  EntryRecord r;
  r.cursor = 510;
  CVXFGadgetTextEntry* e = make(r);
  EXPECT_EQ(e->m_blink, 40);
  CVXFMetrics* m = world.app.m_metrics;
  m->m_frameDelta = 30;
  e->update();
  EXPECT_EQ(e->m_blink, 10);
  // Cleared here so that the dirty area found after the next update comes from the change to
  // hidden and not from earlier work.
  world.clearDirty();
  e->update();
  EXPECT_EQ(e->m_blink, -20);
  EXPECT_TRUE(world.isDirty(e->m_x, e->m_y, e->m_w, e->m_h)) << "hidden: repainted";
  e->update();
  EXPECT_EQ(e->m_blink, 40) << "below -40 starts again";
  // 40 - 100 is -60, past the end of the hidden phase in one step, so the counter restarts without
  // a hidden frame.
  m->m_frameDelta = 100;
  e->update();
  EXPECT_EQ(e->m_blink, 40) << "a long frame resets at once";
  world.app.m_graphics->markAllDirty();
  root->render(255);
}

// Saves through three routes: an XML element, a byte stream and a clone. Between writing and
// reading the text is changed, so a restore that did nothing would be noticed.
TEST_F(TextEntryTest, TheTextSurvivesArchiveStreamAndClone) {
  EntryRecord r;
  CVXFGadgetTextEntry* e = make(r);
  e->setText("SAVED");
  TiXmlElement element("gadget");
  {
    VXDataNode out(&element, VXDataNode::kWrite);
    EXPECT_EQ(e->serialise(&out), vxErrNone);
  }
  e->setText("OTHER");
  {
    VXDataNode in(&element, VXDataNode::kRead);
    EXPECT_EQ(e->serialise(&in), vxErrNone);
  }
  EXPECT_STREQ(e->getText(), "SAVED");
  EXPECT_EQ(e->m_length, 5);

  // The measuring pass has no buffer and only advances the position, which then gives the exact
  // size for the write. All three passes must use the same version, here 3, or the sizes would not
  // have to agree.
  VXFStateStream measure = vxfMakeStateStream(3, vxfStreamMeasure, nullptr, 0);
  ASSERT_EQ(e->streamState(&measure), vxErrNone);
  std::vector<UInt8> bytes(measure.m_position);
  VXFStateStream out = vxfMakeStateStream(3, vxfStreamWriteMemory, bytes.data(), UInt32(bytes.size()));
  ASSERT_EQ(e->streamState(&out), vxErrNone);
  e->setText("GONE");
  VXFStateStream in = vxfMakeStateStream(3, vxfStreamReadMemory, bytes.data(), UInt32(bytes.size()));
  ASSERT_EQ(e->streamState(&in), vxErrNone);
  EXPECT_STREQ(e->getText(), "SAVED");
  // Five bytes are too few for the value, and version 0 is refused even though the bytes are
  // complete. The two failures have different error codes.
  VXFStateStream cut = vxfMakeStateStream(3, vxfStreamReadMemory, bytes.data(), 5);
  EXPECT_EQ(e->streamValue(&cut), vxErrStreamShort);
  VXFStateStream v0 = vxfMakeStateStream(0, vxfStreamReadMemory, bytes.data(), UInt32(bytes.size()));
  EXPECT_EQ(e->streamValue(&v0), vxErrStreamVersion);

  CVXFGadgetTextEntry* copy = static_cast<CVXFGadgetTextEntry*>(e->clone(root, 10, nullptr));
  ASSERT_NE(copy, nullptr);
  // No parameters are passed because the clone already carries its fields.
  root->addGadget(nullptr, copy);
  EXPECT_NE(copy->getText(), e->getText());
  // The cursor is put at the end so that the letters are appended. Five characters and three more
  // fill the capacity of 8, which a buffer sized for "SAVED" alone could not hold.
  copy->m_cursor = copy->m_length;
  for (const char* k = "XYZ"; *k; ++k) copy->handleKey(UInt8(*k), 0);
  EXPECT_STREQ(copy->getText(), "SAVEDXYZ") << "the copy edits in a buffer of the full capacity";
  EXPECT_STREQ(e->getText(), "SAVED");
}

// An empty text has to be written with its size. If it were left out, the reader would find
// nothing to restore and the initial "START" would come back in a field the user had cleared.
TEST_F(TextEntryTest, AnEmptiedFieldComesBackEmptyAfterARestore) {
  world.addString(300, "START");
  EntryRecord r;
  r.stringId = 300;
  CVXFGadgetTextEntry* e = make(r);
  ASSERT_STREQ(e->getText(), "START");
  e->setText("");
  TiXmlElement element("gadget");
  {
    VXDataNode out(&element, VXDataNode::kWrite);
    EXPECT_EQ(e->serialise(&out), vxErrNone);
  }
  const TiXmlElement* size = element.FirstChildElement("textSize");
  ASSERT_NE(size, nullptr) << "an empty text is stored, not left out";
  // A fresh form makes its field with the initial text, then restores it.
  CVXFGadgetTextEntry* restored = make(r, 6);
  ASSERT_STREQ(restored->getText(), "START");
  {
    VXDataNode in(&element, VXDataNode::kRead);
    EXPECT_EQ(restored->serialise(&in), vxErrNone);
  }
  EXPECT_STREQ(restored->getText(), "");
  EXPECT_EQ(restored->m_length, 0);
}

// setValue takes a string id. 301 exists and is empty, 302 was not added, and both must clear the
// old text instead of leaving it in place.
TEST_F(TextEntryTest, AValueNamingAnEmptyOrMissingStringEmptiesTheField) {
  world.addString(301, "");
  EntryRecord r;
  CVXFGadgetTextEntry* e = make(r);
  for (UInt32 value : {301u, 302u}) {
    e->setText("OLD");
    e->setValue(value);
    EXPECT_STREQ(e->getText(), "") << "string " << value;
    EXPECT_EQ(e->m_length, 0) << "string " << value;
  }
}

// Replacement bypasses the letters filter, so digits get in, but the capacity still holds: "A" and
// five of the seven digits make six bytes. The cursor moves to the new end.
TEST_F(TextEntryTest, TokensAreReplacedUnfilteredAndCut) {
  EntryRecord r;
  r.capacity = 6;
  CVXFGadgetTextEntry* e = make(r);
  e->setText("AB");
  e->replaceTokenAndMeasure("B", "1234567");
  EXPECT_STREQ(e->getText(), "A12345");
  EXPECT_EQ(e->m_cursor, 6);
}

TEST_F(TextEntryTest, WithoutMetricsInitFails) {
  delete world.app.m_metrics;
  // Set to null as well as deleted, since a dangling pointer would pass for metrics that exist.
  world.app.m_metrics = nullptr;
  CVXFGadgetTextEntry* e = new CVXFGadgetTextEntry(root);
  VXFGadgetParams p = vxfMakeGadgetParams(0, 0, 127);
  p.typeFields.textEntry = VXFTextEntryFields{nullptr, 4, 100, {0xFFFF, 0xFFFF, 0xFFFF}, {0xFFFF, 0xFFFF, 0xFFFF},
                                              255, 255, GadgetWorld::kFont, 0xFFFF, vxfTextEntryLetters};
  // Added directly rather than from a record, because addGadget returns the error code itself.
  EXPECT_EQ(root->addGadget(&p, e), vxErrNoContext);
}

// The world's font with accented letters after its capitals, all 8 wide:
// "É" and "Æ" as capitals, the others lower case only.
const char kAccentedOrder[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\u00c9\u00e9\u00c6\u00e6\u00f8\u00e5\u00fc";

// Glyph images are numbered from kFont in the order of the font string. The 26 capitals take 0 to
// 25, so the seven added characters need images 26 to 32; a character added to the string needs
// another image here.
class TextEntryUtf8Test : public TextEntryTest {
 protected:
  TextEntryUtf8Test() {
    for (UInt16 i = 26; i < 33; ++i) world.addBlob(UInt16(GadgetWorld::kFont + i), 8, 10);
    world.app.m_fontManager->init(kAccentedOrder);
  }
  // Uses the glyphs flag, under which a character is accepted when the font can draw it, accented
  // ones included.
  CVXFGadgetTextEntry* makeGlyphEntry(UInt16 capacity) {
    EntryRecord r;
    r.capacity = capacity;
    r.flags = vxfTextEntryGlyphs;
    return make(r);
  }
};

TEST_F(TextEntryUtf8Test, TheCursorAndTheEditsStepOverWholeCharacters) {
  CVXFGadgetTextEntry* e = makeGlyphEntry(8);
  ASSERT_NE(e, nullptr);
  // Character codes above 0x7F, as the on-screen keyboard sends them, go in
  // as their UTF-8 bytes.
  for (UInt16 key : {UInt16('C'), UInt16('A'), UInt16('F'), UInt16(0xE9)}) EXPECT_EQ(root->handleKey(key, 0), vxfHandled);
  EXPECT_STREQ(e->getText(), "CAF\xC3\xA9");
  EXPECT_EQ(e->m_length, 5);
  EXPECT_EQ(e->m_cursor, 5);
  EXPECT_EQ(edits(), 4u);
  EXPECT_EQ(e->handleKey(vxKeyLeft, 1), vxfNotHandled);
  EXPECT_EQ(e->m_cursor, 3) << "one step back over the \u00e9";
  EXPECT_EQ(e->handleKey(vxKeyRight, 1), vxfNotHandled);
  EXPECT_EQ(e->m_cursor, 5);
  root->handleKey(vxKeyBackspace, 0);
  EXPECT_STREQ(e->getText(), "CAF") << "backspace removes the \u00e9 whole";
  EXPECT_EQ(e->m_cursor, 3);
  EXPECT_EQ(edits(), 5u);

  e->m_cursor = 1;
  root->handleKey(0xC6, 0);
  // The literal is split because a hex escape takes in all hex digits that follow, and "A" and "F"
  // would be read as part of it.
  EXPECT_STREQ(e->getText(), "C\xC3\x86" "AF");
  e->handleKey(vxKeyLeft, 1);
  e->editChar(vxKeyDelete);
  EXPECT_STREQ(e->getText(), "CAF") << "delete removes the \u00c6 whole";
  EXPECT_EQ(e->m_length, 3);

  // The capacity counts bytes: "CAF" and two é take 7 of 8, a third é does
  // not fit whole and is not typed; a letter still fits.
  e->m_cursor = 3;
  root->handleKey(0xE9, 0);
  root->handleKey(0xE9, 0);
  const size_t before = edits();
  root->handleKey(0xE9, 0);
  EXPECT_STREQ(e->getText(), "CAF\xC3\xA9\xC3\xA9");
  EXPECT_EQ(edits(), before) << "a character that does not fit posts nothing";
  root->handleKey('X', 0);
  EXPECT_STREQ(e->getText(), "CAF\xC3\xA9\xC3\xA9X");
  EXPECT_EQ(root->handleKey(0xE7, 0), vxfNotHandled) << "\u00e7 is not in the font";
}

// With five bytes of room, a text is cut before the first character that does not fit whole, even
// if a byte stays free: three two-byte letters give four bytes, not five. "A" with two such
// letters fills all five.
TEST_F(TextEntryUtf8Test, TextsAreTakenAndCutByWholeCharacters) {
  CVXFGadgetTextEntry* e = makeGlyphEntry(5);
  const struct {
    const char* given;
    const char* kept;
  } cases[] = {
      {"\u00c6\u00f8\u00e5", "\u00c6\u00f8"},  // the å would need bytes 5 and 6
      {"A\u00e9\u00fcB", "A\u00e9\u00fc"},
      {"a\xC3" "b\xA9", "ab"},              // broken sequences are dropped
      {"\u00e7a", "a"},                     // not in the font
  };
  for (const auto& c : cases) {
    e->setText(c.given);
    EXPECT_STREQ(e->getText(), c.kept) << c.given;
    // The cursor ends behind the last byte kept, so it is compared with the byte length.
    EXPECT_EQ(e->m_cursor, strlen(c.kept));
  }
  e->setText("AB");
  e->replaceTokenAndMeasure("B", "\u00e9\u00e9\u00e9");
  EXPECT_STREQ(e->getText(), "A\u00e9\u00e9") << "cut before the character that does not fit";
  e->setText("AB");
  // The choice between typing and replacing goes by characters, not bytes, so this two-byte text
  // still counts as one. The two characters given below replace everything.
  EXPECT_EQ(e->handleTextInput("\u00e9"), vxfHandled);
  EXPECT_STREQ(e->getText(), "A\u00e9") << "one character of two bytes stands in for the one before the cursor";
  e->handleTextInput("\u00e9A");
  EXPECT_STREQ(e->getText(), "\u00e9A");
}

// Each character here is two bytes long, so an even offset is the same as a character start. The
// pen hits the second character and must give byte 4, not 2 as a count of characters would.
TEST_F(TextEntryUtf8Test, ThePenAndTheViewLandOnCharacterStarts) {
  CVXFGadgetTextEntry* e = makeGlyphEntry(60);
  e->setText("\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9");
  EXPECT_EQ(root->handlePen(vxPenDown, 40 + 13, 35), vxfHandled);  // over the second character
  EXPECT_EQ(e->m_cursor, 4) << "after the second \u00e9";
  // 30 characters of two bytes: the view scrolls, and starts on a character.
  std::string text;
  // 30 characters of two bytes fill the capacity of 60 exactly, so nothing is cut and the view has
  // to scroll.
  for (int i = 0; i < 30; ++i) text += "\u00e6";
  e->setText(text.c_str());
  ASSERT_GT(e->m_firstVisible, 0);
  EXPECT_EQ(e->m_firstVisible % 2, 0);
  // Steps by two to visit the character starts, from the first to the end of the text, and checks
  // that the view does not start inside a character for any of them.
  for (UInt16 cursor = 0; cursor <= 60; cursor = UInt16(cursor + 2)) {
    e->m_cursor = cursor;
    e->updateScroll();
    EXPECT_EQ(e->m_firstVisible % 2, 0) << "cursor " << cursor;
  }
  world.app.m_graphics->markAllDirty();
  root->render(255);
}

}  // namespace
