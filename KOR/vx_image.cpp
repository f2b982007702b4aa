/*
 * Keeps a table of picture slots, fills them from packed "vPLN" resources, and picks the screen
 * variant that best suits the native display. A load turns an image id into a slot number, fetches
 * the resource with that same number, parses its header and inflates the pixels into the slot's
 * texture. The slot table is shared by the id-based functions and must be created before they can
 * succeed; without it, ids are refused and the loops over slots do nothing. Pointers from
 * vxGetImage last only until the table is destroyed or rebuilt.
 */
#include "KOR/vx_image.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "KOR/vx_app_config.h"
#include "KOR/vx_byte_reader.h"
#include "KOR/vx_byte_writer.h"
#include "KOR/vx_graphics_resources.h"
#include "KOR/vx_platform.h"

namespace {

const UInt16 kDefaultSlotCount = 32;
const UInt32 kPlaneType = vxFourCC("vPLN");
const UInt8 kKindRefused = 4;
const UInt8 kKindZlib = 8;
const UInt8 kKindZlibToo = 10;
const UInt32 kScreenDepth = 32;

VXImage* sSlots = nullptr;
UInt16 sSlotCount = kDefaultSlotCount;
// The last nonzero configured count. It outlives the table, so a rebuild with 0 configured uses it
// again, until vxResetImageSlotCount restores the default.
UInt16 sConfiguredCount = kDefaultSlotCount;

// The slot number of an image id; -1 when it names no slot.
Int32 slotNumber(UInt16 id) {
  // The keep-off bit is removed before the base is subtracted, so 5, 2005 and 0x4000 | 2005 all
  // name slot 5.
  Int32 n = id & ~kVXImageIdKeepOff;
  if (n >= kVXImageIdBase) n -= kVXImageIdBase;
  if (!sSlots || n >= sSlotCount) return -1;
  return n;
}

// 2048 is a scale of 1.0.
const Int32 kScaleOne = 2048;
// Also the starting upper bound of the variant search, so an entry carrying this code is not
// eligible.
const Int16 kNoCode = 0x7FFF;
const UInt32 kThisPlatform = 0;

}  // namespace

// --- slots -----------------------------------------------------------------

VXStatus VXImage::setup(Int16 width, Int16 height, UInt8 keep) {
  // Negative sides become 0 for the texture, while the slot records the size as given.
  m_texture.setSize(UInt32(std::max<Int16>(width, 0)), UInt32(std::max<Int16>(height, 0)));
  m_texture.create();
  m_width = width;
  m_height = height;
  m_keep = keep;
  // The slot counts as loaded before any pixels arrive, so a loader that fails afterwards has to
  // release it.
  m_loaded = 1;
  return vxErrNone;
}

VXStatus VXImage::beginTarget() { return m_texture.beginRender(); }

VXStatus VXImage::endTarget() { return m_texture.endRender(); }

void VXImage::release() {
  // The recorded size and keep flag remain after the texture is gone.
  m_texture.destroy();
  m_loaded = 0;
}

void VXImage::setSize(Int16 width, Int16 height) {
  // Changes only the recorded picture size; the texture keeps its own.
  m_width = width;
  m_height = height;
}

bool vxParsePlaneHeader(const UInt8* data, UInt32 size, VXPlaneHeader* out) {
  VXByteReader r(data, size);
  // The order and widths of these reads are the format: 2+4+4+2+2+1+1+1+1 bytes make 18. Success
  // is tested once at the end, so out is not to be used after false.
  out->dataOffset = r.u16();
  out->unpackedSize = r.u32();
  out->packedSize = r.u32();
  out->width = r.u16();
  out->height = r.u16();
  out->flags = r.u8();
  out->keepValue = r.u8();
  out->unused = r.u8();
  out->pixelFormat = r.u8();
  return r.ok();
}

std::vector<UInt8> vxWritePlane(UInt16 width, UInt16 height, UInt8 pixelFormat,
                                const std::vector<UInt8>& storagePixels, bool keep) {
  const std::vector<UInt8> packed = vxDeflate(storagePixels);
  VXByteWriter w;
  // The packed pixels follow the header directly, so their offset equals the header size.
  w.u16(UInt16(kVXPlaneHeaderBytes));
  w.u32(UInt32(storagePixels.size()));
  w.u32(UInt32(packed.size()));
  w.u16(width);
  w.u16(height);
  // Gives 8, or 9 with the keep bit; the loader's mask 0x0E turns both back into 8.
  w.u8(UInt8(kKindZlib | (keep ? 1 : 0)));
  w.u8(0);
  w.u8(0);
  w.u8(pixelFormat);
  w.bytes(packed.data(), UInt32(packed.size()));
  return w.take();
}

