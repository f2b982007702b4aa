// The graphics facade in a surfaceless context: what blobs, fills, frames and
// images put in the frame, the clip stack, the counted loads of blob sets and
// images, the set-up failures and the teardown.
#include "VXF/vxf_graphics.h"

#include <gtest/gtest.h>

#include "KOR/vx_blob.h"
#include "KOR/vx_graphics.h"
#include "KOR/vx_graphics_pipe_opengles.h"
#include "KOR/vx_image.h"
#include "KOR/vx_power_of_two.h"
#include "KOR/vx_texture.h"
#include "support/vxf_fwdraw_support.h"

namespace {

// Pixels are packed with red in the top byte and alpha in the lowest.
const VXTestRGBA kWhite = 0xFFFFFFFF;
const VXTestRGBA kBlack = 0x000000FF;
const VXTestRGBA kRed = 0xFF0000FF;
const UInt32 kSetType = vxFourCC("vBST");
const UInt32 kPlaneType = vxFourCC("vPLN");
// The leading 255 is not a colour channel; red, green and blue follow it, and an opaque fill reads
// back as kGreenPixel.
const VXRGBColour kGreen = {255, 0, 255, 0};
const VXTestRGBA kGreenPixel = 0x00FF00FF;

// What white blended at alpha v over black leaves: v in each channel and full alpha, so 128 gives
// 0x808080FF.
VXTestRGBA grey(UInt8 v) { return (UInt32(v) << 24) | (UInt32(v) << 16) | (UInt32(v) << 8) | 0xFF; }

// Stores the pixels in an image whose sides are rounded up to powers of two, while the plane keeps
// its real size. The 8 x 8 plane used here needs no padding.
std::vector<UInt8> plane(UInt16 w, UInt16 h, VXTestRGBA colour) {
  const std::vector<UInt8> rgba = vxTestSolid(w, h, colour);
  return vxWritePlane(w, h, vxPixelRGBA8888,
                      vxStorageImage(rgba.data(), w, h, vxNextPowerOfTwo(w), vxNextPowerOfTwo(h), vxPixelRGBA8888),
                      true);
}

class GraphicsTest : public VXFDrawTest {
 protected:
  void SetUp() override {
    VXFDrawTest::SetUp();
    // A fatal failure in the base set-up returns from that function alone, so without this check
    // the lines below would run on a half-built fixture.
    if (HasFatalFailure()) return;
    // Set 1: a white 4 x 4 blob, id 10. Set 2: a white 2 x 2 blob, id 20.
    m_source->put(kSetType, 1, vxfFwdrawBlockSet(10, {4}, 4, kWhite));
    m_source->put(kSetType, 2, vxfFwdrawBlockSet(20, {2}, 2, kWhite));
    // The sets and the plane are offered by the source but not loaded; a test that draws them must
    // load them first.
    m_source->put(kPlaneType, 3, plane(8, 8, kRed));
  }

