// Dividers span their handler.
#include "VXF/gadgets/vxf_gadget_divider.h"

#include <gtest/gtest.h>

#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/vxf_graphics.h"
#include "support/vxf_gadget_test_support.h"

namespace {

// Shows that a divider takes its width from its handler and its height from its images, both as a
// record in the root and as a gadget added to a nested scrolled pane. The pane is half of the
// root, 300 wide, and is scrolled sideways before the inner divider is laid out, so the divider
// must make up for the offset to stay at the pane's left edge. At the end value and text are set
// after the dirty area is cleared, to show that neither causes a redraw.
TEST(DividerTest, ItSpansItsHandlerHoweverThatIsScrolled) {
  GadgetWorld world;
  world.addBlob(800, 6, 4);
  world.addBlob(801, 5, 4);
  world.addBlob(802, 6, 4);
  CVXFGadgetHandler* root = world.makeRoot(20, 10, 600, 400);
  VXByteWriter w;
  GadgetHeader h;
  h.id = 50;
  h.hValue = 0xFFF3;
  h.vValue = 0xFFF3;
  h.hFlags = 0x10;  // nested size in percent
  h.vFlags = 0x10;
  // 50 percent of 600 by 400 makes a pane of 300 by 200 with no children in its record.
  writeHandlerRecord(w, h, 50, 50, 0);
  h.id = 51;
  writeDividerRecord(w, h, 800, 801, 802, 128);
  root->createGadgets(2, w.data().data(), w.size(), 0, 0, 0);
  CVXFGadgetDivider* top = static_cast<CVXFGadgetDivider*>(root->getGadget(51));
  ASSERT_NE(top, nullptr);
  CVXFGadgetHandler* pane = static_cast<CVXFGadgetHandler*>(root->getNodeAt(0)->gadget);
  EXPECT_EQ(top->m_w, 600) << "the root's width";
  EXPECT_EQ(top->m_h, 4);

  // The third argument 0 chooses sideways scrolling, the direction that could pull the divider off
  // the left edge.
  pane->setScrolling(1, 0, 0, 20, 1);
  VXFGadgetParams params = vxfMakeGadgetParams(0, 0, 127);
  params.id = 61;
  params.vAnchor.position = 30;
  params.typeFields.divider = VXFDividerFields{800, 801, 802, 255};
  CVXFGadgetDivider* inner = new CVXFGadgetDivider(pane);
  ASSERT_EQ(pane->addGadget(&params, inner), vxErrNone);
  // Moves the content 40 pixels left. Without a correction in layout() the divider would start 40
  // pixels outside the pane.
  pane->scrollBy(-40, 0);
  inner->layout();
  VXRect r;
  inner->getAbsoluteRect(&r);
  VXRect paneRect;
  pane->getAbsoluteRect(&paneRect, 1);
  EXPECT_EQ(r.topLeft.x, paneRect.topLeft.x) << "at the nested handler's left edge";
  EXPECT_EQ(r.extent.x, 300);

  // Adding and scrolling may have marked areas, so the slate is wiped before the two calls under
  // test.
  world.clearDirty();
  inner->setValue(5);
  inner->setText("x");
  EXPECT_FALSE(world.isDirty(0, 0, 1024, 768));
  world.app.m_graphics->markAllDirty();
  root->render(255);
}

}  // namespace
