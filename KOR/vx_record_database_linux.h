// The record database for ".pdb" files on disk.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "KOR/vx_core_database_linux.h"
#include "KOR/vx_palm_format.h"
#include "KOR/vx_record_database.h"

// Declares a record database that holds its records in memory as separately owned blocks in a
// vector, where a record's position is its index. A record can be moved but not copied, because it
// owns its block alone. The path, the parsed header and the open flag sit beside the records.
struct VXDatabaseRecord {
  UInt8 attribute = 0;
  UInt8 uniqueId[3] = {0, 0, 0};  // always 0
  UInt32 size = 0;
  std::unique_ptr<UInt8[]> data;  // owned, size bytes
};

class CVXRecordDatabaseLinux : public CVXRecordDatabase {
 public:
  CVXRecordDatabaseLinux();
  ~CVXRecordDatabaseLinux() override;

  VXStatus create(const char* name, UInt32 creator, UInt32 type) override;
  VXStatus open(const char* name, UInt32 creator, UInt32 type, bool anyName) override;
  VXStatus save() override;
  VXStatus close() override;
  VXStatus remove() override;
  // Exact up to 65535 records, the most a 16-bit count can express.
  UInt16 numRecords() override { return UInt16(m_records.size()); }
  UInt8* recordData(UInt16 index) override;
  UInt16 recordSize(UInt16 index) override;
  UInt8* newRecord(UInt32 size, UInt16* index) override;
  VXStatus releaseRecord(UInt16) override { return vxErrNone; }
  // Borrowed pointer; the core is freed with this object.
  CVXCoreDatabase* core() override { return m_core.get(); }

  const VXPalmHeader& header() const { return m_header; }

 private:
  VXStatus readRecords(FILE* f);

  std::unique_ptr<CVXCoreDatabaseLinux> m_core;
  UInt8 m_isOpen = 0;
  std::string m_path;
  VXPalmHeader m_header;
  std::vector<VXDatabaseRecord> m_records;
};
