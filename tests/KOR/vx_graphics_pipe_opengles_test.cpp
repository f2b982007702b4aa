// Pixel tests of the pipe: what each draw puts in the frame, read back from a
// surfaceless context, and how quads are batched into draw calls.
#include "KOR/vx_graphics_pipe_opengles.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include "KOR/vx_blob.h"
#include "KOR/vx_blob_set.h"
#include "KOR/vx_font.h"
#include "KOR/vx_graphics.h"
#include "KOR/vx_image.h"
#include "KOR/vx_platform.h"
#include "KOR/vx_power_of_two.h"
#include "support/vx_gl_test_support.h"

namespace {

// Draws blobs, fills, images and text through the pipe and compares the pixels read back with
// colours worked out by hand. A draw is checked and clipped, then waits as quads in a batch. The
// batch goes to GL on flush, on readFrame, before a texture upload and before a turned image.
// Tests of quads therefore look at batch() before readFrame, and tests of GL state flush first.
// The clips, the pipe options and the draw call counter live outside the pipe object, so a value
// set in one step holds for the steps after it.
const VXTestRGBA kRed = 0xFF0000FF;
const VXTestRGBA kGreen = 0x00FF00FF;
const VXTestRGBA kBlue = 0x0000FFFF;
const VXTestRGBA kWhite = 0xFFFFFFFF;
const VXTestRGBA kBlack = 0x000000FF;
const VXTestRGBA kYellow = 0xFFFF00FF;

// The keys under which the fixtures register test resources in m_source. A load finds its data by
// type and id, so put must come before vxLoadBlobSet or vxLoadImage.
const UInt32 kSetType = vxFourCC("vBST");
const UInt32 kPlaneType = vxFourCC("vPLN");

// The atlas of set 1: a 2 x 2 blob (id 10) of red, green / blue, white at
// (0, 0); a 4 x 1 strip (id 11) red, green, blue, white at (0, 2); a 16 x 16
// green square (id 12) at (0, 4); a solid green 2 x 2 (id 13) at (4, 0).
std::vector<UInt8> firstSetAtlas() {
  // Starting from solid green means that blobs 12 and 13 need no painting of their own. Only the 2
  // x 2 corner and the strip in row 2 are written over it.
  std::vector<UInt8> rgba = vxTestSolid(16, 20, kGreen);
  vxTestSetPixel(rgba, 16, 0, 0, kRed);
  vxTestSetPixel(rgba, 16, 1, 0, kGreen);
  vxTestSetPixel(rgba, 16, 0, 1, kBlue);
  vxTestSetPixel(rgba, 16, 1, 1, kWhite);
  const VXTestRGBA strip[4] = {kRed, kGreen, kBlue, kWhite};
  for (UInt32 x = 0; x < 4; ++x) vxTestSetPixel(rgba, 16, x, 2, strip[x]);
  return rgba;
}

// Fixture for blobs and fills. It registers two blob sets but loads only set 1; set 2 stays
// unloaded so that a test can bring it in later and watch what the upload does to a waiting batch.
class PipeTest : public VXGLTest {
 protected:
  void SetUp() override {
    VXGLTest::SetUp();
    m_source->put(kSetType, 1,
                  vxTestBlobSet(firstSetAtlas(), 16, 20, vxPixelRGBA8888,
                                {vxTestBlob(10, 2, 2, 0, 0), vxTestBlob(11, 4, 1, 0, 2), vxTestBlob(12, 16, 16, 0, 4),
                                 vxTestBlob(13, 2, 2, 4, 0)}));
    m_source->put(kSetType, 2, vxTestBlobSet(vxTestSolid(4, 4, kBlue), 4, 4, vxPixelRGBA8888, {vxTestBlob(20, 4, 4, 0, 0)}));
    ASSERT_EQ(vxLoadBlobSet(1, 0, 0), 0);
  }

  // The four pixels of a 2 x 2 blob drawn at (x, y).
  std::vector<VXTestRGBA> quad(int x, int y) {
    return {pixel(x, y), pixel(x + 1, y), pixel(x, y + 1), pixel(x + 1, y + 1)};
  }

