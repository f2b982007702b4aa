/*
 * Keeps the drawing state shared by the whole process: a clip for primitives, a clip for blobs,
 * the current draw target, and the tables through which blobs and blob sets are found. The blob
 * clip functions trim a source rectangle and its destination together, so the texels that remain
 * still land on the pixels they were meant for. vxGraphicsInit has to succeed before a blob or set
 * can be entered, because lookups and inserts give up while the tables are null. Sets still in the
 * set table when it is freed are deleted with it, while the blob table only points at blobs.
 */
#include "KOR/vx_graphics.h"

#include <cmath>
#include <new>

#include "KOR/vx_app_config.h"
#include "KOR/vx_blob.h"
#include "KOR/vx_blob_set.h"
#include "KOR/vx_font.h"
#include "KOR/vx_graphics_pipe_opengles.h"
#include "KOR/vx_image.h"
#include "KOR/vx_platform.h"

VXPrimitiveClip gVXPrimitiveClip = {0, {{0, 0}, {0, 0}}};
VXBlobClip gVXBlobClip = {vxBlobClipTarget, {{0, 0}, {0, 0}}};

namespace {

const UInt16 kDefaultBlobTableSize = 64;
const UInt16 kDefaultBlobSetTableSize = 32;

VXImage sScreenTarget;
VXImage sSpareTarget;
// Not owned. While it is null and the blob clip follows the target, the clip area is empty and a
// clipped blob draws nothing.
VXImage* sDrawTarget = nullptr;

VXBlob** sBlobTable = nullptr;
// Both capacities outlive a shutdown; only vxResetGraphicsState puts the defaults back.
UInt16 sBlobCapacity = kDefaultBlobTableSize;
VXBlobSet** sBlobSetTable = nullptr;
UInt16 sBlobSetCapacity = kDefaultBlobSetTableSize;

void clearTargetRecord(VXImage* image) {
  image->m_texture.destroy();
  image->m_loaded = 0;
  image->m_width = 0;
  image->m_height = 0;
  image->m_keep = 0;
}

// Deletes every loaded set (each takes its blobs out of the blob table) and
// both tables.
void freeTables() {
  // The sets go before the blob table, because deleting them still looks up entries in it.
  if (sBlobSetTable) {
    for (UInt16 i = 0; i < sBlobSetCapacity; ++i) {
      delete sBlobSetTable[i];
      sBlobSetTable[i] = nullptr;
    }
    delete[] sBlobSetTable;
    sBlobSetTable = nullptr;
  }
  delete[] sBlobTable;
  sBlobTable = nullptr;
}

// The screen record is skipped because vxSelectScreenTarget never calls beginTarget on it, so
// there is nothing to end.
void endCurrentImageTarget() {
  if (sDrawTarget && sDrawTarget != &sScreenTarget) sDrawTarget->endTarget();
}

struct ClipBounds {
  Int16 left, top, right, bottom;
};

// Right and bottom are exclusive: a rectangle at x 10 with width 100 gives right 110.
ClipBounds blobClipBounds(const VXImage* target) {
  if (gVXBlobClip.mode == vxBlobClipRect) {
    const VXRect& r = gVXBlobClip.rect;
    return {r.topLeft.x, r.topLeft.y, Int16(r.topLeft.x + r.extent.x), Int16(r.topLeft.y + r.extent.y)};
  }
  if (!target) return {0, 0, 0, 0};
  return {0, 0, target->m_width, target->m_height};
}

// One channel of the HSL conversion; t is a fraction of a turn and is wrapped once. With p 0 and q
// 1, t 1/12 lies on the rising edge and gives 0.5, t 1/4 on the plateau gives 1, and t 7/12 on the
// falling edge gives 0.5.
float hueChannel(float p, float q, float t) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (6 * t < 1) return p + (q - p) * 6 * t;
  if (2 * t < 1) return q;
  if (3 * t < 2) return p + (q - p) * (2.0f / 3.0f - t) * 6;
  return p;
}

}  // namespace

// --- clips -----------------------------------------------------------------

void vxSetClip(Int16 x, Int16 y, Int16 w, Int16 h) {
  // Replaces the earlier clip instead of intersecting with it, so nested clips must be combined by
  // the caller.
  gVXPrimitiveClip.on = 1;
  gVXPrimitiveClip.rect = VXRect{{x, y}, {w, h}};
}

void vxSetClipRect(const VXRect* rect) {
  gVXPrimitiveClip.on = 1;
  gVXPrimitiveClip.rect = *rect;
}

void vxClearClip() { gVXPrimitiveClip.on = 0; }

void vxSetBlobClip(Int16 x, Int16 y, Int16 w, Int16 h) {
  gVXBlobClip.mode = vxBlobClipRect;
  gVXBlobClip.rect = VXRect{{x, y}, {w, h}};
}

