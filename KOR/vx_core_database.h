// What every database object owns for the folder search and for big-endian
// field access on memory buffers.
#pragma once

#include <cstdint>

#include "KOR/vx_types.h"

class CVXCoreDatabase {
 public:
  virtual ~CVXCoreDatabase() = default;
  // The next ".pdb" file of the application folder whose header carries both
  // codes; outName (32 bytes) gets its name without the extension. 0, or -1
  // when no further file matches (the next call then starts a new search).
  virtual VXStatus findDatabase(UInt32 creator, UInt32 type, bool restart, char* outName) = 0;
  virtual VXStatus copyIn(UInt8* buffer, const UInt8* source, UInt32 offset, UInt16 count) = 0;
  virtual VXStatus copyOut(UInt8* dest, const UInt8* buffer, UInt32 offset, UInt16 count) = 0;
  virtual VXStatus writeBytes(UInt8* buffer, UInt32 offset, const void* source, UInt32 count) = 0;
  virtual VXStatus readBytes(void* dest, const UInt8* buffer, UInt32 offset, UInt32 count) = 0;
  virtual VXStatus putU8(UInt8* buffer, UInt32 offset, UInt8 value) = 0;
  virtual UInt8 getU8(const UInt8* buffer, UInt32 offset) = 0;
  virtual VXStatus putU16(UInt8* buffer, UInt32 offset, UInt16 value) = 0;
  virtual UInt16 getU16(const UInt8* buffer, UInt32 offset) = 0;
  virtual VXStatus putU32(UInt8* buffer, UInt32 offset, UInt32 value) = 0;
  virtual UInt32 getU32(const UInt8* buffer, UInt32 offset) = 0;
  virtual VXStatus putU64(UInt8* buffer, UInt32 offset, uint64_t value) = 0;
  virtual uint64_t getU64(const UInt8* buffer, UInt32 offset) = 0;
};
