/*
 * These tests open forms built from resource bytes inside a fresh VXTestFormWorld and check how
 * flags, geometry, input and drawing turn out. Input and draw calls enter through the world's
 * handler, which passes them to the form's hooks. The hooks append lines to VXTestForm::log, and
 * the tests compare those lines in order. That log is static and shared by all forms, so a test
 * clears it just before the step it wants to observe. The two derived fixtures add an already
 * opened form with a pen helper, and a full redraw helper.
 */
#include "VXF/vxf_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "VXF/vxf_form_core_full_form.h"
#include "VXF/vxf_form_core_iform.h"
#include "VXF/vxf_form_core_standard.h"
#include "VXF/vxf_form_handler.h"
#include "VXF/vxf_graphics.h"
#include "game/app_layout_table.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "support/vx_test_resource_source.h"
#include "support/vxf_gadget_test_support.h"
#include "support/vxf_form_fixtures.h"

namespace {

using Log = std::vector<std::string>;

// Matches a whole line exactly, form name included, wherever it stands in the log; use it when the
// order or the other lines don't matter.
bool logged(const std::string& line) {
  return std::find(VXTestForm::log.begin(), VXTestForm::log.end(), line) != VXTestForm::log.end();
}

// The last two numbers are a width and a height, not a bottom-right corner. EXPECT is used rather
// than ASSERT, so one call reports each wrong coordinate, labelled with what.
void expectRect(const VXRect& r, Int16 x, Int16 y, Int16 w, Int16 h, const char* what) {
  EXPECT_EQ(r.topLeft.x, x) << what;
  EXPECT_EQ(r.topLeft.y, y) << what;
  EXPECT_EQ(r.extent.x, w) << what;
  EXPECT_EQ(r.extent.y, h) << what;
}

class FormTest : public ::testing::Test {
 protected:
  void SetUp() override { world.reset(new VXTestFormWorld()); }
  void TearDown() override { world.reset(); }

  // The resource must be registered under the id before open, which looks it up there. A failed
  // open is reported but doesn't stop the test, and the form is returned all the same. The name
  // becomes the prefix of the form's log lines.
  VXTestForm* openWith(const VXTestFormFields& fields, const char* name = "f", UInt16 id = 1000) {
    world->putForm(id, fields);
    VXTestForm* form = new VXTestForm(name);
    EXPECT_EQ(world->open(id, form), vxErrNone);
    return form;
  }

