/*
 * Checks how the item-strip and full-form cores parse their binary data and how an item strip
 * turns pen events into a control event. The parsing test calls readCoreData directly on cores
 * with a bare owner form. The others open a form in a VXTestFormWorld, and the pen test sends
 * events through its handler, then reads VXTestForm::log, a static list shared by the test forms
 * that has to be emptied before exact comparisons.
 */
#include "VXF/vxf_form_core_iform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "VXF/vxf_form_core_full_form.h"
#include "VXF/vxf_form_handler.h"
#include "support/vxf_form_fixtures.h"

namespace {

using Log = std::vector<std::string>;

// Item-strip core data: no title bar image, item 0 enabled with id 41,
// item 1 as given; no texts or images.
std::vector<UInt8> iformData(UInt8 secondEnabled) {
  std::vector<UInt8> data = {0xFF, 0xFF, 0, 0xFF, 0xFF};
  data.reserve(data.size() + 2 * 20);
  for (int item = 0; item < 2; ++item) {
    const UInt8 enabled = item == 0 ? 1 : secondEnabled;
    // The id is stored high byte first, so 0, 41 reads as 41 and the next record gives 42. The
    // casts are needed because a computed int may not narrow inside braces.
    const UInt8 record[20] = {enabled, 0, UInt8(41 + item), 0xFF, 0xFF, 0xFF, 0xFF, 255, 0xFF, 0xFF, 0xFF, 0xFF,
                              0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    data.insert(data.end(), record, record + 20);
  }
  return data;
}

class FormCoreTest : public ::testing::Test {
 protected:
  void SetUp() override { world.reset(new VXTestFormWorld()); }
  void TearDown() override { world.reset(); }
  // Opens the strip with item 1 disabled. The log is emptied after opening, so a test sees just
  // what its own pens cause.
  VXTestForm* openItemStrip() {
    VXTestFormFields fields;
    fields.flags = 0x000F;
    fields.coreData = iformData(0);
    world->putForm(1000, fields);
    VXTestForm* form = new VXTestForm("f");
    EXPECT_EQ(world->open(1000, form), vxErrNone);
    VXTestForm::log.clear();
    return form;
  }
  Int16 pen(UInt32 type, Int16 x, Int16 y) { return world->handler()->handlePen(type, x, y, 0); }
  std::unique_ptr<VXTestFormWorld> world;
};

TEST_F(FormCoreTest, ItemStripDataIsReadWhole) {
  std::vector<UInt8> data = iformData(2);
  CVXFForm owner;
  CVXFFormCoreIForm core(&owner);
  // 5 header bytes plus 2 records of 20 make the 45 bytes reported as read; 44 is one short and
  // gives 0.
  EXPECT_EQ(core.readCoreData(UInt16(data.size()), data.data()), 45);
  EXPECT_EQ(core.m_items[0].m_enabled, 1);
  EXPECT_EQ(core.m_items[0].m_id, 41);
  EXPECT_EQ(core.m_items[1].m_enabled, 0) << "only a byte of exactly 1 enables";
  EXPECT_EQ(core.m_items[1].m_id, 42);
  EXPECT_EQ(core.readCoreData(44, data.data()), 0) << "a block too short for the core is not read";
  // The refused read also resets what the earlier one filled in, so item 0 goes from enabled back
  // to 0 instead of keeping stale values.
  EXPECT_EQ(core.m_items[0].m_enabled, 0);
  CVXFFormCoreFullForm full(&owner);
  EXPECT_EQ(full.readCoreData(7, data.data()), 0);
  EXPECT_EQ(full.m_titleBarImage, 0xFFFF);
}

TEST_F(FormCoreTest, AnItemPostsItsIdOnlyWhenReleasedWhereItWasPressed) {
  VXTestForm* form = openItemStrip();
  CVXFFormCoreIForm* core = static_cast<CVXFFormCoreIForm*>(form->m_core);
  const Int16 x = core->m_items[0].m_rect.topLeft.x;
  const Int16 y = core->m_items[0].m_rect.topLeft.y;
  EXPECT_EQ(pen(vxPenDown, x, y), vxfHandled);
  EXPECT_EQ(core->m_items[0].m_pressed, 1);
  // Leaving the rectangle drops the press for good, so the later release at the starting point
  // finds nothing pressed and posts no control event.
  EXPECT_EQ(pen(vxPenMove, 500, 500), vxfHandled) << "a pressed item takes moves anywhere";
  EXPECT_EQ(core->m_items[0].m_pressed, 0);
  EXPECT_EQ(pen(vxPenMove, x, y), vxfNotHandled) << "moving back does not press again";
  EXPECT_EQ(pen(vxPenUp, x, y), vxfNotHandled);
  EXPECT_EQ(std::count(VXTestForm::log.begin(), VXTestForm::log.end(), "f control 41 1"), 0);

  VXTestForm::log.clear();
  EXPECT_EQ(pen(vxPenDown, x, y), vxfHandled);
  EXPECT_EQ(pen(vxPenUp, x, y), vxfHandled);
  EXPECT_EQ(VXTestForm::log, (Log{"f control 41 1"})) << "the hooks never saw the press";
  EXPECT_EQ(core->m_items[0].m_pressed, 0);
}

TEST_F(FormCoreTest, FullScreenCoresCoverTheScreen) {
  VXTestForm* form = openItemStrip();
  EXPECT_EQ(form->m_formRect.extent.x, 1024);
  EXPECT_EQ(form->m_formRect.extent.y, 768);
  EXPECT_EQ(form->m_clientRect.topLeft.y, 0) << "no title bar image, no title bar";
}

}  // namespace
