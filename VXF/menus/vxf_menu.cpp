/*
 * Gives menus their common ground: services from the application, a fade, drawing helpers, strings
 * and commands to the form. create or createAt must succeed first, because they fetch the service
 * pointers; until then the helpers here find null, do nothing and report sizes of 0. startFade
 * sets the direction, and animate then moves the fade level at each call, where 0 is fully shown
 * and 255 fully hidden.
 */
#include "VXF/menus/vxf_menu.h"

#include "VXF/vxf_application.h"
#include "VXF/gadgets/vxf_gadget.h"
#include "VXF/menus/vxf_menu_handler.h"
#include "VXF/vxf_resource_manager.h"

VXFMenuStyle vxfDefaultMenuStyle() {
  VXFMenuStyle style;
  for (UInt16& w : style.words) w = 0xFFFF;
  style.words[12] = 0;
  return style;
}

void VXFMenuItemType::draw(const VXRect*, Int16, Int16) {}

// Reads from the start of the record in its stored order. On failure out may already be partly
// filled, so it must not be used.
VXStatus vxfReadMenuListRecord(VXByteReader& r, VXFMenuListRecord* out) {
  r.seek(0);
  r.u8();  // the kind, read by the handler
  out->anchorBits = r.u8();
  for (int i = 0; i < 3; ++i) {
    out->alpha[i] = r.u8();
    for (int c = 0; c < 3; ++c) out->rgb[i][c] = r.u8();
  }
  out->fontId = r.u16();
  out->textAlpha = r.u8();
  out->disabledFontId = r.u16();
  out->disabledTextAlpha = r.u8();
  for (UInt16& image : out->frameImages) image = r.u16();
  out->frameAlpha = r.u8();
  out->arrowImages[0] = r.u16();
  out->arrowImages[1] = r.u16();
  out->itemCount = r.u16();
  // Also checks that all the items fit in what is left, so that vxfReadMenuListItem can read them
  // without checks of its own.
  if (!r.ok() || !r.has(UInt32(out->itemCount) * kVXFMenuListItemSize)) return vxErrStreamShort;
  return vxErrNone;
}

void vxfReadMenuListItem(VXByteReader& r, VXFMenuItemType* item) {
  item->id = r.u16();
  item->stringId = r.u16();
  item->flags = r.u16();
  item->imageA = r.u16();
  item->imageB = r.u16();
}

CVXFMenu::CVXFMenu(CVXFObject* parent) : CVXFObject(parent) {
  setKind(vxfKindMenu, this);
  setName("menu");
}

CVXFMenu::~CVXFMenu() = default;

// Finds the application among the ancestors, so the menu needs its parent before it is created.
// Without one it reports the failure with the given line and leaves the service pointers as they
// were.
VXStatus CVXFMenu::takeServices(Int32 line) {
  CVXFApplication* app = static_cast<CVXFApplication*>(findAncestor(vxfKindApplication));
  if (!app) return reportFailure("vxf_menu", line, vxErrNoContext);
  m_graphics = app->m_graphics;
  m_metrics = app->m_metrics;
  m_fontManager = app->m_fontManager;
  m_resourceManager = app->m_resources;
  m_application = app;
  return vxErrNone;
}

VXStatus CVXFMenu::create(UInt16 menuId, const UInt8*, UInt32) {
  VXStatus status = takeServices(36);
  if (status < 0) return status;
  m_menuId = menuId;
  return vxErrNone;
}

// The position arguments and the data are ignored here; only the services and the id are taken,
// and the id only on success.
VXStatus CVXFMenu::createAt(UInt16 menuId, const UInt8*, UInt32, Int16, Int16, UInt8) {
  VXStatus status = takeServices(52);
  if (status < 0) return status;
  m_menuId = menuId;
  return vxErrNone;
}

void CVXFMenu::applyStyle(const VXFMenuStyle*) {}

void CVXFMenu::startFade(UInt8 show) {
  m_showing = show;
  // Without fading, the level jumps to its end at once. With fading it stays where it is, so a
  // fade turned round halfway goes on from there.
  if (!m_fadeEnabled) m_fadeLevel = show ? 0 : 255;
  fastFrames();
  invalidate();
}