  // Counts pixels of a colour in the frame.
  int count(VXTestRGBA colour) {
    // Counts in the frame last fetched, so readFrame must come after the drawing. The colour has
    // to match exactly, alpha included.
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (pixel(x, y) == colour) ++n;
    return n;
  }
};

TEST_F(GraphicsTest, InitChoosesTheProfileAndStartsWholeDirty) {
  EXPECT_EQ(m_graphics->getDisplayCode(), int(kProfileId));
  EXPECT_EQ(m_graphics->getScreenWidth(), int(kWidth));
  EXPECT_EQ(m_graphics->getScreenHeight(), int(kHeight));
  EXPECT_TRUE(m_graphics->dirtyGrid().whole()) << "the first frame is drawn";
  EXPECT_EQ(m_graphics->resourceManager(), m_resources);
  // Both clips are globals, not members of the facade. Their start state is the one an emptied
  // clip stack returns to.
  EXPECT_EQ(gVXPrimitiveClip.on, 0);
  EXPECT_EQ(gVXBlobClip.mode, UInt32(vxBlobClipTarget));
}

TEST_F(GraphicsTest, InitFailsWithoutAProfileOrAResourceManager) {
  VXDisplayMetricsBase none;
  CVXFGraphics noProfile(m_app);
  // Without a matching profile, init ends before there is a pipe.
  EXPECT_EQ(noProfile.init(&none), vxErrNoVariant);
  EXPECT_EQ(noProfile.pipe(), nullptr);

  CVXFApplication bare;
  CVXFGraphics noResources(&bare);
  EXPECT_EQ(noResources.init(m_metrics), vxErrNoContext);
  // Loading a blob set reports the absent manager, whereas loading an image returns 0, so a 0 from
  // loadImage doesn't prove that the image is there.
  EXPECT_EQ(noResources.loadBlobSet(1, 0, 0), vxErrNoContext);
  EXPECT_EQ(noResources.loadImage(3), 0) << "other resource calls do nothing without a manager";

  // A facade without an application has nowhere to get a manager from and fails with the same code
  // as an application that has none.
  CVXFGraphics orphan(nullptr);
  EXPECT_EQ(orphan.init(m_metrics), vxErrNoContext);
}

TEST_F(GraphicsTest, BlobAlphaOf255IsOpaqueAndOthersBlend) {
  ASSERT_EQ(m_graphics->loadBlobSet(1, 0, 0), 0);
  struct Case {
    UInt16 alpha;
    VXTestRGBA expected;
  } cases[] = {{255, kWhite}, {254, grey(254)}, {128, grey(128)}, {0, kBlack}};
  for (const Case& c : cases) {
    clearFrame();
    m_graphics->drawBlob(UInt16(10), 5, 7, 0, c.alpha);
    readFrame();
    EXPECT_EQ(pixel(5, 7), c.expected) << "alpha " << c.alpha;
    // The blob covers x 5 to 8 and y 7 to 10, so this is its last pixel and x = 9 is the first one
    // beyond it.
    EXPECT_EQ(pixel(8, 10), c.expected) << "alpha " << c.alpha;
    EXPECT_EQ(pixel(9, 7), kBlack) << "the blob is 4 wide";
  }
  // Scaled to 8 x 2.
  clearFrame();
  // The 4 x 4 blob is stretched to 8 x 2, so 16 white pixels also rule out an unscaled draw only
  // if its shape is ignored; the count checks the area.
  m_graphics->drawBlobScaled(UInt16(10), 0, 0, 8, 2, 0, 255);
  readFrame();
  EXPECT_EQ(count(kWhite), 16);
}

TEST_F(GraphicsTest, IdsWithoutABlobDrawNothing) {
  // No set is loaded here. The ids are a plain unused one, one equal to the table's capacity,
  // which tests the bound itself, and the largest 16-bit value.
  for (UInt16 id : {UInt16(11), UInt16(vxBlobTableCapacity()), UInt16(0xFFFF)}) {
    EXPECT_EQ(m_graphics->getBlob(id), nullptr) << id;
    EXPECT_EQ(m_graphics->getBlobWidth(id), 0) << id;
    EXPECT_EQ(m_graphics->getBlobHeight(id), 0) << id;
    m_graphics->drawBlob(id, 0, 0, 0, 255);
  }
  readFrame();
  EXPECT_EQ(count(kBlack), kWidth * kHeight);
}

TEST_F(GraphicsTest, FillsAreCutToThePrimitiveClip) {
  // The clip covers pixels 16 to 31 both ways. The four outside cases touch its edges without
  // entering: a fill from 0 with width 16 ends at 15, and one from 32 starts just past 31.
  m_graphics->pushClipRect(16, 16, 16, 16);
  struct Case {
    Int16 x, y, w, h;
    int pixels;
  } cases[] = {
      {0, 20, 16, 4, 0},    // wholly left
      {20, 0, 4, 16, 0},    // wholly above
      {32, 20, 10, 4, 0},   // wholly right
      {20, 32, 4, 10, 0},   // wholly below
      {10, 10, 10, 10, 16},  // overlaps the clip's top left by 4 x 4
      {0, 0, 64, 64, 256},   // the clip's whole area
  };
  for (const Case& c : cases) {
    clearFrame();
    m_graphics->fillRect(c.x, c.y, c.w, c.h, 0, 255, kGreen);
    readFrame();
    EXPECT_EQ(count(kGreenPixel), c.pixels) << c.x << "," << c.y << "," << c.w << "," << c.h;
  }
  // The frame still holds the last case, a fill larger than the clip, so these corners show the
  // exact edges of the cut.
  EXPECT_EQ(pixel(16, 16), kGreenPixel);
  EXPECT_EQ(pixel(15, 16), kBlack);
  EXPECT_EQ(pixel(31, 31), kGreenPixel);
  EXPECT_EQ(pixel(32, 31), kBlack);
}

TEST_F(GraphicsTest, TheClipStackIntersectsAndPopsBackToTheTarget) {
  m_graphics->pushClipRect(0, 0, 100, 100);
  // This rectangle spans 50 to 149 and the one below it 0 to 99; what they share is 50 to 99,
  // hence an extent of 50 rather than 100.
  m_graphics->pushClipRect(50, 50, 100, 100);
  // A reference into the stack itself, so it is read before the next push or pop.
  const VXRect& top = m_graphics->clipStack().back();
  EXPECT_EQ(top.topLeft.x, 50);
  EXPECT_EQ(top.topLeft.y, 50);
  EXPECT_EQ(top.extent.x, 50);
  EXPECT_EQ(top.extent.y, 50);
  EXPECT_EQ(gVXPrimitiveClip.rect.topLeft.x, 50);
  EXPECT_EQ(gVXBlobClip.mode, UInt32(vxBlobClipRect));

  // A disjoint rectangle leaves an empty clip: nothing is drawn inside it.
  ASSERT_EQ(m_graphics->loadBlobSet(1, 0, 0), 0);
  m_graphics->pushClipRect(10, 10, 20, 20);
  // Either extent at or below 0 counts as empty; the test doesn't fix which one or how far below.
  EXPECT_TRUE(m_graphics->clipStack().back().extent.x <= 0 || m_graphics->clipStack().back().extent.y <= 0);
  m_graphics->fillRect(0, 0, 64, 64, 0, 255, kGreen);
  // (12, 12) lies inside the new rectangle and (52, 52) inside the earlier one. Neither blob may
  // show, which rules out a clip that uses just one of the two.
  m_graphics->drawBlob(UInt16(10), 12, 12, 0, 255);
  m_graphics->drawBlob(UInt16(10), 52, 52, 0, 255);
  readFrame();
  EXPECT_EQ(count(kBlack), kWidth * kHeight);

  // Popping back to one entry applies it again.
  m_graphics->popClipRect();
  // Three entries less two pops leaves the first, 100 x 100.
  m_graphics->popClipRect();
  EXPECT_EQ(m_graphics->clipStack().size(), 1u);
  EXPECT_EQ(gVXPrimitiveClip.rect.extent.x, 100);
  // Popping the last entry, or an empty stack, turns the primitive clip off
  // and clips blobs to the draw target.
  for (int i = 0; i < 2; ++i) {
    m_graphics->popClipRect();
    EXPECT_TRUE(m_graphics->clipStack().empty());
    EXPECT_EQ(gVXPrimitiveClip.on, 0);
    EXPECT_EQ(gVXBlobClip.mode, UInt32(vxBlobClipTarget));
  }

  // setClipRect starts a new stack; clearClip turns both clips off.
  m_graphics->pushClipRect(0, 0, 10, 10);
  // Intersecting with the entry pushed before would have left 5 x 5; the extent of 30 shows that
  // the old stack doesn't count.
  m_graphics->setClipRect(5, 5, 30, 30);
  EXPECT_EQ(m_graphics->clipStack().size(), 1u);
  EXPECT_EQ(gVXPrimitiveClip.rect.extent.x, 30);
  // Blobs end in vxBlobClipOff here, not in the vxBlobClipTarget that popping the last entry
  // gives.
  m_graphics->clearClip();
  EXPECT_EQ(gVXPrimitiveClip.on, 0);
  EXPECT_EQ(gVXBlobClip.mode, UInt32(vxBlobClipOff));
}

TEST_F(GraphicsTest, FramesDrawFourBarsInside) {
  m_graphics->drawFrame(10, 10, 20, 12, 2, 255, kGreen);
  readFrame();
  // The outer 20 x 12 is 240 pixels and the hole 16 x 8 is 128, which leaves 112. The bars lie
  // inside the given rectangle, so its size doesn't grow with the thickness.
  EXPECT_EQ(count(kGreenPixel), 20 * 12 - 16 * 8);
  EXPECT_EQ(pixel(10, 10), kGreenPixel);
  EXPECT_EQ(pixel(29, 21), kGreenPixel);
  EXPECT_EQ(pixel(12, 12), kBlack) << "the inside stays";
  EXPECT_EQ(pixel(30, 10), kBlack);

  clearFrame();
  m_graphics->drawFrame(10, 10, 20, 12, 0, 255, kGreen);
  readFrame();
  EXPECT_EQ(count(kGreenPixel), 0) << "bars of thickness 0 draw nothing";
}

TEST_F(GraphicsTest, ImagesDrawByIdOnceLoaded) {
  m_graphics->drawImageWhole(3);
  const VXRect part = {{0, 0}, {4, 4}};
  // Drawing an image that isn't loaded succeeds without effect, so callers can't detect a missing
  // image from the result.
  EXPECT_EQ(m_graphics->drawImageRotated(3, 10, 10, 0, 255, 64), vxErrNone) << "not loaded: nothing, no failure";
  EXPECT_EQ(m_graphics->drawImageRegion(3, 0, 0, 4, 4, 10, 10, 255), vxErrNone);
  EXPECT_EQ(m_graphics->drawImageRect(3, &part, 10, 10, 255), vxErrNone);
  readFrame();
  EXPECT_EQ(pixel(0, 0), kBlack) << "not loaded: nothing";
  EXPECT_EQ(count(kBlack), kWidth * kHeight);

  ASSERT_EQ(m_graphics->loadImage(3), 0);
  EXPECT_TRUE(m_graphics->hasImage(3));
  EXPECT_EQ(m_graphics->getImageWidth(3), 8);
  EXPECT_EQ(m_graphics->getImageHeight(3), 8);
  m_graphics->drawImageWhole(3);
  readFrame();
  EXPECT_EQ(count(kRed), 64);
  EXPECT_EQ(pixel(7, 7), kRed);

  clearFrame();
  // A rectangle is an origin and a size: 4 x 3 pixels from (2, 2), so 12 red pixels that land on x
  // 20 to 23 and y 30 to 32.
  const VXRect src = {{2, 2}, {4, 3}};
  m_graphics->drawImageRectAt(3, &src, 20, 30, 255);
  readFrame();
  EXPECT_EQ(count(kRed), 12);
  EXPECT_EQ(pixel(20, 30), kRed);
  EXPECT_EQ(pixel(23, 32), kRed);

  clearFrame();
  m_graphics->drawImage(UInt16(3), 0, 0, 8, 8, 40, 40, 128);
  readFrame();
  // Red at alpha 128 over black leaves 0x80 in the red channel.
  EXPECT_EQ(pixel(40, 40), 0x800000FF) << "alpha passes to the pipe as given";
}

TEST_F(GraphicsTest, BlobSetsAreLoadedOnceAndFreedWithTheirLastRelease) {
  // The requests made so far are taken as a base, so that the set-up can't disturb the count.
  const int requests = m_source->m_requests;
  ASSERT_EQ(m_graphics->loadBlobSet(1, 0, 0), 0);
  ASSERT_EQ(m_graphics->loadBlobSet(1, 0, 0), 0);
  EXPECT_EQ(m_source->m_requests, requests + 1) << "the second load only counts";
  EXPECT_TRUE(m_graphics->isBlobSetLoaded(1));
  m_graphics->releaseBlobSet(1);
  EXPECT_TRUE(m_graphics->isBlobSetLoaded(1)) << "one user left";
  m_graphics->releaseBlobSet(1);
  EXPECT_FALSE(m_graphics->isBlobSetLoaded(1));
  EXPECT_EQ(m_graphics->getBlob(10), nullptr);
  // Releasing again, or a set never loaded, does nothing.
  EXPECT_EQ(m_resources->releaseBlobSet(1), 0);
  EXPECT_EQ(m_resources->releaseBlobSet(7), 0);
  // The record is reused by the next load.
  ASSERT_EQ(m_graphics->loadBlobSet(1, 0, 0), 0);
  EXPECT_TRUE(m_graphics->isBlobSetLoaded(1));
  // The released record stayed in the cache, so a second load that added a new one would make this
  // 2.
  EXPECT_EQ(m_resources->cache().size(), 1u);
  EXPECT_EQ(m_resources->cache()[0].refCount, 1);
}

TEST_F(GraphicsTest, AFailedLoadKeepsItsCountAndTriesAgain) {
  EXPECT_LT(m_graphics->loadBlobSet(5, 0, 0), 0);
  // The failed load leaves a record behind with its count already raised.
  const VXFCachedResource* record = m_resources->findCached(kSetType, 5);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->loaded, 0);
  EXPECT_EQ(record->refCount, 1);
  m_source->put(kSetType, 5, vxfFwdrawBlockSet(50, {2}, 2, kWhite));
  EXPECT_EQ(m_graphics->loadBlobSet(5, 0, 0), 0);
  EXPECT_TRUE(m_graphics->isBlobSetLoaded(5));
  // One count from the failed load and one from the good one. The record is looked up again rather
  // than read through the earlier pointer.
  EXPECT_EQ(m_resources->findCached(kSetType, 5)->refCount, 2);
}

