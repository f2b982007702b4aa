#include "KOR/vx_text.h"

#include <utf8.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

#include "KOR/vx_app_config.h"
#include "KOR/vx_resource.h"
#include "KOR/vx_resource_manager.h"

namespace {

const char32_t kReplacementCharacter = 0xFFFD;
const size_t kReplaceBufferSize = 1024;

bool isUTF8Mode() { return gVXAppConfig.m_textMode == 1; }

bool isValidCodePoint(char32_t c) { return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

bool isUnescapedURLByte(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return strchr("-*./&=?_", c) != nullptr && c != 0;
}

}  // namespace

std::u32string vxStringToCodePoints(const std::string& text) {
  std::u32string out;
  if (!isUTF8Mode()) {
    for (unsigned char c : text) out.push_back(c);
    return out;
  }
  // The library's checked decoder reports bad input by throwing; replacing
  // the invalid sequences first leaves only valid UTF-8 to decode.
  std::string valid;
  utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid),
                        uint32_t(kReplacementCharacter));
  utf8::unchecked::utf8to32(valid.begin(), valid.end(), std::back_inserter(out));
  return out;
}

std::string vxCodePointsToString(const std::u32string& codePoints) {
  std::string out;
  for (char32_t c : codePoints) {
    if (isUTF8Mode()) {
      utf8::unchecked::append(uint32_t(isValidCodePoint(c) ? c : kReplacementCharacter),
                              std::back_inserter(out));
    } else {
      out.push_back(c < 256 ? char(c) : '?');
    }
  }
  return out;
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
    if (head + replacementLength + tail >= kReplaceBufferSize) return;
    memcpy(buffer, text, head);
    memcpy(buffer + head, replacement, replacementLength);
    memcpy(buffer + head + replacementLength, found + tokenLength, tail + 1);
    memcpy(text, buffer, head + replacementLength + tail + 1);
  }
}

void vxStrReplaceTokens(char* text, const char* token, UInt16 stringId) {
  std::unique_ptr<VXResource> resource(gVXResourceManager ? gVXResourceManager->getString(stringId) : nullptr);
  const char* replacement = resource ? resource->text() : nullptr;
  vxStrReplaceAll(text, token, replacement ? replacement : "");
}

void vxEscapeURLString(char* out, const char* in) {
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(in); *p; ++p) {
    if (isUnescapedURLByte(*p)) {
      *out++ = char(*p);
    } else if (*p == ' ') {
      *out++ = '+';
    } else {
      snprintf(out, 4, "%%%02x", unsigned(*p));
      out += 3;
    }
  }
  *out = 0;
}
