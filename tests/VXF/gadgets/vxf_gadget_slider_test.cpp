// Sliders are made from records, follow the pen and the keys within 0..100,
// tell the form every change and keep their value in saved state.
#include "VXF/gadgets/vxf_gadget_slider.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <vector>

#include "KOR/vx_byte_reader.h"
#include "KOR/vx_byte_writer.h"
#include "KOR/vx_data_node.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/vxf_state_stream.h"
#include "support/vxf_gadget_test_support.h"

namespace {

enum : UInt16 { kTrack = 710, kKnob = 711, kFocusTrack = 712 };

// Writes 9 bytes after the header. Each track is followed directly by its own alpha, while the
// knob has none. An image id of 0xFFFF means no image.
void writeSliderRecord(VXByteWriter& w, const GadgetHeader& h, UInt16 track, UInt8 trackAlpha, UInt16 focusTrack,
                       UInt8 focusAlpha, UInt16 knob, UInt8 step) {
  GadgetHeader header = h;
  header.type = vxfGadgetSliderbar;
  writeGadgetHeader(w, header);
  w.u16(track);
  w.u8(trackAlpha);
  w.u16(focusTrack);
  w.u8(focusAlpha);
  w.u16(knob);
  w.u8(step);
}

class SliderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These sizes fix most numbers below: the slider is 200 + 20 wide, because the knob hangs over
    // each end of the track by half its width, and 24 high, because the knob is the tallest.
    world.addBlob(kTrack, 200, 10);
    world.addBlob(kKnob, 20, 24);
    world.addBlob(kFocusTrack, 200, 12);
    // Record positions index the layout table: entry i is i.
    std::vector<Int16> identity(600);
    for (size_t i = 0; i < identity.size(); ++i) identity[i] = Int16(i);
    world.setLayoutValues(identity);
    root = world.makeRoot(0, 0, 600, 400);
  }
  // A slider from a record at (x, y), left-aligned, step 25.
  CVXFGadgetSliderbar* make(Int16 x, Int16 y, UInt16 focusTrack = 0xFFFF, UInt16 padding = 0) {
    // The position is given as a table index, which the identity table turns into the same number
    // of pixels. The expected 31 is the whole record, so the reader must stop exactly at its end.
    VXByteWriter w;
    GadgetHeader h;
    h.id = 5;
    h.hValue = UInt16(x);
    h.vValue = UInt16(y);
    writeSliderRecord(w, h, kTrack, 200, focusTrack, 150, kKnob, 25);
    EXPECT_EQ(root->createGadgets(1, w.data().data(), w.size(), padding, 0, 0), 31u);
    return static_cast<CVXFGadgetSliderbar*>(root->getGadget(5));
  }
  // Lists the values of all events since the test began, oldest first, and checks that each one
  // came from this slider. Nothing clears the list between steps, so a test compares its whole
  // history.
  std::vector<int> postedValues() const {
    std::vector<int> values;
    for (const VXFGadgetEvent& e : world.form->controls) {
      EXPECT_EQ(e.kind, UInt32(vxfGadgetSliderbar));
      EXPECT_EQ(e.id, 5);
      values.push_back(e.sliderValue);
    }
    return values;
  }
  GadgetWorld world;
  CVXFGadgetHandler* root = nullptr;
};

TEST_F(SliderTest, ARecordMakesASliderSizedByTrackAndKnob) {
  CVXFGadgetSliderbar* s = make(30, 40, kFocusTrack, 3);
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(s->name(), "gdtSdrbr");
  EXPECT_EQ(s->m_focusable, 1);
  EXPECT_EQ(s->m_trackImage, kTrack);
  EXPECT_EQ(s->m_trackAlpha, 200);
  EXPECT_EQ(s->m_focusTrackImage, kFocusTrack);
  EXPECT_EQ(s->m_focusTrackAlpha, 150);
  EXPECT_EQ(s->m_knobImage, kKnob);
  EXPECT_EQ(s->m_step, 25);
  // Track, knob and a padding of 3 on both sides: 226.
  EXPECT_EQ(s->m_w, 200 + 20 + 6);
  EXPECT_EQ(s->m_h, 24 + 6) << "the taller of track and knob";
  EXPECT_EQ(s->m_x, 30);
  EXPECT_EQ(s->m_y, 40);
  EXPECT_EQ(s->getValue(), 0u);

  // A record cut short makes nothing.
  VXByteWriter w;
  GadgetHeader h;
  h.id = 6;
  writeSliderRecord(w, h, kTrack, 255, 0xFFFF, 255, kKnob, 25);
  VXStatus status = vxErrNone;
  // One byte short of the full 31, so only the step is missing. Even then no slider may be left in
  // the root.
  VXByteReader cut(w.data().data(), 30);
  root->createGadgetsFrom(cut, 1, 0, 0, 0, &status);
  EXPECT_EQ(root->getGadget(6), nullptr);
}