  std::unique_ptr<VXTestFormWorld> world;
};

TEST_F(FormTest, TheFlagsChooseTheCoreFirstTestFirst) {
  struct Case {
    UInt16 flags;
    const char* core;
    UInt8 fullScreen;
  };
  // 0x000F contains the bits of both 0x0007 and 0x000B, yet gives the iform core, so the iform
  // test has to come before the full form test. 0x000C and 0x0004 differ in bit 3 alone, and that
  // bit makes the standard core full screen.
  const Case cases[] = {
      {0x000F, "iform", 0}, {0x0007, "iform", 0},    {0x000B, "full", 0},
      {0x000C, "standard", 1}, {0x0004, "standard", 0}, {0xA000, "standard", 0},
  };
  UInt16 id = 1000;
  for (const Case& c : cases) {
    VXTestFormFields fields;
    fields.flags = c.flags;
    // Core data goes in when flags bit 0 is set: 45 bytes for the iform core and 8 for the full
    // form core.
    if (c.flags & 1) fields.coreData.assign(c.core == std::string("iform") ? 45 : 8, 0);
    // The forms of earlier cases stay open in the same world, so each case takes an id of its own.
    VXTestForm* form = openWith(fields, "f", id++);
    CVXFFormCore* core = form->m_core;
    if (std::string(c.core) == "iform") {
      EXPECT_NE(dynamic_cast<CVXFFormCoreIForm*>(core), nullptr) << c.flags;
    } else if (std::string(c.core) == "full") {
      EXPECT_NE(dynamic_cast<CVXFFormCoreFullForm*>(core), nullptr) << c.flags;
    } else {
      CVXFFormCoreStandard* standard = dynamic_cast<CVXFFormCoreStandard*>(core);
      // Fatal, because the next line dereferences the pointer.
      ASSERT_NE(standard, nullptr) << c.flags;
      EXPECT_EQ(standard->m_fullScreen, c.fullScreen) << c.flags;
    }
  }
}

TEST_F(FormTest, ResourceFieldsLandInTheForm) {
  // Padding index 2 selects the third entry, 7. The entries before it are 0, so a wrong index
  // would show.
  const Int16 values[] = {0, 0, 7};
  const LayoutTable table = {values, 3};
  vxfSetLayoutTable(&table);
  VXTestFormFields fields;
  fields.frameAlpha = 200;
  fields.titleAlpha = 0;
  fields.bodyAlpha = 90;
  fields.body[0] = 10;
  fields.body[1] = 20;
  fields.body[2] = 30;
  fields.focus[0] = 255;
  fields.paddingIndex = 2;
  world->putString(300, "Settings");
  fields.titleStringId = 300;
  VXTestForm* form = openWith(fields);
  EXPECT_EQ(form->m_frameAlpha, 200);
  EXPECT_EQ(form->m_titleAlpha, 0) << "title bar and frame alphas are independent";
  EXPECT_EQ(form->m_bodyAlpha, 90);
  EXPECT_EQ(form->m_bodyColour.index, 255);
  EXPECT_EQ(form->m_bodyColour.b, 30);
  // A red of 255 keeps its top five bits, 31, and 31 << 11 is 0xF800.
  EXPECT_EQ(form->m_focusColour, 0xF800);
  EXPECT_EQ(form->m_gadgetPadding, 7) << "with flags bit 0 clear the padding index follows the flags";
  EXPECT_STREQ(form->getTitle(), "Settings");
  EXPECT_EQ(form->m_menuId, 0xFFFF);
  EXPECT_EQ(form->m_menuHandler, nullptr) << "no menu in the resource, no menu handler";
}

TEST_F(FormTest, CoreDataTheCoreDidNotUseGoesWithTheLoadEvent) {
  VXTestFormFields fields;
  fields.flags = 0x000B;
  // The full form core uses eight bytes, with 16-bit values high byte first: 01 02 is image
  // 0x0102, 200 its alpha, then FF FF, which no check looks at, 00 09 is image 9 and 77 its alpha.
  // AB CD are left over and reach the form through loadedData.
  fields.coreData = {0x01, 0x02, 200, 0xFF, 0xFF, 0x00, 0x09, 77, 0xAB, 0xCD};
  VXTestForm* form = openWith(fields);
  CVXFFormCoreFullForm* core = dynamic_cast<CVXFFormCoreFullForm*>(form->m_core);
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(core->m_titleBarImage, 0x0102);
  EXPECT_EQ(core->m_titleBarAlpha, 200);
  EXPECT_EQ(core->m_bottomBarImage, 9);
  EXPECT_EQ(core->m_bottomBarAlpha, 77);
  EXPECT_EQ(form->loadedData, (std::vector<UInt8>{0xAB, 0xCD}));
}

TEST_F(FormTest, AResourceCutShortIsNotLoaded) {
  std::vector<UInt8> whole = vxTestFormResource(VXTestFormFields());
  VXTestFormFields withCore;
  withCore.flags = 0x000B;
  withCore.coreData.assign(8, 0);
  std::vector<UInt8> core = vxTestFormResource(withCore);
  core.resize(0x2d + 2 + 4);  // the length says 8 bytes, 4 are there
  // In order: no bytes at all, 0x2c bytes, which is one short of the 0x2d that precede the core
  // data length, a plain resource without its last byte, and core data cut in its middle.
  const std::vector<std::vector<UInt8>> bad = {
      {}, std::vector<UInt8>(whole.begin(), whole.begin() + 0x2c), std::vector<UInt8>(whole.begin(), whole.end() - 1),
      core};
  // Each bad resource is tried twice: the parser itself reports a short stream, while opening it
  // through the world reports vxErrNotFound.
  for (size_t i = 0; i < bad.size(); ++i) {
    VXFFormResource parsed;
    EXPECT_EQ(vxfParseFormResource(bad[i].data(), UInt32(bad[i].size()), &parsed), vxErrStreamShort) << i;
    world->source->put(vxFourCC("vFRM"), UInt16(2000 + i), bad[i]);
    EXPECT_EQ(world->open(UInt16(2000 + i), new VXTestForm()), vxErrNotFound) << i;
  }
  // A failed open must not leave a half-loaded form with the handler.
  EXPECT_EQ(world->handler()->formCount(), 0u);
}

TEST_F(FormTest, AStandardFormWithoutFrameOrTitleIsOneRectCentredOnTheScreen) {
  // Half of a 1024 x 768 screen is 512 x 384, and centring gives (1024 - 512) / 2 = 256 and (768 -
  // 384) / 2 = 192. With no frame or title to add, the three rects coincide.
  VXTestForm* form = openWith(VXTestFormFields());
  expectRect(form->m_clientRect, 256, 192, 512, 384, "client");
  expectRect(form->m_bodyRect, 256, 192, 512, 384, "body");
  expectRect(form->m_formRect, 256, 192, 512, 384, "form");
}

TEST_F(FormTest, MovesAreKeptOnTheScreenOnlyWhenAsked) {
  VXTestFormFields fields;
  // That is 1536 pixels, which plain centring would put at (1024 - 1536) / 2 = -256.
  fields.width = 150;  // 150 % of the screen
  VXTestForm* form = openWith(fields);
  EXPECT_EQ(form->m_formRect.topLeft.x, 0) << "a form wider than the screen ends at 0";
  // The third argument asks for the form to be kept on the screen: with 1 the move to -40 is
  // undone, with 0 below it stands.
  form->moveBy(-40, 0, 1);
  EXPECT_EQ(form->m_formRect.topLeft.x, 0);
  form->moveBy(-40, 10, 0);
  EXPECT_EQ(form->m_formRect.topLeft.x, -40);
  EXPECT_EQ(form->m_clientRect.topLeft.x, -40) << "every rect moves with the form";
}

TEST_F(FormTest, DeactivationsCountUpTo255) {
  VXTestForm* form = openWith(VXTestFormFields());
  // One call more than the counter holds. It stops at 255 instead of wrapping to 0, which would
  // make the form active again.
  for (int i = 0; i < 256; ++i) form->deactivate();
  EXPECT_EQ(form->m_inactiveCount, 255) << "the 256th deactivation is lost";
  // 255 - 254 leaves a count of 1, so the form is still inactive. The next activation reaches 0
  // and sends event 2; one more must neither go below 0 nor wrap.
  for (int i = 0; i < 254; ++i) form->activate();
  EXPECT_FALSE(form->isActive());
  VXTestForm::log.clear();
  form->activate();
  EXPECT_TRUE(form->isActive());
  EXPECT_EQ(VXTestForm::log, (Log{"f event 2"}));
  form->activate();
  EXPECT_EQ(form->m_inactiveCount, 0);
}

TEST_F(FormTest, AspectPercentConvertsIntoScreenWidthPercent) {
  VXTestForm* form = openWith(VXTestFormFields());
  EXPECT_EQ(form->aspectPercentX(50, 4, 3), 50) << "a 4:3 area fills a 1024 x 768 screen";
  EXPECT_EQ(form->aspectPercentX(37, 4, 3), 37);
  EXPECT_EQ(form->aspectPercentX(50, 1, 1), 50);
  // A square area on a 1024 x 768 screen is 768 wide with margins of 128. Its 0 % lies at 128 /
  // 1024 = 12.5 %, cut to 12, and its 100 % at 896 / 1024 = 87.5 %, cut to 87.
  EXPECT_EQ(form->aspectPercentX(0, 1, 1), 12) << "the left margin of a square area";
  EXPECT_EQ(form->aspectPercentX(100, 1, 1), 87);
}

class FormInputTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    form = openWith(VXTestFormFields());
    // Opening a form may log lines of its own; they are dropped so that tests can compare the
    // whole log.
    VXTestForm::log.clear();
  }
  Int16 pen(UInt32 type, Int16 x, Int16 y, UInt32 finger = 0) {
    return world->handler()->handlePen(type, x, y, finger);
  }
  VXTestForm* form = nullptr;
};

