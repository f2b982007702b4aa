/*
 * Turns bytes into code points and back, and adds UTF-8 stepping, letter case and small C-string
 * edits. The two whole-string conversions ask isUTF8Mode for the configured mode, while the
 * stepping functions take their text as UTF-8 whatever that mode is. Both groups rely on the
 * length vxUtf8Decode reports, so they agree on character boundaries even in malformed text.
 */
#include "KOR/vx_text.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "KOR/vx_app_config.h"

namespace {

const char32_t kReplacementCharacter = 0xFFFD;
const size_t kReplaceBufferSize = 1024;

bool isUTF8Mode() { return gVXAppConfig.m_textMode == 1; }

bool isContinuationByte(char b) { return (UInt8(b) & 0xC0) == 0x80; }

bool isValidCodePoint(char32_t c) { return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

bool isUnescapedURLByte(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // strchr also finds the terminator of its set, so a zero byte needs the extra test to be
  // refused.
  return strchr("-*./&=?_", c) != nullptr && c != 0;
}

}  // namespace

std::u32string vxStringToCodePoints(const std::string& text) {
  std::u32string out;
  if (!isUTF8Mode()) {
    for (unsigned char c : text) out.push_back(c);
    return out;
  }
  for (size_t i = 0; i < text.size();) {
    UInt32 length = 0;
    out.push_back(vxUtf8Decode(text.data() + i, text.size() - i, &length));
    // The length is at least 1 while bytes remain, so the loop ends even on malformed text.
    i += length;
  }
  return out;
}

std::string vxCodePointsToString(const std::u32string& codePoints) {
  std::string out;
  for (char32_t c : codePoints) {
    if (isUTF8Mode()) {
      char bytes[4];
      out.append(bytes, vxUtf8Encode(c, bytes));
    } else {
      out.push_back(c < 256 ? char(c) : '?');
    }
  }
  return out;
}

// Takes the payload bits of the lead byte and shifts in six more per trailing byte: E2 82 AC goes
// 0x2, 0x82, 0x20AC. The length grows only with accepted bytes, so E2 82 41 yields one U+FFFD of
// length 2 and the next call starts at 41.
char32_t vxUtf8Decode(const char* bytes, size_t available, UInt32* length) {
  *length = 0;
  if (!bytes || available == 0) return 0;
  const UInt8 lead = UInt8(bytes[0]);
  *length = 1;
  if (lead < 0x80) return lead;
  // The well-formed ranges: the second byte's bounds exclude overlong forms,
  // surrogates and values beyond U+10FFFF.
  UInt32 trail = 0;
  char32_t c = 0;
  UInt8 low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    trail = 1;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trail = 2;
    c = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trail = 3;
    c = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return kReplacementCharacter;
  }
  for (UInt32 k = 1; k <= trail; ++k) {
    if (k >= available) return kReplacementCharacter;
    const UInt8 b = UInt8(bytes[k]);
    if (b < low || b > high) return kReplacementCharacter;
    // The narrowed bounds hold for the second byte only; later ones may take the full range.
    low = 0x80;
    high = 0xBF;
    c = (c << 6) | (b & 0x3F);
    *length = k + 1;
  }
  return c;
}

// Steps back to a possible lead byte, then decodes from it to see whether its character really
// reaches pos. In E2 82 AC, pos 2 leads back to 0 and 0 + 3 > 2 confirms it; in 41 80, pos 1 leads
// to 0, but 0 + 1 > 1 fails, so the stray byte is its own character.
UInt32 vxUtf8CharStart(const char* text, UInt32 pos) {
  if (!text || !isContinuationByte(text[pos])) return pos;
  // A sequence is at most four bytes, and every byte that is not a
  // continuation byte starts a character of its own.
  UInt32 lead = pos;
  for (int back = 0; back < 3 && lead > 0 && isContinuationByte(text[lead]); ++back) --lead;
  if (isContinuationByte(text[lead])) return pos;
  UInt32 length = 0;
  vxUtf8Decode(text + lead, SIZE_MAX, &length);
  return lead + length > pos ? lead : pos;
}

UInt32 vxUtf8Previous(const char* text, UInt32 pos) { return pos == 0 ? 0 : vxUtf8CharStart(text, pos - 1); }

UInt32 vxUtf8Next(const char* text, UInt32 pos) {
  if (!text || text[pos] == 0) return pos;
  UInt32 length = 0;
  vxUtf8Decode(text + pos, SIZE_MAX, &length);
  return pos + length;
}

UInt32 vxUtf8Encode(char32_t c, char* out) {
  if (!isValidCodePoint(c)) c = kReplacementCharacter;
  if (c < 0x80) {
    out[0] = char(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = char(0xC0 | (c >> 6));
    out[1] = char(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = char(0xE0 | (c >> 12));
    out[1] = char(0x80 | ((c >> 6) & 0x3F));
    out[2] = char(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = char(0xF0 | (c >> 18));
  out[1] = char(0x80 | ((c >> 12) & 0x3F));
  out[2] = char(0x80 | ((c >> 6) & 0x3F));
  out[3] = char(0x80 | (c & 0x3F));
  return 4;
}

char32_t vxOtherCase(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c >= 'A' && c <= 'Z') return c + 32;
  // Latin-1: capitals 0xC0-0xDE and small letters 0xE0-0xFE, 32 apart, but
  // for the signs at 0xD7 and 0xF7; the small y with diaeresis has its
  // capital in Latin Extended-A.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  if (c == 0xFF) return 0x178;
  if (c == 0x178) return 0xFF;
  // Latin Extended-A pairs a capital with the small letter next to it: even
  // capitals in most runs, odd ones in two. The dotted and dotless i, kra,
  // the n with apostrophe and the long s have no partner here.
  const bool evenCapitals = (c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
  // Flipping the lowest bit swaps the pair: 0x100 and 0x101 become each other.
  if (evenCapitals) return c ^ 1;
  const bool oddCapitals = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
  if (oddCapitals) return (c & 1) ? c + 1 : c - 1;
  return c;
}

Int16 vxStrNCompare(const char* a, const char* b, UInt32 n) { return Int16(strncmp(a, b, n)); }

void vxStrReplaceAll(char* text, const char* token, const char* replacement) {
  const size_t tokenLength = strlen(token);
  if (tokenLength == 0) return;
  const size_t replacementLength = strlen(replacement);
  char buffer[kReplaceBufferSize];
  for (char* found = strstr(text, token); found; found = strstr(text, token)) {
    const size_t head = size_t(found - text);
    const size_t tail = strlen(found + tokenLength);
    // The whole job ends here, with the replacements made so far kept. The test uses >= because
    // the terminator needs a byte as well: 1023 characters fit, 1024 do not.
    if (head + replacementLength + tail >= kReplaceBufferSize) return;
    memcpy(buffer, text, head);
    memcpy(buffer + head, replacement, replacementLength);
    memcpy(buffer + head + replacementLength, found + tokenLength, tail + 1);
    memcpy(text, buffer, head + replacementLength + tail + 1);
  }
}

void vxEscapeURLString(char* out, const char* in) {
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(in); *p; ++p) {
    if (isUnescapedURLByte(*p)) {
      *out++ = char(*p);
    } else if (*p == ' ') {
      *out++ = '+';
    } else {
      // snprintf writes a terminator after the three characters; the next output overwrites it,
      // and after the last byte it falls on the place kept for the final zero.
      snprintf(out, 4, "%%%02x", unsigned(*p));
      out += 3;
    }
  }
  *out = 0;
}