  // Reads the filter from GL itself, so the answer is what the texture really uses and not what
  // the pipe remembers.
  static GLint filterOf(const VXBlob* blob) {
    GLint filter = 0;
    glBindTexture(GL_TEXTURE_2D, blob->m_texture->m_name);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
    // The bind above went past the pipe. Without this the pipe could still take its own last
    // texture as bound and draw the next batch with the wrong one.
    vxInvalidateRenderState();
    return filter;
  }
};

// The four colours differ, so each combination of flips gives its own order of pixels, and a
// swapped axis cannot pass by chance.
TEST_F(PipeTest, BlobFlipsMirrorItsPixels) {
  struct Case {
    UInt16 flags;
    std::vector<VXTestRGBA> expected;  // top left, top right, bottom left, bottom right
  } cases[] = {
      {0, {kRed, kGreen, kBlue, kWhite}},
      {vxDrawFlipX, {kGreen, kRed, kWhite, kBlue}},
      {vxDrawFlipY, {kBlue, kWhite, kRed, kGreen}},
      {vxDrawFlipX | vxDrawFlipY, {kWhite, kBlue, kGreen, kRed}},
  };
  for (const Case& c : cases) {
    clearFrame();
    EXPECT_EQ(m_pipe->drawBlob(vxGetBlob(10), 20, 30, c.flags, 255), 0);
    readFrame();
    EXPECT_EQ(quad(20, 30), c.expected) << "flags " << c.flags;
    // The neighbours at x = 22 and x = 19 stay black: a flip must mirror the blob inside its own
    // two columns and not shift it.
    EXPECT_EQ(pixel(22, 30), kBlack);
    EXPECT_EQ(pixel(19, 30), kBlack);
  }
}

TEST_F(PipeTest, FlipXPlacesAPieceFromTheOtherEdge) {
  // A blob 10 wide with one piece of width 3 at offset 2.
  VXBlob blob;
  // Built by hand because a blob made by vxTestBlob would not show the gap between the piece and
  // the blob's edges. It borrows the strip's texture, and textureY = 2 below picks the strip's
  // row.
  blob.m_valid = 1;
  blob.m_width = 10;
  blob.m_height = 1;
  blob.m_texture = vxGetBlob(11)->m_texture;
  VXBlobRect piece;
  piece.offsetX = 2;
  piece.width = 3;
  piece.height = 1;
  piece.textureY = 2;
  blob.m_pieces.push_back(piece);
  ASSERT_EQ(m_pipe->drawBlob(&blob, 20, 5, vxDrawFlipX, 255), 0);
  // The quad is examined while it still waits in the batch; readFrame further down draws it.
  ASSERT_EQ(m_pipe->batch().size(), 1u);
  const VXQuad& q = m_pipe->batch()[0];
  const float W = float(blob.m_texture->m_storageWidth);
  // The piece sits 2 from the left, so mirrored it sits 2 from the right: 20 + 10 - 2 - 3 = 25.
  EXPECT_EQ(q.x, 25);
  EXPECT_EQ(q.w, 3);
  // Mirroring is done in the texture coordinates: the quad starts at the right edge of texels 0 to
  // 2, so u is 3 / W, and runs back by 3, so du is negative. The width on screen stays positive.
  EXPECT_FLOAT_EQ(q.u, 3 / W);
  EXPECT_FLOAT_EQ(q.du, -3 / W);
  readFrame();
  // The strip's first three texels red, green, blue, backwards.
  EXPECT_EQ(pixel(25, 5), kBlue);
  EXPECT_EQ(pixel(26, 5), kGreen);
  EXPECT_EQ(pixel(27, 5), kRed);

  // Mirrored and cut at the screen's left edge: the strip R G B W reads
  // W B G R, and the W falls off the screen.
  clearFrame();
  m_pipe->drawBlob(vxGetBlob(11), -1, 40, vxDrawFlipX, 255);
  // The same strip at the right edge: W and B land on the last two columns, G and R are cut.
  // Together the two draws show that a cut on either side takes the texels from the correct end of
  // a mirrored piece.
  m_pipe->drawBlob(vxGetBlob(11), kWidth - 2, 41, vxDrawFlipX, 255);
  readFrame();
  EXPECT_EQ(pixel(0, 40), kBlue);
  EXPECT_EQ(pixel(1, 40), kGreen);
  EXPECT_EQ(pixel(2, 40), kRed);
  EXPECT_EQ(pixel(3, 40), kBlack);
  EXPECT_EQ(pixel(kWidth - 2, 41), kWhite);
  EXPECT_EQ(pixel(kWidth - 1, 41), kBlue);

  // Mirrored vertically and cut at the top: the blue, white row is off the
  // screen, the red, green row shows.
  clearFrame();
  m_pipe->drawBlob(vxGetBlob(10), 30, -1, vxDrawFlipY, 255);
  readFrame();
  EXPECT_EQ(pixel(30, 0), kRed);
  EXPECT_EQ(pixel(31, 0), kGreen);
  EXPECT_EQ(pixel(30, 1), kBlack);
}

TEST_F(PipeTest, TargetClipCutsAPieceAtTheScreenEdge) {
  const VXBlob* square = vxGetBlob(12);
  ASSERT_EQ(m_pipe->drawBlob(square, -5, 10, 0, 255), 0);
  ASSERT_EQ(m_pipe->batch().size(), 1u);
  const VXQuad& q = m_pipe->batch()[0];
  // The square covers x = -5 to 10. Five columns are cut, so the quad starts at 0, is 16 - 5 = 11
  // wide and begins 5 texels into the texture. Moving x without moving u would slide the picture.
  EXPECT_EQ(q.x, 0);
  EXPECT_EQ(q.w, 11);
  EXPECT_FLOAT_EQ(q.u, 5.0f / square->m_texture->m_storageWidth);
  // Wholly off the screen: nothing is queued, and the draw still succeeds.
  EXPECT_EQ(m_pipe->drawBlob(square, kWidth, 10, 0, 255), 0);
  // Still the one quad of the first draw. A blob starting at kWidth is outside, because the right
  // bound is exclusive.
  EXPECT_EQ(m_pipe->batch().size(), 1u);
}

TEST_F(PipeTest, BlobClipRectangleAndNoClipFlag) {
  // A clip of one pixel at (21, 31). The blob covers 20 to 21 by 30 to 31, so only its bottom
  // right pixel, the white one, is left.
  vxSetBlobClip(21, 31, 1, 1);
  m_pipe->drawBlob(vxGetBlob(10), 20, 30, 0, 255);
  readFrame();
  EXPECT_EQ(quad(20, 30), (std::vector<VXTestRGBA>{kBlack, kBlack, kBlack, kWhite}));

  clearFrame();
  // The one pixel clip is still set here, so the full blob can only come from vxDrawNoClip.
  m_pipe->drawBlob(vxGetBlob(10), 20, 30, vxDrawNoClip, 255);
  readFrame();
  EXPECT_EQ(quad(20, 30), (std::vector<VXTestRGBA>{kRed, kGreen, kBlue, kWhite}));

  clearFrame();
  vxSetBlobClip(0, 0, 0, 64);
  m_pipe->drawBlob(vxGetBlob(10), 0, 0, 0, 255);
  EXPECT_TRUE(m_pipe->batch().empty()) << "a clip of width 0 clips everything away";
}

TEST_F(PipeTest, ScaledBlobIsDoubledWithItsTextureInsetAndTurnsLinear) {
  const VXBlob* blob = vxGetBlob(10);
  const float W = float(blob->m_texture->m_storageWidth);
  // Drawn unscaled first to get a baseline: the filter has to be seen as GL_NEAREST before the
  // scaled draw for the later change to mean anything.
  m_pipe->drawBlob(blob, 0, 0, 0, 255);
  m_pipe->flush();
  EXPECT_EQ(filterOf(blob), GL_NEAREST) << "an unscaled draw keeps point sampling";

  ASSERT_EQ(m_pipe->drawBlobScaled(blob, 10, 10, 4, 4, 0, 255), 0);
  ASSERT_EQ(m_pipe->batch().size(), 1u);
  const VXQuad& q = m_pipe->batch()[0];
  EXPECT_EQ(q.w, 4);
  EXPECT_EQ(q.h, 4);
  // The coordinates run from the centre of the first texel, 0.5, to the centre of the last, 1.5,
  // which gives du = 1 / W and not 2 / W. Linear filtering then stays within the blob's own texels
  // and does not pull in its neighbours in the atlas.
  EXPECT_FLOAT_EQ(q.u, 0.5f / W);
  EXPECT_FLOAT_EQ(q.du, 1.0f / W);
  readFrame();
  EXPECT_EQ(filterOf(blob), GL_LINEAR);
  // The corners are the four colours, mostly: linear filtering blends a
  // little of the neighbour in.
  const auto near = [](VXTestRGBA got, VXTestRGBA want) {
    // Starts at 8 because the lowest byte is alpha; blue, green and red follow.
    for (int shift = 8; shift <= 24; shift += 8) {
      const int a = int((got >> shift) & 0xFF), b = int((want >> shift) & 0xFF);
      if (std::abs(a - b) > 80) return false;
    }
    return true;
  };
  EXPECT_TRUE(near(pixel(10, 10), kRed)) << std::hex << pixel(10, 10);
  EXPECT_TRUE(near(pixel(13, 10), kGreen)) << std::hex << pixel(13, 10);
  EXPECT_TRUE(near(pixel(10, 13), kBlue)) << std::hex << pixel(10, 13);
  EXPECT_TRUE(near(pixel(13, 13), kWhite)) << std::hex << pixel(13, 13);
  EXPECT_EQ(pixel(14, 10), kBlack);

  // The filter belongs to the texture, not to the draw, so once a blob has been scaled, later
  // plain draws from that texture keep linear filtering.
  m_pipe->drawBlob(blob, 0, 0, 0, 255);
  m_pipe->flush();
  EXPECT_EQ(filterOf(blob), GL_LINEAR) << "nothing sets the filter back";
}

TEST_F(PipeTest, AlphaBlendsAndTheFacadesOpaqueValueIsClamped) {
  const VXRGBColour white{0, 255, 255, 255};
  // White at alpha 128 over black gives 255 * 128 / 255 = 128, which is 0x80 in each colour
  // channel.
  m_pipe->fillRect(&white, 0, 0, 4, 4, 0, 128);
  // 256 is the opaque value passed by callers, one more than the pipe's top alpha. It must look
  // just like 255; cut to eight bits it would become 0 and the blob would vanish.
  m_pipe->drawBlob(vxGetBlob(13), 10, 0, 0, 256);
  m_pipe->drawBlob(vxGetBlob(13), 14, 0, 0, 255);
  m_pipe->drawBlob(vxGetBlob(13), 18, 0, 0, 0);
  readFrame();
  EXPECT_EQ(pixel(1, 1), 0x808080FFu);
  EXPECT_EQ(pixel(10, 0), kGreen);
  EXPECT_EQ(pixel(10, 0), pixel(14, 0));
  EXPECT_EQ(pixel(18, 0), kBlack);
  // The draw at alpha 0 was the last one, and its alpha is what the cached state holds. It paints
  // nothing visible but still goes through as a state of its own.
  EXPECT_EQ(m_pipe->cachedState().alpha, 0);
}

TEST_F(PipeTest, AdditiveBlendAddsToWhatIsThere) {
  const VXRGBColour red{0, 255, 0, 0};
  // A red ground under all three blobs: added green turns it yellow, a normal draw replaces it
  // with green, and an added half keeps the red at full.
  m_pipe->fillRect(&red, 0, 0, 64, 8, 0, 255);
  m_pipe->drawBlob(vxGetBlob(13), 10, 2, vxDrawAdditive, 255);
  m_pipe->drawBlob(vxGetBlob(13), 20, 2, 0, 255);
  m_pipe->drawBlob(vxGetBlob(13), 30, 2, vxDrawAdditive, 128);
  readFrame();
  EXPECT_EQ(pixel(10, 2), kYellow);
  EXPECT_EQ(pixel(20, 2), kGreen);
  // Half of the green added: 127 or 128 depending on the driver's rounding.
  EXPECT_EQ(pixel(30, 2) & 0xFF00FFFFu, 0xFF0000FFu);
  EXPECT_NEAR(int((pixel(30, 2) >> 16) & 0xFF), 128, 1);
  EXPECT_EQ(pixel(5, 2), kRed);
}

// A batch grows as long as texture, alpha and blend mode stay the same. A quad that differs in one
// of them makes the pipe draw what waits and start a new batch.
TEST_F(PipeTest, QuadsOfOneStateShareOneDrawCall) {
  vxResetPipeDrawCallCount();
  m_pipe->drawBlob(vxGetBlob(10), 0, 0, 0, 255);
  m_pipe->drawBlob(vxGetBlob(11), 10, 0, 0, 255);
  // Drawing a blob only queues its quad. GL is first called at the flush.
  EXPECT_EQ(vxPipeDrawCallCount(), 0u);
  EXPECT_EQ(m_pipe->batch().size(), 2u);
  m_pipe->flush();
  EXPECT_EQ(vxPipeDrawCallCount(), 1u) << "two blobs of one set, one glDrawArrays of 12 vertices";

  // Loaded before the counter is reset, so that nothing the upload does is counted with the draws
  // below.
  ASSERT_EQ(vxLoadBlobSet(2, 0, 0), 0);
  vxResetPipeDrawCallCount();
  const VXRGBColour red{0, 255, 0, 0};
  // set 1, set 1, fill, set 2, set 2 at another alpha, additive set 2.
  m_pipe->drawBlob(vxGetBlob(10), 0, 0, 0, 255);
  m_pipe->drawBlob(vxGetBlob(13), 4, 0, 0, 255);
  m_pipe->fillRect(&red, 0, 10, 4, 4, 0, 255);
  m_pipe->drawBlob(vxGetBlob(20), 10, 10, 0, 255);
  m_pipe->drawBlob(vxGetBlob(20), 20, 10, 0, 100);
  m_pipe->drawBlob(vxGetBlob(20), 30, 10, vxDrawAdditive, 100);
  m_pipe->flush();
  // The calls are: both blobs of set 1 together, the fill, set 2 at 255, set 2 at 100, and the
  // additive one. Six quads need five calls, because only the first two share a state.
  EXPECT_EQ(vxPipeDrawCallCount(), 5u);
  m_pipe->flush();
  EXPECT_EQ(vxPipeDrawCallCount(), 5u) << "an empty batch draws nothing";
}

TEST_F(PipeTest, UntexturedFillsDrawTheirColourWithTheCoordinateArrayOff) {
  const VXRGBColour blue{0, 0, 0, 255};
  // The blob comes first so that the coordinate array is on when the fill arrives. The test then
  // follows it from on to off and back to on; an array left off would spoil the last blob.
  m_pipe->drawBlob(vxGetBlob(10), 0, 0, 0, 255);
  m_pipe->fillRect(&blue, 10, 10, 5, 3, 0, 255);
  m_pipe->flush();
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
  m_pipe->drawBlob(vxGetBlob(10), 30, 30, 0, 255);
  m_pipe->flush();
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
  readFrame();
  EXPECT_EQ(pixel(10, 10), kBlue);
  EXPECT_EQ(pixel(14, 12), kBlue);
  // The fill covers x = 10 to 14 and y = 10 to 12. Columns and rows start at x and end before x +
  // w, so 15 and 13 are already outside.
  EXPECT_EQ(pixel(15, 12), kBlack);
  EXPECT_EQ(pixel(14, 13), kBlack);
  EXPECT_EQ(quad(30, 30), (std::vector<VXTestRGBA>{kRed, kGreen, kBlue, kWhite}));
}

TEST_F(PipeTest, AFrameOfFourFillsIsOneDrawCall) {
  const VXRGBColour white{0, 255, 255, 255};
  vxResetPipeDrawCallCount();
  // A 10 x 6 frame one pixel wide at (20, 20), drawn as the facade does.
  m_pipe->fillRect(&white, 20, 20, 10, 1, 0, 256);
  m_pipe->fillRect(&white, 20, 25, 10, 1, 0, 256);
  // The sides start one row below the top and are 4 high, rows 21 to 24, so no corner is painted
  // twice. With a translucent colour, overlapping corners would come out stronger.
  m_pipe->fillRect(&white, 20, 21, 1, 4, 0, 256);
  m_pipe->fillRect(&white, 29, 21, 1, 4, 0, 256);
  readFrame();
  // Read after readFrame, which draws the waiting batch. Four fills of one colour and alpha have
  // the same state and so go out together.
  EXPECT_EQ(vxPipeDrawCallCount(), 1u);
  std::string rows;
  // The range goes one pixel beyond the frame on every side, so a line that is too long shows up
  // as well as one that is too short.
  for (int y = 19; y <= 26; ++y) {
    for (int x = 19; x <= 30; ++x) rows += pixel(x, y) == kWhite ? '#' : '.';
    rows += '\n';
  }
  EXPECT_EQ(rows,
            "............\n"
            ".##########.\n"
            ".#........#.\n"
            ".#........#.\n"
            ".#........#.\n"
            ".#........#.\n"
            ".##########.\n"
            "............\n");
}

TEST_F(PipeTest, TextureUploadDrawsTheWaitingBatchFirst) {
  m_pipe->drawBlob(vxGetBlob(10), 0, 0, 0, 255);
  ASSERT_EQ(m_pipe->batch().size(), 1u);
  vxResetPipeDrawCallCount();
  ASSERT_EQ(vxLoadBlobSet(2, 0, 0), 0);
  // The load itself has emptied the batch. Uploading binds another texture, so a quad left waiting
  // would be drawn with the wrong one or with a stale state.
  EXPECT_TRUE(m_pipe->batch().empty());
  EXPECT_EQ(vxPipeDrawCallCount(), 1u);
  // After the upload the cached state no longer matches GL. Marking it invalid makes the next draw
  // set everything again.
  EXPECT_FALSE(vxRenderStateValid());
  m_pipe->drawBlob(vxGetBlob(20), 10, 0, 0, 255);
  readFrame();
  EXPECT_EQ(quad(0, 0), (std::vector<VXTestRGBA>{kRed, kGreen, kBlue, kWhite}))
      << "the queued blob was drawn with its own texture";
  EXPECT_EQ(pixel(10, 0), kBlue);
}

TEST_F(PipeTest, FillsAreCutByThePrimitiveClipOnly) {
  const VXRGBColour red{0, 255, 0, 0};
  vxSetClip(10, 10, 4, 4);
  // Copied before the fill and compared after it. A fill that is thrown away must not switch the
  // state either, since that would break up a batch for nothing.
  const VXRenderState before = m_pipe->cachedState();
  EXPECT_EQ(m_pipe->fillRect(&red, 20, 20, 5, 5, 0, 255), 0);
  EXPECT_TRUE(m_pipe->batch().empty());
  EXPECT_TRUE(m_pipe->cachedState() == before) << "a fill that is clipped away changes no state";
  // Covers 8 to 11 on both axes; the clip covers 10 to 13. What remains is 10 to 11, hence red at
  // (11, 11) and black at (12, 12).
  m_pipe->fillRect(&red, 8, 8, 4, 4, 0, 255);
  // The blob clip does not apply to fills, nor the primitive clip to blobs.
  vxSetBlobClip(0, 0, 1, 1);
  readFrame();
  EXPECT_EQ(pixel(10, 10), kRed);
  EXPECT_EQ(pixel(11, 11), kRed);
  EXPECT_EQ(pixel(9, 9), kBlack);
  EXPECT_EQ(pixel(12, 12), kBlack);
  // Blobs clip to the screen again while the primitive clip is still 10 to 13. The blob at (30,
  // 30) lies outside that clip and has to appear all the same.
  vxClipBlobsToTarget();
  m_pipe->drawBlob(vxGetBlob(10), 30, 30, 0, 255);
  readFrame();
  EXPECT_EQ(pixel(30, 30), kRed);
  vxClearClip();
  VXRect frame{{40, 40}, {6, 1}};
  m_pipe->fillRect(&red, &frame, 0, 255);
  // If the width were turned round instead of refused, the fill would cover x = 37 to 39. That is
  // why the pixel at 38 is checked.
  m_pipe->fillRect(&red, 40, 50, -3, 2, 0, 255);
  readFrame();
  EXPECT_EQ(pixel(45, 40), kRed);
  EXPECT_EQ(pixel(38, 50), kBlack) << "a rectangle of negative width covers nothing";
}

TEST_F(PipeTest, BlobDrawsRefuseMissingBlobsAndTextures) {
  EXPECT_EQ(m_pipe->drawBlob(nullptr, 0, 0, 0, 255), -1);
  EXPECT_EQ(m_pipe->drawBlob(vxGetBlob(999), 0, 0, 0, 255), -1);
  // It has a size and a loaded texture, so the unset m_valid is the only thing left to refuse it
  // for.
  VXBlob invalid;
  invalid.m_width = 2;
  invalid.m_height = 2;
  invalid.m_texture = vxGetBlob(10)->m_texture;
  EXPECT_EQ(m_pipe->drawBlob(&invalid, 0, 0, 0, 255), -1);
  // A texture object that was never uploaded. The pointer in the blob is not null, so a null check
  // alone would let it through.
  VXTexture none;
  VXBlob untextured;
  untextured.m_valid = 1;
  untextured.m_texture = &none;
  EXPECT_EQ(m_pipe->drawBlob(&untextured, 0, 0, 0, 255), -1);
  // A refused draw returns -1 and must also leave no quad behind.
  EXPECT_TRUE(m_pipe->batch().empty());
}

// What a batch costs the renderer: blending only where a quad is not wholly
// opaque, the texels as they are where the colour is white at full alpha.
TEST_F(PipeTest, OpaqueBatchesDrawWithoutBlendingAndWhiteDrawsTakeTheTexels) {
  // Set 3: a 2 x 2 blob (id 30) with one transparent texel beside an opaque
  // one (id 31).
  std::vector<UInt8> rgba = vxTestSolid(4, 2, kGreen);
  // The transparent texel lies in blob 30 only, while blob 31 shares the atlas and is opaque. The
  // cases can then show that opacity is judged for each blob and not for the whole texture.
  vxTestSetPixel(rgba, 4, 1, 1, 0x00000000);
  m_source->put(kSetType, 3,
                vxTestBlobSet(rgba, 4, 2, vxPixelRGBA8888, {vxTestBlob(30, 2, 2, 0, 0), vxTestBlob(31, 2, 2, 2, 0)}));
  ASSERT_EQ(vxLoadBlobSet(3, 0, 0), 0);
  const VXRGBColour white{0, 255, 255, 255};
  struct Case {
    const char* what;
    // Turns both savings on or off together. With them off, even an opaque white draw blends and
    // multiplies, which is the plain path the others are measured against.
    bool savings;
    // A plain function pointer, so the lambdas in the table can capture nothing and get the pipe
    // and the colour as arguments.
    void (*draw)(VXOpenGLESGraphicsPipe*, const VXRGBColour&);
    bool blending;
    bool replace;
  };
  const Case cases[] = {
      {"opaque blob", true,
       [](VXOpenGLESGraphicsPipe* p, const VXRGBColour&) { p->drawBlob(vxGetBlob(31), 0, 0, 0, 256); }, false, true},
      {"opaque blob, savings off", false,
       [](VXOpenGLESGraphicsPipe* p, const VXRGBColour&) { p->drawBlob(vxGetBlob(31), 0, 0, 0, 256); }, true, false},
      {"blob with a transparent texel", true,
       [](VXOpenGLESGraphicsPipe* p, const VXRGBColour&) { p->drawBlob(vxGetBlob(30), 0, 0, 0, 256); }, true, true},
      {"opaque blob at alpha 100", true,
       [](VXOpenGLESGraphicsPipe* p, const VXRGBColour&) { p->drawBlob(vxGetBlob(31), 0, 0, 0, 100); }, true, false},
      {"additive opaque blob", true,
       [](VXOpenGLESGraphicsPipe* p, const VXRGBColour&) { p->drawBlob(vxGetBlob(31), 0, 0, vxDrawAdditive, 256); },
       true, true},
      {"opaque blob scaled (filtered into its neighbour)", true,
       [](VXOpenGLESGraphicsPipe* p, const VXRGBColour&) { p->drawBlobScaled(vxGetBlob(31), 0, 0, 1, 1, 0, 256); },
       true, true},
      {"two opaque blobs in one batch", true,
       [](VXOpenGLESGraphicsPipe* p, const VXRGBColour&) {
         // Both blobs come from set 1, which no earlier case has scaled; the case before this one
         // scaled a blob of set 3 and left that texture's filter changed.
         p->drawBlob(vxGetBlob(13), 0, 0, 0, 256);
         p->drawBlob(vxGetBlob(10), 4, 0, 0, 256);
       },
       false, true},
      {"an opaque and a transparent blob in one batch", true,
       [](VXOpenGLESGraphicsPipe* p, const VXRGBColour&) {
         // One draw call has one blend setting, so a single quad with transparency makes the whole
         // batch blend, including the opaque blob queued before it.
         p->drawBlob(vxGetBlob(31), 0, 0, 0, 256);
         p->drawBlob(vxGetBlob(30), 4, 0, 0, 256);
       },
       true, true},
      {"opaque fill", true,
       [](VXOpenGLESGraphicsPipe* p, const VXRGBColour& c) { p->fillRect(&c, 0, 0, 8, 8, 0, 256); }, false, false},
      {"translucent fill", true,
       [](VXOpenGLESGraphicsPipe* p, const VXRGBColour& c) { p->fillRect(&c, 0, 0, 8, 8, 0, 128); }, true, false},
  };
  for (const Case& c : cases) {
    // Back to the defaults before each case, so that only the two savings named on the next line
    // differ between cases.
    vxPipeOptions() = VXPipeOptions();
    vxPipeOptions().opaqueWithoutBlending = vxPipeOptions().replaceWhite = c.savings;
    c.draw(m_pipe, white);
    // Blend and texture mode are set when the batch is drawn. Asking GL before the flush would
    // show the previous case's values.
    m_pipe->flush();
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, c.blending) << c.what;
    // The opaque fill follows a case that ended in GL_REPLACE and expects another mode, so the
    // mode has to be switched back and not just left alone.
    EXPECT_EQ(mode == GL_REPLACE, c.replace) << c.what;
  }
  // The options are global. Without this the last case's settings would carry over into the next
  // test.
  vxPipeOptions() = VXPipeOptions();
}

