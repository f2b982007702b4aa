// VXOpenGLESGraphicsPipe: the only renderer. Blobs, images, text and filled
// rectangles become quads; quads drawn under one GL state are collected and
// reach GL in one glDrawArrays, and a cached copy of the GL state skips
// every call that would change nothing.
#pragma once

#include <string>
#include <vector>

#include "KOR/vx_types.h"

class VXBlob;
class VXFont;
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

  // What GL has now, and the quads waiting to be drawn (tests look).
  const VXRenderState& cachedState() const { return m_cache; }
  const std::vector<VXQuad>& batch() const { return m_batch; }

 private:
  void queue(float u, float v, float du, float dv, float x, float y, float w, float h);
  void setTexCoordArray(bool on);

  VXRenderState m_cache;
  std::vector<VXQuad> m_batch;
  // Scratch arrays of the flush, kept to avoid an allocation per batch.
  std::vector<float> m_positions;
  std::vector<float> m_texCoords;
  bool m_texCoordArrayOn = false;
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

// The number of glDrawArrays calls the pipe made since the last reset (the
// test and benchmark seam for batching).
UInt32 vxPipeDrawCallCount();
void vxResetPipeDrawCallCount();
