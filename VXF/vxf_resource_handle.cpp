/*
 * Holds one core resource object at a time. The lookups each delete the previous object before
 * asking the core manager for the next, so a failed lookup leaves nothing held and size then gives
 * 0.
 */
#include "VXF/vxf_resource_handle.h"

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

bool VXFResourceHandle::copyString(UInt16 id, char* buffer, UInt16 size) {
  release();
  if (!m_manager) return false;
  m_held = m_manager->getString(id);
  if (!m_held) return false;
  // The size is passed as an Int16, so it is capped at 32767; casting 0x8000 directly would give
  // -32768.
  return m_held->copyText(Int16(size > 0x7FFF ? 0x7FFF : size), buffer) > 0;
}

UInt16 VXFResourceHandle::getStringLength(UInt16 id) {
  release();
  if (!m_manager) return 0;
  m_held = m_manager->getString(id);
  return m_held ? m_held->textLength() : 0;
}

void VXFResourceHandle::release() {
  delete m_held;
  m_held = nullptr;
}

UInt32 VXFResourceHandle::size() const { return m_held ? m_held->size() : 0; }
