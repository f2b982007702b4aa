/*
 * Answers resource lookups from an ordered list of owned sources, redirecting ids through an
 * override list first. When a source joins, its override records are filtered by the current
 * profile and language into that list, its string-table set is chosen and its profiles are noted.
 * Changing the profile or language, or removing a source, rebuilds all of this after the sounds
 * have been unloaded, because they hold handles. A handle calls back into its source when deleted,
 * so it must be gone before the source or the manager is.
 */
#include "KOR/vx_resource_manager.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "KOR/vx_app_config.h"
#include "KOR/vx_core_prefs.h"
#include "KOR/vx_platform.h"
#include "KOR/vx_resource_formats.h"
#include "KOR/vx_resource_source_pdb.h"
#include "KOR/vx_sound.h"

VXResourceManager* gVXResourceManager = nullptr;

VXResourceManager::~VXResourceManager() {
  for (CVXResourceSource* s : m_sources) delete s;
  m_sources.clear();
  clearOverrides();
  freeScaTable();
}

VXStatus VXResourceManager::addDatabases(UInt32 creator, UInt32 type) {
  std::vector<std::string> names;
  VXStatus status = vxFindResourceDatabases(creator, type, names);
  if (status < 0) return status;
  for (const std::string& name : names) {
    CVXResourceSourcePDB* source = new (std::nothrow) CVXResourceSourcePDB(name.c_str(), creator, type, 0);
    if (!source) break;
    m_sources.push_back(source);
    // A malformed override table contributes nothing; the database is
    // served all the same and the ones after it are still added.
    readOverrides(source);
    readProfiles(source);
  }
  return 0;
}

VXResource* VXResourceManager::getFromSources(UInt32 type, UInt16 id) {
  for (CVXResourceSource* s : m_sources)
    if (VXResource* res = s->getResource(type, id)) return res;
  return nullptr;
}

// An override is followed one step only: with 10 to 20 and 20 to 30 listed, a request for 10 looks
// for 20 and then for 10 itself, never for 30. The fallback to the original id is left out when
// overrideOnly is set.
VXResource* VXResourceManager::get(UInt32 type, UInt16 id, UInt8 overrideOnly) {
  UInt16 replacement = overrideId(type, id);
  if (replacement != vxResNoId)
    if (VXResource* res = getFromSources(type, replacement)) return res;
  if (overrideOnly || id == vxResNoId) return nullptr;
  return getFromSources(type, id);
}

VXResource* VXResourceManager::getString(UInt16 id) {
  // String tables are searched under the id as given; overrides apply only to the separate string
  // resources tried after them.
  for (CVXResourceSource* s : m_sources)
    if (s->hasStringTables())
      if (VXResource* res = s->findString(id)) return res;
  if (VXResource* res = get(vxResTypeString, id, 0)) return res;
  return get(vxResTypePalmString, id, 0);
}

UInt16 VXResourceManager::overrideId(UInt32 type, UInt16 id) const {
  for (const VXResourceOverride* o = m_overrides; o; o = o->next)
    if (o->type == type && o->id == id) return o->replacement;
  return vxResNoId;
}

bool VXResourceManager::hasProfile(Int16 profile) const {
  return std::find(m_profiles.begin(), m_profiles.end(), profile) != m_profiles.end();
}

// A failed load is not remembered, so the next call tries again. The pointer given out dies with
// freeScaTable().
const UInt16* VXResourceManager::scaTable() {
  if (m_scaTable) return m_scaTable;
  std::unique_ptr<VXResource> res(get(vxResTypeScaleTable, 1, 0));
  if (!res) return nullptr;
  std::vector<UInt16> values;
  vxReadScaleTable(res->data(), res->size(), values);
  if (values.empty()) return nullptr;
  m_scaTable = new (std::nothrow) UInt16[values.size()];
  if (!m_scaTable) return nullptr;
  std::copy(values.begin(), values.end(), m_scaTable);
  m_scaCount = UInt32(values.size());
  return m_scaTable;
}

UInt32 VXResourceManager::scaTableCount() {
  scaTable();
  return m_scaCount;
}

UInt16 VXResourceManager::scaValue(UInt32 index) {
  const UInt16* table = scaTable();
  return table && index < m_scaCount ? table[index] : UInt16(0);
}

void VXResourceManager::freeScaTable() {
  delete[] m_scaTable;
  m_scaTable = nullptr;
  m_scaCount = 0;
}

VXStatus VXResourceManager::setProfileAndLanguage(Int16 profile, Int16 language) {
  // Both must be set before the rebuild, since readOverrides() filters its records by them.
  m_profile = profile;
  m_language = resolveLanguage(language);
  // The preloaded sounds hold resource handles of the old choice: let them
  // go before the overrides change, and load them again under the new ones.
  vxSoundUnloadAll();
  rebuildOverrides();
  if (!gVXAppConfig.m_noSoundPreload) vxSoundLoadAll();
  // The scale table may be redirected differently under the new choice, so the next scaTable()
  // call has to look it up afresh.
  freeScaTable();
  return 0;
}

