// The gadget handler through what a form sees: gadgets made from records
// land where their anchors put them, pens and keys reach the right gadget,
// the focus moves along links, drags scroll, and the state survives a save.
#include "VXF/gadgets/vxf_gadget_handler.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "KOR/vx_byte_reader.h"
#include "KOR/vx_data_node.h"
#include "VXF/gadgets/vxf_gadget_button.h"
#include "VXF/gadgets/vxf_gadget_graphic.h"
#include "VXF/vxf_font_manager.h"
#include "VXF/vxf_state_stream.h"
#include "support/vx_allocation_failure.h"
#include "support/vxf_gadget_test_support.h"

namespace {

// A gadget that records what reaches it and answers as told.
class ProbeGadget : public CVXFGadget {
 public:
  // The position goes into the anchors rather than m_x and m_y, so a probe is in place only after
  // a layout. The size is set directly and stays.
  ProbeGadget(UInt16 id, Int16 x, Int16 y, Int16 w, Int16 h, std::vector<std::string>* log = nullptr)
      : m_log(log) {
    m_id = id;
    m_hAnchor.position = x;
    m_vAnchor.position = y;
    m_w = w;
    m_h = h;
    m_focusable = 1;
  }
  void draw(const VXRect&, UInt8) override {}
  CVXFGadget* getGadget() override { return this; }
  void layout() override {
    CVXFGadget::layout();
    placeByAlignment();
  }
  // Logs "id:pen<action>@x,y" before answering, so a declined pen leaves a trace too. Tests
  // compare these strings exactly; the coordinates are those the handler passes on, relative to
  // itself.
  VXFEventResult handlePen(UInt32 action, Int16 x, Int16 y) override {
    if (m_log) m_log->push_back(std::to_string(m_id) + ":pen" + std::to_string(action) + "@" + std::to_string(x) +
                                "," + std::to_string(y));
    return penResult;
  }
  VXFEventResult handleKey(UInt16 key, UInt8 nav) override {
    if (m_log) m_log->push_back(std::to_string(m_id) + ":key" + std::to_string(key) + "/" + std::to_string(nav));
    return keyResult;
  }
  // Probes decline by default, which lets an event travel on to the next gadget. A test sets these
  // to make one take it.
  VXFEventResult penResult = vxfNotHandled;
  VXFEventResult keyResult = vxfNotHandled;