// The platform's red clear waits for the frame's first draw and is left out
// only when that draw paints the whole screen without blending.
TEST_F(PipeTest, TheClearIsLeftOutOnlyUnderAWholeOpaqueFirstDraw) {
  const VXRGBColour blue{0, 0, 0, 255}, green{0, 0, 255, 0}, white{0, 255, 255, 255};
  struct Case {
    const char* what;
    bool savings;
    // The width of the first draw after the clear. 0 stands for a frame in which nothing is drawn.
    Int16 width;
    UInt16 alpha;
    VXTestRGBA left, right;
  };
  const Case cases[] = {
      {"a whole opaque fill", true, kWidth, 256, kGreen, kGreen},
      {"a whole opaque fill, savings off", false, kWidth, 256, kGreen, kGreen},
      {"half the screen", true, kWidth / 2, 256, kGreen, kRed},
      {"a whole translucent fill", true, kWidth, 128, 0xFF8080FF, 0xFF8080FF},
      {"nothing drawn", true, 0, 256, kRed, kRed},
  };
  for (const Case& c : cases) {
    vxPipeOptions() = VXPipeOptions();
    vxPipeOptions().skipCoveredClear = vxPipeOptions().opaqueWithoutBlending = c.savings;
    // Blue plays the part of the previous frame. If the clear were wrongly left out, blue would
    // show where red is expected.
    m_pipe->fillRect(&blue, 0, 0, kWidth, kHeight, 0, 256);
    // Must come before the clear is asked for; otherwise this fill would itself still be waiting
    // when the clear is noted.
    m_pipe->flush();
    vxClearScreen();
    if (c.width > 0) m_pipe->fillRect(c.alpha == 256 ? &green : &white, 0, 0, c.width, kHeight, 0, c.alpha);
    m_pipe->flush();
    // In a frame without draws no first draw ever triggers the waiting clear, so this call has to
    // carry it out. The last case expects red for that reason.
    vxPipeBeforeSwap();
    readFrame();
    // Setting the lowest bit of green and blue on both sides makes 0x80 and 0x81 count as equal,
    // which absorbs a rounding difference in the translucent case. White at 128 over red gives
    // 0xFF8080.
    EXPECT_EQ(pixel(1, 1) | 0x010100u, c.left | 0x010100u) << c.what;
    // The opposite corner tells a whole cover from half a one: with half the width the left is
    // green but the right must show the clear's red.
    EXPECT_EQ(pixel(kWidth - 2, kHeight - 2) | 0x010100u, c.right | 0x010100u) << c.what;
  }
  vxPipeOptions() = VXPipeOptions();
}

