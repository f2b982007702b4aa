// <scaletable id="1">: the default layout table vSCA, its values as text
// separated by white space or commas.
#include <tinyxml.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "KOR/vx_resource.h"
#include "KOR/vx_resource_formats.h"
#include "rescomp.h"
#include "rescomp_attributes.h"

namespace {

bool scaleTableElement(const TiXmlElement& element, const RcContext&, std::vector<RcResource>& out,
                       std::string& error) {
  long id;
  if (!rcRangedAttribute(element, "id", 0, 65534, 1, false, id, error)) return false;
  std::vector<UInt16> values;
  // An element without text gives an empty value list, which is still written as a table.
  const char* p = element.GetText() ? element.GetText() : "";
  while (*p) {
    if (std::isspace(UInt8(*p)) || *p == ',') {
      ++p;
      continue;
    }
    char* end = nullptr;
    // strtol leaves errno alone on success, so an old value would look like an overflow. Base 0
    // also reads 0x10 as 16 and 010 as 8. The check after it refuses a number with trailing
    // letters, such as 12ab.
    errno = 0;
    long v = std::strtol(p, &end, 0);
    if (end == p || errno || v < -32768 || v > 65535 || (*end && !std::isspace(UInt8(*end)) && *end != ',')) {
      error = rcWhere(element) + ": values must be numbers from -32768 to 65535";
      return false;
    }
    // Negative values are stored as their 16-bit pattern, so -1 and 65535 give the same entry.
    values.push_back(UInt16(v));
    p = end;
  }
  VXByteWriter w;
  vxWriteScaleTable(w, values);
  out.push_back({vxResTypeScaleTable, UInt16(id), w.take()});
  return true;
}

RcElementRegistrar registrar("scaletable", scaleTableElement);

}  // namespace
