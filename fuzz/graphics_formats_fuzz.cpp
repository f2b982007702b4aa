// Feeds arbitrary bytes to the picture parsers: the first byte picks vPLN,
// vBST or vFN2, the rest is the resource. With no GL context current every
// GL call is a no-op, so what runs is the bounded reading, the inflating and
// (for fonts) measuring and wrapping a text with whatever glyphs were read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "KOR/vx_app_config.h"
#include "KOR/vx_blob_set.h"
#include "KOR/vx_font.h"
#include "KOR/vx_graphics.h"
#include "KOR/vx_image.h"
#include "KOR/vx_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static bool started = false;
  if (!started) {
    vxSetScreenMode(32, 64, 64);
    gVXAppConfig.m_blobTableSize = 1800;
    vxGraphicsInit();
    started = true;
  }
  const UInt8* bytes = data + 1;
  const UInt32 length = UInt32(size - 1);
  switch (data[0] % 3) {
    case 0: {
      VXImage slot;
      vxLoadImageFromHeader(&slot, bytes, length, 0);
      break;
    }
    case 1: {
      VXBlobSet set;
      set.parse(bytes, length);
      for (const VXBlob* blob : set.m_blobs) blob->hitTest(1, 1);
      break;
    }
    default: {
      VXFont font;
      font.parse(bytes, length, 1);
      const std::string text(reinterpret_cast<const char*>(bytes), length < 64 ? length : 64);
      UInt16 w = 0, h = 0, longest = 0, lines = 0;
      VXRect extent;
      font.measureLine(text, &w, &h, 0xFFFF);
      font.findLineBreak(text, 0, 40, 0, &w);
      font.wrapText(text, 40, &extent, &longest, &lines, 200);
      font.alignOffset(text, 100, 1);
      break;
    }
  }
  return 0;
}
