/*
 * Keeps a resource file as an ordered map from (type, id) to an entry, so lookups, listings and
 * saves share one order. Opening parses the header and entry table; the bytes are then read at
 * once or, for a lazy database, on first use by reopening the file and seeking to the recorded
 * offset. Changes stay in memory until save builds a whole new file image and moves the recorded
 * offsets to match it. Closing or destroying a changed database that is not lazy saves it first.
 */
#include "KOR/vx_resource_database_linux.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "KOR/vx_atomic_file.h"
#include "KOR/vx_byte_reader.h"

namespace {

constexpr UInt16 kNoId = 0xFFFF;

// A zero-byte block is a valid resource; it still gets a block so that a
// loaded resource is never mistaken for an unloaded one.
std::unique_ptr<UInt8[]> newBlock(UInt32 size) {
  // The block is zeroed and one byte longer than asked, so a 0 follows the data. A failed
  // allocation gives null instead of throwing.
  return std::unique_ptr<UInt8[]>(new (std::nothrow) UInt8[size_t(size) + 1]());
}

bool readAt(FILE* f, UInt32 offset, void* dest, UInt32 size) {
  if (fseeko(f, off_t(offset), SEEK_SET) != 0) return false;
  // A short read counts as a failure; a size of 0 succeeds without reading.
  return size == 0 || std::fread(dest, 1, size, f) == size;
}

uint64_t fileSizeOf(FILE* f) {
  struct stat st;
  return ::fstat(::fileno(f), &st) == 0 ? uint64_t(st.st_size) : 0;
}

}  // namespace

CVXResourceDatabase* vxNewResourceDatabase() {
  return new (std::nothrow) CVXResourceDatabaseLinux();
}

CVXResourceDatabaseLinux::CVXResourceDatabaseLinux() : m_core(new CVXCoreDatabaseLinux()) {
  vxPalmClearHeader(m_header);
}

CVXResourceDatabaseLinux::~CVXResourceDatabaseLinux() {
  // A destructor can't report a failed save; close() returns the status.
  if (m_isOpen && !m_lazy && m_changed) save();
  clearAll();
}

void CVXResourceDatabaseLinux::clearAll() { m_resources.clear(); }

void CVXResourceDatabaseLinux::drop(VXDatabaseResource& res) {
  // Bytes not yet saved have no copy in the file to come back from.
  if (res.pinned) return;
  // The stored size and offset stay in the entry, which is all a later load needs.
  res.data.reset();
  res.dataSize = 0;
  res.inflated = false;
}

VXStatus CVXResourceDatabaseLinux::create(const char* name, UInt32 creator, UInt32 type) {
  char path[CVXCoreDatabaseLinux::kPathSize];
  if (!m_core->buildPath(path, name, true, true)) return vxErrFailed;
  VXPalmHeader header;
  vxPalmNewHeader(header, name, creator, type, true);
  std::vector<UInt8> bytes;
  if (vxPalmBuildFile(header, true, {}, bytes) != vxErrNone) return vxErrFailed;
  return vxWriteFileAtomic(path, bytes.data(), bytes.size());
}

VXStatus CVXResourceDatabaseLinux::open(const char* name, UInt32 creator, UInt32 type, bool lazy,
                                        bool anyName) {
  if (m_isOpen) return vxErrNoDatabase;
  vxPalmClearHeader(m_header);
  m_lazy = lazy;
  char path[CVXCoreDatabaseLinux::kPathSize];
  if (!m_core->buildPath(path, name, true, false)) return vxErrNoDatabase;
  FILE* f = std::fopen(path, "rb");
  if (!f) return vxErrNoDatabase;
  UInt8 bytes[vxPalmHeaderSize];
  // The match works on a local header. readFile parses it again into m_header, so a mismatch
  // leaves the member cleared.
  VXPalmHeader header;
  VXByteReader r(bytes, sizeof bytes);
  bool match = std::fread(bytes, 1, sizeof bytes, f) == sizeof bytes &&
               vxPalmReadHeader(r, header) && header.creator == creator && header.type == type;
  if (match && !anyName) {
    // The header holds at most 31 characters of the name.
    char wanted[vxPalmNameSize] = {};
    // The zeroed buffer and the count of one less keep a cut name terminated. The comparison below
    // ignores case.
    std::strncpy(wanted, name ? name : "", sizeof wanted - 1);
    match = ::strcasecmp(wanted, header.name) == 0;
  }
  if (!match) {
    std::fclose(f);
    return vxErrNoDatabase;
  }
  // The handle is closed after reading, so later loads and saves reopen the file by this path.
  m_path = path;
  VXStatus status = readFile(f, lazy);
  std::fclose(f);
  return status;
}

