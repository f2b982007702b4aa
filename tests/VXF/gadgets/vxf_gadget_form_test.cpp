// Gadgets as a loaded form has them: the records after the form resource
// become gadgets at the client rect, the focus goes where the resource says,
// and a tap on a button reaches the form's control hook.
#include <gtest/gtest.h>

#include "KOR/vx_byte_writer.h"
#include "VXF/vxf_form.h"
#include "VXF/vxf_form_handler.h"
#include "VXF/gadgets/vxf_gadget_button.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "support/vx_test_resource_source.h"
#include "support/vxf_form_fixtures.h"
#include "support/vxf_gadget_test_support.h"

namespace {

TEST(GadgetFormTest, ALoadedFormHasItsGadgetsAndHearsThem) {
  VXTestFormWorld world;
  VXTestFormFields desc;
  desc.gadgetCount = 2;
  desc.focusId = 31;
  std::vector<UInt8> bytes = vxTestFormResource(desc);
  VXByteWriter w;
  GadgetHeader h;
  h.id = 30;
  h.hFlags = 0x40;  // 10 % across, 0 down
  h.hValue = 10;
  writeLabelRecord(w, h, 0xFFFF, 100, 20, 0xFFFF);
  h.id = 31;
  h.hFlags = 0x80;  // right of the label, 4 pixels on
  h.hAnchor = 30;
  h.hValue = 0;
  const UInt16 none[3] = {0xFFFF, 0xFFFF, 0xFFFF};
  writeButtonRecord(w, h, 0xFFFF, none, 255, 0xFFFF, 0xFFFF);
  bytes.insert(bytes.end(), w.data().begin(), w.data().end());
  world.source->put(vxFourCC("vFRM"), 2000, bytes);

  VXTestForm* form = new VXTestForm("f");
  ASSERT_EQ(world.open(2000, form), vxErrNone);
  CVXFGadgetHandler* root = form->m_gadgetHandler;
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->m_listener, form);
  const VXRect client = form->m_clientRect;
  VXRect label = {{0, 0}, {0, 0}};
  VXRect button = {{0, 0}, {0, 0}};
  form->getGadgetRect(30, &label);
  form->getGadgetRect(31, &button);
  EXPECT_EQ(label.topLeft.x, client.extent.x / 10);
  EXPECT_EQ(button.topLeft.x, label.topLeft.x) << "a label without text has its width from the record";
  EXPECT_EQ(root->getFocusedId(), 31);

  VXTestForm::log.clear();
  const Int16 x = Int16(client.topLeft.x + button.topLeft.x);
  const Int16 y = Int16(client.topLeft.y + button.topLeft.y);
  form->handlePen(vxPenDown, x, y, 0);
  form->handlePen(vxPenUp, x, y, 0);
  bool heard = false;
  for (const std::string& line : VXTestForm::log) heard = heard || line == "f control 31 1";
  EXPECT_TRUE(heard);
}

}  // namespace
