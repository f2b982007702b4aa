// VXOpenGLESGraphicsPipe: the only renderer. Blobs, images, text and filled
// rectangles become quads; quads drawn under one GL state are collected and
// reach GL in one glDrawArrays, and a cached copy of the GL state skips
// every call that would change nothing.
//
// On a software renderer every pixel drawn costs processor time, so the
// pipe draws no more than the picture needs: a batch whose quads are all
// opaque (opaque texels or an opaque fill, at full alpha) is drawn with
// blending off; a textured draw in white at full alpha takes the texels as
// they are (GL_REPLACE instead of modulating by white); the clear before a
// frame is left out when the frame's first draw covers the whole screen
// opaquely; and a frame recorded between beginFrame and endFrame that would
// give GL exactly what the frame on the screen gave it is not drawn at all.
// Each of these leaves every pixel as it was; each can be switched off.
#pragma once

#include <string>
#include <vector>

#include "KOR/vx_types.h"

class VXBlob;
class VXFont;
class VXTexture;
struct VXImage;

// Draw flags passed through the graphics facade.
enum : UInt16 {
  vxDrawToEdge = 0x0002,
  vxDrawFlipY = 0x0800,
  vxDrawFlipX = 0x1000,
  vxDrawNoClip = 0x2000,
  vxDrawAdditive = 0x4000,
};

// The GL state a batch is drawn with.
struct VXRenderState {
  UInt32 blendSource = 0;
  UInt32 blendDestination = 0;
  UInt8 texturing = 0;
  UInt8 vertexArray = 0;
  UInt32 texture = 0;
  UInt8 alpha = 255;
  UInt8 red = 0;
  UInt8 green = 0;
  UInt8 blue = 0;

  // Each value above 255 becomes 255.
  void setColour(UInt16 r, UInt16 g, UInt16 b, UInt16 a);
  bool operator==(const VXRenderState& other) const;
  bool operator!=(const VXRenderState& other) const { return !(*this == other); }
};

// The savings above, all on unless switched off (benchmarks and tests
// compare the pictures and the cost both ways).
struct VXPipeOptions {
  bool opaqueWithoutBlending = true;
  bool replaceWhite = true;
  bool skipCoveredClear = true;
  bool skipUnchangedFrames = true;
};
VXPipeOptions& vxPipeOptions();

// One queued rectangle: texture origin and extent (normalised; a negative
// extent mirrors) and the screen rectangle.
struct VXQuad {
  float u, v, du, dv;
  float x, y, w, h;
};

class VXOpenGLESGraphicsPipe {
 public:
  VXOpenGLESGraphicsPipe();
  ~VXOpenGLESGraphicsPipe();
  VXOpenGLESGraphicsPipe(const VXOpenGLESGraphicsPipe&) = delete;
  VXOpenGLESGraphicsPipe& operator=(const VXOpenGLESGraphicsPipe&) = delete;

  void applyState(const VXRenderState& wanted);
  // Draws and empties the batch; 0.
  VXStatus flush();

  VXStatus drawBlobScaled(const VXBlob* blob, Int16 x, Int16 y, Int16 w, Int16 h, UInt16 flags, UInt16 alpha);
  VXStatus drawBlob(const VXBlob* blob, Int16 x, Int16 y, UInt16 flags, UInt16 alpha);
  VXStatus drawImageScaled(const VXImage* image, float srcX, float srcY, float srcW, float srcH, float dstX,
                           float dstY, float dstW, float dstH, UInt16 flags, UInt16 alpha);
  VXStatus drawImageRegion(const VXImage* image, float srcX, float srcY, float dstX, float dstY, float w, float h,
                           UInt16 flags, UInt16 alpha);
  VXStatus drawImageRegionById(UInt16 imageId, float srcX, float srcY, float dstX, float dstY, float w, float h,
                               UInt16 flags, UInt16 alpha);
  VXStatus drawImageRectById(UInt16 imageId, const VXRect* source, float dstX, float dstY, UInt16 flags,
                             UInt16 alpha);
  // angle in 1/256 of a turn, clockwise on the screen.
  VXStatus drawImageRotatedById(UInt16 imageId, Int16 centreX, Int16 centreY, UInt16 flags, UInt16 alpha,
                                Int16 angle);
  void drawText(VXFont* font, const char* text, Int16 x, Int16 y, UInt16 flags, UInt16 alpha, UInt16 maxChars);
  void drawTextAligned(const char* text, Int16 x, Int16 y, Int16 boxWidth, UInt16 align, VXFont* font,
                       UInt16 alpha);
  void drawTextByFontId(UInt16 fontId, const char* text, Int16 x, Int16 y, UInt16 flags, UInt16 alpha);
  VXStatus fillRect(const VXRGBColour* colour, Int16 x, Int16 y, Int16 w, Int16 h, UInt16 reserved, UInt16 alpha);
  VXStatus fillRect(const VXRGBColour* colour, const VXRect* rect, UInt16 reserved, UInt16 alpha);
  VXStatus unsupportedOp() { return vxErrNone; }
  VXStatus unsupportedRectOp(const VXRect*) { return vxErrNone; }

