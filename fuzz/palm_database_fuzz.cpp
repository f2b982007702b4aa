// Feeds arbitrary bytes to the Palm database readers as a ".pdb" file in the
// application folder: the resource form lazily and eagerly, with every
// resource loaded, inflated and saved back, and the record form.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "KOR/vx_byte_reader.h"
#include "KOR/vx_palm_format.h"
#include "KOR/vx_record_database.h"
#include "KOR/vx_resource_database.h"

namespace {

std::string gDir;

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/palm_database_fuzz.XXXXXX";
  if (!mkdtemp(pattern)) abort();
  gDir = pattern;
  setenv("VX_APP_DIR", gDir.c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < vxPalmHeaderSize) return 0;
  // The header's codes decide which reader takes the file; read them back so
  // every input reaches a reader.
  VXByteReader r(data, UInt32(size));
  VXPalmHeader header;
  vxPalmReadHeader(r, header);
  const std::string path = gDir + "/Fuzz.pdb";

  for (bool lazy : {true, false}) {
    writeFile(path, data, size);
    std::unique_ptr<CVXResourceDatabase> db(vxNewResourceDatabase());
    if (db->open("Fuzz", header.creator, header.type, lazy, true) != 0) continue;
    std::vector<UInt8> buffer(64);
    for (UInt16 i = 0; i < db->numResources(); ++i) {
      UInt32 type = 0;
      UInt16 id = 0;
      db->resourceInfo(i, &type, &id);
      const UInt8* bytes = db->getResource(type, id);
      UInt32 n = db->dataSize(type, id);
      if (bytes && n) (void)*(volatile const UInt8*)(bytes + n - 1);
      db->readResource(type, id, UInt32(buffer.size()), buffer.data());
      db->unloadResource(type, id);
    }
    if (!lazy) {
      db->addResource(vxFourCC("fzzz"), 1, 3, "abc");
      db->save();
    }
    db->close();
  }

  writeFile(path, data, size);
  std::unique_ptr<CVXRecordDatabase> records(vxNewRecordDatabase());
  if (records->open("Fuzz", header.creator, header.type, true) == 0) {
    for (UInt16 i = 0; i < records->numRecords(); ++i) {
      UInt8* bytes = records->recordData(i);
      if (bytes && records->recordSize(i)) (void)*(volatile UInt8*)(bytes + records->recordSize(i) - 1);
    }
    records->remove();
  }

  std::unique_ptr<UInt8[]> out;
  UInt32 outSize = 0;
  vxPalmInflateResource(data, UInt32(size), out, outSize);
  return 0;
}