// --- images ----------------------------------------------------------------

class PipeImageTest : public VXGLTest {
 protected:
  // Registers an image without loading it. The texels are padded to power of two sizes, so a 3 x 3
  // image is stored as 4 x 4, while w and h still give the part to draw.
  void putImage(UInt16 slot, const std::vector<UInt8>& rgba, UInt16 w, UInt16 h, UInt8 format) {
    m_source->put(kPlaneType, slot,
                  vxWritePlane(w, h, format,
                               vxStorageImage(rgba.data(), w, h, vxNextPowerOfTwo(w), vxNextPowerOfTwo(h), format),
                               false));
  }
};

TEST_F(PipeImageTest, EveryPixelFormatDrawsItsColours) {
  // Colours are chosen to survive their format exactly. In RGBA4444 each byte repeats one hex
  // digit, so 0x88 is stored as 8 and comes back as 0x88; in RGB565 the channels are full or
  // empty.
  struct Case {
    UInt8 format;
    VXTestRGBA source;
    VXTestRGBA drawn;  // on opaque black
  } cases[] = {
      {vxPixelRGBA8888, 0x123456FF, 0x123456FF}, {vxPixelRGBA8888, 0x0000FF80, 0x000080FF},
      {vxPixelRGB888, 0x123456FF, 0x123456FF},   {vxPixelRGBA4444, 0xFF0088FF, 0xFF0088FF},
      {vxPixelRGBA4444, 0xFFFFFF88, 0x888888FF}, {vxPixelRGB565, 0xFF00FFFF, 0xFF00FFFF},
      {vxPixelRGB565, 0x00FF00FF, 0x00FF00FF},   {vxPixelAlpha8, 0x000000FF, 0xFFFFFFFF},
      {vxPixelAlpha8, 0x00000080, 0x808080FF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << int(c.format) << " colour " << std::hex << c.source);
    // 3 x 3 (storage 4 x 4): the colour with a red top left pixel.
    std::vector<UInt8> rgba = vxTestSolid(3, 3, c.source);
    vxTestSetPixel(rgba, 3, 0, 0, kRed);
    putImage(1, rgba, 3, 3, c.format);
    clearFrame();
    ASSERT_EQ(vxLoadImage(1), 0);
    EXPECT_EQ(m_pipe->drawImageRegionById(1, 0, 0, 10, 10, 3, 3, 0, 255), 0);
    readFrame();
    // Alpha8 stores no colour: the red pixel keeps only its alpha of 0xFF and draws white, so
    // there is no red to look for.
    if (c.format != vxPixelAlpha8) {
      EXPECT_EQ(pixel(10, 10), kRed);
    }
    EXPECT_EQ(pixel(12, 12), c.drawn);
    // Column 13 would be the padding column of the 4 x 4 storage. Black shows that the draw stops
    // at the image's real width.
    EXPECT_EQ(pixel(13, 12), kBlack);
    // Frees slot 1, so the next round loads its own format there and does not draw this one again.
    EXPECT_EQ(vxReleaseImage(1), 0);
  }
}

