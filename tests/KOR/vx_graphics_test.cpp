// The graphics state: blob clipping arithmetic, the tables sized from the
// start-up configuration, start and shutdown.
#include "KOR/vx_graphics.h"

#include <gtest/gtest.h>

#include "KOR/vx_app_config.h"
#include "KOR/vx_blob.h"
#include "KOR/vx_blob_set.h"
#include "KOR/vx_image.h"
#include "KOR/vx_platform.h"

namespace {

// Checks the global graphics state without drawing: how a piece is cut against the blob clip, how
// the tables take their sizes from the configuration, and which target is current. Most tests
// start with vxGraphicsInit, which creates the screen target and the tables, then give the target
// a size through vxSetWindowSize and call the function under test. The clips, the configuration
// and the tables are globals, so the fixture resets all three modules before and after each test.
class GraphicsStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vxResetGraphicsState();
    vxResetAppConfig();
    vxResetPlatformState();
  }
  void TearDown() override {
    vxResetGraphicsState();
    vxResetAppConfig();
    vxResetPlatformState();
  }
};

// One cut to try. The result is 0 when nothing is left, 1 when the piece was cut and 2 when it is
// whole. The clip rectangle matters in mode 2 only, and the cut values are not compared when the
// result is 0.
struct BlitCase {
  const char* name;
  UInt32 mode;
  VXRect clip;
  VXRect source;
  Int16 x, y;
  Int16 result;
  VXRect cutSource;
  Int16 cutX, cutY;
};

TEST_F(GraphicsStateTest, ClipBlitRectCutsPiecesAgainstTheBlobClip) {
  // Has to come first: before it there is no draw target, and the window size set next is what the
  // target's bounds are taken from.
  ASSERT_EQ(vxGraphicsInit(), 0);
  vxSetWindowSize(1024, 768);
  const VXRect none{{0, 0}, {0, 0}};
  // At x = -10 a piece 20 wide loses 10 columns, so both its source x and its width become 10 and
  // it lands at 0. At the bottom right corner 1014 + 20 is 10 beyond 1024, so only the extent
  // shrinks. Pieces that merely touch a bound, such as -20 + 20 = 0, count as outside.
  const BlitCase cases[] = {
      {"left edge on the target", 1, none, {{0, 0}, {20, 20}}, -10, 5, 1, {{10, 0}, {10, 20}}, 0, 5},
      {"inside the target", 1, none, {{0, 0}, {20, 20}}, 100, 5, 2, {{0, 0}, {20, 20}}, 100, 5},
      {"right edge touching the left bound", 1, none, {{0, 0}, {20, 20}}, -20, 5, 0, {}, 0, 0},
      {"starting at the right bound", 1, none, {{0, 0}, {20, 20}}, 1024, 5, 0, {}, 0, 0},
      {"below the bottom", 1, none, {{0, 0}, {20, 20}}, 0, 768, 0, {}, 0, 0},
      {"bottom right corner", 1, none, {{2, 3}, {20, 20}}, 1014, 758, 1, {{2, 3}, {10, 10}}, 1014, 758},
      {"rectangle, top cut", 2, {{10, 10}, {30, 30}}, {{0, 0}, {8, 8}}, 12, 6, 1, {{0, 4}, {8, 4}}, 12, 10},
      {"rectangle of width 0", 2, {{10, 10}, {0, 30}}, {{0, 0}, {8, 8}}, 10, 10, 0, {}, 0, 0},
      {"clip off", 0, none, {{0, 0}, {20, 20}}, -500, -500, 2, {{0, 0}, {20, 20}}, -500, -500},
      {"unknown mode is the target", 7, none, {{0, 0}, {20, 20}}, -10, 5, 1, {{10, 0}, {10, 20}}, 0, 5},
  };
  for (const BlitCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Written directly and not through the setters, because no setter would store the unknown mode
    // 7.
    gVXBlobClip.mode = c.mode;
    gVXBlobClip.rect = c.clip;
    // Copies, because the function changes the source and the position in place.
    VXRect source = c.source;
    Int16 x = c.x, y = c.y;
    ASSERT_EQ(vxClipBlitRect(vxGetDrawTarget(), &source, &x, &y), c.result);
    if (c.result == 0) continue;
    EXPECT_EQ(source.topLeft.x, c.cutSource.topLeft.x);
    EXPECT_EQ(source.topLeft.y, c.cutSource.topLeft.y);
    EXPECT_EQ(source.extent.x, c.cutSource.extent.x);
    EXPECT_EQ(source.extent.y, c.cutSource.extent.y);
    EXPECT_EQ(x, c.cutX);
    EXPECT_EQ(y, c.cutY);
  }
}