void vxSetBlobClipRect(const VXRect* rect) {
  gVXBlobClip.mode = vxBlobClipRect;
  gVXBlobClip.rect = *rect;
}

void vxClipBlobsToTarget() { gVXBlobClip.mode = vxBlobClipTarget; }

void vxClearBlobClip() { gVXBlobClip.mode = vxBlobClipOff; }

// Works in whole pixels. With the left bound at 0, a piece at x -3 that is 10 wide and starts at
// texel 5 becomes x 0, width 7, texel 8. On 0 the arguments may already be partly changed, so the
// caller must drop the piece.
Int16 vxClipBlitRect(const VXImage* target, VXRect* source, Int16* x, Int16* y) {
  if (gVXBlobClip.mode == vxBlobClipOff) return 2;
  const ClipBounds b = blobClipBounds(target);
  if (Int16(*x + source->extent.x) < b.left || Int16(*y + source->extent.y) < b.top || *x >= b.right ||
      *y >= b.bottom)
    return 0;
  Int16 result = 2;
  if (*x < b.left) {
    const Int16 d = Int16(b.left - *x);
    source->extent.x = Int16(source->extent.x - d);
    source->topLeft.x = Int16(source->topLeft.x + d);
    *x = b.left;
    result = 1;
  }
  if (Int16(*x + source->extent.x) > b.right) {
    source->extent.x = Int16(b.right - *x);
    result = 1;
  }
  if (*y < b.top) {
    const Int16 d = Int16(b.top - *y);
    source->extent.y = Int16(source->extent.y - d);
    source->topLeft.y = Int16(source->topLeft.y + d);
    *y = b.top;
    result = 1;
  }
  if (Int16(*y + source->extent.y) > b.bottom) {
    source->extent.y = Int16(b.bottom - *y);
    result = 1;
  }
  // Catches pieces that only touch the left or top edge: x -10 with width 10 passes the first test
  // and is cut to width 0 here.
  if (source->extent.x < 1 || source->extent.y < 1) return 0;
  return result;
}

Int16 vxClipBlitRectScaled(const VXImage* target, VXRect* source, float* x, float* y, float* w, float* h) {
  if (gVXBlobClip.mode == vxBlobClipOff) return 2;
  const ClipBounds b = blobClipBounds(target);
  const float left = b.left, top = b.top, right = b.right, bottom = b.bottom;
  if (*x + *w < left || *y + *h < top || *x >= right || *y >= bottom) return 0;
  // Guards the divisions that follow.
  if (*w == 0 || *h == 0) return 0;
  // Source texels per destination pixel, used to turn a cut in pixels into a cut in texels. For 10
  // texels over 20 pixels it is 0.5, so 4 pixels cut at the left move the source by 2 texels and
  // leave 8.
  const float sx = float(source->extent.x) / *w;
  const float sy = float(source->extent.y) / *h;
  Int16 result = 2;
  if (*x < left) {
    const float k = std::trunc(left - *x);
    *x = left;
    *w -= k;
    source->topLeft.x = Int16(std::trunc(source->topLeft.x + k * sx));
    source->extent.x = Int16(std::trunc(source->extent.x - k * sx));
    result = 1;
  }
  if (right < *x + *w) {
    *w = right - *x;
    source->extent.x = Int16(std::trunc((right - *x) * sx));
    result = 1;
  }
  if (*y < top) {
    const float k = std::trunc(top - *y);
    *y = top;
    *h -= k;
    source->topLeft.y = Int16(std::trunc(source->topLeft.y + k * sy));
    source->extent.y = Int16(std::trunc(source->extent.y - k * sy));
    result = 1;
  }
  if (bottom < *y + *h) {
    *h = bottom - *y;
    source->extent.y = Int16(std::trunc((bottom - *y) * sy));
    result = 1;
  }
  if (*w <= 0 || *h <= 0 || source->extent.x <= 0 || source->extent.y <= 0) return 0;
  return result;
}

