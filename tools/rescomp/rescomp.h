// The resource compiler's plug-in points. Each verb ("build", "list", ...) and
// each manifest element that makes resources ("raw", "strings", "image", ...)
// lives in its own file and registers itself with a static registrar, so
// adding one never touches the others.
#pragma once

#include <string>
#include <vector>

#include "KOR/vx_types.h"

class TiXmlElement;

// One resource of the database being built.
struct RcResource {
  UInt32 type = 0;
  UInt16 id = 0;
  std::vector<UInt8> data;  // uncompressed; the writer compresses 'z' types
};

// What a manifest element handler may read while it works.
struct RcContext {
  std::string manifestDir;  // relative file names in the manifest start here
  std::string resolve(const char* relative) const;
};

// A verb gets the arguments after its own name; it returns the exit status.
typedef int (*RcVerbFn)(int argc, char** argv);
// An element handler appends the resources the element describes; on failure
// it returns false and says why in error.
typedef bool (*RcElementFn)(const TiXmlElement& element, const RcContext& context,
                            std::vector<RcResource>& out, std::string& error);

struct RcVerbRegistrar {
  RcVerbRegistrar(const char* name, const char* usage, RcVerbFn fn);
};
struct RcElementRegistrar {
  RcElementRegistrar(const char* element, RcElementFn fn);
};

RcElementFn rcFindElement(const char* element);

// Small helpers shared by the handlers.
bool rcReadFile(const std::string& path, std::vector<UInt8>& out);
bool rcWriteFile(const std::string& path, const std::vector<UInt8>& data);
// Reads a four-character type attribute; false when missing or not 4 chars.
bool rcTypeAttribute(const TiXmlElement& element, const char* name, UInt32& out);
// Reads an integer attribute (decimal or 0x hex); false when missing or bad.
bool rcIntAttribute(const TiXmlElement& element, const char* name, long& out);
std::string rcTypeName(UInt32 type);
