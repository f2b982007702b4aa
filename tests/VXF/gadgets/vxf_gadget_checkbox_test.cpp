// Checkboxes from records: toggling by Enter and tap, radio groups, the
// switch's tap, drag and slide, the event the form hears, and the state
// kept across a save.
#include "VXF/gadgets/vxf_gadget_checkbox.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <vector>

#include "KOR/vx_byte_writer.h"
#include "KOR/vx_data_node.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_metrics.h"
#include "VXF/vxf_state_stream.h"
#include "support/vxf_gadget_test_support.h"

namespace {

// Drives checkboxes built from binary records through keys, pens, frame updates and saving. A
// BoxRecord holds the fields, writeBoxRecord turns it into bytes, and make() has the root create
// the gadget from them, so each test covers decoding as well. The form's list of control events is
// the shared witness: its size grows through a test, and many checks count it to prove that an
// action did or did not post. Images and layout values are set in the constructor, before any
// record refers to them.
struct BoxRecord {
  UInt16 stringId = 0xFFFF;
  UInt16 group = 0xFFFF;
  // The tests fill the first two: unchecked and checked box for a plain checkbox, frame and strip
  // for a switch.
  UInt16 images[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  UInt8 alpha = 255;
  // Gap and width are given as layout table indices, not pixels: gap 2 reads 6 and width 3 reads
  // 200.
  UInt16 gap = 0xFFFF;
  UInt16 width = 0xFFFF;
  UInt16 height = 0xFFFF;
  UInt8 flags = 0;
};

// The order of the writes is the record format, with the image ids split into two pairs around the
// alpha. The type is set in a copy, so the caller's header stays as it was.
void writeBoxRecord(VXByteWriter& w, const GadgetHeader& h, const BoxRecord& r) {
  GadgetHeader header = h;
  header.type = vxfGadgetCheckbox;
  writeGadgetHeader(w, header);
  w.u16(r.stringId);
  w.u16(r.group);
  w.u16(r.images[0]);
  w.u16(r.images[1]);
  w.u8(r.alpha);
  w.u16(r.images[2]);
  w.u16(r.images[3]);
  // A fixed value that ARecordPlacesTheTextAndTheBox expects back from getOrigAlpha().
  w.u8(77);
  w.u16(r.gap);
  w.u16(r.width);
  w.u16(r.height);
  w.u16(GadgetWorld::kFont);
  w.u8(r.flags);
}

class CheckboxTest : public ::testing::Test {
 protected:
  CheckboxTest() {
    world.app.m_metrics = new CVXFMetrics(&world.app);
    // Entries: 0 position 0, 1 position 100, 2 gap 6, 3 switch width 200.
    world.setLayoutValues({0, 100, 6, 200});
    root = world.makeRoot(0, 0, 600, 400);
    world.addBlob(700, 20, 20);   // unchecked box
    world.addBlob(701, 20, 20);   // checked box
    world.addBlob(710, 60, 30);   // switch frame
    world.addBlob(711, 120, 30);  // switch strip
  }
  // Both positions are table indices: hValue 1 gives x = 100, and y = 1 means 100 pixels down, not
  // 1.
  CVXFGadgetCheckbox* make(const BoxRecord& r, UInt16 id, UInt16 y = 0) {
    VXByteWriter w;
    GadgetHeader h;
    h.id = id;
    h.hValue = 1;
    h.vValue = y;
    writeBoxRecord(w, h, r);
    // 22 bytes of header and 23 of checkbox fields.
    EXPECT_EQ(root->createGadgets(1, w.data().data(), w.size(), 0, 0, 0), 45u);
    return static_cast<CVXFGadgetCheckbox*>(root->getGadget(id));
  }
  BoxRecord plain() {
    BoxRecord r;
    r.images[0] = 700;
    r.images[1] = 701;
    return r;
  }
  // The strip is 120 wide and its frame 60, so the strip can travel 60 pixels; the slide and drag
  // numbers below rest on that.
  BoxRecord switchRecord() {
    BoxRecord r;
    r.images[0] = 710;
    r.images[1] = 711;
    r.width = 3;
    r.flags = vxfCheckboxSwitch;
    return r;
  }
  const std::vector<VXFGadgetEvent>& events() const { return world.form->controls; }
  GadgetWorld world;
  CVXFGadgetHandler* root = nullptr;
};

TEST_F(CheckboxTest, ARecordPlacesTheTextAndTheBox) {
  world.addString(60, "SOUND ON");
  BoxRecord r = plain();
  r.stringId = 60;
  r.gap = 2;
  CVXFGadgetCheckbox* c = make(r, 3);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->m_focusable, 1);
  EXPECT_EQ(c->m_x, 100);
  EXPECT_EQ(c->m_gap, 6);
  EXPECT_EQ(c->getOrigAlpha(), 77);
  // "SOUND ON": 7 glyphs and a space, 9 pixels a glyph, plus letter spacing.
  const Int16 textW = c->m_textW;
  EXPECT_GT(textW, 0);
  // Box, text and gap side by side.
  EXPECT_EQ(c->m_w, 20 + textW + 6);
  EXPECT_EQ(c->m_h, 20);
  EXPECT_EQ(c->m_boxY, 0);
  UInt16 box[4];
  c->getBoxRect(box);
  EXPECT_EQ(box[2], 20);
}

TEST_F(CheckboxTest, EnterAndTapsToggleAndTellTheForm) {
  CVXFGadgetCheckbox* c = make(plain(), 3);
  EXPECT_EQ(c->handleKey(vxKeyEnter, 1), vxfHandled);
  EXPECT_EQ(c->getValue(), 1u);
  ASSERT_EQ(events().size(), 1u);
  EXPECT_EQ(events()[0].kind, vxfGadgetCheckbox);
  EXPECT_EQ(events()[0].id, 3);
  EXPECT_EQ(events()[0].checked, 1);
  EXPECT_EQ(events()[0].groupId, 0xFFFF);
  const Int16 x = Int16(c->m_x + 5);
  const Int16 y = Int16(c->m_y + 5);
  EXPECT_EQ(c->handlePen(vxPenDown, x, y), vxfHandled);
  EXPECT_EQ(c->handlePen(vxPenUp, x, y), vxfHandled);
  EXPECT_EQ(c->getValue(), 0u);
  EXPECT_EQ(events().size(), 2u);
  // Down inside, up outside: nothing.
  c->handlePen(vxPenDown, x, y);
  // The up outside is declined and changes nothing. The next up, back inside without a new down,
  // is handled but does not toggle.
  EXPECT_EQ(c->handlePen(vxPenUp, 500, 300), vxfNotHandled);
  EXPECT_EQ(c->handlePen(vxPenUp, x, y), vxfHandled);
  EXPECT_EQ(c->getValue(), 0u);
  EXPECT_EQ(events().size(), 2u);
  // Alpha 0 ignores the pen; Enter still works.
  c->setAlpha(0);
  EXPECT_EQ(c->handlePen(vxPenDown, x, y), vxfNotHandled);
  c->handleKey(vxKeyEnter, 1);
  EXPECT_EQ(c->getValue(), 1u);
  c->setValue(0);
  // The third event came from Enter just above, so setValue(0) added none.
  EXPECT_EQ(events().size(), 3u) << "setValue posts nothing";
}

TEST_F(CheckboxTest, ARadioGroupKeepsOneChecked) {
  BoxRecord r = plain();
  r.group = 9;
  CVXFGadgetCheckbox* a = make(r, 3, 0);
  CVXFGadgetCheckbox* b = make(r, 4, 1);
  // setValue posts nothing, so the two events counted below are both from Enter on b.
  a->setValue(1);
  b->handleKey(vxKeyEnter, 1);
  EXPECT_EQ(a->getValue(), 0u);
  EXPECT_EQ(b->getValue(), 1u);
  b->handleKey(vxKeyEnter, 1);
  EXPECT_EQ(b->getValue(), 1u) << "a checked member stays checked";
  // The second Enter changed no value but still posted, with checked 1.
  ASSERT_EQ(events().size(), 2u);
  EXPECT_EQ(events()[1].checked, 1);
  EXPECT_EQ(events()[1].groupId, 9);
}

TEST_F(CheckboxTest, ASwitchSlidesOnATapAndFollowsADrag) {
  CVXFGadgetCheckbox* c = make(switchRecord(), 3);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->m_w, 200);
  // Left edge of the switch in handler coordinates. The frame is 60 wide, so its middle is at left
  // + 30.
  const Int16 left = Int16(c->m_x + c->m_boxX);
  const Int16 y = Int16(c->m_y + 10);
  // A tap that moves 5 pixels is still a tap.
  c->handlePen(vxPenDown, Int16(left + 10), y);
  c->handlePen(vxPenMove, Int16(left + 15), y);
  c->handlePen(vxPenUp, Int16(left + 15), y);
  EXPECT_EQ(c->getValue(), 1u);
  EXPECT_EQ(c->m_slideTime, 20);
  // The value is already 1 while the strip still stands a full travel of 60 away; update() then
  // brings the offset to 0.
  EXPECT_EQ(c->m_slideOffset, -60) << "the strip starts where it rested";
  CVXFMetrics* m = world.app.m_metrics;
  // 10 of the 20 units of slide time leave half of the way: -30. The next step of 50 is longer
  // than the 10 that remain, so it must be cut off at 0.
  m->m_frameDelta = 10;
  c->update();
  EXPECT_EQ(c->m_slideOffset, -30);
  m->m_frameDelta = 50;
  c->update();
  EXPECT_EQ(c->m_slideTime, 0) << "a long frame ends the slide at its resting place";
  EXPECT_EQ(c->m_slideOffset, 0);

