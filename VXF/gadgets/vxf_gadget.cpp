/*
 * Gives controls their common base: finding services, resolving anchors, positioning, marking
 * areas for repaint, and owning the text. A gadget must have its parent before init, because
 * resolveServices finds the handler, application and graphics by walking up the ancestors. Layout
 * then runs in two stages: the base turns anchors into positions, and a concrete class measures
 * itself and calls placeByAlignment to turn those positions into m_x and m_y. Coordinates are kept
 * relative to the handler's content and become absolute only in getAbsoluteRect, which drawing and
 * invalidation share. Copying a gadget needs copyBaseFields before cloneBase, since the latter
 * shifts ids the former has put in place.
 */
#include "VXF/gadgets/vxf_gadget.h"

#include <cstring>
#include <new>

#include "KOR/vx_data_node.h"
#include "VXF/vxf_application.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_resource_manager.h"
#include "VXF/vxf_state_stream.h"
#include "VXF/vxf_system.h"

namespace {

// Anchor chains through invisible gadgets can loop; no form has chains
// anywhere near this long.
constexpr int kMaxAnchorSteps = 1000;

// The caller owns the result and frees it with delete[]. Null comes back both for null input and
// when memory runs out, so callers treat the two alike as "no text".
char* copyText(const char* text) {
  if (!text) return nullptr;
  const size_t length = std::strlen(text);
  char* copy = new (std::nothrow) char[length + 1];
  if (copy) std::memcpy(copy, text, length + 1);
  return copy;
}

}  // namespace

// Example: 0x8000 has r5 = 16, which gives (16 << 3) | (16 >> 2) = 128 + 4 = 132, with green and
// blue at 0. Green has six bits and so shifts by 2 and 4 instead of 3 and 2.
VXRGBColour vxfExpandColour565(UInt16 colour) {
  const UInt8 r5 = (colour >> 11) & 0x1F;
  const UInt8 g6 = (colour >> 5) & 0x3F;
  const UInt8 b5 = colour & 0x1F;
  VXRGBColour out;
  out.index = 255;
  // Each channel's top bits repeat below it, so 0 stays 0 and full
  // intensity becomes 255, with every step in between evenly spaced.
  out.r = UInt8((r5 << 3) | (r5 >> 2));
  out.g = UInt8((g6 << 2) | (g6 >> 4));
  out.b = UInt8((b5 << 3) | (b5 >> 2));
  return out;
}

void colour565ToRGBA(UInt8* out, UInt16 colour) {
  if (!out) return;
  const VXRGBColour c = vxfExpandColour565(colour);
  out[0] = c.index;
  out[1] = c.r;
  out[2] = c.g;
  out[3] = c.b;
}

CVXFGadget::CVXFGadget() { setKind(vxfKindGadget, this); }

CVXFGadget::CVXFGadget(CVXFObject* parent) : CVXFObject(parent) { setKind(vxfKindGadget, this); }

CVXFGadget::~CVXFGadget() {
  delete[] m_pText;
  m_pText = nullptr;
  m_app = nullptr;
  m_graphics = nullptr;
  m_fontManager = nullptr;
  m_resourceManager = nullptr;
}

VXStatus CVXFGadget::serialise(VXDataNode* node) {
  if (!node) return vxErrNodeMissing;
  node->exchangeBool("visible", &m_visible, 1, 0);
  return vxErrNone;
}

// A null stream counts as success here, while serialise reports a null node as an error.
VXStatus CVXFGadget::streamState(VXFStateStream* stream) {
  if (!stream) return vxErrNone;
  // Streams up to version 2 hold no visibility byte, so nothing is read and the gadget is shown.
  // Reading a byte here would shift everything that follows in the stream.
  if (stream->m_version <= 2) {
    m_visible = 1;
    return vxErrNone;
  }
  // A stream without room for the byte leaves the flag as it is.
  UInt8 visible = m_visible;
  if (stream->fieldU8(&visible, 1, 0) == vxErrNone) m_visible = visible;
  return vxErrNone;
}

