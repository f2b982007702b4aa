// The resource compiler's <form> element through the real program: the
// forms it writes are read back by the framework's own form and gadget
// creators, and every created gadget carries the values of its attributes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "KOR/vx_resource_database_linux.h"
#include "VXF/gadgets/vxf_gadget_audioslider.h"
#include "VXF/gadgets/vxf_gadget_button.h"
#include "VXF/gadgets/vxf_gadget_checkbox.h"
#include "VXF/gadgets/vxf_gadget_divider.h"
#include "VXF/gadgets/vxf_gadget_graphic.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/gadgets/vxf_gadget_keyboard.h"
#include "VXF/gadgets/vxf_gadget_label.h"
#include "VXF/gadgets/vxf_gadget_list.h"
#include "VXF/gadgets/vxf_gadget_scrolltext.h"
#include "VXF/gadgets/vxf_gadget_slider.h"
#include "VXF/gadgets/vxf_gadget_spinner.h"
#include "VXF/gadgets/vxf_gadget_table.h"
#include "VXF/gadgets/vxf_gadget_textentry.h"
#include "VXF/gadgets/vxf_gadget_timer.h"
#include "VXF/gadgets/vxf_gadget_url.h"
#include "VXF/vxf_form.h"
#include "VXF/vxf_form_core_full_form.h"
#include "VXF/vxf_form_core_iform.h"
#include "VXF/vxf_form_core_standard.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_layout_table.h"
#include "VXF/vxf_metrics.h"
#include "VXF/vxf_record_layout.h"
#include "support/storage_fixture.h"
#include "support/vx_test_resource_source.h"
#include "support/vxf_form_fixtures.h"
#include "support/vxf_gadget_test_support.h"

namespace {

const char kHead[] = "<?xml version=\"1.0\"?>\n<database name=\"Game\" type=\"VRES\" creator=\"Qzmt\">\n";

// Builds into Game.pdb in the given folder and returns the exit status, or -1 when the program did
// not exit normally. Standard output and standard error go to separate files, and just the error
// text is handed back.
int runRescomp(const std::string& dir, const std::string& manifest, std::string* err) {
  const std::string command = std::string(VX_TEST_BIN_DIR) + "/rescomp build " + manifest + " " + dir +
                              "/Game.pdb > " + dir + "/out 2> " + dir + "/err";
  const int rc = std::system(command.c_str());
  const std::vector<UInt8> e = vxStorageReadFile(dir + "/err");
  if (err) *err = std::string(e.begin(), e.end());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

void writeText(const std::string& path, const std::string& text) {
  vxStorageWriteFile(path, std::vector<UInt8>(text.begin(), text.end()));
}

// Builds a database whose manifest holds body; the exit status.
int build(const std::string& dir, const std::string& body, std::string* err = nullptr) {
  writeText(dir + "/game.xml", kHead + body + "</database>\n");
  return runRescomp(dir, dir + "/game.xml", err);
}

// Reads one resource of Game.pdb into a copy, since the database closes on return. A file that
// does not open, a missing resource and a resource without bytes all give an empty vector, so
// callers that need data check for it.
std::vector<UInt8> resource(const std::string& dir, UInt32 type, UInt16 id) {
  CVXResourceDatabaseLinux db;
  if (db.openFile((dir + "/Game.pdb").c_str(), true) != 0) return {};
  const UInt8* data = db.getResource(type, id);
  return data ? std::vector<UInt8>(data, data + db.dataSize(type, id)) : std::vector<UInt8>{};
}

// A form built from the manifest body, its gadgets created into a root
// handler of 400 x 300 whose layout entry i is 10 x i.
class FormRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = vxStorageAppDir();
    std::vector<Int16> entries;
    // Entries 0 to 40 hold 0 to 400, so an index in an attribute and the value it stands for
    // cannot be confused: width="3" has to come out as 30.
    for (Int16 i = 0; i <= 40; ++i) entries.push_back(Int16(10 * i));
    world.setLayoutValues(entries);
    // The ids are those the manifests name in text, token, template and url attributes. Gadget ids
    // are a separate range, so a link with id 30 does not clash with string 30.
    world.addString(7, "LABEL");
    world.addString(8, "PRESS");
    world.addString(30, "#T#");
    world.addString(31, "GO #T#");
    world.addString(32, "HTTPS");
    // Timers count with the application's metrics.
    world.app.m_metrics = new CVXFMetrics(&world.app);
  }
  void TearDown() override {
    // The gadgets go first because a timer among them counts with the metrics deleted next. The
    // world itself is destroyed only after this function, and by then the application's pointer is
    // null again.
    world.root.reset();
    delete world.app.m_metrics;
    world.app.m_metrics = nullptr;
  }

  // Builds form 100 from body and creates its gadgets; false on failure.
  bool create(const std::string& formAttributes, const std::string& gadgets) {
    std::string err;
    // A failed build is reported with the program's own error text, so a typing mistake in a
    // test's manifest explains itself.
    if (build(dir, "<form id=\"100\" " + formAttributes + ">\n" + gadgets + "</form>\n", &err) != 0) {
      ADD_FAILURE() << err;
      return false;
    }
    // The resource is kept in a member so that its bytes live as long as the form and the gadget
    // records parsed from them.
    bytes = resource(dir, vxFourCC("vFRM"), 100);
    if (vxfParseFormResource(bytes.data(), UInt32(bytes.size()), &form) != vxErrNone) return false;
    // 400 x 300 is the base for percentages in the gadgets' positions and sizes: 50% across is
    // 200, 10% down is 30.
    root = world.makeRoot(0, 0, 400, 300);
    VXStatus status = vxErrNone;
    const UInt32 used = root->createGadgets(form.gadgetCount, form.gadgetRecords, form.gadgetBytes, 0, 0, 255, &status);
    EXPECT_EQ(status, vxErrNone);
    // A compiler that wrote a field too many or too few would leave the creators at a wrong
    // offset. Comparing the bytes used with the bytes present catches that even where the checked
    // values happen to look right.
    EXPECT_EQ(used, form.gadgetBytes) << "every record byte is consumed";
    return status == vxErrNone;
  }

  // Finds a gadget by id at any depth tested here. The result is null both for a missing id and
  // for a gadget of another class; the failure recorded is not fatal, so a test asserts on the
  // pointer before using it.
  template <class T>
  T* gadget(UInt16 id) {
    T* g = dynamic_cast<T*>(root->getGadget(id));
    EXPECT_NE(g, nullptr) << "gadget " << id;
    return g;
  }

  std::string dir;
  GadgetWorld world;
  // Borrowed from the world, which owns the handler. It is set by create and means nothing before
  // that.
  CVXFGadgetHandler* root = nullptr;
  std::vector<UInt8> bytes;
  VXFFormResource form{};
};

