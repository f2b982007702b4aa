// The framework's binary, versioned, big-endian form of object state. One
// stream operation of an object measures, writes or reads its fields by the
// stream's mode; a field is only touched when the stream's version is at
// least the version that introduced it. A plain record the caller fills on
// its stack; it owns nothing.
#pragma once

#include "KOR/vx_types.h"

class CVXFDatabase;

enum : UInt32 {
  vxfStreamMeasure = 0,
  vxfStreamReadDatabase = 1,
  vxfStreamWriteDatabase = 2,
  vxfStreamReadMemory = 3,
  vxfStreamWriteMemory = 4,
};

struct VXFStateStream {
  UInt16 m_version;
  UInt32 m_mode;        // any value other than 1 to 4 measures
  UInt8* m_data;        // the memory buffer, or the database item's data
  UInt32 m_length;      // bytes available in m_data
  UInt32 m_position;    // next byte; after a measuring pass, the size
  UInt32 m_checkpoint;  // a position saved by a reader that may retry
  CVXFDatabase* m_database;

  // Every field operation: vxErrStreamVersion when m_version is below
  // minVersion (nothing changes), vxErrStreamShort when an item does not fit
  // in m_length from m_position.
  VXStatus fieldU8(UInt8* values, UInt16 count, UInt16 minVersion);
  VXStatus fieldU16(UInt16* values, UInt16 count, UInt16 minVersion);
  VXStatus fieldU32(UInt32* values, UInt16 count, UInt16 minVersion);
  // length bytes without a terminator or length of their own.
  VXStatus fieldString(UInt16 length, char* buffer, UInt16 minVersion);
  // length characters as one big-endian UInt16 each, high byte 0.
  VXStatus fieldString16(UInt16 length, char* buffer, UInt16 minVersion);

 private:
  template <UInt32 kSize, typename T>
  VXStatus fieldValues(T* values, UInt16 count, UInt16 minVersion);
  template <UInt32 kSize>
  VXStatus fieldUnits(UInt16 length, char* buffer, UInt16 minVersion);
  bool fits(UInt32 size) const;
  bool usesBuffer() const;
};

// A stream over a memory buffer or nothing (measuring), every other field 0.
VXFStateStream vxfMakeStateStream(UInt16 version, UInt32 mode, UInt8* data, UInt32 length);
