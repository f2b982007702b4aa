// What the screen is (native size, density, size class) and the display
// profiles of the vMET resource: each names a screen layout by id, the range
// of screens it suits and the range the logical screen size is held to.
#pragma once

#include <vector>

#include "KOR/vx_byte_writer.h"
#include "KOR/vx_types.h"

struct VXMetricsProfile {
  Int32 minNativeWidth = 0;
  Int32 maxNativeWidth = 0;
  Int32 minNativeHeight = 0;
  Int32 maxNativeHeight = 0;
  Int32 minDensity = 0;
  Int32 maxDensity = 0;
  Int32 minSizeClass = 0;
  Int32 maxSizeClass = 0;
  Int32 id = 0;
  Int32 minLogicalWidth = 0;
  Int32 maxLogicalWidth = 0;
  Int32 minLogicalHeight = 0;
  Int32 maxLogicalHeight = 0;
};

// Size classes and densities; -2 means unknown and matches any range.
enum : Int16 {
  vxSizeClassSmall = 10,
  vxSizeClassNormal = 20,
  vxSizeClassLarge = 30,
  vxSizeClassXLarge = 40,
  vxDensityLdpi = 10,
  vxDensityMdpi = 20,
  vxDensityHdpi = 30,
  vxDensityXhdpi = 40,
  vxMetricsInvalid = -1,
  vxMetricsUnknown = -2,
};

const char* vxSizeClassName(Int16 sizeClass);
const char* vxDensityName(Int16 density);

// The vMET layout: a header {Int16 first-record offset, Int16 stride, Int16
// count} and 22-byte records. A header that runs short, a negative offset, a
// stride shorter than a record, or a record past the end gives a status and
// no profiles.
constexpr UInt32 vxMetricsRecordSize = 22;
VXStatus vxReadMetricsProfiles(const UInt8* data, UInt32 size, std::vector<VXMetricsProfile>& out);
void vxWriteMetricsProfiles(VXByteWriter& w, const std::vector<VXMetricsProfile>& profiles);

class VXDisplayMetricsBase {
 public:
  VXDisplayMetricsBase() = default;
  virtual ~VXDisplayMetricsBase() = default;

  // The native screen size the platform layer took from the video surface.
  virtual Int16 getNativeWidth();
  virtual Int16 getNativeHeight();
  virtual Int16 getDensity();
  virtual Int16 getSizeClass();
  virtual bool matchesProfile(const VXMetricsProfile* profile);
  virtual bool hasMatchingProfile(Int16 id);
  virtual const VXMetricsProfile* findMatchingProfile();
  // The logical screen size for profile: the native size held to the
  // profile's native ranges, then to its logical ranges. Returns 1.
  virtual Int16 fitScreenSize(const VXMetricsProfile* profile, Int32* width, Int32* height);

  // Appends one profile per record of vMET resourceId: vxErrNotFound when
  // the resource is missing, the reader's status when it is malformed.
  VXStatus loadProfiles(UInt16 resourceId);
  void addProfile(const VXMetricsProfile& profile) { m_profiles.push_back(profile); }
  // Told the chosen profile (or null); nothing to do in the base.
  virtual void selectProfile(const VXMetricsProfile* profile);

  const std::vector<VXMetricsProfile>& profiles() const { return m_profiles; }

 private:
  std::vector<VXMetricsProfile> m_profiles;
};
