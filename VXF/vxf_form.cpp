/*
 * Turns a stored form resource into a live screen and then runs it: load parses the bytes, picks a
 * core, fills the gadget handler and places the form, after which update, prepareDraw, draw and
 * the input handlers work on the result. Input passes through a chain of menus, core, hooks and
 * gadgets, and stops at the first taker. The form, title, body and client rectangles are shared by
 * all of these steps and must move together. Most gadget and menu calls are thin forwards that do
 * nothing until load has created the handler behind them.
 */
#include "VXF/vxf_form.h"

#include <cstring>
#include <memory>
#include <new>

#include "KOR/vx_byte_reader.h"
#include "KOR/vx_byte_writer.h"
#include "KOR/vx_data_node.h"
#include "KOR/vx_graphics.h"
#include "KOR/vx_platform.h"
#include "KOR/vx_resource_holder.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_form_core_full_form.h"
#include "VXF/vxf_form_core_iform.h"
#include "VXF/vxf_form_core_standard.h"
#include "VXF/gadgets/vxf_gadget.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/gadgets/vxf_gadget_params.h"
#include "VXF/menus/vxf_menu_handler.h"

namespace {

const char kSource[] = "vxf_form";
// Marks an absent id throughout. As a form height it means automatic, so load and fitHeight also
// pass it to the gadget handler as the height.
const UInt16 kNone = 0xFFFF;
const UInt16 kKeyVersion = 0;
const Int16 kDragOutline = 3;

// Both edges count as inside: a rect at x 10 with extent 5 accepts 10 through 15.
bool inside(const VXRect& r, Int16 x, Int16 y) {
  return x >= r.topLeft.x && x <= r.topLeft.x + r.extent.x && y >= r.topLeft.y && y <= r.topLeft.y + r.extent.y;
}

void moveRect(VXRect& r, Int16 dx, Int16 dy) {
  r.topLeft.x = Int16(r.topLeft.x + dx);
  r.topLeft.y = Int16(r.topLeft.y + dy);
}

// Keeps one axis of the form on a screen of the given size.
void clampAxis(Int16& position, Int16 size, Int16 screen, Int16& delta) {
  // The delta is corrected along with the position so that the caller can shift its other
  // rectangles by the distance really moved. A form at 10 moved by -30 lands on -20, is put back
  // to 0, and its delta becomes -10.
  if (position < 0) {
    delta = Int16(delta - position);
    position = 0;
  } else if (position + size > screen) {
    // The overshoot m is capped at the position, so a form larger than the screen stops at 0
    // instead of going negative. With screen 400, position 300 and size 200 give m = 100 and
    // position 200; position 10 and size 500 give m = 110, cut to 10, and position 0.
    Int32 m = Int32(position) + size - screen;
    if (m > position) m = position;
    position = Int16(position - m);
    delta = Int16(delta - m);
  }
}

}  // namespace

// Fields are read strictly in stored order. The result is built in a local and copied out only on
// success, so a short resource leaves *out untouched. The two pointers in it refer into data,
// which must outlive them.
VXStatus vxfParseFormResource(const UInt8* data, UInt32 size, VXFFormResource* out) {
  if (!data || !out) return vxErrStreamShort;
  VXByteReader r(data, size);
  VXFFormResource f{};
  for (UInt16& id : f.frameImages) id = r.u16();
  f.frameAlpha = r.u8();
  for (UInt16& id : f.titleImages) id = r.u16();
  f.titleAlpha = r.u8();
  f.titleFontId = r.u16();
  f.titleTextAlpha = r.u8();
  f.titleStringId = r.u16();
  f.bodyAlpha = r.u8();
  f.bodyRed = r.u8();
  f.bodyGreen = r.u8();
  f.bodyBlue = r.u8();
  f.focusAlpha = r.u8();
  f.focusRed = r.u8();
  f.focusGreen = r.u8();
  f.focusBlue = r.u8();
  f.width = r.u16();
  f.height = r.u16();
  f.menuId = r.u16();
  f.flags = r.u16();
  // The length and bytes exist only when the flag is set; otherwise the zeroed struct leaves
  // coreData null and its length 0.
  if (f.flags & vxfFormFlagCoreData) {
    f.coreDataLength = r.u16();
    f.coreData = r.take(f.coreDataLength);
  }
  f.paddingIndex = r.u16();
  f.focusId = r.u16();
  f.gadgetCount = r.u16();
  // One check after the last fixed field covers all the reads above. Without core data the fixed
  // part takes 51 bytes; 10 bytes of core data add 12, so a 100-byte resource then has 37 bytes of
  // gadget records.
  if (r.failed()) return vxErrStreamShort;
  f.gadgetRecords = data + r.position();
  f.gadgetBytes = r.remaining();
  *out = f;
  return vxErrNone;
}

