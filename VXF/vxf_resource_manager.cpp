/*
 * Fetches strings from the core and counts the users of blob sets and images in one list of
 * records keyed by type and id. A load finds or appends the record, raises its count and goes to
 * the core when the item is not there yet; a release lowers the count and unloads at the last
 * user. A released record stays in the list with count 0 and serves the next load of that id. The
 * reloads and unloadAll walk the same list.
 */
#include "VXF/vxf_resource_manager.h"

#include <new>

#include "KOR/vx_blob_set.h"
#include "KOR/vx_image.h"
#include "KOR/vx_resource.h"
#include "KOR/vx_resource_manager.h"

namespace {
const char* const kSource = "vxf_resource";
const Int32 kBlobSetRecordLine = 261;
const Int32 kImageRecordLine = 194;
const UInt32 kBlobSetType = vxFourCC("vBST");
const UInt32 kImageType = vxFourCC("vPLN");
}  // namespace

CVXFResourceManager::CVXFResourceManager(CVXFObject* parent) : CVXFObject(parent), m_core(gVXResourceManager) {
  setKind(vxfKindResourceManager, this);
}

CVXFResourceManager::~CVXFResourceManager() { unloadAll(); }

const UInt16* CVXFResourceManager::getScaleTable() { return m_core ? m_core->scaTable() : nullptr; }

void CVXFResourceManager::copyString(UInt16 id, char* buffer, UInt16 size) {
  if (!m_core || !buffer) return;
  VXResource* s = m_core->getString(id);
  if (!s) return;
  s->copyText(Int16(size > 0x7FFF ? 0x7FFF : size), buffer);
  // The string object belongs to the caller of the core's getString, so it is deleted once its
  // text has been copied out.
  delete s;
}

UInt16 CVXFResourceManager::getStringLength(UInt16 id) {
  if (!m_core) return 0;
  VXResource* s = m_core->getString(id);
  if (!s) return 0;
  const UInt16 length = s->textLength();
  delete s;
  return length;
}

std::string CVXFResourceManager::getString(UInt16 id) {
  std::string text;
  if (!m_core) return text;
  VXResource* s = m_core->getString(id);
  if (!s) return text;
  s->getText(text);
  delete s;
  return text;
}

VXFCachedResource* CVXFResourceManager::findCached(UInt32 type, UInt16 id) {
  for (VXFCachedResource& r : m_cache)
    if (r.type == type && r.id == id) return &r;
  return nullptr;
}

VXStatus CVXFResourceManager::addCached(const VXFCachedResource& record) {
  m_cache.push_back(record);
  return vxErrNone;
}

VXFCachedResource* CVXFResourceManager::findOrAdd(UInt32 type, UInt16 id, Int32 line) {
  if (VXFCachedResource* r = findCached(type, id)) return r;
  addCached(VXFCachedResource{type, id, 0, 0});
  // Looked up again because addCached gives back only a status, and push_back may have moved the
  // records.
  VXFCachedResource* r = findCached(type, id);
  if (!r) reportFailure(kSource, line, vxErrNoMemory);
  return r;
}

VXStatus CVXFResourceManager::loadBlobSet(UInt16 id, UInt16 a, UInt16 b) {
  VXFCachedResource* r = findOrAdd(kBlobSetType, id, kBlobSetRecordLine);
  if (!r) return vxErrNoMemory;
  ++r->refCount;
  // Further users of a loaded set stop here, so their a and b never reach the core.
  if (r->loaded) return vxErrNone;
  const VXStatus status = vxLoadBlobSet(Int16(id), a, UInt8(b));
  if (status < 0) return status;
  r->loaded = 1;
  return vxErrNone;
}

VXStatus CVXFResourceManager::releaseBlobSet(UInt16 id) {
  VXFCachedResource* r = findCached(kBlobSetType, id);
  if (!r || !r->loaded) return vxErrNone;
  // A count of 2 drops to 1 and returns; 1 drops to 0 and goes on to unload. The first test keeps
  // a count of 0 from wrapping to 65535.
  if (r->refCount > 0 && --r->refCount > 0) return vxErrNone;
  r->loaded = 0;
  return vxUnloadBlobSet(Int16(id));
}

VXStatus CVXFResourceManager::loadImage(UInt16 id) {
  VXFCachedResource* r = findOrAdd(kImageType, id, kImageRecordLine);
  if (!r) return vxErrNoMemory;
  ++r->refCount;
  if (r->loaded && vxGetImage(id, 0)) return vxErrNone;
  const VXStatus status = vxLoadImage(id);
  if (status < 0) {
    // The record may still say loaded from an earlier load whose image the core has since dropped,
    // so the flag is cleared here.
    r->loaded = 0;
    return status;
  }
  r->loaded = 1;
  return vxErrNone;
}

VXStatus CVXFResourceManager::releaseImage(UInt16 id) {
  VXFCachedResource* r = findCached(kImageType, id);
  if (!r) return vxErrNone;
  if (r->refCount > 0 && --r->refCount > 0) return vxErrNone;
  // The core may hold the image although the record does not say so (loaded
  // behind the manager); the last release lets it go all the same.
  if (r->loaded || vxGetImage(id, 0)) {
    r->loaded = 0;
    return vxReleaseImage(id);
  }
  return vxErrNone;
}

VXStatus CVXFResourceManager::reload(UInt32 type) {
  VXStatus result = vxErrNone;
  for (size_t i = 0; i < m_cache.size(); ++i) {
    if (m_cache[i].type != type || !m_cache[i].loaded) continue;
    const UInt16 id = m_cache[i].id;
    const UInt16 count = m_cache[i].refCount;
    // With both fields cleared, the load below goes to the core instead of returning early. It
    // raises the count from 0 to 1, so a record with 3 users gets its saved 3 back afterwards.
    m_cache[i].refCount = 0;
    m_cache[i].loaded = 0;
    VXStatus status;
    if (type == kBlobSetType) {
      vxUnloadBlobSet(Int16(id));
      status = loadBlobSet(id, 0, 0);
    } else {
      if (vxGetImage(id, 0)) vxReleaseImage(id);
      status = loadImage(id);
    }
    m_cache[i].refCount = count;
    // A failure does not end the loop; the last failing status is returned. The failed record
    // stays unloaded, so a later reload skips it until a load succeeds.
    if (status < 0) result = status;
  }
  return result;
}

VXStatus CVXFResourceManager::reloadBlobSets() { return reload(kBlobSetType); }

VXStatus CVXFResourceManager::reloadImages() { return reload(kImageType); }

void CVXFResourceManager::findBlobSet(UInt16 id) { findCached(kBlobSetType, id); }

void CVXFResourceManager::findImage(UInt16 id) { findCached(kImageType, id); }

VXStatus CVXFResourceManager::unloadAll() {
  for (const VXFCachedResource& r : m_cache) {
    if (r.type == kBlobSetType)
      vxUnloadBlobSet(Int16(r.id));
    else
      vxReleaseImage(r.id);
  }
  m_cache.clear();
  return vxErrNone;
}
