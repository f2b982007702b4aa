/*
 * Loads bitmap fonts from vFN2 resources, measures and wraps text with their glyphs, and keeps the
 * loaded fonts in a map by id. vxLoadFont creates a font, whose parse reads the header, the glyph
 * records and the packed pixels in that order, and enters it in sFonts once that has succeeded.
 * The measuring methods take code points and add up advances, bearings and kerning in a 16-bit
 * pen; the std::string forms convert and hand over to them. textWidth substitutes a question mark
 * for a missing glyph, while the line-breaking methods give such a character no width.
 */
#include "KOR/vx_font.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <set>

#include "KOR/vx_byte_reader.h"
#include "KOR/vx_byte_writer.h"
#include "KOR/vx_graphics_resources.h"
#include "KOR/vx_text.h"

namespace {

const UInt32 kFontType = vxFourCC("vFN2");
const UInt32 kDirectFirst = 32;
const UInt32 kDirectLast = 255;
const UInt32 kSubstitute = '?';
const UInt32 kNoLimit = 0xFFFFFFFFu;

// One font may stand under several ids, so deletion has to go by distinct pointer and not by
// entry.
std::map<UInt16, VXFont*> sFonts;

bool endsLine(char32_t c) { return c == 0 || c == 10 || c == 13; }

// The end of a text for wrapping: its first code point 0, or its length.
size_t textEnd(const std::u32string& codePoints) {
  const size_t zero = codePoints.find(char32_t(0));
  return zero == std::u32string::npos ? codePoints.size() : zero;
}

// A record is 16 fixed bytes, then 12 per piece and 4 per kerning pair. On failure the result is
// null and the reader is marked failed; otherwise the caller takes over the new glyph.
VXBlobCharacter* readGlyphRecord(VXByteReader& r, UInt8 pixelFormat, const VXTexture* texture) {
  const UInt16 code = r.u16();
  const UInt16 xBearing = r.u16();
  const UInt16 yBearing = r.u16();
  const UInt16 advance = r.u16();
  const UInt16 width = r.u16();
  const UInt16 height = r.u16();
  const UInt8 pieceCount = r.u8();
  r.skip(1);
  const UInt16 pairCount = r.u16();
  // The whole variable part is checked before anything is allocated: 2 pieces and 3 pairs need 36
  // bytes. The loops below rely on this and do not test the reader again.
  if (!r.has(12u * pieceCount + 4u * pairCount)) {
    r.fail();
    return nullptr;
  }
  VXBlobCharacter* glyph = new (std::nothrow) VXBlobCharacter;
  if (!glyph) {
    r.fail();
    return nullptr;
  }
  glyph->m_valid = 1;
  glyph->m_width = Int16(width);
  glyph->m_height = Int16(height);
  glyph->m_pixelFormat = pixelFormat;
  glyph->m_texture = texture;
  glyph->m_globalId = 0;
  glyph->m_code = code;
  glyph->m_xBearing = xBearing;
  glyph->m_yBearing = yBearing;
  // The stored advance is in 64ths of a pixel, so 640 becomes 10; any fraction is dropped.
  glyph->m_advance = advance >> 6;
  glyph->m_pieces.resize(pieceCount);
  for (VXBlobRect& piece : glyph->m_pieces) {
    piece.offsetX = r.u16();
    piece.offsetY = r.u16();
    piece.width = r.u16();
    piece.height = r.u16();
    piece.textureX = r.u16();
    piece.textureY = r.u16();
  }
  for (UInt16 i = 0; i < pairCount; ++i) {
    const UInt16 next = r.u16();
    // The key is the code of the following character. If a pair is repeated, the last value stays.
    glyph->m_kerning[next] = r.u16();
  }
  return glyph;
}

}  // namespace

// --- glyphs ----------------------------------------------------------------

VXBlobCharacter::~VXBlobCharacter() = default;

Int32 VXBlobCharacter::kerningFor(UInt32 next) const {
  const auto it = m_kerning.find(next);
  return it == m_kerning.end() ? 0 : it->second;
}

// --- loading ---------------------------------------------------------------

VXFont::VXFont() { std::fill(std::begin(m_direct), std::end(m_direct), nullptr); }

