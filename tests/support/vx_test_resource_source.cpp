/*
 * Hands out handles that point into the source's own bytes and counts them: getResource raises
 * m_live, and both ways of giving a handle back lower it.
 */
#include "vx_test_resource_source.h"

void VXTestResourceSource::putText(UInt32 type, UInt16 id, const std::string& text) {
  std::vector<UInt8> bytes(text.begin(), text.end());
  bytes.push_back(0);
  put(type, id, std::move(bytes));
}

VXResource* VXTestResourceSource::getResource(UInt32 type, UInt16 id) {
  ++m_requests;
  // This id is never found, even if stored, though the request still counts.
  if (id == 65535) return nullptr;
  auto it = m_resources.find({type, id});
  if (it == m_resources.end()) return nullptr;
  VXResource* res = new VXResource();
  res->m_source = this;
  // An empty vector may have a null data pointer, so empty resources get a non-null one with size
  // 0.
  res->m_data = it->second.empty() ? reinterpret_cast<const UInt8*>("") : it->second.data();
  res->m_size = UInt32(it->second.size());
  res->m_type = type;
  res->m_id = id;
  ++m_live;
  return res;
}

VXStatus VXTestResourceSource::releaseResource(VXResource* handle) {
  ++m_releases;
  --m_live;
  handle->detachFromSource();
  return 0;
}

VXStatus VXTestResourceSource::unlockResource(VXResource* handle) {
  ++m_unlocks;
  --m_live;
  handle->detachFromSource();
  return 0;
}
