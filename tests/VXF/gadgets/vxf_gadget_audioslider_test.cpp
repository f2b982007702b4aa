// Audio sliders are made from records, mute and unmute from their icon, set
// the value along their track and with the keys, and tell the form the value
// and the on flag, from which the form sets the volumes the mixer plays at.
#include "VXF/gadgets/vxf_gadget_audioslider.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <vector>

#include "KOR/vx_byte_writer.h"
#include "KOR/vx_core_prefs.h"
#include "KOR/vx_data_node.h"
#include "KOR/vx_sound.h"
#include "VXF/vxf_audio_manager.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/vxf_state_stream.h"
#include "audio/au_multichannel_audio_device.h"
#include "support/audio_fake_device.h"
#include "support/vxf_gadget_test_support.h"

namespace {

enum : UInt16 { kMuted = 720, kOn = 721, kTile = 722, kCap = 723, kKnob = 724, kPressedMuted = 725 };
enum : UInt16 { kWidthEntry = 7 };

// Writes the fields in the order the gadget reads them: the header, then three sets of four images
// each followed by its alpha, then the width entry, the knob and the step. The part after the
// header takes 3 * 9 + 5 = 32 bytes. The four images are the muted icon, the on icon, the track
// tile and the end cap.
void writeAudioSliderRecord(VXByteWriter& w, const GadgetHeader& h, const UInt16 normal[4], const UInt16 pressed[4],
                            const UInt16 focused[4], UInt16 widthEntry, UInt16 knob, UInt8 step) {
  GadgetHeader header = h;
  header.type = vxfGadgetAudioSliderbar;
  writeGadgetHeader(w, header);
  for (int i = 0; i < 4; ++i) w.u16(normal[i]);
  w.u8(255);
  for (int i = 0; i < 4; ++i) w.u16(pressed[i]);
  w.u8(200);
  for (int i = 0; i < 4; ++i) w.u16(focused[i]);
  w.u8(100);
  w.u16(widthEntry);
  w.u16(knob);
  w.u8(step);
}

class AudioSliderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.addBlob(kMuted, 40, 30);
    world.addBlob(kOn, 40, 30);
    world.addBlob(kTile, 16, 30);
    world.addBlob(kCap, 6, 30);
    world.addBlob(kKnob, 20, 30);
    world.addBlob(kPressedMuted, 40, 30);
    // Positions index the layout table (entry i is i), and entry 7 gives the
    // content width.
    std::vector<Int16> values(600);
    // With each entry equal to its index, a position of 30 in a record also means x 30. Entry 7 is
    // the exception, so it cannot serve as a position.
    for (size_t i = 0; i < values.size(); ++i) values[i] = Int16(i);
    values[kWidthEntry] = 200;
    world.setLayoutValues(values);
    root = world.makeRoot(0, 0, 600, 400);
  }
  // Builds a one-gadget record and lets the root create the gadget from it, as loaded data would.
  // The gadget gets id 3 and a step of 25, and belongs to the root.
  CVXFGadgetAudioSliderbar* make(Int16 x, Int16 y, UInt16 padding = 0) {
    const UInt16 normal[4] = {kMuted, kOn, kTile, kCap};
    const UInt16 pressed[4] = {kPressedMuted, kOn, kTile, kCap};
    const UInt16 none[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    VXByteWriter w;
    GadgetHeader h;
    h.id = 3;
    h.hValue = UInt16(x);
    h.vValue = UInt16(y);
    writeAudioSliderRecord(w, h, normal, pressed, none, kWidthEntry, kKnob, 25);
    // The result is the number of bytes read: a header of 22 and the 32 bytes of slider fields.
    EXPECT_EQ(root->createGadgets(1, w.data().data(), w.size(), padding, 0, 0), 54u);
    return static_cast<CVXFGadgetAudioSliderbar*>(root->getGadget(3));
  }
  struct Posted {
    int value;
    int on;
    bool operator==(const Posted& o) const { return value == o.value && on == o.on; }
  };
  // Turns the events recorded by the form into value and flag pairs, checking on the way that each
  // one came from the slider with id 3.
  std::vector<Posted> posted() const {
    std::vector<Posted> out;
    for (const VXFGadgetEvent& e : world.form->controls) {
      EXPECT_EQ(e.kind, UInt32(vxfGadgetAudioSliderbar));
      EXPECT_EQ(e.id, 3);
      out.push_back({e.audioValue, e.audioOn});
    }
    return out;
  }
  // Muting needs the press and the release, so both are sent to the same point.
  void tap(Int16 x, Int16 y) {
    root->handlePen(vxPenDown, x, y);
    root->handlePen(vxPenUp, x, y);
  }
  GadgetWorld world;
  CVXFGadgetHandler* root = nullptr;
};

