// Text conversions and the small string operations the core and the
// framework share.
#pragma once

#include <string>

#include "KOR/vx_types.h"

// Decodes a text into code points: UTF-8 when the configured text mode is 1
// (invalid sequences become U+FFFD), otherwise one code point per byte.
std::u32string vxStringToCodePoints(const std::string& text);

// Encodes code points: UTF-8 in text mode 1 (invalid code points become
// U+FFFD), otherwise one byte each, with "?" for code points of 256 and up.
std::string vxCodePointsToString(const std::u32string& codePoints);

// strncmp with the result cut to 16 bits.
Int16 vxStrNCompare(const char* a, const char* b, UInt32 n);

// Replaces every occurrence of token in text, in place, searching again from
// the start after each replacement. Texts are worked on in a 1024-byte
// buffer: a replacement that would make the text longer than 1023 bytes is
// not made. The caller's buffer must hold the grown text.
void vxStrReplaceAll(char* text, const char* token, const char* replacement);

// The same with the text of string resource stringId as the replacement,
// or nothing when the resource is missing.
void vxStrReplaceTokens(char* text, const char* token, UInt16 stringId);

// Escapes a text for a URL query: letters, digits and - * . / & = ? _ stay,
// a space becomes "+", every other byte "%xx" in lower-case hexadecimal. out
// must hold three bytes per input byte and the terminating zero.
void vxEscapeURLString(char* out, const char* in);
