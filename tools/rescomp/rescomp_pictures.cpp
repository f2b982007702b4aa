// The picture elements: images (vPLN) from a PNG, blob sets (vBST) packed
// from a list of PNGs into one power-of-two atlas, and fonts (vFN2) from
// glyph PNGs or rendered from a TrueType font with FreeType.
//   <image id="N" file="a.png" [format="32"] [keep="1"]/>
//   <blobset id="N" [format="32"]>
//     <blob id="GLOBALID" file="b.png" [hitmask="1"] [flag="1"]/> ...
//   </blobset>
//   <font id="N" [format="9"] baseline="B" lineheight="H">
//     <glyph code="65" file="A.png" [xbearing="0"] [ybearing="B"] [advance="W"]/> ...
//     <kern left="65" right="86" adjust="-1"/> ...
//   </font>
//   <font id="N" [format="9"] ttf="DejaVuSans.ttf" size="16" [first="32"] [last="126"]/>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "KOR/vx_blob_set.h"
#include "KOR/vx_font.h"
#include "KOR/vx_image.h"
#include "KOR/vx_power_of_two.h"
#include "KOR/vx_texture.h"
#include "rescomp.h"
#include "rescomp_attributes.h"

namespace {

const UInt32 kPlaneType = vxFourCC("vPLN");
const UInt32 kBlobSetType = vxFourCC("vBST");
const UInt32 kFontType = vxFourCC("vFN2");
// Transparent texels between packed pieces, so that a scaled (linearly
// filtered) blob never picks up its neighbour.
const UInt32 kPadding = 1;
// A pixel at least about half opaque counts as hit: alpha 128 does, 127 does not.
const UInt8 kHitAlpha = 128;

// The common form of every source image, whether decoded from a PNG or rendered by FreeType. rgba
// holds width * height * 4 bytes with no gap between rows, so the alpha of pixel (x, y) is at (y *
// width + x) * 4 + 3.
struct Picture {
  UInt32 width = 0;
  UInt32 height = 0;
  std::vector<UInt8> rgba;  // straight alpha, rows from the top
};

// Uses libpng's simplified interface in two steps: the first reads the header, the second converts
// the pixels to 8-bit RGBA whatever the file holds. On success both sides are between 1 and
// kVXMaxTextureSide, which later casts to UInt16 rely on.
bool readPNG(const std::string& path, Picture& out, std::string& error) {
  png_image image;
  // libpng requires a cleared structure with its version set before the first call.
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = "cannot read PNG " + path + ": " + image.message;
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  // Checked before the buffer is allocated, so a huge size in the header cannot ask for a huge
  // amount of memory.
  if (image.width == 0 || image.height == 0 || image.width > kVXMaxTextureSide ||
      image.height > kVXMaxTextureSide) {
    // Leaving between the two steps must release what the first one allocated.
    png_image_free(&image);
    error = path + ": pictures are 1 to 4096 pixels a side";
    return false;
  }
  out.width = image.width;
  out.height = image.height;
  // PNG_IMAGE_SIZE computes from image.format, so the format has to be set before this.
  out.rgba.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
    error = "cannot decode PNG " + path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

// format="32" or one of the names; 32 when absent.
bool formatAttribute(const TiXmlElement& e, UInt8 fallback, UInt8& out, std::string& error) {
  const char* text = e.Attribute("format");
  // The default is the caller's: images and blob sets pass RGBA8888, fonts pass Alpha8.
  out = fallback;
  if (!text) return true;
  // Number and name are two spellings of one format, matched exactly and with case, so "RGB565" is
  // refused.
  static const std::map<std::string, UInt8> names = {
      {"rgba4444", vxPixelRGBA4444}, {"rgba8888", vxPixelRGBA8888}, {"alpha8", vxPixelAlpha8},
      {"rgb888", vxPixelRGB888},     {"rgb565", vxPixelRGB565},     {"19", vxPixelRGBA4444},
      {"32", vxPixelRGBA8888},       {"9", vxPixelAlpha8},          {"24", vxPixelRGB888},
      {"17", vxPixelRGB565}};
  const auto it = names.find(text);
  if (it == names.end()) {
    error = rcWhere(e) + ": format must be 19, 32, 9, 24, 17 or rgba4444, rgba8888, alpha8, rgb888, rgb565";
    return false;
  }
  out = it->second;
  return true;
}

bool fileAttribute(const TiXmlElement& e, const RcContext& context, Picture& out, std::string& error) {
  const char* file = e.Attribute("file");
  if (!file) {
    error = rcWhere(e) + ": needs a file attribute";
    return false;
  }
  return readPNG(context.resolve(file), out, error);
}

// --- packing ---------------------------------------------------------------

struct Placement {
  UInt32 x = 0, y = 0;
};

// Shelf packing, tallest first, into a power-of-two width; the width that
// gives the smallest power-of-two area wins.
bool packRects(const std::vector<std::pair<UInt32, UInt32>>& sizes, std::vector<Placement>& out, UInt32& atlasW,
               UInt32& atlasH) {
  // Sorts indexes rather than sizes, so that out[i] still belongs to sizes[i]. The sort is stable,
  // so pieces of equal height keep their order and the same input gives the same atlas.
  std::vector<size_t> order(sizes.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a].second > sizes[b].second; });
  unsigned long long bestArea = ~0ull;
  // Two 10 x 10 pieces do not fit widths 1 to 8. Width 16 puts them at (0, 0) and (0, 11), using
  // 10 x 21; width 32 puts them at (0, 0) and (11, 0), using 21 x 10.
  for (UInt32 width = 1; width <= kVXMaxTextureSide; width *= 2) {
    std::vector<Placement> placed(sizes.size());
    UInt32 x = 0, y = 0, shelf = 0, usedW = 0;
    bool fits = true;
    for (size_t i : order) {
      const UInt32 w = sizes[i].first, h = sizes[i].second;
      if (w > width) {
        fits = false;
        break;
      }
      // x already includes the padding after the previous piece, and a piece that ends exactly at
      // width still fits. The first piece never wraps, because wider ones were refused above.
      if (x + w > width) {
        // The new shelf starts below the tallest piece of the old one, plus the padding.
        y += shelf + kPadding;
        x = 0;
        shelf = 0;
      }
      placed[i] = {x, y};
      x += w + kPadding;
      // The padding after the last piece of a shelf is not counted as used width.
      usedW = std::max(usedW, x - kPadding);
      shelf = std::max(shelf, h);
    }
    const UInt32 usedH = y + shelf;
    if (!fits || usedH > kVXMaxTextureSide) continue;
    const unsigned long long area = (unsigned long long)vxNextPowerOfTwo(Int32(width)) * vxNextPowerOfTwo(Int32(usedH));
    // Strictly smaller, so of two widths with equal area the narrower one, tried first, is kept.
    if (area < bestArea) {
      bestArea = area;
      out = placed;
      // The size returned is the part really used, not the width tried; buildAtlas does the
      // rounding up when it makes the storage image.
      atlasW = std::max<UInt32>(usedW, 1);
      atlasH = std::max<UInt32>(usedH, 1);
    }
  }
  // False when at every width some piece was too wide or the shelves grew too high.
  return bestArea != ~0ull;
}