TEST_F(AudioSliderTest, ARecordMakesAGadgetAsWideAsItsTableEntry) {
  CVXFGadgetAudioSliderbar* s = make(30, 40, 2);
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(s->name(), "gdtASrbr");
  EXPECT_EQ(s->m_focusable, 1);
  EXPECT_EQ(s->m_trackLength, 200) << "the content width is a layout table entry";
  // The padding of 2 is added on both sides, which makes 200 + 4 wide and 30 + 4 high. The track
  // length itself stays free of it.
  EXPECT_EQ(s->m_w, 200 + 4);
  EXPECT_EQ(s->m_h, 30 + 4);
  EXPECT_EQ(s->m_x, 30);
  EXPECT_EQ(s->m_y, 40);
  EXPECT_EQ(s->m_pressedImages[0], kPressedMuted);
  EXPECT_EQ(s->m_normalAlpha, 255);
  EXPECT_EQ(s->m_pressedAlpha, 200);
  EXPECT_EQ(s->m_focusedAlpha, 100);
  EXPECT_EQ(s->m_knobImage, kKnob);
  EXPECT_EQ(s->m_step, 25);
  EXPECT_EQ(s->m_on, 1);
  EXPECT_EQ(s->m_unmuteValue, 50);
}

TEST_F(AudioSliderTest, TheIconMutesAndUnmutes) {
  CVXFGadgetAudioSliderbar* s = make(100, 50);
  // The value before muting is 70, yet unmuting gives 50: the icon returns to m_unmuteValue and
  // does not remember the last value.
  s->setValue(70);
  EXPECT_EQ(root->handlePen(vxPenDown, 110, 60), vxfNotHandled) << "the icon answers 2 but holds the press";
  EXPECT_EQ(s->m_pressed, 1);
  EXPECT_EQ(root->handlePen(vxPenUp, 110, 60), vxfNotHandled);
  EXPECT_EQ(s->m_pressed, 0);
  EXPECT_EQ(s->getValue(), 0u);
  EXPECT_EQ(s->m_on, 0);
  tap(110, 60);
  EXPECT_EQ(s->getValue(), 50u);
  EXPECT_EQ(s->m_on, 1);
  // An up without a press toggles nothing.
  root->handlePen(vxPenUp, 110, 60);
  EXPECT_EQ(s->getValue(), 50u);
  // With an unmute value of 0 the second tap has nothing to return to, so the flag stays off
  // because it follows the value. The tap is still reported.
  s->setUnmuteValue(0);
  tap(110, 60);  // mute
  tap(110, 60);  // "unmute" to 0 stays muted
  EXPECT_EQ(s->getValue(), 0u);
  EXPECT_EQ(s->m_on, 0);
  // One report for each completed tap. The call of setValue and the release without a press add
  // none.
  EXPECT_EQ(posted(), (std::vector<Posted>{{0, 0}, {50, 1}, {0, 0}, {0, 0}}));
}