VXFont::~VXFont() {
  clear();
  // The map and the direct table point at the glyphs that parse also put in m_blobs, so they are
  // emptied here without deleting anything.
  m_glyphs.clear();
  std::fill(std::begin(m_direct), std::end(m_direct), nullptr);
}

std::vector<UInt8> vxWriteFont(const VXFontDesc& desc) {
  const std::vector<UInt8> packed = vxDeflate(desc.storagePixels);
  VXByteWriter w;
  // This offset must equal the 20 bytes from this field through lineHeight, because parse jumps by
  // it to find the texture size.
  w.u16(UInt16(kVXFontHeaderBytes));
  w.u32(UInt32(desc.storagePixels.size()));
  w.u32(UInt32(packed.size()));
  w.u16(UInt16(desc.glyphs.size()));
  w.u8(desc.pixelFormat);
  w.zeros(3);
  w.u16(desc.baseline);
  w.u16(desc.lineHeight);
  w.u16(desc.textureWidth);
  w.u16(desc.textureHeight);
  for (const VXGlyphDesc& g : desc.glyphs) {
    w.u16(g.code);
    w.i16(g.xBearing);
    w.i16(g.yBearing);
    w.u16(g.advance64);
    w.u16(g.width);
    w.u16(g.height);
    w.u8(UInt8(g.pieces.size()));
    w.u8(0);
    // Both counts stand before the lists they describe, since the reader needs them to check the
    // record's length.
    w.u16(UInt16(g.kerning.size()));
    vxWritePieces(w, g.pieces);
    for (const auto& pair : g.kerning) {
      w.u16(pair.first);
      w.i16(pair.second);
    }
  }
  w.bytes(packed.data(), UInt32(packed.size()));
  return w.take();
}

// The fields of out are assigned even when the data runs short, so they may be used only after a
// true result. The texture size is left for parse, which finds it through tableOffset.
bool vxParseFontHeader(const UInt8* data, UInt32 size, VXFontHeader* out) {
  VXByteReader r(data, size);
  out->tableOffset = r.i16();
  out->unpackedSize = r.u32();
  out->packedSize = r.u32();
  out->glyphCount = r.i16();
  out->pixelFormat = r.u8();
  r.skip(3);
  out->baseline = r.u16();
  out->lineHeight = r.u16();
  return r.ok();
}

VXStatus VXFont::load(UInt16 fontId) {
  return vxUseGraphicsResource(kFontType, fontId, 0, vxErrNotFound,
                               [&](const UInt8* data, UInt32 size) { return parse(data, size, fontId); });
}

// A failure part way leaves the glyphs read so far in the font, so a font that failed to load has
// to be discarded, as vxLoadFont does.
VXStatus VXFont::parse(const UInt8* data, UInt32 size, UInt16 fontId) {
  if (!data || size == 0) return vxErrNotFound;
  VXFontHeader header;
  if (!vxParseFontHeader(data, size, &header)) return vxErrStreamShort;
  if (header.tableOffset < 0 || UInt32(header.tableOffset) > size) return vxErrStreamShort;
  m_baseline = header.baseline;
  m_lineHeight = header.lineHeight;
  const UInt8* table = data + header.tableOffset;
  VXByteReader r(table, size - UInt32(header.tableOffset));
  const UInt16 textureWidth = r.u16();
  const UInt16 textureHeight = r.u16();
  if (r.failed()) return vxErrStreamShort;
  m_texture.setSize(textureWidth, textureHeight);
  m_texture.create();
  for (Int32 i = 0; i < header.glyphCount; ++i) {
    // Each glyph keeps the address of m_texture, so the font must stay where it is in memory while
    // its glyphs are in use.
    VXBlobCharacter* glyph = readGlyphRecord(r, header.pixelFormat, &m_texture);
    if (!glyph) return vxErrStreamShort;
    m_blobs.push_back(glyph);
    // When a code occurs twice, lookups find the later glyph, while m_blobs holds both.
    m_glyphs[glyph->m_code] = glyph;
    if (glyph->m_code >= kDirectFirst && glyph->m_code <= kDirectLast) m_direct[glyph->m_code - kDirectFirst] = glyph;
  }
  // The packed pixels start right after the last record, and their stated size must lie within the
  // data before they are handed on.
  if (header.packedSize > r.remaining()) return vxErrStreamShort;
  const VXStatus status = uploadPixels(table + r.position(), header.pixelFormat, header.packedSize,
                                       header.unpackedSize);
  m_setId = Int16(fontId);
  return status;
}

