// rescomp extract DB.pdb TYPE ID OUT: writes one resource's bytes to OUT,
// inflated when its type is compressed.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "KOR/vx_resource_database_linux.h"
#include "rescomp.h"

namespace {

// Exits with 2 for bad arguments and 1 when the database, the resource or the output file fails.
int extract(int argc, char** argv) {
  if (argc != 4 || std::strlen(argv[1]) != 4) {
    std::fprintf(stderr, "usage: rescomp extract DB.pdb TYPE ID OUT\n");
    return 2;
  }
  char* end = nullptr;
  // Base 0 accepts decimal, 0x hex and octal with a leading zero: "0x10" is 16 and "010" is 8.
  long id = std::strtol(argv[2], &end, 0);
  // An empty id or trailing characters are refused, and the range check makes the later casts to
  // UInt16 exact.
  if (!*argv[2] || *end || id < 0 || id > 0xFFFF) {
    std::fprintf(stderr, "rescomp extract: bad id %s\n", argv[2]);
    return 2;
  }
  const char* t = argv[1];
  UInt32 type = vxFourCC(t[0], t[1], t[2], t[3]);
  CVXResourceDatabaseLinux db;
  if (db.openFile(argv[0], true) != vxErrNone) {
    std::fprintf(stderr, "rescomp extract: %s is not a readable resource database\n", argv[0]);
    return 1;
  }
  const UInt8* data = db.getResource(type, UInt16(id));
  if (!data) {
    // A stored size other than zero shows that the entry is there, which tells unreadable data
    // from a missing resource.
    bool exists = db.resourceSize(type, UInt16(id)) != 0;
    std::fprintf(stderr, "rescomp extract: %s %ld %s\n", t, id,
                 exists ? "cannot be read (corrupt data)" : "not found");
    return 1;
  }
  std::vector<UInt8> bytes(data, data + db.dataSize(type, UInt16(id)));
  if (!rcWriteFile(argv[3], bytes)) {
    std::fprintf(stderr, "rescomp extract: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}

RcVerbRegistrar registrar("extract", "extract DB.pdb TYPE ID OUT", extract);

}  // namespace