TEST_F(AudioSliderTest, TheTrackSetsTheValueOverTheKnobsTravel) {
  CVXFGadgetAudioSliderbar* s = make(100, 50);
  // Content 200, icon 40, knob 20: the travel is 140 from 100 + 40 + 10.
  const struct {
    // The value is (dx - 50) * 100 / 140, limited to 0 and 100. A dx of 120 gives 70 / 140, so 50,
    // and 64 gives 14 / 140, so 10. At 200 the pen is past the travel and the value stays 100, and
    // at 41 it is before it and gives 0. The flag is off exactly when the value is 0.
    UInt32 action;
    Int16 dx;
    int value;
    int on;
  } cases[] = {{vxPenDown, 50, 0, 0}, {vxPenMove, 120, 50, 1}, {vxPenMove, 190, 100, 1},
               {vxPenMove, 200, 100, 1}, {vxPenUp, 64, 10, 1}, {vxPenMove, 41, 0, 0}};
  std::vector<Posted> expected;
  for (const auto& c : cases) {
    EXPECT_EQ(root->handlePen(c.action, Int16(100 + c.dx), 60), vxfHandled) << c.dx;
    EXPECT_EQ(s->getValue(), UInt32(c.value)) << c.dx;
    EXPECT_EQ(s->m_on, c.on) << c.dx;
    expected.push_back({c.value, c.on});
  }
  // Every pen event on the track is reported, even the second 100 that changes nothing.
  EXPECT_EQ(posted(), expected);
  // The gadget spans x 100 to 300 and y 50 to 80, so both points lie just outside and are neither
  // handled nor reported.
  EXPECT_EQ(root->handlePen(vxPenMove, 150, 81), vxfNotHandled) << "below the gadget";
  EXPECT_EQ(root->handlePen(vxPenMove, 301, 60), vxfNotHandled) << "right of it";
  EXPECT_EQ(posted().size(), expected.size());
}

TEST_F(AudioSliderTest, KeysStepTheValueAndZeroMutes) {
  CVXFGadgetAudioSliderbar* s = make(0, 0);
  s->setValue(10);
  EXPECT_TRUE(world.form->controls.empty());
  // A step is 25, so 10 would fall to -15 and is held at 0, which also clears the on flag.
  // Stepping up from there sets it again.
  EXPECT_EQ(s->handleKey(vxKeyLeft, 1), vxfHandled);
  EXPECT_EQ(s->getValue(), 0u);
  EXPECT_EQ(s->m_on, 0);
  EXPECT_EQ(s->handleKey(vxKeyRight, 1), vxfHandled);
  EXPECT_EQ(s->handleKey(vxKeyRight, 1), vxfHandled);
  EXPECT_EQ(s->getValue(), 50u);
  EXPECT_EQ(s->m_on, 1);
  for (int i = 0; i < 3; ++i) s->handleKey(vxKeyRight, 1);
  EXPECT_EQ(s->getValue(), 100u);
  // With 0 as its second argument the key is not taken, so only one of the two calls of a key
  // stroke can move the value.
  EXPECT_EQ(s->handleKey(vxKeyRight, 0), vxfNotHandled);
  EXPECT_EQ(s->handleKey(vxKeyEnter, 1), vxfNotHandled);
  // The final 100 appears twice because a key held back by the limit still reports.
  EXPECT_EQ(posted(), (std::vector<Posted>{{0, 0}, {25, 1}, {50, 1}, {75, 1}, {100, 1}, {100, 1}}));
}