VXStatus vxfWriteFormResource(VXByteWriter& w, const VXFFormResource& f) {
  const bool withCore = (f.flags & vxfFormFlagCoreData) != 0;
  // Checked before the first write, so a refused form appends nothing to the writer.
  if ((withCore && f.coreDataLength > 0 && !f.coreData) || (f.gadgetBytes > 0 && !f.gadgetRecords))
    return vxErrBadIndex;
  for (UInt16 id : f.frameImages) w.u16(id);
  w.u8(f.frameAlpha);
  for (UInt16 id : f.titleImages) w.u16(id);
  w.u8(f.titleAlpha);
  w.u16(f.titleFontId);
  w.u8(f.titleTextAlpha);
  w.u16(f.titleStringId);
  w.u8(f.bodyAlpha);
  w.u8(f.bodyRed);
  w.u8(f.bodyGreen);
  w.u8(f.bodyBlue);
  w.u8(f.focusAlpha);
  w.u8(f.focusRed);
  w.u8(f.focusGreen);
  w.u8(f.focusBlue);
  w.u16(f.width);
  w.u16(f.height);
  w.u16(f.menuId);
  w.u16(f.flags);
  if (withCore) {
    // The length is written even when it is 0, because the parser reads it whenever the flag is
    // set.
    w.u16(f.coreDataLength);
    if (f.coreDataLength) w.bytes(f.coreData, f.coreDataLength);
  }
  w.u16(f.paddingIndex);
  w.u16(f.focusId);
  w.u16(f.gadgetCount);
  if (f.gadgetBytes) w.bytes(f.gadgetRecords, f.gadgetBytes);
  return vxErrNone;
}

CVXFForm::CVXFForm() : CVXFObject(nullptr) { setDefaults(); }

CVXFForm::CVXFForm(CVXFObject* parent) : CVXFObject(parent) { setDefaults(); }

// Only the two image arrays need filling here, as the other members have initialisers in the
// class. Without this they would hold indeterminate ids until load runs.
void CVXFForm::setDefaults() {
  setKind(vxfKindForm, this);
  for (UInt16& id : m_frameImages) id = kNone;
  for (UInt16& id : m_titleImages) id = kNone;
}

CVXFForm::~CVXFForm() {
  // Must come first: invalidate uses both the graphics and the menu handler, which are gone or
  // cleared a few lines below.
  if (m_graphics) invalidate();
  delete[] m_title;
  m_title = nullptr;
  delete m_gadgetHandler;
  m_gadgetHandler = nullptr;
  delete m_menuHandler;
  m_menuHandler = nullptr;
  delete m_core;
  m_core = nullptr;
  // The graphics and the two managers are borrowed from the application in load, so they are
  // cleared and not deleted.
  m_graphics = nullptr;
  m_resourceManager = nullptr;
  m_fontManager = nullptr;
}

// Adds this source's name to the report, so that a caller can report and return in one statement.
VXStatus CVXFForm::fail(Int32 line, VXStatus status) { return reportFailure(kSource, line, status); }

VXStatus CVXFForm::reserved1() { return vxErrNone; }
VXStatus CVXFForm::reserved2() { return vxErrNone; }
VXStatus CVXFForm::reserved3() { return vxErrNone; }

// Sends an event that carries no data and drops the hook's answer; setActive builds its own event
// because it returns that answer.
void CVXFForm::sendFormEvent(UInt32 type) {
  VXFFormEvent event = {type, 0, 0, nullptr};
  onFormEvent(&event);
}

// Call only with m_menuHandler null, since the old pointer is overwritten, and with m_menuId
// already set, since that is the menu loaded.
bool CVXFForm::createMenuHandler() {
  m_menuHandler = new (std::nothrow) CVXFMenuHandler(this);
  if (!m_menuHandler) return false;
  m_menuHandler->loadMenu(m_menuId);
  return true;
}

