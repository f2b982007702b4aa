// rescomp resolve DB.pdb TYPE ID [--lang LCID] [--profile ID]: which resource
// the game gets for (TYPE, ID) under that language and display profile,
// overrides included. The answer goes to standard error, the resource's
// bytes (inflated) to standard output.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "KOR/vx_resource_manager.h"
#include "rescomp.h"
#include "rescomp_manager.h"

namespace {

int resolve(int argc, char** argv) {
  RcLookupOptions options;
  std::string error;
  UInt16 id = 0;
  if (argc < 3 || std::strlen(argv[1]) != 4 || !rcParseId(argv[2], id) ||
      !rcParseLookupOptions(argc - 3, argv + 3, true, options, error)) {
    if (!error.empty()) std::fprintf(stderr, "rescomp resolve: %s\n", error.c_str());
    std::fprintf(stderr, "usage: rescomp resolve DB.pdb TYPE ID [--lang LCID] [--profile ID]\n");
    return 2;
  }
  const char* t = argv[1];
  UInt32 type = vxFourCC(t[0], t[1], t[2], t[3]);
  if (!rcOpenManager(argv[0], options, error)) {
    std::fprintf(stderr, "rescomp resolve: %s\n", error.c_str());
    return 1;
  }
  int status = 0;
  std::unique_ptr<VXResource> res(gVXResourceManager->get(type, id, 0));
  if (!res) {
    std::fprintf(stderr, "%s %u not found (language %d, profile %d)\n", t, unsigned(id),
                 gVXResourceManager->language(), gVXResourceManager->profile());
    status = 1;
  } else {
    if (res->id() != id) {
      std::fprintf(stderr, "%s %u: replaced by %u (language %d, profile %d), %u bytes\n", t,
                   unsigned(id), unsigned(res->id()), gVXResourceManager->language(),
                   gVXResourceManager->profile(), unsigned(res->size()));
    } else {
      std::fprintf(stderr, "%s %u: %u bytes\n", t, unsigned(id), unsigned(res->size()));
    }
    if (res->size() && std::fwrite(res->data(), 1, res->size(), stdout) != res->size()) status = 1;
    if (std::fflush(stdout) != 0) status = 1;
  }
  res.reset();
  rcCloseManager();
  return status;
}

RcVerbRegistrar registrar("resolve", "resolve DB.pdb TYPE ID [--lang LCID] [--profile ID]", resolve);

}  // namespace
