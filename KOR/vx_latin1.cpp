/*
 * Converts Latin-1 to UTF-8 and back, the text functions going character by character up to the
 * zero byte. A null text gives an empty string.
 */
#include "KOR/vx_latin1.h"

#include <new>

UInt8 vxUtf8ToLatin1(const UInt8* bytes, UInt32* length) {
  UInt8 b0 = bytes[0];
  if (b0 < 0x80 || bytes[1] == 0) {
    *length = b0 ? 1 : 0;
    return b0;
  }
  if ((b0 & 0xE0) == 0xE0) {
    if (bytes[2] == 0) {
      *length = 2;
      return UInt8(((b0 & 0x1F) << 6) | (bytes[1] & 0x3F));
    }
    *length = 3;
    return UInt8(((bytes[1] & 0x3F) << 6) | (bytes[2] & 0x3F));
  }
  *length = 2;
  // For example C3 A9 gives (3 << 6) | 0x29, which is E9.
  return UInt8(((b0 & 0x1F) << 6) | (bytes[1] & 0x3F));
}

char* vxLatin1ToUtf8(UInt8 c) {
  char* out = new (std::nothrow) char[3];
  if (!out) return nullptr;
  if (c < 0x80) {
    out[0] = char(c);
    out[1] = 0;
  } else {
    // The reverse split: E9 becomes C3 A9.
    out[0] = char(0xC0 | (c >> 6));
    out[1] = char(0x80 | (c & 0x3F));
    out[2] = 0;
  }
  return out;
}

std::string vxLatin1TextToUtf8(const char* text) {
  std::string out;
  for (const UInt8* p = reinterpret_cast<const UInt8*>(text); p && *p; ++p) {
    if (*p < 0x80) {
      out.push_back(char(*p));
    } else {
      out.push_back(char(0xC0 | (*p >> 6)));
      out.push_back(char(0x80 | (*p & 0x3F)));
    }
  }
  return out;
}

std::string vxUtf8TextToLatin1(const char* text) {
  std::string out;
  const UInt8* p = reinterpret_cast<const UInt8*>(text);
  while (p && *p) {
    UInt32 length = 0;
    out.push_back(char(vxUtf8ToLatin1(p, &length)));
    // The length is at least 1 here because *p is not zero, so the loop advances.
    p += length;
  }
  return out;
}
