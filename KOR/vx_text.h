// Text conversions and the small string operations the core and the
// framework share.
#pragma once

#include <cstddef>
#include <string>

#include "KOR/vx_types.h"

// Decodes a text into code points: UTF-8 when the configured text mode is 1
// (invalid sequences become U+FFFD), otherwise one code point per byte.
std::u32string vxStringToCodePoints(const std::string& text);

// Encodes code points: UTF-8 in text mode 1 (invalid code points become
// U+FFFD), otherwise one byte each, with "?" for code points of 256 and up.
std::string vxCodePointsToString(const std::u32string& codePoints);

// One UTF-8 character at a time, for walks over texts held as UTF-8.
//
// The character at bytes, of at most available bytes, and in *length the
// bytes it takes (0 only when available is 0). A byte that does not start a
// well-formed sequence, or a sequence cut short, is one U+FFFD covering the
// longest valid beginning (at least one byte), so a walk always advances.
// Reading stops at the first byte that does not continue the sequence, so a
// zero-terminated text is never read past its terminator, whatever
// available says. A zero byte is a character of length 1.
char32_t vxUtf8Decode(const char* bytes, size_t available, UInt32* length);
// The start of the character that holds byte pos of a zero-terminated text,
// as a walk with vxUtf8Decode from the start would find it.
UInt32 vxUtf8CharStart(const char* text, UInt32 pos);
// The start of the character before position pos (pos itself when it is 0).
UInt32 vxUtf8Previous(const char* text, UInt32 pos);
// The position after the character at pos (pos at the terminator).
UInt32 vxUtf8Next(const char* text, UInt32 pos);
// Writes the UTF-8 of c into out (room for 4 bytes, not terminated) and
// returns its length; a surrogate or a value beyond U+10FFFF is written as
// U+FFFD.
UInt32 vxUtf8Encode(char32_t c, char* out);
// The other case of a letter of the Latin scripts (ASCII, Latin-1 and Latin
// Extended-A: every letter the game's languages write), or c itself when it
// has none.
char32_t vxOtherCase(char32_t c);

// strncmp with the result cut to 16 bits.
Int16 vxStrNCompare(const char* a, const char* b, UInt32 n);

// Replaces every occurrence of token in text, in place, searching again from
// the start after each replacement. Texts are worked on in a 1024-byte
// buffer: a replacement that would make the text longer than 1023 bytes is
// not made. The caller's buffer must hold the grown text.
void vxStrReplaceAll(char* text, const char* token, const char* replacement);

// Escapes a text for a URL query: letters, digits and - * . / & = ? _ stay,
// a space becomes "+", every other byte "%xx" in lower-case hexadecimal. out
// must hold three bytes per input byte and the terminating zero.
void vxEscapeURLString(char* out, const char* in);
