/*
 * Moves picture data into GL textures and packs RGBA pictures into the resource formats. On the
 * loading path setSize fixes the storage size, create obtains the name, and vxInflateAndUpload
 * unpacks a stream and hands it to upload, which also records the opaque texels that
 * isRegionOpaque later answers from. These steps need that order, since upload fails without a
 * name and measures the data against the storage size. Where upload, bind and destroy change GL's
 * binding, they flush queued draws first and invalidate the cached render state afterwards.
 */
#include "KOR/vx_texture.h"

#include <GLES/gl.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "KOR/vx_graphics_pipe_opengles.h"
#include "KOR/vx_power_of_two.h"

namespace {

struct GLFormat {
  GLenum format;
  GLenum type;
};

GLFormat glFormatOf(UInt8 pixelFormat) {
  switch (pixelFormat) {
    case vxPixelRGBA8888:
      return {GL_RGBA, GL_UNSIGNED_BYTE};
    case vxPixelAlpha8:
      return {GL_ALPHA, GL_UNSIGNED_BYTE};
    case vxPixelRGB888:
      return {GL_RGB, GL_UNSIGNED_BYTE};
    case vxPixelRGB565:
      return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    default:
      // RGB with 4-4-4-4 does not exist in OpenGL ES; unknown codes get the
      // one 4-bit layout that does.
      return {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
  }
}

}  // namespace

UInt32 vxPixelFormatBytes(UInt8 pixelFormat) {
  switch (pixelFormat) {
    case vxPixelRGBA8888:
      return 4;
    case vxPixelAlpha8:
      return 1;
    case vxPixelRGB888:
      return 3;
    // Two bytes cover 5-6-5 and the 4-4-4-4 layout that glFormatOf also falls back to; the two
    // defaults must agree, or upload's length check would not match what GL reads.
    default:
      return 2;
  }
}

UInt32 vxTextureImageBytes(UInt32 width, UInt32 height, UInt8 pixelFormat) {
  // Widening comes before the multiplication: 40000 x 40000 at 4 bytes is 6400000000, which is
  // seen as too large instead of wrapping to 2105032704.
  const unsigned long long bytes =
      (unsigned long long)width * height * vxPixelFormatBytes(pixelFormat);
  return bytes > 0xFFFFFFFFull ? 0 : UInt32(bytes);
}

VXTexture::~VXTexture() { destroy(); }

void VXTexture::setSize(UInt32 width, UInt32 height) {
  if (m_sizeMode == 0) {
    m_storageWidth = width;
    m_storageHeight = height;
  } else if (m_sizeMode == 1) {
    m_storageWidth = vxNextPowerOfTwo(Int32(width));
    m_storageHeight = vxNextPowerOfTwo(Int32(height));
  }
}

VXStatus VXTexture::create() {
  if (m_name != 0) return 2;
  GLuint name = 0;
  glGenTextures(1, &name);
  m_name = name;
  return vxErrNone;
}

void VXTexture::destroy() {
  if (m_name != 0) {
    // Quads of this texture still waiting in the batch are drawn first;
    // after the delete GL binds texture 0 behind the cache's back.
    vxFlushPendingDraws();
    GLuint name = m_name;
    glDeleteTextures(1, &name);
    m_name = 0;
    vxInvalidateRenderState();
  }
  m_allocated = 0;
  m_linear = 0;
  m_opaqueBits.clear();
  m_opaqueWords = 0;
  freePixelCopy();
}

// Expects m_format and m_type to be set for these pixels already. A storage width of 100 gives two
// words per row, and texel 70 is bit 6 of the second.
void VXTexture::noteOpaqueTexels(const void* pixels) {
  m_opaqueWords = (m_storageWidth + 63) / 64;
  m_opaqueBits.assign(size_t(m_opaqueWords) * m_storageHeight, 0);
  const UInt8* p = static_cast<const UInt8*>(pixels);
  const UInt32 bytes = vxPixelFormatBytes(m_pixelFormat);
  const bool noAlpha = m_format == GL_RGB;
  for (UInt32 y = 0; y < m_storageHeight; ++y) {
    uint64_t* row = &m_opaqueBits[size_t(y) * m_opaqueWords];
    for (UInt32 x = 0; x < m_storageWidth; ++x, p += bytes) {
      bool opaque = noAlpha;
      if (!noAlpha) {
        if (m_format == GL_ALPHA)
          opaque = p[0] == 0xFF;
        else if (m_type == GL_UNSIGNED_BYTE)
          opaque = p[3] == 0xFF;
        else  // 4-4-4-4 in the machine's order: alpha is the low nibble
          opaque = (p[0] & 0x0F) == 0x0F;
      }
      if (opaque) row[x / 64] |= uint64_t(1) << (x % 64);
    }
  }
}

// Compares whole words instead of single texels, masking off the columns outside the region. For
// x0 = 10 and x1 = 70, the first word is tested on bits 10 to 63 and the second on bits 0 to 5, as
// column 69 is the last. When both ends share a word, both masks apply to it.
bool VXTexture::isRegionOpaque(Int32 x0, Int32 y0, Int32 x1, Int32 y1) const {
  if (m_opaqueBits.empty()) return false;
  x0 = std::max<Int32>(x0, 0);
  y0 = std::max<Int32>(y0, 0);
  x1 = std::min<Int32>(x1, Int32(m_storageWidth));
  y1 = std::min<Int32>(y1, Int32(m_storageHeight));
  if (x0 >= x1 || y0 >= y1) return false;
  const UInt32 w0 = UInt32(x0) / 64, w1 = UInt32(x1 - 1) / 64;
  const uint64_t all = ~uint64_t(0);
  const uint64_t firstMask = all << (UInt32(x0) % 64);
  const uint64_t lastMask = all >> (63 - UInt32(x1 - 1) % 64);
  for (Int32 y = y0; y < y1; ++y) {
    const uint64_t* row = &m_opaqueBits[size_t(y) * m_opaqueWords];
    for (UInt32 w = w0; w <= w1; ++w) {
      uint64_t mask = all;
      if (w == w0) mask &= firstMask;
      if (w == w1) mask &= lastMask;
      if ((row[w] & mask) != mask) return false;
    }
  }
  return true;
}

VXStatus VXTexture::upload(const void* pixels, UInt32 size, UInt8 pixelFormat) {
  if (pixelFormat != 0) m_pixelFormat = pixelFormat;
  if (m_name == 0) return vxErrFailed;
  const UInt32 needed = vxTextureImageBytes(m_storageWidth, m_storageHeight, m_pixelFormat);
  if (needed == 0 || pixels == nullptr || size < needed) return vxErrStreamShort;
  // Binding here bypasses the pipe's cache: quads queued under the texture
  // bound now must reach GL before it changes.
  vxFlushPendingDraws();
  const GLFormat gl = glFormatOf(m_pixelFormat);
  m_format = gl.format;
  m_type = gl.type;
  glBindTexture(GL_TEXTURE_2D, m_name);
  glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  // Rows are stored tightly packed; narrow RGB and 16-bit textures would
  // otherwise be read with padding after every row.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GLint(m_format), GLsizei(m_storageWidth), GLsizei(m_storageHeight), 0, m_format,
               m_type, pixels);
  // Marks the storage as filled, which keeps beginRender from replacing the image with empty
  // storage.
  m_allocated = 1;
  m_linear = 0;
  noteOpaqueTexels(pixels);
  vxInvalidateRenderState();
  return vxErrNone;
}

