// Writes the seeds of the fuzz targets that need the project's own writers
// to reach deep: a record run of every gadget type (each record complete, so
// every creator reads to its end and builds its gadget), and a compressed
// settings file whose text is longer than the fuzzer's inflate limit, so the
// inflate through a file runs. Every gadget run is read back through the
// real creators before it is written; the program fails if one is not taken
// whole.
//
//   fuzz_seed_writer <corpus folder>   (fuzz/corpus in the source tree)
#include <stdlib.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "KOR/vx_byte_writer.h"
#include "KOR/vx_data_node.h"
#include "KOR/vx_data_tree.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/gadgets/vxf_gadget_params.h"
#include "VXF/vxf_metrics.h"
#include "game/app_layout_table.h"
#include "support/vxf_gadget_test_support.h"

namespace {

// The fuzz target's layout table: small indexes name these values.
const Int16 kLayoutValues[] = {0, 10, -5, 300, 32767, -32768, 50};
const LayoutTable kLayout = {kLayoutValues, UInt16(sizeof kLayoutValues / sizeof kLayoutValues[0])};
// Inflated texts longer than this go through a file in the settings fuzzer.
const size_t kSettingsInflateLimit = size_t(1) << 20;

constexpr UInt16 kNone = 0xFFFF;

GadgetHeader header(UInt16 id, UInt8 type) {
  GadgetHeader h;
  h.id = id;
  h.type = type;
  h.hAnchor = 0xFFFF;
  h.hValue = 1;
  h.vValue = 1;
  h.links[0] = UInt16(id + 1);
  return h;
}

void rgb(VXByteWriter& w, UInt8 r, UInt8 g, UInt8 b) {
  w.u8(r);
  w.u8(g);
  w.u8(b);
}

// The frame and background alphas and colours of the boxed gadgets.
void frameAndBack(VXByteWriter& w) {
  w.u8(255);
  rgb(w, 10, 20, 30);
  w.u8(200);
  rgb(w, 40, 50, 60);
}

// The scroll bar fields of the list, the table and the scroll text: four
// arrow images, their alpha, the track's and the thumb's alpha and colour.
void scrollBar(VXByteWriter& w) {
  for (UInt16 image = 60; image < 64; ++image) w.u16(image);
  w.u8(255);
  w.u8(100);
  rgb(w, 1, 2, 3);
  w.u8(200);
  rgb(w, 4, 5, 6);
}

// An image set of n images from first, and its alpha.
void imageSet(VXByteWriter& w, UInt16 first, int n, UInt8 alpha) {
  for (int i = 0; i < n; ++i) w.u16(first == kNone ? kNone : UInt16(first + i));
  w.u8(alpha);
}

void sliderRecord(VXByteWriter& w, UInt16 id) {
  writeGadgetHeader(w, header(id, vxfGadgetSliderbar));
  w.u16(20);  // track
  w.u8(255);
  w.u16(21);  // track when focused
  w.u8(200);
  w.u16(22);  // knob
  w.u8(10);   // step
}

void checkboxRecord(VXByteWriter& w, UInt16 id, UInt16 group) {
  writeGadgetHeader(w, header(id, vxfGadgetCheckbox));
  w.u16(1);  // text
  w.u16(group);
  w.u16(30);
  w.u16(31);
  w.u8(255);
  w.u16(32);
  w.u16(33);
  w.u8(128);
  w.u16(1);  // gap: layout index
  w.u16(kNone);
  w.u16(kNone);
  w.u16(0);  // font
  w.u8(1);   // flags
}

void textEntryRecord(VXByteWriter& w, UInt16 id, UInt8 flags) {
  writeGadgetHeader(w, header(id, vxfGadgetTextEntry));
  w.u16(2);   // initial text
  w.u16(12);  // capacity
  w.u16(3);   // width: layout index
  imageSet(w, 40, 3, 255);
  imageSet(w, 43, 3, 255);
  w.u16(46);  // cursor
  w.u8(flags);
  w.u16(0);  // font
}

void keyboardRecord(VXByteWriter& w, UInt16 id) {
  writeGadgetHeader(w, header(id, vxfGadgetKeyboard));
  const UInt8 keys = 3;
  w.u8(3);   // columns
  w.u8(1);   // rows
  w.u16(1);  // cell width: layout index
  w.u16(1);  // cell height
  w.u16(0);  // font
  w.u8(keys);
  const UInt8 codes[keys][2] = {{'a', 'A'}, {'b', 'B'}, {8, 8}};
  for (UInt8 k = 0; k < keys; ++k) {
    w.u8(k);
    w.u8(0);
    w.u8(codes[k][0]);
    w.u8(codes[k][1]);
    for (int s = 0; s < 3; ++s) {
      w.u16(UInt16(50 + s));
      w.u8(255);
    }
  }
}

void urlRecord(VXByteWriter& w, UInt16 id) {
  writeGadgetHeader(w, header(id, vxfGadgetURL));
  w.u16(3);  // width: layout index
  w.u16(0);  // font
  rgb(w, 0, 0, 255);
  rgb(w, 255, 0, 0);
  rgb(w, 128, 0, 128);
  w.u16(3);  // display text
  w.u16(4);  // address
  w.u16(5);  // text when there is no browser
}

void listRecord(VXByteWriter& w, UInt16 id, UInt8 flags) {
  writeGadgetHeader(w, header(id, vxfGadgetList));
  w.u16(3);  // width: layout index
  w.u16(6);  // height
  frameAndBack(w);
  w.u8(128);
  rgb(w, 70, 80, 90);
  w.u8(flags);
  w.u16(1);  // smallest row height
  scrollBar(w);
}

void timerRecord(VXByteWriter& w, UInt16 id) {
  writeGadgetHeader(w, header(id, vxfGadgetTimer));
  w.u16(3);  // width: layout index
  w.u16(1);  // height
  w.u16(0);  // font
  w.u32(90);
  w.u8(1);  // counting down
  w.u16(6);
  w.u16(7);
}

void scrollTextRecord(VXByteWriter& w, UInt16 id) {
  writeGadgetHeader(w, header(id, vxfGadgetScrollText));
  w.u16(8);  // text
  w.u16(3);  // width: layout index
  w.u16(6);  // height
  w.u16(0);  // font
  frameAndBack(w);
  scrollBar(w);
}

void tableRecord(VXByteWriter& w, UInt16 id) {
  writeGadgetHeader(w, header(id, vxfGadgetTable));
  w.u16(3);  // width: layout index
  w.u16(kNone);  // height from the rows
  frameAndBack(w);
  w.u8(128);
  rgb(w, 70, 80, 90);
  scrollBar(w);
  w.u8(2);  // flags: scroll bar
  w.u8(3);  // rows shown
  w.u16(0);  // font
  const UInt8 columns[][3] = {{50, 0, 0}, {30, 1, 1}, {20, 2, 0}};
  w.u8(3);
  for (const auto& c : columns) {
    w.u8(c[0]);
    w.u8(c[1]);
    w.u8(c[2]);
  }
}

void spinnerRecord(VXByteWriter& w, UInt16 id, UInt8 maxValue) {
  writeGadgetHeader(w, header(id, vxfGadgetSpinner));
  w.u16(9);  // text
  imageSet(w, 70, 3, 255);
  imageSet(w, 73, 3, 200);
  imageSet(w, 76, 3, 255);
  w.u16(0);  // font
  w.u16(1);  // smallest width: layout index
  w.u8(maxValue);
}

void audioSliderRecord(VXByteWriter& w, UInt16 id) {
  writeGadgetHeader(w, header(id, vxfGadgetAudioSliderbar));
  imageSet(w, 80, 4, 255);
  imageSet(w, 84, 4, 200);
  imageSet(w, 88, 4, 255);
  w.u16(3);   // track width: layout index
  w.u16(92);  // knob
  w.u8(25);
}

// One record of every type but the handler, ids from first; the count.
UInt16 everyLeafRecord(VXByteWriter& w, UInt16 first) {
  const UInt16 normal[3] = {10, 11, 12};
  UInt16 id = first;
  writeButtonRecord(w, header(id++, vxfGadgetButton), 1, normal, 255, 0, 1);
  sliderRecord(w, id++);
  writeLabelRecord(w, header(id++, vxfGadgetLabel), 1, 3, 1, 0);
  checkboxRecord(w, id++, 7);
  textEntryRecord(w, id++, 0);
  keyboardRecord(w, id++);
  writeGraphicRecord(w, header(id++, vxfGadgetGraphic), 13, 255, kNone, kNone);
  urlRecord(w, id++);
  listRecord(w, id++, 2);
  timerRecord(w, id++);
  scrollTextRecord(w, id++);
  tableRecord(w, id++);
  spinnerRecord(w, id++, 5);
  writeDividerRecord(w, header(id++, vxfGadgetDivider), 14, 15, 16, 255);
  audioSliderRecord(w, id++);
  return UInt16(id - first);
}

struct Seed {
  std::string name;
  UInt16 count;  // records at the top level
  UInt16 gadgets;  // gadgets the top level must hold after reading
  std::vector<UInt8> records;
};

// The target's input: the record count, then the records.
std::vector<UInt8> targetInput(const Seed& seed) {
  VXByteWriter w;
  w.u16(seed.count);
  w.bytes(seed.records.data(), UInt32(seed.records.size()));
  return w.take();
}

// Reads the run back in the fuzz target's world: a form of an application
// with a font and metrics.
bool takenWhole(GadgetWorld& world, const Seed& seed) {
  vxfSetLayoutTable(&kLayout);
  CVXFGadgetHandler& root = *world.makeRoot(0, 0, 320, 0xFFFF);
  VXStatus status = 0;
  const UInt32 used = root.createGadgets(seed.count, seed.records.data(), UInt32(seed.records.size()), 0, 0, 127,
                                         &status);
  if (used != seed.records.size() || root.count() != seed.gadgets) {
    std::fprintf(stderr, "%s: %u of %zu bytes read, %u of %u gadgets\n", seed.name.c_str(), unsigned(used),
                 seed.records.size(), unsigned(root.count()), unsigned(seed.gadgets));
    return false;
  }
  world.root.reset();
  return true;
}

bool writeFile(const std::string& path, const std::vector<UInt8>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

std::vector<Seed> gadgetSeeds() {
  std::vector<Seed> seeds;
  {
    VXByteWriter w;
    const UInt16 n = everyLeafRecord(w, 1);
    seeds.push_back({"every_type", n, n, w.take()});
  }
  {
    // The same records one level down, beside a handler of its own.
    VXByteWriter w;
    VXByteWriter children;
    const UInt16 n = everyLeafRecord(children, 100);
    writeHandlerRecord(w, header(1, vxfGadgetHandler), 3, 6, UInt16(n + 1), 255, 200);
    w.bytes(children.data().data(), children.size());
    writeHandlerRecord(w, header(200, vxfGadgetHandler), 1, 1, 1);
    writeLabelRecord(w, header(201, vxfGadgetLabel), 1, 3, 1, 0);
    seeds.push_back({"every_type_nested", 1, 1, w.take()});
  }
  {
    // The text entry's flag bits and the spinner's limits, one record each.
    VXByteWriter w;
    const UInt8 entryFlags[] = {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0xFF};
    UInt16 id = 1;
    for (UInt8 flags : entryFlags) textEntryRecord(w, id++, flags);
    const UInt8 spinnerMax[] = {0, 1, 9, 255};
    for (UInt8 max : spinnerMax) spinnerRecord(w, id++, max);
    const UInt16 n = UInt16(id - 1);
    seeds.push_back({"entries_and_spinners", n, n, w.take()});
  }
  return seeds;
}

// A compressed settings file whose text inflates past the fuzzer's limit.
bool writeLargeSettings(const std::string& folder) {
  char pattern[] = "/tmp/fuzz_seed_writer.XXXXXX";
  if (!mkdtemp(pattern)) return false;
  const std::string dir = pattern;
  setenv("VX_APP_DIR", dir.c_str(), 1);
  VXDataTree tree;
  if (tree.create("Large", 1) != vxErrNone) return false;
  {
    std::unique_ptr<VXDataNode> root(tree.root());
    if (!root) return false;
    std::unique_ptr<VXDataNode> group(root->openGroup("KOR", VXDataNode::kOpenOrCreate));
    if (!group) return false;
    group->setDirection(VXDataNode::kWrite);
    std::string line(1000, 'x');
    char key[16];
    const size_t entries = kSettingsInflateLimit / line.size() + 64;
    for (size_t i = 0; i < entries; ++i) {
      std::snprintf(key, sizeof key, "k%zu", i);
      group->exchangeString(key, &line, "", 1);
    }
    UInt32 number = 7;
    group->exchangeU32("count", &number, 0, 1);
  }
  if (tree.save(0) != vxErrNone) return false;
  FILE* f = std::fopen((dir + "/Large.save").c_str(), "rb");
  if (!f) return false;
  std::vector<UInt8> bytes;
  UInt8 buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(f);
  std::remove((dir + "/Large.save").c_str());
  std::remove(dir.c_str());
  // "COMPR", 0, then the text's length: the seed is only worth keeping when
  // that length is over the limit.
  if (bytes.size() < 10) return false;
  const size_t length = (size_t(bytes[6]) << 24) | (size_t(bytes[7]) << 16) | (size_t(bytes[8]) << 8) | bytes[9];
  if (length <= kSettingsInflateLimit) {
    std::fprintf(stderr, "settings text of %zu bytes is not over the limit\n", length);
    return false;
  }
  return writeFile(folder + "/settings_fuzz/compressed-over-limit.save", bytes);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seed_writer <corpus folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  bool ok = true;
  GadgetWorld world;
  world.app.m_metrics = new CVXFMetrics(&world.app);
  for (const Seed& seed : gadgetSeeds()) {
    if (!takenWhole(world, seed)) {
      ok = false;
      continue;
    }
    ok = writeFile(folder + "/gadget_records_fuzz/" + seed.name, targetInput(seed)) && ok;
  }
  delete world.app.m_metrics;
  world.app.m_metrics = nullptr;
  ok = writeLargeSettings(folder) && ok;
  return ok ? 0 : 1;
}
