// Pixel tests of the graphics core: a surfaceless GL context with the game's
// projection, graphics started at colour depth 32, a pipe, a resource
// manager with an in-memory source for the pictures, and helpers to read
// what was drawn.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOR/vx_blob_set.h"
#include "KOR/vx_font.h"
#include "KOR/vx_graphics_pipe_opengles.h"
#include "support/vx_test_resource_source.h"

// RGBA of one pixel, 0xRRGGBBAA.
typedef UInt32 VXTestRGBA;

class VXGLTest : public ::testing::Test {
 protected:
  static const int kWidth = 64;
  static const int kHeight = 64;

  void SetUp() override;
  void TearDown() override;

  // Clears to opaque black (the alpha channel too).
  void clearFrame();
  // Flushes the pipe and reads the frame.
  void readFrame();
  VXTestRGBA pixel(int x, int y) const;
  // Flushes, reads and writes the frame as PNG under the scratch folder.
  std::string saveFrame(const std::string& name);

  VXOpenGLESGraphicsPipe* m_pipe = nullptr;
  VXTestResourceSource* m_source = nullptr;  // owned by the manager
  std::vector<UInt8> m_frame;                // rows from the top down
};

// A w x h RGBA picture of one colour.
std::vector<UInt8> vxTestSolid(UInt32 w, UInt32 h, VXTestRGBA colour);
// Sets one pixel of an RGBA picture of width w.
void vxTestSetPixel(std::vector<UInt8>& rgba, UInt32 w, UInt32 x, UInt32 y, VXTestRGBA colour);

// A blob set whose atlas is the given RGBA picture (w x h, rounded up to
// powers of two) with the blobs given.
std::vector<UInt8> vxTestBlobSet(const std::vector<UInt8>& rgba, UInt16 w, UInt16 h, UInt8 pixelFormat,
                                 const std::vector<VXBlobDesc>& blobs);
// A blob of one piece covering the whole box, cut from (tx, ty).
VXBlobDesc vxTestBlob(UInt16 globalId, UInt16 w, UInt16 h, UInt16 tx, UInt16 ty);

// A monospaced test font: glyphs of the given codes, each a w x h block of
// one colour in an atlas row, advance w + 1, bearings 0, baseline h.
std::vector<UInt8> vxTestBlockFont(const std::string& codes, UInt16 w, UInt16 h, VXTestRGBA colour);
// The same for characters beyond one byte.
std::vector<UInt8> vxTestBlockFont(const std::u32string& codes, UInt16 w, UInt16 h, VXTestRGBA colour);

// Reads a PNG as RGBA; false when it cannot be read.
bool vxTestReadPNG(const std::string& path, int* w, int* h, std::vector<UInt8>* rgba);
bool vxTestWritePNG(const std::string& path, int w, int h, const std::vector<UInt8>& rgba);
std::string vxTestGLFolder(const std::string& name);
