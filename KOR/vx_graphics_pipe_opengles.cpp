/*
 * Turns blob, image, text and rectangle draws into batched OpenGL ES calls. A draw usually clips
 * its pieces, asks applyState for the state it needs and queues quads, which flush sends out
 * together once the state changes or the order demands it. Between beginFrame and endFrame the
 * same calls are recorded instead; endFrame then replays them, or drops them when the frame equals
 * the one already on the screen. The cached state holds only while nothing else touches GL, so
 * other GL code has to call vxFlushPendingDraws before its work and vxInvalidateRenderState after
 * it.
 */
#include "KOR/vx_graphics_pipe_opengles.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "KOR/vx_blob.h"
#include "KOR/vx_font.h"
#include "KOR/vx_graphics.h"
#include "KOR/vx_image.h"
#include "KOR/vx_text.h"
#include "KOR/vx_texture.h"

namespace {

// Clear at start, so the first draw of the process issues the whole set-up.
UInt8 sRenderStateValid = 0;
UInt32 sDrawCalls = 0;
// The pipe constructed last, through which the free functions reach the batch; null when that pipe
// is gone.
VXOpenGLESGraphicsPipe* sActivePipe = nullptr;
VXPipeOptions sOptions;
// Blending enabled and the texture function GL_REPLACE, as GL has them;
// both are issued again with the whole state.
bool sBlendOn = true;
bool sReplaceOn = false;
// Counts GL work outside the pipe (texture uploads and deletes, draw
// targets, state resets) and swaps: a recorded frame is taken as on the
// screen only while neither moved.
UInt32 sOutsideEpoch = 0;
UInt32 sSwapCount = 0;
UInt32 sSkippedFrames = 0;
// An opaque batch of at least this many pixels is not merged with blended
// quads (nor blended quads with a large opaque one): blending that many
// pixels costs more than the extra draw call.
const float kUnmergedOpaqueArea = 128 * 128;

const UInt8 kOpaque = 255;
const UInt32 kFloatsPerQuad = 12;
const UInt32 kVerticesPerQuad = 6;

// Values above 255 saturate instead of wrapping: 300 becomes 255, not 44. Colour channels pass
// through here too.
UInt8 clampAlpha(UInt16 alpha) { return alpha > kOpaque ? kOpaque : UInt8(alpha); }

VXRenderState texturedState(UInt32 texture, UInt16 alpha, bool additive) {
  VXRenderState s;
  s.red = s.green = s.blue = kOpaque;
  s.alpha = clampAlpha(alpha);
  s.blendSource = GL_SRC_ALPHA;
  // With GL_ONE the destination is kept in full and the texels are added to it; otherwise the
  // texels cover it in proportion to their alpha.
  s.blendDestination = additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA;
  s.texture = texture;
  s.texturing = 1;
  s.vertexArray = 1;
  return s;
}

// Brings GL from `from` to `to`, issuing only the groups that differ unless
// everything is to be issued (the cache was not valid).
void issueState(const VXRenderState& from, const VXRenderState& to, bool everything) {
  // These settings are not part of VXRenderState, so no comparison would notice a change in them;
  // they are issued only with the whole state.
  if (everything) {
    const GLfloat white[4] = {1, 1, 1, 1};
    glDisableClientState(GL_COLOR_ARRAY);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, white);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, white);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
  }
  if (everything) {
    glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // The flag must follow GL here, or prepareFragments would skip a switch it needs.
    sReplaceOn = false;
  }
  if (everything || from.blendSource != to.blendSource || from.blendDestination != to.blendDestination) {
    // Turns blending on even if the last batch had it off. prepareFragments decides afterwards for
    // the batch at hand, so it has to run after the state is issued.
    glEnable(GL_BLEND);
    glBlendFunc(to.blendSource, to.blendDestination);
    sBlendOn = true;
  }
  if (everything || from.texture != to.texture) glBindTexture(GL_TEXTURE_2D, to.texture);
  if (everything || from.texturing != to.texturing) {
    if (to.texturing)
      glEnable(GL_TEXTURE_2D);
    else
      glDisable(GL_TEXTURE_2D);
  }
  if (everything || from.vertexArray != to.vertexArray) {
    if (to.vertexArray)
      glEnableClientState(GL_VERTEX_ARRAY);
    else
      glDisableClientState(GL_VERTEX_ARRAY);
  }
  if (everything || from.red != to.red || from.green != to.green || from.blue != to.blue ||
      from.alpha != to.alpha) {
    glColor4f(to.red / 255.0f, to.green / 255.0f, to.blue / 255.0f, to.alpha / 255.0f);
  }
}

void countedDrawArrays(GLenum mode, GLsizei count) {
  glDrawArrays(mode, 0, count);
  ++sDrawCalls;
}

// Multiplying by this colour leaves a texel as it is, which is what lets prepareFragments use
// GL_REPLACE.
bool isWhiteOpaque(const VXRenderState& s) {
  return s.red == kOpaque && s.green == kOpaque && s.blue == kOpaque && s.alpha == kOpaque;
}

