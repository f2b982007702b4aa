// rescomp build MANIFEST OUT.pdb: writes the resource database a manifest
// describes. Every child element of <database> is handed to the handler
// registered for its name; the resources they make are sorted, compressed
// where their type asks for it, and written in one piece.
#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "KOR/vx_atomic_file.h"
#include "KOR/vx_palm_format.h"
#include "rescomp.h"

namespace {

// Drops the directories and a final ".pdb": "out/game.pdb" gives "game". The suffix is matched in
// lower case only, and a file called just ".pdb" keeps its name.
std::string baseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".pdb") == 0) name.resize(name.size() - 4);
  return name;
}

// The result is never empty: a bare file name gives "." and a file in the root gives "/".
std::string dirName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Returns the exit status 1 so that callers can report and leave in one statement. A line of 0
// means the fault has no place in the manifest, and the number is left out.
int fail(const char* manifest, int line, const std::string& message) {
  if (line > 0) {
    std::fprintf(stderr, "rescomp build: %s:%d: %s\n", manifest, line, message.c_str());
  } else {
    std::fprintf(stderr, "rescomp build: %s: %s\n", manifest, message.c_str());
  }
  return 1;
}

int build(int argc, char** argv) {
  // The verb itself is not counted, so two arguments are the manifest and the output. Wrong usage
  // exits with 2, a failed build with 1.
  if (argc != 2) {
    std::fprintf(stderr, "usage: rescomp build MANIFEST OUT.pdb\n");
    return 2;
  }
  const char* manifest = argv[0];
  const std::string out = argv[1];

  // Inline texts of raw elements are taken exactly as written.
  TiXmlBase::SetCondenseWhiteSpace(false);
  // The white-space setting is global to TinyXML and acts during parsing, so it has to be made
  // before the load.
  TiXmlDocument doc;
  if (!doc.LoadFile(manifest)) {
    return fail(manifest, doc.ErrorRow(), std::string("cannot read the manifest: ") + doc.ErrorDesc());
  }
  const TiXmlElement* db = doc.RootElement();
  if (!db || std::strcmp(db->Value(), "database") != 0) {
    return fail(manifest, 0, "the root element must be <database>");
  }
  UInt32 type = 0, creator = 0;
  if (!rcTypeAttribute(*db, "type", type) || !rcTypeAttribute(*db, "creator", creator)) {
    return fail(manifest, db->Row(), "<database> needs four-character type and creator attributes");
  }
  // The game opens a database by its file name, so the header carries the
  // file's base name whatever the manifest calls it.
  const std::string name = baseName(out);
  // One byte of the header's name field is kept back for the terminating zero.
  if (name.empty() || name.size() > vxPalmNameSize - 1) {
    return fail(manifest, 0, "the output's base name must have 1 to 31 characters: " + name);
  }

  RcContext context;
  context.manifestDir = dirName(manifest);
  std::vector<RcResource> resources;
  std::vector<int> lines;  // the manifest line of each resource, for messages
  for (const TiXmlElement* e = db->FirstChildElement(); e; e = e->NextSiblingElement()) {
    RcElementFn handler = rcFindElement(e->Value());
    if (!handler) return fail(manifest, e->Row(), std::string("unknown element <") + e->Value() + ">");
    std::string error;
    if (!handler(*e, context, resources, error)) {
      return fail(manifest, e->Row(), std::string("<") + e->Value() + ">: " + error);
    }
    lines.resize(resources.size(), e->Row());
  }

  // Indices are sorted instead of the resources, so resources[i] and lines[i] stay paired. The
  // sort is stable, which leaves duplicates in manifest order and lets the message below name the
  // earlier one as first.
  std::vector<size_t> order(resources.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const RcResource& x = resources[a];
    const RcResource& y = resources[b];
    return x.type != y.type ? x.type < y.type : x.id < y.id;
  });
  for (size_t k = 0; k < order.size(); ++k) {
    const RcResource& r = resources[order[k]];
    const int line = lines[order[k]];
    if (r.id == 0xFFFF) {
      return fail(manifest, line, "resource " + rcTypeName(r.type) + " 65535: id 65535 cannot be read");
    }
    // After sorting, equal type and id stand next to each other, so comparing with the previous
    // entry finds every duplicate.
    if (k > 0 && resources[order[k - 1]].type == r.type && resources[order[k - 1]].id == r.id) {
      return fail(manifest, line,
                  "resource " + rcTypeName(r.type) + " " + std::to_string(r.id) +
                      " is defined twice (first on line " + std::to_string(lines[order[k - 1]]) + ")");
    }
  }

  // Blocks point into these buffers and into resources instead of owning bytes. Both must
  // therefore stay alive and unchanged until the file is built; stored gets its full size here so
  // that it never has to grow.
  std::vector<std::vector<UInt8>> stored(resources.size());
  std::vector<VXPalmBlock> blocks;
  for (size_t k = 0; k < order.size(); ++k) {
    const size_t i = order[k];
    const RcResource& r = resources[i];
    // Checked before the casts to UInt32 below, which would otherwise cut the size short.
    if (r.data.size() > 0xFFFFFFFFu) return fail(manifest, lines[i], "resource too large");
    VXPalmBlock b{r.type, r.id, 0, r.data.data(), UInt32(r.data.size())};
    if (vxPalmIsCompressedType(r.type)) {
      if (vxPalmCompressResource(r.data.data(), UInt32(r.data.size()), stored[i]) != vxErrNone) {
        return fail(manifest, lines[i], "cannot compress " + rcTypeName(r.type));
      }
      // The block now refers to the compressed bytes, so its size must change along with its
      // pointer.
      b.data = stored[i].data();
      b.size = UInt32(stored[i].size());
    }
    blocks.push_back(b);
  }
  VXPalmHeader header;
  vxPalmNewHeader(header, name.c_str(), creator, type, true);
  std::vector<UInt8> bytes;
  // The whole database is assembled in memory first, so any failure up to here leaves an existing
  // output file untouched.
  if (vxPalmBuildFile(header, true, blocks, bytes) != vxErrNone) {
    return fail(manifest, 0, "too many resources or a database beyond 4 GiB");
  }
  // A build product, readable by everyone like any other.
  if (vxWriteFileAtomic(out.c_str(), bytes.data(), bytes.size(), 0644) != vxErrNone) {
    return fail(manifest, 0, "cannot write " + out);
  }
  return 0;
}

RcVerbRegistrar registrar("build", "build MANIFEST OUT.pdb", build);

}  // namespace