// Depends on the parent chain, so it has to run again whenever the parent changes, as cloneBase
// does. Without an application above the gadget the service pointers become null, and the methods
// that use graphics check for that.
void CVXFGadget::resolveServices() {
  m_parentHandler = static_cast<CVXFGadgetHandler*>(findAncestor(vxfKindGadgetHandler));
  m_app = static_cast<CVXFApplication*>(findAncestor(vxfKindApplication));
  m_graphics = m_app ? m_app->m_graphics : nullptr;
  m_resourceManager = m_app ? m_app->m_resources : nullptr;
  m_fontManager = m_app ? m_app->m_fontManager : nullptr;
  if (!m_parentHandler) {
    // Only a handler can be the root of others.
    m_rootHandler = kind() == vxfKindGadgetHandler ? static_cast<CVXFGadgetHandler*>(self()) : nullptr;
    return;
  }
  // The climb follows the handlers' own m_parentHandler pointers, so the handlers above must
  // already be resolved; one whose pointer is still null ends the climb and is taken as the root.
  // The step limit keeps a cyclic chain from hanging.
  CVXFGadgetHandler* root = m_parentHandler;
  for (int i = 0; i < kMaxAnchorSteps && root->m_parentHandler; ++i) root = root->m_parentHandler;
  m_rootHandler = root;
}

VXStatus CVXFGadget::init(const VXFGadgetParams*) {
  resolveServices();
  return vxErrNone;
}

// Called by the classes after the base init and before layout, which needs the anchors, alignment
// and padding set here.
void CVXFGadget::copyCommonParams(const VXFGadgetParams& params) {
  m_id = params.id;
  m_hAnchor = params.hAnchor;
  m_vAnchor = params.vAnchor;
  m_alignment = params.alignment;
  m_padding = Int16(params.padding);
  m_focusColour = params.focusColour;
  m_focusAlpha = params.focusAlpha;
  for (int i = 0; i < 4; ++i) m_links[i] = params.links[i];
}

VXFEventResult CVXFGadget::handleKey(UInt16, UInt8) { return vxfNotHandled; }
VXFEventResult CVXFGadget::handlePen(UInt32, Int16, Int16) { return vxfNotHandled; }
VXFEventResult CVXFGadget::handleTextInput(const char*) { return vxfNotHandled; }
void CVXFGadget::update() {}

void CVXFGadget::drawFocus(const VXRect& rect) {
  if (!m_graphics || !m_graphics->isRectDirty(&rect)) return;
  m_graphics->fillRect(rect.topLeft.x, rect.topLeft.y, rect.extent.x, rect.extent.y, 0, m_focusAlpha,
                       vxfExpandColour565(m_focusColour));
}

// The address comparison keeps a root handler from being its own encloser; otherwise
// getAbsoluteRect would offset it by its own content origin.
CVXFGadgetHandler* CVXFGadget::enclosingHandler() const {
  if (m_parentHandler) return m_parentHandler;
  if (m_rootHandler && static_cast<const void*>(m_rootHandler) != self()) return m_rootHandler;
  return nullptr;
}

