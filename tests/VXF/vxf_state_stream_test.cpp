/*
 * These tests check a stream that measures, writes or reads an object's fields with the same
 * sequence of calls, the mode deciding which of these happens. Every field carries the version
 * that introduced it, and a stream of an older version refuses it. Bytes go to a memory buffer
 * directly or through a database's accessors, and both ways must give the same big-endian layout.
 * The usual order is to measure, allocate m_position bytes, write, and then read with a new
 * stream.
 */
#include "VXF/vxf_state_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "KOR/vx_core_database_linux.h"
#include "VXF/vxf_database.h"

namespace {

// A database view over the core's field accessors that can be told to fail
// its writes.
class FakeDatabase : public CVXFDatabase {
 public:
  // The view puts the offset second, while the core's copyIn wants it third, so the arguments are
  // reordered here.
  VXStatus copyIn(UInt8* b, UInt32 o, const UInt8* s, UInt16 n) override { return core.copyIn(b, s, o, n); }
  // The core's copy takes the destination first; keeping the view's order would turn the copy
  // round.
  VXStatus copyOut(const UInt8* b, UInt32 o, UInt8* d, UInt16 n) override { return core.copyOut(d, b, o, n); }
  VXStatus writeBytes(UInt8* b, UInt32 o, const void* s, UInt32 n) override { return core.writeBytes(b, o, s, n); }
  VXStatus readBytes(const UInt8* b, UInt32 o, void* d, UInt32 n) override { return core.readBytes(d, b, o, n); }
  // The core has already written by the time put() sees the status, so failWrites changes the
  // answer and not the bytes.
  VXStatus putU8(UInt8* b, UInt32 o, UInt8 v) override { return put(core.putU8(b, o, v)); }
  UInt8 getU8(const UInt8* b, UInt32 o) override { return core.getU8(b, o); }
  VXStatus putU16(UInt8* b, UInt32 o, UInt16 v) override { return put(core.putU16(b, o, v)); }
  UInt16 getU16(const UInt8* b, UInt32 o) override { return core.getU16(b, o); }
  VXStatus putU32(UInt8* b, UInt32 o, UInt32 v) override { return put(core.putU32(b, o, v)); }
  UInt32 getU32(const UInt8* b, UInt32 o) override { return core.getU32(b, o); }
  VXStatus putU64(UInt8* b, UInt32 o, uint64_t v) override { return put(core.putU64(b, o, v)); }
  uint64_t getU64(const UInt8* b, UInt32 o) override { return core.getU64(b, o); }

  // Replaces the status of the number writes only; copyIn and writeBytes do not pass through here
  // and keep the core's answer.
  VXStatus put(VXStatus s) { return failWrites ? VXStatus(vxErrFailed) : s; }
  CVXCoreDatabaseLinux core;
  bool failWrites = false;
};

// One object's state, streamed the way objects do it.
struct Sample {
  UInt8 flags[2] = {0xA5, 0x01};
  UInt16 counts[3] = {1, 0x1234, 0xFFFF};
  UInt32 score = 0x01020304;
  char name[4] = {'T', 'y', 'l', 'r'};
  char wide[2] = {'A', 'B'};
  UInt32 later = 77;  // a field from version 5

  // One routine serves all modes, so the field order cannot differ between writing and reading.
  // Any error stops it at once, because later fields would land at wrong positions. The last field
  // is the exception: a refusal for its version counts as success, and the member keeps the value
  // it had.
  VXStatus stream(VXFStateStream& s) {
    VXStatus st;
    if ((st = s.fieldU8(flags, 2, 0)) != 0) return st;
    if ((st = s.fieldU16(counts, 3, 1)) != 0) return st;
    if ((st = s.fieldU32(&score, 1, 2)) != 0) return st;
    if ((st = s.fieldString(4, name, 3)) != 0) return st;
    // Each character takes two bytes in the stream but one in memory, so these two characters use
    // four bytes.
    if ((st = s.fieldString16(2, wide, 4)) != 0) return st;
    st = s.fieldU32(&later, 1, 5);
    return st == vxErrStreamVersion ? VXStatus(vxErrNone) : st;
  }
};

// Version 4 of the sample: 2 flag bytes, 3 counts of 2 bytes, 4 for the score, 4 for the name and
// 2 wide characters of 2 bytes make 20. The version-5 field is absent.
const std::vector<UInt8> kWire = {0xA5, 0x01, 0x00, 0x01, 0x12, 0x34, 0xFF, 0xFF, 0x01, 0x02,
                                  0x03, 0x04, 'T',  'y',  'l',  'r',  0x00, 0x41, 0x00, 0x42};

}  // namespace

