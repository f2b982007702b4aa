/*
 * Appends values to a growing byte buffer, high byte first unless the name ends in "le", and can
 * overwrite numbers already written once their value is known.
 */
#include "KOR/vx_byte_writer.h"

#include <cstring>

void VXByteWriter::u16(UInt16 v) {
  m_data.push_back(UInt8(v >> 8));
  m_data.push_back(UInt8(v));
}

void VXByteWriter::u32(UInt32 v) {
  u16(UInt16(v >> 16));
  u16(UInt16(v));
}

void VXByteWriter::u16le(UInt16 v) {
  m_data.push_back(UInt8(v));
  m_data.push_back(UInt8(v >> 8));
}

void VXByteWriter::u32le(UInt32 v) {
  u16le(UInt16(v));
  u16le(UInt16(v >> 16));
}

void VXByteWriter::bytes(const void* data, UInt32 size) {
  const UInt8* p = static_cast<const UInt8*>(data);
  if (size) m_data.insert(m_data.end(), p, p + size);
}

// The terminating zero is written too, as VXByteReader::cString needs it to find the end.
void VXByteWriter::cString(const char* text) { bytes(text, UInt32(std::strlen(text)) + 1); }

void VXByteWriter::patchU16(UInt32 offset, UInt16 v) {
  // Patching never extends the buffer; the bytes must have been written before.
  if (offset + 2 > m_data.size()) return;
  m_data[offset] = UInt8(v >> 8);
  m_data[offset + 1] = UInt8(v);
}

void VXByteWriter::patchU32(UInt32 offset, UInt32 v) {
  patchU16(offset, UInt16(v >> 16));
  patchU16(offset + 2, UInt16(v));
}
