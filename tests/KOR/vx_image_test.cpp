// Image slots, vPLN loading with every check of its lengths, and the choice
// of a screen variant.
#include "KOR/vx_image.h"

#include <gtest/gtest.h>

#include "KOR/vx_app_config.h"
#include "KOR/vx_graphics.h"
#include "KOR/vx_platform.h"
#include "KOR/vx_power_of_two.h"
#include "support/vx_gl_test_support.h"

namespace {

const UInt32 kPlaneType = vxFourCC("vPLN");

// Makes a one-colour picture whose stored size is rounded up to powers of two while the header
// keeps the real size: 3 x 2 is stored as 4 x 2.
std::vector<UInt8> plane(UInt16 w, UInt16 h, UInt8 format = vxPixelRGBA8888) {
  const std::vector<UInt8> rgba = vxTestSolid(w, h, 0x336699FF);
  return vxWritePlane(w, h, format,
                      vxStorageImage(rgba.data(), w, h, vxNextPowerOfTwo(w), vxNextPowerOfTwo(h), format), true);
}

class ImageSlotTest : public VXGLTest {};

TEST_F(ImageSlotTest, IdsAddressSlotsWithTheModifierAndBaseIgnored) {
  // Graphics are shut down and started again so that the new slot count takes effect.
  vxGraphicsShutdown();
  gVXAppConfig.m_imageSlotCount = 10;
  ASSERT_EQ(vxGraphicsInit(), 0);
  m_source->put(kPlaneType, 5, plane(3, 2));
  EXPECT_EQ(vxGetImage(5, 0), nullptr) << "not loaded yet";
  // With a second argument of 1 the slot is returned even when it holds no picture; with 0 only a
  // loaded one is. Ids 5 and 2005 address the same slot.
  EXPECT_EQ(vxGetImage(5, 1), vxGetImage(2005, 1));
  ASSERT_EQ(vxLoadImage(0x4005), 0);
  VXImage* slot = vxGetImage(5, 0);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(vxGetImage(2005, 0), slot);
  EXPECT_EQ(vxGetImage(0x4005, 0), slot);
  EXPECT_EQ(slot->m_keep, 0) << "bit 0x4000 keeps the keep flag clear";
  EXPECT_EQ(slot->m_width, 3);
  EXPECT_EQ(slot->m_texture.m_storageWidth, 4u);

  const int requests = m_source->m_requests;
  EXPECT_EQ(vxLoadImage(2005), 0);
  EXPECT_EQ(m_source->m_requests, requests) << "an image already loaded is not fetched again";
  EXPECT_EQ(m_source->m_live, 0) << "the handle was given back";

  // With ten slots the valid indexes run from 0 to 9, so 10 is the first one refused.
  EXPECT_EQ(vxLoadImage(10), -3);
  EXPECT_EQ(vxGetImage(10, 1), nullptr);
  EXPECT_EQ(vxReleaseImage(10), -3);
  EXPECT_EQ(vxReleaseImage(4), -3) << "not loaded";
  EXPECT_EQ(vxReleaseImage(5), 0);
  EXPECT_EQ(vxGetImage(5, 0), nullptr);
  // The slot itself outlives its picture: the pointer taken before the release still works, and
  // its texture name is back to 0.
  EXPECT_EQ(slot->m_texture.m_name, 0u);
}

TEST_F(ImageSlotTest, APictureGetsAPowerOfTwoTexture) {
  m_source->put(kPlaneType, 1, plane(300, 200));
  ASSERT_EQ(vxLoadImage(1), 0);
  const VXImage* image = vxGetImage(1, 0);
  EXPECT_EQ(image->m_texture.m_storageWidth, 512u);
  EXPECT_EQ(image->m_texture.m_storageHeight, 256u);
  EXPECT_EQ(image->m_keep, 1);
  // An id without bit 0x4000 sets the keep flag, but releasing all images drops kept ones too.
  EXPECT_EQ(vxReleaseAllImages(), 0);
  EXPECT_EQ(vxGetImage(1, 0), nullptr);
}

TEST_F(ImageSlotTest, BadResourcesFailAndLeaveTheSlotEmpty) {
  const std::vector<UInt8> good = plane(4, 4);
  std::vector<UInt8> kind4 = good, kind2 = good, badZlib = good, tooFewPixels = good, packedTooLong = good,
                     offsetPastEnd = good, huge = good;
  // Each copy differs from the good resource in a few header or data bytes, so each case reaches
  // one particular check.
  kind4[14] = 4;
  kind2[14] = 2;
  badZlib[20] ^= 0xFF;
  // A 4 x 4 picture whose header claims 8 x 8: the stream holds a quarter.
  tooFewPixels[11] = 8;
  tooFewPixels[13] = 8;
  tooFewPixels[2] = tooFewPixels[3] = tooFewPixels[4] = tooFewPixels[5] = 0xFF;
  // Claims one packed byte more than the resource holds, the smallest possible overrun.
  packedTooLong[9] = UInt8(packedTooLong[9] + 1);
  offsetPastEnd[0] = 0xFF;
  // Changes the high byte of the width: 4 becomes 0xFF04, which is 65284.
  huge[10] = 0xFF;
  struct Case {
    const char* name;
    std::vector<UInt8> bytes;
    VXStatus status;
  } cases[] = {
      {"storage kind 4", kind4, -18},
      {"storage kind without decoder", kind2, -18},
      {"corrupt zlib", badZlib, -1},
      {"fewer pixels than the texture", tooFewPixels, -10},
      {"packed size beyond the end", packedTooLong, -10},
      {"data offset beyond the end", offsetPastEnd, -10},
      {"wider than any texture", huge, -18},
      {"header cut short", std::vector<UInt8>(good.begin(), good.begin() + 17), -10},
      {"empty", {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_source->put(kPlaneType, 2, c.bytes);
    // The slot has to be empty again after each failure. If a picture stayed in it, the next load
    // would return 0 without fetching the new bytes.
    EXPECT_EQ(vxLoadImage(2), c.status);
    EXPECT_EQ(vxGetImage(2, 0), nullptr);
    EXPECT_EQ(vxGetImage(2, 1)->m_texture.m_name, 0u);
  }
  EXPECT_EQ(vxLoadImage(3), -5) << "no resource";
  // Every length short of the whole resource fails without reading past it.
  for (size_t n = 0; n < good.size(); ++n) {
    m_source->put(kPlaneType, 2, std::vector<UInt8>(good.begin(), good.begin() + long(n)));
    EXPECT_LT(vxLoadImage(2), 0) << n << " bytes";
  }
  // The same good resource is used again, so the failure below comes from the screen depth alone.
  vxSetScreenMode(16, kWidth, kHeight);
  m_source->put(kPlaneType, 2, good);
  EXPECT_EQ(vxLoadImage(2), -18) << "only a 32-bit screen shows pictures";
  EXPECT_EQ(vxGetImage(2, 0), nullptr);
}

TEST(ScreenVariantTest, TheFittingVariantIsChosen) {
  vxResetPlatformState();
  const DisplayProfile tablet{'T', 32, 1024, 768, 0, {}};
  struct Case {
    const char* name;
    Int16 nativeW, nativeH;
    // The table order matters, because the result is an index into it. On an 800 x 600 screen, 400
    // x 300 needs a scale of 2 and 1000 x 750 one of 0.8, so the second is closer. When a code is
    // repeated, the later entry replaces the earlier one even if that one fitted exactly.
    std::vector<DisplayProfile> table;
    VXStatus status;
    Int16 code, index;
  } cases[] = {
      {"exact fit", 1024, 768, {tablet}, 0, 'T', 0},
      {"rotated fit", 768, 1024, {tablet}, 0, 'T', 0},
      {"depth 16 only", 1024, 768, {{'T', 16, 1024, 768, 0, {}}}, -17, 0x7FFF, 0x7FFF},
      {"other platform only", 1024, 768, {{'T', 32, 1024, 768, 3, {}}}, -17, 0x7FFF, 0x7FFF},
      {"closer scale wins", 800, 600, {{'A', 32, 400, 300, 0, {}}, {'B', 32, 1000, 750, 0, {}}}, 0, 'B', 1},
      {"closer scale wins, other order", 800, 600, {{'A', 32, 1000, 750, 0, {}}, {'B', 32, 400, 300, 0, {}}}, 0,
       'A', 0},
      {"same code: only the last counts", 1024, 768, {tablet, {'T', 32, 320, 480, 0, {}}}, 0, 'T', 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gVXNativeRect.extent.x = c.nativeW;
    gVXNativeRect.extent.y = c.nativeH;
    // All three start at 0, so the 0x7FFF expected when nothing fits must have been written by the
    // call.
    Int16 code = 0, index = 0, first = 0;
    EXPECT_EQ(vxChooseScreenVariant(Int16(c.table.size()), c.table.data(), &code, &index, &first, nullptr),
              c.status);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(index, c.index);
  }
  EXPECT_EQ(vxFitClass(1024, 768, 768, 768), 1);
  EXPECT_EQ(vxFitClass(1024, 768, 500, 500), 0);
  vxResetPlatformState();
}

}  // namespace