 private:
  // Borrowed, may be null, and must outlive the probe.
  std::vector<std::string>* m_log;
};

// The gadget goes in without parameters and is then initialised and laid out by hand. Once added
// it belongs to the handler, and the returned pointer is valid until the gadget is removed.
ProbeGadget* addProbe(CVXFGadgetHandler* h, UInt16 id, Int16 x, Int16 y, Int16 w = 50, Int16 hgt = 20,
                      std::vector<std::string>* log = nullptr) {
  ProbeGadget* g = new ProbeGadget(id, x, y, w, hgt, log);
  VXFGadgetParams params = vxfMakeGadgetParams(0, 0, 127);
  EXPECT_EQ(h->addGadget(nullptr, g), vxErrNone);
  g->init(&params);
  g->layout();
  return g;
}

// Each test gets its own world, so images, layout values and form events do not carry over.
class GadgetHandlerTest : public ::testing::Test {
 protected:
  GadgetWorld world;
};

// ------------------------------------------------------------------ records

TEST_F(GadgetHandlerTest, RecordPositionsFollowUnitsAndSpecialValues) {
  world.addBlob(500, 10, 10);
  // Entries 1 and 2 are 40 and 25. The last case reads them as percentages: 25 % of 300 is 75 and
  // 40 % of 200 is 80.
  world.setLayoutValues({0, 40, 25});
  struct Case {
    UInt8 hFlags;
    UInt16 hValue;
    UInt8 vFlags;
    UInt16 vValue;
    Int16 x;
    Int16 y;
  } cases[] = {
      {0x00, 0xFFF1, 0x00, 0xFFF1, 150, 100},  // the middle of a 300 x 200 handler
      {0x00, 0xFFF2, 0x00, 0xFFF4, 300, 200},  // its far ends
      {0x00, 0xFFF3, 0x00, 0xFFF2, 0, 0},      // other special values are 0
      {0x60, 0xFFF1, 0x60, 0xFFF4, 150, 200},  // unit 0x60 knows them too
      {0x40, 50, 0x40, 25, 150, 50},           // percentages
      {0x40, 0xFFF1, 0x00, 1, Int16(300 * 65521 / 100), 40},  // a percentage, never special; a table entry
      {0x20, 2, 0x20, 1, 75, 80},              // table entries as percentages
  };
  for (const Case& c : cases) {
    CVXFGadgetHandler* root = world.makeRoot(0, 0, 300, 200);
    VXByteWriter w;
    GadgetHeader h;
    h.hFlags = c.hFlags;
    h.hValue = c.hValue;
    h.vFlags = c.vFlags;
    h.vValue = c.vValue;
    writeGraphicRecord(w, h, 500, 255, 0xFFFF, 0xFFFF);
    // Starts at a value other than success, so the check shows that createGadgets wrote it.
    VXStatus status = 1;
    EXPECT_EQ(root->createGadgets(1, w.data().data(), w.size(), 0, 0, 127, &status), 29u);
    EXPECT_EQ(status, vxErrNone);
    // Starts at -1, which no case expects, so a rect that was never filled in fails.
    VXRect r = {{-1, -1}, {0, 0}};
    root->getGadgetRect(1, &r);
    // In the sixth case 0xFFF1 is 65521 percent: 300 * 65521 / 100 = 196563, which wraps to -45 in
    // 16 bits.
    EXPECT_EQ(r.topLeft.x, c.x) << std::hex << int(c.hFlags) << " " << c.hValue;
    EXPECT_EQ(r.topLeft.y, c.y) << std::hex << int(c.vFlags) << " " << c.vValue;
  }
}

// -10 * 33 / 100 is -3.3 and must give -3; rounding down would give -4. A percentage needs no
// layout table, so null is passed for it.
TEST_F(GadgetHandlerTest, PercentOfANegativeExtentTruncatesTowardZero) {
  VXByteWriter w;
  GadgetHeader h;
  h.hFlags = 0x40;
  h.hValue = 33;
  writeGadgetHeader(w, h);
  VXByteReader reader(w.data().data(), w.size());
  VXFGadgetParams params = vxfMakeGadgetParams(0, 0, 0);
  ASSERT_TRUE(vxfReadGadgetHeader(reader, VXFRecordScale{-10, 0, nullptr}, &params));
  EXPECT_EQ(params.hAnchor.position, -3);
}

TEST_F(GadgetHandlerTest, HeaderDecodesAnchorsAlignmentAndLinks) {
  world.setLayoutValues({0, 0, 0, 17});
  VXByteWriter w;
  GadgetHeader h;
  h.id = 42;
  // The low bits of the flags become the anchor mode and the high ones the kind of value. For an
  // anchored axis the value ends up in offset instead of position.
  h.hFlags = 0x80 | 0x40 | 2;  // anchored, percent, right edge
  h.hAnchor = 7;
  h.hValue = 10;
  h.vFlags = 0x80 | 4;  // anchored, table entry, bottom edge
  h.vAnchor = 8;
  h.vValue = 3;
  h.alignment = 3;
  h.links[0] = 1;
  h.links[3] = 4;
  writeGadgetHeader(w, h);
  VXByteReader reader(w.data().data(), w.size());
  VXFGadgetParams p = vxfMakeGadgetParams(0, 0, 0);
  ASSERT_TRUE(vxfReadGadgetHeader(reader, VXFRecordScale{300, 200, vxfGetLayoutTable()}, &p));
  EXPECT_EQ(p.id, 42);
  EXPECT_EQ(p.hAnchor.anchored, 1);
  EXPECT_EQ(p.hAnchor.anchorId, 7);
  EXPECT_EQ(p.hAnchor.mode, 2);
  // 10 percent of the 300 given as the scale's width.
  EXPECT_EQ(p.hAnchor.offset, 30);
  EXPECT_EQ(p.vAnchor.anchorId, 8);
  EXPECT_EQ(p.vAnchor.mode, 4);
  // Entry 3 of the layout table, taken as pixels.
  EXPECT_EQ(p.vAnchor.offset, 17);
  EXPECT_EQ(p.alignment, 0u) << "alignment 3 becomes left";
  EXPECT_EQ(p.links[0], 1);
  EXPECT_EQ(p.links[3], 4);

  // A header has 22 bytes. One byte less must be refused rather than read past the end.
  VXByteReader shortReader(w.data().data(), 21);
  EXPECT_FALSE(vxfReadGadgetHeader(shortReader, VXFRecordScale{300, 200, nullptr}, &p));
}

TEST_F(GadgetHandlerTest, SizeFieldsFollowTheirUnits) {
  const std::vector<Int16> values = {0, 50, -20};
  // The table points into the vector, which therefore has to live as long as the table is used.
  LayoutTable table{values.data(), UInt16(values.size())};
  // "No size" comes before any unit: as a percentage 0xFFFF would become a meaningless large
  // number.
  EXPECT_EQ(vxfResolveGadgetSize(0xFFFF, 0x10, 300, &table, true), 0xFFFF);
  EXPECT_EQ(vxfResolveGadgetSize(20, 0x10, 300, &table, true), 60);
  // Entry 1 holds 50, used as a percentage of 300. The last argument is true for a width and false
  // for a height, and the two know different unit bits.
  EXPECT_EQ(vxfResolveGadgetSize(1, 0x11, 300, &table, true), 150);
  EXPECT_EQ(vxfResolveGadgetSize(1, 0x08, 300, &table, false), 150);
  EXPECT_EQ(vxfResolveGadgetSize(1, 0x01, 300, &table, false), 50) << "0x01 is no unit of a height";
  // The result is unsigned, so a negative table entry shows again only after the cast.
  EXPECT_EQ(Int16(vxfResolveGadgetSize(2, 0x00, 300, &table, false)), -20);
  EXPECT_EQ(vxfResolveGadgetSize(9, 0x00, 300, &table, false), 0) << "past the table reads 0";
}

TEST_F(GadgetHandlerTest, BadRecordsEndCreationWithAStatus) {
  world.addBlob(500, 10, 10);
  CVXFGadgetHandler* root = world.makeRoot(0, 0, 300, 200);
  {
    VXByteWriter w;
    GadgetHeader h;
    h.type = 0;
    writeGadgetHeader(w, h);
    // Padding after the header makes the unknown type the reason for the failure, not a lack of
    // bytes.
    w.zeros(20);
    VXStatus status = 0;
    // Nothing counts as consumed when the first record fails, and the second is not tried.
    EXPECT_EQ(root->createGadgets(2, w.data().data(), w.size(), 0, 0, 0, &status), 0u);
    EXPECT_EQ(status, vxErrNotFound);
    EXPECT_EQ(root->count(), 0);
  }
  {
    // The second record is cut short: the first stays, nothing is read past
    // the end.
    VXByteWriter w;
    GadgetHeader h;
    writeGraphicRecord(w, h, 500, 255, 0xFFFF, 0xFFFF);
    h.id = 2;
    writeGraphicRecord(w, h, 500, 255, 0xFFFF, 0xFFFF);
    std::vector<UInt8> bytes(w.data().begin(), w.data().end() - 1);
    VXStatus status = 0;
    // The count stops after the last complete record, so a caller can tell how far creation came.
    EXPECT_EQ(root->createGadgets(2, bytes.data(), UInt32(bytes.size()), 0, 0, 0, &status), 29u);
    EXPECT_EQ(status, vxErrStreamShort);
    EXPECT_NE(root->getGadget(1), nullptr);
    EXPECT_EQ(root->getGadget(2), nullptr);
  }
  VXStatus status = 0;
  // A count of zero succeeds without touching the null data.
  EXPECT_EQ(root->createGadgets(0, nullptr, 0, 0, 0, 0, &status), 0u);
  EXPECT_EQ(status, vxErrNone);
}

TEST_F(GadgetHandlerTest, NestedHandlerChildrenReferToItsContent) {
  world.addBlob(500, 10, 10);
  CVXFGadgetHandler* root = world.makeRoot(0, 0, 400, 300);
  VXByteWriter w;
  GadgetHeader h;
  h.id = 10;
  h.hFlags = 0x10;  // sizes in percent of the root
  h.vFlags = 0x10;
  // 50 by 33 percent of 400 by 300 gives a nested handler of 200 by 99. Its last argument
  // announces the two child records that follow it.
  writeHandlerRecord(w, h, 50, 33, 2);
  GadgetHeader child;
  child.id = 11;
  child.hFlags = 0x40;
  child.hValue = 50;
  writeGraphicRecord(w, child, 500, 255, 0xFFFF, 0xFFFF);
  child.id = 12;
  child.hFlags = 0x00;
  child.hValue = 0xFFF2;
  writeGraphicRecord(w, child, 500, 255, 0xFFFF, 0xFFFF);
  GadgetHeader after;
  after.id = 13;
  writeGraphicRecord(w, after, 500, 255, 0xFFFF, 0xFFFF);
  // The first argument counts the root's own gadgets, 2; the children are counted by their
  // handler's record. The bytes cover all four: 54 + 3 * 29 = 141.
  EXPECT_EQ(root->createGadgets(2, w.data().data(), w.size(), 0, 0, 0), 54u + 29u * 3);
  VXRect r;
  root->getGadgetRect(11, &r);
  EXPECT_EQ(r.topLeft.x, 100) << "half of the nested handler, not of the root";
  root->getGadgetRect(12, &r);
  // The far end of the nested handler's content.
  EXPECT_EQ(r.topLeft.x, 200);
  EXPECT_NE(root->getGadget(13), nullptr) << "the record after the children is found";
  EXPECT_EQ(root->getIndexOf(11), 0xFFFF) << "children live in the nested handler";
}

// ------------------------------------------------------------------ anchors

TEST_F(GadgetHandlerTest, ANestedHandlerThatCannotBeMadeStillPassesItsChildren) {
  world.addBlob(500, 10, 10);
  CVXFGadgetHandler* root = world.makeRoot(0, 0, 400, 300);
  VXByteWriter w;
  GadgetHeader h;
  h.id = 10;
  writeHandlerRecord(w, h, 100, 100, 1);
  GadgetHeader child;
  child.id = 11;
  writeGraphicRecord(w, child, 500, 255, 0xFFFF, 0xFFFF);
  GadgetHeader after;
  after.id = 13;
  writeGraphicRecord(w, after, 500, 255, 0xFFFF, 0xFFFF);
  // Arms a failure by size: the next allocation as large as a handler fails, which hits the nested
  // handler and not the graphics.
  vxTestFailNextAllocation(sizeof(CVXFGadgetHandler));
  // The child's 29 bytes count as consumed even though no child is made; otherwise record 13 would
  // be looked for in the wrong place.
  EXPECT_EQ(root->createGadgets(2, w.data().data(), w.size(), 0, 0, 0), 54u + 29u * 2);
  // Disarms the failure, in case it was never used.
  vxTestFailNextAllocation(0);
  EXPECT_EQ(root->getGadget(10), nullptr);
  EXPECT_NE(root->getGadget(13), nullptr) << "the sibling after the lost handler's children is read";
  // The orphaned child must not land in the root instead, so the sibling is the one gadget left.
  EXPECT_EQ(root->count(), 1);
}

// The anchor's fields are position, anchored, anchor id, mode and offset. A visible target is
// measured; an invisible anchored one is replaced by whatever it is anchored to, until a visible
// gadget is reached.
TEST_F(GadgetHandlerTest, AnchorsFollowVisibleGadgetsThroughInvisibleOnes) {
  CVXFGadgetHandler* root = world.makeRoot(0, 0, 600, 400);
  ProbeGadget* a = addProbe(root, 1, 100, 50, 40, 30);
  ProbeGadget* b = addProbe(root, 2, 0, 0);
  ProbeGadget* c = addProbe(root, 3, 0, 0);
  ProbeGadget* d = addProbe(root, 4, 0, 0);
  VXFAnchor h{0, 1, 1, 2, 5};  // right edge of 1, plus 5
  b->setAnchors(&h, nullptr);
  h = VXFAnchor{0, 1, 2, 0, 7};
  c->setAnchors(&h, nullptr);
  // Set straight on the field, so no layout runs before the last anchor is in place.
  b->m_visible = 0;
  c->m_visible = 0;
  h = VXFAnchor{0, 1, 3, 1, 3};  // centre of 3, which is invisible and follows 2 -> 1
  d->setAnchors(&h, nullptr);
  // The mode and offset are d's own, applied to gadget 1: 100 + 20 + 3 = 123. The offsets 5 and 7
  // of the invisible gadgets in between do not add up.
  EXPECT_EQ(d->m_x, 100 + 40 / 2 + 3);

  struct Case {
    VXFAnchor h;
    VXFAnchor v;
    Int16 x;
    Int16 y;
  } cases[] = {
      {{0, 1, 99, 0, 11}, {0, 1, 0xFFFF, 0, 13}, 11, 13},  // missing id, no id: the offset alone
      {{0, 1, 1, 4, 0}, {0, 1, 1, 2, 0}, 100, 50},          // far-edge modes of the other axis: near edge
      {{0, 1, 1, 1, 0}, {0, 1, 1, 4, 0}, 120, 80},
  };
  for (const Case& k : cases) {
    // setAnchors places the gadget at once, so no layout call is needed before the checks.
    d->setAnchors(&k.h, &k.v);
    EXPECT_EQ(d->m_x, k.x);
    EXPECT_EQ(d->m_y, k.y);
  }
  (void)a;
}

TEST_F(GadgetHandlerTest, AnchorLoopsThroughInvisibleGadgetsEnd) {
  CVXFGadgetHandler* root = world.makeRoot(0, 0, 600, 400);
  ProbeGadget* a = addProbe(root, 1, 0, 0);
  ProbeGadget* b = addProbe(root, 2, 0, 0);
  VXFAnchor toB{0, 1, 2, 0, 4};
  VXFAnchor toA{0, 1, 1, 0, 4};
  // The fields are written directly, so that the half-built loop is not laid out on the way. Both
  // gadgets are invisible, which is what makes the search go from one to the next.
  a->m_hAnchor = toB;
  b->m_hAnchor = toA;
  a->m_visible = 0;
  b->m_visible = 0;
  ProbeGadget* c = addProbe(root, 3, 0, 0);
  VXFAnchor toLoop{0, 1, 1, 0, 9};
  c->setAnchors(&toLoop, nullptr);
  // A search that finds no visible gadget acts like a missing id: the offset alone counts.
  EXPECT_EQ(c->m_x, 9);
}

// ------------------------------------------------------------------ list

TEST_F(GadgetHandlerTest, LookupSearchesNestedHandlersDepthFirst) {
  CVXFGadgetHandler* root = world.makeRoot(0, 0, 600, 400);
  addProbe(root, 1, 0, 0);
  CVXFGadgetHandler* inner = new CVXFGadgetHandler(root);
  inner->m_id = 5;
  ASSERT_EQ(root->addGadget(nullptr, inner), vxErrNone);
  CVXFGadgetHandler* deepest = new CVXFGadgetHandler(inner);
  deepest->m_id = 6;
  ASSERT_EQ(inner->addGadget(nullptr, deepest), vxErrNone);
  ProbeGadget* deep = addProbe(deepest, 7, 0, 0);
  ProbeGadget* twin = addProbe(deepest, 5, 0, 0);  // the same id as the nested handler

  EXPECT_EQ(root->getGadget(7), deep);
  EXPECT_EQ(root->getGadget(5), inner) << "a handler is compared before its children";
  EXPECT_NE(root->getGadget(5), twin);
  EXPECT_EQ(root->getGadget(99), nullptr);
  EXPECT_EQ(root->getIndexOf(7), 0xFFFF);
  EXPECT_EQ(root->getIndexOf(5), 1);
  // At any depth a gadget knows both its direct parent and the outermost handler.
  EXPECT_EQ(deep->m_rootHandler, root);
  EXPECT_EQ(deep->m_parentHandler, deepest);
  // Only the root has the form as listener, so events from nested handlers have to pass through
  // it.
  EXPECT_EQ(inner->m_listener, nullptr);
  EXPECT_EQ(root->m_listener, world.form.get());

  root->setGadgetText(7, "seven");
  EXPECT_STREQ(root->getGadgetText(7), "seven");
  EXPECT_EQ(root->getGadgetText(99), nullptr);
  root->setGadgetValue(7, 33);
  EXPECT_EQ(root->getGadgetValue(7), 33u);
  // For an unknown id the getters return a neutral value, 0, null or 0xFFFF, instead of an error.
  EXPECT_EQ(root->getGadgetValue(99), 0u);
  EXPECT_EQ(root->getGadgetLink(99, 0), 0xFFFF);
  EXPECT_EQ(root->isGadgetVisible(99), 0);
  EXPECT_EQ(root->removeGadget(7), vxErrNone) << "removal reaches nested handlers";
  EXPECT_EQ(root->getGadget(7), nullptr);
}

// Removing a gadget closes the gap it leaves: whoever pointed at it takes over what it pointed at,
// for each axis and for the links.
TEST_F(GadgetHandlerTest, RemovalRelinksAnchorsAndLinks) {
  CVXFGadgetHandler* root = world.makeRoot(0, 0, 600, 400);
  ProbeGadget* a = addProbe(root, 1, 10, 10);
  ProbeGadget* b = addProbe(root, 2, 0, 0);
  ProbeGadget* c = addProbe(root, 3, 0, 0);
  VXFAnchor toA{0, 1, 1, 0, 0};
  b->setAnchors(&toA, nullptr);
  VXFAnchor toB{0, 1, 2, 0, 5};
  // The same anchor goes to both axes, which gives two outcomes on removal: the horizontal one can
  // pass to gadget 1, the vertical one has nowhere to go.
  c->setAnchors(&toB, &toB);  // b's vertical axis is not anchored
  a->m_links[vxfLinkRight] = 2;
  b->m_links[vxfLinkRight] = 3;

  EXPECT_EQ(root->removeGadget(2), vxErrNone);
  EXPECT_EQ(a->m_links[vxfLinkRight], 3) << "A->B became A->(B's right link)";
  EXPECT_EQ(c->m_hAnchor.anchored, 1);
  EXPECT_EQ(c->m_hAnchor.anchorId, 1) << "C follows what B followed";
  EXPECT_EQ(c->m_vAnchor.anchored, 0);
  // Gadget 2 was not anchored vertically, so 3 takes over its plain position, 0.
  EXPECT_EQ(c->m_vAnchor.position, 0);
  EXPECT_EQ(root->count(), 2);

  // Removing an id that is no longer there reports a failure and leaves the list alone.
  EXPECT_EQ(root->removeGadget(2), vxErrFailed);
  EXPECT_EQ(root->count(), 2);
}

TEST_F(GadgetHandlerTest, RemovingTheFocusedGadgetMovesTheFocus) {
  CVXFGadgetHandler* root = world.makeRoot(0, 0, 600, 400);
  addProbe(root, 1, 0, 0);
  ProbeGadget* label = addProbe(root, 2, 0, 40);
  label->m_focusable = 0;
  addProbe(root, 3, 0, 80);
  root->setFocus(1, 1);
  ASSERT_EQ(root->getFocusedId(), 1);
  // Drops the event of the first setFocus, so that the count of 1 belongs to the removal.
  world.form->formEvents.clear();
  EXPECT_EQ(root->removeGadget(1), vxErrNone);
  EXPECT_EQ(root->getFocusedId(), 3) << "the next focusable one, passing the label";
  ASSERT_EQ(world.form->countOf(vxfFormEventGadgetFocus), 1);
  EXPECT_EQ(world.form->formEvents.back().gadgetId, 3);

  EXPECT_EQ(root->removeGadget(3), vxErrNone);
  EXPECT_EQ(root->getFocusedId(), 0xFFFF) << "the only focusable gadget gone: no focus";
}

// The focus is kept by id in the root, so it has to be given up when the gadget disappears with
// its handler, whether the panel is removed or just emptied.
TEST_F(GadgetHandlerTest, RemovingAPanelTakesTheFocusInsideItAlong) {
  CVXFGadgetHandler* root = world.makeRoot(0, 0, 600, 400);
  addProbe(root, 1, 0, 0);
  CVXFGadgetHandler* panel = new CVXFGadgetHandler(root);
  panel->m_id = 5;
  root->addGadget(nullptr, panel);
  addProbe(panel, 6, 0, 0);
  root->setFocus(6, 0);
  ASSERT_EQ(root->getFocusedId(), 6);
  EXPECT_EQ(root->removeGadget(5), vxErrNone);
  // Unlike the removal of the focused gadget itself, this clears the focus, although gadget 1
  // could take it.
  EXPECT_EQ(root->getFocusedId(), 0xFFFF);
  EXPECT_EQ(root->handleKey(vxKeyTab, 1), vxfNotHandled) << "no focus left that names a freed gadget";

  CVXFGadgetHandler* other = new CVXFGadgetHandler(root);
  root->addGadget(nullptr, other);
  ProbeGadget* inside = addProbe(other, 7, 0, 0);
  root->setFocus(7, 0);
  // Called on the nested handler, yet the root's focus must be cleared as well.
  other->removeAllGadgets();
  EXPECT_EQ(root->getFocusedId(), 0xFFFF);
  (void)inside;
}

// The list runs from the bottom to the top of the picture, and a new gadget joins at the end, on
// top. The second argument chooses the distance: 1 goes all the way, 0 goes one place.
TEST_F(GadgetHandlerTest, DrawingOrderMoves) {
  CVXFGadgetHandler* root = world.makeRoot(0, 0, 600, 400);
  addProbe(root, 1, 0, 0);
  addProbe(root, 2, 0, 0);
  root->bringGadgetForward(2, 1);
  EXPECT_EQ(root->getIndexOf(2), 1) << "the tail stays";
  root->bringGadgetForward(1, 1);
  EXPECT_EQ(root->getIndexOf(1), 1);
  EXPECT_EQ(root->getIndexOf(2), 0);
  addProbe(root, 3, 0, 0);
  // From 2, 1, 3 to 3, 2, 1.
  root->sendGadgetBackward(3, 1);
  EXPECT_EQ(root->getNodeAt(0)->gadget->m_id, 3);
  // One place back from the end: 3, 1, 2.
  root->sendGadgetBackward(1, 0);
  EXPECT_EQ(root->getIndexOf(1), 1);
  EXPECT_EQ(root->getNodeAt(2)->gadget->m_id, 2);
  EXPECT_EQ(root->getNodeAt(3), nullptr);
}

TEST_F(GadgetHandlerTest, SelectInGroupIsTheRadioRule) {
  CVXFGadgetHandler* root = world.makeRoot(0, 0, 600, 400);
  ProbeGadget* a = addProbe(root, 11, 0, 0);
  ProbeGadget* b = addProbe(root, 12, 0, 0);
  ProbeGadget* other = addProbe(root, 13, 0, 0);
  CVXFGadgetHandler* inner = new CVXFGadgetHandler(root);
  root->addGadget(nullptr, inner);
  ProbeGadget* nested = addProbe(inner, 14, 0, 0);
  for (ProbeGadget* g : {a, b, nested}) {
    // The nested gadget is in the same group, which shows that a group reaches across handlers.
    g->m_groupId = 7;
    g->m_value = 1;
  }
  other->m_value = 5;
  // The members other than 12 go to 0. Gadget 13 is outside group 7 and keeps its 5.
  root->selectInGroup(7, 12);
  EXPECT_EQ(a->m_value, 0u);
  EXPECT_EQ(b->m_value, 1u);
  EXPECT_EQ(nested->m_value, 0u);
  EXPECT_EQ(other->m_value, 5u);
}

TEST_F(GadgetHandlerTest, AppendedGadgetsStackBelowTheLastChild) {
  CVXFGadgetHandler* root = world.makeRoot(0, 0, 600, 400);
  world.addBlob(500, 30, 20);
  world.addBlob(510, 16, 16);
  world.addBlob(511, 16, 16);
  const char* text = "AB CD";
  CVXFGadget* label = root->appendLabel(1, 0, GadgetWorld::kFont, text);
  ASSERT_NE(label, nullptr);
  VXRect wrapped = {{0, 0}, {0, 0}};
  UInt16 longest = 0;
  // The same measurement at the root's width gives the expected size, so the test does not depend
  // on the font's numbers.
  world.app.m_fontManager->measureWrapped(text, GadgetWorld::kFont, 600, &wrapped, &longest, nullptr, 0xFFFF);
  EXPECT_EQ(label->m_w, wrapped.extent.x) << "the label is as wide as its wrapped text";
  EXPECT_EQ(label->m_h, wrapped.extent.y);
  EXPECT_STREQ(label->getText(), text);

  // Three image ids, then the alpha in the fourth place; the box array below ends with its alpha
  // in the same way.
  const UInt16 normal[4] = {500, 500, 500, 255};
  const UInt16 pressed[4] = {500, 500, 500, 200};
  const UInt16 box[3] = {510, 511, 255};
  struct Row {
    CVXFGadget* gadget;
    const char* name;
    Int16 anchorX;  // 0, half or all of the width by the alignment
  };
  std::vector<Row> rows;
  rows.push_back({label, "gdtLbl", 0});
  rows.push_back({root->appendButton(2, 1, normal, pressed, GadgetWorld::kFont, "OK", 0), "gdtButton", 300});
  rows.push_back({root->appendGraphic(3, 2, 500, 255), "gdtGrphc", 600});
  rows.push_back({root->appendCheckbox(4, 0, 9, box, 4, GadgetWorld::kFont, "ON"), "gdtChkBox", 0});
  rows.push_back({root->appendHandler(5, 0, nullptr, 0, 200, 50), "gdtHndlr", 0});
  // Guards the loop: each append must have added exactly one gadget to the root.
  ASSERT_EQ(root->count(), rows.size());
  Int16 bottom = 0;
  for (const Row& row : rows) {
    ASSERT_NE(row.gadget, nullptr) << row.name;
    EXPECT_STREQ(row.gadget->name(), row.name);
    EXPECT_EQ(row.gadget->m_hAnchor.position, row.anchorX) << row.name;
    EXPECT_EQ(row.gadget->m_vAnchor.position, bottom) << row.name << " starts at the bottom of the one before";
    // Taken from the placed gadget, so the next row is compared with where this one really ended.
    bottom = Int16(row.gadget->m_y + row.gadget->m_h);
  }
  EXPECT_EQ(rows[3].gadget->m_groupId, 9);
  // The nested handler takes children of its own the same way.
  CVXFGadgetHandler* inner = static_cast<CVXFGadgetHandler*>(rows.back().gadget);
  EXPECT_NE(inner->appendGraphic(6, 0, 500, 255), nullptr);
  EXPECT_EQ(inner->count(), 1);
}

TEST_F(GadgetHandlerTest, KeyboardGadgetsAndTextEntriesAreNoted) {
  CVXFGadgetHandler* root = world.makeRoot(0, 0, 600, 400);
  ProbeGadget* first = new ProbeGadget(1, 0, 0, 10, 10);
  // The handler recognises a keyboard by its name while it is being added, so the name has to be
  // set before addGadget().
  first->setName("gdtKybd");
  ProbeGadget* second = new ProbeGadget(2, 0, 0, 10, 10);
  second->setName("gdtKybd");
  root->addGadget(nullptr, first);
  EXPECT_EQ(root->m_keyboard, first);
  root->addGadget(nullptr, second);
  EXPECT_EQ(root->m_keyboard, second);
  root->removeGadget(2);
  // Removing the noted keyboard leaves none. The first one is still in the list but is not noted
  // again.
  EXPECT_EQ(root->m_keyboard, nullptr);
  EXPECT_EQ(root->m_hasTextEntry, 0);
  ProbeGadget* entry = new ProbeGadget(3, 0, 0, 10, 10);
  entry->setName("gdtTxtEnt");
  root->addGadget(nullptr, entry);
  EXPECT_EQ(root->m_hasTextEntry, 1);
  root->removeAllGadgets();
  EXPECT_EQ(root->m_hasTextEntry, 1) << "the flag stays";
  EXPECT_EQ(root->count(), 0);
  EXPECT_EQ(root->getFocusedId(), 0xFFFF);
}

// A gadget whose init fails is not kept.
class FailingGadget : public ProbeGadget {
 public:
  FailingGadget() : ProbeGadget(9, 0, 0, 1, 1) {}
  // addGadget() calls init when it is given parameters, so this failure comes after the handler
  // has been handed the gadget.
  VXStatus init(const VXFGadgetParams*) override { return vxErrNoMemory; }
};

TEST_F(GadgetHandlerTest, AGadgetWhoseInitFailsIsDestroyed) {
  CVXFGadgetHandler* root = world.makeRoot(0, 0, 600, 400);
  VXFGadgetParams params = vxfMakeGadgetParams(0, 0, 0);
  // The gadget is gone after the failed call, so a caller must not use or delete its pointer.
  EXPECT_EQ(root->addGadget(&params, new FailingGadget()), vxErrNoMemory);
  EXPECT_EQ(root->count(), 0);
  EXPECT_EQ(root->addGadget(&params, nullptr), vxErrFailed);
}

// ------------------------------------------------------------------ events and pens

TEST_F(GadgetHandlerTest, PensAreOfferedFromTheTopDownUntilOneTakesThem) {
  std::vector<std::string> log;
  CVXFGadgetHandler* root = world.makeRoot(100, 50, 600, 400);
  addProbe(root, 1, 0, 0, 50, 20, &log);
  ProbeGadget* middle = addProbe(root, 2, 0, 0, 50, 20, &log);
  addProbe(root, 3, 0, 0, 50, 20, &log)->m_visible = 0;
  addProbe(root, 4, 0, 0, 50, 20, &log)->m_enabled = 0;
  middle->penResult = vxfHandled;
  EXPECT_EQ(root->handlePen(vxPenDown, 130, 60), vxfHandled);
  // Gadget 1 lies underneath and hears nothing, because 2 took the pen.
  EXPECT_EQ(log, (std::vector<std::string>{"2:pen1@30,10"})) << "hidden and disabled gadgets are passed over";
  middle->penResult = vxfNotHandled;
  log.clear();
  EXPECT_EQ(root->handlePen(vxPenUp, 100, 50), vxfNotHandled);
  // Once 2 declines, 1 gets its turn, and the root declines when both have.
  EXPECT_EQ(log, (std::vector<std::string>{"2:pen0@0,0", "1:pen0@0,0"}));
}

TEST_F(GadgetHandlerTest, AButtonPressReachesTheForm) {
  CVXFGadgetHandler* root = world.makeRoot(0, 0, 600, 400);
  VXByteWriter w;
  GadgetHeader h;
  h.id = 21;
  h.hValue = 0xFFF3;
  h.vValue = 0xFFF3;
  const UInt16 none[3] = {0xFFFF, 0xFFFF, 0xFFFF};
  writeButtonRecord(w, h, 0xFFFF, none, 255, 0xFFFF, 0xFFFF);
  // The 5 is the padding. It makes the empty button 10 wide, so the pen at (5, 5) is inside.
  ASSERT_EQ(root->createGadgets(1, w.data().data(), w.size(), 5, 0, 127), 49u);
  CVXFGadgetButton* button = static_cast<CVXFGadgetButton*>(root->getGadget(21));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->m_w, 10) << "no images, no text: twice the padding";
  EXPECT_EQ(root->handlePen(vxPenDown, 5, 5), vxfHandled);
  EXPECT_EQ(root->handlePen(vxPenUp, 5, 5), vxfHandled);
  ASSERT_EQ(world.form->controls.size(), 1u);
  EXPECT_EQ(world.form->controls[0].id, 21);
  EXPECT_EQ(world.form->controls[0].kind, vxfGadgetButton);

