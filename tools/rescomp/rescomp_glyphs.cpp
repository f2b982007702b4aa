// rescomp glyphs TTF SIZE ORDER.txt OUTDIR [--outline W] [--shadow D]:
// renders the characters of a glyph order, one PNG each (OUTDIR/0.png for
// the first character, 1.png for the next, ...), for a glyph font the game
// draws from blobs F + i, and writes OUTDIR/metrics.bin, the font's glyph
// metrics resource (vGLM): where each picture lies from the pen, how far the
// pen advances, the space's advance and the kerning pairs. Every picture has
// the same height (the run's own ink from its highest to its lowest glyph,
// plus the outline and shadow), so the font's height is that of any glyph;
// each is as wide as the character's ink with its outline and shadow, which
// may reach into the neighbour's advance, so that words are set with the
// typeface's own advances and read as words. The glyphs are white with a
// dark outline and a soft shadow below right (the light comes from the top
// left), and read over any sky.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include <hb-ft.h>
#include <hb.h>
#include <png.h>
#include <utf8.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "rescomp.h"

namespace {

const char kUsage[] = "glyphs TTF SIZE ORDER.txt OUTDIR [--outline W] [--shadow D]";

// The colours of every glyph, from the shared palette: TEXT, TEXT_SHADOW and
// the slightly cooler foot of the fill (TEXT_DIM lightened).
const UInt8 kFillTop[3] = {0xff, 0xff, 0xff};
const UInt8 kFillFoot[3] = {0xdc, 0xe0, 0xff};
const UInt8 kOutline[3] = {0x10, 0x12, 0x3a};
const float kShadowAlpha = 0.55f;

int usage() {
  std::fprintf(stderr, "usage: rescomp %s\n", kUsage);
  return 2;
}

bool parseLong(const char* text, long min, long max, long& out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  if (errno || *end || v < min || v > max) return false;
  out = v;
  return true;
}

bool parseDouble(const char* text, double min, double max, double& out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text, &end);
  if (errno || *end || !(v >= min && v <= max)) return false;
  out = v;
  return true;
}

// One coverage bitmap (0..255) with its position: left and top are the
// pixel offsets from the pen on the baseline, top upward.
struct Coverage {
  int left = 0, top = 0, width = 0, rows = 0;
  std::vector<UInt8> alpha;
  UInt8 at(int x, int y) const {  // x, y relative to the bitmap's top left
    if (x < 0 || y < 0 || x >= width || y >= rows) return 0;
    return alpha[size_t(y) * size_t(width) + size_t(x)];
  }
};

// The character's shape rendered from its outline; with a stroker, the
// outline grown by the stroke (the glyph and its border together).
bool renderShape(FT_Library library, FT_Face face, FT_UInt index, FT_Stroker stroker, Coverage& out) {
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return false;
  FT_Glyph glyph = nullptr;
  if (FT_Get_Glyph(face->glyph, &glyph) != 0) return false;
  bool ok = true;
  if (stroker && glyph->format == FT_GLYPH_FORMAT_OUTLINE) ok = FT_Glyph_StrokeBorder(&glyph, stroker, 0, 1) == 0;
  if (ok) ok = FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0;
  if (ok) {
    const FT_BitmapGlyph bitmap = reinterpret_cast<FT_BitmapGlyph>(glyph);
    out.left = bitmap->left;
    out.top = bitmap->top;
    out.width = int(bitmap->bitmap.width);
    out.rows = int(bitmap->bitmap.rows);
    out.alpha.assign(size_t(out.width) * size_t(out.rows), 0);
    for (int y = 0; y < out.rows; ++y)
      std::memcpy(&out.alpha[size_t(y) * size_t(out.width)], bitmap->bitmap.buffer + y * bitmap->bitmap.pitch,
                  size_t(out.width));
  }
  (void)library;
  FT_Done_Glyph(glyph);
  return ok;
}

struct Glyph {
  char32_t code = 0;
  FT_UInt index = 0;
  long advance = 0;  // whole pixels
  Coverage fill, border;
};

void putU16(std::vector<UInt8>& out, long v) {
  out.push_back(UInt8((UInt32(v) >> 8) & 0xFF));
  out.push_back(UInt8(UInt32(v) & 0xFF));
}

