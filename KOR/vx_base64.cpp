/*
 * Turns each three bytes into four characters by packing them into a 24-bit group and cutting that
 * into 6-bit alphabet indices.
 */
#include "KOR/vx_base64.h"

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

std::string vxBase64Encode(const UInt8* data, Int32 length) {
  std::string out;
  if (!data || length <= 0) return out;
  out.reserve(size_t(length + 2) / 3 * 4);
  for (Int32 i = 0; i < length; i += 3) {
    const Int32 left = length - i;
    // Absent bytes count as zero: 4D 61 gives the group 0x4D6100, indices 19, 22 and 4, and so
    // "TWE=".
    const UInt32 group = (UInt32(data[i]) << 16) | (left > 1 ? UInt32(data[i + 1]) << 8 : 0) |
                         (left > 2 ? UInt32(data[i + 2]) : 0);
    out.push_back(kAlphabet[(group >> 18) & 63]);
    out.push_back(kAlphabet[(group >> 12) & 63]);
    out.push_back(left > 1 ? kAlphabet[(group >> 6) & 63] : '=');
    out.push_back(left > 2 ? kAlphabet[group & 63] : '=');
  }
  return out;
}
