// The resource source over one Palm resource database file. The database is
// opened lazily, so a resource's bytes are read on first use. Each loaded
// block counts the live handles on it: unlocking or freeing everything gives
// a block back to the database only once no handle uses it any more, so a
// handle's bytes stay valid for as long as the handle lives.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "KOR/vx_resource_source.h"

class CVXResourceDatabase;

class CVXResourceSourcePDB : public CVXResourceSource {
 public:
  // Opens the database name (without ".pdb") of the application folder.
  // Preload 0 opens it lazily; a database that cannot be made or opened
  // leaves a source that answers every request with null or 0.
  CVXResourceSourcePDB(const char* name, UInt32 creator, UInt32 type, UInt8 preload);
  ~CVXResourceSourcePDB() override;

  VXResource* getResource(UInt32 type, UInt16 id) override;
  VXStatus releaseResource(VXResource* handle) override;
  VXStatus unlockResource(VXResource* handle) override;
  VXStatus preloadResources(const VXResourceOverride* first) override;
  Int16 loadAll(UInt32 a, UInt32 b) override;
  Int16 freeAll() override;
  bool hasResource(UInt32 type, UInt16 id) override;

  CVXResourceDatabase* database() const { return m_database; }
  // Live handles on (type, id); for tests and tools.
  UInt32 liveHandles(UInt32 type, UInt16 id) const;

 private:
  typedef std::pair<UInt32, UInt16> Key;
  struct Block {
    UInt32 handles = 0;
    // Set when the block was asked to go while handles were out; it goes
    // with the last of them.
    bool freePending = false;
  };
  VXStatus giveBack(VXResource* handle, bool unload);

  CVXResourceDatabase* m_database = nullptr;
  std::map<Key, Block> m_blocks;
};

// The names (without ".pdb") of every database of creator and type in the
// application folder, in sorted order. -1 when there is none.
VXStatus vxFindResourceDatabases(UInt32 creator, UInt32 type, std::vector<std::string>& names);