// The smallest box holding every pixel that is not fully transparent; an
// empty box for a wholly transparent picture.
void inkBox(const Picture& p, UInt32& x0, UInt32& y0, UInt32& x1, UInt32& y1) {
  // Starts inside out, so that the first inked pixel sets all four edges. x1 and y1 are exclusive:
  // ink at (2, 3) and (5, 3) alone gives 2, 3, 6, 4, a box of 4 x 1.
  x0 = p.width;
  y0 = p.height;
  x1 = 0;
  y1 = 0;
  for (UInt32 y = 0; y < p.height; ++y)
    for (UInt32 x = 0; x < p.width; ++x) {
      if (p.rgba[(size_t(y) * p.width + x) * 4 + 3] == 0) continue;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x + 1);
      y1 = std::max(y1, y + 1);
    }
  // Without ink the edges are still inside out; they become zeros, and callers recognise the empty
  // box by x1 not being above x0.
  if (x1 <= x0 || y1 <= y0) x0 = y0 = x1 = y1 = 0;
}

// Points into a Picture that it does not own, so the vector holding the pictures must not grow or
// move while cuts exist.
struct Cut {
  const Picture* picture;
  UInt32 x0, y0, w, h;  // the piece inside the picture
};

// Packs the pieces into one atlas and returns the storage image; each
// piece's texture position is written to its rect.
bool buildAtlas(const std::vector<Cut>& cuts, std::vector<VXBlobRect*> rects, UInt8 format, UInt16& atlasW,
                UInt16& atlasH, std::vector<UInt8>& storage, std::string& error) {
  // cuts and rects run in parallel: rects[i] receives the position of cuts[i]. Sizes and offsets
  // inside the rects are the caller's to fill in.
  std::vector<std::pair<UInt32, UInt32>> sizes;
  for (const Cut& c : cuts) sizes.push_back({c.w, c.h});
  std::vector<Placement> placed;
  // With no pieces at all, as for a set of transparent pictures, packing is skipped and the atlas
  // is one transparent pixel.
  UInt32 w = 1, h = 1;
  if (!sizes.empty() && !packRects(sizes, placed, w, h)) {
    error = "the pictures do not fit in one 4096 x 4096 atlas";
    return false;
  }
  // Cleared to zero, which makes the padding and unused corners fully transparent.
  std::vector<UInt8> canvas(size_t(w) * h * 4, 0);
  for (size_t i = 0; i < cuts.size(); ++i) {
    const Cut& c = cuts[i];
    for (UInt32 y = 0; y < c.h; ++y)
      memcpy(&canvas[(size_t(placed[i].y + y) * w + placed[i].x) * 4],
             &c.picture->rgba[(size_t(c.y0 + y) * c.picture->width + c.x0) * 4], size_t(c.w) * 4);
    // These are positions in the atlas; the offset of a piece within its picture is a separate
    // pair of fields.
    rects[i]->textureX = Int32(placed[i].x);
    rects[i]->textureY = Int32(placed[i].y);
  }
  atlasW = UInt16(w);
  atlasH = UInt16(h);
  // The canvas has the used size w x h, and the storage image is asked for with both sides rounded
  // up to a power of two.
  storage = vxStorageImage(canvas.data(), w, h, vxNextPowerOfTwo(Int32(w)), vxNextPowerOfTwo(Int32(h)), format);
  return true;
}