  // Down inside, out, back in and up: no press.
  root->handlePen(vxPenDown, 5, 5);
  root->handlePen(vxPenMove, 300, 300);
  EXPECT_EQ(button->m_pressed, 0);
  // Leaving the button ends the press, and coming back does not start it again.
  EXPECT_EQ(root->handlePen(vxPenUp, 5, 5), vxfNotHandled);
  // Down, cancel: handled, no event.
  root->handlePen(vxPenDown, 5, 5);
  EXPECT_EQ(root->handlePen(vxPenCancel, 5, 5), vxfHandled);
  EXPECT_EQ(world.form->controls.size(), 1u);
  // Enter while focused posts; the same key without the navigation flag does not.
  root->setFocus(21, 0);
  EXPECT_EQ(root->handleKey(vxKeyEnter, 1), vxfHandled);
  EXPECT_EQ(world.form->controls.size(), 2u);
  EXPECT_EQ(root->handleKey(vxKeyEnter, 0), vxfNotHandled);
  // The navigation flag tells a key that moves or confirms from a typed one with the same code.
  EXPECT_EQ(world.form->controls.size(), 2u);
}

TEST_F(GadgetHandlerTest, EventsWithoutAListenerAreDropped) {
  // No parent and no form: posting must cope with both missing.
  CVXFGadgetHandler orphan(nullptr);
  VXFGadgetEvent event = VXFGadgetEvent();
  EXPECT_EQ(orphan.postGadgetEvent(event), vxfNotHandled);
  VXFFocusEvent focus{9, 1};
  EXPECT_EQ(orphan.postFocusEvent(focus), vxfNotHandled);
}

