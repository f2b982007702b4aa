/*
 * Shows one image whose id is the gadget's value, either scaled to the gadget's size or centred in
 * it. A record gives the id, alpha and requested size; init stores them and layout turns them into
 * m_w and m_h, which draw uses for centring or scaling. The id 0xFFFF stands for no image and a
 * requested size of 0xFFFF for the image's own size.
 */
#include "VXF/gadgets/vxf_gadget_graphic.h"

#include <new>

#include "KOR/vx_byte_reader.h"
#include "KOR/vx_data_node.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_state_stream.h"
#include "VXF/vxf_record_layout.h"

CVXFGadgetGraphic::CVXFGadgetGraphic() {
  setup();
  // A fixed alpha other than 255 makes draw ignore both the image's alpha and the one passed in.
  m_fixedAlpha = 128;
}

CVXFGadgetGraphic::CVXFGadgetGraphic(CVXFObject* parent) : CVXFGadget(parent) { setup(); }

void CVXFGadgetGraphic::setup() {
  setKind(vxfKindGadget, this);
  setName("gdtGrphc");
  m_value = 0xFFFF;
}

VXStatus CVXFGadgetGraphic::serialise(VXDataNode* node) {
  const VXStatus status = CVXFGadget::serialise(node);
  if (status < 0) return status;
  // The exchange needs a signed variable, so the value goes through a copy and is written back in
  // either direction.
  Int32 value = Int32(m_value);
  node->exchangeI32("m_value", &value, 65535, 0);
  m_value = UInt32(value);
  node->exchangeU8("m_scaleToSize", &m_scaleToSize, 0, 0);
  return vxErrNone;
}

VXStatus CVXFGadgetGraphic::streamValue(VXFStateStream* stream) {
  if (!stream) return vxErrNone;
  return stream->fieldU32(&m_value, 1, 1);
}

VXStatus CVXFGadgetGraphic::streamState(VXFStateStream* stream) {
  // The value comes before the base state in the stream, and a reader depends on that order.
  const VXStatus status = streamValue(stream);
  if (status < 0) return status;
  const VXStatus base = CVXFGadget::streamState(stream);
  return base < 0 ? base : VXStatus(vxErrNone);
}

VXStatus CVXFGadgetGraphic::init(const VXFGadgetParams* params) {
  const VXStatus status = CVXFGadget::init(params);
  if (status < 0) return status;
  if (params) {
    copyCommonParams(*params);
    m_value = params->typeFields.graphic.imageId;
    m_imageAlpha = params->typeFields.graphic.alpha;
    m_requestedWidth = params->typeFields.graphic.width;
    m_requestedHeight = params->typeFields.graphic.height;
  }
  layout();
  return vxErrNone;
}

void CVXFGadgetGraphic::layout() {
  CVXFGadget::layout();
  // Without an image, m_w and m_h keep whatever they held before.
  if (m_value != 0xFFFF) {
    const UInt16 image = UInt16(m_value);
    m_w = m_requestedWidth != 0xFFFF ? Int16(m_requestedWidth) : (m_graphics ? m_graphics->getBlobWidth(image) : 0);
    m_h = m_requestedHeight != 0xFFFF ? Int16(m_requestedHeight)
                                      : (m_graphics ? m_graphics->getBlobHeight(image) : 0);
  }
  placeByAlignment();
}

void CVXFGadgetGraphic::setValue(UInt32 value) {
  invalidate();
  m_value = value;
  layout();
  invalidate();
}

void CVXFGadgetGraphic::draw(const VXRect& r, UInt8 alpha) {
  if (!m_graphics || m_value == 0xFFFF || !isDirty()) return;
  Int32 a = m_fixedAlpha;
  if (m_fixedAlpha == 255) {
    // The alphas add rather than multiply: 200 with an image alpha of 100 gives 45, and 100 with
    // 100 gives -55, which becomes 0.
    a = Int32(alpha) + m_imageAlpha - 255;
    if (a < 0) a = 0;
    if (a > 255) a = 255;
  }
  const UInt16 image = UInt16(m_value);
  if (m_scaleToSize) {
    m_graphics->drawBlobScaled(image, r.topLeft.x, r.topLeft.y, m_w, m_h, 0, UInt16(a));
    return;
  }
  // Half the spare room goes on each side: a 40 wide image in a width of 100 starts 30 in. A
  // larger image gets a negative offset and overhangs both sides, as nothing here clips it.
  const Int16 x = Int16(r.topLeft.x + (m_w - m_graphics->getBlobWidth(image)) / 2);
  const Int16 y = Int16(r.topLeft.y + (m_h - m_graphics->getBlobHeight(image)) / 2);
  m_graphics->drawBlob(image, x, y, 0, UInt16(a));
}

CVXFGadget* CVXFGadgetGraphic::clone(CVXFObject* newParent, UInt16 idOffset, CVXFGadget* target) {
  // A given target has to be a graphic already, since the cast does not test it.
  CVXFGadgetGraphic* copy =
      target ? static_cast<CVXFGadgetGraphic*>(target) : new (std::nothrow) CVXFGadgetGraphic(newParent);
  if (!copy) return nullptr;
  copyBaseFields(copy);
  copy->m_requestedWidth = m_requestedWidth;
  copy->m_requestedHeight = m_requestedHeight;
  copy->m_imageAlpha = m_imageAlpha;
  copy->m_fixedAlpha = m_fixedAlpha;
  copy->m_scaleToSize = m_scaleToSize;
  cloneBase(newParent, idOffset, copy);
  return copy;
}

UInt32 vxfCreateGraphicGadget(CVXFGadgetHandler* handler, VXByteReader& record, UInt16 padding,
                              UInt16 focusColour, UInt8 focusAlpha) {
  const UInt32 length = vxfGadgetRecordLength(vxfGadgetGraphic);
  if (!record.has(length)) return 0;
  VXFGadgetParams params = vxfMakeGadgetParams(padding, focusColour, focusAlpha);
  if (!handler->readGadgetHeader(record, &params)) return 0;
  const VXFRecordScale scale = handler->recordScale();
  VXFGraphicFields& f = params.typeFields.graphic;
  f.imageId = record.u16();
  f.alpha = record.u8();
  // The graphic's sizes are always table entries.
  const UInt16 w = record.u16();
  const UInt16 h = record.u16();
  // 0xFFFF must bypass the table, because layout reads it as a request for the image's own size;
  // other values are looked up.
  f.width = w == 0xFFFF ? w : UInt16(vxfLayoutValue(scale.table, w));
  f.height = h == 0xFFFF ? h : UInt16(vxfLayoutValue(scale.table, h));
  CVXFGadgetGraphic* graphic = new (std::nothrow) CVXFGadgetGraphic(handler);
  if (graphic) handler->addGadget(&params, graphic);
  // The length is returned even when no gadget could be made, so the records after it are still
  // reached.
  return length;
}

// The stored fields after the record header, in the order the creator reads
// them.
namespace {
const VXFRecordField kGraphicFields[] = {
    {"image", vxfFieldU16, 1, 0xFFFF, 0},
    {"alpha", vxfFieldU8, 1, 255, 0},
    {"width", vxfFieldEntry, 1, 0xFFFF, 0},
    {"height", vxfFieldEntry, 1, 0xFFFF, 0},
};
}  // namespace

const VXFRecordLayout vxfGraphicRecordLayout = vxfRecordLayout("graphic", vxfGadgetGraphic, kGraphicFields);
