/*
 * Forwards field reads and writes on a caller's buffer to the core database that fieldAccess
 * returns. The core is asked for on each call and not kept, so a change of core takes effect at
 * the next call. When there is none, writes and copies fail with vxErrFailed and leave the buffers
 * alone, while the value getters return 0.
 */
#include "VXF/vxf_core_field_database.h"

#include "KOR/vx_core_database.h"

// The core's buffer operations take their arguments in another order; the
// values pass through unchanged.

VXStatus CVXFCoreFieldDatabase::copyIn(UInt8* buffer, UInt32 offset, const UInt8* source, UInt16 count) {
  CVXCoreDatabase* c = fieldAccess();
  // The core wants source before offset. count is 16 bits wide, so one call covers at most 65535
  // bytes; writeBytes and readBytes take 32-bit counts.
  return c ? c->copyIn(buffer, source, offset, count) : VXStatus(vxErrFailed);
}

VXStatus CVXFCoreFieldDatabase::copyOut(const UInt8* buffer, UInt32 offset, UInt8* destination,
                                        UInt16 count) {
  CVXCoreDatabase* c = fieldAccess();
  return c ? c->copyOut(destination, buffer, offset, count) : VXStatus(vxErrFailed);
}

VXStatus CVXFCoreFieldDatabase::writeBytes(UInt8* buffer, UInt32 offset, const void* source,
                                           UInt32 count) {
  CVXCoreDatabase* c = fieldAccess();
  return c ? c->writeBytes(buffer, offset, source, count) : VXStatus(vxErrFailed);
}

VXStatus CVXFCoreFieldDatabase::readBytes(const UInt8* buffer, UInt32 offset, void* destination,
                                          UInt32 count) {
  CVXCoreDatabase* c = fieldAccess();
  // The destination moves to the front here, whereas writeBytes keeps its order, so the two calls
  // are not mirror images.
  return c ? c->readBytes(destination, buffer, offset, count) : VXStatus(vxErrFailed);
}

VXStatus CVXFCoreFieldDatabase::putU8(UInt8* buffer, UInt32 offset, UInt8 value) {
  CVXCoreDatabase* c = fieldAccess();
  return c ? c->putU8(buffer, offset, value) : VXStatus(vxErrFailed);
}

UInt8 CVXFCoreFieldDatabase::getU8(const UInt8* buffer, UInt32 offset) {
  CVXCoreDatabase* c = fieldAccess();
  // A 0 can be a stored zero or a missing core. Callers that must tell them apart can use
  // readBytes, which returns a status; the same holds for the wider getters below.
  return c ? c->getU8(buffer, offset) : 0;
}

VXStatus CVXFCoreFieldDatabase::putU16(UInt8* buffer, UInt32 offset, UInt16 value) {
  CVXCoreDatabase* c = fieldAccess();
  return c ? c->putU16(buffer, offset, value) : VXStatus(vxErrFailed);
}

UInt16 CVXFCoreFieldDatabase::getU16(const UInt8* buffer, UInt32 offset) {
  CVXCoreDatabase* c = fieldAccess();
  return c ? c->getU16(buffer, offset) : 0;
}

VXStatus CVXFCoreFieldDatabase::putU32(UInt8* buffer, UInt32 offset, UInt32 value) {
  CVXCoreDatabase* c = fieldAccess();
  return c ? c->putU32(buffer, offset, value) : VXStatus(vxErrFailed);
}

UInt32 CVXFCoreFieldDatabase::getU32(const UInt8* buffer, UInt32 offset) {
  CVXCoreDatabase* c = fieldAccess();
  return c ? c->getU32(buffer, offset) : 0;
}

VXStatus CVXFCoreFieldDatabase::putU64(UInt8* buffer, UInt32 offset, uint64_t value) {
  CVXCoreDatabase* c = fieldAccess();
  return c ? c->putU64(buffer, offset, value) : VXStatus(vxErrFailed);
}

uint64_t CVXFCoreFieldDatabase::getU64(const UInt8* buffer, UInt32 offset) {
  CVXCoreDatabase* c = fieldAccess();
  return c ? c->getU64(buffer, offset) : 0;
}