// ------------------------------------------------------------------ focus and keys

TEST_F(GadgetHandlerTest, TabFollowsLinksPastDisabledGadgets) {
  CVXFGadgetHandler* root = world.makeRoot(0, 0, 600, 400);
  ProbeGadget* a = addProbe(root, 1, 0, 0);
  ProbeGadget* b = addProbe(root, 2, 60, 0);
  ProbeGadget* c = addProbe(root, 3, 120, 0);
  ProbeGadget* d = addProbe(root, 4, 0, 40);
  a->m_links[vxfLinkRight] = 2;
  b->m_links[vxfLinkRight] = 3;
  b->m_enabled = 0;
  c->m_links[vxfLinkDown] = 4;
  d->m_links[vxfLinkLeft] = 3;
  root->setFocus(1, 1);
  EXPECT_EQ(root->handleKey(vxKeyTab, 1), vxfHandled);
  EXPECT_EQ(root->getFocusedId(), 3) << "the disabled gadget is passed over";
  EXPECT_EQ(root->handleKey(vxKeyTab, 1), vxfHandled);
  EXPECT_EQ(root->getFocusedId(), 4) << "no right link: the down links";
  EXPECT_EQ(root->handleKey(vxKeyBackTab, 1), vxfHandled);
  EXPECT_EQ(root->getFocusedId(), 3);
  EXPECT_EQ(a->m_focused, 0);
  EXPECT_EQ(c->m_focused, 1);
  EXPECT_EQ(root->handleKey(vxKeyUp, 1), vxfNotHandled) << "no link up";
  // Arrow keys use the link of their own direction alone.
  EXPECT_EQ(root->handleKey(vxKeyDown, 1), vxfHandled);
  EXPECT_EQ(root->getFocusedId(), 4);
  // One for setFocus and one for each of the four moves; the key up that found no link posted
  // none.
  EXPECT_EQ(world.form->countOf(vxfFormEventGadgetFocus), 5);
}

