// The process-wide graphics state: the primitive and blob clips, the current
// draw target, the global blob table and the blob-set table. Main thread
// only.
#pragma once

#include "KOR/vx_types.h"

class VXBlob;
class VXBlobSet;
struct VXImage;

// Blob clip modes: off, the current draw target (the start), the rectangle.
enum : UInt32 { vxBlobClipOff = 0, vxBlobClipTarget = 1, vxBlobClipRect = 2 };

struct VXPrimitiveClip {
  UInt8 on;
  VXRect rect;
};

struct VXBlobClip {
  UInt32 mode;
  VXRect rect;
};

extern VXPrimitiveClip gVXPrimitiveClip;
extern VXBlobClip gVXBlobClip;

void vxSetClip(Int16 x, Int16 y, Int16 w, Int16 h);
void vxSetClipRect(const VXRect* rect);
void vxClearClip();
void vxSetBlobClip(Int16 x, Int16 y, Int16 w, Int16 h);
void vxSetBlobClipRect(const VXRect* rect);
void vxClipBlobsToTarget();
void vxClearBlobClip();

// Cut a piece against the blob clip: 0 nothing remains, 1 cut, 2 untouched.
Int16 vxClipBlitRect(const VXImage* target, VXRect* source, Int16* x, Int16* y);
Int16 vxClipBlitRectScaled(const VXImage* target, VXRect* source, float* x, float* y, float* w, float* h);
Int16 vxClipImageBlit(const VXImage* destination, const VXImage* source, Int16* dstX, Int16* dstY, Int16* srcX,
                      Int16* srcY, Int16* w, Int16* h);

VXStatus vxSelectScreenTarget();
VXStatus vxSelectTarget(VXImage* image);
VXStatus vxSelectImageTarget(UInt16 imageId);
VXImage* vxGetDrawTarget();
// The screen's draw-target record (its size is the window size).
VXImage* vxGetScreenTarget();

VXBlob* vxGetBlob(Int16 blobId);
VXBlobSet* vxFindBlobSet(Int16 setId);
VXStatus vxAddBlobSet(VXBlobSet* set);
VXStatus vxRemoveBlobSet(VXBlobSet* set);
Int16 vxFindFreeBlobSlot();
UInt16 vxBlobTableCapacity();
// The set in slot i of the set table, or null.
VXBlobSet* vxBlobSetAt(UInt16 i);
UInt16 vxBlobSetTableCapacity();
// Enters a blob at its global id (ids outside the table are not entered).
void vxEnterBlob(VXBlob* blob);
// Empties the entry of the blob's id only while it still holds this blob,
// so a set never removes the blob of another set that took the id later.
void vxRemoveBlob(const VXBlob* blob);

VXStatus vxGraphicsInit();
VXStatus vxGraphicsShutdown();
VXStatus vxGraphicsStartHook();
VXStatus vxGraphicsStopHook();

// Shuts graphics down when needed and restores the clips and the draw
// target to their values at process start (tests start many times).
void vxResetGraphicsState();

// The screen bounds set by vxSetScreenMode.
Int16 vxGetScreenWidth();
Int16 vxGetScreenHeight();

UInt8 vxCanMinimise();
void vxPlatformToggleHook(UInt8 value);
VXStatus vxDrawString(const char* text, Int16 x, Int16 y, UInt16 align, UInt16 font);
void vxHslToRgb(VXRGBColour* out, float hue, float saturation, float lightness);
VXStatus vxHasString(UInt16 id);
void vxGraphicsIdle();
