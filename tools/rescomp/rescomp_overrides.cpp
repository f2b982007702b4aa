// <overrides>: the override table vRIL id 1. Each <override> redirects
// lookups of (type, id) to replacement under a display profile and a
// language (0 = any, the default for both).
#include <tinyxml.h>

#include <cstring>

#include "KOR/vx_resource.h"
#include "KOR/vx_resource_formats.h"
#include "rescomp.h"
#include "rescomp_attributes.h"

namespace {

bool overridesElement(const TiXmlElement& element, const RcContext&, std::vector<RcResource>& out,
                      std::string& error) {
  // Records are gathered in document order and written only when every child is valid, so a bad
  // <override> adds no resource. An element without children still produces a table, with no
  // records.
  std::vector<VXOverrideRecord> records;
  for (const TiXmlElement* e = element.FirstChildElement(); e; e = e->NextSiblingElement()) {
    if (std::strcmp(e->Value(), "override") != 0) {
      error = rcWhere(*e) + ": only <override> belongs in <overrides>";
      return false;
    }
    VXOverrideRecord r;
    long profile, language, id, replacement;
    // The type must be exactly four bytes long, counted by strlen; this also catches a missing
    // attribute.
    if (!rcTypeAttribute(*e, "type", r.type)) {
      error = rcWhere(*e) + ": attribute \"type\" must be four characters";
      return false;
    }
    // Profile and language may be left out and then become 0, but id and replacement are required.
    // Both end at 65534, so neither can be the none value 65535.
    if (!rcRangedAttribute(*e, "profile", -32768, 32767, 0, false, profile, error) ||
        !rcRangedAttribute(*e, "language", 0, 65535, 0, false, language, error) ||
        !rcRangedAttribute(*e, "id", 0, 65534, 0, true, id, error) ||
        !rcRangedAttribute(*e, "replacement", 0, 65534, 0, true, replacement, error))
      return false;
    r.profile = Int16(profile);
    // Goes through UInt16 to keep the sixteen bits: language 40000 is stored as -25536.
    r.language = Int16(UInt16(language));
    r.id = UInt16(id);
    r.replacement = UInt16(replacement);
    records.push_back(r);
  }
  if (records.size() > 32767) {
    error = rcWhere(element) + ": too many overrides";
    return false;
  }
  VXByteWriter w;
  vxWriteOverrideTable(w, records);
  out.push_back({vxResTypeOverrides, 1, w.take()});
  return true;
}

RcElementRegistrar registrar("overrides", overridesElement);

}  // namespace
