// Image slots (VXImage): the pictures of "vPLN" resources addressed by image
// id, the choice of a screen variant, and the hand-over of the display
// profile to the resource manager.
#pragma once

#include <vector>

#include "KOR/vx_texture.h"
#include "KOR/vx_types.h"

struct VXImage {
  UInt8 m_loaded = 0;
  Int16 m_width = 0;
  Int16 m_height = 0;
  VXTexture m_texture;
  UInt8 m_keep = 0;

  // Sizes the texture (rounded up to powers of two), creates its GL name,
  // stores the picture's size and marks the slot loaded; 0.
  VXStatus setup(Int16 width, Int16 height, UInt8 keep);
  VXStatus beginTarget();
  VXStatus endTarget();
  // Deletes the texture and marks the slot not loaded.
  void release();
  void setSize(Int16 width, Int16 height);
};

// The 18-byte header of a vPLN resource.
struct VXPlaneHeader {
  UInt16 dataOffset;
  UInt32 unpackedSize;
  UInt32 packedSize;
  UInt16 width;
  UInt16 height;
  UInt8 flags;  // bit 0 keep; flags & 0x0E the storage kind
  UInt8 keepValue;
  UInt8 unused;
  UInt8 pixelFormat;
};

const UInt32 kVXPlaneHeaderBytes = 18;
const UInt16 kVXImageIdKeepOff = 0x4000;
const UInt16 kVXImageIdBase = 2000;

// One screen variant of the game's table.
struct DisplayProfile {
  Int16 code;
  UInt16 depth;
  UInt16 width;
  UInt16 height;
  UInt32 platform;  // 0 fits any platform
  UInt8 reserved[16];
};

// A vPLN resource of a width x height picture: storagePixels is the whole
// power-of-two storage image in the format's layout; storage kind 8 (one
// zlib stream) and the keep flag as given.
std::vector<UInt8> vxWritePlane(UInt16 width, UInt16 height, UInt8 pixelFormat,
                                const std::vector<UInt8>& storagePixels, bool keep);

VXImage* vxGetImage(UInt16 id, UInt8 any);
VXStatus vxLoadImage(UInt16 id);
VXStatus vxReleaseImage(UInt16 id);
VXStatus vxReleaseAllImages();
VXStatus vxPrepareImage(UInt16 id);
VXStatus vxLoadAllImages();
VXStatus vxSetupImage(UInt16 id, Int16 width, Int16 height);
VXStatus vxRestoreImages();
// The vPLN load through the resource manager.
VXStatus vxLoadImageSlot(VXImage* slot, Int16 slotNumber, UInt8 reserved, UInt8 keepOff);
// The vPLN load from a resource already in memory (size bytes): 0; -1 for
// corrupt pixel data; -10 when an offset or size reaches past the end;
// -18 for a colour depth other than 32 or a storage kind without decoder.
VXStatus vxLoadImageFromHeader(VXImage* slot, const UInt8* data, UInt32 size, UInt8 keepOff);
// False when fewer than 18 bytes.
bool vxParsePlaneHeader(const UInt8* data, UInt32 size, VXPlaneHeader* out);
VXStatus vxCreateImageSlots();
VXStatus vxDestroyImageSlots();
// Slots in the table (0 when there is none).
UInt16 vxImageSlotCount();
// Forgets a configured slot count (tests start many times).
void vxResetImageSlotCount();

VXStatus vxChooseScreenVariant(Int16 count, const DisplayProfile* table, Int16* chosenCode, Int16* chosenIndex,
                               Int16* firstIndex, Int16* firstIndexAgain);
// 3 exact fit, 2 rotated fit, 1 square with a matching side, else 0.
Int16 vxFitClass(Int16 w1, Int16 h1, Int16 w2, Int16 h2);
VXStatus vxSetResourceProfile(UInt16 profile);
bool vxHasResourceProfile(Int16 profile);
