/*
 * Turns a list of test resources into a .pdb file by sorting a copy, compressing the types that
 * need it, building the file in memory and writing it out.
 */
#include "support/vx_test_resource_database.h"

#include <algorithm>
#include <cstdio>

#include "KOR/vx_palm_format.h"

bool vxTestWriteResourceDatabase(const std::string& dir, const std::string& name, UInt32 creator,
                                 UInt32 type, const std::vector<VXTestResource>& resources) {
  std::vector<VXTestResource> sorted = resources;
  std::stable_sort(sorted.begin(), sorted.end(), [](const VXTestResource& a, const VXTestResource& b) {
    // Order is by type, then id; the stable sort keeps duplicates as given.
    return a.type != b.type ? a.type < b.type : a.id < b.id;
  });
  // Sized once up front, because the blocks point into these buffers until the file is built.
  std::vector<std::vector<UInt8>> stored(sorted.size());
  std::vector<VXPalmBlock> blocks;
  for (size_t i = 0; i < sorted.size(); ++i) {
    const VXTestResource& r = sorted[i];
    if (vxPalmIsCompressedType(r.type)) {
      if (vxPalmCompressResource(r.data.data(), UInt32(r.data.size()), stored[i]) < 0) return false;
    } else {
      stored[i] = r.data;
    }
    blocks.push_back({r.type, r.id, 0, stored[i].data(), UInt32(stored[i].size())});
  }
  VXPalmHeader header;
  vxPalmNewHeader(header, name.c_str(), creator, type, true);
  std::vector<UInt8> file;
  if (vxPalmBuildFile(header, true, blocks, file) < 0) return false;
  FILE* f = std::fopen((dir + "/" + name + ".pdb").c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  // fclose runs even after a short write, and its own failure counts too.
  return std::fclose(f) == 0 && ok;
}
