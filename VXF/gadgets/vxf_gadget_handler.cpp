/*
 * Keeps a doubly linked list of child gadgets, which it owns, and lays out, draws, scrolls, saves
 * and clones them and passes pen and key input to them. Handlers nest: the outermost one looks up
 * its form as m_listener, and events from nested ones climb m_parentHandler until a listener is
 * met. Records go through creatorFor to a creator, which comes back through addGadget. layout
 * leaves the content, frame and scroll rectangles that drawing, pen conversion and scrolling read,
 * so it must follow a change of size, frame or title. Children are drawn from head to tail and
 * offered pen and key input from tail to head.
 */
#include "VXF/gadgets/vxf_gadget_handler.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "KOR/vx_byte_reader.h"
#include "KOR/vx_data_node.h"
#include "KOR/vx_time.h"
#include "VXF/vxf_application.h"
#include "VXF/gadgets/vxf_gadget_button.h"
#include "VXF/gadgets/vxf_gadget_checkbox.h"
#include "VXF/vxf_form.h"
#include "VXF/gadgets/vxf_gadget_divider.h"
#include "VXF/gadgets/vxf_gadget_graphic.h"
#include "VXF/gadgets/vxf_gadget_keyboard.h"
#include "VXF/gadgets/vxf_gadget_label.h"
#include "VXF/gadgets/vxf_gadget_textentry.h"
#include "VXF/gadgets/vxf_gadget_timer.h"
#include "VXF/gadgets/vxf_gadget_url.h"
#include "VXF/gadgets/vxf_gadget_list.h"
#include "VXF/gadgets/vxf_gadget_scrolltext.h"
#include "VXF/gadgets/vxf_gadget_table.h"
#include "VXF/gadgets/vxf_gadget_audioslider.h"
#include "VXF/gadgets/vxf_gadget_slider.h"
#include "VXF/gadgets/vxf_gadget_spinner.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_metrics.h"
#include "VXF/vxf_resource_manager.h"
#include "VXF/vxf_state_stream.h"
#include "VXF/vxf_record_layout.h"