  // --- frames
  // From here to endFrame what is drawn is recorded, not yet given to GL.
  void beginFrame();
  // Ends the recording. A frame that is the same as the one on the screen
  // (the same draws in the same states, no GL work outside the pipe since,
  // and that frame was the last one swapped) is forgotten unless mustShow
  // is set: false, nothing is to be presented. Otherwise the frame is drawn
  // and the caller swaps: true.
  bool endFrame(bool mustShow);
  bool isRecording() const { return m_recording; }
  // The screen is to be cleared to the colour before what is drawn next.
  void requestClear(const VXRGBColour& colour);
  // Issues a clear still waiting (before a swap or a read of the screen).
  void resolveClear();

  // What GL has now, and the quads waiting to be drawn (tests look).
  const VXRenderState& cachedState() const { return m_cache; }
  const std::vector<VXQuad>& batch() const { return m_batch; }

 private:
  // One step of a recorded frame.
  struct Op {
    enum : UInt8 { kBatch, kLinearFilter, kRotated, kClear };
    UInt8 kind = kBatch;
    UInt8 opaque = 0;
    UInt8 covers = 0;
    VXRenderState state;
    UInt32 first = 0, count = 0;
    float textureWidth = 0, textureHeight = 0;
    Int16 width = 0, height = 0, centreX = 0, centreY = 0, angle = 0;
    bool operator==(const Op& o) const;
  };

  void queue(float u, float v, float du, float dv, float x, float y, float w, float h, bool opaque);
  void setTexCoordArray(bool on);
  // The state quads are queued under: the cache, or while recording the
  // state the recording has reached.
  const VXRenderState& batchState() const { return m_recording ? m_recordState : m_cache; }
  bool opaqueTexels(const VXTexture& texture, float u, float v, float du, float dv) const;
  // Blending and the texture function for the draw that follows.
  void prepareFragments(bool opaque);
  void drawBatch();
  void setLinearFilter();
  void drawRotated(const VXRenderState& state, float W, float H, Int16 width, Int16 height, Int16 centreX,
                   Int16 centreY, Int16 angle);
  void clearNow(const VXRenderState& colour);
  void replay(const std::vector<Op>& ops, const std::vector<VXQuad>& quads);
  // GL work outside the pipe in mid-frame: what is recorded is drawn now
  // and the rest of the frame is drawn as it comes.
  void commitRecording();
  friend void vxFlushPendingDraws();

  VXRenderState m_cache;
  std::vector<VXQuad> m_batch;
  // Scratch arrays of the flush, kept to avoid an allocation per batch.
  std::vector<float> m_positions;
  std::vector<float> m_texCoords;
  bool m_texCoordArrayOn = false;
  // Every quad of the batch is opaque; their area; the first one covers
  // the screen.
  bool m_batchOpaque = true;
  float m_batchOpaqueArea = 0;
  bool m_batchCovers = false;
  bool m_clearPending = false;
  VXRenderState m_clearColour;

  bool m_recording = false;
  bool m_committed = false;
  VXRenderState m_recordState;
  bool m_recordStateSet = false;
  UInt32 m_recordEpoch = 0;
  std::vector<Op> m_ops;
  std::vector<VXQuad> m_opQuads;
  // The frame on the screen, when it was drawn through a recording.
  std::vector<Op> m_shownOps;
  std::vector<VXQuad> m_shownQuads;
  bool m_shownValid = false;
  UInt32 m_shownEpoch = 0;
  UInt32 m_shownSwap = 0;
};

// Clears the process-wide cache-valid flag, so that the next draw issues
// the whole GL state again. Called after every texture upload and every
// other GL work outside the pipe.
void vxInvalidateRenderState();
bool vxRenderStateValid();

// Draws the batch of the pipe that exists now (there is one, owned by the
// graphics facade), so GL work outside the pipe cannot change the state
// that queued quads wait to be drawn with. Nothing without a pipe.
void vxFlushPendingDraws();

// The platform's swap calls this just before it swaps: a clear still
// waiting is issued, and the swap is counted (a frame on the screen that
// was not the pipe's last recorded one is never taken as unchanged).
void vxPipeBeforeSwap();
// The platform's clear: true when the pipe took it (it waits for the
// frame's first draw, or is recorded with the frame).
bool vxPipeTakeClear(const VXRGBColour& colour);
// Frames left out as unchanged since the last reset.
UInt32 vxPipeSkippedFrameCount();
void vxResetPipeSkippedFrameCount();

// The number of glDrawArrays calls the pipe made since the last reset (the
// test and benchmark seam for batching).
UInt32 vxPipeDrawCallCount();
void vxResetPipeDrawCallCount();