// The scroll bar members that the list, the table and the scroll text share,
// against the attribute values the round trip gives them.
template <class T>
void expectScrollBar(const T* g, UInt16 upPressed, UInt16 down, UInt8 trackAlpha, UInt16 thumbColour) {
  // Values written here as constants are the same in the three manifests that use this helper.
  // What differs comes in as a parameter, because the table leaves those attributes out and is
  // checked for their defaults.
  EXPECT_EQ(g->m_upImage, 1);
  EXPECT_EQ(g->m_upPressedImage, upPressed);
  EXPECT_EQ(g->m_downImage, down);
  EXPECT_EQ(g->m_downPressedImage, 4);
  EXPECT_EQ(g->m_arrowAlpha, 5);
  EXPECT_EQ(g->m_trackAlpha, trackAlpha);
  // The colour #ff0000 packed into 16 bits, with five bits of red, six of green and five of blue:
  // red alone fills the top five, 0xF800.
  EXPECT_EQ(g->m_trackColour, 0xF800);
  EXPECT_EQ(g->m_thumbAlpha, 7);
  EXPECT_EQ(g->m_thumbColour, thumbColour);
}

// For gadgets placed against another gadget: the distance is then in offset, while the tests of
// gadgets without an anchor read position.
void expectAnchor(const VXFAnchor& a, UInt8 anchored, UInt16 anchorId, UInt8 mode, Int16 offset) {
  EXPECT_EQ(a.anchored, anchored);
  EXPECT_EQ(a.anchorId, anchorId);
  EXPECT_EQ(a.mode, mode);
  EXPECT_EQ(a.offset, offset);
}

// The manifest mixes the ways to give a measure. A bare number is an index into the layout table,
// "50%" is a percentage of the parent, and "[5]%" takes the percentage from table entry 5. Words
// such as "right" and "centre" name a place in the parent.
TEST_F(FormRoundTrip, LabelButtonGraphicAndNestedHandlersKeepTheirAttributes) {
  ASSERT_TRUE(create("width=\"50%\"",
                     "<label id=\"1\" x=\"2\" y=\"[5]%\" width=\"50%\" height=\"3\" text=\"7\" font=\"100\"/>\n"
                     "<button id=\"2\" xAnchor=\"1\" xMode=\"right\" x=\"1\" yAnchor=\"1\" yMode=\"bottom\" y=\"10%\""
                     " align=\"right\" text=\"8\" normalImages=\"1,2,3\" normalAlpha=\"10\" pressedImages=\"4,5,6\""
                     " pressedAlpha=\"20\" focusedImages=\"7,8,none\" focusedAlpha=\"30\" font=\"100\" minWidth=\"4\""
                     " linkUp=\"1\" linkRight=\"10\" linkDown=\"12\" linkLeft=\"0x0B\"/>\n"
                     "<graphic id=\"3\" x=\"centre\" y=\"bottom\" image=\"20\" alpha=\"128\" width=\"3\"/>\n"
                     "<handler id=\"10\" x=\"right\" width=\"[8]%\" frameImages=\"1,2,3,4,5,6,7,8\" frameAlpha=\"9\""
                     " titleFont=\"100\" titleAlpha=\"11\" title=\"12\" fillAlpha=\"13\" fillColour=\"#ff0000\">\n"
                     "  <handler id=\"11\" width=\"25\" height=\"4\">\n"
                     "    <divider id=\"12\" leftImage=\"1\" middleImage=\"2\" rightImage=\"3\" alpha=\"44\"/>\n"
                     "  </handler>\n"
                     "</handler>\n"));
  // Only the gadgets directly in the form are counted: 1, 2, 3 and 10. The two inside handler 10
  // belong to the child counts of the handlers around them.
  EXPECT_EQ(form.gadgetCount, 4);

  CVXFGadgetLabel* label = gadget<CVXFGadgetLabel>(1);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->m_hAnchor.anchored, 0);
  EXPECT_EQ(label->m_hAnchor.position, 20);
  EXPECT_EQ(label->m_vAnchor.position, 150) << "entry 5 (50) as a percentage of 300";
  // Half of the parent's 400. The height on the next line is a bare 3 and so becomes entry 3,
  // which is 30.
  EXPECT_EQ(label->m_requestedWidth, 200);
  EXPECT_EQ(label->m_requestedHeight, 30);
  EXPECT_EQ(label->m_fontId, 100);
  EXPECT_STREQ(label->getText(), "LABEL");

  CVXFGadgetButton* button = gadget<CVXFGadgetButton>(2);
  ASSERT_NE(button, nullptr);
  // The gadget hangs on the right side of gadget 1 at entry 1, which is 10. Below, the mode for
  // "bottom" is 4 and the distance is 10% of 300, which is 30.
  expectAnchor(button->m_hAnchor, 1, 1, 2, 10);
  expectAnchor(button->m_vAnchor, 1, 1, 4, 30);
  EXPECT_EQ(button->m_alignment, 2u);
  // The word "none" in an image list is stored as 0xFFFF, the value that an image left out also
  // gets.
  const UInt16 normal[3] = {1, 2, 3}, pressed[3] = {4, 5, 6}, focused[3] = {7, 8, 0xFFFF};
  EXPECT_EQ(0, std::memcmp(button->m_normalImages, normal, sizeof normal));
  EXPECT_EQ(0, std::memcmp(button->m_pressedImages, pressed, sizeof pressed));
  EXPECT_EQ(0, std::memcmp(button->m_focusedImages, focused, sizeof focused));
  EXPECT_EQ(button->m_normalAlpha, 10);
  EXPECT_EQ(button->m_pressedAlpha, 20);
  EXPECT_EQ(button->m_focusedAlpha, 30);
  EXPECT_EQ(button->m_fontId, 100);
  // The attribute minWidth is a layout index as well: entry 4 is 40.
  EXPECT_EQ(button->m_origWidth, 40);
  // The order in the record is up, right, down, left, not the order of a pair of axes. The left
  // link is written as 0x0B in the manifest, which shows that ids may be hexadecimal.
  const UInt16 links[4] = {1, 10, 12, 11};
  EXPECT_EQ(0, std::memcmp(button->m_links, links, sizeof links));
  EXPECT_STREQ(button->getText(), "PRESS");

  CVXFGadgetGraphic* graphic = gadget<CVXFGadgetGraphic>(3);
  ASSERT_NE(graphic, nullptr);
  // Without an alignment the word names a plain coordinate: "centre" is 400 / 2 = 200 and "bottom"
  // is the full 300. The graphic's own size is not taken off.
  EXPECT_EQ(graphic->m_hAnchor.position, 200);
  EXPECT_EQ(graphic->m_vAnchor.position, 300);
  EXPECT_EQ(graphic->m_value, 20u);
  EXPECT_EQ(graphic->m_imageAlpha, 128);
  EXPECT_EQ(graphic->m_requestedWidth, 30);
  // A size that is not given is stored as 0xFFFF, so it can be told from a real width or height of
  // 0.
  EXPECT_EQ(graphic->m_requestedHeight, 0xFFFF);

  CVXFGadgetHandler* outer = gadget<CVXFGadgetHandler>(10);
  ASSERT_NE(outer, nullptr);
  // "right" is the parent's whole width, 400, again without the handler's own 320 taken off.
  EXPECT_EQ(outer->m_hAnchor.position, 400);
  EXPECT_EQ(outer->m_requestedWidth, 320) << "entry 8 (80) as a percentage of 400";
  EXPECT_EQ(outer->m_requestedHeight, 0xFFFF);
  for (UInt16 i = 0; i < 8; ++i) EXPECT_EQ(outer->m_frameImages[i], i + 1);
  EXPECT_EQ(outer->m_frameAlpha, 9);
  EXPECT_EQ(outer->m_titleFont, 100);
  EXPECT_EQ(outer->m_titleAlpha, 11);
  EXPECT_EQ(outer->m_titleStringId, 12);
  EXPECT_EQ(outer->m_fillAlpha, 13);
  EXPECT_EQ(outer->m_fillColour, 0xF800);

  // The root is asked for gadgets one and two levels down, so the search has to enter nested
  // handlers.
  CVXFGadgetHandler* inner = gadget<CVXFGadgetHandler>(11);
  CVXFGadgetDivider* divider = gadget<CVXFGadgetDivider>(12);
  ASSERT_TRUE(inner && divider);
  EXPECT_EQ(inner->m_parentHandler, outer);
  EXPECT_EQ(divider->m_parentHandler, inner) << "a handler inside a handler keeps its own children";
  // The size is in plain layout entries, 25 and 4, so it does not depend on the size of the
  // handler around it.
  EXPECT_EQ(inner->m_requestedWidth, 250);
  EXPECT_EQ(inner->m_requestedHeight, 40);
  EXPECT_EQ(divider->m_leftImage, 1);
  EXPECT_EQ(divider->m_middleImage, 2);
  EXPECT_EQ(divider->m_rightImage, 3);
  EXPECT_EQ(divider->m_dividerAlpha, 44);
}

