// Writes resource database files for tests of the resource sources and the
// resource manager, through the project's own Palm file writer (compressing
// the types that ask for it, as the resource compiler does).
#pragma once

#include <string>
#include <vector>

#include "KOR/vx_types.h"

struct VXTestResource {
  UInt32 type;
  UInt16 id;
  std::vector<UInt8> data;
};

// Writes dir/name.pdb with the header name, creator and type; false on failure.
bool vxTestWriteResourceDatabase(const std::string& dir, const std::string& name, UInt32 creator,
                                 UInt32 type, const std::vector<VXTestResource>& resources);
