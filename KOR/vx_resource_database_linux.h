// The resource database for ".pdb" files on disk.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "KOR/vx_core_database_linux.h"
#include "KOR/vx_palm_format.h"
#include "KOR/vx_resource_database.h"

struct VXDatabaseResource {
  UInt32 size = 0;    // the stored size
  UInt32 offset = 0;  // where the stored bytes lie in the file
  std::unique_ptr<UInt8[]> data;  // null while not loaded
  UInt32 dataSize = 0;            // bytes in data
  bool inflated = false;          // data holds the inflated form, not the stored one
  // The data exists only in memory (added or resized since the last save), so
  // it is never dropped by an unload and is what the next save writes.
  bool pinned = false;
};

class CVXResourceDatabaseLinux : public CVXResourceDatabase {
 public:
  CVXResourceDatabaseLinux();
  ~CVXResourceDatabaseLinux() override;

  VXStatus create(const char* name, UInt32 creator, UInt32 type) override;
  VXStatus open(const char* name, UInt32 creator, UInt32 type, bool lazy, bool anyName) override;
  VXStatus save() override;
  VXStatus close() override;
  VXStatus remove() override;
  VXStatus addResource(UInt32 type, UInt16 id, UInt32 size, const void* data) override;
  VXStatus resizeResource(UInt32 type, UInt16 id, UInt32 newSize) override;
  VXStatus removeResource(UInt32 type, UInt16 id) override;
  const UInt8* getResource(UInt32 type, UInt16 id) override;
  UInt32 readResource(UInt32 type, UInt16 id, UInt32 maxBytes, void* dest) override;
  UInt32 resourceSize(UInt32 type, UInt16 id) override;
  VXStatus releaseResource(UInt32 type, UInt16 id) override;
  VXStatus loadResource(UInt32 type, UInt16 id) override;
  VXStatus unloadResource(UInt32 type, UInt16 id) override;
  VXStatus loadAll(UInt32 reserved1 = 0, UInt32 reserved2 = 0) override;
  VXStatus freeAll() override;
  UInt32 dataSize(UInt32 type, UInt16 id) override;
  UInt16 numResources() override;
  bool resourceInfo(UInt16 index, UInt32* type, UInt16* id) override;
  CVXCoreDatabase* core() override { return m_core.get(); }

  // Opens the database file at path whatever its name, type and creator
  // (the resource compiler's list and extract verbs).
  VXStatus openFile(const char* path, bool lazy);
  const VXPalmHeader& header() const { return m_header; }
  bool isOpen() const { return m_isOpen != 0; }

 private:
  typedef std::pair<UInt32, UInt16> Key;

  VXStatus readFile(FILE* f, bool lazy);
  VXStatus loadOne(const Key& key, VXDatabaseResource& res);
  VXStatus loadStored(FILE* f, VXDatabaseResource& res);
  void clearAll();
  void drop(VXDatabaseResource& res);

  std::unique_ptr<CVXCoreDatabaseLinux> m_core;
  std::map<Key, VXDatabaseResource> m_resources;
  UInt8 m_isOpen = 0;
  std::string m_path;
  VXPalmHeader m_header;
  UInt8 m_lazy = 0;
  // Set by every change through this object; an unchanged database is not
  // rewritten when it closes.
  bool m_changed = false;
};
