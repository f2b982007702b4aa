// CVXFResourceManager: the application's resource service. It copies string
// resources for the screens and keeps a reference-counted cache of the blob
// sets (vBST) and images (vPLN) that the graphics facade loads and releases,
// so a set shared by several screens stays loaded until its last user lets
// it go.
#pragma once

#include <string>
#include <vector>

#include "KOR/vx_types.h"
#include "VXF/vxf_object.h"

class VXResourceManager;

// One record per (type, id) ever loaded through the manager.
struct VXFCachedResource {
  UInt32 type;      // vBST or vPLN
  UInt16 id;        // blob-set id or image id
  UInt16 loaded;    // 1 while the core holds the set or image for this record
  UInt16 refCount;  // outstanding loads
};

class CVXFResourceManager : public CVXFObject {
 public:
  // Object kind 4; takes the global core resource manager.
  explicit CVXFResourceManager(CVXFObject* parent);
  // Unloads everything still cached.
  ~CVXFResourceManager() override;

  VXStatus init() { return vxErrNone; }
  // The core's default layout table, or null.
  const UInt16* getScaleTable();

  // Copies string id into buffer (at most size - 1 characters and a
  // terminator); a missing string leaves the buffer as it was.
  void copyString(UInt16 id, char* buffer, UInt16 size);
  // 0 when the string is missing.
  UInt16 getStringLength(UInt16 id);
  // The empty string when missing.
  std::string getString(UInt16 id);

  // Counts one more user of the set and loads it in the core when it is not
  // loaded: 0, or the core's failure (the count stays raised, and the next
  // load tries the core again).
  VXStatus loadBlobSet(UInt16 id, UInt16 a, UInt16 b);
  // Drops one user; the set is unloaded with its last one. An id never
  // loaded, or already unloaded, does nothing and gives 0.
  VXStatus releaseBlobSet(UInt16 id);
  // Likewise for images; an image the core lost behind the manager's back
  // (graphics teardown) is loaded again.
  VXStatus loadImage(UInt16 id);
  VXStatus releaseImage(UInt16 id);
  // Unload and load again every loaded record of the kind, keeping counts.
  VXStatus reloadBlobSets();
  VXStatus reloadImages();
  // Search the cache only; they change nothing.
  void findBlobSet(UInt16 id);
  void findImage(UInt16 id);
  // Unloads every cached set and image in the core, whatever its count, and
  // empties the cache; 0.
  VXStatus unloadAll();
  VXStatus unsupportedLoad() { return vxErrNotSupported; }

  // The record of (type, id), or null; valid until the next record is added.
  VXFCachedResource* findCached(UInt32 type, UInt16 id);
  VXStatus addCached(const VXFCachedResource& record);
  const std::vector<VXFCachedResource>& cache() const { return m_cache; }

 private:
  // The record of (type, id), appended when there is none; null (reported)
  // when it cannot be made.
  VXFCachedResource* findOrAdd(UInt32 type, UInt16 id, Int32 line);
  VXStatus reload(UInt32 type);

  VXResourceManager* m_core;
  std::vector<VXFCachedResource> m_cache;
};
