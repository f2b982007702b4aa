// Word tables from a dictionary database (a resource database of type
// "DICT" and creator "VxED" in the application folder).
#pragma once

#include "VXF/vxf_dict_source.h"

class CVXFRsrcDatabase;

class CVXFDictSourceDatabase : public CVXFDictSource {
 public:
  explicit CVXFDictSourceDatabase(CVXFDict* dict);
  // Lets go of a held table and closes the database.
  ~CVXFDictSourceDatabase() override;

  // Opens the named database fully loaded; its status.
  VXStatus openDatabase(const char* name, UInt32 creator, UInt32 type);

  UInt8 open(UInt32 tag) override;
  const UInt8* getTable(UInt32 type, UInt16 length, UInt32* size) override;

 private:
  void releaseHeld();

  CVXFRsrcDatabase* m_database;
  UInt8 m_held = 0;
  UInt32 m_heldType = 0;
  UInt16 m_heldId = 0;
};
