/*
 * Forwards record operations to one core record database, which it owns from construction to
 * destruction. Each call first checks that the core exists; without one, statuses come back as
 * vxErrFailed, counts and sizes as 0 and pointers as null, so callers need no check of their own.
 */
#include "VXF/vxf_rec_database.h"

#include "KOR/vx_core_database.h"
#include "KOR/vx_record_database.h"

CVXFRecDatabase::CVXFRecDatabase() : m_database(vxNewRecordDatabase()) {}

// Ownership passes to this object: the destructor deletes core, so the caller must not.
CVXFRecDatabase::CVXFRecDatabase(CVXRecordDatabase* core) : m_database(core) {}

CVXFRecDatabase::~CVXFRecDatabase() {
  delete m_database;
  m_database = nullptr;
}

CVXCoreDatabase* CVXFRecDatabase::fieldAccess() const { return m_database ? m_database->core() : nullptr; }

VXStatus CVXFRecDatabase::findDatabase(UInt32 creator, UInt32 type, bool restart, char* outName) {
  CVXCoreDatabase* c = fieldAccess();
  // The search goes through the field-level core that fieldAccess returns, not through the record
  // database itself.
  return c ? c->findDatabase(creator, type, restart, outName) : VXStatus(vxErrFailed);
}

VXStatus CVXFRecDatabase::create(const char* name, UInt32 creator, UInt32 type) {
  return m_database ? m_database->create(name, creator, type) : VXStatus(vxErrFailed);
}

VXStatus CVXFRecDatabase::open(const char* name, UInt32 creator, UInt32 type, bool anyName) {
  return m_database ? m_database->open(name, creator, type, anyName) : VXStatus(vxErrFailed);
}

VXStatus CVXFRecDatabase::close() { return m_database ? m_database->close() : VXStatus(vxErrFailed); }

VXStatus CVXFRecDatabase::save() { return m_database ? m_database->save() : VXStatus(vxErrFailed); }

VXStatus CVXFRecDatabase::remove() { return m_database ? m_database->remove() : VXStatus(vxErrFailed); }

// A missing core looks the same as an empty database here, so a loop over the records simply does
// not run.
UInt16 CVXFRecDatabase::numRecords() { return m_database ? m_database->numRecords() : 0; }

UInt8* CVXFRecDatabase::recordData(UInt16 index) {
  return m_database ? m_database->recordData(index) : nullptr;
}

UInt16 CVXFRecDatabase::recordSize(UInt16 index) {
  return m_database ? m_database->recordSize(index) : 0;
}

// Without a core, index is left unwritten, so test the returned pointer before using it.
UInt8* CVXFRecDatabase::newRecord(UInt32 size, UInt16* index) {
  return m_database ? m_database->newRecord(size, index) : nullptr;
}

VXStatus CVXFRecDatabase::releaseRecord(UInt16 index) {
  return m_database ? m_database->releaseRecord(index) : VXStatus(vxErrFailed);
}