VXStatus CVXFForm::load(UInt16 formId, UInt32 userData) {
  if (!m_gadgetHandler) {
    m_gadgetHandler = new (std::nothrow) CVXFGadgetHandler(this);
    if (!m_gadgetHandler) return fail(151, vxErrNoMemory);
  }
  // Emptied before the resource is looked up, so a load that fails further on leaves the form
  // without its former gadgets.
  m_gadgetHandler->removeAllGadgets();
  m_gadgetHandler->init(nullptr);

  // The holder has to live until createGadgets has run, because the parsed record pointer refers
  // into the locked bytes.
  VXResourceHolder resource;
  const UInt8* data = resource.lock(vxFourCC("vFRM"), formId);
  if (!data) return fail(159, vxErrNotFound);
  VXFFormResource res;
  // A resource too short for its own fields is treated as missing.
  if (vxfParseFormResource(data, resource.handle()->size(), &res) < 0) return fail(159, vxErrNotFound);

  CVXFApplication* app = static_cast<CVXFApplication*>(findAncestor(vxfKindApplication));
  if (!app) return fail(161, vxErrNoContext);

  // From here on the form's own fields are overwritten; the failures above leave the former id,
  // colours and core in place.
  m_formId = formId;
  m_userData = userData;
  m_graphics = app->m_graphics;
  m_resourceManager = app->m_resources;
  m_fontManager = app->m_fontManager;

  memcpy(m_frameImages, res.frameImages, sizeof m_frameImages);
  m_frameAlpha = res.frameAlpha;
  memcpy(m_titleImages, res.titleImages, sizeof m_titleImages);
  m_titleAlpha = res.titleAlpha;
  m_titleFontId = res.titleFontId;
  m_titleTextAlpha = res.titleTextAlpha;
  m_bodyAlpha = res.bodyAlpha;
  m_bodyColour = VXRGBColour{255, res.bodyRed, res.bodyGreen, res.bodyBlue};
  m_focusAlpha = res.focusAlpha;
  m_focusColour = m_graphics ? m_graphics->makeColour565(res.focusRed, res.focusGreen, res.focusBlue) : 0;
  m_autoHeight = res.height == kNone ? 1 : 0;
  m_flags = res.flags;

  delete m_core;
  m_core = nullptr;
  // All bits of a mask must be set, and the order decides overlaps: flags 0x000F satisfy both
  // 0x0007 and 0x000B and get the first core. Both masks include the core data and no-title-drag
  // bits. setTitleBarImage and setTitleItemsEnabled repeat these tests before casting m_core, so
  // the three places must change together.
  if ((m_flags & 0x0007) == 0x0007)
    m_core = new (std::nothrow) CVXFFormCoreIForm(this);
  else if ((m_flags & 0x000B) == 0x000B)
    m_core = new (std::nothrow) CVXFFormCoreFullForm(this);
  else
    m_core = new (std::nothrow) CVXFFormCoreStandard(this, (m_flags & 0x000C) == 0x000C ? 1 : 0);
  if (!m_core) return fail(__LINE__, vxErrNoMemory);

  // The core reads its data from a copy; it is told the copy's length and
  // never reads past it.
  std::unique_ptr<UInt8[]> coreData;
  // Stays 0 when the copy can't be allocated; the form still loads, but neither the core nor the
  // loaded event gets any core data.
  UInt16 coreUsed = 0;
  if (res.coreData && res.coreDataLength > 0) {
    coreData.reset(new (std::nothrow) UInt8[res.coreDataLength]);
    if (coreData) {
      memcpy(coreData.get(), res.coreData, res.coreDataLength);
      coreUsed = m_core->readCoreData(res.coreDataLength, coreData.get());
      // Keeps the later subtraction from wrapping if the core reports more than it was given.
      if (coreUsed > res.coreDataLength) coreUsed = res.coreDataLength;
    }
  }

  // An absent index keeps the padding the form already had, which is 0 on a first load.
  if (res.paddingIndex != kNone) m_gadgetPadding = vxfLayoutValue(res.paddingIndex);

  delete[] m_title;
  m_title = nullptr;
  if (res.titleStringId != kNone) {
    const UInt16 length = resource.getStringLength(res.titleStringId);
    if (length > 0) {
      m_title = new (std::nothrow) char[length + 1];
      if (m_title) {
        // Terminated before the copy, so the title is a valid empty string even if the copy writes
        // nothing.
        m_title[0] = 0;
        resource.copyString(res.titleStringId, m_title, UInt16(length + 1));
      }
    }
  }

  // The core is sized before the gadget handler, whose width and height are taken from
  // m_clientRect on the next line.
  m_core->setSize(res.width, res.height);
  m_gadgetHandler->setSize(UInt16(m_clientRect.extent.x), m_autoHeight ? kNone : UInt16(m_clientRect.extent.y));
  // The gadget records lie within the locked resource; the handler is told
  // how many bytes there are.
  m_gadgetHandler->createGadgets(res.gadgetCount, res.gadgetRecords, res.gadgetBytes, UInt16(m_gadgetPadding),
                                 m_focusColour, m_focusAlpha);
  m_gadgetHandler->setFocus(res.focusId, 1);
  if (m_gadgetHandler->getFocusedId() == kNone) m_gadgetHandler->setFocus(kNone, 1);
  // With automatic height the gadgets decide: they are laid out first, then the client height
  // becomes the bottom edge of their bounds. A top of 4 and a height of 120 give 124. The core's
  // layout comes after this so that it works with the final height.
  if (m_autoHeight) {
    m_gadgetHandler->layout();
    VXRect bounds;
    m_gadgetHandler->getContentBounds(&bounds);
    m_clientRect.extent.y = Int16(bounds.topLeft.y + bounds.extent.y);
  }
  m_formRect.topLeft.x = 0;
  m_formRect.topLeft.y = 0;
  m_core->layout();
  m_core->titleChanged();

  VXFFormEvent loaded = {vxfFormLoaded, 0, 0, nullptr};
  // The hook gets just the tail the core left over: with 12 bytes of which the core used 8, it
  // sees 4 bytes from offset 8. The buffer is freed when load returns, so a hook that wants the
  // bytes later must copy them.
  if (coreData && coreUsed < res.coreDataLength) {
    loaded.data = coreData.get() + coreUsed;
    loaded.length = UInt16(res.coreDataLength - coreUsed);
  }
  // Sent once gadgets, title and layout exist, so the hook can use them, and before centring, so a
  // size it changes is still taken into account. The resource's menu is not set up yet at this
  // point.
  onFormEvent(&loaded);
  centre();
  invalidate();

  if (res.menuId != kNone) {
    m_menuId = res.menuId;
    // A handler left from an earlier load is kept here; update replaces it once it sees that the
    // ids differ.
    if (!m_menuHandler) createMenuHandler();
  }
  return vxErrNone;
}

void CVXFForm::update() {
  // m_menuId is the menu wanted and the handler holds the one in use; this is where the two are
  // brought together. Other code therefore only has to store an id.
  if (m_menuHandler && m_menuHandler->getActiveMenuId() != m_menuId) {
    // Read before the handler is deleted, so that a menu that was open is opened again in the new
    // handler.
    const bool wasActive = m_menuHandler->isMenuActive();
    delete m_menuHandler;
    m_menuHandler = nullptr;
    if (m_menuId != kNone && createMenuHandler() && wasActive) m_menuHandler->toggleBaseMenu();
  } else if (!m_menuHandler && m_menuId != kNone) {
    createMenuHandler();
  }
  if (m_gadgetHandler) m_gadgetHandler->update();
  if (m_menuHandler) m_menuHandler->removeClosedMenus();
  onUpdate();
}