VXStatus VXTexture::reupload() {
  if (m_pixelCopy == nullptr) return vxErrNotFound;
  return upload(m_pixelCopy, m_pixelCopySize, 0);
}

// The old copy is deleted before the new pointer is stored, so pixels must not be the block
// already held.
void VXTexture::setPixelCopy(UInt8* pixels, UInt32 size) {
  freePixelCopy();
  m_pixelCopy = pixels;
  m_pixelCopySize = pixels ? size : 0;
}

void VXTexture::freePixelCopy() {
  delete[] m_pixelCopy;
  m_pixelCopy = nullptr;
  m_pixelCopySize = 0;
}

void VXTexture::bind() {
  vxFlushPendingDraws();
  glBindTexture(GL_TEXTURE_2D, m_name);
  vxInvalidateRenderState();
}

// Pushes the projection and modelview matrices, so each call needs an endRender to pop them.
// Storage is reserved and cleared only when none exists yet; m_allocated is set last because both
// steps test it.
VXStatus VXTexture::beginRender() {
  vxFlushPendingDraws();
  glBindTexture(GL_TEXTURE_2D, m_name);
  if (!m_allocated) {
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(m_format), GLsizei(m_storageWidth), GLsizei(m_storageHeight), 0, m_format,
                 GL_UNSIGNED_BYTE, nullptr);
  }
  // What is drawn into the texture is not known here: none of it counts
  // as opaque.
  m_opaqueBits.clear();
  glEnable(GL_TEXTURE_2D);
  glViewport(0, 0, GLsizei(m_storageWidth), GLsizei(m_storageHeight));
  glBindTexture(GL_TEXTURE_2D, 0);
  if (!m_allocated) {
    glClearColor(0, 0, 0, m_format == GL_RGBA ? 0.0f : 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrthof(0, GLfloat(m_storageWidth), 0, GLfloat(m_storageHeight), -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  m_allocated = 1;
  return vxErrNone;
}

// Pops in the reverse order of the pushes, with the queued draws flushed first because they belong
// under the matrices set by beginRender. Modelview is left as the current mode.
VXStatus VXTexture::endRender() {
  vxFlushPendingDraws();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  return vxErrNone;
}

VXStatus vxInflateAndUpload(VXTexture* texture, const UInt8* packed, UInt32 packedSize, UInt32 unpackedSize,
                            UInt8 pixelFormat) {
  if (texture->m_storageWidth > kVXMaxTextureSide || texture->m_storageHeight > kVXMaxTextureSide)
    return vxErrNotSupported;
  const UInt32 needed = vxTextureImageBytes(texture->m_storageWidth, texture->m_storageHeight,
                                            pixelFormat != 0 ? pixelFormat : texture->m_pixelFormat);
  if (needed == 0 || unpackedSize < needed) return vxErrStreamShort;
  std::unique_ptr<UInt8[]> pixels(new (std::nothrow) UInt8[needed]);
  if (!pixels) return vxErrNoMemory;
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return vxErrFailed;
  stream.next_in = const_cast<Bytef*>(packed);
  stream.avail_in = packedSize;
  stream.next_out = pixels.get();
  // Capping the output at needed keeps inflate inside the buffer however much the stream holds.
  stream.avail_out = needed;
  const int result = inflate(&stream, Z_FINISH);
  const UInt32 produced = UInt32(stream.total_out);
  inflateEnd(&stream);
  // A stream that holds more than the image (a larger unpacked size) fills
  // the buffer and stops there; anything else short of a full image fails.
  if (produced < needed) {
    // A stream that ended properly was just too small; any other result means broken or cut-off
    // data.
    return (result == Z_STREAM_END) ? VXStatus(vxErrStreamShort) : VXStatus(vxErrFailed);
  }
  // With the buffer full, Z_BUF_ERROR and Z_OK can come from zlib running out of room; a data
  // error still rejects the image.
  if (result != Z_STREAM_END && result != Z_BUF_ERROR && result != Z_OK) return vxErrFailed;
  return texture->upload(pixels.get(), needed, pixelFormat);
}

// The formats made of whole bytes leave the switch with continue, skipping the two-byte store
// below it that serves the 16-bit ones.
std::vector<UInt8> vxConvertRGBA(const UInt8* rgba, UInt32 pixelCount, UInt8 pixelFormat) {
  std::vector<UInt8> out;
  out.reserve(size_t(pixelCount) * vxPixelFormatBytes(pixelFormat));
  for (UInt32 i = 0; i < pixelCount; ++i) {
    const UInt8 r = rgba[4 * i], g = rgba[4 * i + 1], b = rgba[4 * i + 2], a = rgba[4 * i + 3];
    UInt16 packed = 0;
    switch (pixelFormat) {
      case vxPixelRGBA8888:
        out.insert(out.end(), {r, g, b, a});
        continue;
      case vxPixelAlpha8:
        out.push_back(a);
        continue;
      case vxPixelRGB888:
        out.insert(out.end(), {r, g, b});
        continue;
      case vxPixelRGB565:
        packed = UInt16(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
        break;
      default:
        // Red 255, green 128, blue 0 and alpha 255 pack to 0xF80F, stored as 0F F8; alpha thus
        // sits in the low nibble of the first byte, where noteOpaqueTexels reads it.
        packed = UInt16(((r >> 4) << 12) | ((g >> 4) << 8) | ((b >> 4) << 4) | (a >> 4));
        break;
    }
    out.push_back(UInt8(packed & 0xFF));
    out.push_back(UInt8(packed >> 8));
  }
  return out;
}

std::vector<UInt8> vxStorageImage(const UInt8* rgba, UInt32 width, UInt32 height, UInt32 storageWidth,
                                  UInt32 storageHeight, UInt8 pixelFormat) {
  std::vector<UInt8> canvas(size_t(storageWidth) * storageHeight * 4, 0);
  for (UInt32 y = 0; y < height && y < storageHeight; ++y) {
    const UInt32 columns = width < storageWidth ? width : storageWidth;
    // Source rows are width pixels apart and canvas rows storageWidth, so each is copied on its
    // own; a picture larger than the storage loses its right and bottom parts.
    memcpy(&canvas[(size_t(y) * storageWidth) * 4], rgba + size_t(y) * width * 4, size_t(columns) * 4);
  }
  return vxConvertRGBA(canvas.data(), storageWidth * storageHeight, pixelFormat);
}

std::vector<UInt8> vxDeflate(const std::vector<UInt8>& bytes) {
  // compressBound gives the worst case; compress then puts the real length into packedSize. An
  // empty result means failure, since even empty input makes a non-empty stream.
  uLongf packedSize = compressBound(uLong(bytes.size()));
  std::vector<UInt8> packed(packedSize);
  if (compress(packed.data(), &packedSize, bytes.data(), uLong(bytes.size())) != Z_OK) return {};
  packed.resize(packedSize);
  return packed;
}