std::vector<UInt16> hitMaskOf(const Picture& p) {
  // One bit per pixel, numbered straight through the picture with no padding at the end of a row.
  // In a picture 10 wide, pixel (3, 1) is bit 13, which is bit 5 of byte 1.
  std::vector<UInt8> bytes(vxHitMaskWords(p.width, p.height) * 2, 0);
  for (UInt32 y = 0; y < p.height; ++y)
    for (UInt32 x = 0; x < p.width; ++x) {
      const UInt32 bit = x + p.width * y;
      if (p.rgba[(size_t(y) * p.width + x) * 4 + 3] >= kHitAlpha) bytes[bit / 8] |= UInt8(1u << (bit % 8));
    }
  std::vector<UInt16> words(bytes.size() / 2);
  // Pairs the bytes with the first one high, so the 0x20 of that example ends up in the low half
  // of word 0.
  for (size_t i = 0; i < words.size(); ++i) words[i] = UInt16(bytes[2 * i] << 8 | bytes[2 * i + 1]);
  return words;
}

// --- elements --------------------------------------------------------------

bool idAttribute(const TiXmlElement& e, UInt16& id, std::string& error) {
  long value = 0;
  if (!rcRangedAttribute(e, "id", 0, 65534, 0, true, value, error)) return false;
  id = UInt16(value);
  return true;
}

bool image(const TiXmlElement& e, const RcContext& context, std::vector<RcResource>& out, std::string& error) {
  RcResource r;
  r.type = kPlaneType;
  UInt8 format = 0;
  long keep = 0;
  Picture p;
  if (!idAttribute(e, r.id, error) || !formatAttribute(e, vxPixelRGBA8888, format, error) ||
      !rcRangedAttribute(e, "keep", 0, 1, 0, false, keep, error) || !fileAttribute(e, context, p, error))
    return false;
  // Unlike a blob, an image is stored whole: transparent borders are not trimmed, and the plane
  // records the picture's own size beside the padded storage.
  const std::vector<UInt8> storage = vxStorageImage(p.rgba.data(), p.width, p.height, vxNextPowerOfTwo(Int32(p.width)),
                                                    vxNextPowerOfTwo(Int32(p.height)), format);
  r.data = vxWritePlane(UInt16(p.width), UInt16(p.height), format, storage, keep != 0);
  out.push_back(std::move(r));
  return true;
}

