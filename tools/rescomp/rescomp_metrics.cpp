// <metrics id="1">: the display profiles vMET. Each <profile> gives its id
// and the ranges of screens it suits: minNativeWidth/maxNativeWidth (or
// nativeWidth for both), the same for nativeHeight, density, sizeClass,
// logicalWidth and logicalHeight. A range left out admits everything.
#include <tinyxml.h>

#include <cctype>
#include <cstring>
#include <string>

#include "KOR/vx_display_metrics_base.h"
#include "KOR/vx_resource.h"
#include "rescomp.h"
#include "rescomp_attributes.h"

namespace {

// Reads min<Name>, max<Name> or <name> for both into lo and hi.
bool readRange(const TiXmlElement& e, const std::string& name, long limit, Int32& lo, Int32& hi,
               std::string& error) {
  std::string cap = name;
  // The name is capitalised to join the prefixes: "nativeWidth" gives "minNativeWidth" and
  // "maxNativeWidth".
  cap[0] = char(std::toupper(UInt8(cap[0])));
  long both, mn, mx;
  // The fallback -1 lies below the allowed range, so a negative result means that the plain
  // attribute is absent.
  if (!rcRangedAttribute(e, name.c_str(), 0, limit, -1, false, both, error)) return false;
  // The plain attribute only supplies defaults, and min or max overrides its own end.
  // nativeWidth="320" alone gives 320 to 320; with maxNativeWidth="480" it gives 320 to 480; with
  // none of the three the range is 0 to limit.
  long fallbackMin = both >= 0 ? both : 0;
  long fallbackMax = both >= 0 ? both : limit;
  if (!rcRangedAttribute(e, ("min" + cap).c_str(), 0, limit, fallbackMin, false, mn, error) ||
      !rcRangedAttribute(e, ("max" + cap).c_str(), 0, limit, fallbackMax, false, mx, error))
    return false;
  // Equal ends are a valid range of one value. Crossed ends, such as nativeWidth="320" with
  // minNativeWidth="400", would match no screen and are refused.
  if (mn > mx) {
    error = rcWhere(e) + ": the " + name + " range is empty";
    return false;
  }
  lo = Int32(mn);
  hi = Int32(mx);
  return true;
}

bool metricsElement(const TiXmlElement& element, const RcContext&, std::vector<RcResource>& out,
                    std::string& error) {
  long id;
  if (!rcRangedAttribute(element, "id", 0, 65534, 1, false, id, error)) return false;
  // Profiles keep their document order, and none is written until the whole element has been read,
  // so an error leaves out untouched.
  std::vector<VXMetricsProfile> profiles;
  for (const TiXmlElement* e = element.FirstChildElement(); e; e = e->NextSiblingElement()) {
    if (std::strcmp(e->Value(), "profile") != 0) {
      error = rcWhere(*e) + ": only <profile> belongs in <metrics>";
      return false;
    }
    VXMetricsProfile p;
    long profileId;
    // The chain stops at the first attribute that fails, leaving its message in error. The limit
    // given to each range is also its upper end when nothing is specified.
    if (!rcRangedAttribute(*e, "id", 0, 65535, 0, true, profileId, error) ||
        !readRange(*e, "nativeWidth", 65535, p.minNativeWidth, p.maxNativeWidth, error) ||
        !readRange(*e, "nativeHeight", 65535, p.minNativeHeight, p.maxNativeHeight, error) ||
        !readRange(*e, "density", 255, p.minDensity, p.maxDensity, error) ||
        !readRange(*e, "sizeClass", 255, p.minSizeClass, p.maxSizeClass, error) ||
        !readRange(*e, "logicalWidth", 65535, p.minLogicalWidth, p.maxLogicalWidth, error) ||
        !readRange(*e, "logicalHeight", 65535, p.minLogicalHeight, p.maxLogicalHeight, error))
      return false;
    p.id = Int32(profileId);
    profiles.push_back(p);
  }
  if (profiles.size() > 32767) {
    error = rcWhere(element) + ": too many profiles";
    return false;
  }
  VXByteWriter w;
  vxWriteMetricsProfiles(w, profiles);
  out.push_back({vxResTypeMetrics, UInt16(id), w.take()});
  return true;
}

RcElementRegistrar registrar("metrics", metricsElement);

}  // namespace