// A quad that covers the whole screen.
bool coversScreen(float x, float y, float w, float h) {
  return x <= 0 && y <= 0 && x + w >= float(vxGetScreenWidth()) && y + h >= float(vxGetScreenHeight());
}

}  // namespace

// --- render state ----------------------------------------------------------

void VXRenderState::setColour(UInt16 r, UInt16 g, UInt16 b, UInt16 a) {
  red = clampAlpha(r);
  green = clampAlpha(g);
  blue = clampAlpha(b);
  alpha = clampAlpha(a);
}

bool VXRenderState::operator==(const VXRenderState& o) const {
  return blendSource == o.blendSource && blendDestination == o.blendDestination && texturing == o.texturing &&
         vertexArray == o.vertexArray && texture == o.texture && alpha == o.alpha && red == o.red &&
         green == o.green && blue == o.blue;
}

bool VXOpenGLESGraphicsPipe::Op::operator==(const Op& o) const {
  // Compares the range of quads by position and count only; endFrame compares the quads
  // themselves.
  return kind == o.kind && opaque == o.opaque && covers == o.covers && state == o.state && first == o.first &&
         count == o.count && textureWidth == o.textureWidth && textureHeight == o.textureHeight &&
         width == o.width && height == o.height && centreX == o.centreX && centreY == o.centreY &&
         angle == o.angle;
}

VXPipeOptions& vxPipeOptions() { return sOptions; }

void vxInvalidateRenderState() {
  sRenderStateValid = 0;
  // Besides forcing the state to be issued again, this stops endFrame from skipping the frame
  // being recorded.
  ++sOutsideEpoch;
}

bool vxRenderStateValid() { return sRenderStateValid != 0; }

void vxFlushPendingDraws() {
  if (!sActivePipe) return;
  // GL work is about to happen in mid-frame, so what was recorded must reach GL first to keep the
  // order. Afterwards the rest of the frame is drawn directly.
  if (sActivePipe->m_recording)
    sActivePipe->commitRecording();
  else
    sActivePipe->flush();
}

void vxPipeBeforeSwap() {
  // A postponed clear with no draw after it would otherwise miss the frame being swapped.
  if (sActivePipe) sActivePipe->resolveClear();
  ++sSwapCount;
}

bool vxPipeTakeClear(const VXRGBColour& colour) {
  // False tells the caller that no pipe took the clear over.
  if (!sActivePipe) return false;
  sActivePipe->requestClear(colour);
  return true;
}

UInt32 vxPipeSkippedFrameCount() { return sSkippedFrames; }

void vxResetPipeSkippedFrameCount() { sSkippedFrames = 0; }

UInt32 vxPipeDrawCallCount() { return sDrawCalls; }

void vxResetPipeDrawCallCount() { sDrawCalls = 0; }

// --- the pipe --------------------------------------------------------------

VXOpenGLESGraphicsPipe::VXOpenGLESGraphicsPipe() { sActivePipe = this; }

VXOpenGLESGraphicsPipe::~VXOpenGLESGraphicsPipe() {
  // A pipe constructed later stays active when an older one is destroyed.
  if (sActivePipe == this) sActivePipe = nullptr;
}

void VXOpenGLESGraphicsPipe::applyState(const VXRenderState& wanted) {
  if (m_recording) {
    // While recording, the comparison is with the recorded state and GL is not touched. The flush
    // has to come before m_recordState changes, because it stamps the waiting quads with that
    // state.
    if (m_recordStateSet && wanted == m_recordState) return;
    flush();
    m_recordState = wanted;
    m_recordStateSet = true;
    return;
  }
  // m_cache describes GL only while sRenderStateValid is set; an equal state alone is not enough
  // to return early.
  if (sRenderStateValid && wanted == m_cache) return;
  // Queued quads must be drawn with the state they were queued under.
  flush();
  const bool everything = !sRenderStateValid;
  issueState(m_cache, wanted, everything);
  if (everything) {
    // The coordinate array is tracked apart from VXRenderState, in m_texCoordArrayOn, so it needs
    // its own known starting point after a full issue.
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    m_texCoordArrayOn = true;
  }
  m_cache = wanted;
  sRenderStateValid = 1;
}

void VXOpenGLESGraphicsPipe::setTexCoordArray(bool on) {
  if (on == m_texCoordArrayOn) return;
  if (on)
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  else
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  m_texCoordArrayOn = on;
}

VXStatus VXOpenGLESGraphicsPipe::flush() {
  if (m_batch.empty()) return vxErrNone;
  // A recorded batch is a range in m_opQuads: with 5 quads stored and 3 waiting, first is 5 and
  // count is 3. Indices stay right when the vector grows, which pointers would not.
  if (m_recording) {
    Op op;
    op.kind = Op::kBatch;
    op.state = m_recordState;
    op.opaque = m_batchOpaque ? 1 : 0;
    op.covers = m_batchCovers ? 1 : 0;
    op.first = UInt32(m_opQuads.size());
    op.count = UInt32(m_batch.size());
    m_opQuads.insert(m_opQuads.end(), m_batch.begin(), m_batch.end());
    m_ops.push_back(op);
  } else {
    drawBatch();
  }
  m_batch.clear();
  // An empty batch counts as opaque; the first blended quad queued clears the flag for the whole
  // batch.
  m_batchOpaque = true;
  m_batchOpaqueArea = 0;
  m_batchCovers = false;
  return vxErrNone;
}