TEST_F(FormRoundTrip, MissingAttributesTakeTheirDefaults) {
  ASSERT_TRUE(create("width=\"50%\"", "<button/>\n<label id=\"1\"/>\n"));
  // A button without an id gets 0xFFFF and so cannot be looked up by a number of its own. It is
  // the first element, hence it is taken from the head of the handler's list.
  CVXFGadgetButton* button = dynamic_cast<CVXFGadgetButton*>(root->head()->gadget);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->m_id, 0xFFFF);
  EXPECT_EQ(button->m_hAnchor.position, 0) << "no x is the left edge, whatever entry 0 holds";
  EXPECT_EQ(button->m_vAnchor.position, 0);
  EXPECT_EQ(button->m_normalImages[0], 0xFFFF);
  // The defaults differ by kind of field: an alpha left out is 255, while images, fonts, links and
  // sizes left out are 0xFFFF.
  EXPECT_EQ(button->m_normalAlpha, 255);
  EXPECT_EQ(button->m_fontId, 0xFFFF);
  EXPECT_EQ(button->m_origWidth, 0xFFFF);
  EXPECT_EQ(button->m_links[0], 0xFFFF);
  CVXFGadgetLabel* label = gadget<CVXFGadgetLabel>(1);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->m_requestedWidth, 0xFFFF);
  EXPECT_EQ(label->m_requestedHeight, 0xFFFF);
}