  // Checked: the knob rests on the right half; a drag from the left half
  // does nothing.
  c->handlePen(vxPenDown, Int16(left + 10), y);
  EXPECT_EQ(c->handlePen(vxPenMove, Int16(left + 30), y), vxfNotHandled);
  EXPECT_EQ(c->m_dragging, 0);
  // Ends the refused press, so the next down starts from a clean state.
  c->handlePen(vxPenCancel, Int16(left + 30), y);
  // From the right half, dragged left past the middle: unchecked.
  c->handlePen(vxPenDown, Int16(left + 50), y);
  EXPECT_EQ(c->handlePen(vxPenMove, Int16(left + 44), y), vxfHandled) << "6 pixels starts a drag";
  EXPECT_EQ(c->m_dragging, 1);
  // The pen is 150 pixels left of where it went down, but the offset stops at -60.
  c->handlePen(vxPenMove, Int16(left - 100), y);
  EXPECT_EQ(c->m_slideOffset, -60) << "never more than the strip's travel";
  c->handlePen(vxPenUp, Int16(left + 10), y);
  EXPECT_EQ(c->getValue(), 0u);
  EXPECT_EQ(c->m_dragging, 0);
  // Dragged only a little and let go on the same side: it stays and slides
  // back.
  c->m_slideTime = 0;
  c->m_slideOffset = 0;
  c->handlePen(vxPenDown, Int16(left + 5), y);
  c->handlePen(vxPenMove, Int16(left + 20), y);
  EXPECT_EQ(c->m_slideOffset, 15);
  c->handlePen(vxPenUp, Int16(left + 20), y);
  EXPECT_EQ(c->getValue(), 0u);
  EXPECT_EQ(c->m_slideOffset, 15);
  // The time is in proportion to the way back: 15 of 60 pixels take 5 of the 20 units.
  EXPECT_EQ(c->m_slideTime, 5);
  // One event from the tap and one from the drag that unchecked it; the drag that fell back posted
  // none.
  EXPECT_EQ(events().size(), 2u);
  world.app.m_graphics->markAllDirty();
  root->render(255);
}

