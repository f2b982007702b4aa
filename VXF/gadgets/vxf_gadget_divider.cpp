/*
 * Builds a horizontal rule from a packed record and draws it as a left end, a repeated middle and
 * a right end. The creator fills the parameters and passes them with a new gadget to the handler's
 * addGadget, which runs init; init copies the image ids and the alpha and then calls layout. The
 * position and height that layout leaves are what draw works with, so a change of the left image
 * needs a new layout.
 */
#include "VXF/gadgets/vxf_gadget_divider.h"

#include <new>

#include "KOR/vx_byte_reader.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_record_layout.h"

CVXFGadgetDivider::CVXFGadgetDivider() { setup(); }

CVXFGadgetDivider::CVXFGadgetDivider(CVXFObject* parent) : CVXFGadget(parent) { setup(); }

void CVXFGadgetDivider::setup() {
  setKind(vxfKindGadget, this);
  setName("gdtDvdr");
}

VXStatus CVXFGadgetDivider::serialise(VXDataNode* node) {
  const VXStatus status = CVXFGadget::serialise(node);
  return status < 0 ? status : VXStatus(vxErrNone);
}

VXStatus CVXFGadgetDivider::streamState(VXFStateStream* stream) {
  const VXStatus status = CVXFGadget::streamState(stream);
  return status < 0 ? status : VXStatus(vxErrNone);
}

VXStatus CVXFGadgetDivider::init(const VXFGadgetParams* params) {
  const VXStatus status = CVXFGadget::init(params);
  if (status < 0) return status;
  if (params) {
    copyCommonParams(*params);
    m_leftImage = params->typeFields.divider.leftImage;
    m_middleImage = params->typeFields.divider.middleImage;
    m_rightImage = params->typeFields.divider.rightImage;
    m_dividerAlpha = params->typeFields.divider.alpha;
  }
  layout();
  return vxErrNone;
}

void CVXFGadgetDivider::layout() {
  // This call runs on the old position and size and the one at the end on the new ones.
  invalidate();
  CVXFGadget::layout();
  CVXFGadgetHandler* handler = enclosingHandler();
  if (m_parentHandler && m_rootHandler && m_parentHandler != m_rootHandler) {
    // Inside a nested handler the rule starts at that handler's left edge,
    // however its content is scrolled.
    VXRect own;
    m_parentHandler->getRect(&own);
    VXRect rootContent;
    VXRect nestedContent;
    m_rootHandler->getContentRect(&rootContent);
    m_parentHandler->getContentRect(&nestedContent);
    // The nested content origin is subtracted because it is added again when the gadget is placed.
    // With own left 10, root content left 0 and nested content left 14, m_x is -4, and -4 + 14
    // gives 10.
    m_x = Int16(own.topLeft.x + rootContent.topLeft.x - nestedContent.topLeft.x);
  } else {
    m_x = m_hAnchor.position;
  }
  m_y = m_vAnchor.position;
  VXRect handlerRect = {{0, 0}, {0, 0}};
  if (handler) handler->getRect(&handlerRect);
  m_w = handlerRect.extent.x;
  // The left image alone sets the height of the rule; without graphics it is 0.
  m_h = m_graphics ? m_graphics->getBlobHeight(m_leftImage) : 0;
  invalidate();
}

void CVXFGadgetDivider::draw(const VXRect& r, UInt8 alpha) {
  if (!m_graphics || !isDirty()) return;
  // The two alphas multiply, so 128 under 128 gives 16384 / 255 = 64.
  const UInt16 a = UInt16(m_dividerAlpha * alpha / 255);
  if (a == 0) return;
  m_graphics->drawBlob(m_leftImage, r.topLeft.x, r.topLeft.y, 0, a);
  const Int16 rightX = Int16(r.topLeft.x + r.extent.x - m_graphics->getBlobWidth(m_rightImage));
  m_graphics->drawBlob(m_rightImage, rightX, r.topLeft.y, 0, a);
  const Int16 mx = Int16(r.topLeft.x + m_graphics->getBlobWidth(m_leftImage));
  const Int16 middleWidth = m_graphics->getBlobWidth(m_middleImage);
  // A missing middle image has no width and would never advance.
  if (middleWidth <= 0 || !m_graphics->isRectDirty(mx, r.topLeft.y, Int16(rightX - mx), m_h)) return;
  m_graphics->flush();
  m_graphics->pushClipRect(mx, r.topLeft.y, Int16(rightX - mx), m_h);
  // The clip cuts the last repeat: from 10 to 100 with a middle 40 wide, images go to 10, 50 and
  // 90. The counter is Int32 so that a step past 32767 cannot wrap and loop again.
  for (Int32 x = mx; x < rightX; x += middleWidth) m_graphics->drawBlob(m_middleImage, Int16(x), r.topLeft.y, 0, a);
  m_graphics->flush();
  m_graphics->popClipRect();
}

CVXFGadget* CVXFGadgetDivider::clone(CVXFObject* newParent, UInt16 idOffset, CVXFGadget* target) {
  // The cast checks nothing, so a target has to be a divider already.
  CVXFGadgetDivider* copy = target ? static_cast<CVXFGadgetDivider*>(target) : new (std::nothrow) CVXFGadgetDivider();
  if (!copy) return nullptr;
  copyBaseFields(copy);
  copy->m_leftImage = m_leftImage;
  copy->m_middleImage = m_middleImage;
  copy->m_rightImage = m_rightImage;
  copy->m_dividerAlpha = m_dividerAlpha;
  cloneBase(newParent, idOffset, copy);
  return copy;
}

UInt32 vxfCreateDividerGadget(CVXFGadgetHandler* handler, VXByteReader& record, UInt16 padding,
                              UInt16 focusColour, UInt8 focusAlpha) {
  const UInt32 length = vxfGadgetRecordLength(vxfGadgetDivider);
  if (!record.has(length)) return 0;
  VXFGadgetParams params = vxfMakeGadgetParams(padding, focusColour, focusAlpha);
  if (!handler->readGadgetHeader(record, &params)) return 0;
  VXFDividerFields& f = params.typeFields.divider;
  f.leftImage = record.u16();
  f.middleImage = record.u16();
  f.rightImage = record.u16();
  f.alpha = record.u8();
  CVXFGadgetDivider* divider = new (std::nothrow) CVXFGadgetDivider(handler);
  // addGadget takes the gadget over, and the length is returned even if the allocation failed, so
  // that the records after this one can still be found.
  if (divider) handler->addGadget(&params, divider);
  return length;
}

// The stored fields after the record header, in the order the creator reads
// them.
namespace {
// Three 16-bit ids and one alpha byte make 7 bytes, matching the reads in the creator.
const VXFRecordField kDividerFields[] = {
    {"leftImage", vxfFieldU16, 1, 0xFFFF, 0},
    {"middleImage", vxfFieldU16, 1, 0xFFFF, 0},
    {"rightImage", vxfFieldU16, 1, 0xFFFF, 0},
    {"alpha", vxfFieldU8, 1, 255, 0},
};
}  // namespace

const VXFRecordLayout vxfDividerRecordLayout = vxfRecordLayout("divider", vxfGadgetDivider, kDividerFields);
