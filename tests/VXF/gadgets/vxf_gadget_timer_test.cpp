// Timers from records: counting by the frame time, the text built from the
// template, the one event at the target (only while the form is active),
// and the count kept across a save.
#include "VXF/gadgets/vxf_gadget_timer.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <vector>

#include "KOR/vx_byte_writer.h"
#include "KOR/vx_data_node.h"
#include "KOR/vx_time.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/vxf_metrics.h"
#include "VXF/vxf_state_stream.h"
#include "support/vxf_gadget_test_support.h"

namespace {

// Makes timers from packed records and checks how frame time turns into shown seconds, one posted
// event and a count that can be saved. Records give the duration in seconds, while the gadget
// counts in hundredths, so 3 becomes 300. Time reaches a timer through the metrics' m_frameDelta:
// frame() advances the clock, ticks the metrics and updates the root, while other tests set the
// delta themselves and call update(). The form must be active for the event to be posted.
void writeTimerRecord(VXByteWriter& w, const GadgetHeader& h, UInt32 seconds, UInt16 token, UInt16 templ) {
  GadgetHeader header = h;
  header.type = vxfGadgetTimer;
  writeGadgetHeader(w, header);
  w.u16(0);  // width: layout entry 0
  w.u16(0xFFFF);
  w.u16(GadgetWorld::kFont);
  w.u32(seconds);
  w.u8(0);
  w.u16(token);
  w.u16(templ);
}

// Fixture with metrics, which a timer needs to initialise, and a form whose inactive count is 0,
// so that events can be posted unless a test says otherwise.
class TimerTest : public ::testing::Test {
 protected:
  TimerTest() {
    world.app.m_metrics = new CVXFMetrics(&world.app);
    world.setLayoutValues({300});
    root = world.makeRoot(0, 0, 600, 400);
    world.form->m_inactiveCount = 0;
  }
  // The 37 bytes are 22 of header and 15 of timer fields. The id is fixed at 6, so a test that
  // wants another timer removes the first one before it calls this again.
  CVXFGadgetTimer* make(UInt32 seconds, UInt16 token = 0xFFFF, UInt16 templ = 0xFFFF) {
    VXByteWriter w;
    GadgetHeader h;
    h.id = 6;
    writeTimerRecord(w, h, seconds, token, templ);
    EXPECT_EQ(root->createGadgets(1, w.data().data(), w.size(), 0, 0, 0), 37u);
    return static_cast<CVXFGadgetTimer*>(root->getGadget(6));
  }
  // One frame of the application's clock: the metrics read the core clock.
  void frame(UInt32 hundredths) {
    GadgetWorld::advance(hundredths);
    world.app.m_metrics->tick();
    root->update();
  }
  size_t events() const { return world.form->controls.size(); }
  GadgetWorld world;
  CVXFGadgetHandler* root = nullptr;
};

TEST_F(TimerTest, ACountdownShowsTheSecondsAndPostsOnceAfterZero) {
  // Sets the starting point of the frame time, so that the first frame below measures 10 and not
  // the time since the metrics were made.
  world.app.m_metrics->tick();
  CVXFGadgetTimer* t = make(3);
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t->getText(), "3");
  EXPECT_EQ(t->m_running, 1);
  frame(10);
  ASSERT_EQ(world.app.m_metrics->m_frameDelta, 10u) << "the replaceable clock drives the frame time";
  // Whole seconds are shown, rounded down: 300 - 10 = 290 gives "2".
  EXPECT_STREQ(t->getText(), "2");
  // With the frame above this makes 30 frames of 10, which use up the 300 exactly.
  for (int i = 2; i <= 30; ++i) frame(10);
  EXPECT_STREQ(t->getText(), "0");
  EXPECT_EQ(events(), 0u) << "the event comes one frame after the text shows the target";
  frame(10);
  ASSERT_EQ(events(), 1u);
  EXPECT_EQ(world.form->controls[0].kind, vxfGadgetTimer);
  EXPECT_EQ(world.form->controls[0].id, 6);
  EXPECT_EQ(t->m_running, 0);
  frame(10);
  EXPECT_EQ(events(), 1u) << "stopped";
}

// With steps of 170 the count goes 170, 340 and then 500, not 510, because it is clamped to the
// target. The fourth update finds it there and posts.
TEST_F(TimerTest, CountingUpLandsExactlyOnTheTarget) {
  CVXFGadgetTimer* t = make(0);
  EXPECT_EQ(t->m_running, 0) << "a zero duration does not run";
  t->m_flags = vxfTimerCountUp;
  // setValue takes hundredths. Counting up, the value becomes the target and the count starts at
  // 0.
  t->setValue(500);
  EXPECT_EQ(t->m_currentTime, 0);
  EXPECT_EQ(t->m_targetTime, 500);
  world.app.m_metrics->m_frameDelta = 170;
  t->update();
  EXPECT_STREQ(t->getText(), "1");
  t->update();
  t->update();
  EXPECT_EQ(t->m_currentTime, 500) << "never past the target";
  EXPECT_STREQ(t->getText(), "5");
  t->update();
  EXPECT_EQ(events(), 1u);
}

