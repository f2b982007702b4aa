// A resource database the framework can own by value: it makes one core
// resource database, forwards every operation to it and deletes it when
// destroyed. Statuses come back narrowed to 16 bits.
#pragma once

#include "VXF/vxf_core_field_database.h"

class CVXResourceDatabase;

class CVXFRsrcDatabase : public CVXFCoreFieldDatabase {
 public:
  CVXFRsrcDatabase();
  // Adopts a core database made elsewhere (tests hand in a recording one).
  explicit CVXFRsrcDatabase(CVXResourceDatabase* core);
  ~CVXFRsrcDatabase() override;
  CVXFRsrcDatabase(const CVXFRsrcDatabase&) = delete;
  CVXFRsrcDatabase& operator=(const CVXFRsrcDatabase&) = delete;

  // The next database of the application folder with both codes; outName
  // (32 bytes) gets its name. -1 when no further one matches.
  VXStatus findDatabase(UInt32 creator, UInt32 type, bool restart, char* outName);
  VXStatus create(const char* name, UInt32 creator, UInt32 type);
  // The flags come in this order here and go to the core lazy first.
  VXStatus open(const char* name, UInt32 creator, UInt32 type, bool anyName, bool lazy);
  VXStatus close();
  VXStatus save();
  VXStatus remove();
  VXStatus addResource(UInt32 type, UInt16 id, UInt32 size, const void* data);
  VXStatus resizeResource(UInt32 type, UInt16 id, UInt32 size);
  VXStatus removeResource(UInt32 type, UInt16 id);
  const UInt8* getResource(UInt32 type, UInt16 id);
  UInt32 resourceSize(UInt32 type, UInt16 id);
  VXStatus releaseResource(UInt32 type, UInt16 id);

  CVXResourceDatabase* coreDatabase() const { return m_database; }

 protected:
  CVXCoreDatabase* fieldAccess() const override;

 private:
  CVXResourceDatabase* m_database;
};
