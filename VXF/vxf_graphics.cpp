#include "VXF/vxf_graphics.h"

#include "VXF/gadgets/vxf_gadget.h"

#include <algorithm>
#include <new>

#include "KOR/vx_blob.h"
#include "KOR/vx_blob_set.h"
#include "KOR/vx_device_queries.h"
#include "KOR/vx_display_metrics_base.h"
#include "KOR/vx_font.h"
#include "KOR/vx_graphics.h"
#include "KOR/vx_graphics_pipe_opengles.h"
#include "KOR/vx_image.h"
#include "KOR/vx_platform.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_font_manager.h"
#include "VXF/vxf_resource_manager.h"

namespace {
const char* const kSource = "vxf_graphics";
const Int32 kPipeLine = 73;
const Int32 kResourcesLine = 85;
const UInt32 kScreenDepth = 32;
const UInt16 kNoDisplayAlert = 51;
const UInt16 kOpaque = 255;
const UInt16 kPipeOpaque = 256;
const UInt16 kFirstCachedImages = 32;

// The pipe takes 256 as opaque; every other alpha passes as it is.
UInt16 pipeAlpha(UInt16 alpha) { return alpha == kOpaque ? kPipeOpaque : alpha; }

VXRect makeRect(Int32 x, Int32 y, Int32 w, Int32 h) {
  return VXRect{{Int16(x), Int16(y)}, {Int16(w), Int16(h)}};
}
}  // namespace

CVXFGraphics::CVXFGraphics(CVXFObject* parent) : CVXFObject(parent) { setKind(vxfKindGraphics, this); }

CVXFGraphics::~CVXFGraphics() { delete m_pipe; }

CVXFApplication* CVXFGraphics::application() const {
  return static_cast<CVXFApplication*>(findAncestor(vxfKindApplication));
}

CVXFFontManager* CVXFGraphics::fontManager() const {
  CVXFApplication* app = application();
  return app ? app->m_fontManager : nullptr;
}

// --- set-up and teardown ----------------------------------------------------

VXStatus CVXFGraphics::init(VXDisplayMetricsBase* metrics) {
  const VXMetricsProfile* profile = metrics ? metrics->findMatchingProfile() : nullptr;
  if (!profile) {
    if (metrics) metrics->selectProfile(nullptr);
    return vxErrNoVariant;
  }
  metrics->selectProfile(profile);
  m_displayCode = UInt16(profile->id);
  vxSetResourceProfile(m_displayCode);

  Int32 w = 0, h = 0;
  metrics->fitScreenSize(profile, &w, &h);
  VXStatus status = vxSetScreenMode(kScreenDepth, UInt16(w), UInt16(h));
  if (status < 0) return status;
  status = vxSetWindowSize(UInt16(w), UInt16(h));
  if (status < 0) return status;

  delete m_pipe;
  m_pipe = new (std::nothrow) VXOpenGLESGraphicsPipe;
  if (!m_pipe) return reportFailure(kSource, kPipeLine, vxErrNoMemory);

  initDirtyGrid();
  resetClip();

  CVXFApplication* app = application();
  if (!app) return vxErrNoContext;
  m_resources = app->m_resources;
  if (!m_resources) return reportFailure(kSource, kResourcesLine, vxErrNoContext);
  return vxErrNone;
}

VXStatus CVXFGraphics::releaseResources() {
  beforeRelease();
  delete m_pipe;
  m_pipe = nullptr;
  vxGraphicsHook();
  // The core lets every image go; the resource manager's records stay, and
  // its next load of a lost image loads it again.
  vxReleaseAllImages();
  if (m_resources) {
    for (UInt16 i = 0; i < vxBlobSetTableCapacity(); ++i)
      if (VXBlobSet* set = vxBlobSetAt(i)) m_resources->releaseBlobSet(UInt16(set->m_setId));
  }
  vxReleaseAllFonts();
  if (m_resources) {
    for (UInt16 id = 0; id < kFirstCachedImages; ++id) m_resources->findImage(id);
    for (UInt16 i = 0; i < vxBlobSetTableCapacity(); ++i)
      if (VXBlobSet* set = vxBlobSetAt(i)) m_resources->findBlobSet(UInt16(set->m_setId));
  }
  return vxErrNone;
}

// --- queries ----------------------------------------------------------------

Int16 CVXFGraphics::getScreenWidth() const { return vxGetScreenWidth(); }

Int16 CVXFGraphics::getScreenHeight() const { return vxGetScreenHeight(); }