TEST_F(GraphicsTest, ImagesLostBehindTheManagerAreLoadedAgain) {
  ASSERT_EQ(m_graphics->loadImage(3), 0);
  // Goes straight to the core, so the manager's record still says loaded with a count of 1.
  vxReleaseAllImages();
  EXPECT_FALSE(m_graphics->hasImage(3));
  // Restores the image and raises the count to 2, which is why two releases are needed below.
  ASSERT_EQ(m_graphics->loadImage(3), 0);
  EXPECT_TRUE(m_graphics->hasImage(3)) << "the record said loaded, the core had lost it";
  m_graphics->releaseImage(3);
  EXPECT_TRUE(m_graphics->hasImage(3)) << "one user left";
  m_graphics->releaseImage(3);
  EXPECT_FALSE(m_graphics->hasImage(3));

  // An image the core holds without the record saying so is released too.
  ASSERT_EQ(m_graphics->loadImage(3), 0);
  m_graphics->releaseImage(3);
  // Loads past the manager, so no count is raised, and the single release that follows must still
  // free the image.
  ASSERT_EQ(vxLoadImage(3), 0);
  m_graphics->releaseImage(3);
  EXPECT_FALSE(m_graphics->hasImage(3));
}

TEST_F(GraphicsTest, ReleaseResourcesLetsTheCoreGoAndUnloadAllEmptiesTheCache) {
  ASSERT_EQ(m_graphics->loadBlobSet(1, 0, 0), 0);
  ASSERT_EQ(m_graphics->loadBlobSet(2, 0, 0), 0);
  // The second load gives set 2 a count of 2 against 1 for set 1, so the one reference dropped
  // from each frees set 1 and leaves set 2.
  ASSERT_EQ(m_graphics->loadBlobSet(2, 0, 0), 0);
  ASSERT_EQ(m_graphics->loadImage(3), 0);
  EXPECT_EQ(m_graphics->releaseResources(), 0);
  EXPECT_EQ(m_graphics->pipe(), nullptr);
  // The fixture's own pointer to the pipe is cleared as well, since the facade has let the pipe
  // go.
  m_pipe = nullptr;
  EXPECT_FALSE(vxGetImage(3, 0));
  EXPECT_FALSE(m_graphics->isBlobSetLoaded(1)) << "its only reference was dropped";
  EXPECT_TRUE(m_graphics->isBlobSetLoaded(2)) << "one reference of two was dropped";
  // Set 2 still has a reference here; unloadAll frees it regardless of the count.
  EXPECT_EQ(m_resources->unloadAll(), 0);
  EXPECT_FALSE(m_graphics->isBlobSetLoaded(2));
  EXPECT_TRUE(m_resources->cache().empty());
  // Drawing without a pipe does nothing.
  EXPECT_EQ(m_graphics->drawBlob(UInt16(10), 0, 0, 0, 255), 0);
  EXPECT_EQ(m_graphics->fillRect(0, 0, 4, 4, 0, 255, kGreen), 0);
}