TEST_F(GadgetHandlerTest, TheSecondTabWalkStopsWhenItComesBackToTheFocusedGadget) {
  CVXFGadgetHandler* root = world.makeRoot(0, 0, 600, 400);
  ProbeGadget* a = addProbe(root, 1, 0, 0);
  ProbeGadget* b = addProbe(root, 2, 60, 0);
  ProbeGadget* c = addProbe(root, 3, 0, 40);
  root->setFocus(1, 1);
  // The focused gadget has been disabled since; the right links end at a
  // disabled gadget whose down link leads back to it.
  a->m_enabled = 0;
  a->m_links[vxfLinkRight] = 2;
  b->m_enabled = 0;
  b->m_links[vxfLinkDown] = 1;
  a->m_links[vxfLinkDown] = 3;
  // The right walk goes 1 to 2 and ends there. The second walk starts at 2, goes down to 1, where
  // the focus already is, and must stop; going on would reach 3.
  EXPECT_EQ(root->handleKey(vxKeyTab, 1), vxfHandled);
  EXPECT_EQ(root->getFocusedId(), 1) << "the walk takes the focused gadget, not the one below it";
  EXPECT_EQ(c->m_focused, 0);
}

// From 1 the right links lead to 2, 3, 2 and so on with no enabled gadget among them. The walk has
// to notice the repetition, or the key would never return.
TEST_F(GadgetHandlerTest, ALoopOfDisabledGadgetsEndsTheWalk) {
  CVXFGadgetHandler* root = world.makeRoot(0, 0, 600, 400);
  ProbeGadget* a = addProbe(root, 1, 0, 0);
  ProbeGadget* b = addProbe(root, 2, 0, 0);
  ProbeGadget* c = addProbe(root, 3, 0, 0);
  a->m_links[vxfLinkRight] = 2;
  b->m_links[vxfLinkRight] = 3;
  c->m_links[vxfLinkRight] = 2;
  b->m_enabled = 0;
  c->m_enabled = 0;
  root->setFocus(1, 0);
  a->keyResult = 0;
  // With nowhere to go the key is given to the focused gadget, and its result is passed back
  // unchanged.
  EXPECT_EQ(root->handleKey(vxKeyRight, 1), 0) << "the focused gadget's own answer";
  EXPECT_EQ(root->getFocusedId(), 1);
}

TEST_F(GadgetHandlerTest, FirstFocusableIsTheTopLeftEnabledOne) {
  CVXFGadgetHandler* root = world.makeRoot(0, 0, 600, 400);
  addProbe(root, 1, 10, 10)->m_enabled = 0;
  addProbe(root, 2, 300, 100);
  addProbe(root, 3, 5, 100);
  // 2 and 3 share the top edge 100, so the smaller x decides. Gadget 1 is higher but disabled.
  EXPECT_EQ(root->findFirstFocusable()->m_id, 3);
  CVXFGadgetHandler* empty = new CVXFGadgetHandler(root);
  root->addGadget(nullptr, empty);
  EXPECT_EQ(root->findFirstFocusable()->m_id, 3) << "a handler without candidates changes nothing";
  CVXFGadgetHandler* inner = new CVXFGadgetHandler(root);
  root->addGadget(nullptr, inner);
  addProbe(inner, 4, 500, 50);
  EXPECT_EQ(root->findFirstFocusable()->m_id, 4) << "higher on the screen wins, nested or not";
  // 0xFFFF asks for a default, which is chosen by list order rather than by place on the screen.
  root->setFocus(0xFFFF, 1);
  EXPECT_EQ(root->getFocusedId(), 1) << "the first focusable in list order, enabled or not";
}

TEST_F(GadgetHandlerTest, NestedHandlersKeepTheFocusInside) {
  CVXFGadgetHandler* root = world.makeRoot(0, 0, 600, 400);
  addProbe(root, 1, 0, 0);
  CVXFGadgetHandler* inner = new CVXFGadgetHandler(root);
  root->addGadget(nullptr, inner);
  addProbe(inner, 2, 0, 0);
  addProbe(inner, 3, 0, 0);
  // From the root's own gadget the search goes down into the nested handler.
  EXPECT_EQ(root->findNextFocusableNode(1, nullptr)->gadget->m_id, 2);
  EXPECT_EQ(root->findNextFocusableNode(2, nullptr)->gadget->m_id, 3);
  // The walk wraps to the first gadget of the same handler and does not go back out to 1.
  EXPECT_EQ(root->findNextFocusableNode(3, nullptr)->gadget->m_id, 2) << "round within the nested handler";
  EXPECT_EQ(root->findNextFocusableNode(77, nullptr), nullptr);
}

// Keys without the navigation flag go through the gadgets from the top like pens, but disabled
// ones are asked as well. Navigation keys belong to the focus and reach no gadget while there is
// none.
TEST_F(GadgetHandlerTest, KeysGoToTheGadgetsFromTheTop) {
  std::vector<std::string> log;
  CVXFGadgetHandler* root = world.makeRoot(0, 0, 600, 400);
  addProbe(root, 1, 0, 0, 10, 10, &log);
  addProbe(root, 2, 0, 0, 10, 10, &log)->m_enabled = 0;
  EXPECT_EQ(root->handleKey('a', 0), vxfNotHandled);
  EXPECT_EQ(log, (std::vector<std::string>{"2:key97/0", "1:key97/0"})) << "disabled gadgets get keys too";
  log.clear();
  EXPECT_EQ(root->handleKey(vxKeyTab, 1), vxfNotHandled) << "no focus: navigation declines";
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(root->handleKey(vxKeyTab, 0), vxfNotHandled);
  EXPECT_EQ(log.size(), 2u) << "a tab without the navigation flag is a typed key";
}