VXStatus vxLoadImageFromHeader(VXImage* slot, const UInt8* data, UInt32 size, UInt8 keepOff) {
  VXPlaneHeader header;
  if (!data || !vxParsePlaneHeader(data, size, &header)) return vxErrStreamShort;
  // Up to this point a failure leaves the slot untouched; setup below changes it.
  if (header.width > kVXMaxTextureSide || header.height > kVXMaxTextureSide) return vxErrNotSupported;
  slot->setup(Int16(header.width), Int16(header.height), UInt8((header.flags & 1) && !keepOff));
  VXStatus status = vxErrNone;
  // Bit 0 is masked out because it is the keep flag: flags 0x0B give kind 10.
  const UInt8 kind = header.flags & 0x0E;
  if (gVXColourDepth != kScreenDepth || kind == kKindRefused) {
    status = vxErrNotSupported;
  } else if (kind == kKindZlib || kind == kKindZlibToo) {
    // The packed bytes must lie wholly inside the resource.
    if (header.dataOffset > size || header.packedSize > size - header.dataOffset) {
      // The bound is tested by subtraction because offset plus packed size could wrap in 32 bits.
      // With 100 bytes and offset 18, 82 packed bytes fit and 83 do not.
      status = vxErrStreamShort;
    } else {
      status = vxInflateAndUpload(&slot->m_texture, data + header.dataOffset, header.packedSize,
                                  header.unpackedSize, header.pixelFormat);
    }
  } else {
    // No decoder exists for other kinds; a slot without pixels would draw
    // an undefined picture.
    status = vxErrNotSupported;
  }
  // Undoes setup after any failure, so a slot without pixels is not taken for a loaded one.
  if (status < 0) slot->release();
  return status;
}

VXStatus vxLoadImageSlot(VXImage* slot, Int16 slotNumber, UInt8, UInt8 keepOff) {
  // The handle is deleted once the callback returns, so the bytes must be fully used inside it.
  return vxUseGraphicsResource(kPlaneType, UInt16(slotNumber), 0, vxErrFailed,
                               [&](const UInt8* data, UInt32 size) {
                                 return vxLoadImageFromHeader(slot, data, size, keepOff);
                               });
}

VXImage* vxGetImage(UInt16 id, UInt8 any) {
  const Int32 n = slotNumber(id);
  if (n < 0) return nullptr;
  // A nonzero any also returns slots that are not loaded.
  if (!sSlots[n].m_loaded && !any) return nullptr;
  return &sSlots[n];
}

VXStatus vxLoadImage(UInt16 id) {
  const Int32 n = slotNumber(id);
  if (n < 0) return vxErrBadIndex;
  // A loaded slot is left alone, so the keep-off bit has no effect on it.
  if (sSlots[n].m_loaded) return vxErrNone;
  const VXStatus status = vxLoadImageSlot(&sSlots[n], Int16(n), 0, (id & kVXImageIdKeepOff) != 0);
  return status < 0 ? status : VXStatus(vxErrNone);
}

VXStatus vxReleaseImage(UInt16 id) {
  const Int32 n = slotNumber(id);
  if (n < 0 || !sSlots[n].m_loaded) return vxErrBadIndex;
  sSlots[n].release();
  return vxErrNone;
}

VXStatus vxReleaseAllImages() {
  for (UInt16 i = 0; sSlots && i < sSlotCount; ++i) {
    if (sSlots[i].m_loaded) sSlots[i].release();
  }
  return vxErrNone;
}

VXStatus vxPrepareImage(UInt16) { return vxErrNone; }

VXStatus vxLoadAllImages() {
  for (UInt16 i = 0; sSlots && i < sSlotCount; ++i) {
    if (sSlots[i].m_loaded) continue;
    const VXStatus status = vxLoadImage(i);
    // A slot number without a resource is an accepted gap. Any other error stops the loop, and the
    // slots loaded so far stay loaded.
    if (status < 0 && status != vxErrNotFound) return status;
  }
  return vxErrNone;
}

VXStatus vxSetupImage(UInt16 id, Int16 width, Int16 height) {
  const Int32 n = slotNumber(id);
  if (n < 0) return vxErrBadIndex;
  // The slot gets a texture without pixels from a resource, and vxLoadImage will treat it as
  // already loaded until it is released.
  return sSlots[n].setup(width, height, 0);
}