// One manifest holds the remaining gadget classes, with a different number in nearly every
// attribute of an element. Two fields swapped in the compiler or in a creator would then show up
// as a wrong value. Sizes are still layout indices, while alphas, steps, counts and flags are
// taken as written.
TEST_F(FormRoundTrip, EveryOtherGadgetTypeKeepsItsAttributes) {
  ASSERT_TRUE(create(
      "width=\"50%\"",
      "<checkbox id=\"20\" text=\"7\" group=\"5\" boxImage=\"1\" checkedImage=\"2\" alpha=\"3\" focusImage=\"4\""
      " spareImage=\"5\" origAlpha=\"6\" gap=\"1\" width=\"2\" height=\"3\" font=\"100\" flags=\"1\"/>\n"
      "<slider id=\"21\" trackImage=\"1\" trackAlpha=\"2\" focusTrackImage=\"3\" focusTrackAlpha=\"4\" knobImage=\"5\""
      " step=\"6\"/>\n"
      "<audioslider id=\"22\" normalImages=\"1,2,3,4\" normalAlpha=\"5\" pressedImages=\"6,7,8,9\" pressedAlpha=\"10\""
      " focusedImages=\"11,12,13,14\" focusedAlpha=\"15\" contentWidth=\"6\" knobImage=\"16\" step=\"17\"/>\n"
      "<textentry id=\"23\" text=\"7\" capacity=\"12\" width=\"5\" normalImages=\"1,2,3\" normalAlpha=\"4\""
      " focusedImages=\"5,6,7\" focusedAlpha=\"8\" cursorImage=\"9\" flags=\"3\" font=\"100\"/>\n"
      "<keyboard id=\"24\" columns=\"10\" rows=\"4\" cellWidth=\"3\" cellHeight=\"4\" font=\"100\">\n"
      "  <key column=\"1\" row=\"2\" code=\"65\" shiftedCode=\"97\" image=\"1\" alpha=\"2\" focusedImage=\"3\""
      " focusedAlpha=\"4\" pressedImage=\"5\" pressedAlpha=\"6\"/>\n"
      "  <key code=\"66\"/>\n"
      "</keyboard>\n"
      "<list id=\"25\" width=\"10\" height=\"8\" frameAlpha=\"1\" frameColour=\"#0000ff\" backAlpha=\"2\""
      " backColour=\"#00ff00\" selectAlpha=\"3\" selectColour=\"#ffffff\" flags=\"2\" minRowHeight=\"2\" upImage=\"1\""
      " upPressedImage=\"2\" downImage=\"3\" downPressedImage=\"4\" arrowAlpha=\"5\" trackAlpha=\"6\""
      " trackColour=\"#ff0000\" thumbAlpha=\"7\" thumbColour=\"#000000\"/>\n"
      "<table id=\"26\" width=\"10\" frameAlpha=\"1\" frameColour=\"#0000ff\" backColour=\"#00ff00\" selectAlpha=\"3\""
      " upImage=\"1\" downPressedImage=\"4\" arrowAlpha=\"5\" trackColour=\"#ff0000\" thumbAlpha=\"7\" flags=\"2\""
      " visibleRows=\"3\" font=\"100\">\n"
      "  <column widthPercent=\"30\" alignment=\"1\"/>\n"
      "  <column widthPercent=\"70\" alignment=\"2\" flags=\"1\"/>\n"
      "</table>\n"
      "<scrolltext id=\"27\" text=\"7\" width=\"10\" height=\"5\" font=\"100\" frameAlpha=\"1\" frameColour=\"#0000ff\""
      " backAlpha=\"2\" backColour=\"#00ff00\" upImage=\"1\" upPressedImage=\"2\" downImage=\"3\""
      " downPressedImage=\"4\" arrowAlpha=\"5\" trackAlpha=\"6\" trackColour=\"#ff0000\" thumbAlpha=\"7\""
      " thumbColour=\"#ffffff\"/>\n"
      "<spinner id=\"28\" text=\"8\" normalImages=\"1,2,3\" normalAlpha=\"4\" pressedImages=\"5,6,7\""
      " pressedAlpha=\"8\" focusedImages=\"9,10,11\" focusedAlpha=\"12\" font=\"100\" minWidth=\"3\" maxValue=\"9\"/>\n"
      "<timer id=\"29\" width=\"4\" font=\"100\" duration=\"3\" direction=\"1\" token=\"30\" template=\"31\"/>\n"
      "<link id=\"30\" width=\"6\" font=\"100\" colour=\"#ff0000\" selectedColour=\"#00ff00\" pressedColour=\"#0000ff\""
      " text=\"7\" url=\"32\" noWebText=\"8\"/>\n"));
  // Ids 20 to 30 are eleven gadgets. The keys and the columns are parts of their keyboard and
  // table and are not counted.
  EXPECT_EQ(form.gadgetCount, 11);

  CVXFGadgetCheckbox* checkbox = gadget<CVXFGadgetCheckbox>(20);
  ASSERT_NE(checkbox, nullptr);
  // The four images lie in the order box, checked, focus, spare. The 3 missing from the row is the
  // alpha, which the manifest gives between the second and the third image.
  const UInt16 boxImages[4] = {1, 2, 4, 5};
  EXPECT_EQ(0, std::memcmp(checkbox->m_images, boxImages, sizeof boxImages));
  EXPECT_EQ(checkbox->m_groupId, 5);
  EXPECT_EQ(checkbox->m_alpha, 3);
  EXPECT_EQ(checkbox->m_origAlpha, 6);
  // The gap is a measure, so 1 means entry 1, which is 10. The group and the alphas beside it are
  // plain numbers.
  EXPECT_EQ(checkbox->m_gap, 10);
  EXPECT_EQ(checkbox->m_requestedWidth, 20);
  EXPECT_EQ(checkbox->m_requestedHeight, 30);
  EXPECT_EQ(checkbox->m_fontId, 100);
  EXPECT_EQ(checkbox->m_flags, 1);
  EXPECT_STREQ(checkbox->getText(), "LABEL");

  CVXFGadgetSliderbar* slider = gadget<CVXFGadgetSliderbar>(21);
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->m_trackImage, 1);
  EXPECT_EQ(slider->m_trackAlpha, 2);
  EXPECT_EQ(slider->m_focusTrackImage, 3);
  EXPECT_EQ(slider->m_focusTrackAlpha, 4);
  EXPECT_EQ(slider->m_knobImage, 5);
  // A step is a count and keeps its written value; taken as a layout index it would have become
  // 60.
  EXPECT_EQ(slider->m_step, 6);

  CVXFGadgetAudioSliderbar* audio = gadget<CVXFGadgetAudioSliderbar>(22);
  ASSERT_NE(audio, nullptr);
  // Each state has four images here instead of a button's three. The starting numbers 1, 6 and 11
  // keep the sets apart, with the alphas 5, 10 and 15 between them.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(audio->m_normalImages[i], 1 + i);
    EXPECT_EQ(audio->m_pressedImages[i], 6 + i);
    EXPECT_EQ(audio->m_focusedImages[i], 11 + i);
  }
  EXPECT_EQ(audio->m_normalAlpha, 5);
  EXPECT_EQ(audio->m_pressedAlpha, 10);
  EXPECT_EQ(audio->m_focusedAlpha, 15);
  // The attribute contentWidth ends up as the track length: entry 6 is 60.
  EXPECT_EQ(audio->m_trackLength, 60);
  EXPECT_EQ(audio->m_knobImage, 16);
  EXPECT_EQ(audio->m_step, 17);

  CVXFGadgetTextEntry* entry = gadget<CVXFGadgetTextEntry>(23);
  ASSERT_NE(entry, nullptr);
  // The capacity stays 12 as written, while the width of 5 is looked up and becomes 50.
  EXPECT_EQ(entry->m_capacity, 12);
  EXPECT_EQ(entry->m_requestedWidth, 50);
  const UInt16 entryNormal[3] = {1, 2, 3}, entryFocused[3] = {5, 6, 7};
  EXPECT_EQ(0, std::memcmp(entry->m_normalImages, entryNormal, sizeof entryNormal));
  EXPECT_EQ(0, std::memcmp(entry->m_focusedImages, entryFocused, sizeof entryFocused));
  EXPECT_EQ(entry->m_normalAlpha, 4);
  EXPECT_EQ(entry->m_focusedAlpha, 8);
  EXPECT_EQ(entry->m_cursorImage, 9);
  EXPECT_EQ(entry->m_flags, 3);
  EXPECT_EQ(entry->m_fontId, 100);
  EXPECT_EQ(root->m_hasTextEntry, 1) << "the handler knows it holds a text entry";

  CVXFGadgetKeyboard* keyboard = gadget<CVXFGadgetKeyboard>(24);
  ASSERT_NE(keyboard, nullptr);
  // Columns and rows are counts and stay as written. The cell sizes are layout entries, so 3 x 4
  // becomes 30 x 40.
  EXPECT_EQ(keyboard->m_columns, 10);
  EXPECT_EQ(keyboard->m_rows, 4);
  EXPECT_EQ(keyboard->m_cellWidth, 30);
  EXPECT_EQ(keyboard->m_cellHeight, 40);
  EXPECT_EQ(keyboard->m_fontId, 100);
  ASSERT_EQ(keyboard->m_keyCount, 2);
  const VXFKeyboardKey& key = keyboard->m_keys[0];
  EXPECT_EQ(key.column, 1);
  EXPECT_EQ(key.row, 2);
  EXPECT_EQ(key.code, 65);
  EXPECT_EQ(key.shiftedCode, 97);
  // The states of a key are plain, focused and pressed, in that order, with images and alphas in
  // step: state 0 has 1 and 2, state 1 has 3 and 4, state 2 has 5 and 6.
  for (int state = 0; state < 3; ++state) {
    EXPECT_EQ(key.images[state], 1 + 2 * state);
    EXPECT_EQ(key.alphas[state], 2 + 2 * state);
  }
  // The second key gives nothing but its code, so its images and alphas show the defaults for a
  // row inside a gadget. They are the same as those for the gadget itself.
  EXPECT_EQ(keyboard->m_keys[1].code, 66);
  EXPECT_EQ(keyboard->m_keys[1].images[0], 0xFFFF);
  EXPECT_EQ(keyboard->m_keys[1].alphas[2], 255);

  CVXFGadgetList* list = gadget<CVXFGadgetList>(25);
  ASSERT_NE(list, nullptr);
  // For the list and the table the width is read from the gadget's current size, m_w, not from a
  // requested width as in the classes above.
  EXPECT_EQ(list->m_w, 100);
  EXPECT_EQ(list->m_frameAlpha, 1);
  // In the 16 bit form pure blue fills the low five bits, 0x001F, and pure green the six in the
  // middle, 0x07E0. White sets all the bits.
  EXPECT_EQ(list->m_frameColour, 0x001F);
  EXPECT_EQ(list->m_backAlpha, 2);
  EXPECT_EQ(list->m_backColour, 0x07E0);
  EXPECT_EQ(list->m_selectAlpha, 3);
  EXPECT_EQ(list->m_selectColour, 0xFFFF);
  EXPECT_EQ(list->m_listFlags, 2);
  EXPECT_EQ(list->m_minRowHeight, 20);
  // This list names each scroll bar attribute. Its thumb colour is black, so the 0 expected here
  // was given and is not a default.
  expectScrollBar(list, 2, 3, 6, 0x0000);

  CVXFGadgetTable* table = gadget<CVXFGadgetTable>(26);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->m_w, 100);
  // The table's height is left out and, unlike the list's, is not required; the manifest gives
  // three visible rows instead.
  EXPECT_EQ(table->m_requestedHeight, 0xFFFF);
  EXPECT_EQ(table->m_frameAlpha, 1);
  EXPECT_EQ(table->m_frameColour, 0x001F);
  EXPECT_EQ(table->m_backAlpha, 255);
  EXPECT_EQ(table->m_backColour, 0x07E0);
  EXPECT_EQ(table->m_selectAlpha, 3);
  // The manifest leaves out the pressed up image, the down image, the track alpha and the thumb
  // colour. They come back as none, none, 255 and black.
  expectScrollBar(table, 0xFFFF, 0xFFFF, 255, 0x0000);
  EXPECT_EQ(table->m_tableFlags, 2);
  EXPECT_EQ(table->m_visibleRows, 3);
  EXPECT_EQ(table->m_fontId, 100);
  // The columns follow the table's fixed fields as rows of their own. The first has no flags
  // attribute and gets 0, so flags default to nothing set.
  ASSERT_EQ(table->m_columnCount, 2);
  EXPECT_EQ(table->m_columnInfo[0].widthPercent, 30);
  EXPECT_EQ(table->m_columnInfo[0].alignment, 1u);
  EXPECT_EQ(table->m_columnInfo[0].flags, 0);
  EXPECT_EQ(table->m_columnInfo[1].widthPercent, 70);
  EXPECT_EQ(table->m_columnInfo[1].alignment, 2u);
  EXPECT_EQ(table->m_columnInfo[1].flags, 1);

  CVXFGadgetScrollText* scroll = gadget<CVXFGadgetScrollText>(27);
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->m_requestedWidth, 100);
  EXPECT_EQ(scroll->m_requestedHeight, 50);
  EXPECT_EQ(scroll->m_fontId, 100);
  EXPECT_EQ(scroll->m_frameAlpha, 1);
  EXPECT_EQ(scroll->m_frameColour, 0x001F);
  EXPECT_EQ(scroll->m_backAlpha, 2);
  EXPECT_EQ(scroll->m_backColour, 0x07E0);
  // The white thumb gives 0xFFFF as an ordinary colour. The same number means "none" just for ids
  // and sizes.
  expectScrollBar(scroll, 2, 3, 6, 0xFFFF);
  EXPECT_STREQ(scroll->getText(), "LABEL");

  CVXFGadgetSpinner* spinner = gadget<CVXFGadgetSpinner>(28);
  ASSERT_NE(spinner, nullptr);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(spinner->m_normalImages[i], 1 + i);
    EXPECT_EQ(spinner->m_pressedImages[i], 5 + i);
    EXPECT_EQ(spinner->m_focusedImages[i], 9 + i);
  }
  EXPECT_EQ(spinner->m_normalAlpha, 4);
  EXPECT_EQ(spinner->m_pressedAlpha, 8);
  EXPECT_EQ(spinner->m_focusedAlpha, 12);
  EXPECT_EQ(spinner->m_fontId, 100);
  // As with the button, minWidth 3 is a layout entry and becomes 30, while the highest value of 9
  // is not looked up.
  EXPECT_EQ(spinner->m_origWidth, 30);
  EXPECT_EQ(spinner->m_maxValue, 9);
  EXPECT_STREQ(spinner->getText(), "PRESS");

  CVXFGadgetTimer* timer = gadget<CVXFGadgetTimer>(29);
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->m_requestedWidth, 40);
  EXPECT_EQ(timer->m_requestedHeight, 0xFFFF);
  EXPECT_EQ(timer->m_fontId, 100);
  // The template and the token are string ids in the manifest, 31 and 30. The gadget holds the
  // texts themselves, so the strings have to be in the resource source before the gadgets are
  // created.
  EXPECT_STREQ(timer->m_templateBuffer, "GO #T#");
  EXPECT_STREQ(timer->m_tokenBuffer, "#T#");
  // The token inside the template is replaced by the time left: "GO #T#" with a duration of 3
  // reads "GO 3" before any time has passed.
  EXPECT_STREQ(timer->getText(), "GO 3") << "three seconds, counted down";

  CVXFGadgetURL* link = gadget<CVXFGadgetURL>(30);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->m_requestedWidth, 60);
  EXPECT_EQ(link->m_fontId, 100);
  EXPECT_EQ(link->m_colourNormal, 0xF800);
  EXPECT_EQ(link->m_colourSelected, 0x07E0);
  EXPECT_EQ(link->m_colourPressed, 0x001F);
  // The three texts come from strings 7, 32 and 8. A different word for each shows that the
  // display text, the address and the fallback are not mixed up.
  EXPECT_STREQ(link->m_txtDisplay, "LABEL");
  EXPECT_STREQ(link->m_txtURL, "HTTPS");
  EXPECT_STREQ(link->m_txtNoWeb, "PRESS");
}