TEST_F(AudioSliderTest, SavedValuesComeBackAndACancelReturnsToTheCommittedOne) {
  CVXFGadgetAudioSliderbar* s = make(0, 0);
  s->setValue(80);
  // The saved state fills exactly five bytes. The element below gets the same state in its XML
  // form, and both are read back later.
  std::vector<UInt8> bytes(5);
  VXFStateStream out = vxfMakeStateStream(3, vxfStreamWriteMemory, bytes.data(), UInt32(bytes.size()));
  ASSERT_EQ(s->streamState(&out), vxErrNone);
  EXPECT_EQ(out.m_position, 5u);
  TiXmlElement element("audio");
  VXDataNode archive(&element, VXDataNode::kWrite);
  ASSERT_EQ(s->serialise(&archive), vxErrNone);

  // This becomes the committed value. Reading the stream shows 80 without committing it, so the
  // cancel goes back to 20 and reports it. A second cancel finds nothing to undo and is not
  // handled.
  s->setValue(20);
  VXFStateStream in = vxfMakeStateStream(3, vxfStreamReadMemory, bytes.data(), UInt32(bytes.size()));
  ASSERT_EQ(s->streamState(&in), vxErrNone);
  EXPECT_EQ(s->getValue(), 80u);
  EXPECT_EQ(s->handlePen(vxPenCancel, 0, 0), vxfHandled);
  EXPECT_EQ(s->getValue(), 20u);
  EXPECT_EQ(s->handlePen(vxPenCancel, 0, 0), vxfNotHandled);

  VXDataNode back(&element, VXDataNode::kRead);
  ASSERT_EQ(s->serialise(&back), vxErrNone);
  EXPECT_EQ(s->getValue(), 80u);
  // The first argument is the stream version, and 0 is refused. The stream after it holds two
  // bytes only, too few for the value, and reports that it is short.
  VXFStateStream v0 = vxfMakeStateStream(0, vxfStreamReadMemory, bytes.data(), UInt32(bytes.size()));
  EXPECT_EQ(s->streamValue(&v0), vxErrStreamVersion);
  VXFStateStream cut = vxfMakeStateStream(3, vxfStreamReadMemory, bytes.data(), 2);
  EXPECT_EQ(s->streamValue(&cut), vxErrStreamShort);
  EXPECT_EQ(posted(), (std::vector<Posted>{{20, 1}}));
}

TEST_F(AudioSliderTest, ACloneKeepsItsOwnValueAndUnmuteValue) {
  CVXFGadgetAudioSliderbar* s = make(0, 0);
  s->setValue(30);
  s->setUnmuteValue(90);
  // The 4 is added to the original's id, giving 7. The copy is then added to the root by hand,
  // which also makes it reachable there.
  CVXFGadgetAudioSliderbar* copy = static_cast<CVXFGadgetAudioSliderbar*>(s->clone(root, 4, nullptr));
  ASSERT_NE(copy, nullptr);
  root->addGadget(nullptr, copy);
  EXPECT_EQ(copy->m_id, 7);
  EXPECT_EQ(copy->getValue(), 30u);
  EXPECT_EQ(copy->m_unmuteValue, 90);
  EXPECT_EQ(copy->m_trackLength, 200);
  EXPECT_EQ(copy->m_pressedImages[0], kPressedMuted);
  // Changing the copy must not reach the original, so the value is held by each gadget and not
  // shared.
  copy->setValue(0);
  EXPECT_EQ(s->getValue(), 30u);
}

TEST_F(AudioSliderTest, AKnobAsWideAsTheTrackReadsNoValue) {
  const UInt16 normal[4] = {kMuted, kOn, kTile, kCap};
  const UInt16 none[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  // The icon's 40 and this knob's 160 use up the content width of 200. The travel is then 0 and a
  // position cannot be divided by it, so the press is left unhandled and nothing is reported.
  world.addBlob(730, 160, 30);
  VXByteWriter w;
  GadgetHeader h;
  h.id = 3;
  writeAudioSliderRecord(w, h, normal, none, none, kWidthEntry, 730, 25);
  root->createGadgets(1, w.data().data(), w.size(), 0, 0, 0);
  CVXFGadget* s = root->getGadget(3);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->handlePen(vxPenDown, 120, 10), vxfNotHandled);
  EXPECT_EQ(s->getValue(), 0u);
  EXPECT_TRUE(world.form->controls.empty());
}

// A sound settings form: it applies what the slider reports to the audio
// manager's effect volume, as the game's form does.
class VolumeForm : public GadgetTestForm {
 public:
  explicit VolumeForm(CVXFObject* parent) : GadgetTestForm(parent) {}
  Int16 onControl(const VXFGadgetEvent* event) override {
    // The pointer is set after construction, so it is checked before use. Events of other gadgets
    // go straight on to the base class.
    if (audio && event->kind == vxfGadgetAudioSliderbar) {
      audio->setEffectsMuted(event->audioOn ? 0 : 1);
      // Scales 0 to 100 onto 0 to 256, so 50 gives 128 and 75 gives 192. The product is computed
      // as int and only the result is narrowed.
      audio->setEffectsVolume(UInt16(event->audioValue * 256 / 100));
    }
    // The base class still records the event, which the count at the end of the test relies on.
    return GadgetTestForm::onControl(event);
  }
  CVXFAudioManager* audio = nullptr;
};

