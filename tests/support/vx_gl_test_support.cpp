/*
 * Gives each graphics test a 64 by 64 offscreen GL frame, and builds the pictures, blob sets,
 * fonts and PNG files that such tests feed in or compare. SetUp opens the context, installs a
 * resource manager and creates the pipe; a test then draws through the pipe, and readFrame copies
 * the result into m_frame, which pixel only indexes. The builders work on tightly packed RGBA
 * bytes, and those for blob sets and fonts convert them to storage pixels before calling the
 * project's writers.
 */
#include "support/vx_gl_test_support.h"

#include <GLES/gl.h>
#include <png.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "KOR/vx_app_config.h"
#include "KOR/vx_graphics.h"
#include "KOR/vx_image.h"
#include "KOR/vx_platform.h"
#include "KOR/vx_power_of_two.h"
#include "KOR/vx_resource_manager.h"
#include "KOR/vx_texture.h"
#include "platform/vx_gl_context_surfaceless.h"

void VXGLTest::SetUp() {
  // The context comes first because clearFrame below makes GL calls. A failed ASSERT returns from
  // SetUp at once, leaving m_pipe null, which TearDown can still delete.
  ASSERT_EQ(vxGlSurfacelessOpen(kWidth, kHeight), 0) << "no surfaceless EGL context";
  vxResetGraphicsState();
  vxResetAppConfig();
  vxResetPlatformState();
  vxResetPipeDrawCallCount();
  vxSetScreenMode(32, kWidth, kHeight);
  // A manager left by earlier code is dropped, so lookups start from a new one that has only the
  // in-memory source added.
  delete gVXResourceManager;
  gVXResourceManager = new VXResourceManager;
  m_source = new VXTestResourceSource;
  gVXResourceManager->addSource(m_source);
  ASSERT_EQ(vxGraphicsInit(), 0);
  vxSetWindowSize(kWidth, kHeight);
  m_pipe = new VXOpenGLESGraphicsPipe;
  clearFrame();
}

void VXGLTest::TearDown() {
  // The pipe goes while the context is still open; closing the context is the last step.
  delete m_pipe;
  m_pipe = nullptr;
  vxResetGraphicsState();
  delete gVXResourceManager;
  gVXResourceManager = nullptr;
  vxResetPlatformState();
  vxGlSurfacelessClose();
}

void VXGLTest::clearFrame() {
  // Draws the pipe still holds go out before the clear, so they are wiped instead of landing in
  // the next frame.
  if (m_pipe) m_pipe->flush();
  // glClear obeys the colour mask, so alpha writing must be on here for the clear to set alpha to
  // 1.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // With alpha masked off again, drawing leaves it at 1: a half transparent red still reads back
  // with FF as its last byte.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
}

void VXGLTest::readFrame() {
  m_pipe->flush();
  // Four bytes for each pixel, 64 * 64 * 4 = 16384 in all.
  m_frame.assign(size_t(kWidth) * kHeight * 4, 0);
  vxGlSurfacelessReadPixels(kWidth, kHeight, m_frame.data());
}

VXTestRGBA VXGLTest::pixel(int x, int y) const {
  // Needs an earlier readFrame and coordinates inside the frame. Pixel (3, 2) starts at byte (2 *
  // 64 + 3) * 4 = 524.
  const UInt8* p = &m_frame[(size_t(y) * kWidth + size_t(x)) * 4];
  return (UInt32(p[0]) << 24) | (UInt32(p[1]) << 16) | (UInt32(p[2]) << 8) | p[3];
}

std::string VXGLTest::saveFrame(const std::string& name) {
  readFrame();
  const std::string path = vxTestGLFolder("frames") + "/" + name + ".png";
  vxTestWritePNG(path, kWidth, kHeight, m_frame);
  return path;
}

std::vector<UInt8> vxTestSolid(UInt32 w, UInt32 h, VXTestRGBA colour) {
  std::vector<UInt8> rgba(size_t(w) * h * 4);
  for (UInt32 y = 0; y < h; ++y)
    for (UInt32 x = 0; x < w; ++x) vxTestSetPixel(rgba, w, x, y, colour);
  return rgba;
}

void vxTestSetPixel(std::vector<UInt8>& rgba, UInt32 w, UInt32 x, UInt32 y, VXTestRGBA colour) {
  UInt8* p = &rgba[(size_t(y) * w + x) * 4];
  p[0] = UInt8(colour >> 24);
  p[1] = UInt8(colour >> 16);
  p[2] = UInt8(colour >> 8);
  p[3] = UInt8(colour);
}

