// Base64 encoding with the standard alphabet and "=" padding.
#pragma once

#include <string>

#include "KOR/vx_types.h"

// The Base64 text of length bytes, without line breaks; empty for a length
// of 0 or below.
std::string vxBase64Encode(const UInt8* data, Int32 length);