TEST_F(SliderTest, AlignmentPlacesTheSliderOnItsAnchor) {
  // The anchor is at 300 and the slider 220 wide. Alignment 0 puts the left edge there, 1 the
  // centre (x 190) and 2 the right edge (x 80).
  const struct {
    UInt8 alignment;
    Int16 x;
  } cases[] = {{0, 300}, {1, 300 - 110}, {2, 300 - 220}};
  for (const auto& c : cases) {
    // Each round uses id 5 again, so the previous slider has to go before the lookup.
    root->removeAllGadgets();
    VXByteWriter w;
    GadgetHeader h;
    h.id = 5;
    h.hValue = 300;
    h.alignment = c.alignment;
    writeSliderRecord(w, h, kTrack, 255, 0xFFFF, 255, kKnob, 25);
    root->createGadgets(1, w.data().data(), w.size(), 0, 0, 0);
    EXPECT_EQ(root->getGadget(5)->m_x, c.x) << "alignment " << int(c.alignment);
  }
}

TEST_F(SliderTest, ThePenSetsTheValueAlongTheTrack) {
  CVXFGadgetSliderbar* s = make(100, 50);
  // The track starts half a knob in: at 110, 200 wide.
  const struct {
    UInt32 action;
    Int16 dx;
    UInt32 value;
  } cases[] = {
      {vxPenDown, 10, 0}, {vxPenMove, 60, 25}, {vxPenMove, 215, 100},  // 102 clamped
      {vxPenMove, 0, 0},  {vxPenUp, 110, 50},  {vxPenMove, 220, 100},
  };
  std::vector<int> expected;
  for (const auto& c : cases) {
    EXPECT_EQ(root->handlePen(c.action, Int16(100 + c.dx), 60), vxfHandled) << c.dx;
    EXPECT_EQ(s->getValue(), c.value) << c.dx;
    // Each pen event commits its value at once, which leaves a later cancel nothing to restore.
    EXPECT_EQ(s->m_committedValue, c.value);
    expected.push_back(int(c.value));
  }
  EXPECT_EQ(postedValues(), expected) << "every pen event inside posts";
}

TEST_F(SliderTest, APenOutsideLeavesTheValueWhereTheLastMovePutIt) {
  CVXFGadgetSliderbar* s = make(100, 50);
  EXPECT_EQ(s->handlePen(vxPenDown, 160, 60), vxfHandled);
  EXPECT_EQ(s->getValue(), 25u);
  // The slider covers x 100 to 320 and y 50 to 74. The three points lie to the right, below and
  // one pixel to the left.
  EXPECT_EQ(s->handlePen(vxPenMove, 400, 60), vxfNotHandled);
  EXPECT_EQ(s->handlePen(vxPenMove, 160, 90), vxfNotHandled) << "below it";
  EXPECT_EQ(s->handlePen(vxPenUp, 99, 60), vxfNotHandled);
  EXPECT_EQ(s->getValue(), 25u);
  // A cancel acts only when the value differs from the committed one, and the press at 160 made
  // both 25.
  EXPECT_EQ(s->handlePen(vxPenCancel, 160, 60), vxfNotHandled) << "nothing to take back";
  EXPECT_EQ(s->getValue(), 25u);
  EXPECT_EQ(postedValues(), std::vector<int>({25}));
}

