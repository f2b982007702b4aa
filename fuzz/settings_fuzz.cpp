// Feeds arbitrary bytes to the settings loader as "<name>.save": plain or
// "COMPR" form, then reads every field of the loaded tree the way objects do,
// and saves it again.
#include <stdlib.h>

#include <cstdio>
#include <memory>
#include <string>

#include "KOR/vx_data_node.h"
#include "KOR/vx_data_tree.h"

namespace {

// Set once in LLVMFuzzerInitialize and shared by all runs, so each input overwrites the same
// Fuzz.save.
std::string gDir;

// Reads each child's name through its parent as every type in turn, whatever was stored, then
// recurses. The root is depth 0, so children of a node at depth 8 are still read, but nothing
// below them.
void walk(VXDataNode* node, int depth) {
  if (depth > 8) return;
  UInt8 u8 = 0;
  Int16 i16 = 0;
  UInt32 u32 = 0;
  float f = 0;
  char text[16];
  std::string s;
  char* c = nullptr;
  UInt8* bytes = nullptr;
  UInt32 size = 0;
  for (std::unique_ptr<VXDataNode> child(node->nextChild(1)); child; child.reset(node->nextChild(0))) {
    const char* key = child->name();
    node->exchangeU8(key, &u8, 0, 0);
    node->exchangeI16(key, &i16, 0, 0);
    node->exchangeU32(key, &u32, 0, 1);
    node->exchangeFloat(key, &f, 0, 0);
    node->exchangeBool(key, &u8, 0, 0);
    node->exchangeText(key, text, "", 0);
    node->exchangeString(key, &s, "", 0);
    // c keeps its pointer from child to child and is freed once after the loop, while bytes is
    // freed and nulled each round.
    node->exchangeCString(key, &c, nullptr, 0);
    node->exchangeBytes(key, &bytes, &size, 0, 0, nullptr);
    delete[] bytes;
    bytes = nullptr;
    walk(child.get(), depth + 1);
  }
  delete[] c;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/settings_fuzz.XXXXXX";
  if (!mkdtemp(pattern)) abort();
  gDir = pattern;
  setenv("VX_APP_DIR", gDir.c_str(), 1);
  // Texts over 1048576 bytes inflate through a file, so modest inputs can reach that path too.
  VXDataTree::setInflateMemoryLimit(size_t(1) << 20);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = gDir + "/Fuzz.save";
  // A backup left by an earlier run would make the result depend on more than this input.
  std::remove((path + ".bak").c_str());
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  VXDataTree tree;
  if (tree.open("Fuzz", size % 2) == vxErrNone) {
    std::unique_ptr<VXDataNode> root(tree.root());
    if (root) {
      walk(root.get(), 0);
      std::unique_ptr<VXDataNode> g(root->openGroup("KOR", VXDataNode::kOpenOrCreate));
      g->setChecked(1);
    }
    tree.save(0);
  }
  return 0;
}
