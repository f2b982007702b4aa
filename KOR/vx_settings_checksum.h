// The check value that guards stored preference records and saved form
// records against editing: CRC-32 (zlib's crc32) over the block's bytes
// after its first four, which hold the value itself. Blocks of four bytes or
// fewer give 0. Stored files depend on it: the formula never changes.
#pragma once

#include "KOR/vx_types.h"

UInt32 vxSettingsChecksum(const void* block, Int32 size);