TEST_F(SliderTest, KeysStepTheValueAndStopAtTheEnds) {
  CVXFGadgetSliderbar* s = make(0, 0);
  // Starting at 30 shows that steps are plain additions and not snapped to multiples of 25: the
  // first step left gives 5. The second would give -20 and has to stop at 0 instead of wrapping
  // round as an unsigned number.
  s->setValue(30);
  EXPECT_TRUE(world.form->controls.empty()) << "setting the value posts nothing";
  const struct {
    UInt16 key;
    UInt32 value;
  } cases[] = {{vxKeyLeft, 5}, {vxKeyLeft, 0}, {vxKeyLeft, 0}, {vxKeyRight, 25},
               {vxKeyRight, 50}, {vxKeyRight, 75}, {vxKeyRight, 100}, {vxKeyRight, 100}};
  std::vector<int> expected;
  for (const auto& c : cases) {
    EXPECT_EQ(s->handleKey(c.key, 1), vxfHandled);
    EXPECT_EQ(s->getValue(), c.value);
    expected.push_back(int(c.value));
  }
  EXPECT_EQ(postedValues(), expected) << "an event each time, also at a limit";
  EXPECT_EQ(s->handleKey(vxKeyLeft, 0), vxfNotHandled) << "a release";
  EXPECT_EQ(s->handleKey(vxKeyUp, 1), vxfNotHandled);
  EXPECT_EQ(s->getValue(), 100u);
}

TEST_F(SliderTest, SetValueClampsToThePercentRange) {
  CVXFGadgetSliderbar* s = make(0, 0);
  // Values arrive unsigned, so -5 is passed as 4294967291. It has to be read as signed again, or
  // it would be clamped to 100 instead of 0.
  const struct {
    Int32 in;
    UInt32 out;
  } cases[] = {{150, 100}, {-5, 0}, {0, 0}, {100, 100}, {42, 42}};
  for (const auto& c : cases) {
    root->setGadgetValue(5, UInt32(c.in));
    EXPECT_EQ(s->getValue(), c.out) << c.in;
    // A value set from code is committed as well, so a pen cancel afterwards does not undo it.
    EXPECT_EQ(s->m_committedValue, c.out);
  }
  EXPECT_TRUE(world.form->controls.empty());
}

TEST_F(SliderTest, TheValueSurvivesTheStreamAndACancelTakesAReadValueBack) {
  CVXFGadgetSliderbar* s = make(0, 0);
  s->setValue(70);
  // A measuring stream has no buffer and only advances its position. The result is the size to
  // allocate before the same call is made with a writing stream.
  VXFStateStream measure = vxfMakeStateStream(3, vxfStreamMeasure, nullptr, 0);
  ASSERT_EQ(s->streamState(&measure), vxErrNone);
  EXPECT_EQ(measure.m_position, 4u + 1) << "the value, then the base's visible flag";
  std::vector<UInt8> bytes(measure.m_position);
  VXFStateStream out = vxfMakeStateStream(3, vxfStreamWriteMemory, bytes.data(), UInt32(bytes.size()));
  ASSERT_EQ(s->streamState(&out), vxErrNone);
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[3], 70) << "big-endian";

  s->setValue(10);
  VXFStateStream in = vxfMakeStateStream(3, vxfStreamReadMemory, bytes.data(), UInt32(bytes.size()));
  ASSERT_EQ(s->streamState(&in), vxErrNone);
  EXPECT_EQ(s->getValue(), 70u);
  // The two values now differ, 70 against 10. This is the one state here in which a cancel has
  // something to do: it returns to 10, reports itself handled and posts the change.
  EXPECT_EQ(s->m_committedValue, 10u) << "reading does not commit";
  EXPECT_EQ(s->handlePen(vxPenCancel, 0, 0), vxfHandled);
  EXPECT_EQ(s->getValue(), 10u);
  EXPECT_EQ(postedValues(), std::vector<int>({10}));

  // Three bytes end inside the four-byte value.
  VXFStateStream cut = vxfMakeStateStream(3, vxfStreamReadMemory, bytes.data(), 3);
  EXPECT_EQ(s->streamValue(&cut), vxErrStreamShort);
  EXPECT_EQ(s->streamState(&cut), vxErrStreamShort) << "a short stream is not a restored one";
  VXFStateStream v0 = vxfMakeStateStream(0, vxfStreamReadMemory, bytes.data(), UInt32(bytes.size()));
  EXPECT_EQ(s->streamValue(&v0), vxErrStreamVersion);
  // Neither the short stream nor the refused version 0 may leave a partly read value behind.
  EXPECT_EQ(s->getValue(), 10u);
}