VXStatus CVXResourceDatabaseLinux::openFile(const char* path, bool lazy) {
  if (m_isOpen) return vxErrNoDatabase;
  vxPalmClearHeader(m_header);
  m_lazy = lazy;
  FILE* f = path ? std::fopen(path, "rb") : nullptr;
  if (!f) return vxErrNoDatabase;
  m_path = path;
  VXStatus status = readFile(f, lazy);
  std::fclose(f);
  return status;
}

VXStatus CVXResourceDatabaseLinux::readFile(FILE* f, bool lazy) {
  const uint64_t fileSize = fileSizeOf(f);
  UInt8 headerBytes[vxPalmHeaderSize];
  VXByteReader hr(headerBytes, sizeof headerBytes);
  bool ok = readAt(f, 0, headerBytes, sizeof headerBytes) && vxPalmReadHeader(hr, m_header);
  // The entry table is read in one piece.
  std::vector<UInt8> table;
  std::vector<VXPalmEntry> entries;
  if (ok) {
    table.resize(size_t(m_header.numRecords) * vxPalmResourceEntrySize + vxPalmGapSize);
    // No seek is needed: readAt has just read the header, so the file position is at the entry
    // table.
    ok = std::fread(table.data(), 1, table.size(), f) == table.size();
  }
  if (ok) {
    VXByteReader tr(table.data(), UInt32(table.size()));
    ok = vxPalmReadEntries(tr, m_header.numRecords, true, fileSize, entries) == vxErrNone;
  }
  if (ok) {
    for (const VXPalmEntry& e : entries) {
      VXDatabaseResource res;
      res.size = e.size;
      res.offset = e.offset;
      m_resources.emplace(Key(e.type, e.id), std::move(res));  // the first entry wins
    }
    // Repeated keys were not added, so the count comes from the map: three entries with one repeat
    // give 2.
    m_header.numRecords = UInt16(m_resources.size());
    m_isOpen = 1;
    m_changed = false;
    if (!lazy) {
      for (auto& item : m_resources) {
        // Loading everything at open never inflates. getResource then gives a compressed type in
        // its stored form, because loadOne returns at once when data is present.
        if (loadStored(f, item.second) != vxErrNone) {
          ok = false;
          break;
        }
      }
    }
  }
  if (!ok) {
    // Undoes a partial open, including entries already loaded, so that the object can be opened
    // again.
    clearAll();
    m_isOpen = 0;
    m_path.clear();
    vxPalmClearHeader(m_header);
    return vxErrFailed;
  }
  return vxErrNone;
}

VXStatus CVXResourceDatabaseLinux::loadStored(FILE* f, VXDatabaseResource& res) {
  std::unique_ptr<UInt8[]> block = newBlock(res.size);
  if (!block || !readAt(f, res.offset, block.get(), res.size)) return vxErrFailed;
  // The entry changes only after a full read, so a failed load leaves it as it was.
  res.data = std::move(block);
  res.dataSize = res.size;
  res.inflated = false;
  return vxErrNone;
}

VXStatus CVXResourceDatabaseLinux::loadOne(const Key& key, VXDatabaseResource& res) {
  if (res.data) return vxErrNone;
  FILE* f = std::fopen(m_path.c_str(), "rb");
  if (!f) return vxErrFailed;
  VXStatus status = loadStored(f, res);
  std::fclose(f);
  if (status != vxErrNone || !vxPalmIsCompressedType(key.first)) return status;
  std::unique_ptr<UInt8[]> inflated;
  UInt32 inflatedSize = 0;
  status = vxPalmInflateResource(res.data.get(), res.dataSize, inflated, inflatedSize);
  // The stored form goes whether or not the inflate worked. After a failure the resource counts as
  // unloaded, and the next call reads the file again.
  res.data.reset();
  res.dataSize = 0;
  if (status != vxErrNone) return vxErrFailed;
  res.data = std::move(inflated);
  // size keeps the stored length: 40 stored bytes that inflate to 100 leave size 40 and dataSize
  // 100. Save needs the former to read the stored bytes back.
  res.dataSize = inflatedSize;
  res.inflated = true;
  return vxErrNone;
}

