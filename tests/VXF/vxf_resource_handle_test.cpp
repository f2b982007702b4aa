// The resource holder: the bytes it holds stay valid until the next lock,
// and its string copies tell a missing or empty string from a real one.
#include "VXF/vxf_resource_handle.h"

#include <gtest/gtest.h>

#include <cstring>

#include "KOR/vx_resource.h"
#include "KOR/vx_resource_manager.h"
#include "support/vx_test_resource_source.h"

namespace {

const UInt32 kDataType = vxFourCC("vFRM");

// Each test gets a new global resource manager with one source holding two binary resources, one
// text and one empty text. The source's m_live count shows how many resources are currently handed
// out.
class ResourceHandleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The manager is a global that may be left from an earlier test; deleting a null pointer does
    // nothing.
    delete gVXResourceManager;
    gVXResourceManager = new VXResourceManager;
    m_source = new VXTestResourceSource;
    gVXResourceManager->addSource(m_source);
    m_source->put(kDataType, 1, std::vector<UInt8>{1, 2, 3});
    m_source->put(kDataType, 2, std::vector<UInt8>{9, 8});
    m_source->putText(vxResTypeString, 10, "Hello");
    m_source->putText(vxResTypeString, 11, "");
  }
  void TearDown() override {
    delete gVXResourceManager;
    gVXResourceManager = nullptr;
  }
  VXTestResourceSource* m_source = nullptr;  // owned by the manager
};

TEST_F(ResourceHandleTest, HoldsOneResourceAtATimeAndGivesItBack) {
  {
    VXFResourceHandle handle;
    const UInt8* bytes = static_cast<const UInt8*>(handle.lock(kDataType, 1, 0));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[2], 3);
    EXPECT_EQ(handle.size(), 3u);
    EXPECT_EQ(m_source->m_live, 1);
    bytes = static_cast<const UInt8*>(handle.lock(kDataType, 2, 0));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[0], 9);
    EXPECT_EQ(m_source->m_live, 1) << "the first resource went back at the second lock";
    // Id 3 was never added. The failed lock still gives back resource 2, so the handle ends up
    // with no bytes and a size of 0.
    EXPECT_EQ(handle.lock(kDataType, 3, 0), nullptr);
    EXPECT_EQ(handle.size(), 0u);
    EXPECT_EQ(m_source->m_live, 0);
    // Locked again so that the handle holds something when its scope ends.
    handle.lock(kDataType, 1, 0);
  }
  EXPECT_EQ(m_source->m_live, 0) << "the holder's end gives its resource back";
}

TEST_F(ResourceHandleTest, StringCopiesTellMissingAndEmptyFromText) {
  VXFResourceHandle handle;
  char buffer[4];
  std::strcpy(buffer, "xyz");
  // Four bytes leave room for three characters and the terminator. The length call below still
  // reports all 5 characters of the stored text.
  EXPECT_TRUE(handle.copyString(10, buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "Hel") << "cut to the buffer and terminated";
  EXPECT_EQ(handle.getStringLength(10), 5);
  EXPECT_FALSE(handle.copyString(11, buffer, sizeof buffer)) << "the string exists but is empty";
  EXPECT_EQ(handle.getStringLength(11), 0);
  // Id 12 does not exist. The caller gets the same false and length 0 as for the empty string 11.
  EXPECT_FALSE(handle.copyString(12, buffer, sizeof buffer));
  EXPECT_EQ(handle.getStringLength(12), 0);
  handle.release();
  EXPECT_EQ(m_source->m_live, 0);
}

}  // namespace
