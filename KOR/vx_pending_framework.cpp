// Stands in for the framework resource manager and resource holder until
// the real ones land; minimal forms over the core resource manager.
#include "KOR/vx_pending_framework.h"

#include "KOR/vx_resource.h"
#include "KOR/vx_resource_manager.h"

VXFResourceHandle::VXFResourceHandle() : m_manager(gVXResourceManager) {}

VXFResourceHandle::~VXFResourceHandle() { release(); }

const void* VXFResourceHandle::lock(UInt32 type, UInt16 id, UInt8 overrideOnly) {
  release();
  if (!m_manager) return nullptr;
  m_held = m_manager->get(type, id, overrideOnly);
  return m_held ? m_held->data() : nullptr;
}

void VXFResourceHandle::release() {
  delete m_held;
  m_held = nullptr;
}

UInt32 VXFResourceHandle::size() const { return m_held ? m_held->size() : 0; }

CVXFResourceManager::CVXFResourceManager(CVXFObject* parent) : CVXFObject(parent) {
  setKind(vxfKindResourceManager, this);
}

void CVXFResourceManager::copyString(UInt16 id, char* buffer, UInt16 size) {
  if (!gVXResourceManager) return;
  VXResource* s = gVXResourceManager->getString(id);
  if (!s) return;
  s->copyText(Int16(size), buffer);
  delete s;
}