TEST_F(GraphicsStateTest, ClipBlitRectScaledCutsInWholeDestinationPixels) {
  ASSERT_EQ(vxGraphicsInit(), 0);
  vxSetWindowSize(100, 100);
  // A 10 x 10 piece drawn 20 x 20 at (-5, 90): 5 pixels (2 texels) off the
  // left, 10 pixels (5 texels) below the bottom.
  VXRect source{{0, 0}, {10, 10}};
  float x = -5, y = 90, w = 20, h = 20;
  // The scale is two pixels to a texel, and fractions are dropped: 5 pixels cut are 2.5 texels, so
  // the source starts at 2, and the 15 pixels left are 7.5 texels, so it is 7 wide.
  EXPECT_EQ(vxClipBlitRectScaled(vxGetDrawTarget(), &source, &x, &y, &w, &h), 1);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(w, 15);
  EXPECT_EQ(source.topLeft.x, 2);
  EXPECT_EQ(source.extent.x, 7);
  EXPECT_EQ(h, 10);
  EXPECT_EQ(source.extent.y, 5);

  VXRect inside{{0, 0}, {10, 10}};
  // The call above changed all four values, so they are set again. The next call leaves the piece
  // whole, after which changing x alone is enough.
  x = 10, y = 10, w = 20, h = 20;
  EXPECT_EQ(vxClipBlitRectScaled(vxGetDrawTarget(), &inside, &x, &y, &w, &h), 2);
  x = 100;
  EXPECT_EQ(vxClipBlitRectScaled(vxGetDrawTarget(), &inside, &x, &y, &w, &h), 0);
  VXRect empty{{0, 0}, {10, 10}};
  // Moves x back inside, so that the zero width is the only reason for the result 0.
  x = 10, w = 0;
  EXPECT_EQ(vxClipBlitRectScaled(vxGetDrawTarget(), &empty, &x, &y, &w, &h), 0) << "no division by a width of 0";
}

TEST_F(GraphicsStateTest, ClipSettersKeepTheirRectangles) {
  EXPECT_EQ(gVXBlobClip.mode, UInt32(vxBlobClipTarget)) << "blobs clip to the target at start";
  EXPECT_EQ(gVXPrimitiveClip.on, 0);
  vxSetClip(1, 2, 3, 4);
  EXPECT_EQ(gVXPrimitiveClip.on, 1);
  EXPECT_EQ(gVXPrimitiveClip.rect.extent.y, 4);
  // A negative width is accepted here without an error. Whoever reads the clip has to cope with
  // it.
  const VXRect r{{5, 6}, {-1, 8}};
  vxSetBlobClipRect(&r);
  EXPECT_EQ(gVXBlobClip.mode, UInt32(vxBlobClipRect));
  EXPECT_EQ(gVXBlobClip.rect.extent.x, -1) << "stored as given";
  vxClearBlobClip();
  EXPECT_EQ(gVXBlobClip.mode, UInt32(vxBlobClipOff));
  vxClearClip();
  EXPECT_EQ(gVXPrimitiveClip.on, 0);
}

