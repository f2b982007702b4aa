// A record database the framework can own by value: it makes one core record
// database, forwards every operation to it and deletes it when destroyed.
// Statuses come back narrowed to 16 bits.
#pragma once

#include "VXF/vxf_core_field_database.h"

class CVXRecordDatabase;

class CVXFRecDatabase : public CVXFCoreFieldDatabase {
 public:
  CVXFRecDatabase();
  // Adopts a core database made elsewhere (tests hand in a recording one).
  explicit CVXFRecDatabase(CVXRecordDatabase* core);
  ~CVXFRecDatabase() override;
  CVXFRecDatabase(const CVXFRecDatabase&) = delete;
  CVXFRecDatabase& operator=(const CVXFRecDatabase&) = delete;

  VXStatus findDatabase(UInt32 creator, UInt32 type, bool restart, char* outName);
  VXStatus create(const char* name, UInt32 creator, UInt32 type);
  VXStatus open(const char* name, UInt32 creator, UInt32 type, bool anyName);
  VXStatus close();
  VXStatus save();
  VXStatus remove();
  UInt16 numRecords();
  UInt8* recordData(UInt16 index);
  UInt16 recordSize(UInt16 index);
  UInt8* newRecord(UInt32 size, UInt16* index);
  VXStatus releaseRecord(UInt16 index);

  CVXRecordDatabase* coreDatabase() const { return m_database; }

 protected:
  CVXCoreDatabase* fieldAccess() const override;

 private:
  CVXRecordDatabase* m_database;
};
