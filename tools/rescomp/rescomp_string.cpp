// rescomp string DB.pdb ID [--lang LCID]: prints the text the game shows for
// string ID in that language: its string tables first, then a vSTR, then a
// tSTR resource, as the game looks them up.
#include <cstdio>
#include <memory>
#include <string>

#include "KOR/vx_resource_manager.h"
#include "rescomp.h"
#include "rescomp_manager.h"

namespace {

int string(int argc, char** argv) {
  RcLookupOptions options;
  std::string error;
  UInt16 id = 0;
  if (argc < 2 || !rcParseId(argv[1], id) ||
      !rcParseLookupOptions(argc - 2, argv + 2, false, options, error)) {
    if (!error.empty()) std::fprintf(stderr, "rescomp string: %s\n", error.c_str());
    std::fprintf(stderr, "usage: rescomp string DB.pdb ID [--lang LCID]\n");
    return 2;
  }
  if (!rcOpenManager(argv[0], options, error)) {
    std::fprintf(stderr, "rescomp string: %s\n", error.c_str());
    return 1;
  }
  int status = 0;
  std::unique_ptr<VXResource> res(gVXResourceManager->getString(id));
  if (!res || !res->text()) {
    std::fprintf(stderr, "string %u not found (language %d)\n", unsigned(id), gVXResourceManager->language());
    status = 1;
  } else {
    std::printf("%s\n", res->text());
  }
  res.reset();
  rcCloseManager();
  return status;
}

RcVerbRegistrar registrar("string", "string DB.pdb ID [--lang LCID]", string);

}  // namespace