TEST_F(PipeImageTest, ImageRegionsScaleAndAreCutByThePrimitiveClip) {
  std::vector<UInt8> rgba = vxTestSolid(4, 2, kGreen);
  vxTestSetPixel(rgba, 4, 0, 0, kRed);
  vxTestSetPixel(rgba, 4, 0, 1, kRed);
  putImage(3, rgba, 4, 2, vxPixelRGBA8888);
  ASSERT_EQ(vxLoadImage(3), 0);
  // Stretched to 8 x 4: the red column becomes two columns.
  m_pipe->drawImageRegionById(2003, 0, 0, 0, 0, 8, 4, vxDrawToEdge, 255);
  readFrame();
  EXPECT_EQ(pixel(1, 3), kRed);
  EXPECT_EQ(pixel(2, 3), kGreen);
  EXPECT_EQ(pixel(7, 0), kGreen);
  EXPECT_EQ(pixel(8, 0), kBlack);

  clearFrame();
  // Leaves only row 0 from x = 1 on. The image drawn at y = 10 disappears entirely, the one at (0,
  // 0) loses its first column and its second row.
  vxSetClip(1, 0, 64, 1);
  VXRect source{{0, 0}, {4, 2}};
  m_pipe->drawImageRectById(3, &source, 0, 10, 0, 255);
  m_pipe->drawImageRectById(3, &source, 0, 0, 0, 255);
  readFrame();
  EXPECT_EQ(pixel(0, 0), kBlack);
  // Had the texture started again at the cut edge, this pixel would be red, the colour of texel 0.
  EXPECT_EQ(pixel(1, 0), kGreen) << "the cut keeps the texture where it was";
  EXPECT_EQ(pixel(1, 1), kBlack);
  EXPECT_EQ(pixel(1, 10), kBlack);
  // Image 4 was never loaded. All three ways of drawing by id report this with the same -3.
  EXPECT_EQ(m_pipe->drawImageRegionById(4, 0, 0, 0, 0, 1, 1, 0, 255), -3);
  EXPECT_EQ(m_pipe->drawImageRectById(4, &source, 0, 0, 0, 255), -3);
  EXPECT_EQ(m_pipe->drawImageRotatedById(4, 0, 0, 0, 255, 10), -3);
}

