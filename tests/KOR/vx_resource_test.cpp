/*
 * Tests the resource handle on its own: reading its text, copying it into buffers and giving its
 * bytes back. The bytes either come from a source or are a string the handle owns after setText.
 * Unlocking or destroying the handle ends the loan, and the test source counts the two ways
 * separately, so a second return would show up.
 */
#include "KOR/vx_resource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "support/vx_test_resource_source.h"

namespace {

const UInt32 kText = vxFourCC("tSTR");

}  // namespace

TEST(VXResource, EmptyHandleHasNoText) {
  VXResource res;
  EXPECT_EQ(res.text(), nullptr);
  EXPECT_EQ(res.textLength(), 0);
  // On failure the output must stay as it was, so it starts with something recognizable.
  std::string out = "keep";
  EXPECT_EQ(res.getText(out), 0);
  EXPECT_EQ(out, "keep");
  char buffer[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(res.copyText(sizeof buffer, buffer), 0);
  EXPECT_EQ(buffer[0], 'x');
  EXPECT_EQ(res.unlock(), 0);
}

TEST(VXResource, CopyTextCutsToTheBufferAndAlwaysTerminates) {
  struct Case {
    Int16 bufferSize;
    Int16 copied;
    const char* result;
  } cases[] = {
      {1, 0, ""}, {2, 1, "H"}, {5, 4, "Hell"}, {6, 5, "Hello"}, {40, 5, "Hello"},
  };
  // At most bufferSize - 1 characters are copied, and the result leaves out the terminator: size 5
  // gives "Hell" and 4, while size 6 just fits the whole word.
  for (const Case& c : cases) {
    VXResource res;
    res.setText(7, "Hello", 5);
    char buffer[64];
    // Filled with 'x' so that a missing terminator cannot go unnoticed on a zero that was already
    // there.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(res.copyText(c.bufferSize, buffer), c.copied) << "buffer " << c.bufferSize;
    EXPECT_STREQ(buffer, c.result) << "buffer " << c.bufferSize;
  }
  // Without room for the terminator nothing at all is written.
  for (Int16 size : {Int16(0), Int16(-3)}) {
    VXResource res;
    res.setText(7, "Hello", 5);
    char buffer[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(res.copyText(size, buffer), 0);
    EXPECT_EQ(buffer[0], 'x');
  }
}

TEST(VXResource, SetTextMakesAnOwnedStringWithoutSource) {
  VXResource res;
  // Only the first three characters are taken; the size of 4 includes the added terminator.
  res.setText(42, "abcdef", 3);
  EXPECT_EQ(res.m_source, nullptr);
  EXPECT_EQ(res.type(), vxFourCC("vSTR"));
  EXPECT_EQ(res.id(), 42);
  EXPECT_EQ(res.size(), 4u);
  EXPECT_EQ(res.m_ownsText, 1);
  EXPECT_STREQ(res.text(), "abc");
  EXPECT_EQ(static_cast<const void*>(res.data()), static_cast<const void*>(res.text()));
  std::string out;
  EXPECT_EQ(res.getText(out), 1);
  EXPECT_EQ(out, "abc");
}

TEST(VXResource, UnlockingAnOwnedTextLeavesNoDanglingData) {
  VXResource res;
  res.setText(1, "abc", 3);
  EXPECT_EQ(res.unlock(), 0);
  // Data and text share one buffer in an owned string, so both must be cleared when it is freed.
  EXPECT_EQ(res.data(), nullptr);
  EXPECT_EQ(res.text(), nullptr);
  EXPECT_EQ(res.textLength(), 0);
}

TEST(VXResource, SourceTextIsTheDataItselfWhenTerminated) {
  VXTestResourceSource source;
  source.putText(kText, 1, "Play");
  std::unique_ptr<VXResource> res(source.getResource(kText, 1));
  ASSERT_TRUE(res);
  // The same address means that no copy was made.
  EXPECT_EQ(static_cast<const void*>(res->text()), static_cast<const void*>(res->data()));
  EXPECT_EQ(res->textLength(), 4);
}

TEST(VXResource, TextWithoutTerminatorIsReadOnlyWithinItsBytes) {
  VXTestResourceSource source;
  // No zero follows the 'c', so text() must supply a terminated string without reading past the
  // third byte.
  source.put(kText, 1, {'a', 'b', 'c'});
  source.put(kText, 2, std::vector<UInt8>());
  std::unique_ptr<VXResource> res(source.getResource(kText, 1));
  ASSERT_TRUE(res);
  EXPECT_STREQ(res->text(), "abc");
  EXPECT_EQ(res->textLength(), 3);
  char buffer[8];
  EXPECT_EQ(res->copyText(sizeof buffer, buffer), 3);
  EXPECT_STREQ(buffer, "abc");

  std::unique_ptr<VXResource> empty(source.getResource(kText, 2));
  ASSERT_TRUE(empty);
  // A resource of no bytes has empty text, whereas a handle without a resource has none.
  EXPECT_STREQ(empty->text(), "");
}

TEST(VXResource, BytesGoBackToTheSourceExactlyOnce) {
  VXTestResourceSource source;
  source.putText(kText, 1, "x");
  {
    std::unique_ptr<VXResource> res(source.getResource(kText, 1));
    // Called so that the handle has looked up its text before the unlock.
    res->text();
    EXPECT_EQ(res->unlock(), 0);
    EXPECT_EQ(res->data(), nullptr);
    EXPECT_EQ(res->m_source, nullptr);
    // The text pointed into the bytes given back, so it went with them.
    EXPECT_EQ(res->text(), nullptr);
    EXPECT_EQ(res->unlock(), 0);
  }
  EXPECT_EQ(source.m_unlocks, 1);
  // The destructor ran on an unlocked handle and had nothing left to return.
  EXPECT_EQ(source.m_releases, 0);
  { std::unique_ptr<VXResource> res(source.getResource(kText, 1)); }
  // Destroyed without an unlock, the handle returns its bytes as a release instead.
  EXPECT_EQ(source.m_releases, 1);
  EXPECT_EQ(source.m_live, 0);
}