// Only informs the hook. It leaves m_inactiveCount alone, unlike activate and deactivate.
Int16 CVXFForm::setActive(UInt8 flag) {
  VXFFormEvent event = {flag ? vxfFormActivated : vxfFormDeactivated, 0, 0, nullptr};
  return onFormEvent(&event);
}

void CVXFForm::prepareDraw() {
  // Stays empty unless the form is settled and its body fully opaque. A dragged form shows only an
  // outline and a closing one draws nothing, so forms beneath must not be treated as covered.
  VXRect opaque = {};
  if (!m_dragging && !m_closing) {
    // Sent before m_bodyAlpha is read, so a hook that changes the alpha affects this same pass.
    sendFormEvent(vxfFormBeforeDraw);
    if (m_bodyAlpha == 255) opaque = m_bodyRect;
  }
  if (m_graphics) m_graphics->coverRect(&opaque);
}

void CVXFForm::draw() {
  if (!m_graphics) return;
  // Runs ahead of the closing test, so ages are counted down even for a form that no longer draws.
  m_graphics->decrementAges();
  if (m_closing) return;
  if (!m_graphics->buildUncoveredMask()) return;
  // Has to precede the isRectDirty tests that choose what to paint.
  m_graphics->buildDirtyRects();
  if (m_graphics->isRectDirty(&m_formRect)) {
    if (m_dragging) {
      // Fades the outline by as much as the form itself is faded: body alpha 200 with m_alpha 155
      // gives 100. Body alpha 50 would give -50, which is raised to 0 because the cast to UInt16
      // would turn it into a huge value.
      Int32 alpha = Int32(m_bodyAlpha) - (255 - m_alpha);
      if (alpha < 0) alpha = 0;
      m_graphics->drawFrame(&m_formRect, kDragOutline, UInt16(alpha), m_bodyColour);
    } else {
      // Painted from back to front: frame, gadgets, then the foreground hook, which can draw over
      // the gadgets.
      if (m_core) m_core->drawFrame();
      if (m_graphics->isRectDirty(&m_clientRect)) {
        if (m_gadgetHandler) m_gadgetHandler->render(m_alpha);
        drawForeground();
      }
    }
  }
  if (m_menuHandler) {
    // isActive is false while a menu is open, hence the separate test for that. A button bar is
    // drawn even when the form is inactive.
    if (isActive() || m_menuHandler->isMenuActive() || m_menuHandler->oldestMenuKind() == vxfMenuButtonBar)
      m_menuHandler->drawFadingMenus();
  }
}

Int16 CVXFForm::handleKey(UInt16 key, UInt16 second, UInt8 navFlag) {
  if (m_closing) return vxfNotHandled;
  if (m_menuHandler) {
    const Int16 result = m_menuHandler->handleKey(key, navFlag);
    // Asked after the menu has seen the key, so an open menu keeps every key from the form, even
    // one it did not use, and the key that opens it goes no further either.
    if (m_menuHandler->isMenuActive()) return result;
    if (result != vxfNotHandled) return result;
  } else if (key == vxKeyMenu) {
    // Without a menu the menu key is swallowed, so onKey and the gadgets don't see it.
    return vxfHandled;
  }
  VXFKeyEvent event = {key, second, navFlag};
  Int16 result = onKey(&event);
  if (result != vxfNotHandled) return result;
  if (m_gadgetHandler) {
    result = m_gadgetHandler->handleKey(key, navFlag);
    if (result != vxfNotHandled) return result;
  }
  // Back and forward act only when the menu, the onKey hook and the gadgets have all declined the
  // key.
  if (key == vxKeyBack)
    onBack();
  else if (key == vxKeyForward)
    onForward();
  return vxfNotHandled;
}

Int16 CVXFForm::handlePen(UInt32 type, Int16 x, Int16 y, UInt32 finger) {
  if (m_closing) return vxfNotHandled;
  const Int16 cx = Int16(x - m_clientRect.topLeft.x);
  const Int16 cy = Int16(y - m_clientRect.topLeft.y);
  // A secondary finger has its top bit set and so turns negative here. It reaches only onPenPre,
  // which keeps it from pressing menus or gadgets or disturbing a title drag.
  if (Int32(finger) < 0) {
    VXFPenEvent event = {type, cx, cy, finger};
    return onPenPre(&event);
  }
  if (m_menuHandler) {
    const Int16 result = m_menuHandler->handlePen(type, x, y);
    if (m_menuHandler->isMenuActive()) return result;
    if (result != vxfNotHandled) {
      // The position is recorded even when a menu or the core takes the pen, so a drag step that
      // follows measures from the latest point.
      m_lastPenX = x;
      m_lastPenY = y;
      return result;
    }
  }
  if (m_core) {
    const Int16 result = m_core->handlePen(type, x, y);
    if (result != vxfNotHandled) {
      m_lastPenX = x;
      m_lastPenY = y;
      return result;
    }
  }
  return routePen(type, x, y, finger);
}

