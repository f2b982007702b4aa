// Feeds arbitrary bytes to the default high-score table text parser, then
// exercises the table it made: every entry name must stay terminated and
// inserting must keep the table within its block.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "KOR/vx_highscore_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VXHighscoreTable* table =
      vxNewHighscoreTableFromText(reinterpret_cast<const char*>(data), UInt32(size > 0xFFFFFFFFu ? 0 : size));
  if (!table) return 0;
  for (UInt16 i = 0; i < table->length; ++i) {
    if (std::memchr(table->entries()[i].name, 0, sizeof table->entries()[i].name) == nullptr) __builtin_trap();
  }
  // A text's entries need not be in rank order; whatever they hold, an
  // insert that is taken leaves the check value current.
  if (table->insert(size > 0 ? data[0] * 1000u : 1u, "fuzz", 0) >= 0 && table->cs != table->checkValue()) {
    __builtin_trap();
  }
  vxFreeHighscoreTable(table);
  return 0;
}