// The field tables and the creators agree on the length of every record
// type of a fixed length, and the variable ones on their fixed part.
TEST(RescompForms, FieldTablesCoverEachRecord) {
  // The index is the gadget type, and 0 marks a type whose length is fixed. The numbers include
  // the 22 byte header: 31 leaves 9 bytes for type 6, 60 leaves 38 for type 12 and 54 leaves 32
  // for type 14.
  const UInt32 variableFixedParts[17] = {0, 0, 0, 0, 0, 0, 31, 0, 0, 0, 0, 0, 60, 0, 54, 0, 0};
  for (UInt32 type = 1; type <= 16; ++type) {
    const VXFRecordLayout* layout = vxfGadgetRecordLayout(type);
    ASSERT_NE(layout, nullptr) << type;
    EXPECT_EQ(layout->type, type);
    // A record length of 0 means that the type varies in length; then the hand-written fixed part
    // is the measure. A type missing from both would expect 0 and fail, since the header alone is
    // longer.
    const UInt32 fixed = vxfGadgetRecordLength(type) ? vxfGadgetRecordLength(type) : variableFixedParts[type];
    EXPECT_EQ(vxfGadgetHeaderSize + vxfRecordLayoutBytes(*layout), fixed) << layout->name;
  }
  // A key row holds three images of two bytes with one byte of alpha each, 9 bytes, and column,
  // row and two codes in the other 4. A column row is percentage, alignment and flags at one byte
  // each.
  EXPECT_EQ(vxfRecordLayoutBytes(*vxfGadgetRecordLayout(vxfGadgetKeyboard)->rows), 13u);
  EXPECT_EQ(vxfRecordLayoutBytes(*vxfGadgetRecordLayout(vxfGadgetTable)->rows), 3u);
}