void VXOpenGLESGraphicsPipe::prepareFragments(bool opaque) {
  // Blending is dropped only when the option is on and the caller vouches for every quad. The
  // second switch is independent: it saves the multiplication by white, in blended batches too.
  const bool blend = !(sOptions.opaqueWithoutBlending && opaque);
  if (blend != sBlendOn) {
    if (blend)
      glEnable(GL_BLEND);
    else
      glDisable(GL_BLEND);
    sBlendOn = blend;
  }
  const bool replace = sOptions.replaceWhite && m_cache.texturing && isWhiteOpaque(m_cache);
  if (replace != sReplaceOn) {
    glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, replace ? GL_REPLACE : GL_MODULATE);
    sReplaceOn = replace;
  }
}

void VXOpenGLESGraphicsPipe::requestClear(const VXRGBColour& colour) {
  VXRenderState c;
  c.red = colour.r;
  c.green = colour.g;
  c.blue = colour.b;
  if (m_recording) {
    // The waiting quads were drawn before the clear, so they must be recorded ahead of it.
    flush();
    Op op;
    op.kind = Op::kClear;
    op.state = c;
    m_ops.push_back(op);
    return;
  }
  // Only remembered here. drawBatch drops it if its first quad hides the whole screen; otherwise
  // it is carried out before the next draw or the swap. A second request before then replaces the
  // colour.
  if (sOptions.skipCoveredClear) {
    m_clearPending = true;
    m_clearColour = c;
    return;
  }
  clearNow(c);
}