// Setting 0 stops the timer without an event, unlike running out. When the count runs out under an
// inactive form the event is held back, not lost: the timer keeps running and posts at the first
// update after the form is active again.
TEST_F(TimerTest, StoppingPostsNothingAndAnInactiveFormMakesItWait) {
  CVXFGadgetTimer* t = make(1);
  t->setValue(0);
  world.app.m_metrics->m_frameDelta = 50;
  for (int i = 0; i < 5; ++i) t->update();
  EXPECT_EQ(events(), 0u);
  t->setValue(50);
  // 50 - 50 reaches 0 here, so the event would be due at the next update, which comes after the
  // form has been made inactive.
  t->update();
  EXPECT_EQ(t->m_currentTime, 0);
  world.form->m_inactiveCount = 1;  // a menu over the form
  t->update();
  t->update();
  EXPECT_EQ(events(), 0u);
  EXPECT_EQ(t->m_running, 1) << "keeps waiting";
  world.form->m_inactiveCount = 0;
  t->update();
  EXPECT_EQ(events(), 1u);
}

TEST_F(TimerTest, ATemplateKeepsTheTextAroundTheToken) {
  world.addString(90, "TIME LEFT #TIMER# S");
  world.addString(91, "@");
  world.addString(92, "WAIT @ NOW");
  // No token string is given, so #TIMER# is looked for. The count is 1300 - 10 = 1290, shown as
  // "12".
  CVXFGadgetTimer* t = make(13, 0xFFFF, 90);
  world.app.m_metrics->m_frameDelta = 10;
  t->update();
  EXPECT_STREQ(t->getText(), "TIME LEFT 12 S");
  root->removeGadget(6);
  t = make(13, 91, 92);
  t->update();
  EXPECT_STREQ(t->getText(), "WAIT 12 NOW");
  // Changes the template, not the shown text, so the new word appears with the next update.
  t->replaceTemplateToken("NOW", "MORE");
  t->update();
  EXPECT_STREQ(t->getText(), "WAIT 12 MORE");
}

// 20 seconds less one frame of 250 leave 1750, the number each restore must bring back, along with
// the running state and the template. Before each read the timer is stopped and its text changed,
// so the old values have to come from the saved data.
TEST_F(TimerTest, TheCountSurvivesArchiveStreamAndClone) {
  world.addString(90, "T #TIMER#");
  CVXFGadgetTimer* t = make(20, 0xFFFF, 90);
  world.app.m_metrics->m_frameDelta = 250;
  t->update();
  TiXmlElement element("gadget");
  {
    VXDataNode out(&element, VXDataNode::kWrite);
    EXPECT_EQ(t->serialise(&out), vxErrNone);
  }
  t->setValue(0);
  t->setText("X");
  {
    VXDataNode in(&element, VXDataNode::kRead);
    EXPECT_EQ(t->serialise(&in), vxErrNone);
  }
  EXPECT_EQ(t->m_currentTime, 1750);
  EXPECT_EQ(t->m_running, 1);
  EXPECT_STREQ(t->m_templateBuffer, "T #TIMER#");

  VXFStateStream measure = vxfMakeStateStream(3, vxfStreamMeasure, nullptr, 0);
  // Measures first, to size the buffer for the write that follows.
  ASSERT_EQ(t->streamState(&measure), vxErrNone);
  std::vector<UInt8> bytes(measure.m_position);
  VXFStateStream out = vxfMakeStateStream(3, vxfStreamWriteMemory, bytes.data(), UInt32(bytes.size()));
  ASSERT_EQ(t->streamState(&out), vxErrNone);
  t->setValue(0);
  t->setText("Y");
  VXFStateStream in = vxfMakeStateStream(3, vxfStreamReadMemory, bytes.data(), UInt32(bytes.size()));
  ASSERT_EQ(t->streamState(&in), vxErrNone);
  EXPECT_EQ(t->m_currentTime, 1750);
  EXPECT_EQ(t->m_running, 1);
  EXPECT_STREQ(t->m_templateBuffer, "T #TIMER#");
  VXFStateStream v0 = vxfMakeStateStream(0, vxfStreamReadMemory, bytes.data(), UInt32(bytes.size()));
  EXPECT_EQ(t->streamValue(&v0), vxErrStreamVersion);
  VXFStateStream cut = vxfMakeStateStream(3, vxfStreamReadMemory, bytes.data(), 6);
  EXPECT_EQ(t->streamValue(&cut), vxErrStreamShort);

  CVXFGadgetTimer* copy = static_cast<CVXFGadgetTimer*>(t->clone(root, 10, nullptr));
  ASSERT_NE(copy, nullptr);
  root->addGadget(nullptr, copy);
  EXPECT_NE(copy->m_templateBuffer, t->m_templateBuffer);
  // Removing the original shows that the copy has its own template buffer. One more frame of 250
  // takes the copied count from 1750 to 1500, shown as "15".
  root->removeGadget(6);  // the original goes first
  copy->update();
  EXPECT_STREQ(copy->getText(), "T 15");
}

// Goes through a record, so the failed initialisation is seen from outside: the handler has no
// gadget with that id afterwards.
TEST_F(TimerTest, WithoutMetricsInitFails) {
  delete world.app.m_metrics;
  world.app.m_metrics = nullptr;
  VXByteWriter w;
  GadgetHeader h;
  h.id = 6;
  writeTimerRecord(w, h, 3, 0xFFFF, 0xFFFF);
  root->createGadgets(1, w.data().data(), w.size(), 0, 0, 0);
  EXPECT_EQ(root->getGadget(6), nullptr);
}

}  // namespace