Int16 VXResourceManager::resolveLanguage(Int16 language) {
  Int16 candidate = language;
  for (auto it = m_sources.rbegin(); it != m_sources.rend(); ++it) {
    std::unique_ptr<VXResource> res((*it)->getResource(vxResTypeOverrides, 1));
    if (!res) continue;
    std::vector<VXOverrideRecord> records;
    vxReadOverrideTable(res->data(), res->size(), records);
    for (const VXOverrideRecord& r : records) {
      if (r.language == language) return language;
      // 2057 and 1033 both leave 9 in the low 10 bits, so asking for 2057 where only 1033 is named
      // gives 1033. A later match replaces an earlier one, while an exact match ends the search.
      if ((r.language & 0x3FF) == (language & 0x3FF)) candidate = r.language;
    }
  }
  return candidate;
}

void VXResourceManager::addProfile(Int16 profile) {
  if (!hasProfile(profile)) m_profiles.push_back(profile);
}

void VXResourceManager::appendOverride(UInt32 type, UInt16 id, UInt16 replacement) {
  VXResourceOverride* o = new (std::nothrow) VXResourceOverride();
  if (!o) return;
  o->type = type;
  o->id = id;
  o->replacement = replacement;
  // Appending keeps the reading order, which matters because overrideId() takes the first match.
  if (m_overridesTail) m_overridesTail->next = o;
  else m_overrides = o;
  m_overridesTail = o;
}

VXStatus VXResourceManager::readOverrides(CVXResourceSource* source) {
  VXStatus status = 0;
  std::unique_ptr<VXResource> res(source->getResource(vxResTypeOverrides, 1));
  if (res) {
    std::vector<VXOverrideRecord> records;
    status = vxReadOverrideTable(res->data(), res->size(), records);
    for (const VXOverrideRecord& r : records) {
      if ((r.profile == 0 || r.profile == m_profile) && (r.language == 0 || r.language == m_language))
        appendOverride(r.type, r.id, r.replacement);
      // Noted even when the record was filtered out, so the list covers the profiles the table
      // names and not just the current one.
      addProfile(r.profile);
    }
  }
  res.reset();
  // Runs even after a bad override table, whose error is still the one returned. Only the low byte
  // of the profile is passed, so 258 is matched as 2.
  VXStatus tables = source->selectStringTable(UInt16(m_language), UInt8(m_profile & 0xFF));
  return status < 0 ? status : tables;
}

VXStatus VXResourceManager::readProfiles(CVXResourceSource* source) {
  std::unique_ptr<VXResource> res(source->getResource(vxResTypeProfileList, 0));
  if (!res) return 0;
  std::vector<Int16> ids;
  VXStatus status = vxReadProfileList(res->data(), res->size(), ids);
  for (Int16 id : ids) addProfile(id);
  return status;
}

VXStatus VXResourceManager::addSource(CVXResourceSource* source) {
  if (!source) return vxErrFailed;
  // Listed before anything is read, so the manager owns the source even when a negative status
  // comes back.
  m_sources.push_back(source);
  VXStatus status = readOverrides(source);
  if (status < 0) return status;
  return readProfiles(source);
}

VXStatus VXResourceManager::removeSource(CVXResourceSource* source) {
  auto end = std::remove(m_sources.begin(), m_sources.end(), source);
  bool listed = end != m_sources.end();
  m_sources.erase(end, m_sources.end());
  // Sounds may hold handles into this source, so they are let go before it is deleted. A pointer
  // that was not listed is not deleted.
  vxSoundUnloadAll();
  if (listed) delete source;
  rebuildOverrides();
  if (!gVXAppConfig.m_noSoundPreload) vxSoundLoadAll();
  return 0;
}

VXStatus VXResourceManager::rebuildOverrides() {
  clearOverrides();
  // Last to first, so after a rebuild the later sources' overrides come
  // first and win.
  for (auto it = m_sources.rbegin(); it != m_sources.rend(); ++it) {
    readOverrides(*it);
    readProfiles(*it);
    (*it)->freeAll();
  }
  return 0;
}

VXStatus VXResourceManager::clearOverrides() {
  while (m_overrides) {
    VXResourceOverride* next = m_overrides->next;
    delete m_overrides;
    m_overrides = next;
  }
  // A stale tail would make the next appendOverride() write into a deleted node.
  m_overridesTail = nullptr;
  m_profiles.clear();
  return 0;
}

VXStatus vxCreateResourceManager() {
  delete gVXResourceManager;
  gVXResourceManager = new (std::nothrow) VXResourceManager();
  return gVXResourceManager ? VXStatus(0) : VXStatus(vxErrNoMemory);
}

VXStatus vxAddResourceDatabases(UInt32 creator, UInt32 type) {
  if (!gVXResourceManager) return vxErrFailed;
  return gVXResourceManager->addDatabases(creator, type);
}

void vxDeleteResourceManager() {
  delete gVXResourceManager;
  gVXResourceManager = nullptr;
}

void vxSetNextState(UInt32 state) {
  if (state == 256) vxRequestQuit();
  else gVXTimingPrefs.nextState = Int32(state);
}