TEST_F(GraphicsTest, DirtyFillUsesTheFiveSixFiveColourOverTheScreen) {
  // Five bits widen by repeating their top bits: 0x84 keeps 10000 and becomes 10000100, 0x84
  // again, while the six green bits become 0x86.
  struct Case {
    UInt16 rgb565;
    VXTestRGBA expected;
  } cases[] = {
      {0xF800, kRed},
      {0x07E0, kGreenPixel},
      {0xFFFF, kWhite},
      // Green's six bits 100001 widen to 10000110, as in every other colour.
      {CVXFGraphics::makeColour565(0x84, 0x84, 0x84), 0x848684FF},
  };
  for (const Case& c : cases) {
    clearFrame();
    // The fill follows the dirty state, so the screen has to be marked before each colour.
    m_graphics->markAllDirty();
    m_graphics->fillDirtyRects(c.rgb565);
    readFrame();
    EXPECT_EQ(count(c.expected), kWidth * kHeight) << std::hex << c.rgb565;
  }
  // Only the redraw rectangles when the whole screen is not dirty.
  clearFrame();
  m_graphics->clearDirtyGrid();
  // Cell (0, 0) is dirty and uncovered; the dirty corner cell is covered.
  m_graphics->markCells(0, 0, 0, 0);
  // Cell ranges include both ends, so the same index twice marks a single cell.
  m_graphics->markCells(19, 19, 19, 19);
  const VXRect covered = {{60, 60}, {4, 4}};
  m_graphics->coverRect(&covered);
  // The order matters: marks and covers go in first, then the mask is built, then the rectangles
  // that the fill uses.
  m_graphics->buildUncoveredMask();
  m_graphics->buildDirtyRects();
  m_graphics->fillDirtyRects(0xF800);
  readFrame();
  EXPECT_EQ(count(kRed), 5 * 5) << "cell (0, 0) of 4 x 4 and one pixel more each way";
}