void CVXFMenu::animate() {
  Int16 d = m_metrics ? Int16(UInt16(m_metrics->m_frameDelta & 0xFFFF)) : 0;
  if (m_fadeEnabled) {
    // The level moves by 20 for each unit of the frame delta. With a delta of 5, a menu being
    // shown goes 255, 155, 55 and then 0, as the last step is clamped. Without metrics the delta
    // is 0 and a fade stands still.
    Int32 step = 20 * Int32(d);
    if (m_showing && m_fadeLevel > 0) {
      Int32 level = m_fadeLevel - step;
      m_fadeLevel = Int16(level < 0 ? 0 : (level > 255 ? 255 : level));
      invalidate();
    } else if (!m_showing && m_fadeLevel < 255) {
      Int32 level = m_fadeLevel + step;
      m_fadeLevel = Int16(level > 255 ? 255 : (level < 0 ? 0 : level));
      invalidate();
    }
  } else if (m_showing && m_fadeLevel > 0) {
    m_fadeLevel = 0;
    invalidate();
  } else if (!m_showing && m_fadeLevel < 255) {
    m_fadeLevel = 255;
    invalidate();
  }
  update();
}

void CVXFMenu::getRect(VXRect* out) {
  if (out) *out = m_rect;
}

void CVXFMenu::update() {}

void CVXFMenu::drawIfFading() {
  if (m_fadeLevel < 255) draw();
}

bool CVXFMenu::isRectDirty() { return m_graphics && m_graphics->isRectDirty(&m_rect); }

void CVXFMenu::invalidate() {
  if (m_graphics) m_graphics->markRectDirty(&m_rect);
}

CVXFMenuHandler* CVXFMenu::handler() const {
  return static_cast<CVXFMenuHandler*>(findAncestor(vxfKindMenuHandler));
}

CVXFForm* CVXFMenu::form() const { return static_cast<CVXFForm*>(findAncestor(vxfKindForm)); }

// False means only that no form was found; the form's own answer is not passed on. The event lives
// on the stack, so the form must not keep its address.
bool CVXFMenu::sendCommand(UInt32 type, UInt16 commandId) {
  CVXFForm* f = form();
  if (!f) return false;
  VXFCommandEvent event = {m_menuId, type, commandId};
  f->onCommand(&event);
  return true;
}

// The result always ends in a zero and is never empty: a missing manager, the id 0xFFFF or a
// length of 0 gives a single zero byte, so data() can be used as a C string.
std::vector<char> CVXFMenu::loadString(UInt16 stringId) {
  UInt16 length = (m_resourceManager && stringId != 0xFFFF) ? m_resourceManager->getStringLength(stringId) : 0;
  std::vector<char> text(size_t(length) + 1, '\0');
  if (length > 0) m_resourceManager->copyString(stringId, text.data(), UInt16(text.size()));
  text.back() = '\0';
  return text;
}

Int16 CVXFMenu::screenWidth() { return m_graphics ? m_graphics->getScreenWidth() : 0; }
Int16 CVXFMenu::screenHeight() { return m_graphics ? m_graphics->getScreenHeight() : 0; }
// 0xFFFF stands for no image and measures 0, so layouts need no test of their own.
Int16 CVXFMenu::blobWidth(UInt16 id) { return (m_graphics && id != 0xFFFF) ? m_graphics->getBlobWidth(id) : 0; }
Int16 CVXFMenu::blobHeight(UInt16 id) { return (m_graphics && id != 0xFFFF) ? m_graphics->getBlobHeight(id) : 0; }

void CVXFMenu::fill(Int16 x, Int16 y, Int16 w, Int16 h, Int16 alpha, UInt16 colour565) {
  if (!m_graphics || alpha <= 0) return;
  UInt8 rgba[4];
  colour565ToRGBA(rgba, colour565);
  VXRGBColour colour;
  // The first byte from the conversion goes to the index and the next three to red, green and
  // blue; the opacity comes from alpha alone.
  colour.index = rgba[0];
  colour.r = rgba[1];
  colour.g = rgba[2];
  colour.b = rgba[3];
  m_graphics->fillRect(x, y, w, h, 0, UInt16(alpha), colour);
}

void CVXFMenu::fastFrames() {
  if (m_application) m_application->m_fastFrameCount = 0;
}