// ------------------------------------------------------------------ scrolling

class ScrollingTest : public GadgetHandlerTest {
 protected:
  // A vertical scrolling handler 200 high at (0, 100) with a child column
  // reaching 500 pixels down.
  void SetUp() override {
    root = world.makeRoot(0, 100, 300, 200);
    // The third argument 1 makes it scroll vertically, and 20 is the distance in pixels at which a
    // pen movement becomes a drag.
    root->setScrolling(1, 0x001F, 1, 20, 1);
    child = addProbe(root, 1, 0, 0, 300, 500, &log);
    root->layout();
    // One frame runs before each test, so start-up work is done; the log is cleared after it.
    GadgetWorld::advance(1);
    root->update();
    log.clear();
  }
  // Zero at the start and negative once scrolled down, to 200 - 500 = -300 at the end. Positive
  // means pulled past the start.
  Int16 offset() const { return root->m_scroll.topLeft.y; }
  // One frame of dt hundredths.
  void frame(UInt32 dt) {
    // The clock goes first, since update() works with the time that has passed.
    GadgetWorld::advance(dt);
    root->update();
  }

  CVXFGadgetHandler* root = nullptr;
  ProbeGadget* child = nullptr;
  std::vector<std::string> log;
};

TEST_F(ScrollingTest, GeometryOfTheScrollArea) {
  EXPECT_EQ(root->m_scroll.extent.y, 500);
  VXRect bar;
  root->getScrollbarRect(&bar, 0);
  EXPECT_EQ(bar.extent.y, 79);
  EXPECT_EQ(bar.extent.x, 3);
  root->scrollTo(0, 1000, 1);
  // The target lies far beyond the content, so the offset stops where the last pixel meets the
  // bottom edge.
  EXPECT_EQ(offset(), -300) << "clamped to the end";
  root->scrollTo(0, 0, 1);
  EXPECT_EQ(offset(), 0);
}

// Before the threshold the gadgets get the moves. On reaching it they get one cancel, and from
// then on the handler keeps the pen to itself until it goes up.
TEST_F(ScrollingTest, ADragStartsAtTheThresholdAndCancelsTheGadgets) {
  child->penResult = vxfHandled;
  EXPECT_EQ(root->handlePen(vxPenDown, 50, 200), vxfHandled);
  EXPECT_EQ(root->handlePen(vxPenMove, 50, 181), vxfHandled) << "19 pixels go to the gadgets";
  EXPECT_EQ(offset(), 0);
  // The speed is distance over time, so some time must pass between down and move.
  GadgetWorld::advance(2);
  EXPECT_EQ(root->handlePen(vxPenMove, 50, 180), vxfHandled) << "the cancel's answer";
  // Action 64 is the cancel. The handler starts at y = 100, so 180 arrives as 80.
  EXPECT_EQ(log.back(), "1:pen64@50,80");
  EXPECT_EQ(offset(), -20) << "the whole distance";
  // Speed is kept in 256ths of a pixel per hundredth of a second: 20 pixels in 2 hundredths make
  // 2560.
  EXPECT_EQ(root->m_velocity, -20 * 256 / 2);
  log.clear();
  EXPECT_EQ(root->handlePen(vxPenMove, 50, 175), vxfNotHandled) << "small moves scroll once dragging";
  EXPECT_EQ(offset(), -25);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(root->handlePen(vxPenUp, 50, 175), vxfNotHandled);
  EXPECT_TRUE(log.empty()) << "the gadgets never see the up of a drag";
  // A drag sets this back to 0, like the other ways of scrolling tested below.
  EXPECT_EQ(world.app.m_fastFrameCount, 0);
}

TEST_F(ScrollingTest, DraggingPastTheEndIsDamped) {
  root->handlePen(vxPenDown, 50, 120);
  root->handlePen(vxPenMove, 50, 160);
  // The step that leaves the content's range still counts in full; damping starts when the offset
  // is already outside.
  ASSERT_EQ(offset(), 40);
  root->handlePen(vxPenMove, 50, 180);
  // E 500, D -40: K 460, step 460 * 20 / 1000 = 9.
  EXPECT_EQ(offset(), 49);
}

TEST_F(ScrollingTest, AFlingSlowsBySixteenthsAndStops) {
  root->m_velocity = -2560;
  Int32 expected = -2560;
  int frames = 0;
  // The limit of 200 keeps a fling that never slows down from hanging the test.
  while (root->m_velocity != 0 && frames < 200) {
    frame(2);
    ++frames;
    if (expected > -64 && expected < 64) {
      expected = 0;
    } else {
      // A 32nd for each hundredth, so a 16th for a frame of 2: -2560, -2400, -2250. Below 64 the
      // speed goes straight to 0, because the integer division would otherwise take away nothing
      // at the end.
      expected -= expected * 2 / 32;
    }
    ASSERT_EQ(root->m_velocity, expected) << frames;
    // Past the end the return movement takes over, and the simple rule for the speed no longer
    // holds.
    if (offset() < -300) break;
  }
  EXPECT_GT(frames, 10);
  // The rest is reported once the content has really stopped, not when the loop ended by running
  // past the end.
  EXPECT_EQ(world.form->countOf(vxfFormEventScrollRest), root->m_velocity == 0 ? 1 : 0);
}

TEST_F(ScrollingTest, PulledPastTheStartItReturnsInHalfASecond) {
  root->m_scroll.topLeft.y = 100;
  world.form->formEvents.clear();
  // 25 frames of 2 hundredths are the half second.
  for (int i = 0; i < 25; ++i) frame(2);
  EXPECT_EQ(offset(), 0);
  EXPECT_EQ(root->m_bounceTime, 50u);
  // The content is back in place, but the frame that finds the time used up is the one that ends
  // the return and reports it.
  EXPECT_EQ(world.form->countOf(vxfFormEventScrollRest), 0);
  frame(2);
  EXPECT_EQ(offset(), 0);
  EXPECT_EQ(root->m_bouncing, 0);
  EXPECT_EQ(world.form->countOf(vxfFormEventScrollRest), 1);
  for (int i = 0; i < 5; ++i) frame(2);
  // Later frames find nothing moving and must not report again.
  EXPECT_EQ(world.form->countOf(vxfFormEventScrollRest), 1) << "one rest, once";
}

TEST_F(ScrollingTest, ScrollingOffPutsTheContentBack) {
  root->m_scroll.topLeft.y = -120;
  // Switched off on the field itself, so the next frame has to notice it and move the content
  // back.
  root->m_scrolling = 0;
  frame(2);
  EXPECT_EQ(offset(), 0);
}

TEST_F(ScrollingTest, TheBarFadesInWhileMovingAndOutAfter) {
  EXPECT_EQ(root->m_barAlpha, 0);
  root->m_velocity = -2000;
  for (int i = 0; i < 10; ++i) frame(2);
  // 20 hundredths at 6 each, while the content is still moving.
  EXPECT_EQ(root->m_barAlpha, 120) << "6 per hundredth for 20 hundredths";
  root->m_velocity = 0;
  for (int i = 0; i < 12; ++i) frame(2);
  // 12 frames are 24 hundredths, one short of the end of the hold; the next two frames cross it.
  EXPECT_EQ(root->m_barAlpha, 120) << "held for 25 hundredths";
  frame(2);
  frame(2);
  EXPECT_LT(root->m_barAlpha, 120);
}

// Each way of scrolling must set m_fastFrameCount back to 0. It is put to 20 before each call, so
// that a 0 afterwards can come only from the scroll.
TEST_F(ScrollingTest, EveryWayOfScrollingKeepsTheFramesFast) {
  CVXFApplication& app = world.app;
  const struct {
    const char* what;
    void (*scroll)(CVXFGadgetHandler*);
  } ways[] = {
      {"scrollBy", [](CVXFGadgetHandler* h) { h->scrollBy(0, -30); }},
      {"scrollTo", [](CVXFGadgetHandler* h) { h->scrollTo(0, 60, 0); }},
      {"scrollIntoView", [](CVXFGadgetHandler* h) { h->scrollIntoView(0, 400, 50, 50); }},
  };
  for (const auto& way : ways) {
    // Starts each way from the top, so a nonzero offset proves that this one moved the content.
    root->scrollTo(0, 0, 0);
    app.m_fastFrameCount = 20;
    way.scroll(root);
    EXPECT_NE(offset(), 0) << way.what;
    EXPECT_EQ(app.m_fastFrameCount, 0u) << way.what;
  }
  // The keys scroll a nested handler, which has no form of its own.
  CVXFGadgetHandler* inner = new CVXFGadgetHandler(root);
  ASSERT_EQ(root->addGadget(nullptr, inner), vxErrNone);
  inner->setSize(300, 100);
  inner->setScrolling(1, 0x001F, 1, 20, 1);
  // 400 pixels of content in a handler 100 high, so the key has somewhere to scroll.
  addProbe(inner, 5, 0, 0, 300, 400);
  inner->layout();
  app.m_fastFrameCount = 20;
  EXPECT_EQ(inner->handleKey(vxKeyDown, 1), vxfHandled);
  EXPECT_EQ(app.m_fastFrameCount, 0u) << "key scrolling";
}