// Returns the coordinate, on one axis, that the anchor refers to. With a target at x = 10 and
// width 40, mode 1 gives the centre 30, mode 2 the right edge 50, and other modes the left edge
// 10. On the vertical axis the far edge is mode 4 instead of 2. No handler, an unknown id or an
// exhausted chain gives 0, the content origin.
Int16 CVXFGadget::anchorReference(const VXFAnchor& anchor, bool vertical) const {
  CVXFGadgetHandler* handler = m_parentHandler ? m_parentHandler : m_rootHandler;
  if (!handler) return 0;
  UInt16 id = anchor.anchorId;
  for (int step = 0; step < kMaxAnchorSteps && id != 0xFFFF; ++step) {
    const CVXFGadget* r = handler->getGadget(id);
    if (!r) return 0;
    const VXFAnchor& own = vertical ? r->m_vAnchor : r->m_hAnchor;
    // An invisible target that is itself anchored is skipped in favour of its own anchor, so
    // gadgets close up over hidden ones. An invisible target without an anchor ends the chain and
    // still serves as the reference. The mode applied is that of the original anchor, not of the
    // skipped ones.
    if (r->m_visible || !own.anchored) {
      const Int16 start = vertical ? r->m_y : r->m_x;
      const Int16 extent = vertical ? r->m_h : r->m_w;
      if (anchor.mode == 1) return Int16(start + extent / 2);
      if (anchor.mode == (vertical ? 4 : 2)) return Int16(start + extent);
      return start;
    }
    id = own.anchorId;
  }
  return 0;
}

// Changes only the anchor positions. An axis that is not anchored keeps the position it was given,
// and m_x and m_y stay as they are until the class calls placeByAlignment.
void CVXFGadget::layout() {
  invalidate();
  if (m_hAnchor.anchored) m_hAnchor.position = Int16(anchorReference(m_hAnchor, false) + m_hAnchor.offset);
  if (m_vAnchor.anchored) m_vAnchor.position = Int16(anchorReference(m_vAnchor, true) + m_vAnchor.offset);
  invalidate();
}

// Needs the final m_w, so classes measure first. For an anchor position of 100 and a width of 40,
// alignment 1 centres at x = 80, alignment 2 ends at the anchor with x = 60, and other values
// start at x = 100. The vertical axis has no alignment.
void CVXFGadget::placeByAlignment() {
  if (m_alignment == 1) {
    m_x = Int16(m_hAnchor.position - m_w / 2);
  } else if (m_alignment == 2) {
    m_x = Int16(m_hAnchor.position - m_w);
  } else {
    m_x = m_hAnchor.position;
  }
  m_y = m_vAnchor.position;
}

// Splices the removed gadget out of the chain: links to it become the passed link in the same
// direction, or 0xFFFF when no links are passed.
void CVXFGadget::onGadgetRemoved(UInt16 removedId, const UInt16* links, const VXFAnchor& h,
                                 const VXFAnchor& v) {
  for (int i = 0; i < 4; ++i) {
    if (m_links[i] == removedId) m_links[i] = links ? links[i] : UInt16(0xFFFF);
  }
  if (m_hAnchor.anchored && m_hAnchor.anchorId == removedId) {
    if (h.anchored) {
      // Only the id is taken over; this gadget keeps its own mode and offset, which now apply to
      // the new target.
      m_hAnchor.anchorId = h.anchorId;
    } else {
      // With nothing further to hang on, the axis becomes a fixed position at 0, which later
      // layouts leave alone.
      m_hAnchor.anchored = 0;
      m_hAnchor.position = 0;
    }
  }
  if (m_vAnchor.anchored && m_vAnchor.anchorId == removedId) {
    if (v.anchored) {
      m_vAnchor.anchorId = v.anchorId;
    } else {
      m_vAnchor.anchored = 0;
      m_vAnchor.position = 0;
    }
  }
}

void CVXFGadget::setEnabled(UInt8 enabled) {
  m_enabled = enabled;
  invalidate();
}

UInt8 CVXFGadget::isEnabled() { return m_enabled; }

void CVXFGadget::setValue(UInt32 value) {
  m_value = value;
  invalidate();
}

UInt32 CVXFGadget::getValue() { return m_value; }

// Null, or a failed allocation, leaves the gadget without text. Nothing is measured or repainted
// here, so a class whose size depends on its text overrides this.
void CVXFGadget::setText(const char* text) {
  // Copied before the old text goes: text may point into it.
  char* copy = copyText(text);
  delete[] m_pText;
  m_pText = copy;
}

const char* CVXFGadget::getText() { return m_pText; }

