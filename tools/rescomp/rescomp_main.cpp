/*
 * Runs the verb named by the first command-line argument with the arguments after it, and supplies
 * the small file and attribute readers that verb and element code share. Verbs and element
 * handlers enter two tables through registrar objects; static registrars are constructed before
 * main, so main finds its table filled. Each table sits inside a function and is built on first
 * use, because static objects in different source files have no fixed order of construction.
 */
#include <tinyxml.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "rescomp.h"

namespace {

struct Verb {
  const char* usage;
  RcVerbFn fn;
};

std::map<std::string, Verb>& verbs() {
  static std::map<std::string, Verb> table;
  return table;
}

std::map<std::string, RcElementFn>& elements() {
  static std::map<std::string, RcElementFn> table;
  return table;
}

int usage() {
  std::fprintf(stderr, "usage: rescomp VERB ARGS...\n");
  for (const auto& v : verbs()) std::fprintf(stderr, "  rescomp %s\n", v.second.usage);
  return 2;
}

}  // namespace

RcVerbRegistrar::RcVerbRegistrar(const char* name, const char* usage, RcVerbFn fn) {
  verbs()[name] = Verb{usage, fn};
}

RcElementRegistrar::RcElementRegistrar(const char* element, RcElementFn fn) {
  elements()[element] = fn;
}

RcElementFn rcFindElement(const char* element) {
  auto it = elements().find(element);
  return it == elements().end() ? nullptr : it->second;
}

// With manifestDir "screens", "a.png" becomes "screens/a.png"; an absolute path passes through
// unchanged and null gives an empty string.
std::string RcContext::resolve(const char* relative) const {
  if (!relative || relative[0] == '/' || manifestDir.empty()) return relative ? relative : "";
  return manifestDir + "/" + relative;
}

bool rcReadFile(const std::string& path, std::vector<UInt8>& out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  out.clear();
  UInt8 buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.insert(out.end(), buffer, buffer + n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool rcWriteFile(const std::string& path, const std::vector<UInt8>& data) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
  // fclose flushes what is still buffered, so its failure counts as a failed write. It stands left
  // of && so that the file is closed even after a short write.
  ok = (std::fclose(f) == 0) && ok;
  return ok;
}

bool rcTypeAttribute(const TiXmlElement& element, const char* name, UInt32& out) {
  const char* text = element.Attribute(name);
  if (!text || std::strlen(text) != 4) return false;
  out = vxFourCC(text[0], text[1], text[2], text[3]);
  return true;
}

bool rcIntAttribute(const TiXmlElement& element, const char* name, long& out) {
  const char* text = element.Attribute(name);
  if (!text || !*text) return false;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text, &end, 0);
  // Base 0 reads "0x10" as 16 and "010" as 8. errno reports a value too large for long, *end
  // reports trailing text such as "12x", and out keeps its old value in both cases.
  if (errno || *end) return false;
  out = v;
  return true;
}

std::string rcTypeName(UInt32 type) {
  std::string s(4, ' ');
  for (int i = 0; i < 4; ++i) s[i] = char(type >> (24 - 8 * i));
  return s;
}

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  auto it = verbs().find(argv[1]);
  if (it == verbs().end()) return usage();
  return it->second.fn(argc - 2, argv + 2);
}
