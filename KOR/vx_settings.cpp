/*
 * Keeps one settings tree and an optional legacy database behind two file-local pointers, and
 * moves the core preferences between the tree and the globals gVXTimingPrefs and gVXSavedPrefs.
 * vxOpenSettings comes first, then vxReadCorePrefs fills the globals; vxWriteCorePrefs copies them
 * back into the tree, and vxSaveSettings or vxCloseSettings saves it. Legacy records are only read
 * here, through a type built from the record id.
 */
#include "KOR/vx_settings.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "KOR/vx_app_config.h"
#include "KOR/vx_core_prefs.h"
#include "KOR/vx_data_node.h"
#include "KOR/vx_data_tree.h"
#include "KOR/vx_resource_database.h"
#include "KOR/vx_settings_checksum.h"

namespace {

VXDataTree* gSettingsTree = nullptr;
CVXResourceDatabase* gLegacyPrefs = nullptr;

const UInt32 kLegacyType = vxFourCC("PREF");

// Unpacks the creator code from its high byte down, so a creator of 'ABCD' gives "ABCD-Settings".
// The tree and the legacy database are both opened under this name.
void settingsName(char* name, size_t size) {
  UInt32 c = gVXAppConfig.m_creator;
  std::snprintf(name, size, "%c%c%c%c-Settings", char(c >> 24), char(c >> 16), char(c >> 8), char(c));
}

// Packs the id into the high half and two letters into the low half: id 1 gives 0x00015341 ('SA')
// when saved is non-zero and 0x0001554E ('UN') when it is 0.
UInt32 legacyType(UInt16 id, UInt32 saved) {
  return (UInt32(id) << 16) | (saved ? UInt32('S') << 8 | 'A' : UInt32('U') << 8 | 'N');
}

// Both groups of the core preferences in one pass, in either direction; the
// writing defaults are those of a write, the reading ones of a read.
void exchangeCorePrefs(VXDataNode* kor, UInt32 direction) {
  const bool reading = direction == VXDataNode::kRead;
  // A null kor leads to a null group, which the code below treats like a group that could not be
  // opened. Writing starts the group afresh, while reading keeps what is there.
  std::unique_ptr<VXDataNode> u(
      kor ? kor->openGroup("vxUPrefs", reading ? VXDataNode::kOpenOrCreate : VXDataNode::kCreateAfresh)
          : nullptr);
  VXTimingPrefs& t = gVXTimingPrefs;
  if (u) {
    u->setDirection(direction);
    u->exchangeI16("eventTimeout", &t.eventTimeout, reading ? 10 : 0, 0);
    u->exchangeI16("timerTimeout", &t.timerTimeout, reading ? -1 : 0, 0);
    // The two state values are stored whatever their value.
    if (reading) {
      u->exchangeI32("currentState", &t.currentState, 512, 0);
      u->exchangeI32("nextState", &t.nextState, 512, 0);
    } else {
      u->writeValue("currentState", 4, VXDataNode::kKindI32, &t.currentState, 0);
      u->writeValue("nextState", 4, VXDataNode::kKindI32, &t.nextState, 0);
    }
  } else if (reading) {
    // These must stay equal to the reading defaults above, so that a missing group and a missing
    // value give the same result.
    t.eventTimeout = 10;
    t.timerTimeout = -1;
    t.currentState = 512;
    t.nextState = 512;
  }

  std::unique_ptr<VXDataNode> s(kor ? kor->openGroup("vxSPrefs", VXDataNode::kOpenOrCreate) : nullptr);
  VXSavedPrefs& p = gVXSavedPrefs;
  if (!s) {
    // Only loudness has a non-zero default in this group; vxReadCorePrefs has already cleared the
    // other fields.
    if (reading) p.loudness = 3;
    return;
  }
  if (!reading) s->setChecked(1);
  s->setDirection(direction);
  // The value is exchanged as one byte through a local, because the field itself is wider. It is
  // copied back only when reading.
  UInt8 loudness = UInt8(p.loudness);
  s->exchangeU8("loudness", &loudness, 3, 0);
  if (reading) p.loudness = loudness;
  s->exchangeBool("previouslyRun", &p.previouslyRun, 0, 0);
  s->exchangeI8("greyPalette0", &p.greyPalette0, 0, 0);
  s->exchangeI8("greyPalette1", &p.greyPalette1, 0, 0);
  s->exchangeU8("trackerVolumeSet", &p.trackerVolumeSet, 0, 0);
  s->exchangeU8("enhancedEnable", &p.enhancedEnable, 0, 0);
  s->exchangeU16("trackerVolume0", &p.trackerVolume0, 0, 0);
  s->exchangeU16("trackerVolume1", &p.trackerVolume1, 0, 0);
  s->exchangeU8("trackerMuted0", &p.trackerMuted0, 0, 0);
  s->exchangeU8("trackerMuted1", &p.trackerMuted1, 0, 0);
  s->exchangeU16("language", &p.language, 0, 0);
  if (reading) {
    s->exchangeI32("defaultLandscapeOrientation", &p.defaultLandscapeOrientation, 0, 0);
  } else {
    s->writeValue("defaultLandscapeOrientation", 4, VXDataNode::kKindI32,
                  &p.defaultLandscapeOrientation, 0);
  }
}

}  // namespace

VXDataTree* vxSettingsTree() { return gSettingsTree; }

