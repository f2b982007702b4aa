// Framework services that another part of the program provides, declared
// here until their own headers land (see vx_pending_framework.cpp): the
// framework resource manager's string copy and the resource holder. Only
// the members the framework services here use are declared.
#pragma once

#include "KOR/vx_types.h"
#include "VXF/vxf_object.h"

class VXResource;
class VXResourceManager;

// Keeps one core resource alive while a framework object uses its bytes.
class VXFResourceHandle {
 public:
  VXFResourceHandle();
  ~VXFResourceHandle();
  VXFResourceHandle(const VXFResourceHandle&) = delete;
  VXFResourceHandle& operator=(const VXFResourceHandle&) = delete;

  // Lets go of the held resource and holds (type, id): its bytes, or null.
  const void* lock(UInt32 type, UInt16 id, UInt8 overrideOnly);
  void release();
  // Bytes behind the held resource; 0 when none is held.
  UInt32 size() const;

 private:
  VXResourceManager* m_manager;
  VXResource* m_held = nullptr;
};

class CVXFResourceManager : public CVXFObject {
 public:
  explicit CVXFResourceManager(CVXFObject* parent);
  // Copies string id into buffer (at most size - 1 characters and a
  // terminator); a missing string leaves the buffer untouched.
  void copyString(UInt16 id, char* buffer, UInt16 size);
};