TEST_F(ScrollingTest, ContentThatJustFitsShowsTheBarAtTheEndItIsPulledPast) {
  CVXFGadgetHandler* h = world.makeRoot(0, 100, 300, 200);
  h->setScrolling(1, 0x001F, 1, 20, 0);
  // Inset ends leave the bar shorter than its track even when nothing scrolls.
  h->setScrollbarGeometry(-4, 10, 3);
  addProbe(h, 1, 0, 0, 300, 200);
  h->layout();
  // Without exact equality the test would take the ordinary scrolling path and not the special
  // case.
  ASSERT_EQ(h->m_scroll.extent.y, h->m_contentRect.extent.y) << "the content is exactly as long as the view";
  const VXRect& content = h->m_contentRect;
  // The bar's top when it rests at the far end: 2 pixels of margin and its own length above the
  // content's bottom.
  const Int16 far = Int16(content.topLeft.y + content.extent.y - 2 - h->m_scrollbarRect.extent.y);
  h->m_scroll.topLeft.y = -30;  // pulled up past its end
  // The offset is written directly, so the bar has to be worked out again by hand.
  h->updateScrollbar();
  // Makes sure the two ends differ; otherwise the checks could not tell them apart.
  ASSERT_GT(far, content.topLeft.y);
  EXPECT_EQ(h->m_scrollbarRect.topLeft.y, far);
  h->m_scroll.topLeft.y = 30;  // pulled down past its start
  h->updateScrollbar();
  EXPECT_EQ(h->m_scrollbarRect.topLeft.y, content.topLeft.y);
}

TEST_F(GadgetHandlerTest, AFixedPanelAsksItsParentByTheParentsScrollHeight) {
  // A horizontal strip that scrolls sideways, as tall as the panel in it.
  CVXFGadgetHandler* strip = world.makeRoot(0, 0, 300, 100);
  strip->setScrolling(1, 0x001F, 0, 20, 0);
  CVXFGadgetHandler* panel = new CVXFGadgetHandler(strip);
  ASSERT_EQ(strip->addGadget(nullptr, panel), vxErrNone);
  panel->setSize(100, 100);
  // Reaches to x = 1000, which gives the 300-pixel strip something to scroll.
  addProbe(strip, 2, 900, 0, 100, 100);
  strip->layout();
  // These two preconditions give the test its meaning: by height the panel fits its parent's
  // scroll area, by width the comparison would come out the other way.
  ASSERT_LE(strip->m_scroll.extent.y, panel->m_h);
  ASSERT_GT(strip->m_scroll.extent.x, panel->m_h);
  // The parent's height fits the panel: the rect goes up as it is, shifted
  // by the panel's content origin.
  panel->scrollIntoView(290, 0, 20, 20);
  const Int16 right = Int16(290 + panel->m_contentRect.topLeft.x + 20);
  // The rect's right edge is brought to the strip's right edge. Without insets that is 300 - 310 =
  // -10.
  EXPECT_EQ(strip->m_scroll.topLeft.x, strip->m_contentRect.extent.x - right);
}

TEST_F(ScrollingTest, AFocusedGadgetBelowTheViewScrollsIntoIt) {
  CVXFGadgetHandler* form = world.makeRoot(0, 0, 600, 700);
  CVXFGadgetHandler* pane = new CVXFGadgetHandler(form);
  VXFGadgetParams params = vxfMakeGadgetParams(0, 0, 127);
  params.typeFields.handler.width = 300;
  params.typeFields.handler.height = 200;
  for (UInt16& image : params.typeFields.handler.frameImages) image = 0xFFFF;
  params.typeFields.handler.titleFont = 0xFFFF;
  params.typeFields.handler.titleStringId = 0xFFFF;
  // Added with parameters, so init takes the size of 300 by 200 from them; 0xFFFF leaves out frame
  // and title.
  ASSERT_EQ(form->addGadget(&params, pane), vxErrNone);
  pane->setScrolling(1, 0, 1, 20, 0);
  addProbe(pane, 30, 0, 0, 100, 50);
  addProbe(pane, 31, 0, 400, 100, 50);
  pane->layout();
  form->setFocus(31, 1);
  // The least movement that shows it: the gadget ends at 400 + 50 = 450 and the view is 200 high,
  // so -250.
  EXPECT_EQ(pane->m_scroll.topLeft.y, 200 - 450) << "its bottom edge meets the content's bottom edge";
  form->setFocus(30, 1);
  EXPECT_EQ(pane->m_scroll.topLeft.y, 0);
  // Keys scroll a nested scrolling handler by a quarter of its height.
  EXPECT_EQ(pane->handleKey(vxKeyDown, 1), vxfHandled);
  EXPECT_EQ(pane->m_scroll.topLeft.y, -50);
  EXPECT_EQ(pane->handleKey(vxKeyUp, 1), vxfHandled);
  // Declined when nothing moves, so the key is left for others to use.
  EXPECT_EQ(pane->handleKey(vxKeyUp, 1), vxfNotHandled) << "already at the start";
}

// ------------------------------------------------------------------ layout

TEST_F(GadgetHandlerTest, AutoHeightFollowsTheChildrenOrTheFormWhenScrolling) {
  // A height of 0xFFFF asks the handler to fit its children.
  CVXFGadgetHandler* form = world.makeRoot(0, 0, 600, 0xFFFF);
  addProbe(form, 1, 0, 0, 50, 120);
  form->layout();
  EXPECT_EQ(form->m_h, 120);
  VXRect bounds;
  form->getContentBounds(&bounds);
  EXPECT_EQ(bounds.extent.y, 120);
  world.form->m_clientRect.extent.y = 100;
  form->setScrolling(1, 0, 1, 20, 1);
  // Once it scrolls, the view may be shorter than the content: 100 is shown of 120.
  EXPECT_EQ(form->m_h, 100) << "limited to the form's client height";
  EXPECT_EQ(form->m_scroll.extent.y, 120);

  CVXFGadgetHandler empty(nullptr);
  empty.getContentBounds(&bounds);
  // With no children there is nothing to take bounds from, and they must come out as zero instead
  // of leftover values.
  EXPECT_EQ(bounds.extent.x, 0);
  EXPECT_EQ(bounds.topLeft.x, 0);
}

TEST_F(GadgetHandlerTest, AFrameWithoutItsFirstImageHasNoInsets) {
  world.addBlob(600, 6, 6);
  CVXFGadgetHandler* root = world.makeRoot(0, 0, 600, 400);
  VXByteWriter w;
  GadgetHeader h;
  h.id = 10;
  h.hFlags = 0x10;  // 200 x 100 in percent of the root
  h.vFlags = 0x10;
  writeHandlerRecord(w, h, 33, 25, 0, 255, 0xFFFF);
  h.id = 11;
  // The frame is named by its first image and the others follow it by number. Just 600 exists
  // here, so the missing ones add no inset.
  writeHandlerRecord(w, h, 33, 25, 0, 255, 600);
  root->createGadgets(2, w.data().data(), w.size(), 0, 0, 0);
  CVXFGadgetHandler* plain = static_cast<CVXFGadgetHandler*>(root->getGadget(10));
  CVXFGadgetHandler* framed = static_cast<CVXFGadgetHandler*>(root->getGadget(11));
  VXRect content;
  plain->getAbsoluteContentRect(&content, 0);
  EXPECT_EQ(content.topLeft.x, 0);
  EXPECT_EQ(content.extent.x, 198);
  framed->getAbsoluteContentRect(&content, 0);
  // The 6-pixel image insets the left side and the top, which leaves 94 of the 100 in height.
  EXPECT_EQ(content.topLeft.x, 6);
  EXPECT_EQ(content.extent.y, 100 - 6 - 0) << "the bottom-right image 604 is missing: 0 high";
}

TEST_F(GadgetHandlerTest, GrowViewportAddsUp) {
  CVXFGadgetHandler* root = world.makeRoot(0, 0, 600, 400);
  root->growViewport(10, 10, 0, 0);
  root->growViewport(10, 10, 0, 0);
  VXRect clip;
  root->getClipRect(&clip, 0);
  // Two calls of 10 add up to 20 above and 20 below: 400 + 40 = 440.
  EXPECT_EQ(clip.topLeft.y, -20);
  EXPECT_EQ(clip.extent.y, 440);
}

TEST_F(GadgetHandlerTest, VisibilityByIdLaysTheFormOutAgain) {
  CVXFGadgetHandler* root = world.makeRoot(0, 0, 600, 400);
  ProbeGadget* a = addProbe(root, 1, 10, 10, 40, 30);
  ProbeGadget* b = addProbe(root, 2, 0, 0);
  a->m_links[0] = 0;
  // Mode 4 is the bottom edge: 10 + 30 + 2 = 42.
  VXFAnchor below{0, 1, 1, 4, 2};
  b->setAnchors(nullptr, &below);
  EXPECT_EQ(b->m_y, 42);
  VXFAnchor moved = vxfClearedAnchor();
  moved.position = 100;
  root->setGadgetAnchors(1, nullptr, &moved);
  // Gadget 2 was not touched itself. It moves because the whole form is laid out again: 100 + 30 +
  // 2.
  EXPECT_EQ(b->m_y, 132) << "the root lays out after the anchor change";
  root->setGadgetVisible(1, 0);
  EXPECT_EQ(root->isGadgetVisible(1), 0);
  // Gadget 1 is not anchored to anything, so there is no other gadget to pass the reference on to.
  EXPECT_EQ(b->m_y, 132) << "an invisible, unanchored gadget is still a reference";
}

