// Graphics take their size from their image unless told otherwise.
#include "VXF/gadgets/vxf_gadget_graphic.h"

#include <gtest/gtest.h>

#include "VXF/gadgets/vxf_gadget_handler.h"
#include "support/vxf_gadget_test_support.h"

namespace {

// Covers where a graphic's size comes from: its image, or width and height entries in its record.
// add() builds one from parameters with no fixed size, so the size follows the image, and a later
// setValue() swaps the image, resizes the gadget and places it again from its anchor. Images 500
// (10 by 10) and 501 (30 by 20) differ in both directions, so a stale width or height shows.
class GraphicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.addBlob(500, 10, 10);
    world.addBlob(501, 30, 20);
    root = world.makeRoot(0, 0, 600, 400);
  }
  CVXFGadgetGraphic* add(UInt16 image, UInt32 alignment, Int16 x) {
    CVXFGadgetGraphic* g = new CVXFGadgetGraphic(root);
    VXFGadgetParams p = vxfMakeGadgetParams(0, 0, 127);
    p.id = 3;
    p.alignment = alignment;
    p.hAnchor.position = x;
    // The last two fields are width and height; 0xFFFF leaves them to the image.
    p.typeFields.graphic = VXFGraphicFields{image, 255, 0xFFFF, 0xFFFF};
    EXPECT_EQ(root->addGadget(&p, g), vxErrNone);
    return g;
  }
  GadgetWorld world;
  CVXFGadgetHandler* root = nullptr;
};

TEST_F(GraphicTest, ANewImageResizesAndReplacesIt) {
  CVXFGadgetGraphic* g = add(500, 1, 100);
  EXPECT_EQ(g->m_w, 10);
  // Alignment 1 centres on the anchor: 100 - 10 / 2 = 95. With the 30-pixel image the same anchor
  // gives 100 - 15 = 85.
  EXPECT_EQ(g->m_x, 95);
  g->setValue(501);
  EXPECT_EQ(g->m_w, 30);
  EXPECT_EQ(g->m_h, 20);
  EXPECT_EQ(g->m_x, 85);
}

TEST_F(GraphicTest, WithoutAnImageTheSizeStays) {
  CVXFGadgetGraphic* g = add(500, 0, 0);
  // 0xFFFF means no image, so there is nothing to measure and the old 10 by 10 remains.
  g->setValue(0xFFFF);
  g->layout();
  EXPECT_EQ(g->m_w, 10);
  EXPECT_EQ(g->m_h, 10);
}

TEST_F(GraphicTest, TextChangesNothing) {
  CVXFGadgetGraphic* g = add(500, 0, 200);
  world.clearDirty();
  g->setText("ignored");
  EXPECT_EQ(g->getText(), nullptr);
  EXPECT_FALSE(world.isDirty(0, 0, 1024, 768));
  g->setValue(501);
  // The area checked is that of the new image at x = 200, not the smaller old one.
  EXPECT_TRUE(world.isDirty(200, 0, 30, 20));
}

TEST_F(GraphicTest, RecordSizesAreTableEntries) {
  world.setLayoutValues({0, 64, 48});
  VXByteWriter w;
  GadgetHeader h;
  h.hFlags = 0x10;  // a size unit that a graphic ignores
  // Sizes 1 and 2 are table indices and give 64 and 48. Read as a percentage, 1 would have been 6
  // pixels of the root's 600.
  writeGraphicRecord(w, h, 500, 200, 1, 2);
  root->createGadgets(1, w.data().data(), w.size(), 0, 0, 0);
  CVXFGadgetGraphic* g = static_cast<CVXFGadgetGraphic*>(root->getGadget(1));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->m_w, 64);
  EXPECT_EQ(g->m_h, 48);
  EXPECT_EQ(g->m_imageAlpha, 200);
  EXPECT_EQ(g->m_fixedAlpha, 255);
  // A graphic made without a handler shows the constructor's defaults, which differ from what a
  // record sets: 128 here against 255 above.
  CVXFGadgetGraphic registered;
  EXPECT_EQ(registered.m_fixedAlpha, 128);
  EXPECT_STREQ(registered.name(), "gdtGrphc");
  EXPECT_EQ(registered.m_value, 0xFFFFu);
}

}  // namespace
