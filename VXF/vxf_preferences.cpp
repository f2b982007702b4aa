/*
 * Keeps one preferences object in its own group of the settings tree, field by field or as a
 * binary stream. Both save and load call serialise first and turn to streamData only when it
 * answers vxErrNotSupported. A binary load starts from the defaults, then takes the stored block,
 * or the legacy record when there is no block. Both sources end in readBinary, which owns and
 * frees the bytes.
 */
#include "VXF/vxf_preferences.h"

#include <cstdio>
#include <memory>
#include <new>

#include "KOR/vx_data_node.h"
#include "KOR/vx_data_tree.h"
#include "KOR/vx_settings.h"
#include "VXF/vxf_state_stream.h"

namespace {
const char* const kFile = "vxf_preferences";
const char* const kBlockKey = "DataStream";
const UInt16 kStreamVersion = 4;
// A binary form this small holds no preference at all.
const UInt32 kSmallestUsefulStream = 4;
}  // namespace

CVXFPreferences::CVXFPreferences(CVXFObject* parent, UInt16 id, UInt8 saved)
    : CVXFObject(parent), m_saved(saved), m_id(id) {
  setKind(vxfKindPreferences, this);
}

CVXFPreferences::~CVXFPreferences() = default;

VXStatus CVXFPreferences::streamData(VXFStateStream*) { return vxErrNone; }

VXStatus CVXFPreferences::reset() { return vxErrNone; }

void CVXFPreferences::groupName(char* buffer) const {
  // The longest name, such as SA_ffff, takes 8 bytes with its terminator.
  std::snprintf(buffer, 16, "%s_%x", m_saved ? "SA" : "UN", unsigned(m_id));
}

// The caller owns the returned node; the root and VXF nodes are released on the way out.
VXDataNode* CVXFPreferences::openPrefsGroup() {
  VXDataTree* tree = vxSettingsTree();
  std::unique_ptr<VXDataNode> root(tree ? tree->root() : nullptr);
  if (!root) return nullptr;
  std::unique_ptr<VXDataNode> vxf(root->openGroup("VXF", VXDataNode::kOpenOrCreate));
  return vxf ? vxf->openGroup("prefs", VXDataNode::kOpenOrCreate) : nullptr;
}

VXStatus CVXFPreferences::save() {
  std::unique_ptr<VXDataNode> prefs(openPrefsGroup());
  if (!prefs) return vxErrNodeMissing;
  char name[16];
  groupName(name);
  // Made afresh, so a field or block left from an older save never lingers.
  std::unique_ptr<VXDataNode> group(prefs->openGroup(name, VXDataNode::kCreateAfresh));
  if (!group) return vxErrNodeMissing;
  group->setDirection(VXDataNode::kWrite);
  if (serialise(group.get()) != vxErrNotSupported) return vxErrNone;

  VXFStateStream measure = vxfMakeStateStream(kStreamVersion, vxfStreamMeasure, nullptr, 0);
  // Measuring comes first because the buffer is allocated to exactly this size; streamData must
  // write the same length in the second pass.
  streamData(&measure);
  const UInt32 size = measure.m_position;
  // With a limit of 4, a stream of 4 bytes is refused and one of 5 is stored.
  if (size <= kSmallestUsefulStream) return vxErrNodeMissing;
  std::unique_ptr<UInt8[]> buffer(new (std::nothrow) UInt8[size]);
  if (!buffer) return reportFailure(kFile, 141, vxErrNoMemory);
  VXFStateStream write = vxfMakeStateStream(kStreamVersion, vxfStreamWriteMemory, buffer.get(), size);
  const VXStatus status = streamData(&write);
  if (status < 0) return status;
  UInt8* data = buffer.get();
  UInt32 stored = size;
  // A block too large for its field is refused rather than cut; saying so
  // keeps the caller from believing the preferences were kept.
  const VXStatus storeStatus = group->exchangeBytes(kBlockKey, &data, &stored, 0, 0, nullptr);
  return storeStatus < 0 ? storeStatus : status;
}

VXStatus CVXFPreferences::load() {
  std::unique_ptr<VXDataNode> prefs(openPrefsGroup());
  if (!prefs) return vxErrNodeMissing;
  prefs->setChecked(1);
  char name[16];
  groupName(name);
  std::unique_ptr<VXDataNode> group(prefs->openGroup(name, VXDataNode::kOpenOrCreate));
  if (!group) return vxErrNodeMissing;
  group->setDirection(VXDataNode::kRead);
  if (serialise(group.get()) != vxErrNotSupported) return vxErrNone;

  // Fields that the stream does not set keep their defaults instead of values from before the
  // load.
  reset();
  // A missing block leaves the pointer alone; an empty one clears it.
  UInt8 absent = 0;
  UInt8* data = &absent;
  UInt32 size = 0;
  const VXStatus status = group->exchangeBytes(kBlockKey, &data, &size, 0, 0, nullptr);
  if (status < 0) {
    reset();
    return vxErrNodeMissing;
  }
  // The address of absent serves as a marker for a missing block. This test has to come before any
  // delete[], because the marker is a local variable and not heap memory.
  if (data == &absent) return loadLegacyRecord();
  if (!data || size == 0) {
    delete[] data;
    reset();
    return vxErrNodeMissing;
  }
  return readBinary(data, size);
}

VXStatus CVXFPreferences::loadLegacyRecord() {
  const UInt16 size = vxGetPrefsRecordSize(m_id, m_saved);
  // A size of 0 means there is no legacy record to take over.
  if (size == 0) {
    reset();
    return vxErrNodeMissing;
  }
  UInt8* data = new (std::nothrow) UInt8[size];
  if (!data) return reportFailure(kFile, 57, vxErrNoMemory);
  if (vxReadPrefsRecord(m_id, m_saved, data, Int16(size), 1) != vxErrNone) {
    delete[] data;
    reset();
    return vxErrNodeMissing;
  }
  return readBinary(data, size);
}

// Takes ownership of data, which must come from new[], and frees it on success and failure alike.
VXStatus CVXFPreferences::readBinary(UInt8* data, UInt32 size) {
  VXFStateStream read = vxfMakeStateStream(kStreamVersion, vxfStreamReadMemory, data, size);
  const VXStatus status = streamData(&read);
  delete[] data;
  // A stream that fails midway may have set some fields already, so all go back to the defaults.
  if (status < 0) reset();
  return status;
}