// --- lookup ----------------------------------------------------------------

const VXBlobCharacter* VXFont::glyphExact(UInt32 code) const {
  // A null slot is a final answer here: parse enters each glyph of this range in both tables, so
  // the map would hold nothing more.
  if (code >= kDirectFirst && code <= kDirectLast) return m_direct[code - kDirectFirst];
  // The map has 16-bit keys; without this test 0x10041 would be cut to 0x0041 and find the glyph
  // of A.
  if (code > 0xFFFF) return nullptr;
  const auto it = m_glyphs.find(UInt16(code));
  return it == m_glyphs.end() ? nullptr : it->second;
}

const VXBlobCharacter* VXFont::glyphFor(UInt32 code) const {
  const VXBlobCharacter* glyph = glyphExact(code);
  // The font may lack a question mark too, so the result can still be null.
  return glyph ? glyph : m_direct[kSubstitute - kDirectFirst];
}

// --- measuring -------------------------------------------------------------

UInt16 VXFont::textWidth(const std::u32string& codePoints, UInt32 maxChars, const VXBlobCharacter** last) const {
  // Measures only the first line, up to a zero, a line feed or a carriage return. last is left
  // untouched when no glyph is found, so callers set it beforehand.
  const size_t n = codePoints.size();
  if (n == 0 || endsLine(codePoints[0])) return 0;
  UInt16 pen = 0;
  const VXBlobCharacter* previous = nullptr;
  for (size_t k = 0; k < n && k < maxChars; ++k) {
    if (endsLine(codePoints[k])) break;
    const VXBlobCharacter* g = glyphFor(codePoints[k]);
    if (!g) continue;
    // Starting at minus the bearing puts the first glyph's ink at 0. With bearing 2 and advance 10
    // the unsigned pen goes to 65534 and wraps to 8, so the wraparound is part of the sum.
    if (k == 0)
      pen = UInt16(-g->m_xBearing);
    else if (previous)
      pen = UInt16(pen + previous->kerningFor(g->m_code));
    // The whole text ends at the last glyph's ink; a cut one at its advance.
    pen = UInt16(pen + (k < n - 1 ? g->m_advance : g->m_width + g->m_xBearing));
    previous = g;
    if (last) *last = g;
  }
  return pen;
}

const VXBlobCharacter* VXFont::measureCodePoints(const std::u32string& codePoints, UInt16* width, UInt16* height,
                                                 UInt16 maxChars) const {
  const VXBlobCharacter* last = nullptr;
  // The height is that of one line, even for empty text or a maxChars of 0.
  if (height) *height = UInt16(m_lineHeight);
  const UInt16 w = maxChars == 0 ? 0 : textWidth(codePoints, maxChars, &last);
  if (width) *width = w;
  return last;
}

void VXFont::measureLine(const std::string& text, UInt16* width, UInt16* height, UInt16 maxChars) const {
  measureCodePoints(vxStringToCodePoints(text), width, height, maxChars);
}

Int16 VXFont::alignOffsetCodePoints(const std::u32string& codePoints, Int16 boxWidth, UInt16 align) const {
  const Int16 w = Int16(textWidth(codePoints, kNoLimit, nullptr));
  // Text wider than the box starts at its left edge. For a box of 100 and a text of 60, align 1
  // gives 20 and align 2 gives 40; other values give 0.
  if (boxWidth < w) return 0;
  if (align == 1) return Int16((boxWidth - w) / 2);
  if (align == 2) return Int16(boxWidth - w);
  return 0;
}

Int16 VXFont::alignOffset(const std::string& text, Int16 boxWidth, UInt16 align) const {
  return alignOffsetCodePoints(vxStringToCodePoints(text), boxWidth, align);
}

