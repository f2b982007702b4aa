// Blob sets: records, pieces and hit masks read from vBST bytes, every
// length checked, and the global blob table kept consistent across loads
// and unloads.
#include "KOR/vx_blob_set.h"

#include <gtest/gtest.h>

#include "KOR/vx_app_config.h"
#include "KOR/vx_blob.h"
#include "KOR/vx_graphics.h"
#include "KOR/vx_platform.h"
#include "support/vx_gl_test_support.h"

namespace {

const UInt32 kSetType = vxFourCC("vBST");

// The atlas is 8 x 8 white pixels at 16 bits each, so 128 bytes unpacked. The tests vary only the
// blob records placed on it.
std::vector<UInt8> smallSet(std::vector<VXBlobDesc> blobs) {
  return vxTestBlobSet(vxTestSolid(8, 8, 0xFFFFFFFF), 8, 8, vxPixelRGBA4444, blobs);
}

class BlobSetTest : public VXGLTest {};

TEST_F(BlobSetTest, RecordsPiecesAndHitMasksAreRead) {
  // A 5 x 5 blob with a mask (two words) followed by a two-piece blob: the
  // second record must start right after the mask.
  VXBlobDesc masked = vxTestBlob(7, 5, 5, 1, 2);
  masked.flag = 1;
  // A 5 x 5 blob needs 25 bits, so two 16-bit words. Pixel (x, y) has bit number y * 5 + x,
  // counted from the lowest bit of each byte: pixel (4,1) is bit 9, which is bit 1 of the second
  // byte, 02.
  masked.hitMask = {0x0102, 0x8000};
  VXBlobDesc twoPieces = vxTestBlob(8, 6, 3, 0, 0);
  VXBlobRect second;
  second.offsetX = 3;
  second.width = 3;
  second.height = 3;
  second.textureX = 4;
  second.textureY = 5;
  twoPieces.pieces.push_back(second);
  m_source->put(kSetType, 40, smallSet({masked, twoPieces}));
  ASSERT_EQ(vxLoadBlobSet(40, 0, 0), 0);

  const VXBlob* a = vxGetBlob(7);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->m_flag, 1);
  EXPECT_EQ(a->m_pixelFormat, vxPixelRGBA4444);
  ASSERT_EQ(a->m_hitMask.size(), 2u);
  // Bytes 01 02 80 00: bit 0 (pixel 0,0) set, bit 9 (pixel 4,1) set, bit
  // 23 (pixel 3,4) set.
  EXPECT_EQ(a->hitTest(0, 0), 1u);
  EXPECT_EQ(a->hitTest(1, 0), 0u);
  EXPECT_EQ(a->hitTest(4, 1), 1u);
  EXPECT_EQ(a->hitTest(3, 4), 1u);
  EXPECT_EQ(a->hitTest(5, 0), 0u) << "outside the box";
  // Equal coordinate pairs land on the blob's own pixel (0,0), whose bit is set; one step in x
  // misses it.
  EXPECT_EQ(vxHitTestBlob(7, 100, 100, 100, 100), 1u);
  EXPECT_EQ(vxHitTestBlob(7, 100, 100, 101, 100), 0u);
  EXPECT_EQ(vxHitTestBlob(9, 0, 0, 0, 0), 0u) << "empty entry";

  const VXBlob* b = vxGetBlob(8);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->m_pieces.size(), 2u);
  EXPECT_EQ(b->m_pieces[1].offsetX, 3);
  EXPECT_EQ(b->m_pieces[1].textureY, 5);
  EXPECT_TRUE(b->m_hitMask.empty());
  EXPECT_EQ(b->m_texture, a->m_texture) << "one texture per set";

  // The request count is taken after the first load, so a second load that went back to the source
  // would show as a higher number.
  const int requests = m_source->m_requests;
  EXPECT_EQ(vxLoadBlobSet(40, 0, 0), 0);
  EXPECT_EQ(m_source->m_requests, requests) << "a loaded set is not fetched again";
  EXPECT_EQ(m_source->m_live, 0);
}