Int16 CVXFForm::routePen(UInt32 type, Int16 x, Int16 y, UInt32 finger) {
  if (!m_dragging) {
    if (type == vxPenDown && inside(m_titleBarRect, x, y) && !(m_flags & vxfFormFlagNoTitleDrag)) {
      // From now on draw shows an outline in place of the full form, so the area is marked dirty
      // here and again when the drag ends.
      m_dragging = 1;
      m_lastPenX = x;
      m_lastPenY = y;
      invalidate();
      return vxfHandled;
    }
    m_lastPenX = x;
    m_lastPenY = y;
  } else {
    // A second press during a drag only sets a new starting point; the form does not jump.
    if (type == vxPenDown) {
      m_lastPenX = x;
      m_lastPenY = y;
      invalidate();
      return vxfHandled;
    }
    // The form follows the pen by the difference from the last point: from (100, 50) to (107, 46)
    // it moves by 7 and -4. The release is applied as a last step before the drag ends.
    moveBy(Int16(x - m_lastPenX), Int16(y - m_lastPenY), 1);
    m_lastPenX = x;
    m_lastPenY = y;
    if (type == vxPenUp) {
      m_dragging = 0;
      invalidate();
    }
    return vxfHandled;
  }
  const Int16 cx = Int16(x - m_clientRect.topLeft.x);
  const Int16 cy = Int16(y - m_clientRect.topLeft.y);
  VXFPenEvent event = {type, cx, cy, finger};
  // onPenPre sees the pen anywhere on the screen, onPen only within the client area.
  Int16 result = onPenPre(&event);
  if (result != vxfNotHandled) return result;
  const bool inClient = cx >= 0 && cx <= m_clientRect.extent.x && cy >= 0 && cy <= m_clientRect.extent.y;
  if (inClient) {
    result = onPen(&event);
    if (result != vxfNotHandled) return result;
  }
  // Gadgets get screen coordinates, unlike the hooks, because anchorGadgets places them from the
  // client area's screen position.
  result = m_gadgetHandler ? m_gadgetHandler->handlePen(type, x, y) : Int16(vxfNotHandled);
  // Outside means outside the client area, so an unclaimed press on the frame counts too. Moves
  // and releases never raise this event.
  if (result == vxfNotHandled && type == vxPenDown && !inClient) {
    VXFFormEvent outside = {vxfFormPenOutside, 0, 0, nullptr};
    return onFormEvent(&outside);
  }
  return result;
}

Int16 CVXFForm::handleTextInput(const char* text) {
  return m_gadgetHandler ? m_gadgetHandler->handleTextInput(text) : Int16(vxfNotHandled);
}

Int16 CVXFForm::onSignal() { return vxfNotHandled; }
// A form counts as persistent once it has a name.
bool CVXFForm::isPersistent() { return m_name[0] != 0; }
Int16 CVXFForm::onControl(const VXFGadgetEvent*) { return vxfNotHandled; }
Int16 CVXFForm::onKey(const VXFKeyEvent*) { return vxfNotHandled; }
Int16 CVXFForm::onPen(const VXFPenEvent*) { return vxfNotHandled; }
Int16 CVXFForm::onPenPre(const VXFPenEvent*) { return vxfNotHandled; }
Int16 CVXFForm::onFormEvent(const VXFFormEvent*) { return vxfNotHandled; }
Int16 CVXFForm::onCommand(const VXFCommandEvent*) { return vxfNotHandled; }
Int16 CVXFForm::onUpdate() { return vxfNotHandled; }
Int16 CVXFForm::drawBackground() { return vxfNotHandled; }
Int16 CVXFForm::drawForeground() { return vxfNotHandled; }
Int16 CVXFForm::reservedHook() { return vxfNotHandled; }

Int16 CVXFForm::onBack() {
  CVXFApplication* app = static_cast<CVXFApplication*>(findAncestor(vxfKindApplication));
  if (!app) return vxfNotHandled;
  // Without m_backClosesForm the back key asks the whole application to quit. Otherwise the form
  // is only flagged: it stops taking input and drawing, but is not deleted here.
  if (!app->m_backClosesForm) {
    app->requestQuit();
    return vxfHandled;
  }
  invalidate();
  m_closing = 1;
  return vxfHandled;
}

Int16 CVXFForm::onForward() { return vxfNotHandled; }

bool CVXFForm::wantsKeyboard() { return m_gadgetHandler && m_gadgetHandler->m_hasTextEntry; }

void CVXFForm::setTitleBarImage(UInt16 imageId, UInt8 alpha) {
  if ((m_flags & 0x000B) == 0x000B && (m_flags & 0x0007) != 0x0007 && m_core)
    static_cast<CVXFFormCoreFullForm*>(m_core)->setTitleBar(imageId, alpha);
}

// m_inactiveCount counts nested deactivations and starts at 1, so the first call makes a new form
// active. After two deactivations two calls are needed, and only the step from 1 to 0 sends the
// event. A call on an active form does nothing.
void CVXFForm::activate() {
  if (m_inactiveCount == 0) return;
  if (--m_inactiveCount != 0) return;
  invalidate();
  sendFormEvent(vxfFormActivated);
  if (wantsKeyboard()) {
    m_keyboardShown = 1;
    const CVXFApplication* app = static_cast<CVXFApplication*>(findAncestor(vxfKindApplication));
    // Behind a load screen only m_keyboardShown is set; the platform keyboard is not raised.
    if (!app || !app->m_loadScreen) setKeyboardActive(1);
  }
}

