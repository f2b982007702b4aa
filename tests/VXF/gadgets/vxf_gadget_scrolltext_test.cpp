// Scroll texts built from their records: the text broken at the box's
// width, with or without a scroll bar, scrolled by keys, arrows and track.
#include "VXF/gadgets/vxf_gadget_scrolltext.h"

#include <gtest/gtest.h>

#include <string>

#include "VXF/vxf_font_manager.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/vxf_graphics.h"
#include "support/vxf_gadget_test_support.h"

namespace {

// Blob ids for the two arrows, each with a normal and a held picture. A record can carry 0xFFFF
// instead of an id to leave a picture out.
enum : UInt16 { kUp = 900, kUpHeld = 901, kDown = 902, kDownHeld = 903 };
enum : UInt16 { kShort = 50, kLong = 51, kOther = 52 };

// Writes the fields in the order the gadget reads them, 33 bytes after the header. The width and
// height are indexes into the layout table, not pixels: make passes 1 and 2, which stand for 200
// and 104. Only the up arrow varies, because leaving it out is enough to do without a scroll bar.
void writeScrollTextRecord(VXByteWriter& w, const GadgetHeader& h, UInt16 stringId, UInt16 width, UInt16 height,
                           UInt16 up) {
  GadgetHeader header = h;
  header.type = vxfGadgetScrollText;
  writeGadgetHeader(w, header);
  w.u16(stringId);
  w.u16(width);
  w.u16(height);
  w.u16(GadgetWorld::kFont);
  w.u8(255), w.u8(10), w.u8(20), w.u8(30);  // frame
  w.u8(200), w.u8(0), w.u8(0), w.u8(0);     // background
  w.u16(up);
  w.u16(kUpHeld);
  w.u16(kDown);
  w.u16(kDownHeld);
  w.u8(255);                                 // arrows
  w.u8(100), w.u8(1), w.u8(2), w.u8(3);      // track
  w.u8(150), w.u8(4), w.u8(5), w.u8(6);      // thumb
}

// Thirty short lines.
std::string tallText() {
  // The line break goes before each line except the first, so the text ends without an empty
  // thirty-first line and its height is exactly 30 lines.
  std::string text;
  for (int i = 0; i < 30; ++i) text += i ? "\nAB" : "AB";
  return text;
}

class ScrollTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // entry 1: width 200, 2: height 104 (a text area of 100 with padding
    // 2), 5 and 6: the place (10, 20)
    world.setLayoutValues({0, 200, 104, 0, 0, 10, 20});
    // The arrow size decides the scroll bar's geometry: 16 is the width taken from the text, and
    // 12 is the height taken from the track at each end.
    world.addBlob(kUp, 16, 12);
    world.addBlob(kUpHeld, 16, 12);
    world.addBlob(kDown, 16, 12);
    world.addBlob(kDownHeld, 16, 12);
    world.addString(kShort, "AB");
    world.addString(kLong, tallText());
    world.addString(kOther, "CD");
    root = world.makeRoot(0, 0, 600, 400);
  }
  // Builds the gadget through the root, as a form's data would, and finds it again by its id. The
  // root keeps it, so a test that calls this twice first removes gadget 4. The status starts as a
  // failure to prove that a successful call sets it.
  CVXFGadgetScrollText* make(UInt16 stringId, UInt16 up = kUp) {
    VXByteWriter w;
    GadgetHeader h;
    h.id = 4;
    h.hValue = 5;
    h.vValue = 6;
    writeScrollTextRecord(w, h, stringId, 1, 2, up);
    VXStatus status = vxErrFailed;
    EXPECT_EQ(root->createGadgets(1, w.data().data(), w.size(), 2, 0, 0, &status), 55u);
    EXPECT_EQ(status, vxErrNone);
    return static_cast<CVXFGadgetScrollText*>(root->getGadget(4));
  }
  UInt16 lineHeight() { return world.app.m_fontManager->fontHeight(GadgetWorld::kFont); }

  GadgetWorld world;
  CVXFGadgetHandler* root = nullptr;
};