bool blobset(const TiXmlElement& e, const RcContext& context, std::vector<RcResource>& out, std::string& error) {
  RcResource r;
  r.type = kBlobSetType;
  VXBlobSetDesc desc;
  if (!idAttribute(e, r.id, error) || !formatAttribute(e, vxPixelRGBA8888, desc.pixelFormat, error)) return false;
  std::vector<Picture> pictures;
  std::vector<const TiXmlElement*> blobs;
  // The children are checked and counted before any picture is loaded, so both vectors below can
  // get their final size at once.
  for (const TiXmlElement* b = e.FirstChildElement(); b; b = b->NextSiblingElement()) {
    if (std::string(b->Value()) != "blob") {
      error = rcWhere(*b) + ": a blobset holds only <blob> elements";
      return false;
    }
    blobs.push_back(b);
  }
  if (blobs.size() > 0xFFFF) {
    error = rcWhere(e) + ": too many blobs";
    return false;
  }
  // cuts keep pointers to these pictures, so the vector must not be resized after this point.
  pictures.resize(blobs.size());
  std::vector<Cut> cuts;
  // Transparent pictures have no cut, so cut numbers and blob numbers drift apart; cutOwner[k] is
  // the blob that cut k belongs to.
  std::vector<size_t> cutOwner;
  desc.blobs.resize(blobs.size());
  for (size_t i = 0; i < blobs.size(); ++i) {
    const TiXmlElement& b = *blobs[i];
    long globalId = 0, hit = 0, flag = 0;
    if (!rcRangedAttribute(b, "id", 0, 32767, 0, true, globalId, error) ||
        !rcRangedAttribute(b, "hitmask", 0, 1, 0, false, hit, error) ||
        !rcRangedAttribute(b, "flag", 0, 1, 0, false, flag, error) || !fileAttribute(b, context, pictures[i], error))
      return false;
    VXBlobDesc& blob = desc.blobs[i];
    blob.globalId = UInt16(globalId);
    blob.flag = UInt8(flag);
    blob.width = UInt16(pictures[i].width);
    blob.height = UInt16(pictures[i].height);
    // Made from the whole picture, not the trimmed piece, so mask coordinates match the blob's
    // width and height.
    if (hit) blob.hitMask = hitMaskOf(pictures[i]);
    // Only the inked part of a picture goes into the atlas, as one piece at
    // its offset in the box; a wholly transparent picture has no piece.
    UInt32 x0, y0, x1, y1;
    inkBox(pictures[i], x0, y0, x1, y1);
    if (x1 > x0) {
      VXBlobRect piece;
      piece.offsetX = Int32(x0);
      piece.offsetY = Int32(y0);
      piece.width = Int32(x1 - x0);
      piece.height = Int32(y1 - y0);
      blob.pieces.push_back(piece);
      cuts.push_back({&pictures[i], x0, y0, x1 - x0, y1 - y0});
      cutOwner.push_back(i);
    }
  }
  // Taken only now that every piece has been added, so the pointers stay valid while buildAtlas
  // writes through them.
  std::vector<VXBlobRect*> rects;
  for (size_t owner : cutOwner) rects.push_back(&desc.blobs[owner].pieces[0]);
  if (!buildAtlas(cuts, rects, desc.pixelFormat, desc.textureWidth, desc.textureHeight, desc.storagePixels, error)) {
    // buildAtlas does not know the element, so its place is put in front of the message here.
    error = rcWhere(e) + ": " + error;
    return false;
  }
  // Must follow buildAtlas, which fills in the texture size, the pixels and the position of each
  // piece.
  r.data = vxWriteBlobSet(desc);
  out.push_back(std::move(r));
  return true;
}

// Keeps a glyph's pixels beside its description until the atlas is built; only desc goes into the
// resource.
struct GlyphPicture {
  VXGlyphDesc desc;
  Picture picture;
};

