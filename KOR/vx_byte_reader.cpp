/*
 * Reads numbers, texts and raw blocks from a byte range through a moving position. The reads of
 * numbers and blocks go through take, which checks the bounds, advances and hands out a pointer
 * into the caller's data, so those data must outlive the reader and such pointers. After a failure
 * the position stays where it was.
 */
#include "KOR/vx_byte_reader.h"

#include <cstring>

VXByteReader::VXByteReader(const void* data, UInt32 size)
    : m_data(static_cast<const UInt8*>(data)), m_size(data ? size : 0) {}

const UInt8* VXByteReader::take(UInt32 size) {
  // The size is compared with what remains, not added to the position, so a huge size cannot wrap
  // around and pass.
  if (!has(size)) {
    m_failed = true;
    return nullptr;
  }
  const UInt8* p = m_data + m_pos;
  m_pos += size;
  return p;
}

UInt8 VXByteReader::u8() {
  const UInt8* p = take(1);
  return p ? p[0] : 0;
}

UInt16 VXByteReader::u16() {
  const UInt8* p = take(2);
  return p ? UInt16((p[0] << 8) | p[1]) : 0;
}

UInt32 VXByteReader::u32() {
  const UInt8* p = take(4);
  return p ? (UInt32(p[0]) << 24) | (UInt32(p[1]) << 16) | (UInt32(p[2]) << 8) | p[3] : 0;
}

UInt16 VXByteReader::u16le() {
  const UInt8* p = take(2);
  return p ? UInt16(p[0] | (p[1] << 8)) : 0;
}

UInt32 VXByteReader::u32le() {
  const UInt8* p = take(4);
  return p ? UInt32(p[0]) | (UInt32(p[1]) << 8) | (UInt32(p[2]) << 16) | (UInt32(p[3]) << 24) : 0;
}

bool VXByteReader::bytes(void* dest, UInt32 size) {
  const UInt8* p = take(size);
  if (!p) return false;
  if (size) std::memcpy(dest, p, size);
  return true;
}

bool VXByteReader::skip(UInt32 size) { return take(size) != nullptr; }

bool VXByteReader::seek(UInt32 offset) {
  // An offset equal to the size is allowed and leaves nothing to read.
  if (m_failed || offset > m_size) {
    m_failed = true;
    return false;
  }
  m_pos = offset;
  return true;
}

bool VXByteReader::cString(char* dest, UInt32 capacity) {
  if (capacity) dest[0] = 0;
  if (m_failed) return false;
  const void* end = std::memchr(m_data + m_pos, 0, m_size - m_pos);
  if (!end) {
    m_failed = true;
    return false;
  }
  UInt32 length = UInt32(static_cast<const UInt8*>(end) - (m_data + m_pos));
  if (capacity) {
    // One byte is kept for the terminator: "hello" with capacity 4 gives "hel", while the position
    // still moves on by 6.
    UInt32 n = length < capacity - 1 ? length : capacity - 1;
    std::memcpy(dest, m_data + m_pos, n);
    dest[n] = 0;
  }
  m_pos += length + 1;
  return true;
}

VXByteReader VXByteReader::sub(UInt32 size) {
  const UInt8* p = take(size);
  VXByteReader r(p, p ? size : 0);
  // The failure is passed on, so a parser that checks only the sub-reader sees it too.
  if (!p) r.m_failed = true;
  return r;
}
