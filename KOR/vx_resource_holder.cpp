/*
 * Keeps one resource handle alive at a time, so callers can use plain pointers without deleting
 * anything; a new lock or text request ends the life of the pointer before it.
 */
#include "KOR/vx_resource_holder.h"

#include <memory>

#include "KOR/vx_resource_manager.h"

void VXResourceHolder::release() {
  delete m_handle;
  m_handle = nullptr;
}

const UInt8* VXResourceHolder::lock(UInt32 type, UInt16 id) {
  release();
  if (gVXResourceManager) m_handle = gVXResourceManager->get(type, id, 0);
  return m_handle ? m_handle->data() : nullptr;
}

const char* VXResourceHolder::getText(UInt16 id) {
  release();
  if (gVXResourceManager) m_handle = gVXResourceManager->getString(id);
  return m_handle ? m_handle->text() : nullptr;
}

UInt16 VXResourceHolder::getStringLength(UInt16 id) {
  return getText(id) ? m_handle->textLength() : UInt16(0);
}

Int16 VXResourceHolder::copyString(UInt16 id, char* buffer, UInt16 size) {
  if (!gVXResourceManager) return 0;
  std::unique_ptr<VXResource> res(gVXResourceManager->getString(id));
  if (!res) return 0;
  // The room is signed, so a larger size is capped: 40000 becomes 32767, where a plain cast would
  // turn negative.
  Int16 room = size > 0x7FFF ? Int16(0x7FFF) : Int16(size);
  res->copyText(room, buffer);
  return 1;
}