// Clips against the bounds of both images and ignores the global clips. The source side comes
// first, so the destination side starts from a source position that is no longer negative.
Int16 vxClipImageBlit(const VXImage* destination, const VXImage* source, Int16* dstX, Int16* dstY, Int16* srcX,
                      Int16* srcY, Int16* w, Int16* h) {
  const Int16 dw = destination->m_width, dh = destination->m_height;
  const Int16 sw = source->m_width, sh = source->m_height;
  if (*srcX >= sw || *srcY >= sh || *srcX + *w <= 0 || *srcY + *h <= 0) return 0;
  if (*dstX >= dw || *dstY >= dh || *dstX + *w <= 0 || *dstY + *h <= 0) return 0;
  Int16 result = 2;
  // A source that starts before the image moves the destination by the same amount: srcX -3, dstX
  // 5 and w 10 become 0, 8 and 7.
  if (*srcX < 0) {
    *dstX = Int16(*dstX - *srcX);
    *w = Int16(*w + *srcX);
    *srcX = 0;
    result = 1;
  }
  if (*srcY < 0) {
    *dstY = Int16(*dstY - *srcY);
    *h = Int16(*h + *srcY);
    *srcY = 0;
    result = 1;
  }
  if (*srcX + *w >= sw) {
    *w = Int16(sw - *srcX);
    result = 1;
  }
  if (*srcY + *h >= sh) {
    *h = Int16(sh - *srcY);
    result = 1;
  }
  if (*dstX < 0) {
    *srcX = Int16(*srcX - *dstX);
    *w = Int16(*w + *dstX);
    *dstX = 0;
    result = 1;
  }
  if (*dstY < 0) {
    *srcY = Int16(*srcY - *dstY);
    *h = Int16(*h + *dstY);
    *dstY = 0;
    result = 1;
  }
  if (*dstX + *w >= dw) {
    *w = Int16(dw - *dstX);
    result = 1;
  }
  if (*dstY + *h >= dh) {
    *h = Int16(dh - *dstY);
    result = 1;
  }
  return result;
}

// --- draw targets ----------------------------------------------------------

VXStatus vxSelectScreenTarget() {
  endCurrentImageTarget();
  // The size is copied at each selection, so a new window size reaches this record only when the
  // screen is selected again.
  sScreenTarget.m_width = Int16(gVXScreenTargetWidth);
  sScreenTarget.m_height = Int16(gVXScreenTargetHeight);
  sDrawTarget = &sScreenTarget;
  return vxErrNone;
}

VXStatus vxSelectTarget(VXImage* image) {
  // Tested before the current target is ended, so a failed selection leaves the old target in use.
  if (!image) return vxErrBadIndex;
  endCurrentImageTarget();
  sDrawTarget = image;
  image->beginTarget();
  // Drawing now goes elsewhere, so the pipe must issue its whole state again and may not treat a
  // recorded frame as unchanged.
  vxInvalidateRenderState();
  return vxErrNone;
}

VXStatus vxSelectImageTarget(UInt16 imageId) { return vxSelectTarget(vxGetImage(imageId, 0)); }

VXImage* vxGetDrawTarget() { return sDrawTarget; }

VXImage* vxGetScreenTarget() { return &sScreenTarget; }

// --- tables ----------------------------------------------------------------

VXBlob* vxGetBlob(Int16 blobId) {
  if (!sBlobTable || blobId < 0 || blobId >= sBlobCapacity) return nullptr;
  return sBlobTable[blobId];
}

VXBlobSet* vxFindBlobSet(Int16 setId) {
  if (!sBlobSetTable || sBlobSetCapacity == 0) return nullptr;
  for (UInt16 i = 0; i < sBlobSetCapacity; ++i) {
    if (sBlobSetTable[i] && sBlobSetTable[i]->m_setId == setId) return sBlobSetTable[i];
  }
  return nullptr;
}

VXStatus vxAddBlobSet(VXBlobSet* set) {
  if (!sBlobSetTable || sBlobSetCapacity == 0) return vxErrFull;
  // Takes the first empty slot and does not look for a set that is already entered.
  for (UInt16 i = 0; i < sBlobSetCapacity; ++i) {
    if (!sBlobSetTable[i]) {
      sBlobSetTable[i] = set;
      return vxErrNone;
    }
  }
  return vxErrFull;
}

VXStatus vxRemoveBlobSet(VXBlobSet* set) {
  if (!sBlobSetTable || sBlobSetCapacity == 0) return vxErrFull;
  for (UInt16 i = 0; i < sBlobSetCapacity; ++i) {
    if (sBlobSetTable[i] == set) {
      // Only the slot is emptied; the set itself is not deleted, so the caller keeps
      // responsibility for it.
      sBlobSetTable[i] = nullptr;
      return vxErrNone;
    }
  }
  return vxErrFull;
}

Int16 vxFindFreeBlobSlot() {
  if (!sBlobTable || sBlobCapacity == 0) return -1;
  // Stops at 0x7FFF because blob ids are signed 16-bit. The slot is not reserved: a second call
  // before vxEnterBlob returns the same one.
  for (UInt16 i = 0; i < sBlobCapacity && i <= 0x7FFF; ++i) {
    if (!sBlobTable[i] || !sBlobTable[i]->m_valid) return Int16(i);
  }
  return -1;
}

UInt16 vxBlobTableCapacity() { return sBlobCapacity; }