TEST_F(PipeImageTest, RotatedImageTurnsClockwiseAboutItsCentre) {
  // 4 x 2: red left half, green right half.
  std::vector<UInt8> rgba = vxTestSolid(4, 2, kGreen);
  for (UInt32 y = 0; y < 2; ++y)
    for (UInt32 x = 0; x < 2; ++x) vxTestSetPixel(rgba, 4, x, y, kRed);
  putImage(2, rgba, 4, 2, vxPixelRGBA8888);
  ASSERT_EQ(vxLoadImage(2), 0);

  vxResetPipeDrawCallCount();
  // The position is the centre of the image: 4 x 2 about (20, 20) covers x = 18 to 21 and y = 19
  // to 20.
  ASSERT_EQ(m_pipe->drawImageRotatedById(2, 20, 20, 0, 255, 0), 0);
  EXPECT_EQ(m_pipe->batch().size(), 1u) << "angle 0 goes through the batch";
  readFrame();
  EXPECT_EQ(pixel(18, 19), kRed);
  EXPECT_EQ(pixel(21, 20), kGreen);

  clearFrame();
  const VXRGBColour blue{0, 0, 0, 255};
  // Left waiting on purpose. The turned draw has to send it off first, or the fill would be turned
  // along with the image.
  m_pipe->fillRect(&blue, 0, 0, 2, 2, 0, 255);
  vxResetPipeDrawCallCount();
  // A full turn is 256 steps, so 64 is a quarter. The image then covers x = 19 to 20 and y = 18 to
  // 21. It is drawn at once, which is why the count below is right without a flush.
  ASSERT_EQ(m_pipe->drawImageRotatedById(2, 20, 20, 0, 255, 64), 0);
  EXPECT_EQ(vxPipeDrawCallCount(), 2u) << "the waiting fill, then the turned image";
  // The turned draw sets GL up for itself, so the cached state may not be relied on afterwards.
  EXPECT_FALSE(vxRenderStateValid());
  readFrame();
  // A quarter turn clockwise: the left half is now on top.
  EXPECT_EQ(pixel(19, 18), kRed);
  EXPECT_EQ(pixel(20, 19), kRed);
  EXPECT_EQ(pixel(19, 20), kGreen);
  EXPECT_EQ(pixel(20, 21), kGreen);
  EXPECT_EQ(pixel(21, 19), kBlack);
  EXPECT_EQ(pixel(18, 19), kBlack);
  EXPECT_EQ(pixel(0, 0), kBlue) << "the fill was drawn unturned";
  // Later draws are not turned.
  m_pipe->fillRect(&blue, 40, 40, 4, 1, 0, 255);
  readFrame();
  EXPECT_EQ(pixel(43, 40), kBlue);
}