std::vector<UInt8> vxTestBlobSet(const std::vector<UInt8>& rgba, UInt16 w, UInt16 h, UInt8 pixelFormat,
                                 const std::vector<VXBlobDesc>& blobs) {
  VXBlobSetDesc desc;
  desc.textureWidth = w;
  desc.textureHeight = h;
  desc.pixelFormat = pixelFormat;
  // The description keeps the picture's own size while the storage is laid out at powers of two,
  // so a 48 wide picture is stored 64 wide.
  desc.storagePixels = vxStorageImage(rgba.data(), w, h, vxNextPowerOfTwo(w), vxNextPowerOfTwo(h), pixelFormat);
  desc.blobs = blobs;
  return vxWriteBlobSet(desc);
}

VXBlobDesc vxTestBlob(UInt16 globalId, UInt16 w, UInt16 h, UInt16 tx, UInt16 ty) {
  VXBlobDesc blob;
  blob.globalId = globalId;
  blob.width = w;
  blob.height = h;
  VXBlobRect piece;
  piece.width = w;
  piece.height = h;
  piece.textureX = tx;
  piece.textureY = ty;
  blob.pieces.push_back(piece);
  return blob;
}

std::vector<UInt8> vxTestBlockFont(const std::string& codes, UInt16 w, UInt16 h, VXTestRGBA colour) {
  std::u32string points;
  // Going through UInt8 stops sign extension where char is signed: byte 0xE9 becomes code 233, not
  // 0xFFFFFFE9.
  for (char c : codes) points.push_back(UInt8(c));
  return vxTestBlockFont(points, w, h, colour);
}

std::vector<UInt8> vxTestBlockFont(const std::u32string& codes, UInt16 w, UInt16 h, VXTestRGBA colour) {
  VXFontDesc desc;
  desc.baseline = h;
  desc.lineHeight = UInt16(h + 2);
  // The glyphs stand side by side, so three codes 8 wide need 24 pixels. The product must fit 16
  // bits.
  desc.textureWidth = UInt16(w * codes.size());
  desc.textureHeight = h;
  desc.pixelFormat = vxPixelRGBA8888;
  const std::vector<UInt8> atlas = vxTestSolid(desc.textureWidth, h, colour);
  desc.storagePixels = vxStorageImage(atlas.data(), desc.textureWidth, h, vxNextPowerOfTwo(desc.textureWidth),
                                      vxNextPowerOfTwo(h), desc.pixelFormat);
  for (size_t i = 0; i < codes.size(); ++i) {
    VXGlyphDesc g;
    // Glyph codes are stored in 16 bits, so the characters given must not lie above 0xFFFF.
    g.code = UInt16(codes[i]);
    g.yBearing = Int16(h);
    // The advance counts in 64ths of a pixel: a block 8 wide advances 9 pixels, stored as 576.
    g.advance64 = UInt16((w + 1) * 64);
    g.width = w;
    g.height = h;
    VXBlobRect piece;
    piece.width = w;
    piece.height = h;
    piece.textureX = Int32(w * i);
    g.pieces.push_back(piece);
    desc.glyphs.push_back(g);
  }
  return vxWriteFont(desc);
}

bool vxTestReadPNG(const std::string& path, int* w, int* h, std::vector<UInt8>* rgba) {
  png_image image;
  // libpng's simplified reader needs a zeroed struct with its version set before the first call.
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Choosing the format after the header is read makes libpng convert to 8-bit RGBA, and
  // PNG_IMAGE_SIZE depends on it, so it must precede the sizing.
  image.format = PNG_FORMAT_RGBA;
  rgba->assign(PNG_IMAGE_SIZE(image), 0);
  *w = int(image.width);
  *h = int(image.height);
  return png_image_finish_read(&image, nullptr, rgba->data(), 0, nullptr) != 0;
}

bool vxTestWritePNG(const std::string& path, int w, int h, const std::vector<UInt8>& rgba) {
  FILE* file = fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here, so a failure in the calls below ends in this
  // branch, which frees the structs and closes the file.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) png_write_row(png, &rgba[size_t(y) * size_t(w) * 4]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  fclose(file);
  return true;
}

std::string vxTestGLFolder(const std::string& name) {
  const std::string path = std::string(VX_TEST_TMP_DIR) + "/graphics-" + name;
  // The parent must exist before the subfolder. Results are not checked, because mkdir also fails
  // when the folder is already there.
  mkdir(VX_TEST_TMP_DIR, 0755);
  mkdir(path.c_str(), 0755);
  return path;
}
