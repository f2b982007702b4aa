/*
 * Lends out resource bytes from one database and counts the handles on each block, to hold back
 * unloading while one is live. getResource() counts up and giveBack() counts down; a request to
 * free a block in use only marks it, and the last handle to come back then unloads it. A block
 * that was merely released stays recorded for a later freeAll(). Handles point back at this
 * source, so it must outlive them.
 */
#include "KOR/vx_resource_source_pdb.h"

#include <cstring>
#include <new>

#include "KOR/vx_core_database.h"
#include "KOR/vx_resource_database.h"

CVXResourceSourcePDB::CVXResourceSourcePDB(const char* name, UInt32 creator, UInt32 type,
                                           UInt8 preload) {
  m_database = vxNewResourceDatabase();
  if (!m_database) return;
  if (m_database->open(name, creator, type, preload == 0, false) < 0) {
    delete m_database;
    // Null marks a source that failed to open, and the lookup methods test for it.
    m_database = nullptr;
  }
}

CVXResourceSourcePDB::~CVXResourceSourcePDB() {
  delete m_database;
  m_database = nullptr;
}

VXResource* CVXResourceSourcePDB::getResource(UInt32 type, UInt16 id) {
  if (id == vxResNoId || !m_database) return nullptr;
  const UInt8* data = m_database->getResource(type, id);
  if (!data) return nullptr;
  VXResource* res = new (std::nothrow) VXResource();
  if (!res) return nullptr;
  res->m_data = data;
  res->m_size = m_database->dataSize(type, id);
  res->m_source = this;
  res->m_type = type;
  res->m_id = id;
  // The first handle creates the block's entry with a count of 0 before this adds one.
  ++m_blocks[Key(type, id)].handles;
  return res;
}

VXStatus CVXResourceSourcePDB::giveBack(VXResource* handle, bool unload) {
  if (!m_database) return 0;
  Key key(handle->m_type, handle->m_id);
  auto it = m_blocks.find(key);
  if (it != m_blocks.end()) {
    Block& block = it->second;
    if (block.handles > 0) --block.handles;
    if (unload) block.freePending = true;
    // With two handles out, unlocking one sets freePending and leaves a count of 1; the second
    // then unloads the block, even if it is merely released.
    if (block.handles == 0 && block.freePending) {
      m_database->unloadResource(key.first, key.second);
      m_blocks.erase(it);
    }
  } else if (unload) {
    m_database->unloadResource(key.first, key.second);
  }
  handle->detachFromSource();
  return 0;
}

VXStatus CVXResourceSourcePDB::releaseResource(VXResource* handle) {
  if (m_database) m_database->releaseResource(handle->m_type, handle->m_id);
  return giveBack(handle, false);
}

VXStatus CVXResourceSourcePDB::unlockResource(VXResource* handle) { return giveBack(handle, true); }

VXStatus CVXResourceSourcePDB::preloadResources(const VXResourceOverride* first) {
  if (!m_database) return 0;
  // The subscript adds an entry with no handles, which is what lets freeAll() find and unload the
  // preloaded block while others are still lent out.
  for (const VXResourceOverride* o = first; o; o = o->next)
    if (m_database->loadResource(o->type, o->replacement) == 0) m_blocks[Key(o->type, o->replacement)];
  return 0;
}

Int16 CVXResourceSourcePDB::loadAll(UInt32 a, UInt32 b) {
  return m_database ? Int16(m_database->loadAll(a, b)) : Int16(0);
}

Int16 CVXResourceSourcePDB::freeAll() {
  if (!m_database) return 0;
  bool live = false;
  for (const auto& item : m_blocks) live = live || item.second.handles > 0;
  if (!live) {
    m_blocks.clear();
    return Int16(m_database->freeAll());
  }
  // Some bytes are still lent out: free everything else this source loaded
  // and let the lent blocks go with their last handle.
  for (auto it = m_blocks.begin(); it != m_blocks.end();) {
    if (it->second.handles > 0) {
      it->second.freePending = true;
      ++it;
    } else {
      m_database->unloadResource(it->first.first, it->first.second);
      // The erased iterator is no longer valid, so the loop goes on from the one erase() returns.
      it = m_blocks.erase(it);
    }
  }
  return 0;
}

bool CVXResourceSourcePDB::hasResource(UInt32 type, UInt16 id) {
  return id != vxResNoId && m_database && m_database->resourceSize(type, id) != 0;
}

UInt32 CVXResourceSourcePDB::liveHandles(UInt32 type, UInt16 id) const {
  auto it = m_blocks.find(Key(type, id));
  return it == m_blocks.end() ? 0 : it->second.handles;
}

VXStatus vxFindResourceDatabases(UInt32 creator, UInt32 type, std::vector<std::string>& names) {
  names.clear();
  CVXResourceDatabase* scanner = vxNewResourceDatabase();
  if (!scanner) return vxErrFailed;
  char name[32];
  // The restart flag is true on the first pass only, so later passes continue the same scan until
  // a negative status ends it.
  for (bool restart = true;; restart = false) {
    std::memset(name, 0, sizeof name);
    if (scanner->core()->findDatabase(creator, type, restart, name) < 0) break;
    names.push_back(name);
  }
  delete scanner;
  return names.empty() ? VXStatus(vxErrFailed) : VXStatus(0);
}
