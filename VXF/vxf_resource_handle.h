// VXFResourceHandle: keeps one core resource alive for as long as the
// framework object that reads its bytes needs them (a form's or a menu's own
// resource, the word tables, the online client's texts).
#pragma once

#include "KOR/vx_types.h"

class VXResource;
class VXResourceManager;

class VXFResourceHandle {
 public:
  // Takes the global core resource manager; holds nothing.
  VXFResourceHandle();
  ~VXFResourceHandle();
  VXFResourceHandle(const VXFResourceHandle&) = delete;
  VXFResourceHandle& operator=(const VXFResourceHandle&) = delete;

  // Lets go of the held resource and holds (type, id): its bytes, or null
  // when it is missing. They stay valid until the next lock, copyString,
  // getStringLength, release or the holder's end.
  const void* lock(UInt32 type, UInt16 id, UInt8 overrideOnly);
  // Holds string id and copies at most size - 1 characters of it into
  // buffer: true when at least one character was copied (false for a missing
  // or an empty string).
  bool copyString(UInt16 id, char* buffer, UInt16 size);
  // Holds string id: its length, 0 when it is missing.
  UInt16 getStringLength(UInt16 id);
  void release();
  // Bytes behind the held resource; 0 when none is held.
  UInt32 size() const;

 private:
  VXResourceManager* m_manager;
  VXResource* m_held = nullptr;
};
