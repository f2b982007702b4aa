// The framework's view of a database: the core's big-endian field accessors
// on record and resource contents, so code holding one can read and write
// either kind without knowing which it has.
#pragma once

#include <cstdint>

#include "KOR/vx_types.h"

class CVXFDatabase {
 public:
  virtual VXStatus copyIn(UInt8* buffer, UInt32 offset, const UInt8* source, UInt16 count) = 0;
  virtual VXStatus copyOut(const UInt8* buffer, UInt32 offset, UInt8* destination, UInt16 count) = 0;
  virtual VXStatus writeBytes(UInt8* buffer, UInt32 offset, const void* source, UInt32 count) = 0;
  virtual VXStatus readBytes(const UInt8* buffer, UInt32 offset, void* destination, UInt32 count) = 0;
  virtual VXStatus putU8(UInt8* buffer, UInt32 offset, UInt8 value) = 0;
  virtual UInt8 getU8(const UInt8* buffer, UInt32 offset) = 0;
  virtual VXStatus putU16(UInt8* buffer, UInt32 offset, UInt16 value) = 0;
  virtual UInt16 getU16(const UInt8* buffer, UInt32 offset) = 0;
  virtual VXStatus putU32(UInt8* buffer, UInt32 offset, UInt32 value) = 0;
  virtual UInt32 getU32(const UInt8* buffer, UInt32 offset) = 0;
  virtual VXStatus putU64(UInt8* buffer, UInt32 offset, uint64_t value) = 0;
  virtual uint64_t getU64(const UInt8* buffer, UInt32 offset) = 0;
  virtual ~CVXFDatabase() = default;
};
