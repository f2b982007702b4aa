// Storage speed: the settings archive saved and loaded, plain and compressed,
// beside TinyXML's own parse and print of the same document; and a 50 MB
// resource database opened lazily with one resource read.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <tinyxml.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "KOR/vx_atomic_file.h"
#include "KOR/vx_data_node.h"
#include "KOR/vx_data_tree.h"
#include "KOR/vx_palm_format.h"
#include "KOR/vx_resource_database.h"

namespace {

// Times saving and loading of a generated settings tree and lazy opening of a generated database,
// with TinyXML run on the same document for comparison. Inputs are built on first use and kept in
// static variables or in one temporary folder, so repeated runs share them. Tree benchmarks go
// through sampleTree and the database one through makeBigDatabase, and both reach benchDir, which
// must set VX_APP_DIR before a tree is created or a database is opened.
const std::string& benchDir() {
  static std::string dir = [] {
    char pattern[] = "/tmp/storage_bench.XXXXXX";
    // mkdtemp overwrites the X characters in place, so the array must be writable and holds the
    // real folder name from here on.
    if (!mkdtemp(pattern)) abort();
    setenv("VX_APP_DIR", pattern, 1);
    return std::string(pattern);
  }();
  return dir;
}

// About 1 MB of fields of every kind, in groups like the users' saved games.
void fillTree(VXDataTree& tree) {
  // The wrapper returned by root() is owned here, as is each group's wrapper below, which is freed
  // at the end of its pass.
  std::unique_ptr<VXDataNode> root(tree.root());
  for (int g = 0; g < 200; ++g) {
    std::unique_ptr<VXDataNode> group(root->openGroup(("user" + std::to_string(g)).c_str(), VXDataNode::kOpenOrCreate));
    group->setDirection(VXDataNode::kWrite);
    for (int i = 0; i < 40; ++i) {
      // Values differ between groups and are never zero: group 2, field 5 stores 2006, while the
      // signed cells run from -1 down to -40.
      UInt32 v = UInt32(g * 1000 + i + 1);
      Int16 s = Int16(-i - 1);
      group->exchangeU32(("score" + std::to_string(i)).c_str(), &v, 0, 0);
      group->exchangeI16(("cell" + std::to_string(i)).c_str(), &s, 0, 1);
    }
    std::string name = "Player number " + std::to_string(g);
    group->exchangeString("name", &name, "", 0);
    std::vector<UInt8> block(1500);
    for (size_t i = 0; i < block.size(); ++i) block[i] = UInt8(i * 7 + g);
    UInt8* data = block.data();
    UInt32 size = UInt32(block.size());
    group->exchangeBytes("dataStream", &data, &size, 0, 4, nullptr);
  }
}

std::string printed(VXDataTree& tree) {
  TiXmlPrinter printer;
  printer.SetIndent("    ");
  tree.document()->Accept(&printer);
  return printer.Str();
}

// The argument doubles as the array index, so it must be 0 or 1. Each tree has its own name, which
// keeps the plain and packed archives apart.
VXDataTree& sampleTree(UInt8 compress) {
  static std::unique_ptr<VXDataTree> trees[2];
  if (!trees[compress]) {
    // Called for its side effect on the environment; the returned path is not needed.
    benchDir();
    trees[compress].reset(new VXDataTree());
    trees[compress]->create(compress ? "BenchPacked" : "BenchPlain", compress);
    fillTree(*trees[compress]);
    trees[compress]->save(0);
  }
  return *trees[compress];
}

void BM_SettingsSave(benchmark::State& state) {
  VXDataTree& tree = sampleTree(UInt8(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(tree.save(0));
  // This is the length of the printed XML, not of the saved file, so it is no measure of
  // compression. It is taken after the loop and stays out of the timing.
  state.counters["bytes"] = double(printed(tree).size());
}
BENCHMARK(BM_SettingsSave)->Arg(0)->Arg(1)->ArgNames({"compressed"})->Unit(benchmark::kMillisecond);

void BM_SettingsLoad(benchmark::State& state) {
  VXDataTree& tree = sampleTree(UInt8(state.range(0)));
  // BM_TinyXmlLoadFile saves the same plain tree with another argument, so the file is written
  // afresh here whatever ran before.
  tree.save(0);
  const std::string path = tree.path();
  VXDataTree loader;
  loader.create(tree.name(), UInt8(state.range(0)));
  // One untimed load proves the file readable; after SkipWithError the loop below makes no passes.
  if (loader.loadFile(path.c_str()) != vxErrNone) state.SkipWithError("the sample does not load");
  for (auto _ : state) benchmark::DoNotOptimize(loader.loadFile(path.c_str()));
}
BENCHMARK(BM_SettingsLoad)->Arg(0)->Arg(1)->ArgNames({"compressed"})->Unit(benchmark::kMillisecond);

void BM_TinyXmlPrint(benchmark::State& state) {
  VXDataTree& tree = sampleTree(0);
  for (auto _ : state) benchmark::DoNotOptimize(printed(tree).size());
}
BENCHMARK(BM_TinyXmlPrint)->Unit(benchmark::kMillisecond);

// Print and write with fopen/fwrite/fclose, what TinyXML's own SaveFile does.
void BM_TinyXmlSaveFile(benchmark::State& state) {
  VXDataTree& tree = sampleTree(0);
  const std::string path = benchDir() + "/tinyxml.xml";
  for (auto _ : state) benchmark::DoNotOptimize(tree.document()->SaveFile(path.c_str()));
}
BENCHMARK(BM_TinyXmlSaveFile)->Unit(benchmark::kMillisecond);

void BM_TinyXmlParse(benchmark::State& state) {
  const std::string text = printed(sampleTree(0));
  for (auto _ : state) {
    // A new document each pass keeps nodes from piling up, and puts its construction and
    // destruction inside the timing.
    TiXmlDocument doc;
    doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    benchmark::DoNotOptimize(doc.Error());
  }
}
BENCHMARK(BM_TinyXmlParse)->Unit(benchmark::kMillisecond);

void BM_TinyXmlLoadFile(benchmark::State& state) {
  VXDataTree& tree = sampleTree(0);
  tree.save(1);
  const std::string path = tree.path();
  for (auto _ : state) {
    TiXmlDocument doc;
    benchmark::DoNotOptimize(doc.LoadFile(path.c_str(), TIXML_ENCODING_UTF8));
  }
}
BENCHMARK(BM_TinyXmlLoadFile)->Unit(benchmark::kMillisecond);

// 500 resources of 100 KB, written once through the project's own writer.
void makeBigDatabase() {
  // The library may call a benchmark function several times while choosing an iteration count, so
  // the flag limits the large write to one.
  static bool made = false;
  if (made) return;
  made = true;
  std::vector<UInt8> payload(100 * 1024);
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = UInt8(i * 31);
  std::vector<VXPalmBlock> blocks;
  for (UInt16 id = 0; id < 500; ++id) {
    // All 500 blocks point at one payload, which must outlive vxPalmBuildFile; the resource data
    // comes to 500 * 102400 = 51,200,000 bytes.
    blocks.push_back(VXPalmBlock{vxFourCC("BLOB"), id, 0, payload.data(), UInt32(payload.size())});
  }
  VXPalmHeader header;
  vxPalmNewHeader(header, "Big", vxFourCC("Qzmt"), vxFourCC("VRES"), true);
  std::vector<UInt8> file;
  vxPalmBuildFile(header, true, blocks, file);
  vxWriteFileAtomic((benchDir() + "/Big.pdb").c_str(), file.data(), file.size());
}

void BM_OpenLazy50MBAndReadOne(benchmark::State& state) {
  makeBigDatabase();
  for (auto _ : state) {
    // A new object each pass means no resource loaded earlier can be reused.
    std::unique_ptr<CVXResourceDatabase> db(vxNewResourceDatabase());
    if (db->open("Big", vxFourCC("Qzmt"), vxFourCC("VRES"), true, false) != vxErrNone ||
        !db->getResource(vxFourCC("BLOB"), 250)) {
      // SkipWithError does not leave a running loop by itself, hence the break.
      state.SkipWithError("the database does not open");
      break;
    }
    db->close();
  }
}
BENCHMARK(BM_OpenLazy50MBAndReadOne)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
