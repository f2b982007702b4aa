// The writing twin of VXByteReader: appends big-endian values to a growing
// buffer. Used by every writer of stored bytes (databases, state streams,
// resource formats in the resource compiler).
#pragma once

#include <vector>

#include "KOR/vx_types.h"

class VXByteWriter {
 public:
  void u8(UInt8 v) { m_data.push_back(v); }
  void u16(UInt16 v);
  void u32(UInt32 v);
  void i16(Int16 v) { u16(UInt16(v)); }
  void i32(Int32 v) { u32(UInt32(v)); }
  void u16le(UInt16 v);
  void u32le(UInt32 v);
  void bytes(const void* data, UInt32 size);
  // The text and its terminating zero.
  void cString(const char* text);
  void zeros(UInt32 count) { m_data.insert(m_data.end(), count, 0); }
  // Overwrites already written bytes (length fields known only later).
  void patchU16(UInt32 offset, UInt16 v);
  void patchU32(UInt32 offset, UInt32 v);

  UInt32 size() const { return UInt32(m_data.size()); }
  const std::vector<UInt8>& data() const { return m_data; }
  std::vector<UInt8>& data() { return m_data; }
  std::vector<UInt8> take() { return std::move(m_data); }

 private:
  std::vector<UInt8> m_data;
};