VXStatus CVXResourceDatabaseLinux::save() {
  // A lazy database is refused here, even if it was changed in memory.
  if (!m_isOpen || m_lazy) return vxErrFailed;
  // Every block goes out in its stored form. One that came from the file is
  // written as the file holds it (read back when it was unloaded or inflated
  // since), one changed in memory as it is now, compressed again if it was
  // inflated before the change.
  std::vector<std::vector<UInt8>> scratch(m_resources.size());
  std::vector<VXPalmBlock> blocks;
  blocks.reserve(m_resources.size());
  FILE* current = nullptr;
  size_t i = 0;
  bool ok = true;
  for (auto& item : m_resources) {
    VXDatabaseResource& res = item.second;
    VXPalmBlock b{item.first.first, item.first.second, 0, nullptr, 0};
    // The block may point into this buffer, so scratch has to live until the file image is built.
    std::vector<UInt8>& own = scratch[i++];
    if (res.pinned && res.inflated) {
      ok = vxPalmCompressResource(res.data.get(), res.dataSize, own) == vxErrNone;
      b.data = own.data();
      b.size = UInt32(own.size());
    } else if (res.pinned || (res.data && !res.inflated)) {
      b.data = res.data.get();
      b.size = res.dataSize;
    } else {
      // Opened at most once, and only when some block has to be read back.
      if (!current) current = std::fopen(m_path.c_str(), "rb");
      // The spare byte gives a non-null pointer even for an empty resource; b.size still carries
      // the true size.
      own.resize(size_t(res.size) + 1);
      ok = current && readAt(current, res.offset, own.data(), res.size);
      b.data = own.data();
      b.size = res.size;
    }
    if (!ok) break;
    blocks.push_back(b);
  }
  if (current) std::fclose(current);
  std::vector<UInt8> bytes;
  ok = ok && vxPalmBuildFile(m_header, true, blocks, bytes) == vxErrNone;
  // The new file takes the path the blocks were read from, so everything must be in memory by now.
  // On failure the entries stay pinned and m_changed keeps its value, so save can be tried again.
  ok = ok && vxWriteFileAtomic(m_path.c_str(), bytes.data(), bytes.size()) == vxErrNone;
  if (!ok) return vxErrFailed;
  // The blocks now lie where this save put them.
  UInt32 offset = vxPalmHeaderSize + vxPalmResourceEntrySize * UInt32(blocks.size()) + vxPalmGapSize;
  i = 0;
  for (auto& item : m_resources) {
    // Later loads seek to these offsets, so they must match the written layout; blocks were pushed
    // in this same map order. If the data starts at 100, blocks of 10 and 4 bytes get offsets 100
    // and 110.
    item.second.offset = offset;
    // A resized compressed resource had its inflated length here; from now on it is the compressed
    // one.
    item.second.size = blocks[i].size;
    // The file holds these bytes now, so an unload may drop them.
    item.second.pinned = false;
    offset += blocks[i++].size;
  }
  m_header.numRecords = UInt16(m_resources.size());
  m_changed = false;
  return vxErrNone;
}

VXStatus CVXResourceDatabaseLinux::close() {
  // The result for a database that was not open.
  VXStatus status = vxErrFailed;
  if (m_isOpen) {
    // The database closes even if this save fails. Its unsaved changes then go with the map, and
    // the status is the only sign of it.
    status = (m_lazy || !m_changed) ? VXStatus(vxErrNone) : save();
    m_isOpen = 0;
  }
  freeAll();
  clearAll();
  return status;
}

VXStatus CVXResourceDatabaseLinux::remove() {
  if (!m_isOpen) return vxErrNone;
  clearAll();
  ::unlink(m_path.c_str());
  // With the flag cleared, neither the destructor nor close() writes the deleted file again.
  m_isOpen = 0;
  m_path.clear();
  vxPalmClearHeader(m_header);
  return vxErrNone;
}

VXStatus CVXResourceDatabaseLinux::addResource(UInt32 type, UInt16 id, UInt32 size,
                                               const void* data) {
  if (getResource(type, id)) return vxErrFailed;
  Key key(type, id);
  // A resource that exists but failed to load is not replaced either.
  if (m_resources.count(key) || m_resources.size() >= 0xFFFF) return vxErrFailed;
  VXDatabaseResource res;
  res.data = newBlock(size);
  if (!res.data) return vxErrFailed;
  // With size 0 the source is not touched, so data may be null.
  if (size) std::memcpy(res.data.get(), data, size);
  res.size = size;
  res.dataSize = size;
  // The offset means nothing before the first save. Pinning makes save use the memory block and
  // stops drop from discarding it.
  res.pinned = true;
  m_resources.emplace(key, std::move(res));
  m_header.numRecords = UInt16(m_resources.size());
  m_changed = true;
  return vxErrNone;
}

