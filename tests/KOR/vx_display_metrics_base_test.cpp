#include "KOR/vx_display_metrics_base.h"

#include <gtest/gtest.h>

#include "KOR/vx_app_config.h"
#include "KOR/vx_platform.h"
#include "KOR/vx_resource_manager.h"
#include "support/vx_test_resource_source.h"

namespace {

typedef std::vector<UInt8> Bytes;

// Metrics of a screen of a chosen size, density and size class.
struct TestMetrics : VXDisplayMetricsBase {
  Int16 width = 1024, height = 768, density = vxMetricsUnknown, sizeClass = vxMetricsUnknown;
  Int16 getNativeWidth() override { return width; }
  Int16 getNativeHeight() override { return height; }
  Int16 getDensity() override { return density; }
  Int16 getSizeClass() override { return sizeClass; }
};

VXMetricsProfile profile(Int32 id, Int32 minW, Int32 maxW, Int32 minH, Int32 maxH) {
  VXMetricsProfile p;
  p.id = id;
  p.minNativeWidth = minW;
  p.maxNativeWidth = maxW;
  p.minNativeHeight = minH;
  p.maxNativeHeight = maxH;
  p.minDensity = 20;
  p.maxDensity = 20;
  p.minSizeClass = 30;
  p.maxSizeClass = 30;
  p.maxLogicalWidth = 9999;
  p.maxLogicalHeight = 9999;
  return p;
}

struct MetricsFixture : ::testing::Test {
  void SetUp() override {
    vxResetAppConfig();
    vxCreateResourceManager();
  }
  void TearDown() override {
    vxDeleteResourceManager();
    vxResetAppConfig();
  }
  VXTestResourceSource* source() {
    auto* s = new VXTestResourceSource();
    gVXResourceManager->addSource(s);
    return s;
  }
};

}  // namespace

TEST(VXDisplayMetricsBase, MatchingBoundsAreInclusive) {
  struct Case {
    Int32 minW, maxW, minH, maxH;
    bool matches;
  } cases[] = {
      {1024, 1024, 768, 768, true},  {0, 1023, 0, 9999, false}, {1025, 2000, 0, 9999, false},
      {0, 9999, 769, 9999, false},   {0, 9999, 0, 767, false},  {1000, 1100, 700, 800, true},
  };
  for (const Case& c : cases) {
    TestMetrics m;
    VXMetricsProfile p = profile(1, c.minW, c.maxW, c.minH, c.maxH);
    EXPECT_EQ(m.matchesProfile(&p), c.matches) << c.minW << ".." << c.maxW << " x " << c.minH << ".." << c.maxH;
  }
}

TEST(VXDisplayMetricsBase, DensityAndSizeClassAreTestedOnlyWhenKnown) {
  VXMetricsProfile p = profile(1, 0, 9999, 0, 9999);  // density 20, size class 30
  struct Case {
    Int16 density, sizeClass;
    bool matches;
  } cases[] = {
      {vxMetricsUnknown, vxMetricsUnknown, true}, {20, 30, true},   {10, 30, false},
      {20, 40, false},  {vxMetricsUnknown, 40, false},  {10, vxMetricsUnknown, false},
      {vxMetricsInvalid, 30, false},
  };
  for (const Case& c : cases) {
    TestMetrics m;
    m.density = c.density;
    m.sizeClass = c.sizeClass;
    EXPECT_EQ(m.matchesProfile(&p), c.matches) << c.density << " " << c.sizeClass;
  }
  VXDisplayMetricsBase base;
  EXPECT_EQ(base.getDensity(), vxMetricsUnknown);
  EXPECT_EQ(base.getSizeClass(), vxMetricsUnknown);
}

TEST(VXDisplayMetricsBase, TheBaseReadsTheNativeSizeTheVideoModeStored) {
  gVXNativeRect.extent.x = 1024;
  gVXNativeRect.extent.y = 768;
  VXDisplayMetricsBase base;
  EXPECT_EQ(base.getNativeWidth(), 1024);
  EXPECT_EQ(base.getNativeHeight(), 768);
  VXMetricsProfile p = profile(1, 1024, 1024, 768, 768);
  EXPECT_TRUE(base.matchesProfile(&p));
  vxResetPlatformState();
}

TEST(VXDisplayMetricsBase, LandscapeModesMatchAPortraitPanelTurned) {
  VXMetricsProfile landscape = profile(1, 1024, 1024, 768, 768);
  landscape.minLogicalWidth = 0;
  for (Int32 mode : {0, 1, 2, 4}) {
    gVXAppConfig.m_orientationMode = mode;
    TestMetrics m;
    m.width = 768;
    m.height = 1024;
    EXPECT_EQ(m.matchesProfile(&landscape), mode == 2 || mode == 4) << "mode " << mode;
    // The fitted size starts from the panel as it is.
    Int32 w = 0, h = 0;
    EXPECT_EQ(m.fitScreenSize(&landscape, &w, &h), 1);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
  }
  vxResetAppConfig();
}

TEST(VXDisplayMetricsBase, FindsTheFirstMatchingProfile) {
  TestMetrics m;
  m.addProfile(profile(5, 0, 800, 0, 9999));
  m.addProfile(profile(6, 0, 9999, 0, 9999));
  m.addProfile(profile(7, 1024, 1024, 768, 768));
  m.addProfile(profile(5, 2000, 3000, 0, 9999));
  ASSERT_NE(m.findMatchingProfile(), nullptr);
  EXPECT_EQ(m.findMatchingProfile()->id, 6);
  EXPECT_TRUE(m.hasMatchingProfile(7));
  EXPECT_FALSE(m.hasMatchingProfile(5));  // both profiles of id 5 fail
  EXPECT_FALSE(m.hasMatchingProfile(8));
  m.width = 10000;
  EXPECT_EQ(m.findMatchingProfile(), nullptr);
}

