/*
 * Sets up global graphics, clock, resource and layout state around one application so gadgets can
 * be created from records and measured without drawing. The constructor installs a private
 * resource manager and a fake clock, enters one blob per glyph, then makes the font manager and
 * the form; the destructor undoes this and puts the earlier manager back. Tests add blobs, strings
 * and layout values, then write records with the free functions, which put the common header first
 * and the class's own fields after it.
 */
#include "support/vxf_gadget_test_support.h"

#include "KOR/vx_app_config.h"
#include "KOR/vx_graphics.h"
#include "KOR/vx_platform.h"
#include "KOR/vx_resource_formats.h"
#include "KOR/vx_resource_manager.h"
#include "KOR/vx_time.h"
#include "VXF/vxf_font_manager.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_resource_manager.h"
#include "support/vx_test_resource_source.h"

namespace {

// The fake time in hundredths of a second. It is shared by the whole process, so each new world
// sets it back to its start value.
UInt32 gNow = 100000;

// Splits the hundredths into whole seconds and microseconds: 100123 becomes 1001 seconds and 23 x
// 10000 = 230000 microseconds.
VXClockTime testClock() {
  VXClockTime t;
  t.seconds = gNow / 100;
  t.microseconds = Int32(gNow % 100) * 10000;
  return t;
}

const char kGlyphOrder[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

}  // namespace

int GadgetTestForm::countOf(UInt32 type) const {
  int n = 0;
  for (const VXFFormEvent& e : formEvents) n += e.type == type ? 1 : 0;
  return n;
}

GadgetWorld::GadgetWorld() {
  vxResetGraphicsState();
  vxfResetGlyphCache();
  gVXAppConfig.m_blobTableSize = 1800;
  gVXAppConfig.m_blobSetTableSize = 25;
  gVXAppConfig.m_imageSlotCount = 10;
  vxGraphicsInit();
  gVXScreenBounds = VXRect{{0, 0}, {1024, 768}};
  gNow = 100000;
  vxSetClockSource(testClock);

  // The earlier manager is remembered because the destructor has to hand it back to the global
  // pointer.
  m_savedManager = gVXResourceManager;
  m_manager.reset(new VXResourceManager());
  m_source = new VXTestResourceSource();
  m_manager->addSource(m_source);
  gVXResourceManager = m_manager.get();

  app.m_resources = new CVXFResourceManager(&app);
  app.m_graphics = new CVXFGraphics(&app);
  app.m_graphics->initDirtyGrid();
  // The size less one leaves out the terminating zero, so 26 blobs are entered at ids 100 to 125,
  // in the order of the string the font manager is given below.
  for (UInt16 i = 0; i < sizeof kGlyphOrder - 1; ++i) addBlob(UInt16(kFont + i), kGlyphWidth, kGlyphHeight);
  app.m_fontManager = new CVXFFontManager(&app);
  app.m_fontManager->init(kGlyphOrder);
  form.reset(new GadgetTestForm(&app));
  form->m_clientRect = VXRect{{0, 0}, {1024, 768}};
  vxfSetLayoutTable(nullptr);
}

GadgetWorld::~GadgetWorld() {
  // The gadgets hang on the form and the form on the application, so they go before the services
  // deleted next.
  root.reset();
  form.reset();
  delete app.m_fontManager;
  app.m_fontManager = nullptr;
  delete app.m_graphics;
  app.m_graphics = nullptr;
  delete app.m_resources;
  app.m_resources = nullptr;
  // The blob table was given plain pointers, so each blob is taken out before m_blobs frees it.
  for (auto& blob : m_blobs) vxRemoveBlob(blob.get());
  // The global pointer moves back first, so it does not point at the manager destroyed on the next
  // line.
  gVXResourceManager = m_savedManager;
  m_manager.reset();
  vxSetClockSource(nullptr);
  vxfSetLayoutTable(nullptr);
  vxfResetGlyphCache();
  vxResetGraphicsState();
}

void GadgetWorld::addBlob(UInt16 id, Int16 width, Int16 height) {
  std::unique_ptr<VXBlob> blob(new VXBlob());
  blob->m_valid = 1;
  blob->m_width = width;
  blob->m_height = height;
  blob->m_globalId = Int16(id);
  vxEnterBlob(blob.get());
  m_blobs.push_back(std::move(blob));
}

void GadgetWorld::addString(UInt16 id, const std::string& text) { m_source->putText(vxResTypeString, id, text); }

void GadgetWorld::setTime(UInt32 hundredths) { gNow = hundredths; }
void GadgetWorld::advance(UInt32 hundredths) { gNow += hundredths; }

void GadgetWorld::clearDirty() {
  app.m_graphics->clearDirtyGrid();
  // No form covers anything: every cell can be seen.
  app.m_graphics->buildUncoveredMask();
}

bool GadgetWorld::isDirty(Int16 x, Int16 y, Int16 w, Int16 h) const {
  return app.m_graphics->isRectDirty(x, y, w, h);
}

// Replaces any earlier root, which destroys that handler and ends the use of pointers to it. The
// position goes into otherwise cleared anchors.
CVXFGadgetHandler* GadgetWorld::makeRoot(Int16 x, Int16 y, UInt16 width, UInt16 height) {
  root.reset(new CVXFGadgetHandler(form.get()));
  root->setSize(width, height);
  VXFAnchor h = vxfClearedAnchor();
  VXFAnchor v = vxfClearedAnchor();
  h.position = x;
  v.position = y;
  root->setAnchors(&h, &v);
  return root.get();
}

void GadgetWorld::setLayoutValues(const std::vector<Int16>& values) {
  m_layoutValues = values;
  // The table only points into m_layoutValues, so the values are copied to that member first and
  // stay there while the table is installed.
  m_layout = LayoutTable{m_layoutValues.data(), UInt16(m_layoutValues.size())};
  vxfSetLayoutTable(&m_layout);
}

void writeGadgetHeader(VXByteWriter& w, const GadgetHeader& h) {
  VXFGadgetRecordHeader header;
  header.id = h.id;
  header.type = h.type;
  header.hFlags = h.hFlags;
  header.hAnchorId = h.hAnchor;
  header.hValue = h.hValue;
  header.vFlags = h.vFlags;
  header.vAnchorId = h.vAnchor;
  header.vValue = h.vValue;
  header.alignment = h.alignment;
  for (int i = 0; i < 4; ++i) header.links[i] = h.links[i];
  vxfWriteGadgetRecordHeader(w, header);
}

void writeLabelRecord(VXByteWriter& w, const GadgetHeader& h, UInt16 stringId, UInt16 width, UInt16 height,
                      UInt16 font) {
  // The copy lets the function set the type itself, whatever type the caller's header holds.
  GadgetHeader header = h;
  header.type = vxfGadgetLabel;
  writeGadgetHeader(w, header);
  w.u16(stringId);
  w.u16(width);
  w.u16(height);
  w.u16(font);
}

void writeGraphicRecord(VXByteWriter& w, const GadgetHeader& h, UInt16 image, UInt8 alpha, UInt16 width,
                        UInt16 height) {
  GadgetHeader header = h;
  header.type = vxfGadgetGraphic;
  writeGadgetHeader(w, header);
  w.u16(image);
  w.u8(alpha);
  w.u16(width);
  w.u16(height);
}

void writeButtonRecord(VXByteWriter& w, const GadgetHeader& h, UInt16 stringId, const UInt16 normal[3],
                       UInt8 alpha, UInt16 font, UInt16 minWidth) {
  GadgetHeader header = h;
  header.type = vxfGadgetButton;
  writeGadgetHeader(w, header);
  w.u16(stringId);
  for (int set = 0; set < 3; ++set) {
    // Three image sets follow one another, each closed by the alpha. Just the first gets the
    // caller's ids; the other two are written as 0xFFFF.
    for (int i = 0; i < 3; ++i) w.u16(set == 0 ? normal[i] : UInt16(0xFFFF));
    w.u8(alpha);
  }
  w.u16(font);
  w.u16(minWidth);
}

void writeDividerRecord(VXByteWriter& w, const GadgetHeader& h, UInt16 left, UInt16 middle, UInt16 right,
                        UInt8 alpha) {
  GadgetHeader header = h;
  header.type = vxfGadgetDivider;
  writeGadgetHeader(w, header);
  w.u16(left);
  w.u16(middle);
  w.u16(right);
  w.u8(alpha);
}

void writeHandlerRecord(VXByteWriter& w, const GadgetHeader& h, UInt16 width, UInt16 height, UInt16 childCount,
                        UInt8 frameAlpha, UInt16 topLeftImage) {
  GadgetHeader header = h;
  header.type = vxfGadgetHandler;
  writeGadgetHeader(w, header);
  w.u16(topLeftImage);
  // The frame uses eight consecutive ids, so 40 gives 40 to 47. 0xFFFF is repeated as it stands,
  // because adding 1 would wrap to image 0.
  for (int i = 1; i < 8; ++i) w.u16(topLeftImage == 0xFFFF ? UInt16(0xFFFF) : UInt16(topLeftImage + i));
  w.u8(frameAlpha);
  w.u16(0xFFFF);  // no title
  w.u8(0);
  w.u16(0xFFFF);
  w.u8(0);  // no fill
  w.u8(0);
  w.u8(0);
  w.u8(0);
  w.u16(width);
  w.u16(height);
  w.u16(childCount);
}
