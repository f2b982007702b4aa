// The one resource manager of the process: the ordered list of resource
// sources, the override table that redirects lookups for the current display
// profile and language, the string tables, and the language resolution.
#pragma once

#include <vector>

#include "KOR/vx_resource.h"
#include "KOR/vx_resource_source.h"
#include "KOR/vx_types.h"

class VXResourceManager {
 public:
  VXResourceManager() = default;
  ~VXResourceManager();
  VXResourceManager(const VXResourceManager&) = delete;
  VXResourceManager& operator=(const VXResourceManager&) = delete;

  // Adds a lazily read source for every database of that creator and type in
  // the application folder, in sorted name order. -1 when none matched.
  VXStatus addDatabases(UInt32 creator, UInt32 type);
  // A new handle the caller deletes, or null. With overrideOnly only an
  // overriding replacement is looked for.
  VXResource* get(UInt32 type, UInt16 id, UInt8 overrideOnly);
  // The text of string id: the selected string tables first, then a vSTR,
  // then a tSTR resource. A new handle the caller deletes, or null.
  VXResource* getString(UInt16 id);
  // The replacement id of the first override of (type, id), else 65535.
  UInt16 overrideId(UInt32 type, UInt16 id) const;
  bool hasProfile(Int16 profile) const;

  // vSCA id 1 in native order, kept until the profile changes; null when
  // there is none. scaTableCount() gives its length and scaValue() reads it
  // with 0 for an index out of range.
  const UInt16* scaTable();
  UInt32 scaTableCount();
  UInt16 scaValue(UInt32 index);

  // Makes the overrides and string tables of that profile and language the
  // ones in force; the sounds are reloaded under them.
  VXStatus setProfileAndLanguage(Int16 profile, Int16 language);
  // The language itself when some override names it, else the last one met
  // with the same primary language (low 10 bits), else the language itself.
  Int16 resolveLanguage(Int16 language);
  // Take one source's overrides and string-table choice, and its profiles.
  // A malformed table gives its status and contributes nothing.
  VXStatus readOverrides(CVXResourceSource* source);
  VXStatus readProfiles(CVXResourceSource* source);

  VXStatus addSource(CVXResourceSource* source);
  VXStatus removeSource(CVXResourceSource* source);
  VXStatus rebuildOverrides();
  VXStatus clearOverrides();

  Int16 profile() const { return m_profile; }
  Int16 language() const { return m_language; }
  const std::vector<CVXResourceSource*>& sources() const { return m_sources; }
  const std::vector<Int16>& profiles() const { return m_profiles; }
  const VXResourceOverride* firstOverride() const { return m_overrides; }

 private:
  void addProfile(Int16 profile);
  void appendOverride(UInt32 type, UInt16 id, UInt16 replacement);
  void freeScaTable();
  VXResource* getFromSources(UInt32 type, UInt16 id);

  std::vector<CVXResourceSource*> m_sources;
  std::vector<Int16> m_profiles;
  VXResourceOverride* m_overrides = nullptr;
  VXResourceOverride* m_overridesTail = nullptr;
  Int16 m_profile = 0;
  Int16 m_language = 0;
  UInt16* m_scaTable = nullptr;
  UInt32 m_scaCount = 0;
};

// The manager of the process: made in start-up phase 0, deleted at shutdown.
extern VXResourceManager* gVXResourceManager;

// The start-up shell's three steps on the global manager.
VXStatus vxCreateResourceManager();
VXStatus vxAddResourceDatabases(UInt32 creator, UInt32 type);
void vxDeleteResourceManager();

// 256 asks the core to quit; any other value becomes the "nextState" core
// setting.
void vxSetNextState(UInt32 state);
