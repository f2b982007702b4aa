// Lookups through the resource manager over one lazily opened database of a
// few thousand resources: a resource by (type, id), with and without an
// override in force, and a string from the indexed string tables.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "KOR/vx_app_config.h"
#include "KOR/vx_byte_writer.h"
#include "KOR/vx_palm_format.h"
#include "KOR/vx_resource_formats.h"
#include "KOR/vx_resource_manager.h"

namespace {

const UInt32 kCreator = vxFourCC("Qzmt");
const UInt32 kType = vxFourCC("VRES");
const UInt32 kTypes[] = {vxFourCC("vFRM"), vxFourCC("vMNU"), vxFourCC("vBST"), vxFourCC("WAVE")};
const int kPerType = 750;   // 3000 plain resources
const int kStrings = 2000;  // in 16 tables per language
const UInt16 kTables = 16;

struct Block {
  UInt32 type;
  UInt16 id;
  std::vector<UInt8> data;
};

// Writes the database into a scratch folder and points the application
// folder at it; returns false when that fails.
// The scratch folder, removed when the program ends.
struct ScratchDir {
  std::string path;
  ~ScratchDir() {
    if (path.empty()) return;
    std::remove((path + "/Bench.pdb").c_str());
    rmdir(path.c_str());
  }
};

bool writeDatabase() {
  static ScratchDir scratch;
  if (!scratch.path.empty()) return true;
  char pattern[] = "/tmp/resource_bench.XXXXXX";
  if (!mkdtemp(pattern)) return false;
  scratch.path = pattern;
  const std::string& dir = scratch.path;
  setenv("VX_APP_DIR", dir.c_str(), 1);

  std::vector<Block> blocks;
  for (UInt32 type : kTypes)
    for (int i = 0; i < kPerType; ++i) blocks.push_back({type, UInt16(1000 + i), std::vector<UInt8>(64, UInt8(i))});
  std::vector<VXOverrideRecord> overrides;
  for (int i = 0; i < 20; ++i) overrides.push_back({0, kTypes[0], 0, UInt16(1000 + i), UInt16(1100 + i)});
  VXByteWriter ril;
  vxWriteOverrideTable(ril, overrides);
  blocks.push_back({vxResTypeOverrides, 1, ril.take()});
  VXStringTableHeader header;
  header.tableCount = kTables;
  header.entries = {{1031, 0, 100}, {1033, 0, 200}};
  std::vector<std::vector<VXTableString>> tables(kTables);
  for (int s = 0; s < kStrings; ++s) tables[s % kTables].push_back({UInt16(s), "string number " + std::to_string(s)});
  for (UInt16 first : {100, 200})
    for (UInt16 t = 0; t < kTables; ++t) {
      VXByteWriter w;
      vxWriteStringTable(w, tables[t]);
      blocks.push_back({vxResTypeStringTable, UInt16(first + t), w.take()});
    }
  VXByteWriter sth;
  vxWriteStringTableHeader(sth, header);
  blocks.push_back({vxResTypeStringHeader, 0, sth.take()});

  std::sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) {
    return a.type != b.type ? a.type < b.type : a.id < b.id;
  });
  std::vector<VXPalmBlock> entries;
  for (const Block& b : blocks) entries.push_back({b.type, b.id, 0, b.data.data(), UInt32(b.data.size())});
  VXPalmHeader h;
  vxPalmNewHeader(h, "Bench", kCreator, kType, true);
  std::vector<UInt8> file;
  if (vxPalmBuildFile(h, true, entries, file) < 0) return false;
  FILE* f = std::fopen((dir + "/Bench.pdb").c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  return std::fclose(f) == 0 && ok;
}

struct Manager {
  VXResourceManager manager;
  bool ok;
  Manager() : ok(writeDatabase()) {
    gVXAppConfig.m_noSoundPreload = 1;
    ok = ok && manager.addDatabases(kCreator, kType) == 0;
    manager.setProfileAndLanguage(0, 1033);
  }
};

void BM_GetResource(benchmark::State& state) {
  Manager m;
  if (!m.ok) return state.SkipWithError("cannot write the database");
  UInt32 i = 0;
  for (auto _ : state) {
    // Ids past the overridden ones, spread over every type.
    std::unique_ptr<VXResource> res(m.manager.get(kTypes[i % 4], UInt16(1020 + (i * 7) % 700), 0));
    benchmark::DoNotOptimize(res->data());
    ++i;
  }
}
BENCHMARK(BM_GetResource);

void BM_GetOverriddenResource(benchmark::State& state) {
  Manager m;
  if (!m.ok) return state.SkipWithError("cannot write the database");
  UInt32 i = 0;
  for (auto _ : state) {
    std::unique_ptr<VXResource> res(m.manager.get(kTypes[0], UInt16(1000 + i % 20), 0));
    benchmark::DoNotOptimize(res->data());
    ++i;
  }
}
BENCHMARK(BM_GetOverriddenResource);

void BM_GetString(benchmark::State& state) {
  Manager m;
  if (!m.ok) return state.SkipWithError("cannot write the database");
  UInt32 i = 0;
  for (auto _ : state) {
    std::unique_ptr<VXResource> res(m.manager.getString(UInt16((i * 13) % kStrings)));
    benchmark::DoNotOptimize(res->text());
    ++i;
  }
}
BENCHMARK(BM_GetString);

void BM_MissingString(benchmark::State& state) {
  Manager m;
  if (!m.ok) return state.SkipWithError("cannot write the database");
  for (auto _ : state) {
    // Not in the tables: the vSTR and tSTR lookups run as well.
    std::unique_ptr<VXResource> res(m.manager.getString(UInt16(kStrings + 5)));
    benchmark::DoNotOptimize(res.get());
  }
}
BENCHMARK(BM_MissingString);

}  // namespace

BENCHMARK_MAIN();
