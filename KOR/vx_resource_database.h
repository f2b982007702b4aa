// A Palm resource database: resources addressed by (type, id), read from and
// written to one ".pdb" file in the application folder.
#pragma once

#include "KOR/vx_types.h"

class CVXCoreDatabase;

class CVXResourceDatabase {
 public:
  virtual ~CVXResourceDatabase() = default;
  // Writes a new empty database file; the object itself stays closed.
  virtual VXStatus create(const char* name, UInt32 creator, UInt32 type) = 0;
  // 0, vxErrNoDatabase (no such file, or already open) or vxErrFailed (the
  // file is short or inconsistent). A lazy database reads each resource on
  // first use and is never written back.
  virtual VXStatus open(const char* name, UInt32 creator, UInt32 type, bool lazy,
                        bool anyName) = 0;
  virtual VXStatus save() = 0;
  virtual VXStatus close() = 0;
  virtual VXStatus remove() = 0;
  virtual VXStatus addResource(UInt32 type, UInt16 id, UInt32 size, const void* data) = 0;
  virtual VXStatus resizeResource(UInt32 type, UInt16 id, UInt32 newSize) = 0;
  virtual VXStatus removeResource(UInt32 type, UInt16 id) = 0;
  // The resource's bytes, loaded (and inflated, for a compressed type loaded
  // singly) on first use; valid until it is unloaded, resized, removed or the
  // database closes. Null for id 65535, a missing resource or a failed load.
  virtual const UInt8* getResource(UInt32 type, UInt16 id) = 0;
  virtual UInt32 readResource(UInt32 type, UInt16 id, UInt32 maxBytes, void* dest) = 0;
  // The stored size (for a compressed resource: its length word and stream).
  virtual UInt32 resourceSize(UInt32 type, UInt16 id) = 0;
  virtual VXStatus releaseResource(UInt32 type, UInt16 id) = 0;
  virtual VXStatus loadResource(UInt32 type, UInt16 id) = 0;
  virtual VXStatus unloadResource(UInt32 type, UInt16 id) = 0;
  // Reads the stored bytes of every resource not yet loaded, uninflated.
  virtual VXStatus loadAll(UInt32 reserved1 = 0, UInt32 reserved2 = 0) = 0;
  virtual VXStatus freeAll() = 0;

  // The size of the bytes getResource gives (a compressed resource's
  // inflated length), loading the resource when needed; 0 when missing.
  virtual UInt32 dataSize(UInt32 type, UInt16 id) = 0;
  // The resources in (type, id) order, for listing a database.
  virtual UInt16 numResources() = 0;
  virtual bool resourceInfo(UInt16 index, UInt32* type, UInt16* id) = 0;
  // The folder search and field access object this database owns.
  virtual CVXCoreDatabase* core() = 0;
};

// The only way the system makes a resource database.
CVXResourceDatabase* vxNewResourceDatabase();
