// rescomp list DB.pdb: one line per resource, in the file's order:
//   TYPE ID STORED INFLATED
// where STORED is the size in the file and INFLATED the size of the bytes a
// reader gets (the same unless the type is compressed; "-" when a compressed
// resource cannot be inflated, and the verb then ends with status 1).
#include <cctype>
#include <cstdio>

#include "KOR/vx_resource_database_linux.h"
#include "rescomp.h"

namespace {

std::string printableType(UInt32 type) {
  std::string name = rcTypeName(type);
  for (char c : name) {
    if (!std::isprint(UInt8(c)) || c == ' ') {
      char hex[11];
      std::snprintf(hex, sizeof hex, "0x%08x", type);
      return hex;
    }
  }
  return name;
}

int list(int argc, char** argv) {
  if (argc != 1) {
    std::fprintf(stderr, "usage: rescomp list DB.pdb\n");
    return 2;
  }
  CVXResourceDatabaseLinux db;
  if (db.openFile(argv[0], true) != vxErrNone) {
    std::fprintf(stderr, "rescomp list: %s is not a readable resource database\n", argv[0]);
    return 1;
  }
  int status = 0;
  for (UInt16 i = 0; i < db.numResources(); ++i) {
    UInt32 type = 0;
    UInt16 id = 0;
    db.resourceInfo(i, &type, &id);
    UInt32 stored = db.resourceSize(type, id);
    bool readable = db.getResource(type, id) != nullptr;
    if (readable) {
      std::printf("%s %u %u %u\n", printableType(type).c_str(), unsigned(id), unsigned(stored),
                  unsigned(db.dataSize(type, id)));
    } else {
      std::printf("%s %u %u -\n", printableType(type).c_str(), unsigned(id), unsigned(stored));
      status = 1;
    }
    db.unloadResource(type, id);
  }
  return status;
}

RcVerbRegistrar registrar("list", "list DB.pdb", list);

}  // namespace