// --- text ------------------------------------------------------------------

class PipeTextTest : public VXGLTest {
 protected:
  void SetUp() override {
    VXGLTest::SetUp();
    m_font = new VXFont;
    // Each glyph is a solid 3 x 4 block, and the next one starts 4 further on, so "AB" reads as
    // ###.### in a row. Only the four listed characters have glyphs.
    const std::vector<UInt8> bytes = vxTestBlockFont("ABC?", 3, 4, kWhite);
    ASSERT_EQ(m_font->parse(bytes.data(), UInt32(bytes.size()), 5), 0);
  }
  void TearDown() override {
    // The font goes before the base fixture is torn down, the reverse of the order in SetUp.
    delete m_font;
    VXGLTest::TearDown();
  }
  // The columns of row y from x0 on that are lit, as a string of '#' and '.'.
  std::string row(int x0, int y, int n) {
    std::string out;
    for (int x = x0; x < x0 + n; ++x) out += pixel(x, y) == kBlack ? '.' : '#';
    return out;
  }
  VXFont* m_font = nullptr;
};

TEST_F(PipeTextTest, TextEndsAtALineBreakAndUnknownCharactersUseTheQuestionMark) {
  m_pipe->drawText(m_font, "AB\nC", 10, 10, 0, 255, 0);
  // Two quads and not three: C after the line break is not even queued, so it does not just fall
  // outside the rows checked below.
  EXPECT_EQ(m_pipe->batch().size(), 2u);
  readFrame();
  EXPECT_EQ(row(10, 10, 9), "###.###..");
  EXPECT_EQ(row(10, 13, 9), "###.###..");
  EXPECT_EQ(row(10, 14, 9), ".........");

  clearFrame();
  m_pipe->drawText(m_font, "A~ C", 0, 20, 0, 255, 0);
  readFrame();
  // A lights columns 0 to 2, the question mark 4 to 6, and C 12 to 14. The space takes the four
  // columns from 8 to 11 without drawing.
  EXPECT_EQ(row(0, 20, 16), "###.###.....###.") << "'~' has no glyph and draws as '?'; a space draws nothing";
}