VXStatus vxRestoreImages() {
  for (UInt16 i = 0; sSlots && i < sSlotCount; ++i) {
    if (!sSlots[i].m_loaded || sSlots[i].m_texture.reupload() == vxErrNone) continue;
    // The release has to come first, since vxLoadImage returns at once for a loaded slot. If the
    // resource is missing, the slot simply stays unloaded.
    sSlots[i].release();
    const VXStatus status = vxLoadImage(i);
    if (status < 0 && status != vxErrNotFound) return status;
  }
  return vxErrNone;
}

VXStatus vxCreateImageSlots() {
  // The old table goes first, so a failed allocation leaves no table at all.
  vxDestroyImageSlots();
  if (gVXAppConfig.m_imageSlotCount != 0) sConfiguredCount = gVXAppConfig.m_imageSlotCount;
  sSlots = new (std::nothrow) VXImage[sConfiguredCount];
  if (!sSlots) return vxErrNoMemory;
  sSlotCount = sConfiguredCount;
  return vxErrNone;
}

VXStatus vxDestroyImageSlots() {
  delete[] sSlots;
  sSlots = nullptr;
  return vxErrNone;
}

UInt16 vxImageSlotCount() { return sSlots ? sSlotCount : 0; }

void vxResetImageSlotCount() { sConfiguredCount = kDefaultSlotCount; }

// --- screen variants -------------------------------------------------------

Int16 vxFitClass(Int16 w1, Int16 h1, Int16 w2, Int16 h2) {
  // For a 320x480 display, 320x480 gives 3, 480x320 gives 2, 480x480 gives 1 and 800x600 gives 0.
  // A square that equals the display is caught here as exact.
  if (w2 == w1 && h2 == h1) return 3;
  if (w2 == h1 && h2 == w1) return 2;
  if (w2 == h2 && (w2 == w1 || w2 == h1)) return 1;
  return 0;
}

VXStatus vxChooseScreenVariant(Int16 count, const DisplayProfile* table, Int16* chosenCode, Int16* chosenIndex,
                               Int16* firstIndex, Int16* firstIndexAgain) {
  Int16 localFirst = 0, localAgain = 0;
  // The two first-index outputs may be null; chosenCode and chosenIndex must not be.
  if (!firstIndex) firstIndex = &localFirst;
  if (!firstIndexAgain) firstIndexAgain = &localAgain;
  *chosenCode = *chosenIndex = *firstIndex = *firstIndexAgain = kNoCode;
  const Int32 nativeW = vxGetNativeWidth(), nativeH = vxGetNativeHeight();
  Int16 bestClass = 0;
  Int32 bestDistance = 100 * kScaleOne;
  Int16 lastCode = kNoCode;
  bool anyFits = false;
  for (Int32 i = Int32(count) - 1; i >= 0; --i) {
    const DisplayProfile& p = table[i];
    // Walking from the end, only codes below the last eligible one are considered, so of entries
    // with the same code the later in the table counts.
    if (p.code >= lastCode) continue;
    if (p.platform != 0 && p.platform != kThisPlatform) continue;
    if (p.depth != 32 || p.width == 0 || p.height == 0) continue;
    lastCode = p.code;
    anyFits = true;
    if (*firstIndex == kNoCode) *firstIndex = Int16(i);
    if (*firstIndexAgain == kNoCode) *firstIndexAgain = Int16(i);
    const Int16 fit = vxFitClass(Int16(nativeW), Int16(nativeH), Int16(p.width), Int16(p.height));
    if (bestClass > fit) continue;
    // The smaller ratio is the scale at which both sides fit: 640x960 on a 320x480 display gives
    // 1024, half size, and a distance of 1024.
    const Int32 scale = std::min(nativeH * kScaleOne / p.height, nativeW * kScaleOne / p.width);
    const Int32 distance = std::abs(scale - kScaleOne);
    // Closeness to full size matters only for classes 0 and 1; an exact or rotated fit is taken
    // whatever its distance.
    if (fit < 2 && distance >= bestDistance) {
      bestClass = fit;
      continue;
    }
    bestDistance = distance;
    *chosenCode = p.code;
    *chosenIndex = Int16(i);
    bestClass = fit;
  }
  // With nothing chosen, the status tells eligible entries that were all too far in scale from a
  // table without eligible entries.
  if (*chosenCode == kNoCode) return anyFits ? VXStatus(vxErrStreamShort) : VXStatus(vxErrNoVariant);
  return vxErrNone;
}
