// A Palm record database: an ordered list of records, each a block of bytes
// with an attribute byte, read from and written to one ".pdb" file.
#pragma once

#include "KOR/vx_types.h"

class CVXCoreDatabase;

class CVXRecordDatabase {
 public:
  virtual ~CVXRecordDatabase() = default;
  virtual VXStatus create(const char* name, UInt32 creator, UInt32 type) = 0;
  virtual VXStatus open(const char* name, UInt32 creator, UInt32 type, bool anyName) = 0;
  virtual VXStatus save() = 0;
  virtual VXStatus close() = 0;
  virtual VXStatus remove() = 0;
  virtual UInt16 numRecords() = 0;
  virtual UInt8* recordData(UInt16 index) = 0;
  // The low 16 bits of the record's size; 0 past the end.
  virtual UInt16 recordSize(UInt16 index) = 0;
  // A new last record of size bytes with attribute 0 (its contents zero);
  // *index gets its index. Null when it cannot be added.
  virtual UInt8* newRecord(UInt32 size, UInt16* index) = 0;
  virtual VXStatus releaseRecord(UInt16 index) = 0;

  virtual CVXCoreDatabase* core() = 0;
};

CVXRecordDatabase* vxNewRecordDatabase();
