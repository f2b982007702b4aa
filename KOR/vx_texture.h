// VXTexture: the holder of one GL texture (the atlas of a blob set or font,
// the picture of an image slot), with its power-of-two storage size and the
// pixel format code it was uploaded with.
#pragma once

#include <vector>

#include "KOR/vx_types.h"

// Pixel format codes of the picture resources.
enum : UInt8 {
  vxPixelRGBA4444 = 19,
  vxPixelRGBA8888 = 32,
  vxPixelAlpha8 = 9,
  vxPixelRGB888 = 24,
  vxPixelRGB565 = 17,
};

// Bytes one pixel of a format code takes in resource pixel data. Codes
// other than the five are treated as 16-bit RGBA 4-4-4-4 (the only 4-bit
// layout OpenGL ES accepts).
UInt32 vxPixelFormatBytes(UInt8 pixelFormat);

// Bytes of a whole texture image of width x height in a format; 0 when the
// size would not fit in 32 bits.
UInt32 vxTextureImageBytes(UInt32 width, UInt32 height, UInt8 pixelFormat);

// Converts RGBA pixels (4 bytes each, straight alpha) into the layout of a
// pixel format code, as OpenGL ES reads it: 16-bit pixels in the machine's
// order (low byte first here, as on the device), alpha-only takes alpha.
std::vector<UInt8> vxConvertRGBA(const UInt8* rgba, UInt32 pixelCount, UInt8 pixelFormat);

// Places a width x height RGBA picture in the top left of a storage image
// of storageWidth x storageHeight (the rest transparent black) and converts
// it to pixelFormat.
std::vector<UInt8> vxStorageImage(const UInt8* rgba, UInt32 width, UInt32 height, UInt32 storageWidth,
                                  UInt32 storageHeight, UInt8 pixelFormat);

// One zlib stream of bytes, as zlib's compress writes it.
std::vector<UInt8> vxDeflate(const std::vector<UInt8>& bytes);

// The largest storage side accepted from a resource.
const UInt32 kVXMaxTextureSide = 4096;

class VXTexture;

// Inflates the zlib stream of a picture resource (packedSize bytes at
// packed; unpackedSize the bytes its header says it holds) into the
// texture's whole storage image and uploads it. Never reads beyond packed +
// packedSize and never inflates more than the image: 0; -1 for corrupt
// data or no GL name; -10 (vxErrStreamShort) when the data hold less than
// the image; -18 (vxErrNotSupported) for a storage side above 4096.
VXStatus vxInflateAndUpload(VXTexture* texture, const UInt8* packed, UInt32 packedSize, UInt32 unpackedSize,
                            UInt8 pixelFormat);

class VXTexture {
 public:
  VXTexture() = default;
  ~VXTexture();
  VXTexture(const VXTexture&) = delete;
  VXTexture& operator=(const VXTexture&) = delete;

  // The storage size: as given in size mode 0, each side rounded up to a
  // power of two in mode 1.
  void setSize(UInt32 width, UInt32 height);
  // Creates the GL name: 0, or 2 when it already has one.
  VXStatus create();
  // Deletes the GL texture and the pixel copy.
  void destroy();
  // Uploads the whole storage image. size is the number of bytes at pixels;
  // an upload never reads beyond it: 0, -10 (vxErrStreamShort) when pixels
  // hold less than the storage image, -1 without a GL name. A pixelFormat of
  // 0 keeps the stored one.
  VXStatus upload(const void* pixels, UInt32 size, UInt8 pixelFormat);
  // Uploads again from the kept pixel copy: 0, or -5 without one.
  VXStatus reupload();
  void setPixelCopy(UInt8* pixels, UInt32 size);  // takes ownership (new[])
  void freePixelCopy();
  void bind();
  // Render into the texture (image draw targets).
  VXStatus beginRender();
  VXStatus endRender();

  // Whether every texel of [x0, x1) x [y0, y1) of the storage image was
  // uploaded fully opaque (the part outside the storage image is ignored);
  // false for an empty rectangle and for a texture drawn into. The pipe
  // draws opaque pictures without blending.
  bool isRegionOpaque(Int32 x0, Int32 y0, Int32 x1, Int32 y1) const;
  // Set when the pipe turned on linear filtering; an upload clears it.
  mutable UInt8 m_linear = 0;

  UInt32 m_name = 0;
  UInt32 m_storageWidth = 0;
  UInt32 m_storageHeight = 0;
  UInt32 m_sizeMode = 1;
  UInt32 m_format = 0x1907;  // GL_RGB
  UInt32 m_type = 0x1401;    // GL_UNSIGNED_BYTE
  UInt8 m_pixelFormat = 0;
  UInt8 m_allocated = 0;
  UInt8* m_pixelCopy = nullptr;
  UInt32 m_pixelCopySize = 0;

 private:
  void noteOpaqueTexels(const void* pixels);

  // One bit per texel, rows of m_opaqueWords 64-bit words: set where the
  // uploaded texel's alpha is full.
  std::vector<uint64_t> m_opaqueBits;
  UInt32 m_opaqueWords = 0;
};