TEST_F(AudioSliderTest, TheReportedValueReachesTheMixerThroughTheForm) {
  auTestResetFakeDevice();
  // The factory has to be in place before the audio manager starts, since init is where the device
  // is made.
  AuAudioDevice::setFactory(auTestFakeDeviceFactory);
  gVXSavedPrefs = VXSavedPrefs{};
  gVXSavedPrefs.trackerVolumeSet = 1;
  gVXSavedPrefs.trackerVolume0 = 256;
  gVXSavedPrefs.trackerVolume1 = 256;
  {
    // The inner scope ends the handler, the form and the manager, in that order, before the sound
    // system is shut down and the fake device is reset.
    CVXFAudioManager audio(&world.app);
    ASSERT_EQ(audio.init(), vxErrNone);
    ASSERT_NE(gAuTestFakeDevice, nullptr);
    VolumeForm form(&world.app);
    form.audio = &audio;
    CVXFGadgetHandler handler(&form);
    handler.setSize(600, 400);
    // The fixture's root now points at this handler, so make() and tap() work on a slider that
    // reports to the volume form. It must be cleared before the handler goes out of scope.
    root = &handler;
    CVXFGadgetAudioSliderbar* s = make(100, 50);
    ASSERT_NE(s, nullptr);
    s->setValue(100);
    // A dx of 120 is 70 of the 140 travel, so the value is 50 and the mixer gets 50 * 256 / 100 =
    // 128.
    root->handlePen(vxPenDown, 100 + 120, 60);  // half way
    EXPECT_EQ(gAuTestFakeDevice->m_sfxVolumes.back(), 128);
    EXPECT_EQ(audio.appliedEffectsVolume(), 128);
    tap(110, 60);  // mute
    EXPECT_EQ(gAuTestFakeDevice->m_sfxVolumes.back(), 0);
    EXPECT_EQ(audio.appliedEffectsVolume(), 0);
    tap(110, 60);  // back on at 50
    EXPECT_EQ(gAuTestFakeDevice->m_sfxVolumes.back(), 128);
    s->handleKey(vxKeyRight, 1);
    EXPECT_EQ(gAuTestFakeDevice->m_sfxVolumes.back(), 192);
    // The press on the track, the two taps on the icon and the key make four. Setting the value to
    // 100 from code is not reported.
    EXPECT_EQ(form.controls.size(), 4u);
    root->removeAllGadgets();
    root = nullptr;
    audio.shutdown();
  }
  vxSoundShutdown();
  auTestResetFakeDevice();
  gVXSavedPrefs = VXSavedPrefs{};
}

}  // namespace

#include "support/vxf_fwdraw_support.h"

namespace {

// Drawn frames: a white muted icon and a grey on icon, 10 x 10; a blue
// track tile of 4 and end cap of 2; a green knob 4 wide; content 50 wide.
class AudioSliderPixelTest : public VXFDrawTest {
 protected:
  static constexpr UInt16 kPixMuted = 300, kPixOn = 310, kPixTile = 320, kPixCap = 321, kPixKnob = 330;