TEST_F(SliderTest, TheValueSurvivesTheArchive) {
  CVXFGadgetSliderbar* s = make(0, 0);
  s->setValue(64);
  TiXmlElement element("slider");
  VXDataNode out(&element, VXDataNode::kWrite);
  ASSERT_EQ(s->serialise(&out), vxErrNone);
  ASSERT_NE(element.FirstChildElement("m_value"), nullptr);
  // A different value in between proves that 64 comes from the element and not from the slider
  // itself.
  s->setValue(3);
  VXDataNode in(&element, VXDataNode::kRead);
  ASSERT_EQ(s->serialise(&in), vxErrNone);
  EXPECT_EQ(s->getValue(), 64u);
  // An element without the value still reads without an error, so an archive that lacks it resets
  // the slider instead of keeping the 64.
  TiXmlElement empty("slider");
  VXDataNode none(&empty, VXDataNode::kRead);
  ASSERT_EQ(s->serialise(&none), vxErrNone);
  EXPECT_EQ(s->getValue(), 0u) << "the default";
}

TEST_F(SliderTest, ACloneIsAnIndependentSlider) {
  CVXFGadgetSliderbar* s = make(20, 30, kFocusTrack);
  s->setValue(40);
  CVXFGadgetSliderbar* copy = static_cast<CVXFGadgetSliderbar*>(s->clone(root, 10, nullptr));
  // The copy has id 5 + 10 = 15, so both can live in the same root and be looked up separately.
  ASSERT_NE(copy, nullptr);
  root->addGadget(nullptr, copy);
  EXPECT_EQ(copy->m_id, 15);
  EXPECT_STREQ(copy->name(), "gdtSdrbr");
  EXPECT_EQ(copy->getValue(), 40u);
  EXPECT_EQ(copy->m_committedValue, 40u);
  EXPECT_EQ(copy->m_focusTrackImage, kFocusTrack);
  EXPECT_EQ(copy->m_w, s->m_w);
  // One step of 25 from 40 moves the copy to 65. The original stays at 40, so the two share no
  // value.
  copy->handleKey(vxKeyRight, 1);
  EXPECT_EQ(copy->getValue(), 65u);
  EXPECT_EQ(s->getValue(), 40u);
}

TEST_F(SliderTest, WithoutATrackThePenReadsNoValue) {
  VXByteWriter w;
  GadgetHeader h;
  h.id = 5;
  writeSliderRecord(w, h, 0xFFFF, 255, 0xFFFF, 255, kKnob, 25);
  root->createGadgets(1, w.data().data(), w.size(), 0, 0, 0);
  CVXFGadget* s = root->getGadget(5);
  ASSERT_NE(s, nullptr);
  // Without a track only the knob's width is left. The pen at (10, 5) is inside the slider, but
  // there is no track width to divide by, so the event is refused and nothing is posted.
  EXPECT_EQ(s->m_w, 20);
  EXPECT_EQ(s->handlePen(vxPenDown, 10, 5), vxfNotHandled);
  EXPECT_EQ(s->getValue(), 0u);
  EXPECT_TRUE(world.form->controls.empty());
}

}  // namespace

#include "support/vxf_fwdraw_support.h"

namespace {

// Drawn frames: a white track 40 x 4 and a grey knob 4 x 12.
class SliderPixelTest : public VXFDrawTest {
 protected:
  static constexpr UInt16 kPixTrack = 300, kPixKnob = 301;

