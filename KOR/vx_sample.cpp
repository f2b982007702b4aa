/*
 * Loads a sound and keeps its descriptor together with the resource it reads from. The descriptor
 * relies on the resource's bytes, so the destructor deletes it before giving the resource back.
 */
#include "KOR/vx_sample.h"

#include <new>

#include "KOR/vx_resource.h"
#include "KOR/vx_resource_manager.h"
#include "KOR/vx_sound.h"
#include "audio/au_sample_data.h"

VXSample::~VXSample() {
  delete m_data;
  m_data = nullptr;
  if (m_resource) {
    m_resource->unlock();
    delete m_resource;
    m_resource = nullptr;
  }
}

VXStatus VXSample::load(UInt16 id) {
  if (!gVXResourceManager) return vxErrNotFound;
  VXResource* resource = nullptr;
  UInt32 format = auFormatNone;
  // Table order is priority: the first type that has this id also decides the format.
  for (const VXSoundResourceType& t : gVXSoundResourceTypes) {
    resource = gVXResourceManager->get(t.type, id, 0);
    if (resource) {
      format = t.format;
      break;
    }
  }
  if (!resource) return vxErrNotFound;
  if (!resource->data()) {
    delete resource;
    return vxErrFailed;
  }
  AuSampleData* data = new (std::nothrow) AuSampleData();
  const VXStatus status =
      data ? data->set(resource->data(), resource->size(), format) : VXStatus(vxErrNoMemory);
  // The members are still untouched here, so a failed load changes nothing in the object.
  if (status < 0) {
    delete data;
    resource->unlock();
    delete resource;
    return status;
  }
  delete m_data;
  m_data = data;
  m_resource = resource;
  return 0;
}
