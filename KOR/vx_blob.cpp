/*
 * Answers whether a screen point falls on a set bit of a sprite's hit mask. A query by blob id
 * looks up the blob, moves the point into the blob's box and reads one bit there.
 */
#include "KOR/vx_blob.h"

#include "KOR/vx_graphics.h"
#include "KOR/vx_platform.h"

VXBlob::~VXBlob() = default;

UInt32 vxHitMaskWords(UInt32 width, UInt32 height) { return (width * height + 15) / 16; }

UInt32 VXBlob::hitTest(Int32 x, Int32 y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
  // Rows follow each other without padding. With width 10, pixel (3, 2) is bit 23: byte 2, the
  // high byte of word 1, bit 7.
  const UInt32 bit = UInt32(x) + UInt32(m_width) * UInt32(y);
  const UInt32 byteIndex = bit / 8;
  if (byteIndex / 2 >= m_hitMask.size()) return 0;
  // The words are kept as stored: byte 2k is the high byte of word k.
  const UInt16 word = m_hitMask[byteIndex / 2];
  const UInt8 byte = (byteIndex % 2 == 0) ? UInt8(word >> 8) : UInt8(word & 0xFF);
  return (byte >> (bit % 8)) & 1u;
}

UInt32 VXBlob::hitTestAt(Int32 x0, Int32 y0, Int32 px, Int16 py) const {
  if (!m_valid || gVXColourDepth != 32) return 0;
  if (px < x0 || px >= x0 + m_width || py < y0 || py >= y0 + m_height) return 0;
  return hitTest(px - x0, py - y0);
}

UInt32 vxHitTestBlob(Int32 blobId, Int32 x0, Int32 y0, Int32 px, Int16 py) {
  // The range is checked before narrowing, or id 65536 would wrap to blob 0.
  if (blobId < -32768 || blobId > 32767) return 0;
  const VXBlob* blob = vxGetBlob(Int16(blobId));
  return blob ? blob->hitTestAt(x0, y0, px, py) : 0;
}