  void SetUp() override {
    VXFDrawTest::SetUp();
    // A fatal failure in the base only ends the base's own SetUp. Without this return the lines
    // below would go on with objects that were never made.
    if (HasFatalFailure()) return;
    m_source->put(vxFourCC("vBST"), 1, vxfFwdrawBlockSet(kPixTrack, {40}, 4, 0xFFFFFFFF));
    m_source->put(vxFourCC("vBST"), 2, vxfFwdrawBlockSet(kPixKnob, {4}, 12, 0x808080FF));
    ASSERT_EQ(m_graphics->loadBlobSet(1, 0, 0), 0);
    ASSERT_EQ(m_graphics->loadBlobSet(2, 0, 0), 0);
    m_form = new GadgetTestForm(m_app);
    m_root = new CVXFGadgetHandler(m_form);
    m_root->setSize(64, 64);
    m_slider = new CVXFGadgetSliderbar(m_root);
    VXFGadgetParams p = vxfMakeGadgetParams(0, 0, 127);
    p.id = 5;
    // The knob, 12 high, covers y 20 to 31, and the track, 4 high, is centred against it at y 24
    // to 27. The pixel tests depend on these rows.
    p.vAnchor.position = 20;
    VXFSliderFields& f = p.typeFields.slider;
    f.trackImage = kPixTrack;
    f.focusTrackImage = 0xFFFF;
    f.knobImage = kPixKnob;
    f.trackAlpha = f.focusTrackAlpha = 255;
    f.step = 25;
    // From here the root owns the slider, so TearDown deletes only the root and the form.
    ASSERT_EQ(m_root->addGadget(&p, m_slider), vxErrNone);
  }
  void TearDown() override {
    // The root was built on the form and goes first. If SetUp stopped early the pointers are still
    // null, and deleting them does nothing.
    delete m_root;
    delete m_form;
    VXFDrawTest::TearDown();
  }
  // Clearing removes what the previous frame left, and marking everything dirty makes the slider
  // draw in full even where it has not changed. The pixels can be read only after that.
  void drawFrame() {
    clearFrame();
    m_graphics->markAllDirty();
    m_root->render(255);
    readFrame();
  }
  GadgetTestForm* m_form = nullptr;
  CVXFGadgetHandler* m_root = nullptr;
  CVXFGadgetSliderbar* m_slider = nullptr;
};

TEST_F(SliderPixelTest, TheKnobsCentreMarksTheValueOnTheTrack) {
  ASSERT_EQ(m_slider->m_w, 44);
  ASSERT_EQ(m_slider->m_h, 12);
  // The track from x 2 to 41 at y 24..27; the knob 4 wide centred on
  // 2 + value * 40 / 100.
  const struct {
    // At 50 the centre is 2 + 50 * 40 / 100 = 22, so the knob begins at 20.
    UInt32 value;
    int knobLeft;
  } cases[] = {{0, 0}, {50, 20}, {100, 40}};
  for (const auto& c : cases) {
    m_slider->setValue(c.value);
    drawFrame();
    // Rows 21 and 30 lie above and below the track but within the knob, so grey there can only
    // come from the knob.
    EXPECT_EQ(pixel(c.knobLeft + 1, 21), 0x808080FFu) << "knob at " << c.value;
    EXPECT_EQ(pixel(c.knobLeft + 1, 30), 0x808080FFu) << "knob at " << c.value;
    EXPECT_EQ(pixel(c.knobLeft + 1, 19), 0x000000FFu) << "above the knob";
    // Picks a column on the track that the knob does not cover. Row 22 in that column is level
    // with the knob, so black there also shows that the knob is not drawn too wide.
    const int trackX = c.knobLeft == 20 ? 10 : 30;
    EXPECT_EQ(pixel(trackX, 25), 0xFFFFFFFFu) << "track at " << c.value;
    EXPECT_EQ(pixel(trackX, 22), 0x000000FFu) << "above the track";
  }
}

}  // namespace

namespace {

TEST_F(SliderPixelTest, AFocusTrackTakesThePlaceOfTheFocusFill) {
  m_slider->m_focusColour = 0xF800;  // red
  m_slider->m_focusAlpha = 255;
  // Moves the knob to columns 40 to 43, away from the pixels tested. Column 1 is also left of the
  // track, which begins at 2, so only the focus fill can colour it.
  m_slider->setValue(100);
  m_slider->m_focused = 1;
  drawFrame();
  EXPECT_EQ(pixel(1, 21), 0xFF0000FFu) << "the base focus fill over the gadget";
  EXPECT_EQ(pixel(10, 25), 0xFFFFFFFFu) << "the track over it";
  m_slider->m_focusTrackImage = kPixKnob;  // any image: its presence is what counts
  drawFrame();
  EXPECT_EQ(pixel(1, 21), 0x000000FFu) << "no fill with a focus track";
  m_slider->m_focused = 0;
  m_slider->m_focusTrackImage = 0xFFFF;
  drawFrame();
  EXPECT_EQ(pixel(1, 21), 0x000000FFu) << "no fill without focus";
}

}  // namespace
