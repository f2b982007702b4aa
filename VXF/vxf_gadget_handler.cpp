#include "VXF/vxf_gadget_handler.h"

CVXFGadgetHandler::CVXFGadgetHandler(CVXFObject* parent) : CVXFObject(parent) {
  setKind(vxfKindGadgetHandler, this);
  setName("gdtHndlr");
  m_listener = findAncestor(vxfKindForm);
}

CVXFGadgetHandler::~CVXFGadgetHandler() { removeAllGadgets(); }

void CVXFGadgetHandler::removeAllGadgets() {}

VXStatus CVXFGadgetHandler::init(const void*) {
  m_listener = findAncestor(vxfKindForm);
  return vxErrNone;
}

void CVXFGadgetHandler::setSize(UInt16 width, UInt16 height) {
  m_width = width;
  m_height = height;
  layout();
}

UInt32 CVXFGadgetHandler::createGadgets(UInt16, const UInt8*, UInt32, UInt16, UInt16, UInt8) { return 0; }

void CVXFGadgetHandler::setFocus(UInt16, UInt8) {}

void CVXFGadgetHandler::getContentBounds(VXRect* out) const {
  if (out) *out = VXRect{0, 0, 0, 0};
}

void CVXFGadgetHandler::setAnchors(const VXFAnchor* h, const VXFAnchor* v) {
  if (h) m_anchorH = *h;
  if (v) m_anchorV = *v;
  layout();
}

void CVXFGadgetHandler::layout() {}
void CVXFGadgetHandler::update() {}
VXFEventResult CVXFGadgetHandler::handleKey(UInt16, UInt8) { return vxfNotHandled; }
VXFEventResult CVXFGadgetHandler::handlePen(UInt32, Int16, Int16) { return vxfNotHandled; }
Int16 CVXFGadgetHandler::handleTextInput(const char*) { return vxfNotHandled; }
void CVXFGadgetHandler::render(UInt8) {}
VXStatus CVXFGadgetHandler::streamValue(VXFStateStream*) { return vxErrNone; }

CVXFGadget* CVXFGadgetHandler::getGadget(UInt16) const { return nullptr; }
const char* CVXFGadgetHandler::getGadgetText(UInt16) const { return nullptr; }
UInt32 CVXFGadgetHandler::getGadgetValue(UInt16) const { return 0; }
void CVXFGadgetHandler::getGadgetRect(UInt16, VXRect*) const {}
void CVXFGadgetHandler::setGadgetVisible(UInt16, UInt8) {}
void CVXFGadgetHandler::setGadgetText(UInt16, const char*) {}
void CVXFGadgetHandler::setGadgetValue(UInt16, UInt32) {}
void CVXFGadgetHandler::replaceGadgetTextToken(UInt16, const char*, const char*) {}
void CVXFGadgetHandler::setGadgetEnabled(UInt16, UInt8) {}
VXStatus CVXFGadgetHandler::removeGadget(UInt16) { return vxErrFailed; }
UInt8 CVXFGadgetHandler::isGadgetVisible(UInt16) const { return 0; }
UInt16 CVXFGadgetHandler::getGadgetLink(UInt16, UInt16) const { return 0xFFFF; }
void CVXFGadgetHandler::selectInGroup(UInt16, UInt16) {}
