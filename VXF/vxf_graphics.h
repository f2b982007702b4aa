// CVXFGraphics: the one object through which the framework, its gadgets and
// the game draw. It owns the OpenGL ES pipe and forwards every drawing call
// to it, turning blob and image ids into their objects, passing an opaque
// alpha of 255 as 256, clipping filled rectangles and keeping a stack of clip
// rectangles that both core clips follow. It loads and releases blob sets
// and images through the framework resource manager's counts, hands text to
// the application's font manager, and carries the dirty grid that decides
// whether a frame is drawn at all.
#pragma once

#include <vector>

#include "KOR/vx_types.h"
#include "VXF/vxf_dirty_grid.h"
#include "VXF/vxf_object.h"

class CVXFApplication;
class CVXFFontManager;
class CVXFResourceManager;
class VXBlob;
class VXDisplayMetricsBase;
class VXOpenGLESGraphicsPipe;
struct DisplayProfile;
struct VXImage;

class CVXFGraphics : public CVXFObject {
 public:
  // Kind 2, no pipe, display code 0xFFFF, no resource manager.
  explicit CVXFGraphics(CVXFObject* parent);
  // Deletes the pipe.
  ~CVXFGraphics() override;

  // Chooses the display profile, sets the screen mode, creates the pipe,
  // starts the dirty grid with the whole screen dirty and connects the
  // application's resource manager: 0; -17 without a matching profile, the
  // screen mode's failure, -9 without a pipe, -50 without a resource manager.
  VXStatus init(VXDisplayMetricsBase* metrics);
  // Deletes the pipe and releases the core's images, blob sets and fonts; 0.
  VXStatus releaseResources();

  // --- queries
  UInt16 getDisplayCode() const { return m_displayCode; }
  Int16 getScreenWidth() const;
  Int16 getScreenHeight() const;
  // Null for an id beyond the blob table or an empty entry.
  VXBlob* getBlob(UInt16 blobId) const;
  Int16 getBlobWidth(UInt16 blobId) const;
  Int16 getBlobHeight(UInt16 blobId) const;
  // 0 when the image is not loaded.
  Int16 getImageWidth(UInt16 imageId) const;
  Int16 getImageHeight(UInt16 imageId) const;
  bool hasImage(UInt16 imageId) const;
  bool isBlobSetLoaded(UInt16 setId) const;
  // A core font's metrics; for the framework's glyph fonts the height of the
  // font's first glyph, as the font manager gives it.
  UInt16 getFontBaseline(UInt16 fontId) const;
  UInt16 getFontLineHeight(UInt16 fontId) const;
  static UInt16 makeColour565(UInt8 r, UInt8 g, UInt8 b);
  VXOpenGLESGraphicsPipe* pipe() const { return m_pipe; }
  CVXFResourceManager* resourceManager() const { return m_resources; }

  // --- resources, counted by the framework resource manager
  // -50 without a resource manager.
  VXStatus loadBlobSet(UInt16 setId, UInt16 a, UInt16 b);
  VXStatus releaseBlobSet(UInt16 setId);
  // 0 without a resource manager.
  VXStatus loadImage(UInt16 imageId);
  VXStatus releaseImage(UInt16 imageId);
  VXStatus prepareImage(UInt16 imageId, UInt16 arg);
  VXStatus reservedResourceOp();

  // --- drawing; alpha 0 (invisible) to 255 (opaque)
  VXStatus drawBlob(UInt16 blobId, Int16 x, Int16 y, UInt16 flags, UInt16 alpha);
  VXStatus drawBlob(const VXBlob* blob, Int16 x, Int16 y, UInt16 flags, UInt16 alpha);
  VXStatus drawBlobScaled(UInt16 blobId, Int16 x, Int16 y, Int16 w, Int16 h, UInt16 flags, UInt16 alpha);
  VXStatus drawBlobScaled(const VXBlob* blob, Int16 x, Int16 y, Int16 w, Int16 h, UInt16 flags, UInt16 alpha);
  // angle in 1/256 of a turn.
  VXStatus drawImageRotated(UInt16 imageId, Int16 centreX, Int16 centreY, UInt16 flags, UInt16 alpha, Int16 angle);
  // The region (srcX, srcY, w, h) of the image at (dstX, dstY), flushed.
  VXStatus drawImage(UInt16 imageId, float srcX, float srcY, float w, float h, float dstX, float dstY, UInt16 alpha);
  VXStatus drawImage(const VXImage* image, float srcX, float srcY, float w, float h, float dstX, float dstY,
                     UInt16 alpha, UInt16 flags);
  // The same, left in the pipe's batch.
  VXStatus drawImageRegion(UInt16 imageId, float srcX, float srcY, float w, float h, float dstX, float dstY,
                           UInt16 alpha);
  VXStatus drawImageRect(UInt16 imageId, const VXRect* src, float dstX, float dstY, UInt16 alpha);
  // The region src at 1:1, flushed.
  VXStatus drawImageRectAt(UInt16 imageId, const VXRect* src, float dstX, float dstY, Int16 alpha);
  // The whole image opaque at (0, 0), flushed.
  VXStatus drawImageWhole(UInt16 imageId);
  VXStatus drawImageScaled(UInt16 imageId, float srcX, float srcY, float srcW, float srcH, float dstX, float dstY,
                           float dstW, float dstH, UInt16 alpha);
  // Cut to the primitive clip when it is on.
  VXStatus fillRect(Int16 x, Int16 y, Int16 w, Int16 h, UInt16 reserved, UInt16 alpha, VXRGBColour colour);
  VXStatus fillRect(const VXRect* rect, UInt16 reserved, UInt16 alpha, VXRGBColour colour);
  // Four bars of the given thickness inside the rectangle: left, right, top,
  // bottom.
  VXStatus drawFrame(Int16 x, Int16 y, Int16 w, Int16 h, Int16 thickness, UInt16 alpha, VXRGBColour colour);
  VXStatus drawFrame(const VXRect* rect, Int16 thickness, UInt16 alpha, VXRGBColour colour);
  VXStatus flush();
  // The core's swap; the argument is not used.
  VXStatus swapBuffers(UInt32 arg);
  VXStatus unsupportedOp();
  VXStatus unsupportedRectOp(const VXRect* rect);

