/*
 * Takes one holder through hits and misses on the global manager, with the test source's live
 * count showing that it never keeps more than one resource out.
 */
#include "KOR/vx_resource_holder.h"

#include <gtest/gtest.h>

#include <cstring>

#include "KOR/vx_resource_manager.h"
#include "support/vx_test_resource_source.h"

TEST(VXResourceHolder, HoldsOneHandleAtATime) {
  vxCreateResourceManager();
  auto* source = new VXTestResourceSource();
  source->put(vxFourCC("vFRM"), 1, std::vector<UInt8>{1, 2, 3});
  source->putText(vxResTypeString, 5, "Hello");
  gVXResourceManager->addSource(source);
  {
    VXResourceHolder holder;
    const UInt8* data = holder.lock(vxFourCC("vFRM"), 1);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data[2], 3);
    EXPECT_EQ(source->m_live, 1);
    EXPECT_STREQ(holder.getText(5), "Hello");
    EXPECT_EQ(source->m_live, 1);
    EXPECT_EQ(holder.getStringLength(5), 5);
    EXPECT_EQ(holder.lock(vxFourCC("vFRM"), 2), nullptr);
    EXPECT_EQ(holder.getText(6), nullptr);
    EXPECT_EQ(holder.getStringLength(6), 0);
    // A miss leaves nothing held, not even the previous resource.
    EXPECT_EQ(source->m_live, 0);

    char buffer[4];
    // A cut copy still returns 1: three characters and the terminator fill the buffer.
    EXPECT_EQ(holder.copyString(5, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "Hel");
    EXPECT_EQ(holder.copyString(6, buffer, sizeof buffer), 0);
    // Gives the destructor something to return.
    holder.lock(vxFourCC("vFRM"), 1);
  }
  // Must come before the manager is deleted, because the source goes with it.
  EXPECT_EQ(source->m_live, 0);
  vxDeleteResourceManager();
  VXResourceHolder orphan;
  EXPECT_EQ(orphan.lock(vxFourCC("vFRM"), 1), nullptr);
}
