/*
 * These tests run the zlib engine from file to file, both directly and through the compressFile
 * and decompressFile wrappers. A derived engine records the progress and status hooks and can ask
 * for a stop from inside one. Good input must survive the round trip and be readable by zlib
 * itself. Bad input, wrong paths and a stop must give an error without leaving a partial result at
 * the destination.
 */
#include "VXF/vxf_zlib_engine.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "support/storage_fixture.h"

namespace {

// Records what the hooks see and can stop a pass part way.
class WatchingEngine : public ZlibEngine {
 public:
  void progress(UInt32 percent) override {
    percents.push_back(percent);
    // An abortAt of 0 means no stop. Otherwise the hook only sets the flag, and the engine ends
    // the pass itself.
    if (abortAt && percent >= abortAt) m_abort = 1;
  }
  void status(const char* text) override { lastStatus = text; }
  std::vector<UInt32> percents;
  std::string lastStatus;
  UInt32 abortAt = 0;
};

// Builds the same bytes on every run. Each block of 64 has 32 bytes from a short repeating
// alphabet, which compress well, and 32 pseudo-random ones, which hardly do.
std::vector<UInt8> sample(size_t n) {
  std::vector<UInt8> v(n);
  UInt32 x = 12345;
  for (size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    v[i] = UInt8((i % 64 < 32) ? 'a' + i % 7 : x >> 24);
  }
  return v;
}

}  // namespace

TEST(ZlibEngine, DeflatesAndInflatesFileToFile) {
  std::string dir = vxStorageAppDir();
  // Includes an empty file, which must still give a valid stream, report 100 percent and come back
  // as an empty file.
  for (size_t size : {size_t(0), size_t(1), size_t(4096), size_t(100000)}) {
    std::vector<UInt8> plain = sample(size);
    vxStorageWriteFile(dir + "/plain", plain);
    WatchingEngine deflater;
    ASSERT_EQ(deflater.deflateFile((dir + "/plain").c_str(), (dir + "/packed").c_str(), 6), 0) << size;
    EXPECT_EQ(deflater.lastStatus, "Success");
    ASSERT_FALSE(deflater.percents.empty());
    EXPECT_EQ(deflater.percents.back(), 100u);
    // An ordinary zlib stream.
    std::vector<UInt8> packed = vxStorageReadFile(dir + "/packed");
    // One byte more than needed, so that the buffer is not empty for size 0. uncompress takes the
    // capacity in checkSize and replaces it with the real length.
    std::vector<UInt8> check(size + 1);
    uLongf checkSize = check.size();
    ASSERT_EQ(uncompress(check.data(), &checkSize, packed.data(), packed.size()), Z_OK);
    ASSERT_EQ(checkSize, size);

    ASSERT_EQ(decompressFile((dir + "/packed").c_str(), (dir + "/back").c_str()), vxErrNone) << size;
    EXPECT_EQ(vxStorageReadFile(dir + "/back"), plain) << size;
  }
}

TEST(ZlibEngine, EveryFailureIsReportedAndLeavesNoOutput) {
  std::string dir = vxStorageAppDir();
  vxStorageWriteFile(dir + "/plain", sample(50000));
  ASSERT_EQ(compressFile((dir + "/plain").c_str(), (dir + "/packed").c_str()), vxErrNone);
  std::vector<UInt8> packed = vxStorageReadFile(dir + "/packed");
  std::vector<UInt8> truncated(packed.begin(), packed.begin() + packed.size() / 2);
  std::vector<UInt8> garbled = packed;
  // Damages one byte in the middle, so the start of the stream is still good when the error is
  // met.
  garbled[packed.size() / 2] ^= 0xFF;
  std::vector<UInt8> badCheck = packed;
  // A zlib stream ends with a checksum of the plain data. Changing its last byte leaves all the
  // data readable, so the fault shows only at the very end, after the output has been produced.
  badCheck.back() ^= 1;
  const struct {
    const char* what;
    std::vector<UInt8> bytes;
  } cases[] = {{"truncated", truncated}, {"garbled", garbled}, {"wrong check value", badCheck},
               {"empty", {}}, {"not zlib", {'h', 'e', 'l', 'l', 'o'}}};
  for (const auto& c : cases) {
    vxStorageWriteFile(dir + "/in", c.bytes);
    // An older file is at the destination; a failed pass must leave it as it was and not empty it
    // or remove it.
    vxStorageWriteFile(dir + "/out", {'o', 'l', 'd'});
    WatchingEngine engine;
    EXPECT_NE(engine.inflateFile((dir + "/in").c_str(), (dir + "/out").c_str()), 0) << c.what;
    EXPECT_EQ(engine.lastStatus, "Zlib Error") << c.what;
    EXPECT_EQ(vxStorageReadFile(dir + "/out"), (std::vector<UInt8>{'o', 'l', 'd'})) << c.what << ": dst kept";
    // The wrapper turns the engine's own error codes into the single vxErrFailed.
    EXPECT_EQ(decompressFile((dir + "/in").c_str(), (dir + "/out").c_str()), vxErrFailed) << c.what;
  }
  EXPECT_EQ(decompressFile((dir + "/missing").c_str(), (dir + "/out").c_str()), vxErrFailed);
  EXPECT_EQ(compressFile((dir + "/missing").c_str(), (dir + "/out").c_str()), vxErrFailed);
  // Here the input is good and the output cannot be created, so the write side is tested too.
  EXPECT_EQ(compressFile((dir + "/plain").c_str(), (dir + "/no/such/folder/out").c_str()), vxErrFailed);
  EXPECT_EQ(compressFile(dir.c_str(), (dir + "/out").c_str()), vxErrFailed) << "a folder is not a file";
}

TEST(ZlibEngine, AbortFromTheProgressHookGivesCompressError) {
  std::string dir = vxStorageAppDir();
  vxStorageWriteFile(dir + "/plain", sample(200000));
  WatchingEngine engine;
  // The stop is asked for at the first report of 30 percent or more, while the pass is still
  // running.
  engine.abortAt = 30;
  EXPECT_EQ(engine.deflateFile((dir + "/plain").c_str(), (dir + "/packed").c_str(), 6), vxErrCompress);
  EXPECT_EQ(engine.lastStatus, "User Abort");
  // No destination existed before, so after the stop there must still be none.
  EXPECT_FALSE(vxStorageFileExists(dir + "/packed"));
  // Progress may repeat a value but must not go back.
  for (size_t i = 1; i < engine.percents.size(); ++i) EXPECT_GE(engine.percents[i], engine.percents[i - 1]);
}