TEST(VXFStateStream, MeasureWriteReadRoundTripInMemoryAndThroughADatabase) {
  Sample original;
  // Measuring needs no buffer; the position it reaches is the size to allocate.
  VXFStateStream measure = vxfMakeStateStream(4, vxfStreamMeasure, nullptr, 0);
  ASSERT_EQ(original.stream(measure), vxErrNone);
  ASSERT_EQ(measure.m_position, kWire.size());

  for (bool throughDatabase : {false, true}) {
    FakeDatabase db;
    // The 0xEE filler makes a byte that was skipped in writing differ from kWire.
    std::vector<UInt8> buffer(measure.m_position, 0xEE);
    VXFStateStream w = vxfMakeStateStream(4, throughDatabase ? vxfStreamWriteDatabase : vxfStreamWriteMemory,
                                          buffer.data(), UInt32(buffer.size()));
    w.m_database = &db;
    ASSERT_EQ(original.stream(w), vxErrNone);
    EXPECT_EQ(buffer, kWire) << "database " << throughDatabase;

    Sample copy;
    // The copy starts with the same defaults as the original, so it is cleared first; equal values
    // can then only come from the stream.
    copy.flags[0] = copy.flags[1] = 0;
    copy.counts[0] = copy.counts[1] = copy.counts[2] = 0;
    copy.score = 0;
    std::memset(copy.name, 0, sizeof copy.name);
    std::memset(copy.wide, 0, sizeof copy.wide);
    copy.later = 0;
    VXFStateStream r = vxfMakeStateStream(4, throughDatabase ? vxfStreamReadDatabase : vxfStreamReadMemory,
                                          buffer.data(), UInt32(buffer.size()));
    r.m_database = &db;
    ASSERT_EQ(copy.stream(r), vxErrNone);
    EXPECT_EQ(std::memcmp(copy.flags, original.flags, 2), 0);
    EXPECT_EQ(std::memcmp(copy.counts, original.counts, 6), 0);
    EXPECT_EQ(copy.score, original.score);
    EXPECT_EQ(std::memcmp(copy.name, "Tylr", 4), 0);
    EXPECT_EQ(std::memcmp(copy.wide, "AB", 2), 0);
    EXPECT_EQ(copy.later, 0u) << "a version-5 field is not read from version-4 data";
  }
}

TEST(VXFStateStream, OlderStreamSkipsNewerFieldsWithoutMoving) {
  UInt8 buffer[8] = {};
  UInt8 byte = 9;
  UInt16 u16 = 1;
  UInt32 u32 = 1;
  char text[2] = {'a', 'b'};
  VXFStateStream s = vxfMakeStateStream(3, vxfStreamWriteMemory, buffer, sizeof buffer);
  // Starting at 2 instead of 0 shows that a refused field leaves the position alone and does not
  // reset it.
  s.m_position = 2;
  EXPECT_EQ(s.fieldU8(&byte, 1, 4), vxErrStreamVersion);
  EXPECT_EQ(s.fieldU16(&u16, 1, 4), vxErrStreamVersion);
  EXPECT_EQ(s.fieldU32(&u32, 1, 4), vxErrStreamVersion);
  EXPECT_EQ(s.fieldString(2, text, 4), vxErrStreamVersion);
  EXPECT_EQ(s.fieldString16(2, text, 4), vxErrStreamVersion);
  EXPECT_EQ(s.m_position, 2u);
  // A field of the stream's own version, 3, is accepted and lands at the unchanged position 2.
  EXPECT_EQ(s.fieldU8(&byte, 1, 3), vxErrNone);
  EXPECT_EQ(buffer[2], 9);
  // A count of 0 succeeds and does not move, so the position is still 3 below.
  EXPECT_EQ(s.fieldU16(&u16, 0, 0), vxErrNone) << "a count of 0";
  EXPECT_EQ(s.fieldString(0, text, 0), vxErrNone);
  EXPECT_EQ(s.m_position, 3u);
}