VXStatus CVXResourceDatabaseLinux::resizeResource(UInt32 type, UInt16 id, UInt32 newSize) {
  auto it = m_resources.find(Key(type, id));
  // A missing resource counts as success here, while removeResource reports a failure.
  if (it == m_resources.end()) return vxErrNone;
  VXDatabaseResource& res = it->second;
  if (loadOne(it->first, res) != vxErrNone) return vxErrFailed;
  std::unique_ptr<UInt8[]> block = newBlock(newSize);
  if (!block) return vxErrFailed;
  // Growing from 4 to 10 bytes keeps the 4 and leaves zeros after them; shrinking from 10 to 4
  // keeps the first 4.
  std::memcpy(block.get(), res.data.get(), newSize < res.dataSize ? newSize : res.dataSize);
  res.data = std::move(block);
  res.dataSize = newSize;
  res.size = newSize;
  // The inflated flag stays as it was, since save reads it to decide whether to compress the block
  // again.
  res.pinned = true;
  m_changed = true;
  return vxErrNone;
}

VXStatus CVXResourceDatabaseLinux::removeResource(UInt32 type, UInt16 id) {
  auto it = m_resources.find(Key(type, id));
  if (it == m_resources.end()) return vxErrFailed;
  m_resources.erase(it);
  m_header.numRecords = UInt16(m_resources.size());
  m_changed = true;
  return vxErrNone;
}

const UInt8* CVXResourceDatabaseLinux::getResource(UInt32 type, UInt16 id) {
  if (id == kNoId) return nullptr;
  auto it = m_resources.find(Key(type, id));
  if (it == m_resources.end() || loadOne(it->first, it->second) != vxErrNone) return nullptr;
  return it->second.data.get();
}

UInt32 CVXResourceDatabaseLinux::readResource(UInt32 type, UInt16 id, UInt32 maxBytes,
                                              void* dest) {
  if (!getResource(type, id)) return 0;
  // The lookup can't miss, because getResource has just found the same key.
  const VXDatabaseResource& res = m_resources.find(Key(type, id))->second;
  UInt32 n = maxBytes < res.size ? maxBytes : res.size;
  if (n > res.dataSize) n = res.dataSize;
  if (n) std::memcpy(dest, res.data.get(), n);
  return n;
}

UInt32 CVXResourceDatabaseLinux::resourceSize(UInt32 type, UInt16 id) {
  auto it = m_resources.find(Key(type, id));
  return it == m_resources.end() ? 0 : it->second.size;
}

// No use count is kept, so there is nothing to give back; unloadResource and freeAll drop the
// bytes.
VXStatus CVXResourceDatabaseLinux::releaseResource(UInt32, UInt16) { return vxErrFailed; }

VXStatus CVXResourceDatabaseLinux::loadResource(UInt32 type, UInt16 id) {
  auto it = m_resources.find(Key(type, id));
  if (it == m_resources.end()) return vxErrNotFound;
  return loadOne(it->first, it->second);
}

VXStatus CVXResourceDatabaseLinux::unloadResource(UInt32 type, UInt16 id) {
  auto it = m_resources.find(Key(type, id));
  if (it == m_resources.end()) return vxErrNotFound;
  // A pinned resource keeps its bytes, and the call still reports success.
  drop(it->second);
  return vxErrNone;
}

VXStatus CVXResourceDatabaseLinux::loadAll(UInt32, UInt32) {
  FILE* f = std::fopen(m_path.c_str(), "rb");
  if (!f) return vxErrNone;
  VXStatus status = vxErrNone;
  for (auto& item : m_resources) {
    // Skipping loaded entries also keeps unsaved changes from being overwritten with file bytes.
    if (item.second.data) continue;
    if (loadStored(f, item.second) != vxErrNone) {
      status = vxErrFailed;
      break;
    }
  }
  std::fclose(f);
  return status;
}

VXStatus CVXResourceDatabaseLinux::freeAll() {
  for (auto& item : m_resources) drop(item.second);
  return vxErrNone;
}

UInt32 CVXResourceDatabaseLinux::dataSize(UInt32 type, UInt16 id) {
  if (!getResource(type, id)) return 0;
  return m_resources.find(Key(type, id))->second.dataSize;
}

UInt16 CVXResourceDatabaseLinux::numResources() { return UInt16(m_resources.size()); }

bool CVXResourceDatabaseLinux::resourceInfo(UInt16 index, UInt32* type, UInt16* id) {
  if (index >= m_resources.size()) return false;
  // A map has no random access, so each call walks from the start. An index holds only until a
  // resource is added or removed.
  auto it = m_resources.begin();
  std::advance(it, index);
  if (type) *type = it->first.first;
  if (id) *id = it->first.second;
  return true;
}
