// The gadget base as every class sees it: texts and tokens, focus events,
// alignment, the legacy state byte and the colour of the focus fill.
#include "VXF/gadgets/vxf_gadget.h"

#include <gtest/gtest.h>

#include "VXF/gadgets/vxf_gadget_list.h"

#include "VXF/gadgets/vxf_gadget_graphic.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/vxf_state_stream.h"
#include "support/vxf_gadget_test_support.h"

namespace {

// Uses a graphic gadget 10 by 10 with its anchor at x 100 to test the base class. Where a test
// names CVXFGadget:: in a call, it runs the base version even if the graphic overrides that
// method.
class GadgetBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.addBlob(500, 10, 10);
    root = world.makeRoot(0, 0, 600, 400);
    graphic = new CVXFGadgetGraphic(root);
    VXFGadgetParams params = vxfMakeGadgetParams(0, 0xF800, 127);
    params.id = 5;
    params.typeFields.graphic = VXFGraphicFields{500, 255, 0xFFFF, 0xFFFF};
    params.hAnchor.position = 100;
    ASSERT_EQ(root->addGadget(&params, graphic), vxErrNone);
  }
  GadgetWorld world;
  CVXFGadgetHandler* root = nullptr;
  CVXFGadgetGraphic* graphic = nullptr;
};

TEST_F(GadgetBaseTest, TokensAreReplacedOnlyInAnExistingText) {
  graphic->CVXFGadget::replaceTextToken("#a", "x");
  EXPECT_EQ(graphic->getText(), nullptr) << "no text: nothing";
  graphic->CVXFGadget::setText("score #a of #a");
  graphic->CVXFGadget::replaceTextToken("#a", nullptr);
  EXPECT_STREQ(graphic->getText(), "score #a of #a") << "no value: nothing";
  // Five characters take the place of two, so the text must be given more room. The second "#a"
  // stays, as one call replaces one token.
  graphic->CVXFGadget::replaceTextToken("#a", "12345");
  EXPECT_STREQ(graphic->getText(), "score 12345 of #a") << "the first occurrence only";
  graphic->CVXFGadget::replaceTextToken("#z", "1");
  EXPECT_STREQ(graphic->getText(), "score 12345 of #a");
  // The argument points into the gadget's own text. It has to be copied before the old text is
  // released, or the gadget would read freed memory.
  graphic->CVXFGadget::setText(graphic->getText());
  EXPECT_STREQ(graphic->getText(), "score 12345 of #a") << "a text set from itself survives";
  graphic->CVXFGadget::setText(nullptr);
  EXPECT_EQ(graphic->getText(), nullptr);
}

TEST_F(GadgetBaseTest, TakingTheFocusTellsTheFormLosingItDoesNot) {
  graphic->setFocused(1, 1);
  // Exactly one event after taking the focus, and still one after losing it, as the count is
  // checked again below.
  ASSERT_EQ(world.form->formEvents.size(), 1u);
  EXPECT_EQ(world.form->formEvents[0].type, vxfFormEventGadgetFocus);
  EXPECT_EQ(world.form->formEvents[0].gadgetId, 5);
  EXPECT_EQ(graphic->m_focused, 1);
  EXPECT_EQ(root->m_scroll.topLeft.y, 0) << "the form's own handler scrolls nothing";
  graphic->setFocused(0, 1);
  EXPECT_EQ(world.form->formEvents.size(), 1u);
  EXPECT_EQ(graphic->m_focused, 0);
}

TEST_F(GadgetBaseTest, AlignmentWaitsForTheNextLayout) {
  EXPECT_EQ(graphic->m_x, 100);
  graphic->setAlignment(2);
  EXPECT_EQ(graphic->m_x, 100);
  graphic->layout();
  // Alignment 2 puts the right edge on the anchor: 100 - 10 = 90. Until layout() runs, m_x keeps
  // the old 100.
  EXPECT_EQ(graphic->m_x, 90) << "the right edge on the anchor";
}

TEST_F(GadgetBaseTest, TheVisibleByteBelongsToStreamsFromVersionThree) {
  graphic->m_visible = 0;
  UInt8 byte = 0;
  // The byte is 0, which would hide the gadget if it were read. A version 2 stream leaves it
  // unread, so the position stays at 0, and shows the gadget instead.
  VXFStateStream old = vxfMakeStateStream(2, vxfStreamReadMemory, &byte, 1);
  EXPECT_EQ(graphic->CVXFGadget::streamState(&old), vxErrNone);
  EXPECT_EQ(graphic->m_visible, 1);
  EXPECT_EQ(old.m_position, 0u);

  VXFStateStream empty = vxfMakeStateStream(3, vxfStreamReadMemory, &byte, 0);
  graphic->m_visible = 0;
  EXPECT_EQ(graphic->CVXFGadget::streamState(&empty), vxErrNone);
  EXPECT_EQ(graphic->m_visible, 0) << "no room: unchanged";

  VXFStateStream current = vxfMakeStateStream(3, vxfStreamReadMemory, &byte, 1);
  // Starts from 1 so that the 0 read from the stream makes a visible difference.
  graphic->m_visible = 1;
  EXPECT_EQ(graphic->CVXFGadget::streamState(&current), vxErrNone);
  EXPECT_EQ(graphic->m_visible, 0);
  EXPECT_EQ(current.m_position, 1u);
}

TEST(GadgetColourTest, Rgb565IsWidenedByRepeatingTopBits) {
  const VXRGBColour white = vxfExpandColour565(0xFFFF);
  EXPECT_EQ(white.index, 255);
  EXPECT_EQ(white.r, 255);
  EXPECT_EQ(white.g, 255);
  EXPECT_EQ(white.b, 255);
  const VXRGBColour red = vxfExpandColour565(0x8000);  // r5 = 16
  // Five bits become eight by shifting up 3 and filling the low bits with the top ones: 128 | 4 =
  // 132. That way 31 becomes exactly 255 and 0 stays 0.
  EXPECT_EQ(red.r, (16 << 3) | (16 >> 2));
  EXPECT_EQ(red.g, 0);
  UInt8 rgba[4];
  // The mask leaves 0x0420, the highest and the lowest green bit, so g6 is 33 and widens to 132 |
  // 2 = 134. Green is byte 2 of the result, as byte 0 holds the constant 255.
  colour565ToRGBA(rgba, 0x07E0 & 0x0420);  // g6 = 33
  EXPECT_EQ(rgba[0], 255);
  EXPECT_EQ(rgba[2], (33 << 2) | (33 >> 4));
  // Every way into a colour widens green the same way.
  for (UInt16 g6 : {UInt16(1), UInt16(33), UInt16(62)}) {
    const UInt16 c = UInt16(g6 << 5);
    const UInt8 exact = UInt8((g6 << 2) | (g6 >> 4));
    colour565ToRGBA(rgba, c);
    EXPECT_EQ(rgba[2], exact) << g6;
    EXPECT_EQ(vxfExpandColour565(c).g, exact) << g6;
    EXPECT_EQ(vxfListColour(c).g, exact) << g6;
  }
}

}  // namespace
