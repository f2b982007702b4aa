/*
 * Lends out word tables from a resource database it owns, holding one resource at a time.
 * openDatabase has to succeed before open or getTable can find anything. The held table's type and
 * id are remembered so that the next getTable or the destructor can release it.
 */
#include "VXF/vxf_dict_source_database.h"

#include <new>

#include "VXF/vxf_rsrc_database.h"

CVXFDictSourceDatabase::CVXFDictSourceDatabase(CVXFDict* dict)
    : CVXFDictSource(dict), m_database(new (std::nothrow) CVXFRsrcDatabase()) {}

CVXFDictSourceDatabase::~CVXFDictSourceDatabase() {
  // The held table goes back before the database that lent it is closed.
  releaseHeld();
  if (m_database) m_database->close();
  delete m_database;
}

VXStatus CVXFDictSourceDatabase::openDatabase(const char* name, UInt32 creator, UInt32 type) {
  if (!m_database) return vxErrNoMemory;
  return m_database->open(name, creator, type, false, false);
}

UInt8 CVXFDictSourceDatabase::open(UInt32 tag) {
  if (!m_database) return 0;
  const UInt32 marker = markerType(tag);
  if (!m_database->getResource(marker, 0)) return 0;
  m_database->releaseResource(marker, 0);
  return 1;
}

void CVXFDictSourceDatabase::releaseHeld() {
  if (m_held && m_database) m_database->releaseResource(m_heldType, m_heldId);
  m_held = 0;
}

const UInt8* CVXFDictSourceDatabase::getTable(UInt32 type, UInt16 length, UInt32* size) {
  releaseHeld();
  if (size) *size = 0;
  if (!m_database) return nullptr;
  const UInt8* data = m_database->getResource(type, length);
  if (!data) return nullptr;
  // Recorded only after a successful lookup, so a failed one leaves nothing to release.
  m_held = 1;
  m_heldType = type;
  m_heldId = length;
  // Word tables are stored plain (no type ends in 'z'), so the stored size
  // is the size of the bytes.
  if (size) *size = m_database->resourceSize(type, length);
  return data;
}