TEST_F(FormInputTest, PensGoToThePreHookThenTheClientHookRelativeToTheClient) {
  form->penResult = vxfHandled;
  // The client starts at (256, 192), so this point is logged as 512 384, one past the last pixel
  // of a 512 x 384 area, and still counts as inside.
  EXPECT_EQ(pen(vxPenDown, 256 + 512, 192 + 384), vxfHandled) << "the bottom-right edge is inside";
  EXPECT_EQ(VXTestForm::log, (Log{"f penPre 1 512 384", "f pen 1 512 384"}));
  VXTestForm::log.clear();
  form->penPreResult = vxfHandled;
  EXPECT_EQ(pen(vxPenMove, 300, 300), vxfHandled);
  EXPECT_EQ(VXTestForm::log, (Log{"f penPre 2 44 108"})) << "a handled pre-hook ends the way";
}

TEST_F(FormInputTest, APenDownOutsideTheClientThatNothingTakesIsAFormEvent) {
  EXPECT_EQ(pen(vxPenDown, 10, 10), vxfNotHandled);
  EXPECT_EQ(pen(vxPenMove, 10, 10), vxfNotHandled);
  EXPECT_EQ(pen(vxPenUp, 10, 10), vxfNotHandled);
  // 10 - 256 = -246 and 10 - 192 = -182. The pre-hook sees all three pens, the client hook none,
  // and the press alone becomes event 10.
  EXPECT_EQ(VXTestForm::log, (Log{"f penPre 1 -246 -182", "f event 10", "f penPre 2 -246 -182", "f penPre 0 -246 -182"}));
}

