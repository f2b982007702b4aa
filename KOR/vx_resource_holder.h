// Holds one resource handle of the global manager at a time: each lock or
// text request lets the previous handle go first.
#pragma once

#include "KOR/vx_resource.h"
#include "KOR/vx_types.h"

class VXResourceHolder {
 public:
  VXResourceHolder() = default;
  ~VXResourceHolder() { release(); }
  VXResourceHolder(const VXResourceHolder&) = delete;
  VXResourceHolder& operator=(const VXResourceHolder&) = delete;

  // The bytes of (type, id), valid until the next request; null when missing.
  const UInt8* lock(UInt32 type, UInt16 id);
  // The text of string id, valid until the next request; null when missing.
  const char* getText(UInt16 id);
  UInt16 getStringLength(UInt16 id);
  // Copies string id as VXResource::copyText does and lets it go at once:
  // 1, or 0 when it is missing.
  Int16 copyString(UInt16 id, char* buffer, UInt16 size);
  void release();
  VXResource* handle() const { return m_handle; }

 private:
  VXResource* m_handle = nullptr;
};
