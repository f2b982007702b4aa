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
#include "VXF/gadgets/vxf_gadget_button.h"
#include "VXF/gadgets/vxf_gadget_divider.h"
#include "VXF/gadgets/vxf_gadget_graphic.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/gadgets/vxf_gadget_label.h"
#include "VXF/vxf_form.h"
#include "support/storage_fixture.h"
#include "support/vxf_gadget_test_support.h"

namespace {

const char kHead[] = "<?xml version=\"1.0\"?>\n<database name=\"Game\" type=\"VRES\" creator=\"Qzmt\">\n";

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
    for (Int16 i = 0; i <= 40; ++i) entries.push_back(Int16(10 * i));
    world.setLayoutValues(entries);
    world.addString(7, "LABEL");
    world.addString(8, "PRESS");
  }

  // Builds form 100 from body and creates its gadgets; false on failure.
  bool create(const std::string& formAttributes, const std::string& gadgets) {
    std::string err;
    if (build(dir, "<form id=\"100\" " + formAttributes + ">\n" + gadgets + "</form>\n", &err) != 0) {
      ADD_FAILURE() << err;
      return false;
    }
    bytes = resource(dir, vxFourCC("vFRM"), 100);
    if (vxfParseFormResource(bytes.data(), UInt32(bytes.size()), &form) != vxErrNone) return false;
    root = world.makeRoot(0, 0, 400, 300);
    VXStatus status = vxErrNone;
    const UInt32 used = root->createGadgets(form.gadgetCount, form.gadgetRecords, form.gadgetBytes, 0, 0, 255, &status);
    EXPECT_EQ(status, vxErrNone);
    EXPECT_EQ(used, form.gadgetBytes) << "every record byte is consumed";
    return status == vxErrNone;
  }

  template <class T>
  T* gadget(UInt16 id) {
    T* g = dynamic_cast<T*>(root->getGadget(id));
    EXPECT_NE(g, nullptr) << "gadget " << id;
    return g;
  }

  std::string dir;
  GadgetWorld world;
  CVXFGadgetHandler* root = nullptr;
  std::vector<UInt8> bytes;
  VXFFormResource form{};
};

void expectAnchor(const VXFAnchor& a, UInt8 anchored, UInt16 anchorId, UInt8 mode, Int16 offset) {
  EXPECT_EQ(a.anchored, anchored);
  EXPECT_EQ(a.anchorId, anchorId);
  EXPECT_EQ(a.mode, mode);
  EXPECT_EQ(a.offset, offset);
}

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
  EXPECT_EQ(form.gadgetCount, 4);

  CVXFGadgetLabel* label = gadget<CVXFGadgetLabel>(1);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->m_hAnchor.anchored, 0);
  EXPECT_EQ(label->m_hAnchor.position, 20);
  EXPECT_EQ(label->m_vAnchor.position, 150) << "entry 5 (50) as a percentage of 300";
  EXPECT_EQ(label->m_requestedWidth, 200);
  EXPECT_EQ(label->m_requestedHeight, 30);
  EXPECT_EQ(label->m_fontId, 100);
  EXPECT_STREQ(label->getText(), "LABEL");

  CVXFGadgetButton* button = gadget<CVXFGadgetButton>(2);
  ASSERT_NE(button, nullptr);
  expectAnchor(button->m_hAnchor, 1, 1, 2, 10);
  expectAnchor(button->m_vAnchor, 1, 1, 4, 30);
  EXPECT_EQ(button->m_alignment, 2u);
  const UInt16 normal[3] = {1, 2, 3}, pressed[3] = {4, 5, 6}, focused[3] = {7, 8, 0xFFFF};
  EXPECT_EQ(0, std::memcmp(button->m_normalImages, normal, sizeof normal));
  EXPECT_EQ(0, std::memcmp(button->m_pressedImages, pressed, sizeof pressed));
  EXPECT_EQ(0, std::memcmp(button->m_focusedImages, focused, sizeof focused));
  EXPECT_EQ(button->m_normalAlpha, 10);
  EXPECT_EQ(button->m_pressedAlpha, 20);
  EXPECT_EQ(button->m_focusedAlpha, 30);
  EXPECT_EQ(button->m_fontId, 100);
  EXPECT_EQ(button->m_origWidth, 40);
  const UInt16 links[4] = {1, 10, 12, 11};
  EXPECT_EQ(0, std::memcmp(button->m_links, links, sizeof links));
  EXPECT_STREQ(button->getText(), "PRESS");

  CVXFGadgetGraphic* graphic = gadget<CVXFGadgetGraphic>(3);
  ASSERT_NE(graphic, nullptr);
  EXPECT_EQ(graphic->m_hAnchor.position, 200);
  EXPECT_EQ(graphic->m_vAnchor.position, 300);
  EXPECT_EQ(graphic->m_value, 20u);
  EXPECT_EQ(graphic->m_imageAlpha, 128);
  EXPECT_EQ(graphic->m_requestedWidth, 30);
  EXPECT_EQ(graphic->m_requestedHeight, 0xFFFF);

  CVXFGadgetHandler* outer = gadget<CVXFGadgetHandler>(10);
  ASSERT_NE(outer, nullptr);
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

  CVXFGadgetHandler* inner = gadget<CVXFGadgetHandler>(11);
  CVXFGadgetDivider* divider = gadget<CVXFGadgetDivider>(12);
  ASSERT_TRUE(inner && divider);
  EXPECT_EQ(inner->m_parentHandler, outer);
  EXPECT_EQ(divider->m_parentHandler, inner) << "a handler inside a handler keeps its own children";
  EXPECT_EQ(inner->m_requestedWidth, 250);
  EXPECT_EQ(inner->m_requestedHeight, 40);
  EXPECT_EQ(divider->m_leftImage, 1);
  EXPECT_EQ(divider->m_middleImage, 2);
  EXPECT_EQ(divider->m_rightImage, 3);
  EXPECT_EQ(divider->m_dividerAlpha, 44);
}

TEST_F(FormRoundTrip, MissingAttributesTakeTheirDefaults) {
  ASSERT_TRUE(create("width=\"50%\"", "<button/>\n<label id=\"1\"/>\n"));
  CVXFGadgetButton* button = dynamic_cast<CVXFGadgetButton*>(root->head()->gadget);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->m_id, 0xFFFF);
  EXPECT_EQ(button->m_hAnchor.position, 0) << "no x is the left edge, whatever entry 0 holds";
  EXPECT_EQ(button->m_vAnchor.position, 0);
  EXPECT_EQ(button->m_normalImages[0], 0xFFFF);
  EXPECT_EQ(button->m_normalAlpha, 255);
  EXPECT_EQ(button->m_fontId, 0xFFFF);
  EXPECT_EQ(button->m_origWidth, 0xFFFF);
  EXPECT_EQ(button->m_links[0], 0xFFFF);
  CVXFGadgetLabel* label = gadget<CVXFGadgetLabel>(1);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->m_requestedWidth, 0xFFFF);
  EXPECT_EQ(label->m_requestedHeight, 0xFFFF);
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
  const std::string dir = vxStorageAppDir();
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(build(dir, c.body, &err), 1) << c.body;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.body << "\ngave: " << err;
  }
}

}  // namespace