TEST_F(BlobSetTest, UnloadingASetClearsOnlyItsOwnEntries) {
  // The table size is taken from the configuration on init, so the graphics layer must be stopped
  // and started again. With 1800 entries the last usable id is 1799: blob 1800 stays in its set
  // but gets no table entry.
  vxGraphicsShutdown();
  gVXAppConfig.m_blobTableSize = 1800;
  ASSERT_EQ(vxGraphicsInit(), 0);
  m_source->put(kSetType, 1, smallSet({vxTestBlob(1, 2, 2, 0, 0), vxTestBlob(2, 2, 2, 0, 0), vxTestBlob(1800, 2, 2, 0, 0)}));
  m_source->put(kSetType, 2, smallSet({vxTestBlob(2, 2, 2, 0, 0), vxTestBlob(3, 2, 2, 0, 0)}));
  ASSERT_EQ(vxLoadBlobSet(1, 0, 0), 0);
  EXPECT_EQ(vxFindBlobSet(1)->m_blobs.size(), 3u) << "the blob with id 1800 is in its set";
  EXPECT_EQ(vxGetBlob(1800), nullptr);
  const VXBlob* firstTwo = vxGetBlob(2);
  // Both sets hold a blob with id 2. Loading set 2 puts its own blob in the shared entry, while
  // set 1 still keeps the one it replaced.
  ASSERT_EQ(vxLoadBlobSet(2, 0, 0), 0);
  const VXBlob* secondTwo = vxGetBlob(2);
  EXPECT_NE(secondTwo, firstTwo) << "the later set owns a shared id";

  // Unloading must clear an entry only if it still points at a blob of this set. Clearing by id
  // alone would also take away entry 2, which now belongs to set 2.
  ASSERT_EQ(vxUnloadBlobSet(1), 0);
  EXPECT_EQ(vxGetBlob(1), nullptr);
  EXPECT_EQ(vxGetBlob(2), secondTwo) << "the other set's blob with the same id stays";
  EXPECT_NE(vxGetBlob(3), nullptr);
  EXPECT_EQ(vxUnloadBlobSet(1), -1);
  ASSERT_EQ(vxUnloadBlobSet(2), 0);
  EXPECT_EQ(vxGetBlob(2), nullptr);
  EXPECT_EQ(vxGetBlob(3), nullptr);
}

TEST_F(BlobSetTest, AFullSetTableLeavesNoBlobBehind) {
  vxGraphicsShutdown();
  // Two slots are filled by sets 1 and 2, which carry blobs 11 and 12. The third load is refused
  // with -2, and blob 13 must not stay in the global table, because no set would be there to
  // remove it later.
  gVXAppConfig.m_blobSetTableSize = 2;
  ASSERT_EQ(vxGraphicsInit(), 0);
  for (UInt16 id = 1; id <= 3; ++id) m_source->put(kSetType, id, smallSet({vxTestBlob(UInt16(10 + id), 2, 2, 0, 0)}));
  ASSERT_EQ(vxLoadBlobSet(1, 0, 0), 0);
  ASSERT_EQ(vxLoadBlobSet(2, 0, 0), 0);
  EXPECT_EQ(vxLoadBlobSet(3, 0, 0), -2);
  EXPECT_EQ(vxGetBlob(13), nullptr);
  EXPECT_EQ(vxFindBlobSet(3), nullptr);
  EXPECT_NE(vxGetBlob(12), nullptr);
}