// ------------------------------------------------------------------ state

TEST_F(GadgetHandlerTest, StateIsSavedUnderCountedGroupsAndRestored) {
  world.addBlob(500, 10, 10);
  CVXFGadgetHandler* root = world.makeRoot(0, 0, 600, 400);
  VXByteWriter w;
  GadgetHeader h;
  for (UInt16 id = 1; id <= 3; ++id) {
    h.id = id;
    writeGraphicRecord(w, h, 500, 255, 0xFFFF, 0xFFFF);
  }
  root->createGadgets(3, w.data().data(), w.size(), 0, 0, 0);
  // Value, visibility and text are changed before saving, so a second handler fresh from the same
  // records cannot match by accident.
  root->setGadgetValue(2, 777);
  root->setGadgetVisible(3, 0);
  root->setText("title");

  TiXmlElement element("form");
  {
    VXDataNode node(&element, VXDataNode::kWrite);
    EXPECT_EQ(root->serialise(&node), vxErrNone);
  }
  TiXmlPrinter printer;
  element.Accept(&printer);
  const std::string xml = printer.CStr();
  // Groups are named by a number counting down to 1, and the file order is part of what is
  // checked.
  const size_t g3 = xml.find("<gdt-3 ");
  const size_t g2 = xml.find("<gdt-2 ");
  const size_t g1 = xml.find("<gdt-1 ");
  ASSERT_NE(g3, std::string::npos) << xml;
  EXPECT_LT(g3, g2);
  EXPECT_LT(g2, g1);
  // The key is stored with this spelling, so saved states depend on it.
  EXPECT_NE(xml.find("gadetCount"), std::string::npos);

  // State is laid over gadgets that already exist, so the same records have to be loaded before
  // reading.
  CVXFGadgetHandler* again = world.makeRoot(0, 0, 600, 400);
  again->createGadgets(3, w.data().data(), w.size(), 0, 0, 0);
  {
    VXDataNode node(&element, VXDataNode::kRead);
    EXPECT_EQ(again->serialise(&node), vxErrNone);
  }
  EXPECT_EQ(again->getGadgetValue(2), 777u);
  EXPECT_EQ(again->isGadgetVisible(3), 0);
  EXPECT_STREQ(again->getText(), "title");

  CVXFGadgetHandler* four = world.makeRoot(0, 0, 600, 400);
  four->createGadgets(3, w.data().data(), w.size(), 0, 0, 0);
  addProbe(four, 9, 0, 0);
  VXDataNode node(&element, VXDataNode::kRead);
  // Four gadgets against a saved count of three: the state belongs to another form and is refused.
  EXPECT_EQ(four->serialise(&node), -50);
}

TEST_F(GadgetHandlerTest, BinaryStateRoundTripsAndRejectsOtherGadgets) {
  world.addBlob(500, 10, 10);
  CVXFGadgetHandler* root = world.makeRoot(0, 0, 600, 400);
  VXByteWriter w;
  GadgetHeader h;
  for (UInt16 id = 1; id <= 2; ++id) {
    h.id = id;
    writeGraphicRecord(w, h, 500, 255, 0xFFFF, 0xFFFF);
  }
  root->createGadgets(2, w.data().data(), w.size(), 0, 0, 0);
  root->setGadgetValue(1, 0x1234);
  root->setText("ab");
  root->m_titleAlignment = 2;
  root->setFocus(0xFFFF, 0);

  VXFStateStream measure = vxfMakeStateStream(3, vxfStreamMeasure, nullptr, 0);
  ASSERT_EQ(root->streamState(&measure), vxErrNone);
  std::vector<UInt8> bytes(measure.m_position);
  VXFStateStream out = vxfMakeStateStream(3, vxfStreamWriteMemory, bytes.data(), UInt32(bytes.size()));
  ASSERT_EQ(root->streamState(&out), vxErrNone);

  CVXFGadgetHandler* again = world.makeRoot(0, 0, 600, 400);
  again->createGadgets(2, w.data().data(), w.size(), 0, 0, 0);
  VXFStateStream in = vxfMakeStateStream(3, vxfStreamReadMemory, bytes.data(), UInt32(bytes.size()));
  EXPECT_EQ(again->streamState(&in), vxErrNone);
  // Reading must end exactly where writing did, or whatever follows in the stream would be
  // misread.
  EXPECT_EQ(in.m_position, bytes.size());
  EXPECT_EQ(again->getGadgetValue(1), 0x1234u);
  EXPECT_STREQ(again->getText(), "ab");
  EXPECT_EQ(again->m_titleAlignment, 2u);

  // The last gadget's visible byte may be missing (it then stays as it
  // is); any shorter stream fails.
  for (size_t cut = 0; cut + 1 < bytes.size(); ++cut) {
    CVXFGadgetHandler* shortOne = world.makeRoot(0, 0, 600, 400);
    shortOne->createGadgets(2, w.data().data(), w.size(), 0, 0, 0);
    std::vector<UInt8> part(bytes.begin(), bytes.begin() + cut);
    VXFStateStream s = vxfMakeStateStream(3, vxfStreamReadMemory, part.data(), UInt32(part.size()));
    EXPECT_LT(shortOne->streamState(&s), 0) << cut;
  }

  // A label where a graphic was: the stored name differs.
  CVXFGadgetHandler* other = world.makeRoot(0, 0, 600, 400);
  VXByteWriter lw;
  // The number of gadgets matches, so the stored type name is what gives the mismatch away.
  writeLabelRecord(lw, h, 0xFFFF, 100, 10, GadgetWorld::kFont);
  writeGraphicRecord(lw, h, 500, 255, 0xFFFF, 0xFFFF);
  other->createGadgets(2, lw.data().data(), lw.size(), 0, 0, 0);
  VXFStateStream s = vxfMakeStateStream(3, vxfStreamReadMemory, bytes.data(), UInt32(bytes.size()));
  EXPECT_EQ(other->streamState(&s), -50);
  VXFStateStream v0 = vxfMakeStateStream(0, vxfStreamReadMemory, bytes.data(), UInt32(bytes.size()));
  EXPECT_EQ(other->streamState(&v0), vxErrStreamVersion);
}

// ------------------------------------------------------------------ clone

TEST_F(GadgetHandlerTest, ACloneTakesNewIdsAndAnchors) {
  world.addBlob(500, 10, 10);
  CVXFGadgetHandler* root = world.makeRoot(0, 0, 600, 400);
  VXByteWriter w;
  GadgetHeader h;
  h.id = 10;
  h.hFlags = 0x10;
  h.vFlags = 0x10;
  writeHandlerRecord(w, h, 50, 50, 2);
  GadgetHeader c;
  c.id = 11;
  writeGraphicRecord(w, c, 500, 255, 0xFFFF, 0xFFFF);
  c.id = 12;
  c.hFlags = 0x80 | 2;
  // Child 12 starts at the right edge of child 11, a reference that has to point at the copy after
  // cloning.
  c.hAnchor = 11;
  c.hValue = 0;
  writeGraphicRecord(w, c, 500, 255, 0xFFFF, 0xFFFF);
  root->createGadgets(1, w.data().data(), w.size(), 0, 0, 0);
  CVXFGadgetHandler* panel = static_cast<CVXFGadgetHandler*>(root->getGadget(10));
  // The second argument is added to ids and anchor ids alike. The copy is not in any list until it
  // is added below.
  CVXFGadget* copy = panel->clone(root, 100, nullptr);
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(root->addGadget(nullptr, copy), vxErrNone);
  // The copy's positions are worked out here; the check of m_x depends on it.
  root->layout();
  EXPECT_EQ(copy->m_id, 110);
  CVXFGadget* moved = root->getGadget(112);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->m_hAnchor.anchorId, 111);
  // The copied graphic 111 is 10 wide and starts at 0.
  EXPECT_EQ(moved->m_x, 10);
  EXPECT_NE(root->getGadget(12), moved);

  // "No id" stays no id.
  ProbeGadget* anonymous = addProbe(root, 0xFFFF, 0, 0);
  CVXFGadgetGraphic* image = static_cast<CVXFGadgetGraphic*>(root->getGadget(11));
  image->m_id = 0xFFFF;
  CVXFGadget* imageCopy = image->clone(root, 100, nullptr);
  ASSERT_NE(imageCopy, nullptr);
  // Adding 100 to 0xFFFF would wrap to 99, a real id, so this value is left out of the shift.
  EXPECT_EQ(imageCopy->m_id, 0xFFFF);
  // This copy was never added to a handler, so the test has to delete it itself.
  delete imageCopy;
  (void)anonymous;
}

}  // namespace