TEST_F(GraphicsTest, ImagesRedrawWhereTheScreenIsDirty) {
  ASSERT_EQ(m_graphics->loadImage(3), 0);
  m_graphics->markAllDirty();
  m_graphics->drawImageDirty(3);
  readFrame();
  // With everything dirty the image is still drawn once at its own 8 x 8 size, not stretched over
  // the screen.
  EXPECT_EQ(count(kRed), 64);

  clearFrame();
  m_graphics->clearDirtyGrid();
  // Cell (0, 0) is dirty and uncovered; the dirty corner cell is covered.
  m_graphics->markCells(0, 0, 0, 0);
  m_graphics->markCells(19, 19, 19, 19);
  const VXRect covered = {{60, 60}, {4, 4}};
  m_graphics->coverRect(&covered);
  m_graphics->buildUncoveredMask();
  m_graphics->buildDirtyRects();
  m_graphics->drawImageDirty(3);
  readFrame();
  EXPECT_EQ(count(kRed), 5 * 5) << "the image's region under the redraw rectangle (0, 0, 5, 5)";
  // The redraw rectangle is 5 wide, so x = 4 is its last column and x = 5 stays black although the
  // image reaches to 7.
  EXPECT_EQ(pixel(4, 4), kRed);
  EXPECT_EQ(pixel(5, 4), kBlack);
}

}  // namespace