bool glyphsFromFiles(const TiXmlElement& e, const RcContext& context, long baseline, std::vector<GlyphPicture>& glyphs,
                     std::string& error) {
  // Maps a code to its index in glyphs. An index survives the vector's growth, where a pointer
  // would not.
  std::map<UInt16, size_t> byCode;
  for (const TiXmlElement* g = e.FirstChildElement("glyph"); g; g = g->NextSiblingElement("glyph")) {
    GlyphPicture gp;
    long code = 0, xb = 0, yb = 0, advance = 0;
    // The order matters: the file is read before advance, because the default advance is the
    // picture's width. ybearing defaults to the font's baseline.
    if (!rcRangedAttribute(*g, "code", 0, 65535, 0, true, code, error) || !fileAttribute(*g, context, gp.picture, error) ||
        !rcRangedAttribute(*g, "xbearing", -32768, 32767, 0, false, xb, error) ||
        !rcRangedAttribute(*g, "ybearing", -32768, 32767, baseline, false, yb, error) ||
        !rcRangedAttribute(*g, "advance", 0, 1023, long(gp.picture.width), false, advance, error))
      return false;
    gp.desc.code = UInt16(code);
    gp.desc.xBearing = Int16(xb);
    gp.desc.yBearing = Int16(yb);
    // Advances are stored in 64ths of a pixel. 1023 becomes 65472, which fits in sixteen bits;
    // 1024 would become 65536 and wrap to 0.
    gp.desc.advance64 = UInt16(advance * 64);
    byCode[gp.desc.code] = glyphs.size();
    glyphs.push_back(std::move(gp));
  }
  // A second pass, so a <kern> may stand before the <glyph> it refers to.
  for (const TiXmlElement* k = e.FirstChildElement("kern"); k; k = k->NextSiblingElement("kern")) {
    long left = 0, right = 0, adjust = 0;
    if (!rcRangedAttribute(*k, "left", 0, 65535, 0, true, left, error) ||
        !rcRangedAttribute(*k, "right", 0, 65535, 0, true, right, error) ||
        !rcRangedAttribute(*k, "adjust", -32768, 32767, 0, true, adjust, error))
      return false;
    const auto it = byCode.find(UInt16(left));
    if (it == byCode.end()) {
      error = rcWhere(*k) + ": no glyph for code " + std::to_string(left);
      return false;
    }
    glyphs[it->second].desc.kerning.push_back({UInt16(right), Int16(adjust)});
  }
  return true;
}

// Renders each code from first to last that the font has, and takes baseline and line height from
// the font's metrics at that size. Needs the ttf attribute to be present, which font() has
// checked.
bool glyphsFromTrueType(const TiXmlElement& e, const RcContext& context, std::vector<GlyphPicture>& glyphs,
                        long& baseline, long& lineHeight, std::string& error) {
  long size = 0, first = 32, last = 126;
  // first is read before last, because it is the lower limit for last.
  if (!rcRangedAttribute(e, "size", 4, 256, 0, true, size, error) ||
      !rcRangedAttribute(e, "first", 0, 65535, 32, false, first, error) ||
      !rcRangedAttribute(e, "last", first, 65535, 126, false, last, error))
    return false;
  const std::string path = context.resolve(e.Attribute("ttf"));
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    error = "FreeType does not start";
    return false;
  }
  // From here on failure is carried in ok instead of returning, so that every path reaches the
  // clean-up at the end.
  bool ok = FT_New_Face(library, path.c_str(), 0, &face) == 0 && FT_Set_Pixel_Sizes(face, 0, FT_UInt(size)) == 0;
  if (!ok) error = rcWhere(e) + ": cannot open the font " + path;
  if (ok) {
    // The metrics are in 64ths of a pixel and valid only after the size is set; an ascender of 960
    // gives a baseline of 15.
    baseline = face->size->metrics.ascender >> 6;
    lineHeight = face->size->metrics.height >> 6;
  }
  // indexes[i] is the font's own index of glyphs[i], needed for kerning; the two vectors must grow
  // together.
  std::vector<FT_UInt> indexes;
  for (long code = first; ok && code <= last; ++code) {
    const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(code));
    // Index 0 means that the font has no such character, and the code is left out. The space is
    // kept even then, drawn with glyph 0.
    if (index == 0 && code != 32) continue;
    // A glyph that cannot be rendered is skipped and does not fail the font.
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) continue;
    // The slot is reused by the next FT_Load_Glyph, so everything needed from it is copied within
    // this round.
    const FT_GlyphSlot slot = face->glyph;
    GlyphPicture gp;
    gp.desc.code = UInt16(code);
    gp.desc.xBearing = Int16(slot->bitmap_left);
    gp.desc.yBearing = Int16(slot->bitmap_top);
    // FreeType's 26.6 advance has the file's six fraction bits.
    gp.desc.advance64 = UInt16(std::min<long>(slot->advance.x, 0xFFFF));
    gp.picture.width = slot->bitmap.width;
    gp.picture.height = slot->bitmap.rows;
    // White everywhere; the loop below puts FreeType's coverage into alpha alone. Rows there are
    // pitch bytes apart, which may be more than the width.
    gp.picture.rgba.assign(size_t(gp.picture.width) * gp.picture.height * 4, 0xFF);
    for (UInt32 y = 0; y < gp.picture.height; ++y)
      for (UInt32 x = 0; x < gp.picture.width; ++x)
        gp.picture.rgba[(size_t(y) * gp.picture.width + x) * 4 + 3] = slot->bitmap.buffer[y * slot->bitmap.pitch + int(x)];
    glyphs.push_back(std::move(gp));
    indexes.push_back(index);
  }
  if (ok && FT_HAS_KERNING(face)) {
    // Asks about every ordered pair, since left and right are not interchangeable. The default 64
    // glyphs-to-pixel shift makes -64 into -1, and pairs that come to 0 are not stored.
    for (size_t a = 0; a < glyphs.size(); ++a)
      for (size_t b = 0; b < glyphs.size(); ++b) {
        FT_Vector delta;
        if (FT_Get_Kerning(face, indexes[a], indexes[b], FT_KERNING_DEFAULT, &delta) == 0 && (delta.x >> 6) != 0)
          glyphs[a].desc.kerning.push_back({glyphs[b].desc.code, Int16(delta.x >> 6)});
      }
  }
  // The face belongs to the library and has to go first; it is null when the font could not be
  // opened.
  if (face) FT_Done_Face(face);
  FT_Done_FreeType(library);
  return ok;
}