TEST_F(ScrollTextTest, AScrollBarOnlyWhenTheTextDoesNotFit) {
  // The padding of 2 on both sides takes 4 from the width, giving 194 without a bar and 178 with
  // one. The third case has a text too tall for the box but no up arrow, and so gets no bar.
  struct Case {
    UInt16 stringId;
    UInt16 up;
    UInt8 hasBar;
    UInt16 textWidth;
  } cases[] = {
      {kShort, kUp, 0, 200 - 4 - 2},
      {kLong, kUp, 1, 200 - 4 - 2 - 16},
      {kLong, 0xFFFF, 0, 200 - 4 - 2},
  };
  for (const Case& c : cases) {
    CVXFGadgetScrollText* text = make(c.stringId, c.up);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->name(), "gdtSclTxt");
    EXPECT_EQ(text->m_x, 10);
    EXPECT_EQ(text->m_y, 20);
    EXPECT_EQ(text->m_w, 200);
    EXPECT_EQ(text->m_h, 104);
    EXPECT_EQ(text->m_visibleTextHeight, 100);
    EXPECT_EQ(text->m_hasScrollBar, c.hasBar) << "string " << c.stringId << " up " << c.up;
    EXPECT_EQ(text->m_textWidth, c.textWidth);
    if (c.hasBar) {
      EXPECT_EQ(text->m_textHeight, 30 * lineHeight());
      // Bar positions count from the gadget's own corner: 200 - 16 = 184 across, and the track
      // runs from 12 to 104 - 12 = 92, between the arrows.
      EXPECT_EQ(text->m_scrollBarX, 184);
      EXPECT_EQ(text->m_trackTop, 12);
      EXPECT_EQ(text->m_trackBottom, 92);
      EXPECT_EQ(text->m_trackLength, 80);
    }
    world.app.m_graphics->markAllDirty();
    root->render(255);
    root->removeGadget(4);
  }
}

TEST_F(ScrollTextTest, KeysScrollByOneLineWithinTheText) {
  // The second round has no scroll bar. The keys must still reach the whole text, since they are
  // then the only way to scroll it.
  for (UInt16 up : {UInt16(kUp), UInt16(0xFFFF)}) {
    CVXFGadgetScrollText* text = make(kLong, up);
    // The furthest offset puts the last line at the bottom of the 100 visible pixels.
    const Int32 max = 30 * lineHeight() - 100;
    ASSERT_GT(max, 0);
    EXPECT_EQ(text->handleKey(vxKeyUp, 1), vxfNotHandled) << "at the top";
    EXPECT_EQ(text->handleKey(vxKeyDown, 0), vxfNotHandled) << "without the navigation flag";
    Int32 expected = 0;
    while (expected < max) {
      ASSERT_EQ(text->handleKey(vxKeyDown, 1), vxfHandled);
      expected = expected + lineHeight() > max ? max : expected + lineHeight();
      EXPECT_EQ(text->m_scrollOffset, expected);
    }
    EXPECT_EQ(text->handleKey(vxKeyDown, 1), vxfNotHandled) << "at the end";
    EXPECT_EQ(text->m_scrollOffset, max);
    EXPECT_EQ(text->handleKey(vxKeyUp, 1), vxfHandled);
    EXPECT_EQ(text->m_scrollOffset, max - lineHeight());
    EXPECT_EQ(text->handleKey(vxKeyEnter, 1), vxfNotHandled);
    root->removeGadget(4);
  }
}

TEST_F(ScrollTextTest, TrackDragScrollsAndACancelRestoresThePress) {
  CVXFGadgetScrollText* text = make(kLong);
  const Int32 textHeight = text->m_textHeight;
  // The thumb takes the same share of the track as the visible part takes of the text. A text 360
  // high gives 100 * 80 / 360 = 22.
  const Int32 thumb = 100 * 80 / textHeight;
  const Int16 x = Int16(10 + 184 + 4);
  // Gives the pen height that puts the thumb's top p pixels below the track's top. The pen holds
  // the thumb by its middle, hence the half thumb; 20 is the gadget's y and 12 the up arrow.
  auto trackY = [&](Int32 p) { return Int16(20 + 12 + thumb / 2 + p); };
  EXPECT_EQ(text->handlePen(vxPenDown, x, trackY(20)), vxfHandled);
  EXPECT_EQ(text->m_scrollOffset, 20 * textHeight / 80);
  const UInt16 atPress = text->m_scrollOffset;
  text->handlePen(vxPenMove, x, trackY(40));
  EXPECT_EQ(text->m_scrollOffset, 40 * textHeight / 80) << "dragging scrolls continuously";
  text->handlePen(vxPenMove, x, trackY(60));
  // For a text 360 high, 60 * 360 / 80 = 270 is past the limit of 260. The case reaches the limit
  // only while the text is at most 400 high.
  EXPECT_EQ(text->m_scrollOffset, textHeight - 100) << "never beyond the end";
  EXPECT_EQ(text->handlePen(vxPenCancel, x, trackY(60)), vxfNotHandled);
  // The press itself had already moved the text, and that offset comes back, not the 0 from before
  // it.
  EXPECT_EQ(text->m_scrollOffset, atPress);

  // The down arrow scrolls one line when the pen is lifted on it.
  text->handlePen(vxPenDown, x, Int16(20 + 95));
  EXPECT_EQ(text->m_downPressed, 1);
  text->handlePen(vxPenUp, x, Int16(20 + 95));
  EXPECT_EQ(text->m_downPressed, 0);
  EXPECT_EQ(text->m_scrollOffset, atPress + lineHeight());
  // A pen outside lets a held arrow go.
  text->handlePen(vxPenDown, x, Int16(20 + 5));
  EXPECT_EQ(text->m_upPressed, 1);
  EXPECT_EQ(text->handlePen(vxPenMove, 500, 300), vxfNotHandled);
  EXPECT_EQ(text->m_upPressed, 0);
  world.app.m_graphics->markAllDirty();
  root->render(255);
}