void VXOpenGLESGraphicsPipe::clearNow(const VXRenderState& c) {
  glClearColor(c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void VXOpenGLESGraphicsPipe::resolveClear() {
  if (!m_clearPending) return;
  m_clearPending = false;
  clearNow(m_clearColour);
}

void VXOpenGLESGraphicsPipe::drawBatch() {
  if (!sRenderStateValid) {
    // GL work outside the pipe happened since these quads were queued: give
    // GL their state again before drawing them.
    issueState(m_cache, m_cache, true);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    m_texCoordArrayOn = true;
    sRenderStateValid = 1;
  }
  const size_t n = m_batch.size();
  const bool textured = m_cache.texturing != 0;
  // Twelve floats for each quad, six corners of two coordinates, so 10 quads need 120. The vectors
  // are members, so their storage is reused from batch to batch.
  m_positions.resize(n * kFloatsPerQuad);
  if (textured) m_texCoords.resize(n * kFloatsPerQuad);
  float* p = m_positions.data();
  float* t = m_texCoords.data();
  for (const VXQuad& q : m_batch) {
    const float x1 = q.x + q.w, y1 = q.y + q.h;
    // Two triangles that share the diagonal from top right to bottom left. A quad at 10, 20 of
    // size 4 by 2 gives (10,20) (14,20) (10,22) and (14,20) (10,22) (14,22). The texture
    // coordinates below must keep the same corner order.
    const float quad[kFloatsPerQuad] = {q.x, q.y, x1, q.y, q.x, y1, x1, q.y, q.x, y1, x1, y1};
    memcpy(p, quad, sizeof quad);
    p += kFloatsPerQuad;
    if (textured) {
      const float u1 = q.u + q.du, v1 = q.v + q.dv;
      const float coords[kFloatsPerQuad] = {q.u, q.v, u1, q.v, q.u, v1, u1, q.v, q.u, v1, u1, v1};
      memcpy(t, coords, sizeof coords);
      t += kFloatsPerQuad;
    }
  }
  // An untextured batch must not leave the coordinate array enabled: GL
  // would read it through a pointer that belongs to an earlier batch.
  setTexCoordArray(textured);
  // GL keeps the pointer and reads the array only at the draw call, so neither vector may be
  // resized between here and glDrawArrays.
  if (textured) glTexCoordPointer(2, GL_FLOAT, 0, m_texCoords.data());
  glVertexPointer(2, GL_FLOAT, 0, m_positions.data());
  prepareFragments(m_batchOpaque);
  // The first quad paints every pixel of the screen without blending, so
  // a clear under it would never be seen.
  if (m_clearPending && m_batchCovers && m_batchOpaque && sOptions.opaqueWithoutBlending) m_clearPending = false;
  // Must come before the draw call, or the clear would wipe out the quads just drawn.
  resolveClear();
  countedDrawArrays(GL_TRIANGLES, GLsizei(n * kVerticesPerQuad));
}

void VXOpenGLESGraphicsPipe::queue(float u, float v, float du, float dv, float x, float y, float w, float h,
                                   bool opaque) {
  // A 200 by 100 quad has 20000 pixels, above the limit of 16384, and is kept apart from blended
  // quads; a 100 by 100 one has 10000 and may share their batch.
  if (sOptions.opaqueWithoutBlending && !m_batch.empty()) {
    // Keep a large opaque run apart from blended quads, whichever comes first.
    const bool split = m_batchOpaque ? (!opaque && m_batchOpaqueArea >= kUnmergedOpaqueArea)
                                     : (opaque && w * h >= kUnmergedOpaqueArea);
    if (split) flush();
  }
  // Only the first quad is judged, because it lies under all the others of its batch. That is the
  // quad drawBatch relies on when it drops a clear.
  if (m_batch.empty()) m_batchCovers = opaque && coversScreen(x, y, w, h);
  // The area grows with opaque quads only, and one blended quad makes the whole batch blended.
  if (opaque)
    m_batchOpaqueArea += w * h;
  else
    m_batchOpaque = false;
  m_batch.push_back(VXQuad{u, v, du, dv, x, y, w, h});
}

// Tells whether a quad can be drawn without blending and give the same picture. It reads the state
// of the batch, so the caller must apply its state first.
bool VXOpenGLESGraphicsPipe::opaqueTexels(const VXTexture& texture, float u, float v, float du, float dv) const {
  if (!sOptions.opaqueWithoutBlending) return false;
  const VXRenderState& s = batchState();
  // A faded or additive draw needs the destination even where the texels are opaque.
  if (s.alpha != kOpaque || s.blendDestination != GL_ONE_MINUS_SRC_ALPHA) return false;
  const float W = float(texture.m_storageWidth), H = float(texture.m_storageHeight);
  // Linear filtering reaches one texel beyond the quad's own.
  const Int32 margin = texture.m_linear ? 1 : 0;
  // Rounds outwards to whole texels. min and max are needed because a flipped quad has a negative
  // du or dv. With W 256, u 0.25 and du 0.125 the range is 64 to 96, or 63 to 97 with linear
  // filtering.
  const Int32 x0 = Int32(std::floor(std::min(u, u + du) * W)) - margin;
  const Int32 x1 = Int32(std::ceil(std::max(u, u + du) * W)) + margin;
  const Int32 y0 = Int32(std::floor(std::min(v, v + dv) * H)) - margin;
  const Int32 y1 = Int32(std::ceil(std::max(v, v + dv) * H)) + margin;
  return texture.isRegionOpaque(x0, y0, x1, y1);
}

// Acts on the texture bound at the moment, and the setting stays with that texture after another
// is bound.
void VXOpenGLESGraphicsPipe::setLinearFilter() {
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

// --- frames ------------------------------------------------------------------

void VXOpenGLESGraphicsPipe::beginFrame() {
  // Quads queued before the frame are drawn now, while flush still draws instead of recording.
  flush();
  m_recording = true;
  m_committed = false;
  m_recordState = m_cache;
  // If the cache is not valid, the first applyState of the frame takes its state without a
  // comparison.
  m_recordStateSet = sRenderStateValid != 0;
  m_recordEpoch = sOutsideEpoch;
  m_ops.clear();
  m_opQuads.clear();
}

void VXOpenGLESGraphicsPipe::replay(const std::vector<Op>& ops, const std::vector<VXQuad>& quads) {
  // m_recording must be off by now, or applyState and flush would record the operations again
  // instead of drawing them.
  for (const Op& op : ops) {
    switch (op.kind) {
      case Op::kBatch:
        applyState(op.state);
        // The batch is empty at this point, since each batch operation ends with a flush, so
        // assigning loses nothing. The flush also keeps the recorded batch borders, one draw call
        // for each.
        m_batch.assign(quads.begin() + op.first, quads.begin() + op.first + op.count);
        m_batchOpaque = op.opaque != 0;
        m_batchCovers = op.covers != 0;
        flush();
        break;
      case Op::kLinearFilter:
        // Binds the texture first, so that the filter is set on the right one.
        applyState(op.state);
        setLinearFilter();
        break;
      case Op::kRotated:
        drawRotated(op.state, op.textureWidth, op.textureHeight, op.width, op.height, op.centreX, op.centreY,
                    op.angle);
        break;
      case Op::kClear:
        requestClear(VXRGBColour{0, op.state.red, op.state.green, op.state.blue});
        break;
    }
  }
}

void VXOpenGLESGraphicsPipe::commitRecording() {
  // Stores the last waiting quads while recording is still on; clearing the flag first would draw
  // them ahead of everything recorded before them.
  flush();
  m_recording = false;
  m_committed = true;
  // The frame continues with direct drawing and is not kept, so the next one has nothing to be
  // compared with.
  m_shownValid = false;
  replay(m_ops, m_opQuads);
  m_ops.clear();
  m_opQuads.clear();
}

// Returns true when the frame was drawn and has to be swapped, and false when the screen already
// shows it. mustShow forces the drawing.
bool VXOpenGLESGraphicsPipe::endFrame(bool mustShow) {
  if (!m_recording) {
    // Not recording, or drawn as it came since GL work in mid-frame.
    flush();
    m_committed = false;
    m_shownValid = false;
    return true;
  }
  flush();
  m_recording = false;
  // Skipping needs equal operations and equal quads, no GL work from outside since either frame
  // was recorded, and exactly the one expected swap in between. The sizes are compared before
  // memcmp, so it never reads past the shorter vector.
  const bool unchanged = sOptions.skipUnchangedFrames && !mustShow && m_shownValid &&
                         m_recordEpoch == sOutsideEpoch && m_shownEpoch == sOutsideEpoch &&
                         m_shownSwap == sSwapCount && m_ops == m_shownOps &&
                         m_opQuads.size() == m_shownQuads.size() &&
                         (m_opQuads.empty() ||
                          memcmp(m_opQuads.data(), m_shownQuads.data(), m_opQuads.size() * sizeof(VXQuad)) == 0);
  if (unchanged) {
    ++sSkippedFrames;
    m_ops.clear();
    m_opQuads.clear();
    return false;
  }
  replay(m_ops, m_opQuads);
  // The frame just drawn becomes the one to compare with next time. Swapping avoids a copy, and
  // the older frame's storage is reused for the next recording.
  m_shownOps.swap(m_ops);
  m_shownQuads.swap(m_opQuads);
  m_ops.clear();
  m_opQuads.clear();
  // The frame counts as on the screen once the swap that follows is done
  // and nothing outside the pipe touched GL while it was recorded.
  m_shownValid = m_recordEpoch == sOutsideEpoch;
  m_shownEpoch = sOutsideEpoch;
  // With the count at 7 now, the swap that follows makes it 8 and the next endFrame finds a match;
  // a missing or additional swap does not match.
  m_shownSwap = sSwapCount + 1;
  return true;
}

VXStatus VXOpenGLESGraphicsPipe::drawBlob(const VXBlob* blob, Int16 x, Int16 y, UInt16 flags, UInt16 alpha) {
  if (!blob) return vxErrFailed;
  return drawBlobScaled(blob, x, y, blob->m_width, blob->m_height, flags, alpha);
}

VXStatus VXOpenGLESGraphicsPipe::drawBlobScaled(const VXBlob* blob, Int16 x, Int16 y, Int16 w, Int16 h,
                                                UInt16 flags, UInt16 alpha) {
  if (!blob || !blob->m_valid) return vxErrFailed;
  if (!blob->m_texture || blob->m_texture->m_name == 0) return vxErrFailed;
  // A blob with an empty box has nothing to scale from.
  if (blob->m_width <= 0 || blob->m_height <= 0) return vxErrNone;
  // Destination pixels per blob pixel. Piece offsets are scaled as well as piece sizes, so the
  // pieces stay joined.
  const float sx = float(w) / float(blob->m_width);
  const float sy = float(h) / float(blob->m_height);
  applyState(texturedState(blob->m_texture->m_name, alpha, (flags & vxDrawAdditive) != 0));

  const VXImage* target = vxGetDrawTarget();
  const float W = float(blob->m_texture->m_storageWidth);
  const float H = float(blob->m_texture->m_storageHeight);
  const bool flipX = (flags & vxDrawFlipX) != 0;
  const bool flipY = (flags & vxDrawFlipY) != 0;
  const bool resized = w != blob->m_width || h != blob->m_height;
  bool filterSet = false;
  for (const VXBlobRect& piece : blob->m_pieces) {
    // A flip mirrors the place of the piece within the box as well as its texels: in a box 20
    // wide, a piece 6 wide at offset 2 moves to 20 - 6 - 2 = 12.
    const Int32 dx = flipX ? blob->m_width - piece.width - piece.offsetX : piece.offsetX;
    const Int32 dy = flipY ? blob->m_height - piece.height - piece.offsetY : piece.offsetY;
    VXRect source{{0, 0}, {Int16(piece.width), Int16(piece.height)}};
    float dstX, dstY, dstW, dstH;
    if (flags & vxDrawNoClip) {
      dstX = x + dx * sx;
      dstY = y + dy * sy;
      dstW = piece.width * sx;
      dstH = piece.height * sy;
    } else if (sx == 1.0f && sy == 1.0f) {
      // Unscaled pieces go through the integer clip, which cuts on whole pixels and texels.
      Int16 X = Int16(x + dx), Y = Int16(y + dy);
      if (vxClipBlitRect(target, &source, &X, &Y) == 0) continue;
      dstX = X;
      dstY = Y;
      dstW = source.extent.x;
      dstH = source.extent.y;
    } else {
      dstX = x + dx * sx;
      dstY = y + dy * sy;
      dstW = piece.width * sx;
      dstH = piece.height * sy;
      if (vxClipBlitRectScaled(target, &source, &dstX, &dstY, &dstW, &dstH) == 0) continue;
    }
    // Only an empty piece in the data (drawn unclipped) gets here without
    // texels; it has nothing to draw.
    if (source.extent.x <= 0 || source.extent.y <= 0) continue;

    // Magnified pieces start half a texel in and end half a texel early, so
    // linear filtering never reaches the neighbouring piece of the atlas.
    const float bu = sx > 1 ? (sx - 1) / 2 : 0;
    // At scale 2 the inset is 0.5 texel at each end, so 10 texels are sampled over a span of 9; at
    // scale 3 it is 1 texel and the span is 8. At scale 1 or below there is no inset.
    const float bv = sy > 1 ? (sy - 1) / 2 : 0;
    float du = (source.extent.x - (sx > 1 ? sx - 1 : 0)) / W;
    float dv = (source.extent.y - (sy > 1 ? sy - 1 : 0)) / H;
    float u = (piece.textureX + source.topLeft.x + bu) / W;
    float v = (piece.textureY + source.topLeft.y + bv) / H;
    if (flipX) {
      // Starts at the far edge and runs backwards. A piece at texture x 100, 10 wide, with 3
      // pixels cut at the left, starts at 107 and runs 7 texels down to 100, so the cut falls on
      // the side that is hidden.
      u = (piece.textureX + piece.width - source.topLeft.x - bu) / W;
      du = -du;
    }
    if (flipY) {
      v = (piece.textureY + piece.height - source.topLeft.y - bv) / H;
      dv = -dv;
    }
    if (resized && !filterSet) {
      // GL may have another texture bound while the frame is recorded, so the change is stored
      // with its state. It lands ahead of the quads still waiting, which are stored at the next
      // flush.
      if (m_recording) {
        Op op;
        op.kind = Op::kLinearFilter;
        op.state = m_recordState;
        m_ops.push_back(op);
      } else {
        setLinearFilter();
      }
      blob->m_texture->m_linear = 1;
      // Quads of this texture already waiting are drawn filtered too.
      if (!m_batch.empty()) m_batchOpaque = false;
      // Once per call is enough, since the pieces of a blob share one texture.
      filterSet = true;
    }
    queue(u, v, du, dv, dstX, dstY, dstW, dstH, opaqueTexels(*blob->m_texture, u, v, du, dv));
  }
  return vxErrNone;
}

VXStatus VXOpenGLESGraphicsPipe::drawImageScaled(const VXImage* image, float srcX, float srcY, float srcW,
                                                 float srcH, float dstX, float dstY, float dstW, float dstH,
                                                 UInt16, UInt16 alpha) {
  if (!image) return vxErrBadIndex;
  // Also guards the division by the destination size below.
  if (dstW == 0 || dstH == 0) return vxErrNone;
  float x = dstX, y = dstY, w = dstW, h = dstH;
  // Images obey the primitive clip, not the blob clip that blobs and text use.
  if (gVXPrimitiveClip.on) {
    const VXRect& c = gVXPrimitiveClip.rect;
    const float left = c.topLeft.x, top = c.topLeft.y;
    const float right = float(c.topLeft.x) + c.extent.x, bottom = float(c.topLeft.y) + c.extent.y;
    if (x < left) {
      w -= left - x;
      x = left;
    }
    if (x + w > right) w = right - x;
    if (y < top) {
      h -= top - y;
      y = top;
    }
    if (y + h > bottom) h = bottom - y;
    if (w <= 0 || h <= 0) return vxErrNone;
  }
  const float W = float(image->m_texture.m_storageWidth);
  const float H = float(image->m_texture.m_storageHeight);
  // A texture without storage has nothing to draw and would cause a division by zero.
  if (W == 0 || H == 0) return vxErrNone;
  const float sx = srcW / dstW, sy = srcH / dstH;
  // The source start follows from how far clipping moved the destination. For 50 texels over 100
  // pixels at dstX -20, cut at 0, sx is 0.5: the quad starts at texel 10 and its 80 remaining
  // pixels take 40 texels.
  const float u = (srcX + (x - dstX) * sx) / W;
  const float v = (srcY + (y - dstY) * sy) / H;
  applyState(texturedState(image->m_texture.m_name, alpha, false));
  const float du = w * sx / W, dv = h * sy / H;
  queue(u, v, du, dv, x, y, w, h, opaqueTexels(image->m_texture, u, v, du, dv));
  return vxErrNone;
}

VXStatus VXOpenGLESGraphicsPipe::drawImageRegion(const VXImage* image, float srcX, float srcY, float dstX,
                                                 float dstY, float w, float h, UInt16 flags, UInt16 alpha) {
  if (!image) return vxErrBadIndex;
  float srcW = w, srcH = h;
  // Stretches everything from the source position to the image's right and bottom edges into w by
  // h. With an image 100 wide, srcX 30 and w 140, 70 texels fill 140 pixels.
  if (flags & vxDrawToEdge) {
    srcW = image->m_width - srcX;
    srcH = image->m_height - srcY;
  }
  return drawImageScaled(image, srcX, srcY, srcW, srcH, dstX, dstY, w, h, flags, alpha);
}

VXStatus VXOpenGLESGraphicsPipe::drawImageRegionById(UInt16 imageId, float srcX, float srcY, float dstX,
                                                     float dstY, float w, float h, UInt16 flags, UInt16 alpha) {
  const VXImage* image = vxGetImage(imageId, 0);
  if (!image) return vxErrBadIndex;
  return drawImageRegion(image, srcX, srcY, dstX, dstY, w, h, flags, alpha);
}

VXStatus VXOpenGLESGraphicsPipe::drawImageRectById(UInt16 imageId, const VXRect* source, float dstX, float dstY,
                                                   UInt16 flags, UInt16 alpha) {
  const VXImage* image = vxGetImage(imageId, 0);
  if (!image) return vxErrBadIndex;
  return drawImageRegion(image, source->topLeft.x, source->topLeft.y, dstX, dstY, source->extent.x,
                         source->extent.y, flags, alpha);
}

VXStatus VXOpenGLESGraphicsPipe::drawImageRotatedById(UInt16 imageId, Int16 centreX, Int16 centreY, UInt16 flags,
                                                      UInt16 alpha, Int16 angle) {
  const VXImage* image = vxGetImage(imageId, 0);
  if (!image) return vxErrBadIndex;
  const Int16 width = image->m_width, height = image->m_height;
  const Int16 hw = Int16(width / 2), hh = Int16(height / 2);
  // Without a turn the image takes the ordinary way, so it can share a batch and obeys the
  // primitive clip. drawRotated does neither.
  if (angle == 0) {
    return drawImageScaled(image, 0, 0, width, height, float(centreX - hw), float(centreY - hh), width, height,
                           flags, alpha);
  }
  const float W = float(image->m_texture.m_storageWidth);
  const float H = float(image->m_texture.m_storageHeight);
  if (W == 0 || H == 0) return vxErrNone;
  // The batch is drawn before the matrix turns, or its quads would turn too.
  flush();
  const VXRenderState state = texturedState(image->m_texture.m_name, alpha, false);
  if (m_recording) {
    // Holds the texture name and the sizes instead of the image pointer, so the replay does not
    // depend on the image record.
    Op op;
    op.kind = Op::kRotated;
    op.state = state;
    op.textureWidth = W;
    op.textureHeight = H;
    op.width = width;
    op.height = height;
    op.centreX = centreX;
    op.centreY = centreY;
    op.angle = angle;
    m_ops.push_back(op);
    return vxErrNone;
  }
  drawRotated(state, W, H, width, height, centreX, centreY, angle);
  return vxErrNone;
}

void VXOpenGLESGraphicsPipe::drawRotated(const VXRenderState& state, float W, float H, Int16 width, Int16 height,
                                         Int16 centreX, Int16 centreY, Int16 angle) {
  // An odd size keeps its full extent: width 5 gives half 2, and the quad runs from -2 to 3.
  const Int16 hw = Int16(width / 2), hh = Int16(height / 2);
  const GLfloat positions[8] = {GLfloat(-hw),         GLfloat(-hh),         GLfloat(width - hw), GLfloat(-hh),
                                GLfloat(-hw),         GLfloat(height - hh), GLfloat(width - hw), GLfloat(height - hh)};
  // The image fills only the start of its storage: 100 texels in a storage width of 128 end at
  // 0.78125, not at 1.
  const GLfloat coords[8] = {0, 0, width / W, 0, 0, height / H, width / W, height / H};
  applyState(state);
  // Pushing instead of loading the identity keeps the platform's own
  // model-view (its portrait rotation) under the turn.
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glTranslatef(centreX, centreY, 0);
  // A full turn is 256 steps, so 64 is a quarter turn of 90 degrees.
  glRotatef(angle * 360.0f / 256.0f, 0, 0, 1);
  // An untextured batch may have switched the array off.
  setTexCoordArray(true);
  glTexCoordPointer(2, GL_FLOAT, 0, coords);
  glVertexPointer(2, GL_FLOAT, 0, positions);
  // Drawn blended whatever its texels are, because no opacity test is made for a turned image.
  prepareFragments(false);
  // Whether the turned quad covers the screen is not examined either, so a waiting clear is
  // carried out first.
  resolveClear();
  countedDrawArrays(GL_TRIANGLE_STRIP, 4);
  glPopMatrix();
  // The pipe's own work: the cache is to be issued again, but nothing
  // outside the pipe changed.
  sRenderStateValid = 0;
}

void VXOpenGLESGraphicsPipe::drawText(VXFont* font, const char* text, Int16 x, Int16 y, UInt16 flags,
                                      UInt16 alpha, UInt16) {
  if (!font || !text || !*text) return;
  if (font->m_blobs.empty() || font->m_texture.m_name == 0) return;
  applyState(texturedState(font->m_texture.m_name, alpha, (flags & vxDrawAdditive) != 0));

  const VXImage* target = vxGetDrawTarget();
  const float W = float(font->m_texture.m_storageWidth);
  const float H = float(font->m_texture.m_storageHeight);
  const std::u32string codePoints = vxStringToCodePoints(text);
  UInt16 pen = 0;
  const VXBlobCharacter* previous = nullptr;
  for (size_t k = 0; k < codePoints.size(); ++k) {
    const char32_t c = codePoints[k];
    // Draws a single line: the text ends at the first zero, line feed or carriage return.
    if (c == 0 || c == 10 || c == 13) break;
    const VXBlobCharacter* g = font->glyphFor(c);
    // A code with neither a glyph nor the fallback takes no space, and the kerning then applies
    // between its neighbours.
    if (!g) continue;
    // The first glyph's bearing is cancelled so that the text starts exactly at x. The pen is
    // unsigned and wraps: bearing 3 gives 65533, and with x 10 the sum 65533 + 10 + 3 is 10 again
    // once cut to 16 bits.
    if (!previous)
      pen = UInt16(-g->m_xBearing);
    else
      pen = UInt16(pen + previous->kerningFor(c));
    // A space moves the pen but queues nothing.
    if (c != 32 && g->m_width > 0 && g->m_height > 0) {
      for (const VXBlobRect& piece : g->m_pieces) {
        Int16 X = Int16(pen + x + g->m_xBearing + piece.offsetX);
        // y is the top of the line, and the glyph's top is measured up from the baseline: y 100,
        // baseline 20 and bearing 15 put it at 105.
        Int16 Y = Int16(y + Int32(font->m_baseline) - g->m_yBearing + piece.offsetY);
        VXRect source{{0, 0}, {Int16(piece.width), Int16(piece.height)}};
        if (!(flags & vxDrawNoClip) && vxClipBlitRect(target, &source, &X, &Y) == 0) continue;
        if (source.extent.x <= 0 || source.extent.y <= 0) continue;
        const float u = (piece.textureX + source.topLeft.x) / W, v = (piece.textureY + source.topLeft.y) / H;
        const float du = source.extent.x / W, dv = source.extent.y / H;
        queue(u, v, du, dv, X, Y, source.extent.x, source.extent.y, opaqueTexels(font->m_texture, u, v, du, dv));
      }
    }
    pen = UInt16(pen + g->m_advance);
    // Kept for the kerning, which is looked up in the glyph on the left with the code that follows
    // it.
    previous = g;
  }
}

void VXOpenGLESGraphicsPipe::drawTextAligned(const char* text, Int16 x, Int16 y, Int16 boxWidth, UInt16 align,
                                             VXFont* font, UInt16 alpha) {
  if (!font || !text || !*text) return;
  const Int16 offset = font->alignOffset(text, boxWidth, align);
  // The length is in bytes and is capped so that the cast to 16 bits cannot wrap.
  drawText(font, text, Int16(x + offset), y, 0, alpha, UInt16(std::min<size_t>(strlen(text), 0xFFFF)));
}

void VXOpenGLESGraphicsPipe::drawTextByFontId(UInt16 fontId, const char* text, Int16 x, Int16 y, UInt16 flags,
                                              UInt16 alpha) {
  VXFont* font = vxFindFont(fontId);
  // An unknown font id draws nothing and reports nothing.
  if (font) drawText(font, text, x, y, flags, alpha, 0xFFFF);
}

VXStatus VXOpenGLESGraphicsPipe::fillRect(const VXRGBColour* colour, Int16 x, Int16 y, Int16 w, Int16 h, UInt16,
                                          UInt16 alpha) {
  Int16 left = x, top = y;
  // The edges right and bottom are exclusive, which lets the clip below be a plain minimum and
  // maximum.
  Int16 right = Int16(x + w), bottom = Int16(y + h);
  if (gVXPrimitiveClip.on) {
    const VXRect& c = gVXPrimitiveClip.rect;
    left = std::max(left, c.topLeft.x);
    top = std::max(top, c.topLeft.y);
    right = std::min(right, Int16(c.topLeft.x + c.extent.x));
    bottom = std::min(bottom, Int16(c.topLeft.y + c.extent.y));
  }
  // An empty or inverted rectangle covers nothing, clipped or not.
  if (!(right > left && bottom > top)) return vxErrNone;
  VXRenderState wanted;
  wanted.red = colour->r;
  wanted.green = colour->g;
  wanted.blue = colour->b;
  wanted.alpha = clampAlpha(alpha);
  wanted.blendSource = GL_SRC_ALPHA;
  wanted.blendDestination = GL_ONE_MINUS_SRC_ALPHA;
  // A fill uses no texture, so a fill between two textured draws changes the state twice and ends
  // the batch each time.
  wanted.texture = 0;
  wanted.texturing = 0;
  wanted.vertexArray = 1;
  applyState(wanted);
  // The texture coordinates are zero because drawBatch does not read them for an untextured batch.
  queue(0, 0, 0, 0, left, top, right - left, bottom - top,
        sOptions.opaqueWithoutBlending && wanted.alpha == kOpaque);
  return vxErrNone;
}

VXStatus VXOpenGLESGraphicsPipe::fillRect(const VXRGBColour* colour, const VXRect* rect, UInt16 reserved,
                                          UInt16 alpha) {
  return fillRect(colour, rect->topLeft.x, rect->topLeft.y, rect->extent.x, rect->extent.y, reserved, alpha);
}