bool font(const TiXmlElement& e, const RcContext& context, std::vector<RcResource>& out, std::string& error) {
  RcResource r;
  r.type = kFontType;
  VXFontDesc desc;
  long baseline = 0, lineHeight = 0;
  if (!idAttribute(e, r.id, error) || !formatAttribute(e, vxPixelAlpha8, desc.pixelFormat, error)) return false;
  std::vector<GlyphPicture> glyphs;
  // The ttf attribute decides the source. With it, the baseline and lineheight attributes and the
  // <glyph> and <kern> children are not read.
  if (e.Attribute("ttf")) {
    if (!glyphsFromTrueType(e, context, glyphs, baseline, lineHeight, error)) return false;
  } else {
    if (!rcRangedAttribute(e, "baseline", 0, 65535, 0, true, baseline, error) ||
        !rcRangedAttribute(e, "lineheight", 0, 65535, 0, true, lineHeight, error) ||
        !glyphsFromFiles(e, context, baseline, glyphs, error))
      return false;
  }
  if (glyphs.size() > 0x7FFF) {
    error = rcWhere(e) + ": too many glyphs";
    return false;
  }
  desc.baseline = UInt16(baseline);
  desc.lineHeight = UInt16(lineHeight);
  std::vector<Cut> cuts;
  std::vector<VXBlobRect*> rects;
  // glyphs no longer grows here, so the pointers to its pictures and pieces stay valid until the
  // atlas is built.
  for (GlyphPicture& g : glyphs) {
    g.desc.width = UInt16(g.picture.width);
    g.desc.height = UInt16(g.picture.height);
    // A glyph without pixels, such as a rendered space, keeps its advance but gets no piece in the
    // atlas.
    if (g.picture.width == 0 || g.picture.height == 0) continue;
    VXBlobRect piece;
    piece.width = Int32(g.picture.width);
    piece.height = Int32(g.picture.height);
    g.desc.pieces.push_back(piece);
    cuts.push_back({&g.picture, 0, 0, g.picture.width, g.picture.height});
    rects.push_back(&g.desc.pieces[0]);
  }
  if (!buildAtlas(cuts, rects, desc.pixelFormat, desc.textureWidth, desc.textureHeight, desc.storagePixels, error)) {
    error = rcWhere(e) + ": " + error;
    return false;
  }
  // Copied only after buildAtlas has written the texture positions into the pieces; an earlier
  // copy would lack them.
  for (GlyphPicture& g : glyphs) desc.glyphs.push_back(g.desc);
  r.data = vxWriteFont(desc);
  out.push_back(std::move(r));
  return true;
}

RcElementRegistrar imageRegistrar("image", image);
RcElementRegistrar blobsetRegistrar("blobset", blobset);
RcElementRegistrar fontRegistrar("font", font);

}  // namespace
