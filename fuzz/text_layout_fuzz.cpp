// Feeds arbitrary bytes as a text to the UTF-8 steps and to the font
// manager's measuring and line breaking over a glyph font with accented
// letters: every walk ends, every position given back is the start of a
// character inside the text, and nothing past the terminator is read (the
// text is copied into a buffer of exactly its size, for the sanitizer).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "KOR/vx_app_config.h"
#include "KOR/vx_blob.h"
#include "KOR/vx_graphics.h"
#include "KOR/vx_text.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_font_manager.h"
#include "VXF/vxf_graphics.h"

namespace {

const char kOrder[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!$'-,.?:/+()={}@abcdefghijklmnopqrstuvwxyz"
                      "\u00e0\u00e9\u00f8\u00e5\u00e6\u00fc\u00df\u00c6\u00d8\u00c5\u00bf\u201e\u201c\u2013";
const UInt16 kFont = 100;

struct World {
  CVXFApplication app;
  std::vector<std::unique_ptr<VXBlob>> blobs;
  CVXFFontManager* fonts = nullptr;

  World() {
    gVXAppConfig.m_blobTableSize = 1800;
    gVXAppConfig.m_blobSetTableSize = 25;
    vxGraphicsInit();
    app.m_graphics = new CVXFGraphics(&app);
    app.m_graphics->initDirtyGrid();
    // Widths 1 to 7, so that lines break at every kind of place.
    for (UInt16 i = 0; i < 120; ++i) {
      std::unique_ptr<VXBlob> blob(new VXBlob());
      blob->m_valid = 1;
      blob->m_width = Int16(1 + i % 7);
      blob->m_height = 6;
      blob->m_globalId = Int16(kFont + i);
      vxEnterBlob(blob.get());
      blobs.push_back(std::move(blob));
    }
    fonts = new CVXFFontManager(&app);
    app.m_fontManager = fonts;
    fonts->init(kOrder);
  }
};

World& world() {
  static World w;
  return w;
}

bool isStart(const char* text, Int32 pos) { return vxUtf8CharStart(text, UInt32(pos)) == UInt32(pos); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 2000) return 0;
  CVXFFontManager* fonts = world().fonts;
  const Int16 width = Int16(data[0]);
  const UInt8 anywhere = data[1] & 1;
  std::unique_ptr<char[]> text(new char[size - 1]);
  std::memcpy(text.get(), data + 2, size - 2);
  text[size - 2] = 0;
  const char* t = text.get();
  const Int32 length = Int32(std::strlen(t));

  // The steps meet the same character starts going either way.
  std::vector<UInt32> forward;
  for (UInt32 pos = 0; pos < UInt32(length); pos = vxUtf8Next(t, pos)) forward.push_back(pos);
  size_t k = forward.size();
  for (UInt32 pos = UInt32(length); pos > 0;) {
    pos = vxUtf8Previous(t, pos);
    if (k == 0 || forward[--k] != pos) __builtin_trap();
  }
  if (k != 0) __builtin_trap();

  fonts->textWidth(t, kFont, UInt16(data[0]));
  for (UInt32 pos : forward) {
    const Int16 n = fonts->lineLength(t, Int16(pos), width, kFont, anywhere, nullptr);
    if (n > 0 && (Int32(pos) + n > length || !isStart(t, Int32(pos) + n))) __builtin_trap();
    const Int16 fit = fonts->fitFromEnd(t, Int16(pos), width, kFont, anywhere);
    if (fit > Int16(pos) || (fit >= 0 && !isStart(t, Int32(pos) - fit))) __builtin_trap();
  }
  VXRect extent = {};
  UInt16 longest = 0, lines = 0;
  fonts->measureWrapped(t, kFont, width, &extent, &longest, &lines, 0xFFFF);
  if (longest > length) __builtin_trap();
  return 0;
}