// The typeface's kerning between two characters in whole pixels, as
// HarfBuzz sets the pair with the font's own positioning rules (its GPOS
// kerning or its old kerning table); 0 where shaping turns the pair into
// anything other than its two glyphs.
long kerningOf(hb_font_t* font, hb_buffer_t* buffer, const Glyph& a, const Glyph& b) {
  hb_buffer_clear_contents(buffer);
  const uint32_t text[2] = {uint32_t(a.code), uint32_t(b.code)};
  hb_buffer_add_utf32(buffer, text, 2, 0, 2);
  hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(font, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, nullptr);
  if (count != 2 || info[0].codepoint != a.index || info[1].codepoint != b.index) return 0;
  const hb_position_t plain = hb_font_get_glyph_h_advance(font, a.index);
  return std::lround(double(pos[0].x_advance - plain) / 64.0);
}

// Straight-alpha "over" of one colour with coverage a (0..1) onto p.
void over(UInt8* p, const UInt8 rgb[3], float a) {
  if (a <= 0) return;
  const float da = p[3] / 255.0f;
  const float oa = a + da * (1 - a);
  for (int c = 0; c < 3; ++c) {
    const float mixed = (rgb[c] * a + p[c] * da * (1 - a)) / oa;
    p[c] = UInt8(std::lround(std::min(255.0f, mixed)));
  }
  p[3] = UInt8(std::lround(oa * 255));
}

// A 3x3 box blur of a coverage plane, for the soft shadow.
std::vector<float> blurred(const std::vector<float>& plane, int w, int h) {
  std::vector<float> out(plane.size(), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float sum = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int sx = x + dx, sy = y + dy;
          if (sx >= 0 && sy >= 0 && sx < w && sy < h) sum += plane[size_t(sy) * size_t(w) + size_t(sx)];
        }
      out[size_t(y) * size_t(w) + size_t(x)] = sum / 9;
    }
  return out;
}

bool writePNG(const std::string& path, int w, int h, const std::vector<UInt8>& rgba) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(w);
  image.height = png_uint_32(h);
  image.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

// Draws one glyph into a picture of width w and height h whose baseline is
// at y = baseline and whose pen starts at x = penX.
std::vector<UInt8> compose(const Glyph& g, int w, int h, int penX, int baseline, int shadow) {
  std::vector<UInt8> rgba(size_t(w) * size_t(h) * 4, 0);
  // The shadow is the bordered shape, moved down right and softened.
  std::vector<float> shade(size_t(w) * size_t(h), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int bx = x - shadow - (penX + g.border.left), by = y - shadow - (baseline - g.border.top);
      shade[size_t(y) * size_t(w) + size_t(x)] = g.border.at(bx, by) / 255.0f;
    }
  if (shadow > 0) shade = blurred(shade, w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      UInt8* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
      over(p, kOutline, shade[size_t(y) * size_t(w) + size_t(x)] * kShadowAlpha);
      over(p, kOutline, g.border.at(x - (penX + g.border.left), y - (baseline - g.border.top)) / 255.0f);
      // The fill fades from white at the top of the line to a cool tint at
      // its foot, a touch of the light from above.
      const float t = h > 1 ? float(y) / float(h - 1) : 0;
      UInt8 fill[3];
      for (int c = 0; c < 3; ++c) fill[c] = UInt8(std::lround(kFillTop[c] + (kFillFoot[c] - kFillTop[c]) * t));
      over(p, fill, g.fill.at(x - (penX + g.fill.left), y - (baseline - g.fill.top)) / 255.0f);
    }
  return rgba;
}