  void SetUp() override {
    VXFDrawTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // lines below would run on a display that was never set up.
    if (HasFatalFailure()) return;
    // The arguments are the first image id, the widths, the height and a colour with alpha in its
    // lowest byte. The third set makes two images from its two widths, with consecutive ids for
    // tile and cap.
    m_source->put(vxFourCC("vBST"), 1, vxfFwdrawBlockSet(kPixMuted, {10}, 10, 0xFFFFFFFF));
    m_source->put(vxFourCC("vBST"), 2, vxfFwdrawBlockSet(kPixOn, {10}, 10, 0x808080FF));
    m_source->put(vxFourCC("vBST"), 3, vxfFwdrawBlockSet(kPixTile, {4, 2}, 10, 0x0000FFFF));
    m_source->put(vxFourCC("vBST"), 4, vxfFwdrawBlockSet(kPixKnob, {4}, 10, 0x00FF00FF));
    for (UInt16 set = 1; set <= 4; ++set) ASSERT_EQ(m_graphics->loadBlobSet(set, 0, 0), 0);
    m_form = new GadgetTestForm(m_app);
    m_root = new CVXFGadgetHandler(m_form);
    m_root->setSize(64, 64);
    m_slider = new CVXFGadgetAudioSliderbar(m_root);
    // The fields are filled in directly instead of from a record, so contentWidth is the width
    // itself and not a table entry.
    VXFGadgetParams p = vxfMakeGadgetParams(0, 0, 127);
    p.id = 3;
    // The slider covers rows 20 to 29, which is why the pixel checks read row 25.
    p.vAnchor.position = 20;
    VXFAudioSliderFields& f = p.typeFields.audioSlider;
    const UInt16 set[4] = {kPixMuted, kPixOn, kPixTile, kPixCap};
    for (int i = 0; i < 4; ++i) {
      f.normalImages[i] = set[i];
      f.pressedImages[i] = 0xFFFF;
      f.focusedImages[i] = 0xFFFF;
    }
    f.knobImage = kPixKnob;
    f.normalAlpha = f.pressedAlpha = f.focusedAlpha = 255;
    f.contentWidth = 50;
    f.step = 25;
    ASSERT_EQ(m_root->addGadget(&p, m_slider), vxErrNone);
  }
  void TearDown() override {
    // The handler was built on the form, so it goes first, and both go before the base class takes
    // down the graphics.
    delete m_root;
    delete m_form;
    VXFDrawTest::TearDown();
  }
  void drawFrame() {
    clearFrame();
    // Everything is marked as changed so that the whole slider is drawn again onto the cleared
    // frame, not just the parts that differ.
    m_graphics->markAllDirty();
    m_root->render(255);
    readFrame();
  }
  GadgetTestForm* m_form = nullptr;
  CVXFGadgetHandler* m_root = nullptr;
  CVXFGadgetAudioSliderbar* m_slider = nullptr;
};

TEST_F(AudioSliderPixelTest, TheIconShowsTheOnFlagAndTheKnobTheValue) {
  m_slider->setValue(0);
  drawFrame();
  EXPECT_EQ(pixel(5, 25), 0xFFFFFFFFu) << "muted icon";
  // The knob covers x 8 to 11 at value 0 and so overlaps the last two columns of the icon. It is
  // drawn over the icon.
  EXPECT_EQ(pixel(9, 25), 0x00FF00FFu) << "the knob at 10 - 2";
  EXPECT_EQ(pixel(30, 25), 0x0000FFFFu) << "track";
  EXPECT_EQ(pixel(49, 25), 0x0000FFFFu) << "end cap";
  EXPECT_EQ(pixel(51, 25), 0x000000FFu);
  m_slider->setValue(50);
  drawFrame();
  EXPECT_EQ(pixel(5, 25), 0x808080FFu) << "on icon";
  // The travel is 50 - 10 - 4 = 36, so at 50 the knob starts at 8 + 18 = 26 and covers x 26 to 29.
  EXPECT_EQ(pixel(27, 25), 0x00FF00FFu) << "the knob at 8 + 50 * 36 / 100";
  EXPECT_EQ(pixel(9, 25), 0x808080FFu) << "the icon, no longer under the knob";
  EXPECT_EQ(pixel(12, 25), 0x0000FFFFu);
}

TEST_F(AudioSliderPixelTest, ADisabledSliderDrawsAtHalfItsAlpha) {
  // Value 0 selects the white icon. Over the black background its top byte, the red part, then
  // equals the alpha used: about 127 when disabled, with a tolerance of 3 for rounding, and 255
  // once enabled.
  m_slider->setValue(0);
  m_slider->setEnabled(0);
  drawFrame();
  EXPECT_NEAR(int(pixel(5, 25) >> 24), 127, 3);
  m_slider->setEnabled(1);
  drawFrame();
  EXPECT_EQ(pixel(5, 25) >> 24, 255u);
}

}  // namespace
