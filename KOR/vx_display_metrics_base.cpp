/*
 * Turns the binary profile table into VXMetricsProfile records and picks among them by comparing
 * their ranges with the current screen. loadProfiles fetches the resource and appends what
 * vxReadMetricsProfiles decodes to m_profiles; the matching methods then walk that list in order.
 * Screen facts come through the virtual getters, so a subclass that overrides them changes
 * matching and fitting alike. vxWriteMetricsProfiles produces the same layout that the reader
 * takes.
 */
#include "KOR/vx_display_metrics_base.h"

#include <memory>
#include <utility>

#include "KOR/vx_byte_reader.h"
#include "KOR/vx_platform.h"
#include "KOR/vx_resource_manager.h"

const char* vxSizeClassName(Int16 sizeClass) {
  switch (sizeClass) {
    case vxSizeClassSmall: return "small";
    case vxSizeClassNormal: return "normal";
    case vxSizeClassLarge: return "large";
    case vxSizeClassXLarge: return "xlarge";
    case vxMetricsInvalid: return "invalid";
    default: return "unknown";
  }
}

const char* vxDensityName(Int16 density) {
  switch (density) {
    case vxDensityLdpi: return "ldpi";
    case vxDensityMdpi: return "mdpi";
    case vxDensityHdpi: return "hdpi";
    case vxDensityXhdpi: return "xhdpi";
    case vxMetricsInvalid: return "invalid";
    default: return "unknown";
  }
}

VXStatus vxReadMetricsProfiles(const UInt8* data, UInt32 size, std::vector<VXMetricsProfile>& out) {
  out.clear();
  VXByteReader r(data, size);
  Int16 first = r.i16();
  Int16 stride = r.i16();
  Int16 count = r.i16();
  if (r.failed()) return r.status();
  // An empty table is a success with no profiles, not an error.
  if (count < 1) return 0;
  // The stride is multiplied by 0 for the first record, so with a single record its value does not
  // matter.
  if (first < 0 || (count > 1 && stride < Int16(vxMetricsRecordSize))) return vxErrNotFound;
  // Records gather in a local list and reach out only by the final swap, so a failure at any
  // record leaves out empty.
  std::vector<VXMetricsProfile> profiles;
  for (Int32 i = 0; i < count; ++i) {
    VXByteReader rec = r;
    // With first 6 and stride 22, record 2 starts at 6 + 2 * 22 = 50. A stride above 22 is
    // accepted, and the extra bytes of each record are passed over.
    if (!rec.seek(UInt32(first) + UInt32(i) * UInt32(stride))) return vxErrStreamShort;
    VXMetricsProfile p;
    p.id = rec.u16();
    p.minNativeWidth = rec.u16();
    p.maxNativeWidth = rec.u16();
    p.minNativeHeight = rec.u16();
    p.maxNativeHeight = rec.u16();
    p.minDensity = rec.u8();
    p.maxDensity = rec.u8();
    p.minSizeClass = rec.u8();
    p.maxSizeClass = rec.u8();
    p.minLogicalWidth = rec.u16();
    p.maxLogicalWidth = rec.u16();
    p.minLogicalHeight = rec.u16();
    p.maxLogicalHeight = rec.u16();
    if (rec.failed()) return rec.status();
    profiles.push_back(p);
  }
  out.swap(profiles);
  return 0;
}

void vxWriteMetricsProfiles(VXByteWriter& w, const std::vector<VXMetricsProfile>& profiles) {
  // The first record follows directly after the three 16-bit header fields, which take 6 bytes.
  w.i16(6);
  w.i16(Int16(vxMetricsRecordSize));
  w.i16(Int16(profiles.size()));
  for (const VXMetricsProfile& p : profiles) {
    w.u16(UInt16(p.id));
    w.u16(UInt16(p.minNativeWidth));
    w.u16(UInt16(p.maxNativeWidth));
    w.u16(UInt16(p.minNativeHeight));
    w.u16(UInt16(p.maxNativeHeight));
    w.u8(UInt8(p.minDensity));
    w.u8(UInt8(p.maxDensity));
    w.u8(UInt8(p.minSizeClass));
    w.u8(UInt8(p.maxSizeClass));
    w.u16(UInt16(p.minLogicalWidth));
    w.u16(UInt16(p.maxLogicalWidth));
    w.u16(UInt16(p.minLogicalHeight));
    w.u16(UInt16(p.maxLogicalHeight));
  }
}