// Returns how many code points from start belong on the line, not an index into the text. A
// character without a glyph also breaks the kerning chain, because previous becomes null.
Int16 VXFont::findLineBreakCodePoints(const std::u32string& codePoints, Int16 start, Int16 maxWidth,
                                      UInt8 breakAnywhere, UInt16* width) const {
  const Int32 n = Int32(codePoints.size());
  if (n == 0) return 0;
  if (start < 0) start = 0;
  if (start >= n) {
    if (width) *width = 0;
    return Int16(n - start);
  }
  UInt16 running = 0;
  // Starting at start makes a line without a space and a line whose only space comes first look
  // alike: both give a distance of 0, which is no usable break.
  Int32 lastSpace = start;
  const VXBlobCharacter* previous = nullptr;
  for (Int32 i = start; i < n; ++i) {
    const char32_t c = codePoints[size_t(i)];
    const VXBlobCharacter* g = glyphExact(c);
    if (g) {
      const Int32 base = (i == n - 1) ? g->m_width + g->m_xBearing : g->m_advance;
      if (i == 0)
        running = UInt16(running + base - g->m_xBearing);
      else
        running = UInt16(running + base + (previous ? previous->kerningFor(c) : 0));
    }
    previous = g;
    if (c == 32) lastSpace = i;
    // The line feed is not counted, so a caller moving on to the next line has to step over it.
    if (c == 10) {
      if (width) *width = running;
      return Int16(i - start);
    }
    // The signed reading keeps a slightly negative pen from looking like a width near 65535. The
    // width reported here includes the character that went over the limit.
    if (Int16(running) > maxWidth) {
      if (width) *width = running;
      // In "ab cd" with the limit passed at index 4, the space at index 2 gives a line of 2
      // characters.
      if (lastSpace - start != 0 && !breakAnywhere) return Int16(lastSpace - start);
      return Int16(i - 1 - start);
    }
  }
  if (width) *width = running;
  return Int16(n - start);
}

Int16 VXFont::findLineBreak(const std::string& text, Int16 start, Int16 maxWidth, UInt8 breakAnywhere,
                            UInt16* width) const {
  return findLineBreakCodePoints(vxStringToCodePoints(text), start, maxWidth, breakAnywhere, width);
}

// Lays out line after line until the text ends or the height reaches maxHeight; the height is
// tested after each line, so a first line is tried even when maxHeight is 0. extent receives the
// widest line and the total height in pixels, while longestLine counts characters.
void VXFont::wrapText(const std::string& text, Int16 maxWidth, VXRect* extent, UInt16* longestLine,
                      UInt16* lineCount, UInt16 maxHeight) const {
  extent->extent.x = 0;
  extent->extent.y = 0;
  *longestLine = 0;
  if (lineCount) *lineCount = 0;
  const std::u32string codePoints = vxStringToCodePoints(text);
  const size_t end = textEnd(codePoints);
  size_t pos = 0;
  do {
    // One line from pos: the rest of the text with its first character at
    // index 0.
    const Int32 rest = Int32(end - pos);
    Int32 length = rest;
    // A space at index 0 is never chosen as a break, since the line before it would be empty.
    Int32 lastSpace = -1;
    UInt16 running = 0;
    const VXBlobCharacter* previous = nullptr;
    for (Int32 j = 0; j < rest; ++j) {
      const char32_t c = codePoints[pos + size_t(j)];
      const VXBlobCharacter* g = glyphExact(c);
      if (g) {
        const Int32 base = (j == rest - 1) ? g->m_width + g->m_xBearing : g->m_advance;
        if (j == 0)
          running = UInt16(running + base - g->m_xBearing);
        else
          running = UInt16(running + base + (previous ? previous->kerningFor(c) : 0));
      }
      previous = g;
      if (c == 32) lastSpace = j;
      if (c == 10) {
        length = j;
        break;
      }
      if (Int16(running) > maxWidth) {
        length = lastSpace > 0 ? lastSpace : j - 1;
        break;
      }
    }
    // At the end of the text rest is 0 and the loop normally leaves here. A length of zero or less
    // also arises when maxWidth is too small, and pos could then not move forward.
    if (length <= 0) break;
    if (lineCount) ++*lineCount;
    *longestLine = std::max<UInt16>(*longestLine, UInt16(length));
    extent->extent.y = Int16(extent->extent.y + Int32(m_lineHeight));
    // On a wrapped line running includes the character that did not fit, so it is held to the
    // limit: 104 against a maxWidth of 100 counts as 100.
    if (Int16(running) >= extent->extent.x) extent->extent.x = std::min<Int16>(Int16(running), maxWidth);
    // The spaces at the break and at most one line feed are consumed, so they take no room at the
    // start of the next line.
    pos += size_t(length);
    while (pos < end && codePoints[pos] == 32) ++pos;
    if (pos < end && codePoints[pos] == 10) ++pos;
  } while (extent->extent.y < Int32(maxHeight));
}

