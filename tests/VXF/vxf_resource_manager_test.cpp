// The framework resource manager: string copies that leave the caller's
// buffer alone when the string is missing, and reloads of cached blob sets
// and images that keep their counts.
#include "VXF/vxf_resource_manager.h"

#include <gtest/gtest.h>

#include <cstring>

#include "KOR/vx_image.h"
#include "KOR/vx_power_of_two.h"
#include "KOR/vx_resource.h"
#include "KOR/vx_resource_manager.h"
#include "KOR/vx_texture.h"
#include "support/vx_test_resource_source.h"
#include "support/vxf_fwdraw_support.h"

namespace {

const UInt32 kSetType = vxFourCC("vBST");
const UInt32 kPlaneType = vxFourCC("vPLN");

// The only text is number 10, held by a source inside the global manager. The tests use number 99
// as the missing one.
class ResourceManagerStringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    delete gVXResourceManager;
    gVXResourceManager = new VXResourceManager;
    m_source = new VXTestResourceSource;
    gVXResourceManager->addSource(m_source);
    m_source->putText(vxResTypeString, 10, "Play again");
  }
  void TearDown() override {
    delete gVXResourceManager;
    gVXResourceManager = nullptr;
  }
  VXTestResourceSource* m_source = nullptr;
};

TEST_F(ResourceManagerStringTest, CopiesStringsAndLeavesTheBufferWhenMissing) {
  // Built on a null pointer, yet the string calls work, because the text is found through
  // gVXResourceManager, the only place the source was added.
  CVXFResourceManager manager(nullptr);
  EXPECT_EQ(manager.kind(), vxfKindResourceManager);
  EXPECT_EQ(manager.init(), 0);
  char buffer[8];
  // Known text goes in first, so that an untouched buffer can be told from one that was cleared.
  std::strcpy(buffer, "before");
  manager.copyString(99, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "before");
  manager.copyString(10, buffer, sizeof buffer);
  // Eight bytes hold seven characters and the terminator, so the ten characters of "Play again"
  // are cut after "ag".
  EXPECT_STREQ(buffer, "Play ag");
  EXPECT_EQ(manager.getStringLength(10), 10);
  EXPECT_EQ(manager.getStringLength(99), 0);
  EXPECT_EQ(manager.getString(10), "Play again");
  // A missing string reads as empty text here, while copyString leaves its target as it was.
  EXPECT_EQ(manager.getString(99), "");
  EXPECT_EQ(m_source->m_live, 0) << "every string handle went back";
  EXPECT_EQ(manager.unsupportedLoad(), vxErrNotSupported);
}

class ResourceManagerReloadTest : public VXFDrawTest {};

TEST_F(ResourceManagerReloadTest, ReloadsKeepCountsAndLoadEveryLoadedRecordAgain) {
  m_source->put(kSetType, 1, vxfFwdrawBlockSet(10, {4}, 4, 0xFFFFFFFF));
  const std::vector<UInt8> rgba = vxTestSolid(4, 4, 0xFF0000FF);
  m_source->put(kPlaneType, 3,
                vxWritePlane(4, 4, vxPixelRGBA8888, vxStorageImage(rgba.data(), 4, 4, 4, 4, vxPixelRGBA8888), true));
  // Loading the same set twice raises its count to 2, while the image is loaded once and has a
  // count of 1.
  ASSERT_EQ(m_resources->loadBlobSet(1, 0, 0), 0);
  ASSERT_EQ(m_resources->loadBlobSet(1, 0, 0), 0);
  ASSERT_EQ(m_resources->loadImage(3), 0);
  // Taken after the loads, so that the difference below covers the reloads alone.
  const int requests = m_source->m_requests;
  EXPECT_EQ(m_resources->reloadBlobSets(), 0);
  EXPECT_EQ(m_resources->reloadImages(), 0);
  // The set adds one request although its count is 2: a reload fetches once for each cached entry,
  // not once for each reference.
  EXPECT_EQ(m_source->m_requests, requests + 2) << "each was fetched again";
  EXPECT_EQ(m_resources->findCached(kSetType, 1)->refCount, 2);
  EXPECT_EQ(m_resources->findCached(kPlaneType, 3)->refCount, 1);
  EXPECT_TRUE(m_graphics->isBlobSetLoaded(1));
  EXPECT_TRUE(m_graphics->hasImage(3));
  // The counts still hold after the reload: two releases free the set.
  m_resources->releaseBlobSet(1);
  EXPECT_TRUE(m_graphics->isBlobSetLoaded(1));
  // The first release took the count from 2 to 1 and the set stayed. This one takes it to 0 and
  // the set leaves the graphics side too.
  m_resources->releaseBlobSet(1);
  EXPECT_FALSE(m_graphics->isBlobSetLoaded(1));
}

}  // namespace