TEST_F(ScrollTextTest, ANewTextScrollsBackToTheTop) {
  CVXFGadgetScrollText* text = make(kLong);
  text->handleKey(vxKeyDown, 1);
  text->handleKey(vxKeyDown, 1);
  const UInt16 offset = text->m_scrollOffset;
  ASSERT_GT(offset, 0);
  text->layout();
  EXPECT_EQ(text->m_scrollOffset, offset) << "laying out again keeps the place";
  text->setValue(kOther);
  EXPECT_STREQ(text->getText(), "CD");
  EXPECT_EQ(text->m_scrollOffset, 0);
  EXPECT_EQ(text->m_hasScrollBar, 0);
  text->setText(tallText().c_str());
  // Moves off the top first, so that the 0 after the replacement shows a reset.
  text->handleKey(vxKeyDown, 1);
  text->replaceToken("AB", "XY");
  EXPECT_EQ(text->m_scrollOffset, 0);
  EXPECT_EQ(std::string(text->getText()).substr(0, 2), "XY");
  text->setValue(999);
  EXPECT_EQ(text->getText(), nullptr) << "a missing string sets no text";
  EXPECT_EQ(text->m_h, 0);
}

TEST_F(ScrollTextTest, AnEmptyTextHasNoHeightButKeepsItsBar) {
  CVXFGadgetScrollText* text = make(999);
  EXPECT_EQ(text->getText(), nullptr);
  EXPECT_EQ(text->m_h, 0);
  EXPECT_EQ(text->m_textHeight, 0);
  world.app.m_graphics->markAllDirty();
  root->render(255);  // the scroll bar's thumb must not divide by the height
  // With nothing to scroll the key is left unhandled, free for someone else to use.
  EXPECT_EQ(text->handleKey(vxKeyDown, 1), vxfNotHandled);
}

TEST_F(ScrollTextTest, AShortRecordGivesAStatus) {
  VXByteWriter w;
  writeScrollTextRecord(w, GadgetHeader{}, kShort, 1, 2, kUp);
  VXStatus status = vxErrNone;
  // The full record is 55 bytes. At 40 the header is complete and the cut falls among the gadget's
  // own fields, so a gadget already begun must not stay in the root.
  EXPECT_EQ(root->createGadgets(1, w.data().data(), 40, 0, 0, 0, &status), 0u);
  EXPECT_EQ(status, vxErrStreamShort);
  EXPECT_EQ(root->count(), 0);
}

TEST_F(ScrollTextTest, ACloneHasItsOwnText) {
  CVXFGadgetScrollText* text = make(kLong);
  text->handleKey(vxKeyDown, 1);
  // The second argument is added to the id, 4 + 10 = 14. The copy is not in the root until
  // addGadget puts it there.
  CVXFGadget* copy = text->clone(root, 10, nullptr);
  ASSERT_NE(copy, nullptr);
  CVXFGadgetScrollText* other = static_cast<CVXFGadgetScrollText*>(copy);
  EXPECT_EQ(other->m_id, 14);
  EXPECT_NE(other->getText(), text->getText());
  EXPECT_NE(other->m_lineBuffer, text->m_lineBuffer);
  EXPECT_EQ(other->m_scrollOffset, text->m_scrollOffset);
  ASSERT_EQ(root->addGadget(nullptr, copy), vxErrNone);
  // The original goes before the drawing, so a text or line buffer shared by both would show up as
  // a use of freed memory.
  root->removeGadget(4);
  world.app.m_graphics->markAllDirty();
  root->render(255);
}

}  // namespace