// Forms built by rescomp and opened through the real form handler, with a
// layout table whose entry i is 10 x i.
class FormLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = vxStorageAppDir();
    for (Int16 i = 0; i <= 40; ++i) entries.push_back(Int16(10 * i));
    // The table points into the fixture's vector, so the vector is filled before this line and
    // must not grow afterwards.
    table = LayoutTable{entries.data(), UInt16(entries.size())};
    vxfSetLayoutTable(&table);
    world.putString(12, "TITLE");
  }

  // Builds the manifest and opens form 300 from it; null on failure.
  VXTestForm* open(const std::string& body) {
    std::string err;
    if (build(dir, body, &err) != 0) {
      ADD_FAILURE() << err;
      return nullptr;
    }
    // The form goes from the database file into the in-memory source that the form handler loads
    // from. Each call uses id 300 again, so a test can open several forms in turn, each from a
    // newly built database.
    world.source->put(vxFourCC("vFRM"), 300, resource(dir, vxFourCC("vFRM"), 300));
    VXTestForm* form = new VXTestForm();
    if (world.open(300, form) != vxErrNone) {
      ADD_FAILURE() << "the form does not open";
      return nullptr;
    }
    return form;
  }

  std::string dir;
  std::vector<Int16> entries;
  LayoutTable table = {nullptr, 0};
  VXTestFormWorld world;
};

TEST_F(FormLoad, HeaderFieldsReachTheForm) {
  VXTestForm* form = open(
      "<form id=\"300\" width=\"[5]%\" height=\"20\" frameImages=\"1,2,3,4,5,6,7,8\" frameAlpha=\"9\""
      " titleImages=\"10,11,12\" titleAlpha=\"13\" titleFont=\"14\" titleTextAlpha=\"15\" title=\"12\""
      " bodyAlpha=\"16\" bodyColour=\"#102030\" focusAlpha=\"17\" focusColour=\"#ff0000\" padding=\"2\""
      " focus=\"5\" noTitleDrag=\"1\">\n"
      "  <label id=\"5\"/>\n"
      "</form>\n");
  ASSERT_NE(form, nullptr);
  for (UInt16 i = 0; i < 8; ++i) EXPECT_EQ(form->m_frameImages[i], i + 1);
  EXPECT_EQ(form->m_frameAlpha, 9);
  EXPECT_EQ(form->m_titleImages[0], 10);
  EXPECT_EQ(form->m_titleImages[2], 12);
  EXPECT_EQ(form->m_titleAlpha, 13);
  EXPECT_EQ(form->m_titleFontId, 14);
  EXPECT_EQ(form->m_titleTextAlpha, 15);
  // The attribute names string 12, which SetUp stored, so this also covers the loading of the
  // title text.
  EXPECT_STREQ(form->getTitle(), "TITLE");
  EXPECT_EQ(form->m_bodyAlpha, 16);
  // The body colour keeps eight bits for each channel, so #102030 comes back exactly. The focus
  // colour below is packed into 16 bits, where red is 0xF800.
  EXPECT_EQ(form->m_bodyColour.r, 0x10);
  EXPECT_EQ(form->m_bodyColour.g, 0x20);
  EXPECT_EQ(form->m_bodyColour.b, 0x30);
  EXPECT_EQ(form->m_focusAlpha, 17);
  EXPECT_EQ(form->m_focusColour, 0xF800);
  // The padding is a layout index too: entry 2 is 20.
  EXPECT_EQ(form->m_gadgetPadding, 20);
  EXPECT_EQ(form->m_autoHeight, 0);
  EXPECT_EQ(form->m_flags, vxfFormFlagNoTitleDrag | 0x4000) << "width an entry as a percentage, height an entry";
  EXPECT_EQ(form->m_clientRect.extent.x, 512) << "entry 5 (50) percent of 1024";
  // The height is a bare 20 and so means entry 20, which is 200. The form has a title and frame
  // images, yet the client area keeps the full height asked for.
  EXPECT_EQ(form->m_clientRect.extent.y, 200);
  EXPECT_NE(form->getGadget(5), nullptr);
}

TEST_F(FormLoad, EachCoreKindGetsItsCoreAndData) {
  VXTestForm* standard = open("<form id=\"300\" width=\"50%\" height=\"auto\"/>\n");
  ASSERT_NE(standard, nullptr);
  // A percentage written out sets 0x8000, where one taken from a layout entry sets 0x4000 in the
  // test above. The whole word is compared, so no other flag may be set.
  EXPECT_EQ(standard->m_flags, 0x8000);
  EXPECT_EQ(standard->m_autoHeight, 1);
  ASSERT_NE(dynamic_cast<CVXFFormCoreStandard*>(standard->m_core), nullptr);
  // The dialog and the full-screen form share one core class; this member is what tells them
  // apart.
  EXPECT_EQ(static_cast<CVXFFormCoreStandard*>(standard->m_core)->m_fullScreen, 0);

  VXTestForm* full = open("<form id=\"300\" core=\"fullscreen\"/>\n");
  ASSERT_NE(full, nullptr);
  ASSERT_NE(dynamic_cast<CVXFFormCoreStandard*>(full->m_core), nullptr);
  EXPECT_EQ(static_cast<CVXFFormCoreStandard*>(full->m_core)->m_fullScreen, 1);
  // No width is given, and none is required for this core: the form takes the screen's 1024.
  EXPECT_EQ(full->m_clientRect.extent.x, 1024);

  VXTestForm* fullForm = open(
      "<form id=\"300\" core=\"fullform\" titleBarImage=\"1\" titleBarAlpha=\"2\" bodyImage=\"3\""
      " bottomBarImage=\"4\" bottomBarAlpha=\"5\"/>\n");
  ASSERT_NE(fullForm, nullptr);
  // The cast is checked, so a form that got another core fails here and not at the member reads
  // below.
  CVXFFormCoreFullForm* ff = dynamic_cast<CVXFFormCoreFullForm*>(fullForm->m_core);
  ASSERT_NE(ff, nullptr);
  EXPECT_EQ(ff->m_titleBarImage, 1);
  EXPECT_EQ(ff->m_titleBarAlpha, 2);
  EXPECT_EQ(ff->m_bodyImage, 3);
  EXPECT_EQ(ff->m_bottomBarImage, 4);
  EXPECT_EQ(ff->m_bottomBarAlpha, 5);
  EXPECT_TRUE(fullForm->loadedData.empty()) << "the core used all its data";

  VXTestForm* iform = open(
      "<form id=\"300\" core=\"iform\" titleBarImage=\"1\" titleBarAlpha=\"2\" bodyImage=\"3\">\n"
      "  <item id=\"40\" text=\"12\" font=\"6\" alpha=\"7\" images=\"8,9,10\" pressedImages=\"11,12,13\"/>\n"
      "  <label id=\"1\"/>\n"
      "</form>\n");
  ASSERT_NE(iform, nullptr);
  CVXFFormCoreIForm* core = dynamic_cast<CVXFFormCoreIForm*>(iform->m_core);
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(core->m_titleBarImage, 1);
  EXPECT_EQ(core->m_titleBarAlpha, 2);
  EXPECT_EQ(core->m_bodyImage, 3);
  // The items fill the two places in the order they are written, so a single item takes the first
  // one.
  const VXFIFormItem& left = core->m_items[0];
  EXPECT_EQ(left.m_enabled, 1);
  EXPECT_EQ(left.m_id, 40);
  EXPECT_EQ(left.m_textId, 12);
  EXPECT_EQ(left.m_fontId, 6);
  EXPECT_EQ(left.m_alpha, 7);
  // The last of one image list and the first of the next are enough to show that the two sets of
  // three did not slip against each other.
  EXPECT_EQ(left.m_images[2], 10);
  EXPECT_EQ(left.m_pressedImages[0], 11);
  EXPECT_EQ(core->m_items[1].m_enabled, 0) << "a missing item is disabled";
  EXPECT_NE(iform->getGadget(1), nullptr) << "the items are not gadgets, the label is";
}

