/*
 * Lends out word tables through one owned resource handle, which getTable locks on the table asked
 * for. open probes for the language marker with a local handle, so asking about a language leaves
 * the table lent last alone.
 */
#include "VXF/vxf_dict_source_resource.h"

#include <new>

#include "VXF/vxf_resource_handle.h"
#include "VXF/vxf_resource_manager.h"

CVXFDictSourceResource::CVXFDictSourceResource(CVXFDict* dict)
    : CVXFDictSource(dict), m_handle(new (std::nothrow) VXFResourceHandle()) {}

CVXFDictSourceResource::~CVXFDictSourceResource() { delete m_handle; }

UInt8 CVXFDictSourceResource::open(UInt32 tag) {
  VXFResourceHandle marker;
  return marker.lock(markerType(tag), 0, 0) ? 1 : 0;
}

const UInt8* CVXFDictSourceResource::getTable(UInt32 type, UInt16 length, UInt32* size) {
  if (size) *size = 0;
  if (!m_handle) return nullptr;
  const void* data = m_handle->lock(type, length, 0);
  if (data && size) *size = m_handle->size();
  return static_cast<const UInt8*>(data);
}