void CVXFForm::deactivate() {
  // Stops at 255, since wrapping to 0 would make the form count as active.
  if (m_inactiveCount == 255) return;
  if (m_inactiveCount++ != 0) return;
  sendFormEvent(vxfFormDeactivated);
  invalidate();
  if (m_gadgetHandler && m_gadgetHandler->m_hasTextEntry) setKeyboardActive(0);
}

bool CVXFForm::isActive() const { return m_inactiveCount == 0 && !(m_menuHandler && m_menuHandler->isMenuActive()); }

// Marks the form where it is now. Code that moves or resizes it calls this before and after, so
// that both the old and the new area are repainted.
void CVXFForm::invalidate() {
  if (m_graphics) m_graphics->markRectDirty(&m_formRect);
  if (m_menuHandler) m_menuHandler->invalidateMenus();
}

bool CVXFForm::isDirty() const {
  if (m_menuHandler && m_menuHandler->anyMenuDirty()) return true;
  return m_graphics && m_graphics->isRectDirty(&m_formRect);
}

void CVXFForm::setKeyboardActive(UInt8 flag) {
  if (!flag) {
    m_keyboardShown = 0;
    vxSetKeyboardState(0);
    return;
  }
  m_keyboardShown = 1;
  // The keyboard state comes from the gadget handler's text entry and is 0 without a handler.
  vxSetKeyboardState(m_gadgetHandler ? m_gadgetHandler->getTextEntryKeyboardState() : 0);
}

void CVXFForm::setTitle(const char* text) {
  // Null keeps the present title, while an empty string replaces it. If the allocation fails the
  // title becomes null and the core is still told.
  if (!text) return;
  delete[] m_title;
  const size_t length = strlen(text);
  m_title = new (std::nothrow) char[length + 1];
  if (m_title) memcpy(m_title, text, length + 1);
  if (m_core) m_core->titleChanged();
}

void CVXFForm::setTitleById(UInt16 stringId) {
  delete[] m_title;
  // An unknown or empty string leaves the title null, not an empty string as setTitle would.
  m_title = nullptr;
  VXResourceHolder holder;
  const UInt16 length = holder.getStringLength(stringId);
  if (length > 0) {
    m_title = new (std::nothrow) char[length + 1];
    if (m_title) {
      m_title[0] = 0;
      holder.copyString(stringId, m_title, UInt16(length + 1));
    }
  }
  if (m_core) m_core->titleChanged();
}

// Call after m_clientRect has moved: the gadgets are laid out from its screen origin and would
// otherwise stay at the old place.
void CVXFForm::anchorGadgets() {
  if (!m_gadgetHandler) return;
  VXFAnchor h;
  h.position = m_clientRect.topLeft.x;
  VXFAnchor v;
  v.position = m_clientRect.topLeft.y;
  m_gadgetHandler->setAnchors(&h, &v);
  m_gadgetHandler->layout();
}

void CVXFForm::moveBy(Int16 dx, Int16 dy, UInt8 clamp) {
  invalidate();
  moveRect(m_formRect, dx, dy);
  if (clamp) {
    // dx and dy are corrected by the clamp, so the title bar, body and client rectangles below
    // move exactly as far as the form did and keep their offsets to it.
    clampAxis(m_formRect.topLeft.x, m_formRect.extent.x, vxGetScreenWidth(), dx);
    clampAxis(m_formRect.topLeft.y, m_formRect.extent.y, vxGetScreenHeight(), dy);
  }
  moveRect(m_titleBarRect, dx, dy);
  moveRect(m_bodyRect, dx, dy);
  moveRect(m_clientRect, dx, dy);
  anchorGadgets();
  invalidate();
}

void CVXFForm::moveTo(Int16 x, Int16 y) {
  // Not clamped, so this can place a form partly or wholly off the screen.
  moveBy(Int16(x - m_formRect.topLeft.x), Int16(y - m_formRect.topLeft.y), 0);
}

void CVXFForm::centre() {
  const Int16 screenWidth = m_graphics ? m_graphics->getScreenWidth() : vxGetScreenWidth();
  const Int16 screenHeight = m_graphics ? m_graphics->getScreenHeight() : vxGetScreenHeight();
  const Int16 x = Int16((screenWidth - m_formRect.extent.x) / 2);
  // With a text entry the form sits near the top: on a screen 480 high a form of 160 goes to 320 /
  // 16 = 20 instead of 160. A form too tall for the screen gives a negative y, which the clamp
  // raises to 0.
  const Int16 y = Int16(m_gadgetHandler && m_gadgetHandler->m_hasTextEntry ? (screenHeight - m_formRect.extent.y) / 16
                                                                           : (screenHeight - m_formRect.extent.y) / 2);
  moveBy(Int16(x - m_formRect.topLeft.x), Int16(y - m_formRect.topLeft.y), 1);
}

void CVXFForm::fitHeight() {
  invalidate();
  if (m_autoHeight && m_gadgetHandler && m_core) {
    // The height limit is lifted before the bounds are read, so the content can grow or shrink
    // freely. The form is not centred again afterwards.
    m_gadgetHandler->setSize(UInt16(m_clientRect.extent.x), kNone);
    VXRect bounds;
    m_gadgetHandler->getContentBounds(&bounds);
    m_clientRect.extent.y = Int16(bounds.topLeft.y + bounds.extent.y);
    m_core->layout();
    m_core->titleChanged();
  }
  invalidate();
}