  // --- text, drawn and measured by the application's font manager
  void drawTextBlock(const char* text, Int16 x, Int16 y, Int16 boxWidth, Int16 boxHeight, UInt16 align,
                     UInt16 fontId, UInt16 alpha);
  void drawTextInBox(const char* text, Int16 x, Int16 y, Int16 boxWidth, UInt16 align, UInt16 fontId, UInt16 alpha);
  void measureTextWrapped(const char* text, UInt16 fontId, Int16 maxWidth, VXRect* size, UInt16* longestLine,
                          UInt16* lineCount, UInt16 maxHeight);

  // --- the clip stack: blob and primitive clips follow its top
  void pushClipRect(Int16 x, Int16 y, Int16 w, Int16 h);
  void pushClipRect(const VXRect* rect);
  void popClipRect();
  void setClipRect(Int16 x, Int16 y, Int16 w, Int16 h);
  void setClipRect(const VXRect* rect);
  // The primitive clip off, blobs clipped to the draw target.
  void resetClip();
  // Both clips off.
  void clearClip();
  const std::vector<VXRect>& clipStack() const { return m_clipStack; }

  // --- dirty tracking
  VXStatus initDirtyGrid();
  void markRectDirty(Int16 x, Int16 y, Int16 w, Int16 h) { m_dirty.markRect(x, y, w, h); }
  void markRectDirty(const VXRect* rect);
  bool isRectDirty(Int16 x, Int16 y, Int16 w, Int16 h) const { return m_dirty.isRectDirty(x, y, w, h); }
  bool isRectDirty(const VXRect* rect) const;
  void markAllDirty() { m_dirty.markAll(); }
  void promoteDirty() { m_dirty.promote(); }
  void clearDirtyGrid() { m_dirty.clear(); }
  void coverRect(const VXRect* rect) { m_dirty.coverRect(rect); }
  void decrementAges() { m_dirty.decrementAges(); }
  bool buildUncoveredMask() { return m_dirty.buildUncoveredMask(); }
  void buildDirtyRects() { m_dirty.buildDirtyRects(); }
  void appendRect(const VXRect& rect) { m_dirty.appendRect(rect); }
  void markCells(UInt16 c0, UInt16 r0, UInt16 c1, UInt16 r1) { m_dirty.markCells(c0, r0, c1, r1); }
  bool testCells(UInt16 c0, UInt16 r0, UInt16 c1, UInt16 r1) const { return m_dirty.testCells(c0, r0, c1, r1); }
  UInt16 cellX(Int16 v) const { return m_dirty.cellX(v); }
  UInt16 cellY(Int16 v) const { return m_dirty.cellY(v); }
  Int32 cellToPixelX(UInt16 c) const { return m_dirty.cellToPixelX(c); }
  // Redraws the image where the screen is dirty: all of it opaque while the
  // whole screen is dirty, else its region under each redraw rectangle.
  VXStatus drawImageDirty(UInt16 imageId);
  VXStatus drawImageDirty(const VXImage* image);
  // Fills the dirty area with an RGB 5-6-5 colour.
  VXStatus fillDirtyRects(UInt16 rgb565);
  // Whole screen dirty: flush and swap, unless the frame recorded since
  // beginFrame is the one on the screen already; else one swap per explicit
  // rectangle.
  VXStatus presentDirtyRects();
  // What is drawn from here to the present is recorded by the pipe, so a
  // frame that would show the picture on the screen again is left out.
  void beginFrame();
  // The next present shows its frame whatever it is (the window lost its
  // picture).
  void mustShowNextFrame() { m_mustShow = 1; }
  const VXFDirtyGrid& dirtyGrid() const { return m_dirty; }

  // Chooses a screen variant from the table: 0, or alert 51 and -11.
  VXStatus selectScreenVariant(Int16 count, const DisplayProfile* table, Int16* chosenCode);

 private:
  static bool isImageLoaded(UInt16 imageId);
  VXStatus beforeRelease() { return vxErrNone; }
  CVXFApplication* application() const;
  CVXFFontManager* fontManager() const;
  void applyClip(const VXRect& rect);

  UInt16 m_displayCode = 0xFFFF;
  VXOpenGLESGraphicsPipe* m_pipe = nullptr;
  VXFDirtyGrid m_dirty;
  std::vector<VXRect> m_clipStack;
  CVXFResourceManager* m_resources = nullptr;
  UInt8 m_mustShow = 0;
};