int glyphs(int argc, char** argv) {
  if (argc < 4) return usage();
  long size = 0, shadow = 2;
  double outline = 2;
  if (!parseLong(argv[1], 4, 256, size)) return usage();
  for (int i = 4; i < argc; i += 2) {
    if (i + 1 >= argc) return usage();
    const std::string option = argv[i];
    if (option == "--outline") {
      if (!parseDouble(argv[i + 1], 0, 16, outline)) return usage();
    } else if (option != "--shadow" || !parseLong(argv[i + 1], 0, 16, shadow)) {
      return usage();
    }
  }
  std::vector<UInt8> orderBytes;
  if (!rcReadFile(argv[2], orderBytes)) {
    std::fprintf(stderr, "rescomp glyphs: cannot read %s\n", argv[2]);
    return 1;
  }
  std::string orderText(orderBytes.begin(), orderBytes.end());
  while (!orderText.empty() && (orderText.back() == '\n' || orderText.back() == '\r')) orderText.pop_back();
  if (orderText.empty() || !utf8::is_valid(orderText.begin(), orderText.end())) {
    std::fprintf(stderr, "rescomp glyphs: %s is not one line of UTF-8 characters\n", argv[2]);
    return 1;
  }
  std::u32string order;
  utf8::utf8to32(orderText.begin(), orderText.end(), std::back_inserter(order));

  FT_Library library = nullptr;
  FT_Face face = nullptr;
  FT_Stroker stroker = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    std::fprintf(stderr, "rescomp glyphs: FreeType does not start\n");
    return 1;
  }
  int status = 0;
  if (FT_New_Face(library, argv[0], 0, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, FT_UInt(size)) != 0) {
    std::fprintf(stderr, "rescomp glyphs: cannot open the font %s\n", argv[0]);
    status = 1;
  } else if (FT_Stroker_New(library, &stroker) != 0) {
    std::fprintf(stderr, "rescomp glyphs: no stroker\n");
    status = 1;
  }
  std::vector<Glyph> run;
  if (status == 0) {
    FT_Stroker_Set(stroker, FT_Fixed(std::lround(outline * 64)), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    for (char32_t code : order) {
      const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(code));
      Glyph g;
      g.code = code;
      g.index = index;
      if (index == 0 || !renderShape(library, face, index, nullptr, g.fill) ||
          !renderShape(library, face, index, outline > 0 ? stroker : nullptr, g.border)) {
        std::fprintf(stderr, "rescomp glyphs: the font has no glyph for U+%04X\n", unsigned(code));
        status = 1;
        break;
      }
      g.advance = (face->glyph->advance.x + 32) >> 6;
      run.push_back(std::move(g));
    }
  }
  long spaceAdvance = 0;
  if (status == 0) {
    const FT_UInt space = FT_Get_Char_Index(face, ' ');
    if (space != 0 && FT_Load_Glyph(face, space, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) == 0)
      spaceAdvance = (face->glyph->advance.x + 32) >> 6;
    else if (!run.empty())
      spaceAdvance = run.front().advance / 3;
  }
  // The metrics resource: count, space advance, then per glyph the
  // picture's left edge from the pen and the pen's advance, then the
  // kerning pairs by glyph position (all big-endian 16-bit).
  std::vector<UInt8> metrics;
  if (status == 0) {
    putU16(metrics, long(run.size()));
    putU16(metrics, spaceAdvance);
  }
  if (status == 0) {
    // One height for the run: from the highest ink of any glyph to the
    // lowest, plus the shadow.
    int top = 0, bottom = 0;
    for (const Glyph& g : run) {
      if (g.border.rows == 0) continue;
      top = std::max(top, g.border.top);
      bottom = std::max(bottom, g.border.rows - g.border.top);
    }
    const int height = top + bottom + int(shadow) + 1;
    for (size_t i = 0; i < run.size() && status == 0; ++i) {
      const Glyph& g = run[i];
      // The picture starts at the border's leftmost ink and ends at its
      // shadow's right edge; the pen stands -left pixels into it.
      const int left = g.border.width > 0 ? g.border.left : 0;
      const int width = std::max(1, g.border.width + int(shadow));
      putU16(metrics, left);
      putU16(metrics, g.advance);
      const std::string path = std::string(argv[3]) + "/" + std::to_string(i) + ".png";
      if (!writePNG(path, width, height, compose(g, width, height, -left, top, int(shadow)))) {
        std::fprintf(stderr, "rescomp glyphs: cannot write %s\n", path.c_str());
        status = 1;
      }
    }
  }
  if (status == 0) {
    std::vector<UInt8> pairs;
    long count = 0;
    hb_font_t* font = hb_ft_font_create_referenced(face);
    hb_ft_font_set_load_flags(font, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT);
    hb_buffer_t* buffer = hb_buffer_create();
    for (size_t a = 0; a < run.size(); ++a)
      for (size_t b = 0; b < run.size() && count < 0xFFFF; ++b) {
        const long k = kerningOf(font, buffer, run[a], run[b]);
        if (k == 0) continue;
        putU16(pairs, long(a));
        putU16(pairs, long(b));
        putU16(pairs, k);
        ++count;
      }
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    putU16(metrics, count);
    metrics.insert(metrics.end(), pairs.begin(), pairs.end());
    const std::string path = std::string(argv[3]) + "/metrics.bin";
    if (!rcWriteFile(path, metrics)) {
      std::fprintf(stderr, "rescomp glyphs: cannot write %s\n", path.c_str());
      status = 1;
    }
  }
  if (stroker) FT_Stroker_Done(stroker);
  if (face) FT_Done_Face(face);
  FT_Done_FreeType(library);
  return status;
}

RcVerbRegistrar registrar("glyphs", kUsage, glyphs);

}  // namespace