VXBlob* CVXFGraphics::getBlob(UInt16 blobId) const {
  if (blobId >= vxBlobTableCapacity()) return nullptr;
  return vxGetBlob(Int16(blobId));
}

Int16 CVXFGraphics::getBlobWidth(UInt16 blobId) const {
  const VXBlob* blob = getBlob(blobId);
  return blob ? blob->m_width : 0;
}

Int16 CVXFGraphics::getBlobHeight(UInt16 blobId) const {
  const VXBlob* blob = getBlob(blobId);
  return blob ? blob->m_height : 0;
}

Int16 CVXFGraphics::getImageWidth(UInt16 imageId) const {
  const VXImage* image = vxGetImage(imageId, 0);
  return image ? image->m_width : 0;
}

Int16 CVXFGraphics::getImageHeight(UInt16 imageId) const {
  const VXImage* image = vxGetImage(imageId, 0);
  return image ? image->m_height : 0;
}

bool CVXFGraphics::hasImage(UInt16 imageId) const { return vxGetImage(imageId, 0) != nullptr; }

bool CVXFGraphics::isBlobSetLoaded(UInt16 setId) const { return vxFindBlobSet(Int16(setId)) != nullptr; }

UInt16 CVXFGraphics::getFontBaseline(UInt16 fontId) const {
  if (const VXFont* font = vxFindFont(fontId)) return UInt16(font->m_baseline);
  CVXFFontManager* fonts = fontManager();
  return fonts ? fonts->fontHeight(fontId) : 0;
}

UInt16 CVXFGraphics::getFontLineHeight(UInt16 fontId) const {
  if (const VXFont* font = vxFindFont(fontId)) return UInt16(font->m_lineHeight);
  CVXFFontManager* fonts = fontManager();
  return fonts ? fonts->fontHeight(fontId) : 0;
}