// Walks backwards from index from, which is held to the last character, and returns how many
// characters ending there fit in maxWidth.
Int16 VXFont::fitFromEnd(const std::u32string& codePoints, Int32 from, Int32 maxWidth, UInt8 breakAnywhere) const {
  if (from < 0 || codePoints.empty()) return 0;
  if (from >= Int32(codePoints.size())) from = Int32(codePoints.size()) - 1;
  UInt16 running = 0;
  Int32 lastSpace = -1;
  for (Int32 i = from; i >= 0; --i) {
    const char32_t c = codePoints[size_t(i)];
    const VXBlobCharacter* g = glyphExact(c);
    // Kerning belongs to the left glyph of a pair, so going backwards the current glyph is asked
    // about the character on its right, which was added one step earlier.
    if (g) running = UInt16(running + g->m_advance + (i < from ? g->kerningFor(codePoints[size_t(i + 1)]) : 0));
    if (c == 32) lastSpace = i;
    if (Int16(running) > maxWidth) {
      // In "ab cde" measured from index 5 with the limit passed at index 1, the space at 2 gives 3
      // characters, "cde"; with breakAnywhere the result is 4 and takes in the space. A space at
      // from itself is ignored, as it would give 0.
      if (lastSpace >= 0 && lastSpace != from && !breakAnywhere) return Int16(from - lastSpace);
      return Int16(from - i);
    }
  }
  return Int16(from + 1);
}

// --- the font map ----------------------------------------------------------

VXFont* vxFindFont(UInt16 fontId) {
  const auto it = sFonts.find(fontId);
  return it == sFonts.end() ? nullptr : it->second;
}

VXStatus vxLoadFont(UInt16 fontId) {
  // Loading an id again succeeds without reading the resource, and this holds for an alias as
  // well.
  if (vxFindFont(fontId)) return vxErrNone;
  VXFont* font = new (std::nothrow) VXFont;
  if (!font) return vxErrNoMemory;
  const VXStatus status = font->load(fontId);
  if (status < 0) {
    delete font;
    return status;
  }
  // The font enters the map only after a successful load, so vxFindFont does not return a
  // half-read one.
  sFonts[fontId] = font;
  return vxErrNone;
}

VXStatus vxReleaseAllFonts() {
  std::set<VXFont*> fonts;
  // The set reduces aliases to one pointer per font, so each is deleted once.
  for (const auto& entry : sFonts) fonts.insert(entry.second);
  sFonts.clear();
  for (VXFont* font : fonts) delete font;
  return vxErrNone;
}

VXStatus vxAddFontAlias(UInt16 fontId, VXFont* font) {
  // emplace keeps an existing entry, so an id already in use stays with its old font and the
  // status is still vxErrNone. A font added here is deleted by the map's release functions, so the
  // caller must not delete it as well.
  sFonts.emplace(fontId, font);
  return vxErrNone;
}

VXStatus vxUnloadFont(UInt16 fontId) {
  const auto it = sFonts.find(fontId);
  if (it == sFonts.end()) return vxErrNotFound;
  VXFont* font = it->second;
  sFonts.erase(it);
  // The font lives until its last id goes: loaded as 1 and aliased as 2, it survives unloading 1
  // and is deleted with 2.
  for (const auto& entry : sFonts) {
    if (entry.second == font) return vxErrNone;
  }
  delete font;
  return vxErrNone;
}

VXStatus vxReloadFontTextures() {
  std::set<VXFont*> fonts;
  for (const auto& entry : sFonts) fonts.insert(entry.second);
  // Fonts and glyphs stay in place, so pointers held elsewhere remain valid, and a font with
  // aliases is uploaded only once.
  for (VXFont* font : fonts) font->m_texture.reupload();
  return vxErrNone;
}