namespace {

// Link walks and chains of handlers are bounded; no form comes near.
constexpr int kMaxSteps = 1000;

const char kTextEntryName[] = "gdtTxtEnt";
const char kKeyboardName[] = "gdtKybd";
const char kHandlerName[] = "gdtHndlr";

bool isHandler(const CVXFGadget* gadget) { return gadget && gadget->kind() == vxfKindGadgetHandler; }

// Gives null for a null gadget and for other kinds, so callers can test the result instead of the
// kind.
CVXFGadgetHandler* asHandler(CVXFGadget* gadget) {
  return isHandler(gadget) ? static_cast<CVXFGadgetHandler*>(gadget) : nullptr;
}

Int32 absValue(Int32 v) { return v < 0 ? -v : v; }

// Division rounding toward negative infinity.
Int32 floorDiv(Int32 a, Int32 b) {
  // C++ division cuts toward zero, so a quotient with a remainder and operands of different sign
  // is lowered by one: -7 / 2 gives -3 and becomes -4, while 7 / 2 stays 3. Scrolling thus rounds
  // the same way in both directions.
  Int32 q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Scroll arithmetic runs in Int32, and a plain cast of 32768 would turn into a large negative
// offset.
Int16 clampToInt16(Int32 v) {
  if (v > 32767) return 32767;
  if (v < -32768) return -32768;
  return Int16(v);
}

// The creators of the classes this framework has, by type code; the others
// are skipped by their fixed record length.
VXFGadgetCreator creatorFor(UInt32 type) {
  switch (type) {
    case vxfGadgetButton:
      return vxfCreateButtonGadget;
    case vxfGadgetLabel:
      return vxfCreateLabelGadget;
    case vxfGadgetGraphic:
      return vxfCreateGraphicGadget;
    case vxfGadgetHandler:
      return vxfCreateHandlerGadget;
    case vxfGadgetDivider:
      return vxfCreateDividerGadget;
    case vxfGadgetCheckbox:
      return vxfCreateCheckboxGadget;
    case vxfGadgetTextEntry:
      return vxfCreateTextEntryGadget;
    case vxfGadgetKeyboard:
      return vxfCreateKeyboardGadget;
    case vxfGadgetURL:
      return vxfCreateURLGadget;
    case vxfGadgetTimer:
      return vxfCreateTimerGadget;
    case vxfGadgetList:
      return vxfCreateListGadget;
    case vxfGadgetScrollText:
      return vxfCreateScrollTextGadget;
    case vxfGadgetTable:
      return vxfCreateTableGadget;
    case vxfGadgetSliderbar:
      return vxfCreateSliderGadget;
    case vxfGadgetAudioSliderbar:
      return vxfCreateAudioSliderGadget;
    case vxfGadgetSpinner:
      return vxfCreateSpinnerGadget;
    default:
      return nullptr;
  }
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

CVXFGadgetHandler::CVXFGadgetHandler(CVXFObject* parent) : CVXFGadget(parent) {
  setKind(vxfKindGadgetHandler, this);
  setName(kHandlerName);
  // With this at 0 the focus searches go down into the handler's children instead of stopping at
  // the handler.
  m_focusable = 0;
  init(nullptr);
  // Only a handler without a parent handler looks for the form. A nested one gets no listener
  // here, which is what makes its events climb to the parent.
  if (!m_parentHandler) m_listener = static_cast<CVXFForm*>(findAncestor(vxfKindForm));
}

CVXFGadgetHandler::~CVXFGadgetHandler() { removeAllGadgets(); }

bool CVXFGadgetHandler::holdsNode(const VXFGadgetNode* target) const {
  if (!target) return false;
  // The target is compared by address and not read, so the walk needs nothing from it. Nested
  // handlers are searched to any depth.
  for (VXFGadgetNode* n = m_head; n; n = n->next) {
    if (n == target) return true;
    const CVXFGadgetHandler* nested = asHandler(n->gadget);
    if (nested && nested->holdsNode(target)) return true;
  }
  return false;
}

void CVXFGadgetHandler::dropFocusInside() {
  // The root's focus may name a node of this handler; it must not outlive it.
  CVXFGadgetHandler* root = getRootHandler();
  // When this handler is the root nothing is done here, since removeAllGadgets clears its own
  // m_focusNode. The gadget is not told that it lost the focus, because it is about to be deleted.
  if (root != this && holdsNode(root->m_focusNode)) root->m_focusNode = nullptr;
}

void CVXFGadgetHandler::removeAllGadgets() {
  // This has to run while the list still exists, because holdsNode walks it to find out whether
  // the root's focus lies inside.
  dropFocusInside();
  VXFGadgetNode* node = m_head;
  while (node) {
    // The next pointer is fetched before the node is deleted. Deleting a gadget that is a handler
    // runs its destructor, which empties its own list in the same way.
    VXFGadgetNode* next = node->next;
    delete node->gadget;
    delete node;
    node = next;
  }
  m_keyboard = nullptr;
  m_head = nullptr;
  m_tail = nullptr;
  m_focusNode = nullptr;
  m_count = 0;
}

// ---------------------------------------------------------------- list

VXStatus CVXFGadgetHandler::addGadget(const VXFGadgetParams* params, CVXFGadget* gadget) {
  // The handler owns a non-null gadget from here on, whatever the result: each failure below
  // deletes it, so the caller must not touch it after an error. The parent is set before init, so
  // that init can already reach the handler, and the node is linked after init has succeeded, so
  // the list does not hold a gadget whose init failed.
  if (!gadget) return vxErrFailed;
  if (std::strcmp(gadget->name(), kKeyboardName) == 0) m_keyboard = gadget->getGadget();
  if (std::strcmp(gadget->name(), kTextEntryName) == 0) m_hasTextEntry = 1;
  VXFGadgetNode* node = new (std::nothrow) VXFGadgetNode{gadget, nullptr, nullptr};
  if (!node) {
    if (m_app) m_app->reportError("vxf_gadget_handler", 248, vxErrNoMemory);
    // Nobody else holds the gadget; it would be lost.
    if (m_keyboard == gadget) m_keyboard = nullptr;
    delete gadget;
    return vxErrNoMemory;
  }
  gadget->setParent(this);
  // Without parameters the gadget is linked as it stands and init is not called.
  if (params) {
    const VXStatus status = gadget->init(params);
    if (status < 0) {
      if (m_keyboard == gadget) m_keyboard = nullptr;
      delete gadget;
      delete node;
      return status;
    }
  }
  node->prev = m_tail;
  if (m_tail) {
    m_tail->next = node;
  } else {
    m_head = node;
  }
  m_tail = node;
  ++m_count;
  return vxErrNone;
}

void CVXFGadgetHandler::unlink(VXFGadgetNode* node) {
  // Takes the node out of the list but neither frees it nor lowers m_count. removeGadget does both
  // afterwards, while the two reordering methods link the same node in again. Clearing both
  // pointers means a caller must fetch its neighbours first.
  if (node->prev) {
    node->prev->next = node->next;
  } else {
    m_head = node->next;
  }
  if (node->next) {
    node->next->prev = node->prev;
  } else {
    m_tail = node->prev;
  }
  node->prev = nullptr;
  node->next = nullptr;
}

void CVXFGadgetHandler::moveFocusFrom(UInt16 id) {
  // Called on the root just before the gadget with this id goes away. With no focus yet, the first
  // focusable gadget gets it, and if that is the one leaving, the focus moves on at once. Without
  // a listener, or with the focus elsewhere, nothing moves.
  if (!m_focusNode) setFocus(0xFFFF, 1);
  if (!m_listener || !m_focusNode || m_focusNode->gadget->m_id != id) return;
  CVXFGadget* old = m_focusNode->gadget;
  old->setFocused(0, 1);
  VXFGadgetNode* next = findNextFocusableNode(id, nullptr);
  m_focusNode = nullptr;
  // The search wraps round, so a sole focusable gadget finds itself; the focus is then left empty.
  // With gadgets 1, 2 and 3 and the focus on 3, the search passes the end and gives 1.
  if (next && next->gadget != old) {
    m_focusNode = next;
    next->gadget->setFocused(1, 1);
  }
}

VXStatus CVXFGadgetHandler::removeGadget(UInt16 id) {
  // Only this handler's own list is searched first. If the id is not there, nested handlers are
  // asked in turn, and the one that holds the node does the removal, so that its own head, tail
  // and count are the ones changed. The caller gets vxErrFailed when no level has the id.
  VXFGadgetNode* node = findGadgetNode(id, 0);
  if (!node) {
    for (VXFGadgetNode* n = m_head; n; n = n->next) {
      CVXFGadgetHandler* nested = asHandler(n->gadget);
      if (nested && nested->removeGadget(id) == vxErrNone) return vxErrNone;
    }
    return vxErrFailed;
  }
  CVXFGadgetHandler* root = m_rootHandler ? m_rootHandler : this;
  root->moveFocusFrom(id);
  // A focus that still names the node (a root without a listener) must not
  // outlive it.
  if (root->m_focusNode == node) root->m_focusNode = nullptr;
  if (m_focusNode == node) m_focusNode = nullptr;
  // A handler taken away takes the focus of any gadget inside it along.
  CVXFGadgetHandler* removedHandler = asHandler(node->gadget);
  if (removedHandler && removedHandler->holdsNode(root->m_focusNode)) {
    root->m_focusNode->gadget->setFocused(0, 1);
    root->m_focusNode = nullptr;
  }
  // The node leaves the list before the others are told, so the gadget being removed gets no
  // notice about itself. The notice passes its anchors by reference, so the gadget must live until
  // that call returns.
  unlink(node);
  CVXFGadget* gadget = node->gadget;
  UInt16 links[4];
  for (int i = 0; i < 4; ++i) links[i] = gadget->m_links[i];
  root->onGadgetRemoved(id, links, gadget->m_hAnchor, gadget->m_vAnchor);
  if (m_keyboard == gadget->getGadget()) m_keyboard = nullptr;
  delete gadget;
  delete node;
  --m_count;
  return vxErrNone;
}

VXFGadgetNode* CVXFGadgetHandler::findGadgetNode(UInt16 id, UInt8 recursive) const {
  // The search goes depth first and returns the first match, so with a duplicate id the later
  // gadget cannot be reached by id. A nested handler's own id is tested before its children's.
  for (VXFGadgetNode* n = m_head; n; n = n->next) {
    if (n->gadget->m_id == id) return n;
    if (recursive) {
      const CVXFGadgetHandler* nested = asHandler(n->gadget);
      if (nested) {
        VXFGadgetNode* found = nested->findGadgetNode(id, 1);
        if (found) return found;
      }
    }
  }
  return nullptr;
}

VXFGadgetNode* CVXFGadgetHandler::getNodeAt(UInt16 index) const {
  VXFGadgetNode* n = m_head;
  // An index past the end runs off the list and gives null.
  for (UInt16 i = 0; n && i < index; ++i) n = n->next;
  return n;
}

UInt16 CVXFGadgetHandler::getIndexOf(UInt16 id) const {
  // Counts this handler's own children only; a gadget inside a nested handler gives 0xFFFF, like
  // an unknown id.
  UInt16 index = 0;
  for (VXFGadgetNode* n = m_head; n; n = n->next, ++index) {
    if (n->gadget->m_id == id) return index;
  }
  return 0xFFFF;
}

UInt16 CVXFGadgetHandler::getFocusedId() const { return m_focusNode ? m_focusNode->gadget->m_id : 0xFFFF; }

void CVXFGadgetHandler::sendGadgetBackward(UInt16 id, UInt8 toBack) {
  // Moving toward the head means being drawn earlier, so under the others, and being offered the
  // pen later. From A, B, C, sending C back one step gives A, C, B, and sending it to the back
  // gives C, A, B. The head gadget has nothing before it and stays.
  VXFGadgetNode* node = findGadgetNode(id, 0);
  if (!node || !node->prev) return;
  VXFGadgetNode* before = toBack ? m_head : node->prev;
  unlink(node);
  node->next = before;
  node->prev = before->prev;
  if (before->prev) {
    before->prev->next = node;
  } else {
    m_head = node;
  }
  before->prev = node;
}

void CVXFGadgetHandler::bringGadgetForward(UInt16 id, UInt8 toFront) {
  VXFGadgetNode* node = findGadgetNode(id, 0);
  if (!node || !node->next) return;
  // The neighbour is picked before unlink, which clears node->next. m_tail cannot be the node
  // itself here, since a node without a next one has already returned.
  VXFGadgetNode* after = toFront ? m_tail : node->next;
  unlink(node);
  node->prev = after;
  node->next = after->next;
  if (after->next) {
    after->next->prev = node;
  } else {
    m_tail = node;
  }
  after->next = node;
}

CVXFGadgetHandler* CVXFGadgetHandler::getRootHandler() {
  // Climbs the parent links rather than using m_rootHandler, and the step limit ends the climb if
  // the links should form a ring.
  CVXFGadgetHandler* root = this;
  for (int i = 0; i < kMaxSteps && root->m_parentHandler; ++i) root = root->m_parentHandler;
  return root;
}

void CVXFGadgetHandler::onGadgetRemoved(UInt16 removedId, const UInt16* links, const VXFAnchor& h,
                                        const VXFAnchor& v) {
  CVXFGadget::onGadgetRemoved(removedId, links, h, v);
  // Nested handlers pass the notice on in turn, so a call on the root reaches gadgets at each
  // level, whichever handler held the removed one.
  for (VXFGadgetNode* n = m_head; n; n = n->next) n->gadget->onGadgetRemoved(removedId, links, h, v);
}

VXFEventResult CVXFGadgetHandler::handleTextInput(const char* text) {
  // The text goes to each child whatever the child answers, and the result is 0 in any case.
  for (VXFGadgetNode* n = m_head; n; n = n->next) n->gadget->handleTextInput(text);
  return 0;
}

// ---------------------------------------------------------------- by id

CVXFGadget* CVXFGadgetHandler::getGadget(UInt16 id) const {
  // Ids are looked up through nested handlers too, so the by-id methods below work from the root
  // for a gadget at any depth. They do nothing for an unknown id, or return a neutral value such
  // as null, 0 or 0xFFFF.
  VXFGadgetNode* node = findGadgetNode(id, 1);
  return node ? node->gadget->getGadget() : nullptr;
}

UInt8 CVXFGadgetHandler::isGadgetVisible(UInt16 id) const {
  const CVXFGadget* g = getGadget(id);
  return g ? g->m_visible : 0;
}

void CVXFGadgetHandler::setGadgetVisible(UInt16 id, UInt8 visible) {
  CVXFGadget* g = getGadget(id);
  if (g) g->m_visible = visible;
  // The layout starts at the root, not at this handler, and runs even if the id was not found.
  getRootHandler()->layout();
}

void CVXFGadgetHandler::setGadgetEnabled(UInt16 id, UInt8 enabled) {
  CVXFGadget* g = getGadget(id);
  if (g) g->setEnabled(enabled);
  getRootHandler()->layout();
}

const char* CVXFGadgetHandler::getGadgetText(UInt16 id) const {
  CVXFGadget* g = getGadget(id);
  return g ? g->getText() : nullptr;
}

void CVXFGadgetHandler::setGadgetText(UInt16 id, const char* text) {
  CVXFGadget* g = getGadget(id);
  if (g) g->setText(text);
}

void CVXFGadgetHandler::replaceGadgetTextToken(UInt16 id, const char* token, const char* value) {
  CVXFGadget* g = getGadget(id);
  if (g) g->replaceTextToken(token, value);
}

UInt32 CVXFGadgetHandler::getGadgetValue(UInt16 id) const {
  CVXFGadget* g = getGadget(id);
  // An unknown id gives 0, which a caller cannot tell from a gadget whose value is 0.
  return g ? g->getValue() : 0;
}

void CVXFGadgetHandler::setGadgetValue(UInt16 id, UInt32 value) {
  CVXFGadget* g = getGadget(id);
  if (g) g->setValue(value);
}

void CVXFGadgetHandler::setGadgetFont(UInt16 id, UInt16 fontId) {
  CVXFGadget* g = getGadget(id);
  if (g) g->setFont(fontId);
}

void CVXFGadgetHandler::layoutGadget(UInt16 id) {
  CVXFGadget* g = getGadget(id);
  if (g) g->layout();
}

void CVXFGadgetHandler::getGadgetRect(UInt16 id, VXRect* out) const {
  const CVXFGadget* g = getGadget(id);
  if (g) g->getRect(out);
}

UInt16 CVXFGadgetHandler::getGadgetLink(UInt16 id, UInt16 dir) const {
  const CVXFGadget* g = getGadget(id);
  return g ? g->getLink(dir) : UInt16(0xFFFF);
}

void CVXFGadgetHandler::getGadgetAnchors(UInt16 id, VXFAnchor* h, VXFAnchor* v) const {
  const CVXFGadget* g = getGadget(id);
  if (g) g->getAnchors(h, v);
}

void CVXFGadgetHandler::setGadgetAnchors(UInt16 id, const VXFAnchor* h, const VXFAnchor* v) {
  CVXFGadget* g = getGadget(id);
  if (!g) return;
  // The area is marked before and after, because the layout between the calls can change this
  // handler's own position and automatic height.
  invalidateArea();
  g->setAnchors(h, v);
  getRootHandler()->layout();
  invalidateArea();
}

// ---------------------------------------------------------------- queries

void CVXFGadgetHandler::selectInGroup(UInt16 groupId, UInt16 selectedId) {
  for (VXFGadgetNode* n = m_head; n; n = n->next) {
    CVXFGadget* g = n->gadget;
    // One gadget of the group gets 1 and the others 0: for ids 10, 11 and 12 with 11 selected, the
    // values become 0, 1 and 0. Nested handlers are covered, but not parents, so the call must
    // start at a handler that encloses the whole group.
    if (g->m_groupId == groupId) g->setValue(g->m_id == selectedId ? 1 : 0);
    CVXFGadgetHandler* nested = asHandler(g);
    if (nested) nested->selectInGroup(groupId, selectedId);
  }
}

UInt32 CVXFGadgetHandler::getTextEntryKeyboardState() const {
  for (VXFGadgetNode* n = m_head; n; n = n->next) {
    CVXFGadget* g = n->gadget;
    // The first text entry at this level settles the answer even if its state is 0, whereas a
    // nested handler that reports 0 lets the search go on.
    if (std::strcmp(g->name(), kTextEntryName) == 0) return static_cast<CVXFGadgetTextEntry*>(g->getGadget())->keyboardState();
    if (std::strcmp(g->name(), kHandlerName) == 0 && isHandler(g)) {
      const UInt32 state = static_cast<const CVXFGadgetHandler*>(g)->getTextEntryKeyboardState();
      if (state != 0) return state;
    }
  }
  return 0;
}

void CVXFGadgetHandler::getContentBounds(VXRect* out) const {
  if (!out) return;
  // An empty list is answered here because the starting values below would give negative extents.
  if (!m_head) {
    *out = VXRect{{0, 0}, {0, 0}};
    return;
  }
  // Gadgets at x 10 with width 20 and x 50 with width 30 give a left of 10 and an extent of 70.
  // Right and bottom start at 0, so gadgets lying wholly at negative coordinates still reach to 0.
  // Hidden gadgets count as well.
  Int32 left = 32767;
  Int32 top = 32767;
  Int32 right = 0;
  Int32 bottom = 0;
  for (VXFGadgetNode* n = m_head; n; n = n->next) {
    const CVXFGadget* g = n->gadget;
    if (g->m_x < left) left = g->m_x;
    if (g->m_y < top) top = g->m_y;
    if (g->m_x + g->m_w > right) right = g->m_x + g->m_w;
    if (g->m_y + g->m_h > bottom) bottom = g->m_y + g->m_h;
  }
  out->topLeft.x = Int16(left);
  out->topLeft.y = Int16(top);
  out->extent.x = clampToInt16(right - left);
  out->extent.y = clampToInt16(bottom - top);
}

void CVXFGadgetHandler::layoutVisibleGadgets() {
  for (VXFGadgetNode* n = m_head; n; n = n->next) {
    if (n->gadget->m_visible) n->gadget->layout();
  }
}

UInt8 CVXFGadgetHandler::isFormActive() const {
  CVXFForm* form = static_cast<CVXFForm*>(findAncestor(vxfKindForm));
  return form && form->isActive() ? 1 : 0;
}

// ---------------------------------------------------------------- events

Int16 CVXFGadgetHandler::postGadgetEvent(const VXFGadgetEvent& event) {
  // The nearest handler with a listener gets the event and its answer is passed back. If none is
  // met on the way up, the event counts as not handled.
  CVXFGadgetHandler* h = this;
  for (int i = 0; i < kMaxSteps && h; ++i, h = h->m_parentHandler) {
    if (h->m_listener) return h->m_listener->onControl(&event);
  }
  return vxfNotHandled;
}

Int16 CVXFGadgetHandler::postFocusEvent(const VXFFocusEvent& event) {
  // The form reads a whole form event; hand it one rather than the shorter
  // focus record.
  VXFFormEvent formEvent{event.type, event.gadgetId, 0, nullptr};
  CVXFGadgetHandler* h = this;
  for (int i = 0; i < kMaxSteps && h; ++i, h = h->m_parentHandler) {
    if (h->m_listener) return h->m_listener->onFormEvent(&formEvent);
  }
  return vxfNotHandled;
}

void CVXFGadgetHandler::postScrollRest() {
  VXFFocusEvent event{vxfFormEventScrollRest, 0};
  postFocusEvent(event);
}

// ---------------------------------------------------------------- creation

VXFRecordScale CVXFGadgetHandler::recordScale() const {
  // Sizes in child records are resolved against this content area, so the handler must have been
  // laid out before its children are created.
  return VXFRecordScale{m_contentRect.extent.x, m_contentRect.extent.y, vxfGetLayoutTable()};
}

bool CVXFGadgetHandler::readGadgetHeader(VXByteReader& reader, VXFGadgetParams* params) const {
  return vxfReadGadgetHeader(reader, recordScale(), params);
}

UInt32 CVXFGadgetHandler::createGadgets(UInt16 count, const UInt8* records, UInt32 size, UInt16 padding,
                                        UInt16 focusColour, UInt8 focusAlpha, VXStatus* status) {
  // Null records count as size 0, so a non-zero count then ends with vxErrStreamShort instead of a
  // read.
  VXByteReader reader(records, records ? size : 0);
  return createGadgetsFrom(reader, count, padding, focusColour, focusAlpha, status);
}

UInt32 CVXFGadgetHandler::createGadgetsFrom(VXByteReader& reader, UInt16 count, UInt16 padding,
                                            UInt16 focusColour, UInt8 focusAlpha, VXStatus* status) {
  if (status) *status = vxErrNone;
  // Returns how many bytes were passed, also when it stops early; the reader is then left at the
  // record that could not be used, and the gadgets made before it stay in the list.
  const UInt32 start = reader.position();
  for (UInt16 i = 0; i < count; ++i) {
    const UInt32 offset = reader.position();
    if (!reader.has(3)) {
      if (status) *status = vxErrStreamShort;
      break;
    }
    // The type is the third byte of a record. It is read without moving the reader, since the
    // creator reads the whole header again from the start.
    const UInt8 type = reader.data()[offset + 2];
    if (type < 1 || type > 16) {
      if (status) *status = vxErrNotFound;
      break;
    }
    const UInt32 fixed = vxfGadgetRecordLength(type);
    VXFGadgetCreator creator = creatorFor(type);
    UInt32 used = 0;
    if (creator) {
      // Each creator works on a reader of its own, and only the length it returns moves the shared
      // one. A creator that gives up halfway with 0 therefore leaves the shared reader at the
      // start of its record.
      VXByteReader record(reader.data() + offset, reader.remaining());
      used = creator(this, record, padding, focusColour, focusAlpha);
    } else if (fixed && reader.has(fixed)) {
      used = fixed;
    }
    if (used == 0 || !reader.skip(used)) {
      // A record cut short, or one of a variable length whose class this
      // program does not have: nothing after it can be found.
      if (status) *status = vxErrStreamShort;
      reader.seek(offset);
      break;
    }
  }
  return reader.position() - start;
}

void CVXFGadgetHandler::fillNextRowParams(VXFGadgetParams* params, UInt16 id, UInt32 alignment) const {
  if (!params) return;
  *params = vxfMakeGadgetParams(UInt16(m_padding), m_focusColour, m_focusAlpha);
  params->id = id;
  params->alignment = alignment;
  // Alignment 1 puts the anchor at the middle and 2 at the right edge of the width inside the
  // frame. With m_w 240 and sides of 10 each, that is 220, so the anchor lies at 110 or 220.
  Int32 width = m_w;
  if (hasFrame()) width -= blobWidth(m_frameImages[0]) + blobWidth(m_frameImages[2]);
  if (alignment == 1) {
    params->hAnchor.position = Int16(width / 2);
  } else if (alignment == 2) {
    params->hAnchor.position = Int16(width);
  }
  // The new row starts below the last gadget in the list, which need not be the lowest one: a last
  // gadget at y 30 with height 20 gives 50. An empty handler starts at 0.
  params->vAnchor.position = m_tail ? Int16(m_tail->gadget->m_y + m_tail->gadget->m_h) : Int16(0);
}

UInt32 vxfCreateHandlerGadget(CVXFGadgetHandler* handler, VXByteReader& record, UInt16 padding,
                              UInt16 focusColour, UInt8 focusAlpha) {
  // The fixed part of a handler record is 54 bytes and the children's records follow it directly.
  // The returned length covers both, so the caller lands on the record after the last child.
  if (!record.has(54)) return 0;
  VXFGadgetParams params = vxfMakeGadgetParams(padding, focusColour, focusAlpha);
  // The two flag bytes are picked out of the header by position before readGadgetHeader moves past
  // them; they are needed further down to resolve the width and height.
  const UInt8* bytes = record.data() + record.position();
  const UInt8 hFlags = bytes[3];
  const UInt8 vFlags = bytes[8];
  if (!handler->readGadgetHeader(record, &params)) return 0;
  VXFHandlerFields& f = params.typeFields.handler;
  for (UInt16& image : f.frameImages) image = record.u16();
  f.frameAlpha = record.u8();
  f.titleFont = record.u16();
  f.titleAlpha = record.u8();
  f.titleStringId = record.u16();
  f.fillAlpha = record.u8();
  const UInt8 r = record.u8();
  const UInt8 g = record.u8();
  const UInt8 b = record.u8();
  f.fillColour = CVXFGraphics::makeColour565(r, g, b);
  // The nested handler's size is measured against the parent's content area, as the nested one has
  // no size yet.
  const VXFRecordScale scale = handler->recordScale();
  f.width = vxfResolveGadgetSize(record.u16(), hFlags, scale.width, scale.table, false);
  f.height = vxfResolveGadgetSize(record.u16(), vFlags, scale.height, scale.table, false);
  f.childCount = record.u16();
  if (!record.ok()) return 0;
  CVXFGadgetHandler* nested = new (std::nothrow) CVXFGadgetHandler(handler);
  UInt32 used = 54;
  if (!nested) {
    // The children cannot be placed, but their bytes must still be passed.
    return 0;
  }
  // On failure addGadget has already deleted the nested handler, so it must not be used in this
  // branch.
  if (handler->addGadget(&params, nested) != vxErrNone) {
    // Without a home for the children they are read into a scratch handler
    // so that the records after them are found; it is dropped at once.
    CVXFGadgetHandler scratch(handler);
    used += scratch.createGadgetsFrom(record, f.childCount, padding, focusColour, focusAlpha, nullptr);
    return used;
  }
  // The children come after addGadget because its init call lays the nested handler out, and
  // recordScale needs that content area. No status is asked for, so a bad child record shows only
  // in a smaller byte count.
  used += nested->createGadgetsFrom(record, f.childCount, padding, focusColour, focusAlpha, nullptr);
  // The flag rises one level as each nested creator returns, so a text entry deep down is known to
  // the outer handlers too.
  if (!handler->m_hasTextEntry) handler->m_hasTextEntry = nested->m_hasTextEntry;
  return used;
}

// ---------------------------------------------------------------- scrolling arithmetic

UInt32 CVXFGadgetHandler::timeNow() const {
  // Without metrics (a handler outside an application) the core's clock,
  // which is the one the metrics read.
  return m_app && m_app->m_metrics ? m_app->m_metrics->timeNow() : vxGetTicks();
}

void CVXFGadgetHandler::resetFastFrames() {
  if (m_app) m_app->m_fastFrameCount = 0;
}

Int16 CVXFGadgetHandler::contentExtent() const {
  return m_vertical ? m_contentRect.extent.y : m_contentRect.extent.x;
}

Int16 CVXFGadgetHandler::scrollExtent() const { return m_vertical ? m_scroll.extent.y : m_scroll.extent.x; }

Int16 CVXFGadgetHandler::scrollOffset() const { return m_vertical ? m_scroll.topLeft.y : m_scroll.topLeft.x; }

void CVXFGadgetHandler::setScrollOffset(Int32 offset) {
  if (m_vertical) {
    m_scroll.topLeft.y = clampToInt16(offset);
  } else {
    m_scroll.topLeft.x = clampToInt16(offset);
  }
}

Int32 CVXFGadgetHandler::scrollLimit() const {
  // Offsets run from 0 at the start down to this negative limit at the end. A view of 100 over
  // content of 250 gives -150. Content that fits gives 0, which leaves 0 as the sole resting
  // offset.
  const Int32 c = contentExtent();
  const Int32 s = scrollExtent();
  return s > c ? c - s : 0;
}

Int32 CVXFGadgetHandler::distanceIntoRange() const {
  // The result is what must be added to the offset to bring it back into range. With a limit of
  // -150, an offset of -170 gives 20, an offset of 15 gives -15, and one in between gives 0.
  const Int32 o = scrollOffset();
  const Int32 l = scrollLimit();
  if (o < l) return l - o;
  if (o > 0) return -o;
  return 0;
}

void CVXFGadgetHandler::clearScroll() {
  m_scroll.topLeft.x = 0;
  m_scroll.topLeft.y = 0;
  m_velocity = 0;
  m_bouncing = 0;
  m_bounceTime = 0;
  m_bounceStartVelocity = 0;
  m_bounceTargetVelocity = 0;
  m_bounceStart = 0;
}

// ---------------------------------------------------------------- pen

VXFEventResult CVXFGadgetHandler::dispatchPen(UInt32 action, Int16 x, Int16 y) {
  // Turns the point into the children's coordinates. With x 100, m_x 10, content left 5 and a
  // scroll offset of -50, cx is 135. The children are then tried from the tail, so the one drawn
  // last, on top, gets the pen first, and the first that handles it ends the search.
  const Int16 cx = Int16(x - m_x - m_contentRect.topLeft.x - m_scroll.topLeft.x);
  const Int16 cy = Int16(y - m_y - m_contentRect.topLeft.y - m_scroll.topLeft.y);
  for (VXFGadgetNode* n = m_tail; n; n = n->prev) {
    CVXFGadget* g = n->gadget;
    if (!g->m_visible || !g->isEnabled()) continue;
    const VXFEventResult result = g->handlePen(action, cx, cy);
    if (result != vxfNotHandled) return result;
  }
  return vxfNotHandled;
}

VXFEventResult CVXFGadgetHandler::handlePen(UInt32 action, Int16 x, Int16 y) {
  if (!m_scrolling && !(m_pressed && m_dragging)) return dispatchPen(action, x, y);
  // Leaving the handler ends the press and the drag, but the velocity is kept, so update carries
  // the movement on. Points on the right and bottom edge still count as inside.
  if (x < m_x || x > m_x + m_w || y < m_y || y > m_y + m_h) {
    m_pressed = 0;
    m_dragging = 0;
    return vxfNotHandled;
  }
  if (!m_scrolling) return dispatchPen(action, x, y);
  const Int32 d = distanceIntoRange();
  const UInt32 now = timeNow();
  switch (action) {
    case vxPenDown:
      m_pressed = 1;
      m_dragging = 0;
      m_lastPenX = x;
      m_lastPenY = y;
      m_lastMoveTime = now;
      m_velocity = 0;
      m_bounceTime = 0;
      m_bouncing = 0;
      resetFastFrames();
      // A press while the content is pulled past its end puts it straight back into range, and the
      // press is then dispatched with the corrected offset. Bounce and glide were stopped just
      // above.
      if (d != 0) {
        setScrollOffset(scrollOffset() + d);
        invalidateArea();
      }
      return dispatchPen(action, x, y);
    case vxPenMove: {
      const Int32 delta = m_pressed ? (m_vertical ? y - m_lastPenY : x - m_lastPenX) : 0;
      // Until the drag begins, the last pen position is not updated, so small moves add up from
      // the point of the press. With a threshold of 8, the pen at 3 and then 6 from the start is
      // still passed to the gadgets, and at 9 the drag begins with a step of 9.
      if (absValue(delta) < m_dragThreshold && !m_dragging) return dispatchPen(action, x, y);
      VXFEventResult result = vxfNotHandled;
      if (!m_dragging) {
        // The drag takes the pen from the gadgets that saw it go down.
        const Int16 cx = Int16(x - m_x - m_contentRect.topLeft.x - m_scroll.topLeft.x);
        const Int16 cy = Int16(y - m_y - m_contentRect.topLeft.y - m_scroll.topLeft.y);
        for (VXFGadgetNode* n = m_tail; n; n = n->prev) {
          result = n->gadget->handlePen(vxPenCancel, cx, cy);
          if (result != vxfNotHandled) break;
        }
      }
      Int32 step = delta;
      // Past the end the content follows the pen at half speed or less, slowing as it gets further
      // out. With an extent of 400 and 100 out of range, k is 300 and a move of 16 gives 300 * 16
      // / 800 = 6. Once the distance reaches the extent it stops moving.
      if (d != 0) {
        const Int32 e = scrollExtent();
        const Int32 k = e - absValue(d);
        step = (k >= 1 && e != 0) ? k * delta / (2 * e) : 0;
      }
      m_dragging = 1;
      setScrollOffset(scrollOffset() + step);
      m_lastPenX = x;
      m_lastPenY = y;
      invalidateArea();
      // The velocity is in 1/256 pixel per clock unit: 10 pixels in 20 units give 128. Two moves
      // at the same time would divide by zero, so the second leaves the velocity as it was.
      if (now > m_lastMoveTime) {
        m_velocity = step * 256 / Int32(now - m_lastMoveTime);
        m_lastMoveTime = now;
      }
      resetFastFrames();
      return result;
    }
    case vxPenUp: {
      m_lastPenX = x;
      m_lastPenY = y;
      m_pressed = 0;
      m_lastMoveTime = now;
      invalidateArea();
      const bool wasDragging = m_dragging != 0;
      m_dragging = 0;
      // The gadgets were already sent a cancel when the drag began, so they do not get this pen
      // up. The velocity stays for update to glide with.
      if (wasDragging) return vxfNotHandled;
      return dispatchPen(action, x, y);
    }
    default:
      return dispatchPen(action, x, y);
  }
}

// ---------------------------------------------------------------- update

void CVXFGadgetHandler::update() {
  const UInt32 now = timeNow();
  // Zero in m_lastUpdate means there has been no update yet, so the first frame gets a delta of 0.
  m_frameDelta = m_lastUpdate ? now - m_lastUpdate : 0;
  if (!m_scrolling) {
    if (m_scroll.topLeft.x != 0 || m_scroll.topLeft.y != 0) {
      clearScroll();
      invalidateArea();
    }
  } else {
    if (!m_pressed) {
      UInt32 elapsed = now - m_lastUpdate;
      // The step is capped at 20, so a long pause, or the first update, does not make the content
      // jump.
      const Int32 dt = elapsed > 20 ? 20 : Int32(elapsed);
      const Int32 d = distanceIntoRange();
      if (d != 0 && !m_bouncing) {
        m_bouncing = 1;
        m_bounceTime = 0;
        // The bounce speeds up or slows down to this velocity over 10 units and then falls to 0
        // over 40. The distance covered is (10 * (vs + vp) + 40 * vp) / 512, and setting that
        // equal to d gives this formula. For d 20 from rest, vp is 10240 / 50 = 204.
        m_bounceTargetVelocity = (512 * d - 10 * m_velocity) / 50;
        m_bounceStart = scrollOffset();
        m_bounceStartVelocity = m_velocity;
      }
      if (m_bouncing) {
        const Int32 vs = m_bounceStartVelocity;
        const Int32 vp = m_bounceTargetVelocity;
        const Int32 ps = m_bounceStart;
        Int32 t = Int32(m_bounceTime);
        Int32 v = 0;
        Int32 o = scrollOffset();
        // The first part of the bounce changes the velocity evenly from vs to vp. The offset is
        // worked out afresh from the starting offset each time instead of being added up, so
        // rounding errors do not gather over the frames.
        if (t < 10) {
          t += dt;
          if (t < 10) {
            v = vs + (vp - vs) * t / 10;
            o = ps + floorDiv(t * (vs + v), 512);
          } else {
            t = 10;
            v = vp;
            o = ps + floorDiv(10 * (vs + vp), 512);
          }
          m_bounceTime = UInt32(t);
        } else if (t < 50) {
          t += dt;
          if (t < 50) {
            // The second part falls evenly to 0: with vp 204, t 30 gives 204 - 102 = 102. The
            // offset adds the distance of this part to the full distance of the first.
            v = vp - vp * (t - 10) / 40;
            o = ps + floorDiv((t - 10) * (vp + v) + 10 * (vp + vs), 512);
          } else {
            t = 50;
            v = 0;
            o = ps + floorDiv(40 * vp + 10 * (vp + vs), 512);
          }
          m_bounceTime = UInt32(t);
        } else {
          // One update after t has reached 50, the offset is set to the exact end. Rounding can
          // leave it a pixel short: the example of 20 ends at 10200 / 512, which is 19. The side
          // where the bounce began tells which end applies.
          o = ps > 0 ? 0 : scrollLimit();
          v = 0;
          m_bouncing = 0;
          m_bounceTime = 0;
          m_bounceStartVelocity = 0;
          m_bounceTargetVelocity = 0;
          m_bounceStart = 0;
          setScrollOffset(o);
          m_velocity = 0;
          invalidateArea();
          postScrollRest();
        }
        m_velocity = v;
        setScrollOffset(o);
        invalidateArea();
        resetFastFrames();
      } else if (m_velocity != 0) {
        // Gliding without a bounce: with dt 16 and a velocity of 1024, the content moves 64 and
        // the velocity drops to 512; then it moves 32 and drops to 256. That is below 32 * 16, so
        // the next update moves 16, stops and reports the rest. A glide that leaves the range
        // becomes a bounce on the next update.
        setScrollOffset(scrollOffset() + floorDiv(m_velocity * dt, 256));
        invalidateArea();
        resetFastFrames();
        if (absValue(m_velocity) < 32 * dt) {
          m_velocity = 0;
          postScrollRest();
        } else {
          m_velocity -= m_velocity * dt / 32;
        }
      }
    }
    updateScrollbar();
  }
  // Set last, because the elapsed time above is measured from the old value. The children are
  // updated whether or not this handler scrolls.
  m_lastUpdate = now;
  for (VXFGadgetNode* n = m_head; n; n = n->next) n->gadget->update();
}

// ---------------------------------------------------------------- keys

namespace {

bool isNavigationKey(UInt16 key) {
  return key == vxKeyEnter || key == vxKeyTab || key == vxKeyBackTab || key == vxKeyUp || key == vxKeyDown ||
         key == vxKeyLeft || key == vxKeyRight;
}

}  // namespace

VXFEventResult CVXFGadgetHandler::handleKey(UInt16 key, UInt8 navFlag) {
  if (navFlag != 0 && isNavigationKey(key)) {
    // A handler with a listener moves the focus. One without it, such as a nested handler, uses
    // the arrow keys of its own axis for scrolling, and hands back what it cannot use so that the
    // caller can go on with the key.
    if (m_listener) return navigate(key, navFlag);
    if (!m_scrolling) return vxfNotHandled;
    const Int32 o = scrollOffset();
    const Int32 l = scrollLimit();
    const Int32 quarter = contentExtent() / 4;
    const UInt16 back = m_vertical ? vxKeyUp : vxKeyLeft;
    const UInt16 forward = m_vertical ? vxKeyDown : vxKeyRight;
    if (key == back && o < 0) {
      // One key press scrolls a quarter of the view and stops at the end. With a view of 100 and a
      // limit of -150, going back from -10 gives 0 instead of 15, and going forward from -140
      // gives -150 instead of -165.
      setScrollOffset(o + quarter > 0 ? 0 : o + quarter);
    } else if (key == forward && o > l) {
      setScrollOffset(o - quarter < l ? l : o - quarter);
    } else {
      return vxfNotHandled;
    }
    invalidateArea();
    return vxfHandled;
  }
  // The keyboard gadget translates the key first, so the children see the mapped key and not the
  // one that came in.
  if (m_keyboard) key = mapKeyboardKey(key, navFlag);
  for (VXFGadgetNode* n = m_tail; n; n = n->prev) {
    const VXFEventResult result = n->gadget->handleKey(key, navFlag);
    if (result != vxfNotHandled) return result;
  }
  return vxfNotHandled;
}

UInt16 CVXFGadgetHandler::mapKeyboardKey(UInt16 key, UInt8 navFlag) const {
  if (!m_keyboard) return key;
  return static_cast<const CVXFGadgetKeyboard*>(m_keyboard)->mapKey(key, navFlag);
}

// Follows one link direction until it meets a gadget that is enabled and visible, passing over the
// others. A dead end or an unknown id gives null, and then last names the final gadget reached,
// from which Tab can go on another way. If the links lead back to the start, the start itself is
// returned. The step count bounds a ring of hidden gadgets that never comes back to the start.
CVXFGadget* CVXFGadgetHandler::walkLinks(CVXFGadget* from, UInt16 dir, int* steps, CVXFGadget** last) const {
  CVXFGadget* current = from;
  *last = from;
  while (*steps < kMaxSteps) {
    ++*steps;
    const UInt16 id = current->getLink(dir);
    if (id == 0xFFFF) return nullptr;
    CVXFGadget* next = getGadget(id);
    if (!next) return nullptr;
    if (next == from) return next;
    if (next->isEnabled() && next->m_visible) return next;
    current = next;
    *last = next;
  }
  return nullptr;
}

VXFEventResult CVXFGadgetHandler::navigate(UInt16 key, UInt8 navFlag) {
  if (!m_focusNode) return vxfNotHandled;
  CVXFGadget* focused = m_focusNode->gadget;
  // The focused gadget has the first say, and the focus moves only if it did not handle the key.
  // Enter does not move the focus at all.
  const VXFEventResult own = focused->handleKey(key, navFlag);
  if (own == vxfHandled) return vxfHandled;
  if (key == vxKeyEnter) return own;
  int steps = 0;
  CVXFGadget* last = nullptr;
  CVXFGadget* target = nullptr;
  bool tabbing = false;
  if (key == vxKeyTab || key == vxKeyBackTab) {
    tabbing = true;
    const UInt16 first = key == vxKeyTab ? vxfLinkRight : vxfLinkLeft;
    const UInt16 second = key == vxKeyTab ? vxfLinkDown : vxfLinkUp;
    // Tab goes right first and, at the end of the row, down from the last gadget reached. If 1
    // links right to a hidden 2 with no further right link, and 2 links down to 3, Tab on 1 gives
    // 3. Back tab does the same with left and up. Both walks share one step count.
    target = walkLinks(focused, first, &steps, &last);
    if (!target && last) target = walkLinks(last, second, &steps, &last);
  } else {
    UInt16 dir = vxfLinkUp;
    if (key == vxKeyLeft) dir = vxfLinkLeft;
    if (key == vxKeyRight) dir = vxfLinkRight;
    if (key == vxKeyDown) dir = vxfLinkDown;
    target = walkLinks(focused, dir, &steps, &last);
  }
  if (!target) return own;
  // An arrow move between gadgets at the same y does not ask for scrolling, whereas Tab does so
  // wherever the target lies.
  const UInt8 scroll = tabbing ? 1 : (target->m_y != focused->m_y ? 1 : 0);
  setFocus(target->m_id, scroll);
  return vxfHandled;
}

void CVXFGadgetHandler::setFocus(UInt16 id, UInt8 scrollIntoView) {
  // 0xFFFF asks for the first focusable gadget, and other ids are looked up through nested
  // handlers. If nothing is found, the present focus stays. The old gadget is told before the new
  // one, so two gadgets are not focused at once.
  VXFGadgetNode* node = id == 0xFFFF ? findFocusableNode() : findGadgetNode(id, 1);
  if (!node) return;
  if (m_focusNode) m_focusNode->gadget->setFocused(0, scrollIntoView);
  node->gadget->setFocused(1, scrollIntoView);
  m_focusNode = node;
}

VXFGadgetNode* CVXFGadgetHandler::findFocusableNode() const {
  // Takes the first in list order, going into a nested handler where it stands in the list. Only
  // m_focusable is tested.
  for (VXFGadgetNode* n = m_head; n; n = n->next) {
    if (n->gadget->m_focusable) return n;
    const CVXFGadgetHandler* nested = asHandler(n->gadget);
    if (nested) {
      VXFGadgetNode* found = nested->findFocusableNode();
      if (found) return found;
    }
  }
  return nullptr;
}

CVXFGadget* CVXFGadgetHandler::findFirstFocusableWithKey(UInt32* bestKey) const {
  const UInt32 screenWidth = m_graphics ? UInt32(UInt16(m_graphics->getScreenWidth())) : 0;
  CVXFGadget* best = nullptr;
  for (VXFGadgetNode* n = m_head; n; n = n->next) {
    CVXFGadget* g = n->gadget;
    const CVXFGadgetHandler* nested = asHandler(g);
    UInt32 key = 0;
    CVXFGadget* candidate = nullptr;
    if (nested) {
      candidate = nested->findFirstFocusableWithKey(&key);
    } else if (g->isEnabled() && g->m_focusable) {
      candidate = g;
      // The key orders gadgets by row and then by column: on a screen 240 wide, an anchor at x
      // 200, y 10 gives 2600 and comes before x 20, y 30 with 7220. Without graphics the width is
      // 0 and x alone decides.
      key = UInt32(Int32(g->m_vAnchor.position)) * screenWidth + UInt32(Int32(g->m_hAnchor.position));
    }
    // bestKey is compared only once there is a best gadget, so the caller's starting value does
    // not matter. It is passed back so that the outer handler can weigh this result against its
    // own gadgets.
    if (candidate && (!best || key < *bestKey)) {
      best = candidate;
      *bestKey = key;
    }
  }
  return best;
}

CVXFGadget* CVXFGadgetHandler::findFirstFocusable() const {
  UInt32 key = 0;
  return findFirstFocusableWithKey(&key);
}

VXFGadgetNode* CVXFGadgetHandler::firstFocusableFrom(const VXFGadgetNode* start) const {
  for (const VXFGadgetNode* n = start; n; n = n->next) {
    // Handlers themselves are passed over even if marked focusable; the search goes into their
    // lists instead.
    if (!isHandler(n->gadget) && n->gadget->m_focusable) return const_cast<VXFGadgetNode*>(n);
    const CVXFGadgetHandler* nested = asHandler(n->gadget);
    if (nested) {
      VXFGadgetNode* found = nested->firstFocusableFrom(nested->m_head);
      if (found) return found;
    }
  }
  return nullptr;
}

VXFGadgetNode* CVXFGadgetHandler::nextFocusableIn(UInt16 id, UInt8* found) const {
  for (VXFGadgetNode* n = m_head; n; n = n->next) {
    CVXFGadget* g = n->gadget;
    const CVXFGadgetHandler* nested = asHandler(g);
    // The found flag is shared by all levels of the search: it is set on meeting the id, and the
    // next focusable gadget that is not a handler is the answer. With the list 1, (2, 3), 4,
    // starting from 1 gives 2, but from 3 the nested list wraps round and gives 2, not 4. A nested
    // list with nothing focusable lets the outer search go on with the flag set. An id of 0xFFFF
    // matches the first gadget met that is not a handler.
    if (*found && !nested && g->m_focusable) return n;
    if (nested) {
      VXFGadgetNode* inner = nested->nextFocusableIn(id, found);
      if (inner) return inner;
    } else if (!*found && (g->m_id == id || id == 0xFFFF)) {
      *found = 1;
    }
  }
  // Past the end with the gadget met: round again from this handler's start,
  // so that a nested handler keeps the focus inside itself.
  if (*found) return firstFocusableFrom(m_head);
  return nullptr;
}

VXFGadgetNode* CVXFGadgetHandler::findNextFocusableNode(UInt16 id, UInt8* found) const {
  UInt8 local = 0;
  // A caller that does not need to know whether the id was met may pass null.
  return nextFocusableIn(id, found ? found : &local);
}

// ---------------------------------------------------------------- init

VXStatus CVXFGadgetHandler::init(const VXFGadgetParams* params) {
  const VXStatus status = CVXFGadget::init(params);
  if (status < 0) return status;
  m_resources = m_resourceManager;
  // The constructor calls this with null, which leaves the frame, title and fill fields alone and
  // only lays out.
  if (params) {
    copyCommonParams(*params);
    const VXFHandlerFields& f = params->typeFields.handler;
    for (int i = 0; i < 8; ++i) m_frameImages[i] = f.frameImages[i];
    m_frameAlpha = f.frameAlpha;
    m_titleFont = f.titleFont;
    m_titleAlpha = f.titleAlpha;
    m_titleStringId = f.titleStringId;
    m_fillAlpha = f.fillAlpha;
    m_fillColour = f.fillColour;
    m_requestedWidth = f.width;
    m_requestedHeight = f.height;
    layout();
    if (m_titleFont != 0xFFFF && m_titleAlpha != 0 && m_titleStringId != 0xFFFF) {
      char* title = loadString(m_titleStringId);
      if (title) setText(title);
      // The loaded string belongs to this method and is freed here, also when it is null.
      delete[] title;
    }
  }
  // The title set above changes titleHeight, so a second layout is needed to move the content
  // below it.
  layout();
  return vxErrNone;
}

// ---------------------------------------------------------------- geometry

Int16 CVXFGadgetHandler::blobWidth(UInt16 id) const { return m_graphics ? m_graphics->getBlobWidth(id) : 0; }
Int16 CVXFGadgetHandler::blobHeight(UInt16 id) const { return m_graphics ? m_graphics->getBlobHeight(id) : 0; }

// Both a non-zero alpha and the first corner image are needed; otherwise each frame measurement is
// 0 and nothing of the frame is drawn.
bool CVXFGadgetHandler::hasFrame() const { return m_frameAlpha != 0 && m_frameImages[0] != 0xFFFF; }

Int16 CVXFGadgetHandler::frameLeft() const { return hasFrame() ? blobWidth(m_frameImages[0]) : 0; }
Int16 CVXFGadgetHandler::frameTop() const { return hasFrame() ? blobHeight(m_frameImages[0]) : 0; }

Int16 CVXFGadgetHandler::frameHorizontal() const {
  // The frame's total width is taken from two opposite corners, image 0 at the top left and image
  // 4 at the bottom right. frameVertical uses the same pair, so the corner images must match the
  // edges in thickness.
  return hasFrame() ? Int16(blobWidth(m_frameImages[0]) + blobWidth(m_frameImages[4])) : 0;
}

Int16 CVXFGadgetHandler::frameVertical() const {
  return hasFrame() ? Int16(blobHeight(m_frameImages[0]) + blobHeight(m_frameImages[4])) : 0;
}

Int16 CVXFGadgetHandler::titleHeight() const {
  // Zero when any part needed for a title is absent. layout shifts the content by this height and
  // draw tests it again, so the space and the text come and go together, provided that a layout
  // follows the change.
  if (m_titleFont == 0xFFFF || m_titleAlpha == 0 || !m_pText || !m_graphics) return 0;
  return Int16(m_graphics->getFontLineHeight(m_titleFont));
}

void CVXFGadgetHandler::getAbsoluteRect(VXRect* out, UInt8 absolute) {
  if (!out) return;
  if (!absolute) {
    *out = m_outerRect;
    return;
  }
  CVXFGadgetHandler* parentHandler = m_parentHandler;
  if (!parentHandler && m_rootHandler && m_rootHandler != this) parentHandler = m_rootHandler;
  if (!parentHandler) {
    *out = VXRect{{m_x, m_y}, {m_w, m_h}};
    return;
  }
  // The parent's content rectangle is itself built from the parent's absolute one, so this climbs
  // to the outermost handler and gathers offsets and scrolling on the way.
  VXRect content;
  parentHandler->getContentRect(&content);
  out->topLeft.x = Int16(content.topLeft.x + m_x);
  out->topLeft.y = Int16(content.topLeft.y + m_y);
  // The position is this handler's, but the extent is that of the parent's content area, which is
  // 32767 along the axis on which the parent scrolls. The handler's own size is in m_outerRect.
  out->extent = content.extent;
}

void CVXFGadgetHandler::getContentRect(VXRect* out) {
  if (!out) return;
  VXRect origin;
  getAbsoluteRect(&origin, 1);
  // The scroll offset is part of the origin, so children placed against it move with the content
  // while their own m_x and m_y stay unchanged.
  out->topLeft.x = Int16(origin.topLeft.x + m_scroll.topLeft.x + m_contentRect.topLeft.x);
  out->topLeft.y = Int16(origin.topLeft.y + m_scroll.topLeft.y + m_contentRect.topLeft.y);
  out->extent = m_contentRect.extent;
  if (m_scrolling) {
    if (m_vertical) {
      // Along the scrolling axis the content is treated as open-ended, since it may reach far
      // beyond the visible part.
      out->extent.y = 32767;
    } else {
      out->extent.x = 32767;
    }
  }
}

namespace {

void placeRect(const VXRect& rect, const VXRect& origin, UInt8 absolute, VXRect* out) {
  *out = rect;
  if (absolute) {
    out->topLeft.x = Int16(out->topLeft.x + origin.topLeft.x);
    out->topLeft.y = Int16(out->topLeft.y + origin.topLeft.y);
  }
}

}  // namespace

void CVXFGadgetHandler::getAbsoluteContentRect(VXRect* out, UInt8 absolute) {
  if (!out) return;
  VXRect origin;
  getAbsoluteRect(&origin, 1);
  placeRect(m_contentRect, origin, absolute, out);
}

void CVXFGadgetHandler::getFrameRect(VXRect* out, UInt8 absolute) {
  if (!out) return;
  VXRect origin;
  getAbsoluteRect(&origin, 1);
  placeRect(m_frameRect, origin, absolute, out);
}

void CVXFGadgetHandler::getScrollRect(VXRect* out, UInt8 absolute) {
  if (!out) return;
  VXRect origin;
  getAbsoluteRect(&origin, 1);
  VXRect scroll = m_scroll;
  scroll.topLeft.x = Int16(scroll.topLeft.x + m_contentRect.topLeft.x);
  scroll.topLeft.y = Int16(scroll.topLeft.y + m_contentRect.topLeft.y);
  placeRect(scroll, origin, absolute, out);
}

void CVXFGadgetHandler::getScrollbarRect(VXRect* out, UInt8 absolute) {
  if (!out) return;
  VXRect origin;
  getAbsoluteRect(&origin, 1);
  VXRect bar = m_scrollbarRect;
  bar.topLeft.x = Int16(bar.topLeft.x + m_frameRect.topLeft.x);
  bar.topLeft.y = Int16(bar.topLeft.y + m_frameRect.topLeft.y);
  placeRect(bar, origin, absolute, out);
}

void CVXFGadgetHandler::getClipRect(VXRect* out, UInt8 absolute) {
  if (!out) return;
  VXRect origin;
  getAbsoluteRect(&origin, 1);
  VXRect clip = m_contentRect;
  // The margins set by growViewport widen only this clip; layout and the content rectangle do not
  // take them into account.
  clip.topLeft.x = Int16(clip.topLeft.x + m_margin.topLeft.x);
  clip.topLeft.y = Int16(clip.topLeft.y + m_margin.topLeft.y);
  clip.extent.x = Int16(clip.extent.x + m_margin.extent.x);
  clip.extent.y = Int16(clip.extent.y + m_margin.extent.y);
  placeRect(clip, origin, absolute, out);
}

UInt8 CVXFGadgetHandler::isRectVisible(Int16 x, Int16 y, Int16 w, Int16 h) const {
  // The rectangle must fit wholly into the view. At y 120 with height 20, a scroll offset of -50
  // and a view of 100, it spans 70 to 90 and counts as visible; at offset 0 it does not.
  const Int32 sx = x + m_scroll.topLeft.x;
  const Int32 sy = y + m_scroll.topLeft.y;
  return sx >= 0 && sy >= 0 && sx + w <= m_contentRect.extent.x && sy + h <= m_contentRect.extent.y ? 1 : 0;
}

void CVXFGadgetHandler::setSize(UInt16 width, UInt16 height) {
  m_requestedWidth = width;
  m_requestedHeight = height;
  layout();
}

void CVXFGadgetHandler::getSize(UInt16* width, UInt16* height) const {
  if (width) *width = m_requestedWidth;
  if (height) *height = m_requestedHeight;
}

// ---------------------------------------------------------------- layout

void CVXFGadgetHandler::layout() {
  // The order matters: the handler's own size and content area come first because children are
  // placed in them, then the children, and then their measured edges, which settle the automatic
  // height, the scroll extent and the scrollbar.
  CVXFGadget::layout();
  m_w = Int16(m_requestedWidth);
  placeByAlignment();
  const bool autoHeight = m_requestedHeight == 0xFFFF;
  if (autoHeight) {
    const Int16 screenHeight = m_graphics ? m_graphics->getScreenHeight() : 0;
    // With an automatic height the children need something to be laid out against, so the rest of
    // the screen serves for now: 320 high from y 40 gives 280. The real height is set once the
    // children have been measured.
    m_h = Int16(screenHeight - m_y);
  } else {
    m_h = Int16(m_requestedHeight);
  }
  m_contentRect = VXRect{{0, 0}, {m_w, m_h}};
  m_outerRect = VXRect{{m_x, m_y}, {m_w, m_h}};
  m_frameRect = m_contentRect;
  const Int16 t = titleHeight();
  if (hasFrame()) {
    m_contentRect.topLeft.x = Int16(m_contentRect.topLeft.x + frameLeft());
    m_contentRect.extent.x = Int16(m_contentRect.extent.x - frameHorizontal());
  }
  if (!autoHeight) {
    // With a fixed height, frame and title are taken out of it: 200 high with a title of 20 and
    // corners of 8 leaves a content area at y 28, 164 high, and a frame at y 20, 180 high. With an
    // automatic height they are added around the content further down.
    if (hasFrame()) {
      m_contentRect.topLeft.y = Int16(m_contentRect.topLeft.y + frameTop());
      m_contentRect.extent.y = Int16(m_contentRect.extent.y - frameVertical());
    }
    m_frameRect.topLeft.y = Int16(m_frameRect.topLeft.y + t);
    m_frameRect.extent.y = Int16(m_frameRect.extent.y - t);
    m_contentRect.topLeft.y = Int16(m_contentRect.topLeft.y + t);
    m_contentRect.extent.y = Int16(m_contentRect.extent.y - t);
  }
  for (VXFGadgetNode* n = m_head; n; n = n->next) n->gadget->layout();

  Int32 left = 32767;
  Int32 top = 32767;
  Int32 right = 0;
  Int32 bottom = 0;
  if (!m_head) left = top = 0;
  for (VXFGadgetNode* n = m_head; n; n = n->next) {
    const CVXFGadget* g = n->gadget;
    if (g->m_x < left) left = g->m_x;
    if (g->m_y < top) top = g->m_y;
    if (g->m_x + g->m_w > right) right = g->m_x + g->m_w;
    if (g->m_y + g->m_h > bottom) bottom = g->m_y + g->m_h;
  }
  const Int32 extentW = right - left;
  const Int32 extentH = bottom - top;

  if (autoHeight) {
    // The height runs from the content's origin to the lowest gadget edge, so empty space above
    // the first gadget is kept.
    Int32 h = bottom;
    const Int32 frameV = frameVertical();
    if (m_scrolling && m_vertical) {
      Int32 room;
      // A vertically scrolling handler may not grow past the room it has, or there would be
      // nothing to scroll. With a room of 300, a title of 20, a frame of 16 and gadgets down to
      // 500, h becomes 264 and the outer height 300. The room is the form's client height for an
      // outermost handler, or else what the root's content leaves below m_y.
      if (!m_parentHandler && m_listener) {
        room = m_listener->m_clientRect.extent.y;
      } else {
        CVXFGadgetHandler* root = getRootHandler();
        room = root->m_contentRect.extent.y - m_y;
      }
      if (room < t + frameV + h) h = room - frameV - t;
    }
    const Int32 outer = t + frameV + h;
    m_contentRect.extent.y = clampToInt16(h);
    m_frameRect.extent.y = clampToInt16(frameV + h);
    m_frameRect.topLeft.y = Int16(m_frameRect.topLeft.y + t);
    m_contentRect.topLeft.y = Int16(m_contentRect.topLeft.y + t + frameTop());
    m_h = clampToInt16(outer);
    m_outerRect.extent.y = m_h;
  }

  if (!m_scrolling) {
    // Without scrolling the offset goes back to 0 and the scroll extent equals the view, which
    // makes scrollLimit 0.
    m_scroll = VXRect{{0, 0}, {m_contentRect.extent.x, m_contentRect.extent.y}};
    return;
  }
  m_scroll.extent = m_contentRect.extent;
  if (m_vertical) {
    // The scroll extent is at least the view. When the gadgets span more than that, it reaches to
    // the furthest edge.
    if (m_scroll.extent.y < extentH) m_scroll.extent.y = clampToInt16(bottom);
    // If the content became shorter, the old offset could point past its end. With a view of 100
    // and an extent of 250, -200 is brought to -150.
    if (m_scroll.topLeft.y < m_contentRect.extent.y - m_scroll.extent.y) {
      m_scroll.topLeft.y = Int16(m_contentRect.extent.y - m_scroll.extent.y);
    }
    m_scrollbarRect.topLeft.x = Int16(m_contentRect.topLeft.x + m_contentRect.extent.x + m_barOffsetX);
    m_scrollbarRect.topLeft.y = Int16(m_contentRect.topLeft.y + m_barOffsetY);
    m_scrollbarRect.extent.x = m_barWidth;
    // The bar's length stands to its track as the view to the content: a view of 100 with an inset
    // of 1 over content of 400 gives 98 * 0.25, cut to 24. An extent of 0 is caught first, as it
    // would divide by zero.
    m_scrollbarRect.extent.y =
        m_scroll.extent.y == 0
            ? Int16(0)
            : Int16(double(m_contentRect.extent.y - 2 * m_barOffsetY) *
                    (double(m_contentRect.extent.y) / double(m_scroll.extent.y)));
  } else {
    if (m_scroll.extent.x < extentW) m_scroll.extent.x = clampToInt16(right);
    if (m_scroll.topLeft.x < m_contentRect.extent.x - m_scroll.extent.x) {
      m_scroll.topLeft.x = Int16(m_contentRect.extent.x - m_scroll.extent.x);
    }
    m_scrollbarRect.topLeft.y = Int16(m_contentRect.topLeft.y + m_contentRect.extent.y + m_barOffsetY);
    m_scrollbarRect.topLeft.x = Int16(m_contentRect.topLeft.x + m_barOffsetX);
    m_scrollbarRect.extent.y = m_barHeight;
    m_scrollbarRect.extent.x =
        m_scroll.extent.x == 0
            ? Int16(0)
            : Int16(double(m_contentRect.extent.x - 2 * m_barOffsetX) *
                    (double(m_contentRect.extent.x) / double(m_scroll.extent.x)));
  }
}

// ---------------------------------------------------------------- drawing

void CVXFGadgetHandler::frameDraw(const VXRect& rect, UInt16 alpha) {
  // The eight images run clockwise from the top left: even numbers are corners, odd ones the top,
  // right, bottom and left edges. Image 3 sets where the right side starts and image 5 where the
  // bottom does.
  CVXFGraphics* gfx = m_graphics;
  const UInt16* img = m_frameImages;
  const Int16 x0 = Int16(rect.topLeft.x + m_frameRect.topLeft.x);
  const Int16 y0 = Int16(rect.topLeft.y + m_frameRect.topLeft.y);
  const Int16 rightX = Int16(rect.topLeft.x + rect.extent.x - blobWidth(img[3]));
  const Int16 bottomY = Int16(rect.topLeft.y + rect.extent.y - blobHeight(img[5]));
  gfx->drawBlob(img[0], x0, y0, 0, alpha);
  gfx->drawBlob(img[6], x0, bottomY, 0, alpha);
  gfx->drawBlob(img[2], rightX, y0, 0, alpha);
  gfx->drawBlob(img[4], rightX, bottomY, 0, alpha);

  const Int16 topW = blobWidth(img[1]);
  const Int16 stripX = Int16(rect.topLeft.x + blobWidth(img[0]));
  const Int16 stripW = Int16(rightX - stripX);
  if (gfx->isRectDirty(stripX, y0, stripW, blobHeight(img[1])) ||
      gfx->isRectDirty(stripX, bottomY, stripW, blobHeight(img[5]))) {
    gfx->flush();
    // One clip covers the space between the corners from the top edge to the bottom edge, so the
    // last repeat of either strip cannot run into the right corner. The width of the top image
    // sets the step for both strips, so the bottom image should be as wide.
    gfx->pushClipRect(stripX, y0, stripW, Int16(bottomY + blobHeight(img[5]) - y0));
    // A missing edge image has no width; it would never advance.
    if (topW > 0) {
      for (Int32 x = stripX; x < rightX; x += topW) {
        gfx->drawBlob(img[1], Int16(x), y0, 0, alpha);
        gfx->drawBlob(img[5], Int16(x), bottomY, 0, alpha);
      }
    }
    gfx->flush();
    gfx->popClipRect();
  }
  const Int16 sideH = blobHeight(img[3]);
  const Int16 stripY = Int16(y0 + blobHeight(img[1]));
  const Int16 stripH = Int16(bottomY - stripY);
  if (gfx->isRectDirty(x0, stripY, blobWidth(img[0]), stripH) ||
      gfx->isRectDirty(rightX, stripY, blobWidth(img[3]), stripH)) {
    gfx->flush();
    gfx->pushClipRect(x0, stripY, Int16(rightX + blobWidth(img[3]) - x0), stripH);
    // The height of the right edge image sets the step for both sides, and one of height 0 would
    // loop forever.
    if (sideH > 0) {
      for (Int32 y = stripY; y < bottomY; y += sideH) {
        gfx->drawBlob(img[7], x0, Int16(y), 0, alpha);
        gfx->drawBlob(img[3], rightX, Int16(y), 0, alpha);
      }
    }
    gfx->flush();
    gfx->popClipRect();
  }
}

void CVXFGadgetHandler::draw(const VXRect& rect, UInt8 alpha) {
  // The order of drawing is the order of stacking: fill, frame, children, title and then the
  // scrollbar on top.
  if (!m_graphics || !isDirty()) return;
  if (m_fillAlpha != 0) {
    VXRect fill = m_contentRect;
    fill.topLeft.x = Int16(fill.topLeft.x + rect.topLeft.x);
    fill.topLeft.y = Int16(fill.topLeft.y + rect.topLeft.y);
    if (m_graphics->isRectDirty(&fill)) {
      m_graphics->fillRect(fill.topLeft.x, fill.topLeft.y, fill.extent.x, fill.extent.y, 0,
                           UInt16(m_fillAlpha * alpha / 255), vxfExpandColour565(m_fillColour));
    }
  }
  if (hasFrame()) frameDraw(rect, UInt16(m_frameAlpha * alpha / 255));
  const bool clip = m_scrolling || m_clipChildren;
  if (clip) pushContentClip();
  for (VXFGadgetNode* n = m_head; n; n = n->next) {
    if (n->gadget->m_visible) n->gadget->render(alpha);
  }
  // This must rest on the same condition as the push above, or a clip would be left on the stack
  // or one too many taken off.
  if (clip) m_graphics->popClipRect();
  const UInt16 titleAlpha = UInt16(m_titleAlpha * alpha / 255);
  const Int16 t = titleHeight();
  if (t > 0 && titleAlpha != 0 && m_graphics->isRectDirty(rect.topLeft.x, rect.topLeft.y, rect.extent.x, t)) {
    m_graphics->drawTextInBox(m_pText, rect.topLeft.x, rect.topLeft.y, rect.extent.x, UInt16(m_titleAlignment),
                              m_titleFont, titleAlpha);
  }
  if (m_scrolling) drawScrollbar();
}

void CVXFGadgetHandler::drawScrollbar() {
  if (!m_graphics || !m_showScrollbar || m_barAlpha == 0) return;
  VXRect bar;
  getScrollbarRect(&bar, 1);
  const VXRGBColour colour = vxfExpandColour565(UInt16(m_barColour));
  m_graphics->fillRect(bar.topLeft.x, bar.topLeft.y, bar.extent.x, bar.extent.y, 0, m_barAlpha, colour);
  if (m_vertical) {
    // The second rectangle is one pixel wider on each side and one shorter at each end, so the bar
    // looks rounded: 3 by 24 is joined by 5 by 22. Where they overlap, a translucent bar is
    // painted twice.
    m_graphics->fillRect(Int16(bar.topLeft.x - 1), Int16(bar.topLeft.y + 1), Int16(bar.extent.x + 2),
                         Int16(bar.extent.y - 2), 0, m_barAlpha, colour);
  } else {
    m_graphics->fillRect(Int16(bar.topLeft.x + 1), Int16(bar.topLeft.y - 1), Int16(bar.extent.x - 2),
                         Int16(bar.extent.y + 2), 0, m_barAlpha, colour);
  }
}

void CVXFGadgetHandler::updateScrollbar() {
  if (!m_showScrollbar || scrollExtent() == 0) return;
  const double c = contentExtent();
  const double s = scrollExtent();
  const double o = scrollOffset();
  double f = 0;
  // How far the content has scrolled, from 0 to 1. A view of 100 over 400 at offset -150 gives
  // 0.5, and a bar of 24 then moves (100 - 2 - 24) * 0.5 = 37 along. The limits keep the bar in
  // place while the content is pulled past an end, and equal extents are left out to avoid
  // dividing by zero.
  if (s != c) f = -o / (s - c);
  if (f < 0) f = 0;
  if (f > 1) f = 1;
  if (m_vertical) {
    m_scrollbarRect.topLeft.y =
        Int16(m_contentRect.topLeft.y + Int16(double(m_contentRect.extent.y - 2 - m_scrollbarRect.extent.y) * f));
  } else {
    m_scrollbarRect.topLeft.x =
        Int16(m_contentRect.topLeft.x + Int16(double(m_contentRect.extent.x - 2 - m_scrollbarRect.extent.x) * f));
  }
  if (m_barAutoHide) {
    const UInt32 fd = m_app && m_app->m_metrics ? m_app->m_metrics->m_frameDelta : m_frameDelta;
    // While the content moves, the bar fades in to 120; at rest it holds for 25 clock units and
    // then fades out. With a frame delta of 16 the alpha goes 0, 96, 120, the hold 25, 9, 0, and
    // the alpha then 120, 88, 56, 24, 0. The values are unsigned, so each subtraction tests first
    // whether it would pass 0.
    if (m_velocity != 0 || (m_pressed && m_dragging)) {
      invalidateScrollbar();
      const UInt32 raised = m_barAlpha + 6 * fd;
      m_barAlpha = UInt16(raised > 120 ? 120 : raised);
      m_barHold = 25;
    } else if (m_barHold > 0) {
      invalidateScrollbar();
      m_barHold = UInt16(m_barHold < fd ? 0 : m_barHold - fd);
    } else if (m_barAlpha > 0) {
      invalidateScrollbar();
      m_barAlpha = UInt16(m_barAlpha < 2 * fd ? 0 : m_barAlpha - 2 * fd);
      resetFastFrames();
    }
  }
  invalidateScrollbar();
}

void CVXFGadgetHandler::invalidateArea() {
  if (!m_graphics) return;
  VXRect rect;
  getAbsoluteRect(&rect, 1);
  m_graphics->markRectDirty(rect.topLeft.x, rect.topLeft.y, rect.extent.x, rect.extent.y);
}

void CVXFGadgetHandler::invalidateScrollbar() {
  if (!m_graphics) return;
  VXRect bar;
  getScrollbarRect(&bar, 1);
  m_graphics->markRectDirty(bar.topLeft.x, bar.topLeft.y, bar.extent.x, bar.extent.y);
}

void CVXFGadgetHandler::pushContentClip() {
  if (!m_graphics) return;
  VXRect clip;
  getClipRect(&clip, 1);
  m_graphics->pushClipRect(clip.topLeft.x, clip.topLeft.y, clip.extent.x, clip.extent.y);
}

UInt8 CVXFGadgetHandler::isInScrollingHandler() const {
  // The handler itself counts too, not just those around it.
  const CVXFGadgetHandler* h = this;
  for (int i = 0; i < kMaxSteps && h; ++i, h = h->m_parentHandler) {
    if (h->m_scrolling) return 1;
  }
  return 0;
}

// ---------------------------------------------------------------- scrolling area

void CVXFGadgetHandler::setScrolling(UInt8 enabled, UInt32 barColour, UInt8 vertical, UInt16 dragThreshold,
                                     UInt8 autoHide) {
  m_vertical = vertical;
  // The bar starts 4 pixels inside the far edge of the content and 1 pixel in from its start.
  // These defaults replace what setScrollbarGeometry set, so that method has to be called after
  // this one.
  if (vertical) {
    m_barOffsetX = -4;
    m_barOffsetY = 1;
  } else {
    m_barOffsetX = 1;
    m_barOffsetY = -4;
  }
  m_barAutoHide = autoHide;
  m_scrolling = enabled;
  m_dragThreshold = dragThreshold;
  m_barWidth = 3;
  m_barHeight = 3;
  // Inside layout the children are placed before the automatic height and the scroll extent are
  // settled. The second pass lets them see the values that the first one left.
  layout();
  layout();
  if (enabled) {
    m_barColour = barColour;
    // An auto-hiding bar starts invisible and is raised by updateScrollbar; a permanent one starts
    // at 120, the same level as the top of that fade.
    m_barAlpha = autoHide ? 0 : 120;
  } else {
    clearScroll();
    invalidateArea();
  }
}

void CVXFGadgetHandler::setScrollbarGeometry(Int16 gap, Int16 inset, Int16 thickness) {
  m_barWidth = thickness;
  m_barHeight = thickness;
  // The gap is measured across the bar from the content's far edge, a negative one putting the bar
  // inside, and the inset along it. Which of them is x and which is y depends on the axis set by
  // setScrolling.
  if (m_vertical) {
    m_barOffsetX = gap;
    m_barOffsetY = inset;
  } else {
    m_barOffsetX = inset;
    m_barOffsetY = gap;
  }
  layout();
}

void CVXFGadgetHandler::setScrollbarThickness(Int16 thickness) {
  m_barWidth = thickness;
  m_barHeight = thickness;
  layout();
}

void CVXFGadgetHandler::growViewport(Int16 top, Int16 bottom, Int16 left, Int16 right) {
  // Calls add up, and negative values shrink the area again. Growing left and right by 10 changes
  // the margin to x -10 and width 20, so a content area at 5 with width 100 is clipped from -5
  // with width 120.
  m_margin.topLeft.x = Int16(m_margin.topLeft.x - left);
  m_margin.topLeft.y = Int16(m_margin.topLeft.y - top);
  m_margin.extent.x = Int16(m_margin.extent.x + left + right);
  m_margin.extent.y = Int16(m_margin.extent.y + top + bottom);
}

void CVXFGadgetHandler::scrollBy(Int16 dx, Int16 dy) {
  if (!m_scrolling) return;
  // The offset is not held to the range here; update sees an offset outside it and bounces the
  // content back.
  setScrollOffset(scrollOffset() + (m_vertical ? dy : dx));
  invalidateArea();
}

void CVXFGadgetHandler::scrollTo(Int16 x, Int16 y, UInt8 clamp) {
  // Takes a position in the content, which is positive, and turns it into the negative offset that
  // brings it to the start of the view. With clamping, a view of 100 over 250 asked for 200 gives
  // -150 instead of -200, so that no empty space shows after the end.
  Int32 offset = -(m_vertical ? y : x);
  if (clamp && contentExtent() - offset > scrollExtent()) offset = contentExtent() - scrollExtent();
  setScrollOffset(offset);
  invalidateArea();
}

void CVXFGadgetHandler::scrollToGadget(UInt16 id, UInt8 clamp) {
  const CVXFGadget* g = getGadget(id);
  if (!g) return;
  scrollTo(g->m_x, g->m_y, clamp);
}

void CVXFGadgetHandler::scrollIntoView(Int16 x, Int16 y, Int16 w, Int16 h) {
  // A handler that does not scroll passes the request to its parent, and so on until one scrolls
  // or there is no parent left.
  if (!m_scrolling) {
    if (!m_parentHandler) return;
    CVXFGadgetHandler* parent = m_parentHandler;
    const Int16 parentScroll = parent->m_vertical ? parent->m_scroll.extent.y : parent->m_scroll.extent.x;
    if (parentScroll <= m_h) {
      parent->scrollIntoView(Int16(x + m_contentRect.topLeft.x), Int16(y + m_contentRect.topLeft.y), w, h);
    } else {
      parent->scrollIntoView(x, y, m_w, Int16(m_h - y));
    }
    return;
  }
  invalidateArea();
  if (m_vertical) {
    // Moves no further than needed: a gadget before the view is brought to its start, one past it
    // to its end, and one already in view stays. With a view of 100 at offset 0, a gadget at y 150
    // with height 20 gives 100 - 150 - 20 = -70. At offset -50, one at y 30 gives -30.
    if (y < -m_scroll.topLeft.y) {
      m_scroll.topLeft.y = clampToInt16(-Int32(y));
    } else if (m_contentRect.extent.y - m_scroll.topLeft.y < y + h) {
      m_scroll.topLeft.y = clampToInt16(Int32(m_contentRect.extent.y) - y - h);
    }
  } else {
    if (x < -m_scroll.topLeft.x) {
      m_scroll.topLeft.x = clampToInt16(-Int32(x));
    } else if (m_contentRect.extent.x - m_scroll.topLeft.x < x + w) {
      m_scroll.topLeft.x = clampToInt16(Int32(m_contentRect.extent.x) - x - w);
    }
  }
}

// ---------------------------------------------------------------- state

namespace {

enum : UInt32 { kStoredNameSize = 10 };
const Int16 kStateMismatch = -50;

}  // namespace

VXStatus CVXFGadgetHandler::serialise(VXDataNode* node) {
  if (!node) return vxErrNodeMissing;
  UInt16 selected = getFocusedId();
  UInt16 count = m_count;
  VXStatus status = CVXFGadget::serialise(node);
  if (status < 0) return status;
  // The key names, with their spelling, are part of the saved form, so data already stored would
  // not be found under a changed name.
  node->exchangeU16("gadetCount", &count, 0, 0);
  node->exchangeU16("selectedId", &selected, 0xFFFF, 0);
  node->exchangeCString("m_pText", &m_pText, nullptr, 0);
  // On reading, count now holds the stored number. A form with another number of gadgets is turned
  // down before any child is touched.
  if (count != m_count) return kStateMismatch;
  const bool reading = node->direction() == VXDataNode::kRead;
  for (VXFGadgetNode* n = m_head; n && count != 0; n = n->next) {
    char groupName[24];
    // The groups are numbered downward: of three children the first is stored as gdt-3 and the
    // last as gdt-1. Saved data depends on both this numbering and the order of the list.
    std::snprintf(groupName, sizeof groupName, "gdt-%d", int(count));
    std::unique_ptr<VXDataNode> group(node->openGroup(groupName, VXDataNode::kOpenOrCreate));
    if (!group) return vxErrNodeMissing;
    group->setDirection(node->direction());
    CVXFGadget* child = n->gadget;
    UInt8 stored[kStoredNameSize] = {};
    // The name is padded with zeros to 10 bytes and compared over its whole length. The copy is
    // not bounded, so a class name may have at most 10 characters.
    std::memcpy(stored, child->name(), std::strlen(child->name()));
    UInt8* data = stored;
    UInt32 size = kStoredNameSize;
    if (reading) {
      // For reading, the exchange starts with no buffer and supplies one, which is freed here
      // after the comparison.
      data = nullptr;
      size = 0;
    }
    status = group->exchangeBytes("name", &data, &size, 0, 0, nullptr);
    if (reading) {
      const bool same = data && size == kStoredNameSize && std::memcmp(data, stored, kStoredNameSize) == 0;
      delete[] data;
      if (!same) return kStateMismatch;
    }
    if (status < 0) return status;
    status = child->serialiseChild(group.get(), 0);
    if (status < 0) return status;
    child->layout();
    --count;
  }
  // The focus comes last, when the children hold their restored state. A stored 0xFFFF leaves the
  // present focus alone.
  if (selected != 0xFFFF) setFocus(selected, 1);
  return count == 0 ? VXStatus(vxErrNone) : VXStatus(kStateMismatch);
}

VXStatus CVXFGadgetHandler::streamState(VXFStateStream* stream) {
  if (!stream) return vxErrNone;
  CVXFGadget::streamState(stream);
  if (stream->m_version == 0) return vxErrStreamVersion;
  UInt16 count = m_count;
  UInt16 selected = getFocusedId();
  if (stream->fieldU16(&count, 1, 0) < 0 || stream->fieldU16(&selected, 1, 0) < 0) return vxErrStreamShort;
  const bool reading = stream->m_mode == vxfStreamReadMemory || stream->m_mode == vxfStreamReadDatabase;
  // Kept so that the stream can be put back, and the text length below is then read from the same
  // bytes.
  const UInt32 before = stream->m_position;
  UInt32 alignment = m_titleAlignment;
  if (stream->fieldU32(&alignment, 1, 0) == vxErrNone && alignment <= 2) {
    m_titleAlignment = alignment;
  } else {
    // An old stream without the field: what was read is the next field.
    m_titleAlignment = 0;
    stream->m_position = before;
  }
  UInt16 length = m_pText ? UInt16(std::strlen(m_pText)) : 0;
  VXStatus status = stream->fieldU16(&length, 1, 1);
  if (status == vxErrStreamShort) return status;
  if (status == vxErrNone) {
    if (reading) {
      char* text = new (std::nothrow) char[UInt32(length) + 1];
      if (!text) return vxErrNoMemory;
      status = stream->fieldString16(length, text, 1);
      text[length] = 0;
      // The old title is replaced only after the new one was read in full, so a failed read leaves
      // it as it was. An empty text is stored as null, which makes titleHeight 0.
      if (status == vxErrNone) {
        delete[] m_pText;
        m_pText = length ? text : nullptr;
        if (!length) delete[] text;
      } else {
        delete[] text;
        return status;
      }
    } else {
      status = stream->fieldString16(length, m_pText, 1);
      if (status == vxErrStreamShort) return status;
    }
  }
  UInt16 done = 0;
  // With a different number of gadgets no child is read, and done stays 0, so the result at the
  // end is a mismatch. The focus is still set before that.
  if (count == m_count) {
    for (VXFGadgetNode* n = m_head; n; n = n->next) {
      CVXFGadget* child = n->gadget;
      char stored[kStoredNameSize] = {};
      std::memcpy(stored, child->name(), std::strlen(child->name()));
      char name[kStoredNameSize];
      std::memcpy(name, stored, kStoredNameSize);
      status = stream->fieldString(kStoredNameSize, name, 1);
      if (status == vxErrStreamShort) return status;
      // The stored class name must be that of the child at the same place in the list; otherwise
      // the bytes after it would be read by the wrong class.
      if (reading && std::memcmp(name, stored, kStoredNameSize) != 0) return kStateMismatch;
      status = child->streamState(stream);
      if (status < 0) return status;
      child->layout();
      ++done;
    }
  }
  if (selected != 0xFFFF) setFocus(selected, 1);
  return done == count ? VXStatus(vxErrNone) : VXStatus(kStateMismatch);
}

VXStatus CVXFGadgetHandler::streamValue(VXFStateStream* stream) {
  if (!stream) return vxErrNone;
  if (stream->m_version == 0) return vxErrStreamVersion;
  // Works like streamState, with the same count, focus and name tests, but leaves out the base
  // state and the title and asks the children for their values alone. The two forms cannot be read
  // in place of each other.
  UInt16 count = m_count;
  UInt16 selected = getFocusedId();
  if (stream->fieldU16(&count, 1, 0) < 0 || stream->fieldU16(&selected, 1, 0) < 0) return vxErrStreamShort;
  const bool reading = stream->m_mode == vxfStreamReadMemory || stream->m_mode == vxfStreamReadDatabase;
  UInt16 done = 0;
  if (count == m_count) {
    for (VXFGadgetNode* n = m_head; n; n = n->next) {
      CVXFGadget* child = n->gadget;
      char stored[kStoredNameSize] = {};
      std::memcpy(stored, child->name(), std::strlen(child->name()));
      char name[kStoredNameSize];
      std::memcpy(name, stored, kStoredNameSize);
      VXStatus status = stream->fieldString(kStoredNameSize, name, 1);
      if (status == vxErrStreamShort) return status;
      if (reading && std::memcmp(name, stored, kStoredNameSize) != 0) return kStateMismatch;
      status = child->streamValue(stream);
      if (status < 0) return status;
      ++done;
    }
  }
  if (selected != 0xFFFF) setFocus(selected, 1);
  if (reading) setText(nullptr);
  return done == count ? VXStatus(vxErrNone) : VXStatus(kStateMismatch);
}

// ---------------------------------------------------------------- clone

CVXFGadget* CVXFGadgetHandler::clone(CVXFObject* newParent, UInt16 idOffset, CVXFGadget* target) {
  CVXFGadgetHandler* copy = nullptr;
  if (target) {
    // A target of another kind is refused, as the cast below could not be used on it.
    if (!isHandler(target)) return nullptr;
    copy = static_cast<CVXFGadgetHandler*>(target);
  } else {
    copy = new (std::nothrow) CVXFGadgetHandler(newParent);
    if (!copy) return nullptr;
  }
  // A target may hold children of its own. They go before the fields are copied and the new
  // children are added, so that the copy ends up with clones alone.
  copy->removeAllGadgets();
  copyBaseFields(copy);
  copy->m_resources = m_resources;
  copy->m_scrolling = m_scrolling;
  copy->m_vertical = m_vertical;
  copy->m_dragThreshold = m_dragThreshold;
  copy->m_velocity = m_velocity;
  copy->m_hasTextEntry = m_hasTextEntry;
  copy->m_requestedWidth = m_requestedWidth;
  copy->m_requestedHeight = m_requestedHeight;
  copy->m_outerRect = m_outerRect;
  copy->m_frameRect = m_frameRect;
  copy->m_contentRect = m_contentRect;
  copy->m_scroll = m_scroll;
  copy->m_margin = m_margin;
  copy->m_scrollbarRect = m_scrollbarRect;
  copy->m_barOffsetX = m_barOffsetX;
  copy->m_barOffsetY = m_barOffsetY;
  copy->m_barWidth = m_barWidth;
  copy->m_barHeight = m_barHeight;
  copy->m_clipChildren = m_clipChildren;
  copy->m_barColour = m_barColour;
  copy->m_barAlpha = m_barAlpha;
  copy->m_barHold = m_barHold;
  copy->m_barAutoHide = m_barAutoHide;
  copy->m_showScrollbar = m_showScrollbar;
  for (int i = 0; i < 8; ++i) copy->m_frameImages[i] = m_frameImages[i];
  copy->m_frameAlpha = m_frameAlpha;
  copy->m_fillColour = m_fillColour;
  copy->m_fillAlpha = m_fillAlpha;
  copy->m_titleFont = m_titleFont;
  copy->m_titleAlpha = m_titleAlpha;
  copy->m_titleStringId = m_titleStringId;
  copy->m_titleAlignment = m_titleAlignment;
  cloneBase(newParent, idOffset, copy);
  // The listener is not copied but found again from the new parent, and this needs cloneBase to
  // have run.
  copy->m_listener = copy->m_parentHandler ? nullptr : static_cast<CVXFForm*>(copy->findAncestor(vxfKindForm));
  for (VXFGadgetNode* n = m_head; n; n = n->next) {
    // Clones are linked by hand instead of through addGadget, which keeps init from running on
    // them. A child that cannot be cloned is left out, so the copy can have fewer gadgets, and
    // m_count counts those actually linked.
    CVXFGadget* child = n->gadget->clone(copy, idOffset, nullptr);
    if (!child) continue;
    VXFGadgetNode* node = new (std::nothrow) VXFGadgetNode{child, copy->m_tail, nullptr};
    if (!node) {
      delete child;
      continue;
    }
    if (copy->m_tail) {
      copy->m_tail->next = node;
    } else {
      copy->m_head = node;
    }
    copy->m_tail = node;
    ++copy->m_count;
    if (n->gadget == m_keyboard) copy->m_keyboard = child;
    // The focus is matched by node among the direct children, so a focus on a gadget inside a
    // nested handler is not carried over.
    if (n == m_focusNode) copy->m_focusNode = node;
  }
  return copy;
}

// The stored fields after the record header, in the order the creator reads
// them.
namespace {
// These fields take 16 + 1 + 2 + 1 + 2 + 1 + 3 + 2 + 2 + 2 = 32 of the 54 bytes the creator
// counts, which leaves 22 for the header. A change here has to be made in the creator's reads and
// in that number as well.
const VXFRecordField kHandlerFields[] = {
    {"frameImages", vxfFieldU16, 8, 0xFFFF, 0},
    {"frameAlpha", vxfFieldU8, 1, 255, 0},
    {"titleFont", vxfFieldU16, 1, 0xFFFF, 0},
    {"titleAlpha", vxfFieldU8, 1, 255, 0},
    {"title", vxfFieldU16, 1, 0xFFFF, 0},
    {"fillAlpha", vxfFieldU8, 1, 0, 0},
    {"fillColour", vxfFieldColour, 1, 0, 0},
    {"width", vxfFieldWidth, 1, 0xFFFF, 0},
    {"height", vxfFieldHeight, 1, 0xFFFF, 0},
    {"children", vxfFieldChildCount, 1, 0, 0},
};
}  // namespace

const VXFRecordLayout vxfHandlerRecordLayout = vxfRecordLayout("handler", vxfGadgetHandler, kHandlerFields);

const VXFRecordLayout* vxfGadgetRecordLayout(UInt32 type) {
  // Covers the same sixteen types as creatorFor, so a new gadget class needs an entry in both, and
  // its type code must lie within the range that createGadgetsFrom accepts.
  switch (type) {
    case vxfGadgetButton:
      return &vxfButtonRecordLayout;
    case vxfGadgetSliderbar:
      return &vxfSliderRecordLayout;
    case vxfGadgetLabel:
      return &vxfLabelRecordLayout;
    case vxfGadgetCheckbox:
      return &vxfCheckboxRecordLayout;
    case vxfGadgetTextEntry:
      return &vxfTextEntryRecordLayout;
    case vxfGadgetKeyboard:
      return &vxfKeyboardRecordLayout;
    case vxfGadgetGraphic:
      return &vxfGraphicRecordLayout;
    case vxfGadgetURL:
      return &vxfURLRecordLayout;
    case vxfGadgetList:
      return &vxfListRecordLayout;
    case vxfGadgetTimer:
      return &vxfTimerRecordLayout;
    case vxfGadgetScrollText:
      return &vxfScrollTextRecordLayout;
    case vxfGadgetTable:
      return &vxfTableRecordLayout;
    case vxfGadgetSpinner:
      return &vxfSpinnerRecordLayout;
    case vxfGadgetHandler:
      return &vxfHandlerRecordLayout;
    case vxfGadgetDivider:
      return &vxfDividerRecordLayout;
    case vxfGadgetAudioSliderbar:
      return &vxfAudioSliderRecordLayout;
    default:
      return nullptr;
  }
}