// The buffer holds the whole text plus the whole value, enough for one replacement even if the
// token is empty: 5 characters and a value of 3 take 9 bytes with the terminator. If the
// allocation fails the gadget ends up with no text.
void CVXFGadget::replaceTextToken(const char* token, const char* value) {
  if (!m_pText || !value) return;
  const size_t textLength = std::strlen(m_pText);
  const size_t valueLength = std::strlen(value);
  char* copy = new (std::nothrow) char[textLength + valueLength + 1];
  if (copy) {
    std::memcpy(copy, m_pText, textLength + 1);
    strReplaceFirst(copy, UInt32(textLength + valueLength + 1), token, value);
  }
  // Freed only after the replacement, so token and value may point into the old text.
  delete[] m_pText;
  m_pText = copy;
}

void CVXFGadget::setFont(UInt16) {}
void CVXFGadget::setAlignment(UInt32 alignment) { m_alignment = alignment; }
VXStatus CVXFGadget::streamValue(VXFStateStream*) { return vxErrNone; }
UInt8 CVXFGadget::hitTest(Int16, Int16) { return 0; }

// The text pointer is left out because each gadget frees its own text; copying the pointer would
// free it twice. Services are left out because they belong to the new parent chain.
void CVXFGadget::copyBaseFields(CVXFGadget* target) const {
  target->m_id = m_id;
  target->m_groupId = m_groupId;
  target->m_focusable = m_focusable;
  target->m_hAnchor = m_hAnchor;
  target->m_vAnchor = m_vAnchor;
  target->m_x = m_x;
  target->m_y = m_y;
  target->m_w = m_w;
  target->m_h = m_h;
  target->m_alignment = m_alignment;
  target->m_padding = m_padding;
  target->m_focusColour = m_focusColour;
  target->m_focusAlpha = m_focusAlpha;
  target->m_focused = m_focused;
  target->m_value = m_value;
  for (int i = 0; i < 4; ++i) target->m_links[i] = m_links[i];
  target->m_visible = m_visible;
  target->m_enabled = m_enabled;
}

// Expects the fields to be copied already: the offset is added to the anchor ids now in target, so
// a later copyBaseFields would undo the shift. setParent comes before resolveServices, which walks
// the new ancestors.
void CVXFGadget::cloneBase(CVXFObject* newParent, UInt16 idOffset, CVXFGadget* target) const {
  target->setKind(kind(), target->self());
  target->setParent(newParent);
  target->resolveServices();
  // 0xFFFF is "no id" and stays so; 0 is left alone as well.
  if (m_id != 0 && m_id != 0xFFFF) target->m_id = UInt16(m_id + idOffset);
  char* text = copyText(m_pText);
  delete[] target->m_pText;
  target->m_pText = text;
  // Moves the anchor by the same offset as the ids, so gadgets cloned together stay attached to
  // each other: an anchor to id 5 with offset 100 points at 105. Axes that are not anchored have
  // no id to move.
  if (target->m_hAnchor.anchored) target->m_hAnchor.anchorId = UInt16(target->m_hAnchor.anchorId + idOffset);
  if (target->m_vAnchor.anchored) target->m_vAnchor.anchorId = UInt16(target->m_vAnchor.anchorId + idOffset);
}

CVXFGadget* CVXFGadget::clone(CVXFObject* newParent, UInt16 idOffset, CVXFGadget* target) {
  // The base cannot make an object of the concrete class.
  if (!target) return nullptr;
  copyBaseFields(target);
  cloneBase(newParent, idOffset, target);
  return target;
}

// With the content origin at (20, 30), a gadget at (5, 8) lands at (25, 38). Without an enclosing
// handler the origin is (0, 0), so m_x and m_y are already absolute.
void CVXFGadget::getAbsoluteRect(VXRect* out) {
  if (!out) return;
  CVXFGadgetHandler* handler = enclosingHandler();
  Int16 ox = 0;
  Int16 oy = 0;
  if (handler) {
    VXRect content;
    handler->getContentRect(&content);
    ox = content.topLeft.x;
    oy = content.topLeft.y;
  }
  out->topLeft.x = Int16(ox + m_x);
  out->topLeft.y = Int16(oy + m_y);
  out->extent.x = m_w;
  out->extent.y = m_h;
}