TEST_F(FormInputTest, ASecondaryTouchReachesOnlyThePreHookAndNeverDrags) {
  // The client hook would take a pen if it got one, so the vxfNotHandled results below show that
  // it isn't asked.
  form->penResult = vxfHandled;
  const Int16 x = form->m_titleBarRect.topLeft.x;
  const Int16 y = form->m_titleBarRect.topLeft.y;
  // The top bit of the finger number marks a secondary touch. This one lands where a primary press
  // would start a drag.
  EXPECT_EQ(pen(vxPenDown, x, y, 0x80000001u), vxfNotHandled);
  EXPECT_EQ(pen(vxPenDown, 400, 400, 0x80000002u), vxfNotHandled);
  EXPECT_EQ(form->m_dragging, 0);
  EXPECT_EQ(VXTestForm::log, (Log{"f penPre 1 0 0", "f penPre 1 144 208"}));
}

TEST_F(FormInputTest, TheTitleBarDragsTheFormUnlessTheFlagForbidsIt) {
  const Int16 x = form->m_formRect.topLeft.x;
  const Int16 y = form->m_formRect.topLeft.y;
  EXPECT_EQ(pen(vxPenDown, x, y), vxfHandled);
  EXPECT_EQ(form->m_dragging, 1);
  EXPECT_EQ(pen(vxPenMove, Int16(x + 10), Int16(y + 5)), vxfHandled);
  // The release moves the form too: the last move was at x + 10, but the form ends at x + 30.
  EXPECT_EQ(pen(vxPenUp, Int16(x + 30), Int16(y + 5)), vxfHandled);
  EXPECT_EQ(form->m_dragging, 0);
  EXPECT_EQ(form->m_formRect.topLeft.x, x + 30);
  EXPECT_EQ(form->m_clientRect.topLeft.y, y + 5);
  EXPECT_TRUE(VXTestForm::log.empty()) << "a drag takes every pen from the hooks";

  VXTestFormFields fields;
  // These flags have bit 1 set, and the press on the same corner now goes to the pre-hook instead
  // of starting a drag.
  fields.flags = 0xA002;
  VXTestForm* fixed = openWith(fields, "g", 1001);
  VXTestForm::log.clear();
  EXPECT_EQ(pen(vxPenDown, fixed->m_formRect.topLeft.x, fixed->m_formRect.topLeft.y), vxfNotHandled);
  EXPECT_EQ(fixed->m_dragging, 0);
  EXPECT_TRUE(logged("g penPre 1 0 0"));
}

TEST_F(FormInputTest, TheMenuKeyWithoutAMenuIsSwallowed) {
  EXPECT_EQ(world->handler()->handleKey(vxKeyMenu, 0, 0), vxfHandled);
  EXPECT_TRUE(VXTestForm::log.empty());
  form->keyResult = vxfHandled;
  EXPECT_EQ(world->handler()->handleKey('a', 3, 1), vxfHandled);
  // 97 is the code of 'a' and nav shows the third argument; the 3 isn't logged.
  EXPECT_EQ(VXTestForm::log, (Log{"f key 97 nav 1"}));
}

TEST_F(FormInputTest, TheBackKeyClosesTheFormOrQuitsTheApplication) {
  // The key reports vxfNotHandled in both modes although it has acted, so the result can't tell
  // whether something happened.
  EXPECT_EQ(world->handler()->handleKey(vxKeyBack, 0, 0), vxfNotHandled);
  EXPECT_EQ(world->app->m_quitRequested, 1);
  EXPECT_EQ(form->m_closing, 0);
  world->app->m_quitRequested = 0;
  world->app->m_backClosesForm = 1;
  EXPECT_EQ(world->handler()->handleKey(vxKeyBack, 0, 0), vxfNotHandled);
  EXPECT_EQ(form->m_closing, 1);
  EXPECT_EQ(world->app->m_quitRequested, 0);
  // Closing has two steps: the key just marks the form, and the next update takes it out of the
  // handler. The form pointer isn't used after this.
  world->handler()->update();
  EXPECT_EQ(world->handler()->formCount(), 0u);
}