VXStatus CVXFForm::saveState(VXDataNode* node) {
  if (!node) return vxErrNone;
  // Saves the menu the handler has in use, which differs from m_menuId while a change is still
  // waiting for update. Locals are passed because the exchange calls take pointers, through which
  // restoreState fills the members.
  UInt16 menuId = m_menuHandler ? m_menuHandler->getActiveMenuId() : kNone;
  if (m_gadgetHandler) {
    const VXStatus status = m_gadgetHandler->serialiseChild(node, 0);
    if (status < 0) return status;
  }
  node->exchangeU16("menuId", &menuId, kNone, kKeyVersion);
  UInt32 userData = m_userData;
  node->exchangeU32("userData", &userData, 0, kKeyVersion);
  const VXStatus status = serialiseChild(node, 0);
  return status < 0 ? status : VXStatus(vxErrNone);
}

VXStatus CVXFForm::restoreState(VXDataNode* node) {
  if (!node) return vxErrNone;
  if (m_gadgetHandler) m_gadgetHandler->serialiseChild(node, 0);
  // Only the wanted id is restored; the next update builds the matching handler. Without a stored
  // value the present menu stays.
  node->exchangeU16("menuId", &m_menuId, m_menuHandler ? m_menuHandler->getActiveMenuId() : kNone, kKeyVersion);
  node->exchangeU32("userData", &m_userData, 0, kKeyVersion);
  const VXStatus status = serialiseChild(node, 0);
  if (status < 0) return status;
  if (m_autoHeight) fitHeight();
  return vxErrNone;
}

// Follows changes that can alter how much room the gadgets need: text, value, visibility, adding
// and removing. Enabling a gadget skips it.
void CVXFForm::afterGadgetChange() {
  if (!m_gadgetHandler) return;
  m_gadgetHandler->layout();
  if (m_autoHeight) fitHeight();
}

