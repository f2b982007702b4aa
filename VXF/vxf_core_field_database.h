// The field accessors both framework database wrappers share: each is
// forwarded unchanged to the field-access object of the core database the
// wrapper owns.
#pragma once

#include "VXF/vxf_database.h"

class CVXCoreDatabase;

class CVXFCoreFieldDatabase : public CVXFDatabase {
 public:
  VXStatus copyIn(UInt8* buffer, UInt32 offset, const UInt8* source, UInt16 count) override;
  VXStatus copyOut(const UInt8* buffer, UInt32 offset, UInt8* destination, UInt16 count) override;
  VXStatus writeBytes(UInt8* buffer, UInt32 offset, const void* source, UInt32 count) override;
  VXStatus readBytes(const UInt8* buffer, UInt32 offset, void* destination, UInt32 count) override;
  VXStatus putU8(UInt8* buffer, UInt32 offset, UInt8 value) override;
  UInt8 getU8(const UInt8* buffer, UInt32 offset) override;
  VXStatus putU16(UInt8* buffer, UInt32 offset, UInt16 value) override;
  UInt16 getU16(const UInt8* buffer, UInt32 offset) override;
  VXStatus putU32(UInt8* buffer, UInt32 offset, UInt32 value) override;
  UInt32 getU32(const UInt8* buffer, UInt32 offset) override;
  VXStatus putU64(UInt8* buffer, UInt32 offset, uint64_t value) override;
  uint64_t getU64(const UInt8* buffer, UInt32 offset) override;

 protected:
  // The owned core database's field-access object; null without one.
  virtual CVXCoreDatabase* fieldAccess() const = 0;
};
