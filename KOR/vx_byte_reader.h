// The one bounds-checked reader behind every parser of stored bytes:
// resources, databases, state streams, sounds. Multi-byte values are
// big-endian unless a name says otherwise. A read past the end returns 0,
// copies nothing and marks the reader failed; the failure is sticky, so a
// parser may read a whole record and check once.
#pragma once

#include "KOR/vx_types.h"

class VXByteReader {
 public:
  VXByteReader() = default;
  VXByteReader(const void* data, UInt32 size);

  UInt8 u8();
  UInt16 u16();
  UInt32 u32();
  Int8 i8() { return Int8(u8()); }
  Int16 i16() { return Int16(u16()); }
  Int32 i32() { return Int32(u32()); }
  UInt16 u16le();
  UInt32 u32le();

  // Copies size bytes; on a short read copies nothing and fails.
  bool bytes(void* dest, UInt32 size);
  // Points at the next size bytes without copying; null (and failed) when short.
  const UInt8* take(UInt32 size);
  bool skip(UInt32 size);
  // Moves to an absolute offset; an offset past the end fails.
  bool seek(UInt32 offset);
  // A zero-terminated text into dest (capacity bytes, always terminated);
  // fails when no terminator lies within the data. Texts longer than the
  // buffer are cut but fully consumed.
  bool cString(char* dest, UInt32 capacity);
  // A reader over the next size bytes, which this reader skips.
  VXByteReader sub(UInt32 size);

  UInt32 position() const { return m_pos; }
  UInt32 size() const { return m_size; }
  UInt32 remaining() const { return m_size - m_pos; }
  bool has(UInt32 size) const { return !m_failed && size <= m_size - m_pos; }
  bool ok() const { return !m_failed; }
  bool failed() const { return m_failed; }
  const UInt8* data() const { return m_data; }
  // vxErrStreamShort once any read fell short, else 0.
  VXStatus status() const { return m_failed ? VXStatus(vxErrStreamShort) : VXStatus(0); }
  void fail() { m_failed = true; }

 private:
  const UInt8* m_data = nullptr;
  UInt32 m_size = 0;
  UInt32 m_pos = 0;
  bool m_failed = false;
};
