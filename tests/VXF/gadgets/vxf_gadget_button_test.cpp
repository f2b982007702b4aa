// Buttons measure themselves from their images and text.
#include "VXF/gadgets/vxf_gadget_button.h"

#include <gtest/gtest.h>

#include "VXF/vxf_font_manager.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/vxf_graphics.h"
#include "support/vxf_gadget_test_support.h"

namespace {

// Checks how a button derives its size from three images, its text, padding and minimum width, and
// where alignment then puts it. SetUp registers images 12, 10 and 14 wide, all 40 high, before any
// button exists, because a button measures itself while it is being added. The tests build buttons
// through add(), which fills the parameters by hand; the last one goes through a binary record and
// a string resource instead. Expected sizes are sums of image widths, text tiles and twice the
// padding.
class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.addBlob(700, 12, 40);  // left cap
    world.addBlob(701, 10, 40);  // middle tile
    world.addBlob(702, 14, 40);  // right cap
    root = world.makeRoot(0, 0, 600, 400);
  }
  // Gives the new button to root and returns a pointer for looking at it; no test deletes it.
  // 0xFFFF stands for "none" in the image and minimum size fields, so a caller passes it to leave
  // out an image.
  CVXFGadgetButton* add(const char* text, UInt16 left, UInt16 middle, UInt16 right, UInt16 padding,
                        UInt32 alignment = 0, Int16 x = 0, UInt16 minWidth = 0xFFFF) {
    CVXFGadgetButton* b = new CVXFGadgetButton(root);
    VXFGadgetParams p = vxfMakeGadgetParams(padding, 0, 127);
    p.id = 4;
    p.alignment = alignment;
    p.hAnchor.position = x;
    VXFButtonFields& f = p.typeFields.button;
    // The field is a plain char pointer, so the const of the literal is cast away; nothing may
    // write through it.
    f.text = const_cast<char*>(text);
    const UInt16 set[3] = {left, middle, right};
    for (int i = 0; i < 3; ++i) {
      f.normalImages[i] = set[i];
      f.pressedImages[i] = 0xFFFF;
      f.focusedImages[i] = 0xFFFF;
    }
    f.normalAlpha = f.pressedAlpha = f.focusedAlpha = 255;
    f.fontId = GadgetWorld::kFont;
    f.minWidth = minWidth;
    f.minHeight = 0xFFFF;
    EXPECT_EQ(root->addGadget(&p, b), vxErrNone);
    return b;
  }
  GadgetWorld world;
  CVXFGadgetHandler* root = nullptr;
};

TEST_F(ButtonTest, TheWidthRoundsTheTextUpToWholeTiles) {
  const char* text = "ABC";  // 3 glyphs of 8 plus spacing
  const Int16 textWidth = Int16(world.app.m_fontManager->textWidth(text, GadgetWorld::kFont, 0xFFFF));
  // These two limits pin the text between two and three 10-pixel tiles, which is what makes 30 the
  // right middle width below. With another font the test stops here instead of failing on the sum.
  ASSERT_GT(textWidth, 20);
  ASSERT_LE(textWidth, 30);
  CVXFGadgetButton* b = add(text, 700, 701, 702, 3);
  // Three middle tiles, both caps, and a padding of 3 on each side: 62.
  EXPECT_EQ(b->m_w, 30 + 12 + 14 + 6);
  EXPECT_EQ(b->m_h, 40 + 6);
  // b dangles after this call until it is assigned again.
  root->removeAllGadgets();
  b = add(text, 0xFFFF, 0xFFFF, 0xFFFF, 0);
  EXPECT_EQ(b->m_w, textWidth) << "no images: the text's width";
  EXPECT_EQ(b->m_h, GadgetWorld::kGlyphHeight);
}

TEST_F(ButtonTest, ALeftCapAloneSetsTheSize) {
  // With a left image and no middle or right one, the text has no part in the size: 12 wide plus
  // twice the padding of 2.
  CVXFGadgetButton* b = add("IGNORED", 700, 0xFFFF, 0xFFFF, 2);
  EXPECT_EQ(b->m_w, 12 + 4);
  EXPECT_EQ(b->m_h, 40 + 4);
  root->handlePen(vxPenDown, 5, 5);
  root->handlePen(vxPenUp, 5, 5);
  EXPECT_EQ(world.form->controls.size(), 1u) << "it still posts";
}

TEST_F(ButtonTest, AMinimumWidthAndAlignment) {
  CVXFGadgetButton* b = add(nullptr, 700, 701, 702, 0, 2, 300, 100);
  EXPECT_EQ(b->m_w, 100);
  // Alignment 2 puts the right edge at the anchor: 300 - 100 = 200.
  EXPECT_EQ(b->m_x, 200) << "the right edge on the anchor";
  VXPoint origin;
  b->getPaddedOrigin(&origin);
  EXPECT_EQ(origin.x, 200);
  // The right edge counts as inside: 200 + 100 = 300 still hits and 301 is the first miss.
  EXPECT_EQ(b->hitTest(300, 10), 1);
  EXPECT_EQ(b->hitTest(301, 10), 0);
}

TEST_F(ButtonTest, AMiddleTileWithoutWidthLeavesTheCaps) {
  // No blob 799 is registered, so the middle has no width to tile with. The result is the left
  // cap's 12; neither the text nor the right cap's 14 is added.
  CVXFGadgetButton* b = add("ABC", 700, 799, 702, 0);
  EXPECT_EQ(b->m_w, 12);
}

TEST_F(ButtonTest, ResourceRecordsAndTexts) {
  world.addString(40, "GO");
  VXByteWriter w;
  GadgetHeader h;
  h.id = 9;
  h.hFlags = 0x10;  // minimum width in percent of the handler
  const UInt16 set[3] = {700, 701, 702};
  writeButtonRecord(w, h, 40, set, 200, GadgetWorld::kFont, 50);
  // The return value is the number of bytes consumed, here one button record of 49.
  ASSERT_EQ(root->createGadgets(1, w.data().data(), w.size(), 0, 0, 0), 49u);
  CVXFGadgetButton* b = static_cast<CVXFGadgetButton*>(root->getGadget(9));
  ASSERT_NE(b, nullptr);
  EXPECT_STREQ(b->getText(), "GO");
  // 50 percent of the root's 600. The text needs less than that, so the final width is the same.
  EXPECT_EQ(b->m_origWidth, 300);
  EXPECT_EQ(b->m_w, 300);
  EXPECT_EQ(b->m_normalAlpha, 200);
  EXPECT_EQ(b->m_focusable, 1);
  b->replaceTokenAndMeasure("GO", "WAIT");
  EXPECT_STREQ(b->getText(), "WAIT");
  // On a button the value is a string id. No string 41 exists, so the old text goes too.
  b->setValue(41);
  EXPECT_EQ(b->getText(), nullptr) << "a missing string sets no text";
  world.app.m_graphics->markAllDirty();
  root->render(255);
}

}  // namespace
