/*
 * Reads and writes numbers and zero-terminated texts in byte buffers, in both byte orders. A
 * reader keeps a position and a failed state that lasts once set, so a caller can do several reads
 * and ask for the result at the end. The last test runs the writer's output back through the
 * reader.
 */
#include "KOR/vx_byte_reader.h"

#include <gtest/gtest.h>

#include "KOR/vx_byte_writer.h"

TEST(VXByteReader, ReadsBigEndianAndLittleEndianValues) {
  const UInt8 bytes[] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0x01, 0x02, 0xFF};
  VXByteReader r(bytes, sizeof bytes);
  EXPECT_EQ(r.u16(), 0x1234);
  EXPECT_EQ(r.u32(), 0x56789ABCu);
  EXPECT_EQ(r.u16le(), 0x0201);
  EXPECT_EQ(r.i8(), -1);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.remaining(), 0u);
}

TEST(VXByteReader, ShortReadFailsStickyAndReadsZero) {
  const UInt8 bytes[] = {1, 2, 3};
  VXByteReader r(bytes, sizeof bytes);
  EXPECT_EQ(r.u32(), 0u);
  EXPECT_TRUE(r.failed());
  EXPECT_EQ(r.status(), vxErrStreamShort);
  // Once failed, even a read that would fit gives nothing.
  EXPECT_EQ(r.u8(), 0);
  // The failed four-byte read consumed none of the three bytes.
  EXPECT_EQ(r.position(), 0u);
}

TEST(VXByteReader, CStringNeedsTerminatorAndCutsToBuffer) {
  const UInt8 text[] = {'h', 'e', 'l', 'l', 'o', 0, 'x'};
  VXByteReader r(text, sizeof text);
  char small[4];
  ASSERT_TRUE(r.cString(small, sizeof small));
  EXPECT_STREQ(small, "hel");
  // The position moves past the whole text and its terminator, six bytes, although only three
  // letters fitted. What is left is a lone x without a terminator, so the next read fails.
  EXPECT_EQ(r.position(), 6u);
  char rest[8];
  EXPECT_FALSE(r.cString(rest, sizeof rest));
  EXPECT_STREQ(rest, "");
}

TEST(VXByteReader, SubReaderIsBoundedAndSeekChecksRange) {
  const UInt8 bytes[] = {0, 1, 2, 3, 4, 5};
  VXByteReader r(bytes, sizeof bytes);
  VXByteReader s = r.sub(2);
  EXPECT_EQ(s.u16(), 0x0001);
  EXPECT_EQ(s.u8(), 0);
  EXPECT_TRUE(s.failed());
  // Taking the sub-reader moved the parent on by two, and the sub-reader's failure did not spread
  // to it. Asking for more than remains fails both.
  EXPECT_EQ(r.u8(), 2);
  EXPECT_FALSE(r.sub(10).ok());
  EXPECT_TRUE(r.failed());
  VXByteReader t(bytes, sizeof bytes);
  // Position 6, just past the last byte, is a valid place to stand.
  EXPECT_TRUE(t.seek(6));
  EXPECT_FALSE(t.seek(7));
}

TEST(VXByteWriter, WritesWhatTheReaderReads) {
  VXByteWriter w;
  w.u16(0xBEEF);
  w.u32(0xDEADBEEF);
  w.u32le(0x01020304);
  w.cString("ab");
  w.u16(0);
  // The last two bytes written are the zero placeholder: 15 bytes in all, so the patch goes to
  // offset 13.
  w.patchU16(w.size() - 2, 0x7777);
  VXByteReader r(w.data().data(), w.size());
  EXPECT_EQ(r.u16(), 0xBEEF);
  EXPECT_EQ(r.u32(), 0xDEADBEEFu);
  EXPECT_EQ(r.u32le(), 0x01020304u);
  char text[4];
  EXPECT_TRUE(r.cString(text, sizeof text));
  EXPECT_STREQ(text, "ab");
  EXPECT_EQ(r.u16(), 0x7777);
  EXPECT_TRUE(r.ok());
}
