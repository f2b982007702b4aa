/*
 * Moves an object's fields between variables and big-endian bytes, or only counts the bytes. The
 * public field functions choose a unit of 1, 2 or 4 bytes and call fieldValues for numbers or
 * fieldUnits for characters; these check the version, ask fits before each item and then act by
 * mode. m_position is the state that ties the calls together. The data carries no field tags, so
 * reading must name the same fields in the same order as writing did.
 */
#include "VXF/vxf_state_stream.h"

#include "VXF/vxf_database.h"

namespace {

// One value of kSize bytes at data + position, big-endian.
template <UInt32 kSize>
UInt32 readBigEndian(const UInt8* p) {
  UInt32 v = 0;
  // Bytes 0x12 0x34 with kSize 2 give 0x12, then 0x1200 | 0x34 = 0x1234, whatever the machine's
  // own byte order.
  for (UInt32 i = 0; i < kSize; ++i) v = (v << 8) | p[i];
  return v;
}

template <UInt32 kSize>
void writeBigEndian(UInt8* p, UInt32 v) {
  for (UInt32 i = 0; i < kSize; ++i) p[i] = UInt8(v >> (8 * (kSize - 1 - i)));
}

template <UInt32 kSize>
UInt32 getThrough(CVXFDatabase* db, const UInt8* data, UInt32 offset) {
  if (kSize == 1) return db->getU8(data, offset);
  if (kSize == 2) return db->getU16(data, offset);
  return db->getU32(data, offset);
}

template <UInt32 kSize>
VXStatus putThrough(CVXFDatabase* db, UInt8* data, UInt32 offset, UInt32 v) {
  if (kSize == 1) return db->putU8(data, offset, UInt8(v));
  if (kSize == 2) return db->putU16(data, offset, UInt16(v));
  return db->putU32(data, offset, v);
}

}  // namespace

VXFStateStream vxfMakeStateStream(UInt16 version, UInt32 mode, UInt8* data, UInt32 length) {
  // The database pointer starts null, so a caller using a database mode must set m_database before
  // the first field, or fits refuses each item.
  return VXFStateStream{version, mode, data, length, 0, 0, nullptr};
}

// Relies on the four buffer modes having consecutive values from 1 to 4.
bool VXFStateStream::usesBuffer() const { return m_mode >= vxfStreamReadDatabase && m_mode <= vxfStreamWriteMemory; }

bool VXFStateStream::fits(UInt32 size) const {
  // Measuring has no buffer to run out of; the other modes need the bytes
  // (and a buffer, or the database that reaches it).
  if (!usesBuffer()) return true;
  if (!m_data) return false;
  if ((m_mode == vxfStreamReadDatabase || m_mode == vxfStreamWriteDatabase) && !m_database) return false;
  // Subtracting after the first test avoids the wrap that m_position + size could have near the
  // 32-bit limit.
  return m_position <= m_length && size <= m_length - m_position;
}

template <UInt32 kSize, typename T>
VXStatus VXFStateStream::fieldValues(T* values, UInt16 count, UInt16 minVersion) {
  if (m_version < minVersion) return vxErrStreamVersion;
  VXStatus status = vxErrNone;
  for (UInt16 i = 0; i < count; ++i) {
    // Items before the short one stay done: three UInt16 values with 5 bytes left handle two,
    // advance the position by 4 and then return.
    if (!fits(kSize)) return vxErrStreamShort;
    switch (m_mode) {
      case vxfStreamReadDatabase:
        values[i] = T(getThrough<kSize>(m_database, m_data, m_position));
        break;
      case vxfStreamWriteDatabase:
        status = putThrough<kSize>(m_database, m_data, m_position, values[i]);
        break;
      case vxfStreamReadMemory:
        values[i] = T(readBigEndian<kSize>(m_data + m_position));
        break;
      case vxfStreamWriteMemory:
        writeBigEndian<kSize>(m_data + m_position, values[i]);
        break;
      default:
        break;
    }
    m_position += kSize;
  }
  return status;
}

VXStatus VXFStateStream::fieldU8(UInt8* values, UInt16 count, UInt16 minVersion) {
  return fieldValues<1>(values, count, minVersion);
}

VXStatus VXFStateStream::fieldU16(UInt16* values, UInt16 count, UInt16 minVersion) {
  return fieldValues<2>(values, count, minVersion);
}

VXStatus VXFStateStream::fieldU32(UInt32* values, UInt16 count, UInt16 minVersion) {
  return fieldValues<4>(values, count, minVersion);
}

template <UInt32 kSize>
VXStatus VXFStateStream::fieldUnits(UInt16 length, char* buffer, UInt16 minVersion) {
  if (m_version < minVersion) return vxErrStreamVersion;
  if (length == 0) return vxErrNone;
  VXStatus status = vxErrNone;
  const UInt32 start = m_position;
  for (UInt16 i = 0; i < length; ++i) {
    m_position = start + UInt32(i) * kSize;
    if (!fits(kSize)) {
      // With 4 bytes left, a fieldString of 10 handles 4 characters and stops, yet the position
      // ends 10 further on. It is then beyond m_length, so later items are refused too.
      status = vxErrStreamShort;
      break;
    }
    switch (m_mode) {
      case vxfStreamReadDatabase:
        buffer[i] = char(getThrough<kSize>(m_database, m_data, m_position));
        break;
      case vxfStreamWriteDatabase:
        status = putThrough<kSize>(m_database, m_data, m_position, UInt8(buffer[i]));
        break;
      case vxfStreamReadMemory:
        buffer[i] = char(readBigEndian<kSize>(m_data + m_position));
        break;
      case vxfStreamWriteMemory:
        // The cast keeps the high byte 0 where char is signed: 0xE9 would otherwise widen to
        // 0xFFFFFFE9 and be written as 0xFFE9.
        writeBigEndian<kSize>(m_data + m_position, UInt8(buffer[i]));
        break;
      default:
        break;
    }
  }
  // The position moves past the whole string even when it did not fit.
  m_position = start + UInt32(length) * kSize;
  return status;
}

VXStatus VXFStateStream::fieldString(UInt16 length, char* buffer, UInt16 minVersion) {
  return fieldUnits<1>(length, buffer, minVersion);
}

VXStatus VXFStateStream::fieldString16(UInt16 length, char* buffer, UInt16 minVersion) {
  return fieldUnits<2>(length, buffer, minVersion);
}
