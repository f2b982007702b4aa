// The base of an application's preferences: one object per preferences
// record, identified by an id and a saved/unsaved flag, kept in the settings
// tree under VXF/prefs/<SA|UN>_<id in hex>. A derived class saves its fields
// through serialise; one that does not is kept as a binary state stream in
// the byte block "DataStream", and on loading can also take its state over
// from a record of the legacy preferences database.
#pragma once

#include "VXF/vxf_object.h"

class VXDataNode;

class CVXFPreferences : public CVXFObject {
 public:
  CVXFPreferences(CVXFObject* parent, UInt16 id, UInt8 saved);
  ~CVXFPreferences() override;

  // The object's binary form; the base has none.
  virtual VXStatus streamData(VXFStateStream* stream);
  // Back to the defaults.
  virtual VXStatus reset();

  // 0, or vxErrNodeMissing when the groups cannot be made or the binary form
  // is empty, vxErrNoMemory, or the writing pass's failure.
  VXStatus save();
  // 0; vxErrNodeMissing when nothing usable is stored (a first run); the
  // stream's failure when stored bytes do not read. The object is back at its
  // defaults whenever a stored binary form could not be used.
  VXStatus load();

  UInt16 id() const { return m_id; }
  UInt8 saved() const { return m_saved; }
  // The record's group name, "SA_1a" or "UN_1a"; buffer holds 16 bytes.
  void groupName(char* buffer) const;

 protected:
  UInt8 m_saved;
  UInt16 m_id;

 private:
  // The "prefs" group of the settings tree, opened or made; null without.
  VXDataNode* openPrefsGroup();
  VXStatus loadLegacyRecord();
  VXStatus readBinary(UInt8* data, UInt32 size);
};
