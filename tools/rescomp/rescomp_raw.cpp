// The <raw> manifest element: one resource whose bytes are given as they
// are, from a file, as hexadecimal digits, or as the element's own text.
//   <raw type="TYPE" id="N" file="name"/>
//   <raw type="TYPE" id="N" hex="00 01 fe ff"/>
//   <raw type="TYPE" id="N">inline text</raw>
#include <tinyxml.h>

#include <cctype>
#include <cstring>

#include "rescomp.h"

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Pairs of digits; white space may separate the pairs, nothing else.
bool parseHex(const char* text, std::vector<UInt8>& out, std::string& error) {
  out.clear();
  for (const char* p = text; *p;) {
    if (std::isspace(UInt8(*p))) {
      ++p;
      continue;
    }
    int hi = hexDigit(p[0]);
    int lo = hi < 0 ? -1 : hexDigit(p[1]);
    if (lo < 0) {
      error = std::string("hex must be pairs of hexadecimal digits, at \"") + std::string(p, strnlen(p, 8)) + "\"";
      return false;
    }
    out.push_back(UInt8(hi << 4 | lo));
    p += 2;
  }
  return true;
}

bool raw(const TiXmlElement& element, const RcContext& context, std::vector<RcResource>& out,
         std::string& error) {
  RcResource r;
  long id = 0;
  if (!rcTypeAttribute(element, "type", r.type)) {
    error = "needs a four-character type attribute";
    return false;
  }
  if (!rcIntAttribute(element, "id", id) || id < 0 || id > 0xFFFF) {
    error = "needs an id attribute from 0 to 65535";
    return false;
  }
  r.id = UInt16(id);
  const char* file = element.Attribute("file");
  const char* hex = element.Attribute("hex");
  const char* text = element.GetText();
  if ((file != nullptr) + (hex != nullptr) + (text != nullptr) > 1) {
    error = "give only one of file, hex and inline text";
    return false;
  }
  if (file) {
    std::string path = context.resolve(file);
    if (!rcReadFile(path, r.data)) {
      error = "cannot read " + path;
      return false;
    }
  } else if (hex) {
    if (!parseHex(hex, r.data, error)) return false;
  } else if (text) {
    r.data.assign(text, text + std::strlen(text));
  }
  out.push_back(std::move(r));
  return true;
}

RcElementRegistrar registrar("raw", raw);

}  // namespace
