/*
 * Links objects into a parent chain and saves or restores each one as a child group of its
 * parent's data node. Saving tries the field-wise form first and falls back to a binary stream;
 * loading looks for the binary block first. Ancestor searches hand out the untyped self pointer,
 * so the casts here rely on kind and self having been set to match.
 */
#include "VXF/vxf_object.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "KOR/vx_data_node.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_state_stream.h"

namespace {
const char* const kStreamKey = "dataStream";
const UInt16 kStreamVersion = 4;
}  // namespace

CVXFObject::CVXFObject() = default;

CVXFObject::CVXFObject(CVXFObject* parent) : m_parent(parent) {}

CVXFObject::~CVXFObject() = default;

VXStatus CVXFObject::serialise(VXDataNode*) { return vxErrNotSupported; }

VXStatus CVXFObject::streamState(VXFStateStream*) { return vxErrNone; }

void CVXFObject::setKind(UInt16 kind, void* self) {
  m_kind = kind;
  m_self = self;
}

void* CVXFObject::getParentSelf() const { return m_parent ? m_parent->m_self : nullptr; }

void* CVXFObject::findAncestor(UInt16 kind) const {
  for (const CVXFObject* o = m_parent; o; o = o->m_parent) {
    if (o->m_kind == kind) return o->m_self;
  }
  return nullptr;
}

void CVXFObject::setName(const char* name) {
  std::memset(m_name, 0, sizeof m_name);
  // The cleared buffer supplies the terminator, since strncpy adds none when it cuts a long name.
  if (name) std::strncpy(m_name, name, kNameSize - 1);
}

VXStatus CVXFObject::reportFailure(const char* file, Int32 line, VXStatus status) {
  CVXFApplication* app = static_cast<CVXFApplication*>(findAncestor(vxfKindApplication));
  // The search starts at the parent, so an application reporting its own failure has to be matched
  // here.
  if (!app && m_kind == vxfKindApplication) app = static_cast<CVXFApplication*>(m_self);
  if (app) app->reportError(file, line, status);
  return status;
}

VXStatus CVXFObject::serialiseChild(VXDataNode* parentNode, Int32 index) {
  if (!parentNode) return vxErrNodeMissing;
  // Room for nine name characters, the eleven of -2147483648 and the terminator.
  char key[kNameSize + 12];
  std::snprintf(key, sizeof key, "%s%d", m_name, int(index));
  std::unique_ptr<VXDataNode> node(parentNode->openGroup(key, VXDataNode::kOpenOrCreate));
  if (!node) return vxErrNodeMissing;
  // The child takes over the direction, so one call on the top node reads or writes the whole tree
  // below it.
  node->setDirection(parentNode->direction());

  if (node->direction() == VXDataNode::kRead) {
    // State saved in the binary form wins over the field-wise form.
    UInt8* data = nullptr;
    UInt32 size = 0;
    const VXStatus status = node->exchangeBytes(kStreamKey, &data, &size, 0, 0, nullptr);
    if (status < 0) return status;
    if (data) return readStream(data, size);
  }
  const VXStatus status = serialise(node.get());
  if (node->direction() == VXDataNode::kWrite && status == vxErrNotSupported) {
    return writeStream(node.get());
  }
  return status;
}

VXStatus CVXFObject::readStream(UInt8* data, UInt32 size) {
  VXFStateStream stream = vxfMakeStateStream(kStreamVersion, vxfStreamReadMemory, data, size);
  const VXStatus status = streamState(&stream);
  // The block is owned here once it has been read, and is freed whether or not the stream
  // succeeded.
  delete[] data;
  return status;
}

VXStatus CVXFObject::writeStream(VXDataNode* node) {
  // The first pass only counts bytes, the second fills a buffer of that size, so streamState must
  // produce the same length both times.
  VXFStateStream measure = vxfMakeStateStream(kStreamVersion, vxfStreamMeasure, nullptr, 0);
  VXStatus status = streamState(&measure);
  if (status < 0) return status;
  const UInt32 size = measure.m_position;
  std::unique_ptr<UInt8[]> buffer(new (std::nothrow) UInt8[size ? size : 1]);
  // Reporting success here would let the caller believe the state was kept.
  if (!buffer) return vxErrNoMemory;
  VXFStateStream write = vxfMakeStateStream(kStreamVersion, vxfStreamWriteMemory, buffer.get(), size);
  status = streamState(&write);
  if (status < 0) return status;
  UInt8* data = buffer.get();
  UInt32 stored = write.m_position;
  // A block too large for its field is refused; that failure is the result.
  const VXStatus storeStatus = node->exchangeBytes(kStreamKey, &data, &stored, 0, 0, nullptr);
  // A storing failure comes first; otherwise the writing pass's own status is passed on.
  return storeStatus < 0 ? storeStatus : status;
}