TEST_F(FormLoad, ExtraCoreDataReachesTheLoadedForm) {
  VXTestForm* standard = open("<form id=\"300\" width=\"50%\" extraData=\"01 02 ff\"/>\n");
  ASSERT_NE(standard, nullptr);
  // The percentage flag is set as well, so this one is masked out before the comparison.
  EXPECT_EQ(standard->m_flags & vxfFormFlagCoreData, vxfFormFlagCoreData);
  // The standard core takes nothing from the data, so the three bytes reach the form unchanged.
  // The last one, 0xFF, has its top bit set and must not come back changed by a signed conversion.
  EXPECT_EQ(standard->loadedData, (std::vector<UInt8>{1, 2, 0xFF}));
  VXTestForm* fullForm = open("<form id=\"300\" core=\"fullform\" bodyImage=\"3\" extraData=\"7f\"/>\n");
  ASSERT_NE(fullForm, nullptr);
  // Those eight bytes are three images of two bytes and two alphas of one. What follows them is
  // left for the form, here a single byte.
  EXPECT_EQ(fullForm->loadedData, (std::vector<UInt8>{0x7F})) << "after the core's own eight bytes";
}

TEST_F(FormLoad, GadgetsLandAtTheirScreenRectangles) {
  // A 512 x 384 dialog without frame or title, centred: its client area
  // starts at (256, 192).
  VXTestForm* form = open(
      "<form id=\"300\" width=\"50%\" height=\"50%\">\n"
      "  <graphic id=\"1\" x=\"10\" y=\"5\" image=\"20\" width=\"4\" height=\"2\"/>\n"
      "  <graphic id=\"2\" xAnchor=\"1\" xMode=\"right\" x=\"1\" yAnchor=\"1\" yMode=\"bottom\" image=\"20\""
      " width=\"4\" height=\"2\"/>\n"
      "  <graphic id=\"3\" x=\"50%\" align=\"centre\" y=\"[5]%\" image=\"20\" width=\"4\" height=\"2\"/>\n"
      "  <handler id=\"4\" x=\"right\" align=\"right\" y=\"50%\" width=\"10\" height=\"6\">\n"
      "    <graphic id=\"5\" x=\"centre\" align=\"centre\" y=\"1\" image=\"20\" width=\"2\" height=\"1\"/>\n"
      "  </handler>\n"
      "</form>\n");
  ASSERT_NE(form, nullptr);
  // Centred on the 1024 x 768 screen: (1024 - 512) / 2 = 256 and (768 - 384) / 2 = 192.
  EXPECT_EQ(form->m_clientRect.topLeft.x, 256);
  EXPECT_EQ(form->m_clientRect.topLeft.y, 192);
  struct Expected {
    UInt16 id;
    Int16 x, y, w, h;
  };
  // Each sum starts from the client corner. Gadget 2 is right of gadget 1 at 100 + 40 + 10 = 150
  // and below it at 50 + 20 = 70. Gadget 3 is centred on the middle, 256 - 20 = 236. Handler 4
  // ends at the right edge, 512 - 100 = 412. Gadget 5 is centred in that handler, 50 - 10 = 40,
  // and 10 down.
  const Expected expected[] = {
      {1, 256 + 100, 192 + 50, 40, 20},
      {2, 256 + 150, 192 + 70, 40, 20},
      {3, 256 + 236, 192 + 192, 40, 20},
      {4, 256 + 412, 192 + 192, 100, 60},
      {5, 256 + 412 + 40, 192 + 192 + 10, 20, 10},
  };
  for (const Expected& e : expected) {
    VXRect r{};
    CVXFGadget* g = form->getGadget(e.id);
    ASSERT_NE(g, nullptr) << "gadget " << e.id;
    // The rectangle is in screen coordinates, so for gadget 5 it has to add the handler's place as
    // well as the form's.
    g->getAbsoluteRect(&r);
    EXPECT_EQ(r.topLeft.x, e.x) << "gadget " << e.id;
    EXPECT_EQ(r.topLeft.y, e.y) << "gadget " << e.id;
    EXPECT_EQ(r.extent.x, e.w) << "gadget " << e.id;
    EXPECT_EQ(r.extent.y, e.h) << "gadget " << e.id;
  }
}

// <include> takes in another manifest's elements; names inside it start at
// its own folder, also when it includes a third one.
TEST(RescompForms, IncludedManifestsAddTheirResources) {
  const std::string dir = vxStorageAppDir();
  const std::string screens = dir + "/screens";
  ASSERT_EQ(std::system(("mkdir -p " + screens + "/parts").c_str()), 0);
  // The root element is called <forms> here and <more> in the nested manifest, so an included file
  // need not have a <database> root. Both file names in it are relative to the screens folder, not
  // to the folder of the manifest that is built.
  writeText(screens + "/title.xml",
            "<?xml version=\"1.0\"?>\n<forms>\n"
            "  <form id=\"300\" width=\"50%\"><label id=\"1\"/></form>\n"
            "  <raw type=\"blob\" id=\"1\" file=\"bytes.bin\"/>\n"
            "  <include file=\"parts/more.xml\"/>\n"
            "</forms>\n");
  writeText(screens + "/bytes.bin", "AB");
  writeText(screens + "/parts/more.xml",
            "<?xml version=\"1.0\"?>\n<more>\n  <raw type=\"blob\" id=\"2\" file=\"cd.bin\"/>\n</more>\n");
  writeText(screens + "/parts/cd.bin", "CD");
  std::string err;
  // The main manifest has a form of its own after the include, which shows that reading goes on
  // there once the included files are done.
  ASSERT_EQ(build(dir, "<include file=\"screens/title.xml\"/>\n<form id=\"301\" width=\"5\"/>\n", &err), 0) << err;
  EXPECT_FALSE(resource(dir, vxFourCC("vFRM"), 300).empty());
  EXPECT_FALSE(resource(dir, vxFourCC("vFRM"), 301).empty());
  EXPECT_EQ(resource(dir, vxFourCC("blob"), 1), (std::vector<UInt8>{'A', 'B'}));
  // This file lies in screens/parts and is named without a folder, so its name was resolved from
  // the manifest two includes down.
  EXPECT_EQ(resource(dir, vxFourCC("blob"), 2), (std::vector<UInt8>{'C', 'D'}));
}

