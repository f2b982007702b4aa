/*
 * Keeps bytes as a list of separately allocated chunks and reads them as one run. The tests append
 * "abc" and "defgh", then read, discard from the front and clear, checking contents, total size
 * and chunk count.
 */
#include "KOR/vx_chunk_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The block has no terminating zero, and the tests do not free it after handing it to append.
UInt8* block(const char* bytes) {
  const size_t n = strlen(bytes);
  UInt8* data = new UInt8[n];
  memcpy(data, bytes, n);
  return data;
}

// Chunks "abc" and "defgh".
void fill(CVXChunkBuffer* buffer) {
  buffer->append(3, block("abc"));
  buffer->append(5, block("defgh"));
}

// Builds the text from the count read returns, not from a terminator. The count asked for must not
// exceed the 32 bytes of out.
std::string readAll(const CVXChunkBuffer& buffer, UInt32 offset, UInt32 count) {
  char out[32] = {};
  const UInt32 n = buffer.read(offset, count, out);
  return std::string(out, n);
}

TEST(ChunkBufferTest, ReadsAcrossChunkBorders) {
  CVXChunkBuffer buffer;
  fill(&buffer);
  EXPECT_EQ(buffer.size(), 8u);
  // Offset 2 with count 4 takes c from the first chunk and def from the second. A count past the
  // end is cut, so 6 with 10 gives gh.
  struct Case {
    UInt32 offset, count;
    const char* expected;
  } cases[] = {{2, 4, "cdef"}, {0, 8, "abcdefgh"}, {0, 3, "abc"}, {3, 2, "de"},
               {6, 10, "gh"},  {8, 1, ""},         {20, 1, ""},   {1, 0, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(readAll(buffer, c.offset, c.count), c.expected) << c.offset << "+" << c.count;
  }
}

TEST(ChunkBufferTest, DiscardDropsWholeChunksThenCutsTheNext) {
  // Discarding 4 frees "abc" and skips one byte of "defgh", leaving one chunk. Discarding 50 just
  // empties the buffer.
  struct Case {
    UInt32 n;
    size_t chunks;
    const char* left;
  } cases[] = {{0, 2, "abcdefgh"}, {3, 1, "defgh"}, {4, 1, "efgh"}, {2, 2, "cdefgh"}, {8, 0, ""}, {50, 0, ""}};
  for (const Case& c : cases) {
    CVXChunkBuffer buffer;
    fill(&buffer);
    buffer.discard(c.n);
    EXPECT_EQ(buffer.chunkCount(), c.chunks) << c.n;
    EXPECT_EQ(buffer.size(), strlen(c.left)) << c.n;
    EXPECT_EQ(readAll(buffer, 0, 32), c.left) << c.n;
  }
}

TEST(ChunkBufferTest, ClearEmptiesTheBuffer) {
  CVXChunkBuffer buffer;
  fill(&buffer);
  buffer.clear();
  EXPECT_EQ(buffer.size(), 0u);
  EXPECT_EQ(readAll(buffer, 0, 4), "");
  buffer.append(2, block("xy"));
  EXPECT_EQ(readAll(buffer, 0, 4), "xy");
}

}  // namespace