// The focus mark goes first so the control is painted on top of it.
void CVXFGadget::render(UInt8 alpha) {
  VXRect rect;
  getAbsoluteRect(&rect);
  if (m_focused) drawFocus(rect);
  draw(rect, alpha);
}

UInt8 CVXFGadget::isDirty() {
  if (!m_graphics) return 1;
  VXRect rect;
  getAbsoluteRect(&rect);
  return m_graphics->isRectDirty(&rect) ? 1 : 0;
}

// Marks the rectangle as it is at this moment. Code that moves or resizes a gadget calls it before
// and after the change, or the old area would keep stale pixels. Before the services are resolved
// it does nothing.
void CVXFGadget::invalidate() {
  if (!m_graphics) return;
  VXRect rect;
  getAbsoluteRect(&rect);
  m_graphics->markRectDirty(rect.topLeft.x, rect.topLeft.y, rect.extent.x, rect.extent.y);
}

// Only the value 1 posts the focus event and scrolls; losing focus just repaints. The event goes
// out before m_focused changes, so a receiver that looks at the gadget then still sees the old
// state.
void CVXFGadget::setFocused(UInt8 focused, UInt8 scrollIntoView) {
  if (focused == 1) {
    CVXFGadgetHandler* handler = m_parentHandler ? m_parentHandler : m_rootHandler;
    if (handler) {
      VXFFocusEvent event{vxfFormEventGadgetFocus, m_id};
      handler->postFocusEvent(event);
    }
    if (m_parentHandler && scrollIntoView == 1) m_parentHandler->scrollIntoView(m_x, m_y, m_w, m_h);
  }
  invalidate();
  m_focused = focused;
}

// A null anchor leaves that axis as it is. The old area is marked first, then the virtual layout
// lets the class measure and place itself again.
void CVXFGadget::setAnchors(const VXFAnchor* h, const VXFAnchor* v) {
  invalidate();
  if (h) m_hAnchor = *h;
  if (v) m_vAnchor = *v;
  layout();
}

void CVXFGadget::getAnchors(VXFAnchor* h, VXFAnchor* v) const {
  if (h) *h = m_hAnchor;
  if (v) *v = m_vAnchor;
}

void CVXFGadget::getRect(VXRect* out) const {
  if (!out) return;
  out->topLeft.x = m_x;
  out->topLeft.y = m_y;
  out->extent.x = m_w;
  out->extent.y = m_h;
}

// Sets the geometry without marking anything dirty. A later layout that ends in placeByAlignment
// replaces the position with the anchored one.
void CVXFGadget::setRect(const VXRect& rect) {
  m_x = rect.topLeft.x;
  m_y = rect.topLeft.y;
  m_w = rect.extent.x;
  m_h = rect.extent.y;
}

char* vxfLoadGadgetString(CVXFResourceManager* resources, UInt16 stringId) {
  if (!resources) return nullptr;
  const UInt16 length = resources->getStringLength(stringId);
  if (length == 0) return nullptr;
  char* buffer = new (std::nothrow) char[UInt32(length) + 1];
  if (!buffer) return nullptr;
  // Keeps the buffer a valid empty string should copyString write nothing.
  buffer[0] = 0;
  // The size argument has 16 bits: for a length of 65535, length + 1 would wrap to 0, so it is
  // capped at 65535. The buffer itself is sized in 32 bits and always has room for the terminator
  // written below.
  resources->copyString(stringId, buffer, UInt16(length + 1 > 0xFFFF ? 0xFFFF : length + 1));
  buffer[length] = 0;
  return buffer;
}

char* CVXFGadget::loadString(UInt16 stringId) const { return vxfLoadGadgetString(m_resourceManager, stringId); }
