// Conversions between 8-bit Latin-1 and UTF-8, one character at a time.
// Texts are UTF-8 in memory and in the settings file alike, so the text
// exchange of the state archive does not go through these.
#pragma once

#include <string>

#include "KOR/vx_types.h"

// The character starting at bytes (a zero-terminated text) and in *length
// the bytes it used. Characters beyond Latin-1 are cut to their low 8 bits.
// A sequence cut short by the terminator ends there, never past it.
UInt8 vxUtf8ToLatin1(const UInt8* bytes, UInt32* length);
// A new[] text of one or two bytes and a terminating zero.
char* vxLatin1ToUtf8(UInt8 c);

// Whole texts, the same rules.
std::string vxLatin1TextToUtf8(const char* text);
std::string vxUtf8TextToLatin1(const char* text);