VXStatus vxOpenSettings() {
  char name[32];
  settingsName(name, sizeof name);
  // A repeated open replaces the tree, so a pointer obtained earlier from vxSettingsTree must not
  // be used after this.
  delete gSettingsTree;
  gSettingsTree = new VXDataTree();
  const UInt8 compress = gVXAppConfig.m_compressSaves;
  if (gSettingsTree->open(name, compress) != vxErrNone) {
    VXStatus status = gSettingsTree->create(name, compress);
    if (status != vxErrNone) return status;
  }
  if (gLegacyPrefs) {
    delete gLegacyPrefs;
    gLegacyPrefs = nullptr;
  }
  // The legacy database is optional: when it cannot be opened the pointer stays null, the record
  // functions report size 0 or failure, and opening still succeeds.
  CVXResourceDatabase* legacy = vxNewResourceDatabase();
  if (legacy && legacy->open(name, gVXAppConfig.m_creator, kLegacyType, false, false) == vxErrNone) {
    gLegacyPrefs = legacy;
  } else {
    delete legacy;
  }
  return vxErrNone;
}

void vxReadCorePrefs() {
  // Clearing first gives the fields without an explicit default a known value even when no tree or
  // group is available.
  std::memset(&gVXTimingPrefs, 0, sizeof gVXTimingPrefs);
  std::memset(&gVXSavedPrefs, 0, sizeof gVXSavedPrefs);
  // Each step passes null on to the next, so exchangeCorePrefs runs in every case and at least
  // sets the defaults. The nodes are released in reverse order, kor before root.
  std::unique_ptr<VXDataNode> root(gSettingsTree ? gSettingsTree->root() : nullptr);
  std::unique_ptr<VXDataNode> kor(root ? root->openGroup("KOR", VXDataNode::kOpenOrCreate) : nullptr);
  exchangeCorePrefs(kor.get(), VXDataNode::kRead);
}

void vxWriteCorePrefs() {
  std::unique_ptr<VXDataNode> root(gSettingsTree ? gSettingsTree->root() : nullptr);
  if (!root) return;
  std::unique_ptr<VXDataNode> kor(root->openGroup("KOR", VXDataNode::kOpenOrCreate));
  if (kor) exchangeCorePrefs(kor.get(), VXDataNode::kWrite);
}

// Changes memory only. Once vxWriteCorePrefs and a save have stored it, the next start takes the
// first-start path in createApplication.
void vxClearPreviouslyRun() { gVXSavedPrefs.previouslyRun = 0; }

VXStatus vxSaveSettings() {
  if (gSettingsTree) gSettingsTree->save(0);
  return vxErrNone;
}

// Saves before deleting the tree, so vxWriteCorePrefs must have run by now for the latest
// preferences to be included. A second call finds null pointers and does nothing.
VXStatus vxCloseSettings() {
  if (gSettingsTree) {
    gSettingsTree->save(0);
    delete gSettingsTree;
    gSettingsTree = nullptr;
  }
  if (gLegacyPrefs) {
    gLegacyPrefs->close();
    delete gLegacyPrefs;
    gLegacyPrefs = nullptr;
  }
  return vxErrNone;
}

UInt16 vxGetPrefsRecordSize(UInt16 id, UInt32 saved) {
  return gLegacyPrefs ? UInt16(gLegacyPrefs->resourceSize(legacyType(id, saved), 0)) : 0;
}

VXStatus vxReadPrefsRecord(UInt16 id, UInt32 saved, void* buffer, Int16 size, UInt8 verify) {
  // A negative size is refused before the casts below, where -1 would turn into 4294967295.
  if (!gLegacyPrefs || !buffer || size < 0) return vxErrFailed;
  const UInt32 type = legacyType(id, saved);
  // The size has to match exactly; a record that is longer or shorter than the caller's structure
  // is refused before the buffer is touched.
  if (gLegacyPrefs->resourceSize(type, 0) != UInt32(size)) return vxErrFailed;
  if (gLegacyPrefs->readResource(type, 0, UInt32(size), buffer) < UInt32(size)) return vxErrFailed;
  // The check runs on the caller's buffer, so the buffer already holds the record's bytes when
  // verification fails. A record of exactly four bytes passes only if it holds 0, the checksum of
  // so short a block.
  if (verify) {
    UInt32 stored = 0;
    if (size < 4) return vxErrFailed;
    std::memcpy(&stored, buffer, 4);
    if (stored != vxSettingsChecksum(buffer, size)) return vxErrFailed;
  }
  return vxErrNone;
}

VXStatus vxMakePath(const char* path) {
  if (!path || !*path) return vxErrNone;
  char buffer[1024];
  std::strncpy(buffer, path, sizeof buffer - 1);
  buffer[sizeof buffer - 1] = 0;
  size_t n = std::strlen(buffer);
  // Dropping a final slash keeps the last directory from being made twice; the length test leaves
  // "/" itself alone.
  if (n > 1 && buffer[n - 1] == '/') buffer[--n] = 0;
  // Cuts the path at each slash in turn, parents first. For "/a/b", i = 2 makes "/a" and i = 4,
  // the terminator, makes "/a/b"; starting at 1 skips the leading slash.
  for (size_t i = 1; i <= n; ++i) {
    if (buffer[i] != '/' && buffer[i] != 0) continue;
    char saved = buffer[i];
    buffer[i] = 0;
    ::mkdir(buffer, 0700);  // an existing directory is fine
    buffer[i] = saved;
  }
  return vxErrNone;
}

VXStatus vxReportHighscore() { return vxErrNone; }
