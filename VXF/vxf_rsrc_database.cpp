/*
 * Passes each call on to one core resource database that the object owns from construction to
 * destruction. The core pointer may be null, so every forward tests it: operations then give
 * vxErrFailed, and lookups give null or 0. The database search takes a different path, through the
 * plain core database that fieldAccess also supplies to the base class.
 */
#include "VXF/vxf_rsrc_database.h"

#include "KOR/vx_core_database.h"
#include "KOR/vx_resource_database.h"

CVXFRsrcDatabase::CVXFRsrcDatabase() : m_database(vxNewResourceDatabase()) {}

// The destructor deletes core, so the caller must not delete it or hand it to a second wrapper.
CVXFRsrcDatabase::CVXFRsrcDatabase(CVXResourceDatabase* core) : m_database(core) {}

CVXFRsrcDatabase::~CVXFRsrcDatabase() {
  delete m_database;
  m_database = nullptr;
}

CVXCoreDatabase* CVXFRsrcDatabase::fieldAccess() const { return m_database ? m_database->core() : nullptr; }

VXStatus CVXFRsrcDatabase::findDatabase(UInt32 creator, UInt32 type, bool restart, char* outName) {
  CVXCoreDatabase* c = fieldAccess();
  return c ? c->findDatabase(creator, type, restart, outName) : VXStatus(vxErrFailed);
}

VXStatus CVXFRsrcDatabase::create(const char* name, UInt32 creator, UInt32 type) {
  return m_database ? m_database->create(name, creator, type) : VXStatus(vxErrFailed);
}

VXStatus CVXFRsrcDatabase::open(const char* name, UInt32 creator, UInt32 type, bool anyName, bool lazy) {
  // Both flags are bools, so passing them on in the wrong order would still compile: anyName true
  // and lazy false must arrive as false, true.
  return m_database ? m_database->open(name, creator, type, lazy, anyName) : VXStatus(vxErrFailed);
}

VXStatus CVXFRsrcDatabase::close() { return m_database ? m_database->close() : VXStatus(vxErrFailed); }

VXStatus CVXFRsrcDatabase::save() { return m_database ? m_database->save() : VXStatus(vxErrFailed); }

VXStatus CVXFRsrcDatabase::remove() { return m_database ? m_database->remove() : VXStatus(vxErrFailed); }

VXStatus CVXFRsrcDatabase::addResource(UInt32 type, UInt16 id, UInt32 size, const void* data) {
  return m_database ? m_database->addResource(type, id, size, data) : VXStatus(vxErrFailed);
}

VXStatus CVXFRsrcDatabase::resizeResource(UInt32 type, UInt16 id, UInt32 size) {
  return m_database ? m_database->resizeResource(type, id, size) : VXStatus(vxErrFailed);
}

VXStatus CVXFRsrcDatabase::removeResource(UInt32 type, UInt16 id) {
  return m_database ? m_database->removeResource(type, id) : VXStatus(vxErrFailed);
}

const UInt8* CVXFRsrcDatabase::getResource(UInt32 type, UInt16 id) {
  return m_database ? m_database->getResource(type, id) : nullptr;
}

UInt32 CVXFRsrcDatabase::resourceSize(UInt32 type, UInt16 id) {
  // 0 is also the answer without a core database, so it does not prove that the resource exists.
  return m_database ? m_database->resourceSize(type, id) : 0;
}

VXStatus CVXFRsrcDatabase::releaseResource(UInt32 type, UInt16 id) {
  return m_database ? m_database->releaseResource(type, id) : VXStatus(vxErrFailed);
}
