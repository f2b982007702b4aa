// Labels measure themselves from their wrapped text and the room their
// handler leaves them.
#include "VXF/gadgets/vxf_gadget_label.h"

#include <gtest/gtest.h>

#include "VXF/vxf_font_manager.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_state_stream.h"
#include "support/vxf_gadget_test_support.h"

namespace {

// Builds labels through a real root handler and compares their size, position and text with what
// the font manager measures for the same string. Tests place a label with addLabel, or with
// createGadgets for records, and take expected sizes from block, so they hold whatever the glyph
// widths of the test font are. The root handler's size, usually 600 x 400, is what limits an
// automatic label. Later tests send the text through the state stream and through a clone, where
// buffers must not be shared.
class LabelTest : public ::testing::Test {
 protected:
  // A width or height of 0xFFFF asks for an automatic size. The id is 1 for any label made here,
  // so tests that add a second one keep the returned pointers instead of looking it up by id.
  CVXFGadgetLabel* addLabel(CVXFGadgetHandler* h, const char* text, Int16 x, UInt32 alignment, UInt16 width,
                            UInt16 height) {
    CVXFGadgetLabel* label = new CVXFGadgetLabel(h);
    VXFGadgetParams p = vxfMakeGadgetParams(0, 0, 127);
    p.id = 1;
    p.hAnchor.position = x;
    p.alignment = alignment;
    p.typeFields.label.text = const_cast<char*>(text);
    p.typeFields.label.width = width;
    p.typeFields.label.height = height;
    p.typeFields.label.fontId = GadgetWorld::kFont;
    EXPECT_EQ(h->addGadget(&p, label), vxErrNone);
    return label;
  }
  // The block the font manager measures for a text wrapped at width.
  VXRect block(const char* text, Int16 width) {
    VXRect size = {{0, 0}, {0, 0}};
    UInt16 longest = 0;
    // The null argument asks for no line buffer, so only the size comes back. A handler must exist
    // first in the tests, but this call depends only on the font manager.
    world.app.m_fontManager->measureWrapped(text, GadgetWorld::kFont, width, &size, &longest, nullptr, 0xFFFF);
    return size;
  }
  GadgetWorld world;
};

const char kLong[] = "AAAA BBBB CCCC DDDD EEEE FFFF GGGG HHHH IIII JJJJ KKKK LLLL MMMM NNNN OOOO PPPP";

TEST_F(LabelTest, WithoutTextALabelHasNoHeight) {
  CVXFGadgetHandler* root = world.makeRoot(0, 0, 600, 400);
  CVXFGadgetLabel* label = addLabel(root, nullptr, 0, 0, 100, 50);
  EXPECT_EQ(label->m_h, 0);
  label->setText("");
  EXPECT_EQ(label->m_h, 0);
  label->setText("AB");
  EXPECT_EQ(label->m_h, 50) << "a fixed height with a text that fits";
}

TEST_F(LabelTest, AutomaticWidthIsTheRoomByAlignment) {
  CVXFGadgetHandler* root = world.makeRoot(0, 0, 600, 400);
  // In a root 600 wide, alignment 0 leaves the room right of the position: 600 - 100 = 500.
  // Alignment 2 leaves the room left of it: 450. Alignment 1 centres, so the nearer edge counts
  // twice: 2 x 100 = 200, and 2 x (600 - 400) = 400.
  struct Case {
    Int16 p;
    UInt32 alignment;
    Int16 room;
  } cases[] = {{100, 1, 200}, {400, 1, 400}, {100, 0, 500}, {450, 2, 450}};
  for (const Case& c : cases) {
    CVXFGadgetLabel* label = addLabel(root, kLong, c.p, c.alignment, 0xFFFF, 0xFFFF);
    // Measured twice: the first wrap gives the width of the widest line within the room, the
    // second wraps at that narrower width, which is what the label ends up using.
    const VXRect expected = block(kLong, block(kLong, c.room).extent.x);
    EXPECT_EQ(label->m_w, expected.extent.x) << c.p;
    EXPECT_LE(label->m_w, c.room);
    EXPECT_EQ(label->m_h, expected.extent.y);
    if (c.alignment == 1) {
      EXPECT_EQ(label->m_x, c.p - label->m_w / 2);
    }
    if (c.alignment == 2) {
      EXPECT_EQ(label->m_x + label->m_w, c.p);
    }
    root->removeAllGadgets();
  }
}

TEST_F(LabelTest, AShortTextMakesANarrowLabel) {
  CVXFGadgetHandler* root = world.makeRoot(0, 0, 600, 400);
  // The requested width of 500 is only an upper limit; the label shrinks to its text and its right
  // edge stays at 300.
  CVXFGadgetLabel* label = addLabel(root, "AB", 300, 2, 500, 0xFFFF);
  EXPECT_EQ(label->m_w, block("AB", 500).extent.x);
  EXPECT_LT(label->m_w, 40);
  EXPECT_EQ(label->m_x, 300 - label->m_w);
  EXPECT_EQ(label->m_h, GadgetWorld::kGlyphHeight);
}

TEST_F(LabelTest, AFixedHeightCutsTheTextHeight) {
  CVXFGadgetHandler* root = world.makeRoot(0, 0, 600, 400);
  CVXFGadgetLabel* label = addLabel(root, kLong, 0, 0, 100, 15);
  EXPECT_EQ(label->m_h, 15);
  EXPECT_EQ(label->m_textHeight, 15);
}

TEST_F(LabelTest, InAScrollingAutoHeightHandlerTheTextSetsTheHeight) {
  // A root height of 0xFFFF is automatic, so with scrolling on, the label's fixed height of 15
  // gives way to the full wrapped text.
  CVXFGadgetHandler* root = world.makeRoot(0, 0, 600, 0xFFFF);
  root->setScrolling(1, 0, 1, 20, 1);
  CVXFGadgetLabel* label = addLabel(root, kLong, 0, 0, 100, 15);
  EXPECT_EQ(label->m_h, block(kLong, block(kLong, 100).extent.x).extent.y);
  EXPECT_GT(label->m_h, 15);
}

TEST_F(LabelTest, RecordsTakeTheirTextFromStringResources) {
  world.addString(300, "HELLO THERE");
  CVXFGadgetHandler* root = world.makeRoot(0, 0, 600, 400);
  VXByteWriter w;
  GadgetHeader h;
  h.id = 8;
  h.hFlags = 0x10;  // width in percent
  writeLabelRecord(w, h, 300, 50, 0xFFFF, GadgetWorld::kFont);
  h.id = 9;
  writeLabelRecord(w, h, 301, 0xFFFF, 0xFFFF, GadgetWorld::kFont);
  // The return value is the number of bytes used: two label records of 30 bytes each.
  EXPECT_EQ(root->createGadgets(2, w.data().data(), w.size(), 0, 0, 0), 60u);
  CVXFGadgetLabel* label = static_cast<CVXFGadgetLabel*>(root->getGadget(8));
  ASSERT_NE(label, nullptr);
  EXPECT_STREQ(label->getText(), "HELLO THERE");
  // 50 percent of the root's width of 600.
  EXPECT_EQ(label->m_requestedWidth, 300);
  EXPECT_EQ(label->m_requestedHeight, 0xFFFF) << "automatic stays automatic";
  EXPECT_EQ(root->getGadgetText(9), nullptr) << "a missing string: no text";
  root->setGadgetValue(9, 300);
  EXPECT_STREQ(root->getGadgetText(9), "HELLO THERE");
}

TEST_F(LabelTest, TheTextSurvivesTheBinaryStream) {
  CVXFGadgetHandler* root = world.makeRoot(0, 0, 600, 400);
  CVXFGadgetLabel* label = addLabel(root, "SAVED", 0, 0, 200, 0xFFFF);
  // The measuring pass has no buffer and only advances the position, which then sizes the buffer
  // for the writing pass.
  VXFStateStream measure = vxfMakeStateStream(3, vxfStreamMeasure, nullptr, 0);
  ASSERT_EQ(label->streamState(&measure), vxErrNone);
  EXPECT_EQ(measure.m_position, 2u + 6 * 2 + 1);
  std::vector<UInt8> bytes(measure.m_position);
  VXFStateStream out = vxfMakeStateStream(3, vxfStreamWriteMemory, bytes.data(), UInt32(bytes.size()));
  ASSERT_EQ(label->streamState(&out), vxErrNone);
  CVXFGadgetLabel* other = addLabel(root, "OTHER", 0, 0, 200, 0xFFFF);
  VXFStateStream in = vxfMakeStateStream(3, vxfStreamReadMemory, bytes.data(), UInt32(bytes.size()));
  EXPECT_EQ(other->streamState(&in), vxErrNone);
  EXPECT_STREQ(other->getText(), "SAVED");
  // Seven of the 15 bytes end inside the text, so the read must report a short stream.
  VXFStateStream cut = vxfMakeStateStream(3, vxfStreamReadMemory, bytes.data(), 7);
  EXPECT_EQ(other->streamValue(&cut), vxErrStreamShort);
  VXFStateStream v0 = vxfMakeStateStream(0, vxfStreamReadMemory, bytes.data(), UInt32(bytes.size()));
  EXPECT_EQ(other->streamValue(&v0), vxErrStreamVersion);
}

TEST_F(LabelTest, ACloneMeasuresItselfWithItsOwnLineBuffer) {
  CVXFGadgetHandler* root = world.makeRoot(0, 0, 600, 400);
  CVXFGadgetLabel* label = addLabel(root, kLong, 0, 0, 100, 0xFFFF);
  CVXFGadgetLabel* copy = static_cast<CVXFGadgetLabel*>(label->clone(root, 10, nullptr));
  ASSERT_NE(copy, nullptr);
  root->addGadget(nullptr, copy);
  // The clone's id is the original's plus the offset passed in: 1 + 10.
  EXPECT_EQ(copy->m_id, 11);
  EXPECT_NE(copy->m_lineBuffer, label->m_lineBuffer);
  EXPECT_NE(copy->getText(), label->getText());
  EXPECT_EQ(copy->m_w, label->m_w);
  EXPECT_EQ(copy->m_h, label->m_h);
  world.app.m_graphics->markAllDirty();
  root->render(255);  // draws every line through the copy's own buffer
}

}  // namespace
