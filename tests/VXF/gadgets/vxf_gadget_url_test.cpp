// Link gadgets from records: which of the three texts is shown, when the
// gadget takes input and focus, the pressed state, and the texts restored
// from a save.
#include "VXF/gadgets/vxf_gadget_url.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <vector>

#include "KOR/vx_byte_writer.h"
#include "KOR/vx_data_node.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_state_stream.h"
#include "support/vxf_gadget_test_support.h"

namespace {

// Makes link gadgets from packed records and checks which text they show, when they accept input
// and what a save brings back. A gadget holds a display text, an address and an offline text, and
// m_txtToShow points at the chosen one. The choice is made again when a text is set or restored.
// Having an address makes the gadget a link, and this in turn decides whether it is enabled, can
// take focus and reacts to the pen.
void writeURLRecord(VXByteWriter& w, const GadgetHeader& h, UInt16 display, UInt16 url, UInt16 noWeb) {
  GadgetHeader header = h;
  header.type = vxfGadgetURL;
  writeGadgetHeader(w, header);
  w.u16(0xFFFF);
  w.u16(GadgetWorld::kFont);
  // Three colours of red, green and blue bytes: normal, selected and pressed. Pure red, green and
  // blue make a mixed-up order easy to see in the packed 16-bit values.
  const UInt8 colours[9] = {255, 0, 0, 0, 255, 0, 0, 0, 255};
  for (UInt8 c : colours) w.u8(c);
  w.u16(display);
  w.u16(url);
  w.u16(noWeb);
}

// Fixture with the three strings the records refer to: 80 to display, 81 the address and 82 the
// offline text. Layout entry 1 serves as both x and y, so gadgets stand at 50, 50.
class URLTest : public ::testing::Test {
 protected:
  URLTest() {
    world.setLayoutValues({0, 50});
    root = world.makeRoot(0, 0, 600, 400);
    world.addString(80, "VISIT US");
    world.addString(81, "HTTPS://EXAMPLE.ORG");
    world.addString(82, "OFFLINE");
  }
  // The 41 bytes are 22 of header and 19 of link fields. 0xFFFF for a string id leaves that text
  // unset.
  CVXFGadgetURL* make(UInt16 display, UInt16 url, UInt16 noWeb, UInt16 id = 4) {
    VXByteWriter w;
    GadgetHeader h;
    h.id = id;
    h.hValue = 1;
    h.vValue = 1;
    writeURLRecord(w, h, display, url, noWeb);
    EXPECT_EQ(root->createGadgets(1, w.data().data(), w.size(), 0, 0, 0), 41u);
    return static_cast<CVXFGadgetURL*>(root->getGadget(id));
  }
  GadgetWorld world;
  CVXFGadgetHandler* root = nullptr;
};

TEST_F(URLTest, TheShownTextFollowsWhichTextsAreSet) {
  // Without an address the offline text wins over the display text. With one, the display text
  // comes first, then the offline text, and the address itself is shown when neither is set.
  struct Case {
    UInt16 display, url, noWeb;
    const char* shown;
    UInt8 link;
  } cases[] = {
      {80, 0xFFFF, 82, "OFFLINE", 0},
      {80, 0xFFFF, 0xFFFF, "VISIT US", 0},
      {80, 81, 82, "VISIT US", 1},
      {0xFFFF, 81, 82, "OFFLINE", 1},
      {0xFFFF, 81, 0xFFFF, "HTTPS://EXAMPLE.ORG", 1},
  };
  UInt16 id = 10;
  for (const Case& c : cases) {
    CVXFGadgetURL* u = make(c.display, c.url, c.noWeb, id++);
    ASSERT_NE(u, nullptr);
    EXPECT_STREQ(u->m_txtToShow, c.shown);
    EXPECT_EQ(u->m_showingLink, c.link);
    EXPECT_EQ(u->isEnabled(), c.link);
  }
  // Id 12 is the third case, with all three texts set. Its colours are packed as 5, 6 and 5 bits,
  // so full red is 0xF800, full green 0x07E0 and full blue 0x001F.
  CVXFGadgetURL* first = static_cast<CVXFGadgetURL*>(root->getGadget(12));
  EXPECT_EQ(first->m_colourNormal, 0xF800);
  EXPECT_EQ(first->m_colourSelected, 0x07E0);
  EXPECT_EQ(first->m_colourPressed, 0x001F);
  EXPECT_EQ(first->m_x, 50);
  EXPECT_GT(first->m_w, 0);
  EXPECT_EQ(first->m_h, 10);
}

// Takes one gadget from plain text to link by giving it an address, then presses and releases it.
// The same pen position is refused before and accepted after, so the address alone makes the
// difference.
TEST_F(URLTest, OnlyALinkTakesThePenAndPostsNothing) {
  CVXFGadgetURL* offline = make(80, 0xFFFF, 82, 4);
  const Int16 x = Int16(offline->m_x + 2);
  const Int16 y = Int16(offline->m_y + 2);
  EXPECT_EQ(root->handlePen(vxPenDown, x, y), vxfNotHandled) << "without an address it takes no input";
  EXPECT_EQ(offline->m_pressed, 0);
  EXPECT_EQ(root->findFirstFocusable(), nullptr);

  offline->setURL("HTTPS://EXAMPLE.ORG");
  EXPECT_EQ(root->findFirstFocusable(), offline);
  EXPECT_EQ(root->handlePen(vxPenDown, x, y), vxfHandled);
  EXPECT_EQ(offline->m_pressed, 1);
  // Drawn while the pen is still down, so the pressed state goes through rendering too.
  world.app.m_graphics->markAllDirty();
  root->render(255);
  EXPECT_EQ(offline->handlePen(vxPenUp, x, y), vxfHandled);
  EXPECT_EQ(offline->m_pressed, 0);
  offline->handlePen(vxPenDown, x, y);
  // The pressed state must end even when the pen leaves the gadget, or it would stay drawn as
  // pressed.
  EXPECT_EQ(offline->handlePen(vxPenUp, 590, 390), vxfNotHandled) << "released outside: offered on";
  EXPECT_EQ(offline->m_pressed, 0);
  EXPECT_EQ(offline->handleKey(vxKeyEnter, 1), vxfHandled);
  EXPECT_EQ(offline->handleKey(vxKeyEnter, 0), vxfNotHandled);
  EXPECT_TRUE(world.form->controls.empty()) << "a link gadget posts no gadget event";
}

// Two texts and a colour are changed before the archive is read, so they have to come from the
// element. The stream is read into a second gadget made without texts, which shows that it carries
// all that is needed.
TEST_F(URLTest, TheTextsSurviveArchiveStreamAndClone) {
  CVXFGadgetURL* u = make(80, 81, 82);
  TiXmlElement element("gadget");
  {
    VXDataNode out(&element, VXDataNode::kWrite);
    EXPECT_EQ(u->serialise(&out), vxErrNone);
  }
  u->setDisplayText(nullptr);
  u->setURL(nullptr);
  u->m_colourNormal = 1;
  {
    VXDataNode in(&element, VXDataNode::kRead);
    EXPECT_EQ(u->serialise(&in), vxErrNone);
  }
  EXPECT_STREQ(u->m_txtURL, "HTTPS://EXAMPLE.ORG");
  EXPECT_STREQ(u->m_txtToShow, "VISIT US") << "chosen again from the restored texts";
  // Compares pointers, not contents: the shown text is one of the gadget's own strings, so it has
  // to be pointed at the new string once a restore has replaced the old one.
  EXPECT_EQ(u->m_txtToShow, u->m_txtDisplay);
  EXPECT_EQ(u->m_colourNormal, 0xF800);
  world.app.m_graphics->markAllDirty();
  root->render(255);

  VXFStateStream measure = vxfMakeStateStream(3, vxfStreamMeasure, nullptr, 0);
  ASSERT_EQ(u->streamState(&measure), vxErrNone);
  std::vector<UInt8> bytes(measure.m_position);
  VXFStateStream out = vxfMakeStateStream(3, vxfStreamWriteMemory, bytes.data(), UInt32(bytes.size()));
  ASSERT_EQ(u->streamState(&out), vxErrNone);
  CVXFGadgetURL* other = make(0xFFFF, 0xFFFF, 0xFFFF, 5);
  VXFStateStream in = vxfMakeStateStream(3, vxfStreamReadMemory, bytes.data(), UInt32(bytes.size()));
  ASSERT_EQ(other->streamState(&in), vxErrNone);
  EXPECT_STREQ(other->m_txtToShow, "VISIT US");
  EXPECT_EQ(other->m_showingLink, 1);
  VXFStateStream v0 = vxfMakeStateStream(0, vxfStreamReadMemory, bytes.data(), UInt32(bytes.size()));
  EXPECT_EQ(other->streamValue(&v0), vxErrStreamVersion);
  // 20 bytes end before the texts are complete, which gives a different error from the refused
  // version above.
  VXFStateStream cut = vxfMakeStateStream(3, vxfStreamReadMemory, bytes.data(), 20);
  EXPECT_EQ(other->streamValue(&cut), vxErrStreamShort);

  CVXFGadgetURL* copy = static_cast<CVXFGadgetURL*>(u->clone(root, 10, nullptr));
  ASSERT_NE(copy, nullptr);
  root->addGadget(nullptr, copy);
  EXPECT_NE(copy->m_txtURL, u->m_txtURL);
  // The copy must point into its own strings. If it still pointed at the original's, removing that
  // gadget below would leave the shown text dangling.
  EXPECT_EQ(copy->m_txtToShow, copy->m_txtDisplay);
  root->removeGadget(4);
  EXPECT_STREQ(copy->m_txtToShow, "VISIT US");
}

}  // namespace