// Sets the width to a wrong 1 before each pass and expects the real one afterwards, which shows
// that measuring and writing also go through setting the text.
TEST_F(CheckboxTest, StreamingOutSetsTheTextAgain) {
  world.addString(60, "MUSIC");
  BoxRecord r = plain();
  r.stringId = 60;
  CVXFGadgetCheckbox* c = make(r, 3);
  const Int16 width = c->m_w;
  ASSERT_GT(width, 1);
  for (UInt32 mode : {UInt32(vxfStreamMeasure), UInt32(vxfStreamWriteMemory)}) {
    c->m_w = 1;
    std::vector<UInt8> bytes(64);
    VXFStateStream stream = vxfMakeStateStream(3, mode, bytes.data(), UInt32(bytes.size()));
    ASSERT_EQ(c->streamValue(&stream), vxErrNone);
    EXPECT_EQ(c->m_w, width) << "mode " << mode << ": measured again from its text";
    EXPECT_STREQ(c->getText(), "MUSIC");
  }
}

TEST_F(CheckboxTest, TheStateSurvivesArchiveAndStream) {
  world.addString(60, "MUSIC");
  BoxRecord r = plain();
  r.stringId = 60;
  CVXFGadgetCheckbox* c = make(r, 3);
  c->setValue(1);
  TiXmlElement element("gadget");
  {
    // Writer and reader each have their own scope, so the writing node is gone before the same
    // element is opened for reading.
    VXDataNode out(&element, VXDataNode::kWrite);
    EXPECT_EQ(c->serialise(&out), vxErrNone);
  }
  c->setValue(0);
  {
    VXDataNode in(&element, VXDataNode::kRead);
    EXPECT_EQ(c->serialise(&in), vxErrNone);
  }
  EXPECT_EQ(c->getValue(), 1u);
  EXPECT_STREQ(c->getText(), "MUSIC");

  // A measuring pass needs no buffer and leaves the size in m_position; the buffer for the real
  // pass is made from it.
  VXFStateStream measure = vxfMakeStateStream(3, vxfStreamMeasure, nullptr, 0);
  ASSERT_EQ(c->streamState(&measure), vxErrNone);
  std::vector<UInt8> bytes(measure.m_position);
  VXFStateStream out = vxfMakeStateStream(3, vxfStreamWriteMemory, bytes.data(), UInt32(bytes.size()));
  ASSERT_EQ(c->streamState(&out), vxErrNone);
  // Value and text are both changed first, so the checks after reading can pass only if the stream
  // restored them.
  c->setValue(0);
  c->setText("X");
  VXFStateStream in = vxfMakeStateStream(3, vxfStreamReadMemory, bytes.data(), UInt32(bytes.size()));
  ASSERT_EQ(c->streamState(&in), vxErrNone);
  EXPECT_EQ(c->getValue(), 1u);
  EXPECT_STREQ(c->getText(), "MUSIC");
  VXFStateStream v0 = vxfMakeStateStream(0, vxfStreamReadMemory, bytes.data(), UInt32(bytes.size()));
  EXPECT_EQ(c->streamValue(&v0), vxErrStreamVersion);
  // Three bytes are too few for the value, which must give an error status.
  VXFStateStream cut = vxfMakeStateStream(3, vxfStreamReadMemory, bytes.data(), 3);
  EXPECT_EQ(c->streamValue(&cut), vxErrStreamShort);

  CVXFGadgetCheckbox* copy = static_cast<CVXFGadgetCheckbox*>(c->clone(root, 10, nullptr));
  ASSERT_NE(copy, nullptr);
  root->addGadget(nullptr, copy);
  // The copy has a line buffer of its own, so neither gadget depends on the other's lifetime.
  EXPECT_NE(copy->m_lineBuffer, c->m_lineBuffer);
  EXPECT_EQ(copy->m_w, c->m_w);
  c->setEnabled(0);
  world.app.m_graphics->markAllDirty();
  root->render(255);
}

}  // namespace