CVXFGadget* CVXFForm::getGadget(UInt16 id) { return m_gadgetHandler ? m_gadgetHandler->getGadget(id) : nullptr; }
const char* CVXFForm::getGadgetText(UInt16 id) {
  return m_gadgetHandler ? m_gadgetHandler->getGadgetText(id) : nullptr;
}
UInt32 CVXFForm::getGadgetValue(UInt16 id) { return m_gadgetHandler ? m_gadgetHandler->getGadgetValue(id) : 0; }
void CVXFForm::getGadgetRect(UInt16 id, VXRect* out) {
  if (m_gadgetHandler) m_gadgetHandler->getGadgetRect(id, out);
}
void CVXFForm::setGadgetVisible(UInt16 id, UInt8 flag) {
  if (!m_gadgetHandler) return;
  m_gadgetHandler->setGadgetVisible(id, flag);
  afterGadgetChange();
}
void CVXFForm::setGadgetText(UInt16 id, const char* text) {
  if (!m_gadgetHandler) return;
  m_gadgetHandler->setGadgetText(id, text);
  afterGadgetChange();
}
void CVXFForm::setGadgetValue(UInt16 id, UInt32 value) {
  if (!m_gadgetHandler) return;
  m_gadgetHandler->setGadgetValue(id, value);
  afterGadgetChange();
}
void CVXFForm::replaceGadgetToken(UInt16 id, const char* token, const char* value) {
  if (!m_gadgetHandler) return;
  m_gadgetHandler->replaceGadgetTextToken(id, token, value);
  afterGadgetChange();
}
void CVXFForm::removeGadget(UInt16 id) {
  if (!m_gadgetHandler) return;
  m_gadgetHandler->removeGadget(id);
  afterGadgetChange();
}
void CVXFForm::setGadgetEnabled(UInt16 id, UInt8 flag) {
  if (m_gadgetHandler) m_gadgetHandler->setGadgetEnabled(id, flag);
}
UInt8 CVXFForm::isGadgetVisible(UInt16 id) { return m_gadgetHandler ? m_gadgetHandler->isGadgetVisible(id) : 0; }
UInt16 CVXFForm::getGadgetLink(UInt16 id, UInt16 direction) {
  return m_gadgetHandler ? m_gadgetHandler->getGadgetLink(id, direction) : kNone;
}
void CVXFForm::selectInGroup(UInt16 groupId, UInt16 selectedId) {
  if (m_gadgetHandler) m_gadgetHandler->selectInGroup(groupId, selectedId);
}
CVXFGadget* CVXFForm::findFirstFocusable() {
  return m_gadgetHandler ? m_gadgetHandler->findFirstFocusable() : nullptr;
}
void CVXFForm::addGadget(const VXFGadgetParams* params, CVXFGadget* gadget) {
  // On this early return the gadget has not been handed over, so it still belongs to the caller.
  if (!gadget || !m_gadgetHandler) return;
  m_gadgetHandler->addGadget(params, gadget);
  afterGadgetChange();
}
void CVXFForm::getGadgetAnchors(UInt16 id, VXFAnchor* h, VXFAnchor* v) {
  if (m_gadgetHandler) m_gadgetHandler->getGadgetAnchors(id, h, v);
}
void CVXFForm::setGadgetAnchors(UInt16 id, const VXFAnchor* h, const VXFAnchor* v) {
  if (!m_gadgetHandler) return;
  m_gadgetHandler->setGadgetAnchors(id, h, v);
  m_gadgetHandler->layout();
}
Int16 CVXFForm::setGadgetBounds(UInt16 id, Int16 x, Int16 y, Int16 w, Int16 h) {
  CVXFGadget* gadget = getGadget(id);
  if (!gadget) return vxfNotHandled;
  gadget->m_x = x;
  gadget->m_y = y;
  gadget->m_w = w;
  gadget->m_h = h;
  return vxfHandled;
}
void CVXFForm::focusFirstFocusable() {
  CVXFGadget* gadget = findFirstFocusable();
  if (gadget && m_gadgetHandler) m_gadgetHandler->setFocus(gadget->m_id, 1);
}
namespace {
// Works on a copy, so the caller's rect keeps its client coordinates. With the client origin at
// (20, 40), a rect at (5, 5) comes out at (25, 45).
VXRect onScreen(const VXRect* rect, const VXRect& client) {
  VXRect r = *rect;
  moveRect(r, client.topLeft.x, client.topLeft.y);
  return r;
}
}  // namespace
bool CVXFForm::isClientRectDirty(const VXRect* rect) const {
  if (!rect || !m_graphics) return false;
  const VXRect r = onScreen(rect, m_clientRect);
  return m_graphics->isRectDirty(&r);
}
void CVXFForm::markClientRectDirty(const VXRect* rect) {
  if (!rect || !m_graphics) return;
  const VXRect r = onScreen(rect, m_clientRect);
  m_graphics->markRectDirty(&r);
}
void CVXFForm::drawClientFrame(const VXRect* rect, Int16 thickness, UInt16 alpha, VXRGBColour colour) {
  if (!rect || !m_graphics) return;
  const VXRect r = onScreen(rect, m_clientRect);
  m_graphics->drawFrame(&r, thickness, alpha, colour);
}
void CVXFForm::fillClientRect(const VXRect* rect, UInt16 reserved, UInt16 alpha, VXRGBColour colour) {
  if (!rect || !m_graphics) return;
  const VXRect r = onScreen(rect, m_clientRect);
  m_graphics->fillRect(&r, reserved, alpha, colour);
}
bool CVXFForm::isWithoutFocus() const {
  // An open menu counts as holding the focus, whatever the gadgets say.
  if (m_menuHandler && m_menuHandler->isMenuActive()) return false;
  return !m_gadgetHandler || m_gadgetHandler->getFocusedId() == kNone;
}
void CVXFForm::setBodyColour(VXRGBColour colour) {
  m_bodyColour = colour;
  invalidate();
}
VXStatus CVXFForm::setMenuId(UInt16 menuId) {
  // Takes effect at the next update, which swaps, creates or, for 0xFFFF, deletes the handler.
  m_menuId = menuId;
  return vxErrNone;
}
void CVXFForm::closeMenus() {
  if (m_menuHandler) m_menuHandler->closeAllMenus();
}
void CVXFForm::toggleMenu() {
  if (m_menuHandler) m_menuHandler->toggleBaseMenu();
}
void CVXFForm::setMenuItemFlags(UInt16 item, UInt16 flags) {
  if (m_menuHandler) m_menuHandler->setActiveItemFlags(item, flags);
}
void CVXFForm::removeMenus() {
  if (m_menuHandler) m_menuHandler->destroyAllMenus();
}
void CVXFForm::setTitleItemsEnabled(UInt8 first, UInt8 second) {
  // The cast below is valid only for the core that load creates for these flags; for other forms
  // the call does nothing.
  if ((m_flags & 0x0007) != 0x0007 || !m_core) return;
  CVXFFormCoreIForm* core = static_cast<CVXFFormCoreIForm*>(m_core);
  core->setItemEnabled(0, first != 0);
  core->setItemEnabled(1, second != 0);
}
VXStatus CVXFForm::reload() {
  const VXStatus status = load(m_formId, m_userData);
  sendFormEvent(vxfFormRemoved);
  return status;
}

// Converts a percentage across a centred area of aspect a:b, as high as the screen, into a
// percentage of the screen width. On 800 by 480 with 4:3 the area is 640 wide and leaves a margin
// of 160, so 0 becomes 10, 50 stays 50 and 100 becomes 90.
UInt16 CVXFForm::aspectPercentX(UInt16 percent, UInt16 a, UInt16 b) const {
  const float w = float(m_graphics ? m_graphics->getScreenWidth() : vxGetScreenWidth());
  const float h = float(m_graphics ? m_graphics->getScreenHeight() : vxGetScreenHeight());
  if (b == 0 || w <= 0.0f) return percent;
  const float area = h * float(a) / float(b);
  const float margin = w - area;
  if (margin == 0.0f) return percent;
  const float result = (area * float(percent) / 100.0f + margin * 0.5f) / w * 100.0f;
  // An area wider than the screen has a negative margin, so low percentages can fall below 0. Both
  // limits are applied before the cast, because converting a float outside the range of UInt16 is
  // undefined.
  if (result <= 0.0f) return 0;
  if (result >= 65535.0f) return 0xFFFF;
  return UInt16(result);
}