Int16 VXDisplayMetricsBase::getNativeWidth() { return vxGetNativeWidth(); }
Int16 VXDisplayMetricsBase::getNativeHeight() { return vxGetNativeHeight(); }
// Unknown switches off the density test in matchesProfile until a subclass supplies a real value;
// the size class works the same way.
Int16 VXDisplayMetricsBase::getDensity() { return vxMetricsUnknown; }
Int16 VXDisplayMetricsBase::getSizeClass() { return vxMetricsUnknown; }

bool VXDisplayMetricsBase::matchesProfile(const VXMetricsProfile* p) {
  if (!p) return false;
  Int32 w = getNativeWidth();
  Int32 h = getNativeHeight();
  // Landscape modes match the screen as it is held, whatever the panel's
  // own orientation.
  Int32 mode = vxGetOrientationMode();
  // A 480 by 800 panel in mode 2 or 4 is compared as 800 by 480.
  if ((mode == 2 || mode == 4) && w < h) std::swap(w, h);
  Int32 d = getDensity();
  Int32 s = getSizeClass();
  // Both ends of each range are inclusive, and every test must pass.
  return p->minNativeWidth <= w && w <= p->maxNativeWidth && p->minNativeHeight <= h &&
         h <= p->maxNativeHeight &&
         (d == vxMetricsUnknown || (p->minDensity <= d && d <= p->maxDensity)) &&
         (s == vxMetricsUnknown || (p->minSizeClass <= s && s <= p->maxSizeClass));
}

bool VXDisplayMetricsBase::hasMatchingProfile(Int16 id) {
  // Several profiles may share an id, so the search goes on past one whose ranges do not suit the
  // screen.
  for (const VXMetricsProfile& p : m_profiles)
    if (p.id == id && matchesProfile(&p)) return true;
  return false;
}

const VXMetricsProfile* VXDisplayMetricsBase::findMatchingProfile() {
  // The first match wins, so the order of loading sets the priority. The pointer leads into
  // m_profiles, and a later addProfile or loadProfiles may invalidate it.
  for (const VXMetricsProfile& p : m_profiles)
    if (matchesProfile(&p)) return &p;
  return nullptr;
}

Int16 VXDisplayMetricsBase::fitScreenSize(const VXMetricsProfile* p, Int32* width, Int32* height) {
  Int32 w = getNativeWidth();
  Int32 h = getNativeHeight();
  // The logical limits come last and therefore win over the native ones: a width of 1024 with
  // native range 320 to 800 and logical range 480 to 640 becomes 800, then 640. Without a profile
  // the native size is passed on unchanged.
  if (p) {
    if (w < p->minNativeWidth) w = p->minNativeWidth;
    if (w > p->maxNativeWidth) w = p->maxNativeWidth;
    if (h < p->minNativeHeight) h = p->minNativeHeight;
    if (h > p->maxNativeHeight) h = p->maxNativeHeight;
    if (w < p->minLogicalWidth) w = p->minLogicalWidth;
    if (w > p->maxLogicalWidth) w = p->maxLogicalWidth;
    if (h < p->minLogicalHeight) h = p->minLogicalHeight;
    if (h > p->maxLogicalHeight) h = p->maxLogicalHeight;
  }
  if (width) *width = w;
  if (height) *height = h;
  return 1;
}

VXStatus VXDisplayMetricsBase::loadProfiles(UInt16 resourceId) {
  if (!gVXResourceManager) return vxErrNotFound;
  std::unique_ptr<VXResource> res(gVXResourceManager->get(vxResTypeMetrics, resourceId, 0));
  if (!res) return vxErrNotFound;
  std::vector<VXMetricsProfile> profiles;
  VXStatus status = vxReadMetricsProfiles(res->data(), res->size(), profiles);
  // Decoding into a separate list means a malformed resource leaves the profiles loaded earlier as
  // they were.
  if (status < 0) return status;
  m_profiles.insert(m_profiles.end(), profiles.begin(), profiles.end());
  return 0;
}

void VXDisplayMetricsBase::selectProfile(const VXMetricsProfile*) {}