UInt16 CVXFGraphics::makeColour565(UInt8 r, UInt8 g, UInt8 b) {
  return UInt16(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// --- resources --------------------------------------------------------------

VXStatus CVXFGraphics::loadBlobSet(UInt16 setId, UInt16 a, UInt16 b) {
  if (!m_resources) return vxErrNoContext;
  return m_resources->loadBlobSet(setId, a, b);
}

VXStatus CVXFGraphics::releaseBlobSet(UInt16 setId) {
  if (m_resources) m_resources->releaseBlobSet(setId);
  return vxErrNone;
}

VXStatus CVXFGraphics::loadImage(UInt16 imageId) {
  if (!m_resources) return vxErrNone;
  vxPrepareImage(imageId);
  return m_resources->loadImage(imageId);
}

VXStatus CVXFGraphics::releaseImage(UInt16 imageId) {
  if (m_resources) m_resources->releaseImage(imageId);
  return vxErrNone;
}

VXStatus CVXFGraphics::prepareImage(UInt16 imageId, UInt16) { return vxPrepareImage(imageId); }

VXStatus CVXFGraphics::reservedResourceOp() {
  if (!m_resources) return vxErrNoContext;
  return m_resources->unsupportedLoad();
}

// --- drawing ----------------------------------------------------------------

VXStatus CVXFGraphics::drawBlob(UInt16 blobId, Int16 x, Int16 y, UInt16 flags, UInt16 alpha) {
  return drawBlob(getBlob(blobId), x, y, flags, alpha);
}

VXStatus CVXFGraphics::drawBlob(const VXBlob* blob, Int16 x, Int16 y, UInt16 flags, UInt16 alpha) {
  if (!blob || !m_pipe) return vxErrNone;
  return m_pipe->drawBlob(blob, x, y, flags, pipeAlpha(alpha));
}

VXStatus CVXFGraphics::drawBlobScaled(UInt16 blobId, Int16 x, Int16 y, Int16 w, Int16 h, UInt16 flags,
                                      UInt16 alpha) {
  return drawBlobScaled(getBlob(blobId), x, y, w, h, flags, alpha);
}

VXStatus CVXFGraphics::drawBlobScaled(const VXBlob* blob, Int16 x, Int16 y, Int16 w, Int16 h, UInt16 flags,
                                      UInt16 alpha) {
  if (!blob || !m_pipe) return vxErrNone;
  return m_pipe->drawBlobScaled(blob, x, y, w, h, flags, pipeAlpha(alpha));
}

// Every image draw by id does nothing for an image that is not loaded and
// reports no failure, as the forms that check the slot themselves do.
bool CVXFGraphics::isImageLoaded(UInt16 imageId) {
  const VXImage* image = vxGetImage(imageId, 0);
  return image && image->m_loaded;
}

VXStatus CVXFGraphics::drawImageRotated(UInt16 imageId, Int16 centreX, Int16 centreY, UInt16 flags, UInt16 alpha,
                                        Int16 angle) {
  if (!m_pipe || !isImageLoaded(imageId)) return vxErrNone;
  return m_pipe->drawImageRotatedById(imageId, centreX, centreY, flags, pipeAlpha(alpha), angle);
}

VXStatus CVXFGraphics::drawImage(UInt16 imageId, float srcX, float srcY, float w, float h, float dstX, float dstY,
                                 UInt16 alpha) {
  return drawImage(vxGetImage(imageId, 0), srcX, srcY, w, h, dstX, dstY, alpha, 0);
}

VXStatus CVXFGraphics::drawImage(const VXImage* image, float srcX, float srcY, float w, float h, float dstX,
                                 float dstY, UInt16 alpha, UInt16 flags) {
  if (!image || !image->m_loaded || !m_pipe) return vxErrNone;
  m_pipe->drawImageRegion(image, srcX, srcY, dstX, dstY, w, h, flags, alpha);
  return m_pipe->flush();
}

VXStatus CVXFGraphics::drawImageRegion(UInt16 imageId, float srcX, float srcY, float w, float h, float dstX,
                                       float dstY, UInt16 alpha) {
  if (!m_pipe || !isImageLoaded(imageId)) return vxErrNone;
  return m_pipe->drawImageRegionById(imageId, srcX, srcY, dstX, dstY, w, h, 0, alpha);
}

VXStatus CVXFGraphics::drawImageRect(UInt16 imageId, const VXRect* src, float dstX, float dstY, UInt16 alpha) {
  if (!m_pipe || !src || !isImageLoaded(imageId)) return vxErrNone;
  return m_pipe->drawImageRectById(imageId, src, dstX, dstY, 0, alpha);
}

VXStatus CVXFGraphics::drawImageRectAt(UInt16 imageId, const VXRect* src, float dstX, float dstY, Int16 alpha) {
  const VXImage* image = vxGetImage(imageId, 0);
  if (!image || !src || !m_pipe) return vxErrNone;
  m_pipe->drawImageRegion(image, src->topLeft.x, src->topLeft.y, dstX, dstY, src->extent.x, src->extent.y, 0,
                          UInt16(alpha));
  return m_pipe->flush();
}

VXStatus CVXFGraphics::drawImageWhole(UInt16 imageId) {
  const VXImage* image = vxGetImage(imageId, 0);
  if (!image || !m_pipe) return vxErrNone;
  m_pipe->drawImageRegion(image, 0, 0, 0, 0, image->m_width, image->m_height, 0, kPipeOpaque);
  return m_pipe->flush();
}

VXStatus CVXFGraphics::drawImageScaled(UInt16 imageId, float srcX, float srcY, float srcW, float srcH, float dstX,
                                       float dstY, float dstW, float dstH, UInt16 alpha) {
  const VXImage* image = vxGetImage(imageId, 0);
  if (!image || !m_pipe) return vxErrNone;
  return m_pipe->drawImageScaled(image, srcX, srcY, srcW, srcH, dstX, dstY, dstW, dstH, 0, alpha);
}

VXStatus CVXFGraphics::fillRect(Int16 x, Int16 y, Int16 w, Int16 h, UInt16 reserved, UInt16 alpha,
                                VXRGBColour colour) {
  if (!m_pipe) return vxErrNone;
  Int32 left = x, top = y, width = w, height = h;
  if (gVXPrimitiveClip.on) {
    const VXRect& c = gVXPrimitiveClip.rect;
    const Int32 clipRight = Int32(c.topLeft.x) + c.extent.x, clipBottom = Int32(c.topLeft.y) + c.extent.y;
    if (left < c.topLeft.x) {
      width -= c.topLeft.x - left;
      left = c.topLeft.x;
    }
    if (top < c.topLeft.y) {
      height -= c.topLeft.y - top;
      top = c.topLeft.y;
    }
    if (left + width > clipRight) width = clipRight - left;
    if (top + height > clipBottom) height = clipBottom - top;
  }
  if (width < 1 || height < 1) return vxErrNone;
  const VXRect r = makeRect(left, top, width, height);
  return m_pipe->fillRect(&colour, &r, reserved, pipeAlpha(alpha));
}

VXStatus CVXFGraphics::fillRect(const VXRect* rect, UInt16 reserved, UInt16 alpha, VXRGBColour colour) {
  if (!rect) return vxErrNone;
  return fillRect(rect->topLeft.x, rect->topLeft.y, rect->extent.x, rect->extent.y, reserved, alpha, colour);
}

VXStatus CVXFGraphics::drawFrame(Int16 x, Int16 y, Int16 w, Int16 h, Int16 thickness, UInt16 alpha,
                                 VXRGBColour colour) {
  if (!m_pipe) return vxErrNone;
  const UInt16 a = pipeAlpha(alpha);
  m_pipe->fillRect(&colour, x, y, thickness, h, 0, a);
  m_pipe->fillRect(&colour, Int16(x + w - thickness), y, thickness, h, 0, a);
  m_pipe->fillRect(&colour, x, y, w, thickness, 0, a);
  m_pipe->fillRect(&colour, x, Int16(y + h - thickness), w, thickness, 0, a);
  return vxErrNone;
}

VXStatus CVXFGraphics::drawFrame(const VXRect* rect, Int16 thickness, UInt16 alpha, VXRGBColour colour) {
  if (!rect) return vxErrNone;
  return drawFrame(rect->topLeft.x, rect->topLeft.y, rect->extent.x, rect->extent.y, thickness, alpha, colour);
}

VXStatus CVXFGraphics::flush() { return m_pipe ? m_pipe->flush() : VXStatus(vxErrNone); }

VXStatus CVXFGraphics::swapBuffers(UInt32) { return vxSwapBuffers(); }

VXStatus CVXFGraphics::unsupportedOp() { return m_pipe ? m_pipe->unsupportedOp() : VXStatus(vxErrNone); }

VXStatus CVXFGraphics::unsupportedRectOp(const VXRect* rect) {
  return m_pipe ? m_pipe->unsupportedRectOp(rect) : VXStatus(vxErrNone);
}

// --- text -------------------------------------------------------------------

void CVXFGraphics::drawTextBlock(const char* text, Int16 x, Int16 y, Int16 boxWidth, Int16 boxHeight, UInt16 align,
                                 UInt16 fontId, UInt16 alpha) {
  if (CVXFFontManager* fonts = fontManager())
    fonts->drawTextInBox(text, x, y, boxWidth, boxHeight, align, fontId, alpha);
}

void CVXFGraphics::drawTextInBox(const char* text, Int16 x, Int16 y, Int16 boxWidth, UInt16 align, UInt16 fontId,
                                 UInt16 alpha) {
  if (CVXFFontManager* fonts = fontManager()) fonts->drawText(text, x, y, boxWidth, align, fontId, alpha);
}

void CVXFGraphics::measureTextWrapped(const char* text, UInt16 fontId, Int16 maxWidth, VXRect* size,
                                      UInt16* longestLine, UInt16* lineCount, UInt16 maxHeight) {
  if (CVXFFontManager* fonts = fontManager())
    fonts->measureWrapped(text, fontId, maxWidth, size, longestLine, lineCount, maxHeight);
}

// --- the clip stack ---------------------------------------------------------

void CVXFGraphics::applyClip(const VXRect& rect) {
  vxSetBlobClipRect(&rect);
  vxSetClipRect(&rect);
}

void CVXFGraphics::pushClipRect(Int16 x, Int16 y, Int16 w, Int16 h) {
  if (m_clipStack.empty()) {
    vxSetBlobClip(x, y, w, h);
    vxSetClip(x, y, w, h);
    m_clipStack.push_back(makeRect(x, y, w, h));
    return;
  }
  // Intersect with the top: the result may be empty (0 or less wide or
  // high), and then nothing is drawn until it is popped.
  const VXRect& top = m_clipStack.back();
  Int32 left = top.topLeft.x, upper = top.topLeft.y, width = top.extent.x, height = top.extent.y;
  if (x > left) {
    width -= x - left;
    left = x;
  }
  if (y > upper) {
    height -= y - upper;
    upper = y;
  }
  if (Int32(x) + w < left + width) width = Int32(x) + w - left;
  if (Int32(y) + h < upper + height) height = Int32(y) + h - upper;
  const VXRect r = makeRect(left, upper, width, height);
  applyClip(r);
  m_clipStack.push_back(r);
}

void CVXFGraphics::pushClipRect(const VXRect* rect) {
  if (rect) pushClipRect(rect->topLeft.x, rect->topLeft.y, rect->extent.x, rect->extent.y);
}

void CVXFGraphics::popClipRect() {
  if (m_clipStack.size() < 2) {
    resetClip();
    return;
  }
  m_clipStack.pop_back();
  applyClip(m_clipStack.back());
}

void CVXFGraphics::setClipRect(Int16 x, Int16 y, Int16 w, Int16 h) {
  m_clipStack.clear();
  pushClipRect(x, y, w, h);
}

void CVXFGraphics::setClipRect(const VXRect* rect) {
  if (rect) setClipRect(rect->topLeft.x, rect->topLeft.y, rect->extent.x, rect->extent.y);
}

void CVXFGraphics::resetClip() {
  vxClearClip();
  vxClipBlobsToTarget();
  m_clipStack.clear();
}

void CVXFGraphics::clearClip() {
  vxClearBlobClip();
  vxClearClip();
  m_clipStack.clear();
}

// --- dirty tracking ---------------------------------------------------------

VXStatus CVXFGraphics::initDirtyGrid() {
  m_dirty.init(UInt16(std::max<Int16>(vxGetScreenWidth(), 0)), UInt16(std::max<Int16>(vxGetScreenHeight(), 0)));
  return vxErrNone;
}

void CVXFGraphics::markRectDirty(const VXRect* rect) {
  if (rect) m_dirty.markRect(rect->topLeft.x, rect->topLeft.y, rect->extent.x, rect->extent.y);
}

bool CVXFGraphics::isRectDirty(const VXRect* rect) const {
  return rect && m_dirty.isRectDirty(rect->topLeft.x, rect->topLeft.y, rect->extent.x, rect->extent.y);
}

VXStatus CVXFGraphics::drawImageDirty(UInt16 imageId) {
  if (m_dirty.whole())
    return drawImageRegion(imageId, 0, 0, getImageWidth(imageId), getImageHeight(imageId), 0, 0, kPipeOpaque);
  for (const VXRect& r : m_dirty.redrawRects()) drawImageRect(imageId, &r, r.topLeft.x, r.topLeft.y, kPipeOpaque);
  return vxErrNone;
}

VXStatus CVXFGraphics::drawImageDirty(const VXImage* image) {
  if (!image || !m_pipe) return vxErrNone;
  if (m_dirty.whole()) {
    m_pipe->drawImageRegion(image, 0, 0, 0, 0, image->m_width, image->m_height, 0, kPipeOpaque);
    return m_pipe->flush();
  }
  for (const VXRect& r : m_dirty.redrawRects()) {
    m_pipe->drawImageRegion(image, r.topLeft.x, r.topLeft.y, r.topLeft.x, r.topLeft.y, r.extent.x, r.extent.y, 0,
                            kPipeOpaque);
    m_pipe->flush();
  }
  return vxErrNone;
}

VXStatus CVXFGraphics::fillDirtyRects(UInt16 rgb565) {
  const VXRGBColour colour = vxfExpandColour565(rgb565);
  if (m_dirty.whole())
    return fillRect(0, 0, Int16(m_dirty.screenWidth()), Int16(m_dirty.screenHeight()), 0, kPipeOpaque, colour);
  for (const VXRect& rect : m_dirty.redrawRects()) fillRect(&rect, 0, kPipeOpaque, colour);
  return vxErrNone;
}

void CVXFGraphics::beginFrame() {
  if (m_pipe) m_pipe->beginFrame();
}

VXStatus CVXFGraphics::presentDirtyRects() {
  const bool mustShow = m_mustShow != 0;
  m_mustShow = 0;
  if (m_dirty.whole()) {
    flush();
    if (m_pipe && !m_pipe->endFrame(mustShow)) return vxErrNone;
    return vxSwapBuffers();
  }
  if (m_pipe) m_pipe->endFrame(true);
  // The core's swap presents the whole frame whatever it is told; a partial
  // present would hand it each rectangle.
  for (size_t i = 0; i < m_dirty.explicitRects().size(); ++i) vxSwapBuffers();
  return vxErrNone;
}

VXStatus CVXFGraphics::selectScreenVariant(Int16 count, const DisplayProfile* table, Int16* chosenCode) {
  Int16 code = 0, index = 0, first = 0, firstAgain = 0;
  if (vxChooseScreenVariant(count, table, &code, &index, &first, &firstAgain) >= 0) {
    if (chosenCode) *chosenCode = code;
    return vxErrNone;
  }
  vxShowAlert(kNoDisplayAlert);
  return vxErrDisplay;
}