TEST_F(GraphicsStateTest, TablesTakeTheirCapacitiesFromTheConfiguration) {
  ASSERT_EQ(vxGraphicsInit(), 0);
  EXPECT_EQ(vxBlobTableCapacity(), 64);
  EXPECT_EQ(vxBlobSetTableCapacity(), 32);
  EXPECT_EQ(vxImageSlotCount(), 32);
  vxGraphicsShutdown();
  // After shutdown a lookup gives null and does not touch the freed table, even for an index that
  // was valid before.
  EXPECT_EQ(vxGetBlob(0), nullptr);
  EXPECT_EQ(vxImageSlotCount(), 0);

  // Set between shutdown and start because the sizes are read when the tables are created.
  gVXAppConfig.m_blobTableSize = 1800;
  gVXAppConfig.m_blobSetTableSize = 25;
  gVXAppConfig.m_imageSlotCount = 10;
  ASSERT_EQ(vxGraphicsInit(), 0);
  EXPECT_EQ(vxBlobTableCapacity(), 1800);
  EXPECT_EQ(vxImageSlotCount(), 10);

  // 1799 is the last entry; 1800 and -1 are outside.
  VXBlob last;
  last.m_valid = 1;
  last.m_globalId = 1799;
  // The table keeps the pointer, not a copy, as the next check shows. The blob must therefore be
  // removed again before it goes out of scope.
  vxEnterBlob(&last);
  EXPECT_EQ(vxGetBlob(1799), &last);
  VXBlob outside;
  outside.m_globalId = 1800;
  // Entering an id beyond the table is ignored without an error, so the only sign of it is that
  // the lookup finds nothing.
  vxEnterBlob(&outside);
  EXPECT_EQ(vxGetBlob(1800), nullptr);
  EXPECT_EQ(vxGetBlob(-1), nullptr);
  EXPECT_EQ(vxFindFreeBlobSlot(), 0);
  vxRemoveBlob(&last);
  EXPECT_EQ(vxGetBlob(1799), nullptr);

  // 25 sets fill the table; the 26th does not fit.
  std::vector<VXBlobSet> sets(26);
  for (int i = 0; i < 25; ++i) {
    sets[size_t(i)].m_setId = Int16(100 + i);
    ASSERT_EQ(vxAddBlobSet(&sets[size_t(i)]), 0);
  }
  EXPECT_EQ(vxAddBlobSet(&sets[25]), -2);
  // The ids run from 100 to 124, so 124 is the last set that fitted. 125 belongs to no set.
  EXPECT_EQ(vxFindBlobSet(124), &sets[24]);
  EXPECT_EQ(vxFindBlobSet(125), nullptr);
  EXPECT_EQ(vxRemoveBlobSet(&sets[3]), 0);
  EXPECT_EQ(vxRemoveBlobSet(&sets[3]), -2);
  EXPECT_EQ(vxFindBlobSet(103), nullptr);
  // Takes all the addresses out before the next start. Set 3 is already gone, and its -2 is
  // ignored.
  for (int i = 0; i < 25; ++i) vxRemoveBlobSet(&sets[size_t(i)]);

  // The configured sizes hold for good, and a second start replaces the
  // tables without leaking the first.
  vxResetAppConfig();
  // With the same reset configuration the first start gave 64 and 32; now 1800 and 25 stay.
  ASSERT_EQ(vxGraphicsInit(), 0);
  EXPECT_EQ(vxBlobTableCapacity(), 1800);
  EXPECT_EQ(vxBlobSetTableCapacity(), 25);
}

TEST_F(GraphicsStateTest, DrawTargetsStartWithTheWindowSize) {
  EXPECT_EQ(vxGetDrawTarget(), nullptr);
  ASSERT_EQ(vxGraphicsInit(), 0);
  vxSetWindowSize(1024, 768);
  VXImage* screen = vxGetDrawTarget();
  ASSERT_EQ(screen, vxGetScreenTarget());
  EXPECT_EQ(screen->m_width, 1024);
  EXPECT_EQ(screen->m_height, 768);
  EXPECT_EQ(vxSelectTarget(nullptr), -3);
  // A slot that exists but holds no image is refused with the same -3 as a null target.
  EXPECT_EQ(vxSelectImageTarget(3), -3) << "slot 3 is not loaded";
  EXPECT_EQ(vxSelectScreenTarget(), 0);
  EXPECT_EQ(vxGetDrawTarget(), screen);
}

TEST_F(GraphicsStateTest, SmallFunctionsBesideTheState) {
  // Hue is given in turns, so a third is green and two thirds blue. Channels are cut down, not
  // rounded: 0.5 * 255 = 127.5 gives 127. At lightness 0.25 the strongest channel is only 0.5,
  // hence blue 127.
  struct Case {
    float h, s, l;
    UInt8 r, g, b;
  } cases[] = {
      {0, 0, 0.5f, 127, 127, 127},
      {0, 1, 0.5f, 255, 0, 0},
      {1.0f / 3, 1, 0.5f, 0, 255, 0},
      {2.0f / 3, 1, 0.25f, 0, 0, 127},
  };
  for (const Case& c : cases) {
    // The starting values differ from the expected ones, so a channel that is not written is
    // noticed, and the 9 shows that the index is left alone.
    VXRGBColour out{9, 1, 1, 1};
    vxHslToRgb(&out, c.h, c.s, c.l);
    EXPECT_EQ(out.r, c.r) << c.h;
    EXPECT_EQ(out.g, c.g) << c.h;
    EXPECT_EQ(out.b, c.b) << c.h;
    EXPECT_EQ(out.index, 9) << "the index byte stays";
  }
  EXPECT_EQ(vxCanMinimise(), 1);
  EXPECT_EQ(vxDrawString("x", 0, 0, 0, 0), 0);
  vxSetScreenMode(32, 1024, 768);
  EXPECT_EQ(vxGetScreenWidth(), 1024);
  EXPECT_EQ(vxGetScreenHeight(), 768);
  EXPECT_EQ(vxHasString(1), -5) << "no resource manager, no string";
}

}  // namespace
