// <displayprofiles>: the display-profile list vGML id 0, one <profile id=""/>
// per layout the database provides.
#include <tinyxml.h>

#include <cstring>

#include "KOR/vx_resource.h"
#include "KOR/vx_resource_formats.h"
#include "rescomp.h"
#include "rescomp_attributes.h"

namespace {

// Gathers the ids in document order and writes them as one list. An element without children still
// makes a resource, with an empty list.
bool displayProfilesElement(const TiXmlElement& element, const RcContext&,
                            std::vector<RcResource>& out, std::string& error) {
  std::vector<Int16> profiles;
  for (const TiXmlElement* e = element.FirstChildElement(); e; e = e->NextSiblingElement()) {
    long id;
    if (std::strcmp(e->Value(), "profile") != 0) {
      error = rcWhere(*e) + ": only <profile> belongs in <displayprofiles>";
      return false;
    }
    // The bounds are those of Int16, so the cast below loses nothing. The attribute is required,
    // so id is set whenever the call succeeds.
    if (!rcRangedAttribute(*e, "id", -32768, 32767, 0, true, id, error)) return false;
    profiles.push_back(Int16(id));
  }
  VXByteWriter w;
  vxWriteProfileList(w, profiles);
  // Reached only when all children are good; a failure adds nothing to out.
  out.push_back({vxResTypeProfileList, 0, w.take()});
  return true;
}

RcElementRegistrar registrar("displayprofiles", displayProfilesElement);

}  // namespace
