// Feeds arbitrary bytes to the tuning table as its XML file, its cache or
// both, loads it twice (the second load reads what the first wrote) and
// reads values the way level generation does.
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "game/board/app_values.h"

namespace {

std::string gDir;

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

void readValues(const CAppValues& values) {
  static const char* const kSections[] = {"TILE_PUSH", "TILE_GAP", "TILE_BONUS", "", "a"};
  static const char* const kKeys[] = {"base%", "levelAdj", "max", "min", ""};
  for (const char* section : kSections) {
    for (const char* key : kKeys) values.getSectionInt(section, key, 0);
  }
  values.getInt("", 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/tuning_table_fuzz.XXXXXX";
  if (!mkdtemp(pattern)) abort();
  gDir = pattern;
  setenv("VX_APP_DIR", gDir.c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string xml = gDir + "/fuzz.xml";
  const std::string cache = gDir + "/fuzz.dat";
  std::remove(xml.c_str());
  std::remove(cache.c_str());
  if (size == 0) return 0;
  // The first byte chooses the files: the XML file, the cache, or both with
  // the rest split between them.
  const uint8_t mode = data[0] % 3;
  ++data;
  --size;
  const size_t split = mode == 2 ? size / 2 : size;
  if (mode != 1) writeFile(xml, data, split);
  if (mode != 0) writeFile(cache, data + (mode == 2 ? split : 0), size - (mode == 2 ? split : 0));

  CAppValues values;
  values.setName("fuzz");
  values.load();
  readValues(values);

  // Whatever the first load left in the cache must load on its own; a cache
  // written from the XML file alone never holds more entries than it.
  std::remove(xml.c_str());
  CAppValues fromCache;
  fromCache.setName("fuzz");
  fromCache.load();
  readValues(fromCache);
  if (mode == 0 && fromCache.count() > values.count()) abort();
  return 0;
}