TEST_F(PipeTextTest, KerningAlignmentAndClippingPlaceGlyphs) {
  // Kerning of A before B: -2 stored as 65534.
  VXFontDesc desc;
  const std::vector<UInt8> bytes = vxTestBlockFont("AB", 3, 4, kWhite);
  VXFont kerned;
  ASSERT_EQ(kerned.parse(bytes.data(), UInt32(bytes.size()), 6), 0);
  // Kerning is set on a separate font so that m_font keeps its normal spacing for the draws below.
  // B would start at 4; 65534 taken as a signed 16 bit number is -2, so it starts at 2 and ends at
  // 4.
  const_cast<VXBlobCharacter*>(kerned.glyphExact('A'))->m_kerning['B'] = 65534;
  m_pipe->drawText(&kerned, "AB", 0, 0, 0, 255, 0);
  readFrame();
  EXPECT_EQ(row(0, 0, 7), "#####..") << "B moves 2 left, over the gap and one column of A";

  clearFrame();
  // Width of "AB" is 7; centred in 15 it starts 4 in, right-aligned 8 in.
  m_pipe->drawTextAligned("AB", 0, 10, 15, 1, m_font, 255);
  m_pipe->drawTextAligned("AB", 0, 20, 15, 2, m_font, 255);
  readFrame();
  EXPECT_EQ(row(0, 10, 15), "....###.###....");
  EXPECT_EQ(row(0, 20, 15), "........###.###");

  clearFrame();
  // The clip covers x = 2 to 6 and y = 30 to 31. Of A only its last column is left, B at 4 to 6 is
  // whole, and row 32 is empty although the glyphs are 4 high.
  vxSetBlobClip(2, 30, 5, 2);
  m_pipe->drawText(m_font, "AB", 0, 30, 0, 255, 0);
  readFrame();
  EXPECT_EQ(row(0, 30, 8), "..#.###.");
  EXPECT_EQ(row(0, 32, 8), "........");
  vxClipBlobsToTarget();

  clearFrame();
  // Flags and alpha reach the glyph quads as they do for blobs: white added at 128 on black gives
  // 0x80 in each channel.
  m_pipe->drawText(m_font, "A", 0, 40, vxDrawAdditive, 128, 0);
  readFrame();
  EXPECT_EQ(pixel(0, 40), 0x808080FFu);
}

}  // namespace