VXBlobSet* vxBlobSetAt(UInt16 i) { return (sBlobSetTable && i < sBlobSetCapacity) ? sBlobSetTable[i] : nullptr; }

UInt16 vxBlobSetTableCapacity() { return sBlobSetCapacity; }

void vxEnterBlob(VXBlob* blob) {
  if (!sBlobTable || blob->m_globalId < 0 || blob->m_globalId >= sBlobCapacity) return;
  // Overwrites whatever held the id before, without deleting it.
  sBlobTable[blob->m_globalId] = blob;
}

void vxRemoveBlob(const VXBlob* blob) {
  if (!sBlobTable || blob->m_globalId < 0 || blob->m_globalId >= sBlobCapacity) return;
  if (sBlobTable[blob->m_globalId] == blob) sBlobTable[blob->m_globalId] = nullptr;
}

// --- start and end ---------------------------------------------------------

VXStatus vxGraphicsInit() {
  vxCreateImageSlots();
  clearTargetRecord(&sScreenTarget);
  clearTargetRecord(&sSpareTarget);
  // A second start without a shutdown between must not leak the first
  // tables or leave blobs pointing into them.
  freeTables();
  // A configured 0 keeps the present capacity. The capacities may change only after freeTables,
  // which uses the old one to walk the set table.
  if (gVXAppConfig.m_blobTableSize != 0) sBlobCapacity = gVXAppConfig.m_blobTableSize;
  if (gVXAppConfig.m_blobSetTableSize != 0) sBlobSetCapacity = gVXAppConfig.m_blobSetTableSize;
  // The trailing parentheses zero the entries, and the rest of the code reads null as an empty
  // slot.
  sBlobTable = new (std::nothrow) VXBlob*[sBlobCapacity]();
  sBlobSetTable = sBlobTable ? new (std::nothrow) VXBlobSet*[sBlobSetCapacity]() : nullptr;
  if (!sBlobTable || !sBlobSetTable) {
    // In this branch the set table is null already, so only the blob table can need freeing.
    delete[] sBlobTable;
    sBlobTable = nullptr;
    return vxErrFailed;
  }
  vxReleaseAllFonts();
  return vxErrNone;
}

VXStatus vxGraphicsShutdown() {
  freeTables();
  vxDestroyImageSlots();
  vxGraphicsHook();
  vxReleaseAllFonts();
  return vxErrNone;
}

VXStatus vxGraphicsStartHook() { return vxErrNone; }

VXStatus vxGraphicsStopHook() { return vxErrNone; }

void vxResetGraphicsState() {
  vxGraphicsShutdown();
  sBlobCapacity = kDefaultBlobTableSize;
  sBlobSetCapacity = kDefaultBlobSetTableSize;
  vxResetImageSlotCount();
  gVXPrimitiveClip = VXPrimitiveClip{0, {{0, 0}, {0, 0}}};
  gVXBlobClip = VXBlobClip{vxBlobClipTarget, {{0, 0}, {0, 0}}};
  clearTargetRecord(&sScreenTarget);
  clearTargetRecord(&sSpareTarget);
  // Cleared so that the next selection does not call endTarget on an image from before the reset.
  sDrawTarget = nullptr;
  vxInvalidateRenderState();
}

// --- beside the graphics state ---------------------------------------------

Int16 vxGetScreenWidth() { return vxGetScreenBounds()->extent.x; }

Int16 vxGetScreenHeight() { return vxGetScreenBounds()->extent.y; }

UInt8 vxCanMinimise() { return 1; }

void vxPlatformToggleHook(UInt8) {}

VXStatus vxDrawString(const char*, Int16, Int16, UInt16, UInt16) { return vxErrNone; }

// Hue is a fraction of a turn, saturation and lightness run from 0 to 1. Hue 0, saturation 1,
// lightness 0.5 gives q 1 and p 0, hence 255, 0, 0. Without saturation the hue has no effect and
// the result is grey.
void vxHslToRgb(VXRGBColour* out, float hue, float saturation, float lightness) {
  if (saturation == 0) {
    const UInt8 grey = UInt8(std::trunc(lightness * 255));
    out->r = out->g = out->b = grey;
    return;
  }
  const float q = lightness < 0.5f ? lightness * (1 + saturation) : lightness + saturation - lightness * saturation;
  const float p = 2 * lightness - q;
  out->r = UInt8(std::trunc(hueChannel(p, q, hue + 1.0f / 3.0f) * 255));
  out->g = UInt8(std::trunc(hueChannel(p, q, hue) * 255));
  out->b = UInt8(std::trunc(hueChannel(p, q, hue - 1.0f / 3.0f) * 255));
}

void vxGraphicsIdle() {}