TEST(RescompForms, BadIncludesStopTheBuild) {
  const std::string dir = vxStorageAppDir();
  // The file includes itself, which without a check would go on without end. The build has to stop
  // with a message that names it.
  writeText(dir + "/loop.xml", "<?xml version=\"1.0\"?>\n<x>\n<include file=\"loop.xml\"/>\n</x>\n");
  writeText(dir + "/bad.xml",
            "<?xml version=\"1.0\"?>\n<x>\n\n<form id=\"2\" width=\"5\"><label font=\"q\"/></form>\n</x>\n");
  struct Case {
    const char* body;
    const char* message;
  };
  const Case cases[] = {
      {"<include file=\"missing.xml\"/>\n", "cannot read"},
      {"<include/>\n", "attribute \"file\" is required"},
      {"<include file=\"bad.xml\" what=\"1\"/>\n", "unknown attribute \"what\""},
      {"<include file=\"loop.xml\"/>\n", "loop.xml includes itself"},
      {"<include file=\"bad.xml\"/>\n", "bad.xml:4: <form>: <label> (line 4): attribute \"font\""},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(build(dir, c.body, &err), 1) << c.body;
    // The message is looked for inside the error text and not compared whole, so a file path in
    // front of it does not matter.
    EXPECT_NE(err.find(c.message), std::string::npos) << c.body << "\ngave: " << err;
  }
}

// Each bad manifest stops the build with the line of the element at fault.
TEST(RescompForms, BadElementsStopTheBuildWithTheirLine) {
  struct Case {
    const char* body;
    const char* message;
  };
  const Case cases[] = {
      {"<form id=\"1\" width=\"5\">\n<button colour=\"3\"/>\n</form>\n", "(line 4): unknown attribute \"colour\""},
      {"<form id=\"1\" width=\"5\" shade=\"2\">\n</form>\n", "(line 3): unknown attribute \"shade\""},
      {"<form id=\"1\" width=\"5\">\n<label font=\"12x\"/>\n</form>\n", "(line 4): attribute \"font\" must be"},
      {"<form id=\"1\" width=\"5\">\n<label font=\"65536\"/>\n</form>\n", "(line 4): attribute \"font\" must be"},
      {"<form id=\"1\" width=\"5\">\n<graphic alpha=\"256\"/>\n</form>\n", "(line 4): attribute \"alpha\" must be"},
      {"<form id=\"1\" width=\"5\">\n<label id=\"-1\"/>\n</form>\n", "(line 4): attribute \"id\" must be"},
      {"<form id=\"1\" width=\"5\">\n<buton/>\n</form>\n", "<buton> (line 4): not a gadget"},
      {"<form id=\"1\" width=\"5\">\n<label>\n<button/>\n</label>\n</form>\n", "(line 5) cannot be inside <label>"},
      {"<form id=\"1\" width=\"5\">\n<handler>\n\n<item/>\n</handler>\n</form>\n", "<item> (line 6): not a gadget"},
      {"<form id=\"1\" width=\"5\">\n<label id=\"4\"/>\n<handler><label id=\"4\"/></handler>\n</form>\n",
       "(line 5): gadget id 4 is used twice"},
      {"<form id=\"1\" width=\"5\">\n<button normalImages=\"1,2\"/>\n</form>\n", "must list 3 values"},
      {"<form id=\"1\" width=\"5\">\n<label x=\"65520\"/>\n</form>\n", "(line 4): attribute \"x\" must be"},
      {"<form id=\"1\" width=\"5\">\n<label xMode=\"right\"/>\n</form>\n", "\"xMode\" needs xAnchor"},
      {"<form id=\"1\" width=\"5\">\n<label xAnchor=\"2\" xMode=\"right\" width=\"50%\"/>\n</form>\n",
       "cannot be combined with anchor mode 2"},
      {"<form id=\"1\" width=\"5\">\n<list width=\"3\"/>\n</form>\n", "(line 4): attribute \"height\" is required"},
      {"<form id=\"1\">\n</form>\n", "(line 3): attribute \"width\" is required"},
      {"<form width=\"5\">\n</form>\n", "(line 3): attribute \"id\" is required"},
      {"<form id=\"1\" width=\"5\" core=\"round\">\n</form>\n", "attribute \"core\" must be standard"},
  };
  std::string keys;
  for (int i = 0; i < 256; ++i) keys += "<key code=\"65\"/>";
  // The case table holds plain pointers, so this text needs a named string that outlives the loop
  // over the cases.
  const std::string tooManyKeys =
      "<form id=\"1\" width=\"5\">\n<keyboard columns=\"1\" rows=\"1\" cellWidth=\"1\" cellHeight=\"1\">" + keys +
      "</keyboard>\n</form>\n";
  // The line break that ends one of these messages is part of the check. The sentence has to stop
  // after the range, so for a list's width the message does not offer "auto" as a choice.
  const Case more[] = {
      {tooManyKeys.c_str(), "(line 4): more than 255 <key> elements"},
      {"<form id=\"1\" width=\"5\">\n<keyboard columns=\"1\" rows=\"1\" cellWidth=\"1\" cellHeight=\"1\">\n"
       "<key/>\n</keyboard>\n</form>\n",
       "<key> (line 5): attribute \"code\" is required"},
      {"<form id=\"1\" width=\"5\">\n<table width=\"1\" visibleRows=\"1\"><row/></table>\n</form>\n",
       "(line 4) is not a <column>"},
      {"<form id=\"1\" width=\"5\">\n<item/>\n</form>\n", "<item> (line 4): not a gadget"},
      {"<form id=\"1\" core=\"iform\">\n<item/><item/><item/>\n</form>\n", "at most two <item>"},
      {"<form id=\"1\" core=\"fullform\" noTitleDrag=\"1\"/>\n", "the full-screen ones have no title drag"},
      {"<form id=\"1\" core=\"fullscreen\" noTitleDrag=\"1\" extraData=\"01\"/>\n", "cannot both be given"},
      {"<form id=\"1\" width=\"5\" extraData=\"012\"/>\n", "pairs of hex digits"},
      {"<form id=\"1\" width=\"5\" bodyColour=\"red\"/>\n", "must be a colour #rrggbb"},
      {"<form id=\"1\" width=\"5\" frameImages=\"1,2\"/>\n", "must list 8 ids"},
      {"<form id=\"1\" width=\"5\">\n<list width=\"auto\" height=\"1\"/>\n</form>\n", "layout entry from 0 to 65534\n"},
      {"<form id=\"1\" width=\"5\">\n<link colour=\"#12345\"/>\n</form>\n", "\"colour\" must be a colour"},
  };
  // Both loops write the same manifest and database names in this folder, each build over the one
  // before. What counts is the exit status 1 and the text of that run.
  const std::string dir = vxStorageAppDir();
  for (const Case& c : more) {
    std::string err;
    EXPECT_EQ(build(dir, c.body, &err), 1) << c.body;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.body << "\ngave: " << err;
  }
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(build(dir, c.body, &err), 1) << c.body;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.body << "\ngave: " << err;
  }
}

}  // namespace
