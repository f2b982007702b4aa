/*
 * Computes the checksum that vxReadPrefsRecord compares with a record's first four bytes.
 */
#include "KOR/vx_settings_checksum.h"

#include <zlib.h>

UInt32 vxSettingsChecksum(const void* block, Int32 size) {
  if (!block || size <= 4) return 0;
  return UInt32(crc32(0, static_cast<const Bytef*>(block) + 4, uInt(size - 4)));
}
