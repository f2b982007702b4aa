// One place resources come from. The resource manager keeps an ordered list
// of sources and asks each in turn; a source lends out the bytes of a
// resource through a VXResource handle and takes them back when the handle
// is unlocked or deleted. A source also holds the string-table set chosen
// for the current language and display profile.
#pragma once

#include "KOR/vx_resource.h"
#include "KOR/vx_types.h"

// One entry of the manager's override list: lookups of (type, id) go to
// replacement first.
struct VXResourceOverride {
  UInt32 type = 0;
  UInt16 id = 0;
  UInt16 replacement = 0;
  VXResourceOverride* next = nullptr;
};

class CVXResourceSource {
 public:
  CVXResourceSource() = default;
  virtual ~CVXResourceSource() = default;
  CVXResourceSource(const CVXResourceSource&) = delete;
  CVXResourceSource& operator=(const CVXResourceSource&) = delete;

  // A new handle the caller deletes, or null when the source lacks it.
  virtual VXResource* getResource(UInt32 type, UInt16 id) = 0;
  // Takes a handle's bytes back (from the handle's destructor).
  virtual VXStatus releaseResource(VXResource* handle) = 0;
  // Takes a handle's bytes back and frees them when nothing else uses them.
  virtual VXStatus unlockResource(VXResource* handle) = 0;
  // Loads the data of every (type, replacement) of an override list.
  virtual VXStatus preloadResources(const VXResourceOverride* first) = 0;
  virtual Int16 loadAll(UInt32 a, UInt32 b) = 0;
  // Frees every loaded block that no live handle uses.
  virtual Int16 freeAll() = 0;
  virtual bool hasResource(UInt32 type, UInt16 id);

  // Chooses the string-table set of this source that best fits language and
  // profile (the low byte of the display profile); without one the source
  // has no string tables. A header that is short or names no tables gives
  // its status and leaves the source without string tables.
  VXStatus selectStringTable(UInt16 language, UInt8 profile);
  // A new owned vSTR handle with the text of string id from the selected
  // tables, or null.
  VXResource* findString(UInt16 id);

  bool hasStringTables() const { return m_hasStringTables != 0; }
  UInt16 tableCount() const { return m_tableCount; }
  UInt16 firstTable() const { return m_firstTable; }

 protected:
  UInt8 m_hasStringTables = 0;
  UInt16 m_tableCount = 0;
  UInt16 m_firstTable = 0;
};