TEST_F(BlobSetTest, BadResourcesFailAndLoadNothing) {
  const std::vector<UInt8> good = smallSet({vxTestBlob(5, 2, 2, 0, 0), vxTestBlob(6, 2, 2, 0, 0)});
  std::vector<UInt8> kind8 = good, badZlib = good, manyBlobs = good, packedTooLong = good, offsetPastEnd = good,
                     fewPixels = good, manyPieces = good;
  // Each copy gets one broken field, named in the table below. The fields are big-endian, so a
  // change to the last byte is the smallest step: manyBlobs claims three records where two exist,
  // and packedTooLong claims one byte more than the resource has.
  kind8[13] = 8;
  // A zlib stream ends in a four-byte checksum, so the sixth byte from the end still belongs to
  // the compressed data.
  badZlib[good.size() - 6] ^= 0xFF;
  manyBlobs[11] = 3;
  packedTooLong[9] = UInt8(packedTooLong[9] + 1);
  offsetPastEnd[0] = 0x7F;
  fewPixels[2] = 0;
  fewPixels[3] = 0;
  fewPixels[4] = 0;
  fewPixels[5] = 16;  // the header says 16 bytes for an 8 x 8 atlas of 128
  manyPieces[14 + 4 + 3] = 200;
  struct Case {
    const char* name;
    std::vector<UInt8> bytes;
    VXStatus status;
  } cases[] = {
      {"storage kind 8", kind8, -1},
      {"corrupt zlib", badZlib, -1},
      {"more blobs than records", manyBlobs, -10},
      {"packed size beyond the end", packedTooLong, -10},
      {"table offset beyond the end", offsetPastEnd, -10},
      {"unpacked size below the atlas", fewPixels, -10},
      {"more pieces than bytes", manyPieces, -10},
      {"empty", {}, -1},
  };
  // All cases use set id 9. If a failed load left the set registered, the next case would count as
  // already loaded and its bytes would never be read.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_source->put(kSetType, 9, c.bytes);
    EXPECT_EQ(vxLoadBlobSet(9, 0, 0), c.status);
    EXPECT_EQ(vxFindBlobSet(9), nullptr);
    EXPECT_EQ(vxGetBlob(5), nullptr);
    EXPECT_EQ(vxGetBlob(6), nullptr);
  }
  // Nothing was stored under id 10. A missing resource gives -5, unlike the empty one above, which
  // gives -1.
  EXPECT_EQ(vxLoadBlobSet(10, 0, 0), -5);
  // Cuts the good set at each length from 0 to one byte short. The exact error depends on which
  // check meets the end first, so only a negative status is asked for.
  for (size_t n = 0; n < good.size(); ++n) {
    m_source->put(kSetType, 9, std::vector<UInt8>(good.begin(), good.begin() + long(n)));
    EXPECT_LT(vxLoadBlobSet(9, 0, 0), 0) << n << " bytes";
    EXPECT_EQ(vxGetBlob(5), nullptr) << n << " bytes";
  }
  // The same good bytes are refused at depth 8 and accepted at 16, so the screen mode alone
  // decides here.
  vxSetScreenMode(8, kWidth, kHeight);
  m_source->put(kSetType, 9, good);
  EXPECT_EQ(vxLoadBlobSet(9, 0, 0), -1) << "colour depth 8";
  vxSetScreenMode(16, kWidth, kHeight);
  EXPECT_EQ(vxLoadBlobSet(9, 0, 0), 0) << "colour depth 16";
}

TEST_F(BlobSetTest, ShutdownDeletesEverySet) {
  m_source->put(kSetType, 1, smallSet({vxTestBlob(5, 2, 2, 0, 0)}));
  ASSERT_EQ(vxLoadBlobSet(1, 0, 0), 0);
  // Shutdown runs with a set still loaded. Afterwards neither the blob nor the set may be found,
  // and after a new init the same id must load again from the source.
  EXPECT_EQ(vxGraphicsShutdown(), 0);
  EXPECT_EQ(vxGetBlob(5), nullptr);
  EXPECT_EQ(vxFindBlobSet(1), nullptr);
  ASSERT_EQ(vxGraphicsInit(), 0);
  ASSERT_EQ(vxLoadBlobSet(1, 0, 0), 0);
  EXPECT_NE(vxGetBlob(5), nullptr);
  // Without a pixel copy no texture can come back: the set is read again.
  EXPECT_EQ(vxReloadLostBlobSets(), 0);
  EXPECT_NE(vxGetBlob(5), nullptr);
  EXPECT_NE(vxFindBlobSet(1), nullptr);
}

}  // namespace