TEST_F(FormTest, GadgetsFromTheResourceTakeOnlyTheKeysTheFormLeaves) {
  VXByteWriter w;
  GadgetHeader h;
  h.id = 9;
  const UInt16 set[3] = {0xFFFF, 0xFFFF, 0xFFFF};
  writeButtonRecord(w, h, 0xFFFF, set, 255, 0xFFFF, 0);
  VXTestFormFields fields;
  fields.gadgetCount = 1;
  fields.gadgetRecords = w.take();
  // Matches the id of the gadget record, so the button has the focus as soon as the form is open
  // and receives keys without a pen press first.
  fields.focusId = 9;
  VXTestForm* form = openWith(fields);
  ASSERT_NE(form->getGadget(9), nullptr);
  EXPECT_EQ(form->m_gadgetHandler->getFocusedId(), 9);
  form->keyResult = vxfHandled;
  VXTestForm::log.clear();
  EXPECT_EQ(world->handler()->handleKey(vxKeyEnter, 0, 1), vxfHandled);
  EXPECT_EQ(VXTestForm::log, (Log{"f key 13 nav 1"})) << "a key the form takes never reaches its gadgets";
  form->keyResult = vxfNotHandled;
  VXTestForm::log.clear();
  world->handler()->handleKey(vxKeyEnter, 0, 1);
  // The form is asked first and declines; the focused button then takes Enter and reports back to
  // the form as control 9.
  EXPECT_EQ(VXTestForm::log, (Log{"f key 13 nav 1", "f control 9 1"}));
  EXPECT_EQ(form->setGadgetBounds(9, 1, 2, 30, 40), vxfHandled);
  EXPECT_EQ(form->setGadgetBounds(10, 1, 2, 30, 40), vxfNotHandled);
  VXRect r;
  form->getGadgetRect(9, &r);
  EXPECT_EQ(r.extent.x, 30);
  // Starting from an empty grid, the cell tested below can be dirty only through
  // markClientRectDirty.
  world->app->m_graphics->clearDirtyGrid();
  const VXRect corner = {{0, 0}, {1, 1}};
  form->markClientRectDirty(&corner);
  const UInt16 column = world->app->m_graphics->cellX(form->m_clientRect.topLeft.x);
  const UInt16 row = world->app->m_graphics->cellY(form->m_clientRect.topLeft.y);
  EXPECT_NE(world->app->m_graphics->dirtyGrid().dirtyRow(row) & (1u << column), 0u)
      << "client rects are moved by the client origin";
}

class FormDrawTest : public FormTest {
 protected:
  // Marks the whole screen dirty first, so that a form missing from the log was left out for being
  // hidden, closing or dragged, not for having nothing to redraw.
  void draw() {
    VXTestForm::log.clear();
    world->app->m_graphics->markAllDirty();
    world->handler()->draw();
  }
};

TEST_F(FormDrawTest, AFormHiddenByAnOpaqueFullScreenFormIsNotDrawn) {
  openWith(VXTestFormFields(), "a", 1000);
  VXTestFormFields full;
  full.flags = 0x000C;
  openWith(full, "b", 1001);
  VXTestFormFields glass;
  glass.bodyAlpha = 128;
  openWith(glass, "c", 1002);
  draw();
  // Event 4 runs from the top form down and still reaches the hidden a. Backgrounds run from the
  // bottom up, starting at b, the topmost form that is opaque and full screen; c is translucent
  // and hides nothing.
  EXPECT_EQ(VXTestForm::log, (Log{"c event 4", "b event 4", "a event 4", "b drawBackground", "c drawBackground"}));
}

TEST_F(FormDrawTest, TranslucentClosingAndDraggedFormsHideNothing) {
  openWith(VXTestFormFields(), "a", 1000);
  VXTestFormFields full;
  full.flags = 0x000C;
  VXTestForm* b = openWith(full, "b", 1001);
  b->m_bodyAlpha = 200;
  draw();
  EXPECT_TRUE(logged("a drawBackground")) << "translucent";
  // Each cause is undone before the next is set, so that one alone can explain why a is drawn.
  b->m_bodyAlpha = 255;
  b->m_dragging = 1;
  draw();
  EXPECT_TRUE(logged("a drawBackground")) << "dragged";
  EXPECT_FALSE(logged("b event 4"));
  EXPECT_FALSE(logged("b drawBackground")) << "a dragged form draws its outline only";
  b->m_dragging = 0;
  b->m_closing = 1;
  draw();
  // A closing form gets neither event 4 nor a background, though it is still in the handler.
  EXPECT_EQ(VXTestForm::log, (Log{"a event 4", "a drawBackground"}));
}

}  // namespace