TEST(VXFStateStream, NothingIsTouchedPastTheEnd) {
  const struct {
    const char* what;
    UInt32 mode;
  } modes[] = {{"write", vxfStreamWriteMemory}, {"read", vxfStreamReadMemory},
               {"write db", vxfStreamWriteDatabase}, {"read db", vxfStreamReadDatabase}};
  for (const auto& m : modes) {
    FakeDatabase db;
    std::vector<UInt8> buffer(12, 0xEE);
    // The stream sees 9 of the 12 bytes; the 3 after them must stay 0xEE.
    VXFStateStream s = vxfMakeStateStream(4, m.mode, buffer.data(), 9);
    s.m_database = &db;
    char text[10] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    // Ten characters do not fit in 9 bytes. The position goes to 10 all the same, which puts it
    // past the end.
    EXPECT_EQ(s.fieldString(10, text, 0), vxErrStreamShort) << m.what;
    EXPECT_EQ(s.m_position, 10u) << m.what << ": a string moves past its whole size";
    s.m_position = 7;
    UInt16 values[2] = {0x1111, 0x2222};
    // From position 7 the first value takes bytes 7 and 8. The second finds no room, so the call
    // fails with the position at 9.
    EXPECT_EQ(s.fieldU16(values, 2, 0), vxErrStreamShort) << m.what;
    EXPECT_EQ(s.m_position, 9u) << m.what << ": a number stops at the one that does not fit";
    UInt32 u32 = 5;
    EXPECT_EQ(s.fieldU32(&u32, 1, 0), vxErrStreamShort) << m.what;
    s.m_position = 8;
    // One wide character needs two bytes, and from position 8 only one is left.
    EXPECT_EQ(s.fieldString16(1, text, 0), vxErrStreamShort) << m.what;
    s.m_position = 20;  // already beyond the end
    UInt8 byte = 0;
    // The position is 11 past the size of 9. In unsigned arithmetic 9 - 20 is a huge number, so a
    // check based on that difference alone would find plenty of room.
    EXPECT_EQ(s.fieldU8(&byte, 1, 0), vxErrStreamShort) << m.what;
    for (size_t i = 9; i < 12; ++i) EXPECT_EQ(buffer[i], 0xEE) << m.what << " byte " << i;
  }
  // A size of 100 is claimed without a buffer; the stream reports it as too short and does not
  // read through the null pointer.
  VXFStateStream noBuffer = vxfMakeStateStream(4, vxfStreamReadMemory, nullptr, 100);
  UInt8 byte = 0;
  EXPECT_EQ(noBuffer.fieldU8(&byte, 1, 0), vxErrStreamShort);
  // One byte would fit here, so the error comes from the database that was not set.
  VXFStateStream noDatabase = vxfMakeStateStream(4, vxfStreamReadDatabase, &byte, 1);
  EXPECT_EQ(noDatabase.fieldU8(&byte, 1, 0), vxErrStreamShort);
}

TEST(VXFStateStream, MeasuringCountsAndDatabaseWriteFailuresArePassedOn) {
  VXFStateStream m = vxfMakeStateStream(4, 99, nullptr, 0);  // any other mode measures
  UInt16 three[3] = {};
  EXPECT_EQ(m.fieldU16(three, 3, 0), vxErrNone);
  // Three 16-bit numbers count 6 bytes, and the three wide characters below add another 6, which
  // makes 12.
  EXPECT_EQ(m.m_position, 6u);
  char text[3] = {};
  EXPECT_EQ(m.fieldString16(3, text, 0), vxErrNone);
  EXPECT_EQ(m.m_position, 12u);

  FakeDatabase db;
  db.failWrites = true;
  UInt8 buffer[4] = {};
  // The buffer has exactly the 4 bytes needed, so the failure comes from the database and not from
  // a lack of room.
  VXFStateStream w = vxfMakeStateStream(4, vxfStreamWriteDatabase, buffer, 4);
  w.m_database = &db;
  UInt32 v = 0xDEADBEEF;
  EXPECT_EQ(w.fieldU32(&v, 1, 0), vxErrFailed);
}