TEST(VXDisplayMetricsBase, FitScreenSizeHoldsToNativeThenLogicalRanges) {
  struct Case {
    Int32 minNW, maxNW, minNH, maxNH, minLW, maxLW, minLH, maxLH;
    Int32 width, height;
  } cases[] = {
      {0, 9999, 0, 9999, 1024, 1024, 768, 768, 1024, 768},
      {0, 800, 0, 600, 0, 9999, 0, 9999, 800, 600},
      {2000, 9999, 1000, 9999, 0, 9999, 0, 9999, 2000, 1000},
      {0, 800, 0, 9999, 900, 9999, 0, 700, 900, 700},  // logical wins over native
  };
  for (const Case& c : cases) {
    TestMetrics m;
    VXMetricsProfile p = profile(1, c.minNW, c.maxNW, c.minNH, c.maxNH);
    p.minLogicalWidth = c.minLW;
    p.maxLogicalWidth = c.maxLW;
    p.minLogicalHeight = c.minLH;
    p.maxLogicalHeight = c.maxLH;
    Int32 w = -1, h = -1;
    m.fitScreenSize(&p, &w, &h);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
  }
}

TEST_F(MetricsFixture, LoadProfilesReadsEveryRecordByStrideWithoutSign) {
  VXMetricsProfile a = profile(3, 1024, 1024, 768, 768);
  a.minLogicalWidth = 1024;
  a.maxLogicalWidth = 1024;
  a.minLogicalHeight = 768;
  a.maxLogicalHeight = 768;
  VXMetricsProfile b = profile(0xFFFE, 0, 0xFFFF, 0, 0xFFFF);
  b.maxDensity = 255;
  VXByteWriter w;
  vxWriteMetricsProfiles(w, {a, b});
  ASSERT_EQ(w.size(), 6u + 2 * 22);
  // The same two records at offset 8 with a stride of 24.
  Bytes spaced = {0, 8, 0, 24, 0, 2, 0xAA, 0xAA};
  spaced.insert(spaced.end(), w.data().begin() + 6, w.data().begin() + 28);
  spaced.insert(spaced.end(), {0xBB, 0xBB});
  spaced.insert(spaced.end(), w.data().begin() + 28, w.data().end());
  VXTestResourceSource* s = source();
  s->put(vxResTypeMetrics, 1, w);
  s->put(vxResTypeMetrics, 2, spaced);

  for (UInt16 id : {1, 2}) {
    TestMetrics m;
    ASSERT_EQ(m.loadProfiles(id), 0);
    ASSERT_EQ(m.profiles().size(), 2u);
    EXPECT_EQ(m.profiles()[0].minLogicalHeight, 768);
    EXPECT_EQ(m.profiles()[1].id, 0xFFFE);
    EXPECT_EQ(m.profiles()[1].maxNativeWidth, 0xFFFF);
    EXPECT_EQ(m.profiles()[1].maxDensity, 255);
    ASSERT_NE(m.findMatchingProfile(), nullptr);
    EXPECT_EQ(m.findMatchingProfile()->id, 3);
    Int32 width = 0, height = 0;
    m.fitScreenSize(m.findMatchingProfile(), &width, &height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
  }
  EXPECT_EQ(s->m_live, 0);
}

TEST_F(MetricsFixture, MissingEmptyAndMalformedProfileResources) {
  VXTestResourceSource* s = source();
  s->put(vxResTypeMetrics, 1, Bytes{0, 6, 0, 22, 0, 0});
  struct Case {
    Bytes bytes;
    VXStatus status;
  } bad[] = {
      {{0, 6, 0}, vxErrStreamShort},
      {{0, 6, 0, 22, 0, 1, 0, 1}, vxErrStreamShort},           // record cut short
      {{0x7F, 0xFF, 0, 22, 0, 1}, vxErrStreamShort},           // first record past the end
      {{0xFF, 0xFF, 0, 22, 0, 1}, vxErrNotFound},              // negative offset
      {{0, 6, 0, 2, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       vxErrNotFound},                                          // records overlap
  };
  for (size_t i = 0; i < sizeof bad / sizeof bad[0]; ++i) s->put(vxResTypeMetrics, UInt16(10 + i), bad[i].bytes);

  TestMetrics m;
  EXPECT_EQ(m.loadProfiles(9), vxErrNotFound);
  EXPECT_EQ(m.loadProfiles(1), 0);
  EXPECT_TRUE(m.profiles().empty());
  EXPECT_EQ(m.findMatchingProfile(), nullptr);
  for (size_t i = 0; i < sizeof bad / sizeof bad[0]; ++i) {
    EXPECT_EQ(m.loadProfiles(UInt16(10 + i)), bad[i].status) << "case " << i;
    EXPECT_TRUE(m.profiles().empty());
  }
}

TEST(VXDisplayMetricsBase, NamesOfSizeClassesAndDensities) {
  EXPECT_STREQ(vxSizeClassName(10), "small");
  EXPECT_STREQ(vxSizeClassName(40), "xlarge");
  EXPECT_STREQ(vxSizeClassName(-1), "invalid");
  EXPECT_STREQ(vxSizeClassName(-2), "unknown");
  EXPECT_STREQ(vxDensityName(30), "hdpi");
  EXPECT_STREQ(vxDensityName(-1), "invalid");
  EXPECT_STREQ(vxDensityName(25), "unknown");
}
