#include "VXF/vxf_font_manager.h"

#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "KOR/vx_blob.h"
#include "KOR/vx_byte_reader.h"
#include "KOR/vx_font.h"
#include "KOR/vx_graphics.h"
#include "KOR/vx_graphics_pipe_opengles.h"
#include "KOR/vx_resource.h"
#include "KOR/vx_resource_manager.h"
#include "KOR/vx_text.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_graphics.h"

namespace {
const char* const kSource = "vxf_font_manager";
const Int32 kNoGraphicsLine = 55;
const Int32 kNoGlyphOrderLine = 57;
const UInt16 kNoFont = 0xFFFF;
const Int16 kNoGlyph = -1;
const UInt32 kSpace = 32;
const UInt32 kNoBreakSpace = 160;
const UInt32 kMetricsType = vxFourCC("vGLM");

// {0, 0}: not filled yet; {-1, width}: no glyph, measured with that width;
// {blob id, width > 0}: the glyph.
struct GlyphEntry {
  Int16 glyph;
  Int16 width;
};

// ASCII, Latin-1 and Latin Extended-A, where nearly every character of the
// game's texts lies, are a table lookup; the few others (typographic quotes,
// dashes) are kept beside it.
const UInt32 kDirectEntries = 0x180;

struct GlyphCache {
  UInt16 fontId = kNoFont;
  GlyphEntry entries[kDirectEntries] = {};
  std::unordered_map<UInt32, GlyphEntry> others;
};

GlyphCache sCache;

void clearEntries() {
  std::memset(sCache.entries, 0, sizeof sCache.entries);
  sCache.others.clear();
}

// A request for another font empties the cache first.
void selectFont(UInt16 fontId) {
  if (sCache.fontId == fontId) return;
  clearEntries();
  sCache.fontId = fontId;
}

// Past this many the others start afresh, so a text of ever new characters
// cannot grow the cache without end.
const size_t kMaxOtherEntries = 256;

// The entry of c; a reference that lasts until the cache is next cleared.
GlyphEntry& entryOf(UInt32 c) {
  if (c < kDirectEntries) return sCache.entries[c];
  auto found = sCache.others.find(c);
  if (found != sCache.others.end()) return found->second;
  if (sCache.others.size() >= kMaxOtherEntries) sCache.others.clear();
  return sCache.others.emplace(c, GlyphEntry{0, 0}).first->second;
}

VXBlob* blobAt(Int32 id) {
  if (id < 0 || id >= vxBlobTableCapacity()) return nullptr;
  return vxGetBlob(Int16(id));
}

Int16 blobWidth(Int32 id) {
  const VXBlob* blob = blobAt(id);
  return blob ? blob->m_width : 0;
}

Int16 textLength16(const char* text) {
  const size_t n = text ? std::strlen(text) : 0;
  // Lengths are 16-bit: a longer text counts as not positive.
  return Int16(UInt16(n > 0xFFFF ? 0xFFFF : n));
}

// The character at byte pos of a zero-terminated text; *next receives the
// position after it (pos + 1 at the terminator, which counts as one byte).
UInt32 charAt(const char* text, Int32 pos, Int32* next) {
  UInt32 length = 0;
  const UInt32 c = vxUtf8Decode(text + pos, SIZE_MAX, &length);
  *next = pos + Int32(length);
  return c;
}

// A text decoded for a core font, whose operations count characters: the
// code points and the byte position where each starts, with the end last.
struct DecodedText {
  std::u32string codes;
  std::vector<Int32> starts;

  DecodedText(const char* text, Int32 maxBytes) {
    Int32 pos = 0;
    while (text && text[pos]) {
      Int32 next = 0;
      const UInt32 c = charAt(text, pos, &next);
      if (next > maxBytes) break;
      codes.push_back(c);
      starts.push_back(pos);
      pos = next;
    }
    starts.push_back(pos);
  }

  // The character index at byte pos (the first character starting there or
  // later).
  Int32 indexAt(Int32 pos) const {
    Int32 i = 0;
    while (i < Int32(codes.size()) && starts[size_t(i)] < pos) ++i;
    return i;
  }

  // The bytes of count characters from character index from.
  Int32 bytesOf(Int32 from, Int32 count) const {
    Int32 last = from + count;
    if (last > Int32(codes.size())) last = Int32(codes.size());
    if (last < from) return 0;
    return starts[size_t(last)] - starts[size_t(from)];
  }
};
}  // namespace

void vxfResetGlyphCache() {
  clearEntries();
  sCache.fontId = kNoFont;
}

CVXFFontManager::CVXFFontManager(CVXFObject* parent) : CVXFObject(parent) {
  setKind(vxfKindFontManager, this);
  clearEntries();
}

CVXFFontManager::~CVXFFontManager() { clearFields(); }

void CVXFFontManager::clearFields() {
  m_glyphOrder = nullptr;
  m_orderCodes.clear();
  m_upperStart = m_lowerStart = m_digitStart = m_otherStart = 0;
  m_hasUpper = m_hasLower = m_hasDigit = m_hasOther = 0;
  m_glyphCount = 0;
  m_graphics = nullptr;
  m_metrics.clear();
}

VXStatus CVXFFontManager::init(const char* glyphOrder) {
  CVXFApplication* app = static_cast<CVXFApplication*>(findAncestor(vxfKindApplication));
  if (!app) return vxErrNoContext;
  m_graphics = app->m_graphics;
  if (!m_graphics) return reportFailure(kSource, kNoGraphicsLine, vxErrNoContext);
  if (!glyphOrder) return reportFailure(kSource, kNoGlyphOrderLine, vxErrNoContext);
  m_glyphOrder = glyphOrder;
  m_orderCodes.clear();
  for (Int32 pos = 0; glyphOrder[pos] && m_orderCodes.size() < 0xFFFF;) {
    Int32 next = 0;
    m_orderCodes.push_back(charAt(glyphOrder, pos, &next));
    pos = next;
  }
  m_glyphCount = UInt16(m_orderCodes.size());
  for (UInt16 i = 0; i < m_glyphCount; ++i) {
    switch (m_orderCodes[i]) {
      case 'A':
        m_upperStart = i;
        m_hasUpper = 1;
        break;
      case 'a':
        m_lowerStart = i;
        m_hasLower = 1;
        break;
      case '0':
        m_digitStart = i;
        m_hasDigit = 1;
        break;
      default:
        // The first other character starts the search for all of them, even
        // at position 0 (testing the position instead of the flag would lose
        // a glyph placed first).
        if (!m_hasOther) {
          m_otherStart = i;
          m_hasOther = 1;
        }
        break;
    }
  }
  return vxErrNone;
}

VXStatus CVXFFontManager::reset() {
  clearFields();
  return vxErrNone;
}

UInt16 CVXFFontManager::fontHeight(UInt16 fontId) {
  const VXBlob* blob = blobAt(fontId);
  return blob ? UInt16(blob->m_height) : 0;
}

const CVXFFontManager::GlyphMetrics& CVXFFontManager::metricsOf(UInt16 fontId) {
  auto found = m_metrics.find(fontId);
  if (found != m_metrics.end()) return found->second;
  GlyphMetrics& m = m_metrics[fontId];
  VXResource* resource = gVXResourceManager ? gVXResourceManager->get(kMetricsType, fontId, 0) : nullptr;
  if (!resource) return m;
  VXByteReader in(resource->data(), resource->size());
  const UInt16 count = in.u16();
  m.space = in.i16();
  if (in.has(UInt32(count) * 4)) {
    m.left.resize(count);
    m.advance.resize(count);
    for (UInt16 i = 0; i < count; ++i) {
      m.left[i] = in.i16();
      m.advance[i] = in.i16();
    }
  } else {
    in.fail();
  }
  const UInt16 pairs = in.u16();
  for (UInt16 i = 0; i < pairs && in.ok(); ++i) {
    const UInt32 first = in.u16(), second = in.u16();
    const Int16 adjustment = in.i16();
    if (in.ok()) m.kerning[first << 16 | second] = adjustment;
  }
  delete resource;
  // A resource cut short sets the font with its pictures, as if it had none.
  if (in.ok()) {
    m.present = 1;
  } else {
    m = GlyphMetrics();
  }
  return m;
}

Int16 CVXFFontManager::glyphAdvance(UInt16 fontId, Int32 index) {
  const GlyphMetrics& m = metricsOf(fontId);
  if (m.present && index >= 0 && size_t(index) < m.advance.size()) return m.advance[size_t(index)];
  return blobWidth(Int32(fontId) + index);
}

Int16 CVXFFontManager::glyphLeft(UInt16 fontId, Int32 index) {
  const GlyphMetrics& m = metricsOf(fontId);
  if (m.present && index >= 0 && size_t(index) < m.left.size()) return m.left[size_t(index)];
  return 0;
}

Int16 CVXFFontManager::letterSpacing(UInt16 fontId) { return metricsOf(fontId).present ? 0 : 1; }

Int16 CVXFFontManager::spaceWidth(UInt16 fontId, UInt16) {
  const GlyphMetrics& m = metricsOf(fontId);
  return m.present ? m.space : blobWidth(fontId);
}

Int32 CVXFFontManager::findInOrder(UInt32 c) const {
  UInt16 start = 0;
  if (c >= 'a' && c <= 'z')
    start = m_hasLower ? m_lowerStart : 0;
  else if (c >= 'A' && c <= 'Z')
    start = m_hasUpper ? m_upperStart : 0;
  else if (c >= '0' && c <= '9')
    start = m_hasDigit ? m_digitStart : 0;
  else
    start = m_hasOther ? m_otherStart : 0;
  for (UInt16 i = start; i < m_orderCodes.size(); ++i) {
    if (m_orderCodes[i] == c) return i;
  }
  return -1;
}

VXBlob* CVXFFontManager::getGlyph(UInt32 c, UInt16 fontId) {
  selectFont(fontId);
  GlyphEntry& e = entryOf(c);
  if (e.glyph != kNoGlyph && e.width > 0) return blobAt(e.glyph);
  if (c == kSpace) return nullptr;

  // A font holds capitals only where a word may start with one; any other
  // letter is drawn in the case the font has.
  Int32 index = findInOrder(c);
  const UInt32 other = vxOtherCase(c);
  if (index < 0 && other != c) index = findInOrder(other);
  if (index >= 0) {
    const Int32 id = Int32(fontId) + index;
    const Int16 width = glyphAdvance(fontId, index);
    // The metrics are read through the resource manager, never the cache,
    // but the entry is taken again all the same.
    GlyphEntry& filled = entryOf(c);
    filled.glyph = Int16(id);
    filled.width = width;
    return blobAt(id);
  }
  const Int16 width = glyphAdvance(fontId, 0);
  GlyphEntry& missing = entryOf(c);
  missing.glyph = kNoGlyph;
  missing.width = width;
  return nullptr;
}

Int16 CVXFFontManager::charWidth(UInt32 c, UInt16 fontId) {
  selectFont(fontId);
  GlyphEntry& e = entryOf(c);
  if (e.glyph == kNoGlyph || e.width != 0) return e.width;
  if (c == kSpace || c == kNoBreakSpace) {
    // A derived font's space width may itself measure; the entry is taken
    // again afterwards.
    const Int16 width = spaceWidth(fontId, 0xFFFF);
    selectFont(fontId);
    entryOf(c) = GlyphEntry{kNoGlyph, width};
    return width;
  }
  getGlyph(c, fontId);
  return entryOf(c).width;
}

Int32 CVXFFontManager::glyphIndex(UInt32 c, UInt16 fontId) {
  if (!getGlyph(c, fontId)) return -1;
  return Int32(entryOf(c).glyph) - Int32(fontId);
}

Int16 CVXFFontManager::kerning(UInt32 a, UInt32 b, UInt16 fontId) {
  const GlyphMetrics& m = metricsOf(fontId);
  if (m.kerning.empty()) return 0;
  const Int32 first = glyphIndex(a, fontId);
  const Int32 second = first < 0 ? -1 : glyphIndex(b, fontId);
  if (second < 0) return 0;
  auto found = m.kerning.find(UInt32(first) << 16 | UInt32(second));
  return found == m.kerning.end() ? Int16(0) : found->second;
}

UInt16 CVXFFontManager::advance(UInt32 c, UInt16 fontId, Int16 spacing) {
  UInt16 w = UInt16(charWidth(c, fontId));
  if (getGlyph(c, fontId)) w = UInt16(w + spacing);
  return w;
}

Int16 CVXFFontManager::drawChar(UInt32 c, Int16 x, Int16 y, UInt8 mirror, UInt16 fontId, UInt8 alpha) {
  const VXBlob* glyph = getGlyph(c, fontId);
  if (!glyph || !m_graphics) return 0;
  const Int16 left = glyphLeft(fontId, glyphIndex(c, fontId));
  m_graphics->drawBlob(glyph, Int16(x + left), y, mirror ? vxDrawFlipX : 0, alpha);
  return 1;
}

UInt16 CVXFFontManager::textWidth(const char* text, UInt16 fontId, UInt16 maxChars) {
  const Int16 length = textLength16(text);
  if (maxChars == 0 || length <= 0) return 0;
  const Int32 limit = length < maxChars ? length : maxChars;
  if (const VXFont* core = vxFindFont(fontId)) {
    UInt16 width = 0;
    core->measureCodePoints(DecodedText(text, limit).codes, &width, nullptr, 0xFFFF);
    return width;
  }
  const Int16 spacing = letterSpacing(fontId);
  UInt16 sum = 0;
  UInt32 previous = 0;
  for (Int32 pos = 0, next = 0; pos < limit; pos = next) {
    const UInt32 c = charAt(text, pos, &next);
    if (next > limit) break;
    if (pos > 0) sum = UInt16(sum + kerning(previous, c, fontId));
    sum = UInt16(sum + advance(c, fontId, spacing));
    previous = c;
  }
  return sum;
}

Int16 CVXFFontManager::alignOffset(const char* text, Int16 boxWidth, UInt16 align, UInt16 fontId) {
  const Int32 w = textWidth(text, fontId, 0xFFFF);
  if (w > boxWidth) return 0;
  if (align == kAlignCentre) return Int16((boxWidth - w) / 2);
  if (align == kAlignRight) return Int16(boxWidth - w);
  return 0;
}

Int16 CVXFFontManager::fitFromEnd(const char* text, Int16 n, Int16 maxWidth, UInt16 fontId, UInt8 breakAnywhere) {
  if (n < 1 || !text) return 0;
  // Position n may be the terminator, never beyond it, and never inside a
  // character.
  const Int16 length = textLength16(text);
  if (length >= 0 && n > length) n = length;
  n = Int16(vxUtf8CharStart(text, UInt32(n)));
  if (const VXFont* core = vxFindFont(fontId)) {
    const DecodedText decoded(text, n);
    const Int32 before = Int32(decoded.codes.size());
    Int32 count = core->fitFromEnd(decoded.codes, before - 1, maxWidth, breakAnywhere);
    if (count < 0) count = 0;
    if (count > before) count = before;
    return Int16(decoded.bytesOf(before - count, count));
  }
  const Int16 spacing = letterSpacing(fontId);
  UInt16 sum = 0;
  Int32 lastSpace = n;
  UInt32 after = 0;  // the character to the right of the one measured
  for (Int32 i = n;; i = Int32(vxUtf8Previous(text, UInt32(i)))) {
    Int32 next = 0;
    const UInt32 c = charAt(text, i, &next);
    if (c == '\n') return Int16(n - i);
    if (i < n) sum = UInt16(sum + kerning(c, after, fontId));
    sum = UInt16(sum + advance(c, fontId, spacing));
    after = c;
    if (c == kSpace) lastSpace = i;
    if (sum > maxWidth) {
      const Int32 count = n - lastSpace;
      // Whatever lies after the overflowing character (nothing, -1, when it
      // is the one at n itself).
      if (breakAnywhere || count == 0) return Int16(n - next);
      return Int16(count);
    }
    if (i == 0) break;
  }
  return n;
}

Int16 CVXFFontManager::lineLength(const char* text, Int16 start, Int16 maxWidth, UInt16 fontId, UInt8 breakAnywhere,
                                  UInt16* width) {
  const Int16 length = textLength16(text);
  if (length < 1) return 0;
  if (start < 0) start = 0;
  if (start >= length) {
    if (width) *width = 0;
    return Int16(length - start);
  }
  start = Int16(vxUtf8CharStart(text, UInt32(start)));
  if (const VXFont* core = vxFindFont(fontId)) {
    const DecodedText decoded(text, length);
    const Int32 first = decoded.indexAt(start);
    UInt16 measured = 0;
    const Int16 count = core->findLineBreakCodePoints(decoded.codes, Int16(first), maxWidth, breakAnywhere, &measured);
    if (width) *width = measured;
    return count < 0 ? count : Int16(decoded.bytesOf(first, count));
  }
  const Int16 spacing = letterSpacing(fontId);
  UInt16 sum = 0;
  Int32 lastSpace = start;
  UInt32 previous = 0;
  for (Int32 i = start, next = 0; i < length; i = next) {
    const UInt32 c = charAt(text, i, &next);
    if (i > start) sum = UInt16(sum + kerning(previous, c, fontId));
    sum = UInt16(sum + advance(c, fontId, spacing));
    previous = c;
    if (c == '\n') {
      if (width) *width = sum;
      return Int16(i - start);
    }
    // A space that itself overflows still ends the line before it.
    if (c == kSpace) lastSpace = i;
    if (sum > maxWidth) {
      if (width) *width = sum;
      // Counted from start like every other result: the line ends one
      // character short of the overflowing one (-1 when that is the first).
      if (lastSpace == start || breakAnywhere) {
        if (i == start) return -1;
        return Int16(Int32(vxUtf8Previous(text, UInt32(i))) - start);
      }
      return Int16(lastSpace - start);
    }
  }
  if (width) *width = sum;
  return Int16(length - start);
}

void CVXFFontManager::measureWrapped(const char* text, UInt16 fontId, Int16 maxWidth, VXRect* size,
                                     UInt16* longestLine, UInt16* lineCount, UInt16 maxHeight) {
  VXRect scratch = {};
  if (!size) size = &scratch;
  UInt16 longest = 0;
  size->extent.x = 0;
  size->extent.y = 0;
  if (lineCount) *lineCount = 0;
  // A core font breaks its lines with its own measure (lineLength asks it),
  // with its own line height and no letter spacing.
  const VXFont* core = vxFindFont(fontId);
  const UInt16 lineHeight = core ? UInt16(core->m_lineHeight) : fontHeight(fontId);
  const Int16 spacing = core ? Int16(0) : letterSpacing(fontId);
  const char* rest = text;
  if (rest) {
    do {
      UInt16 lineWidth = 0;
      const Int16 n = lineLength(rest, 0, maxWidth, fontId, 0, &lineWidth);
      if (n <= 0) break;
      if (lineCount) ++*lineCount;
      if (UInt16(n) > longest) longest = UInt16(n);
      size->extent.y = Int16(size->extent.y + lineHeight);
      if (size->extent.x <= Int32(lineWidth)) {
        Int32 w = Int32(lineWidth) + (spacing > 0 ? spacing : 0);
        if (w > maxWidth) w = maxWidth;
        size->extent.x = Int16(w);
      }
      rest += n;
      while (*rest == ' ') ++rest;
      if (*rest == '\n') ++rest;
    } while (UInt16(size->extent.y) < maxHeight);
  }
  if (longestLine) *longestLine = longest;
}

void CVXFFontManager::drawText(const char* text, Int16 x, Int16 y, Int16 boxWidth, UInt16 align, UInt16 fontId,
                               UInt16 alpha) {
  if (!text || !*text || !m_graphics) return;
  if (VXFont* core = vxFindFont(fontId)) {
    if (!m_graphics->isRectDirty(x, y, boxWidth, Int16(core->m_lineHeight)) || !m_graphics->pipe()) return;
    m_graphics->pipe()->drawTextAligned(text, x, y, boxWidth, align, core, UInt16(alpha & 0xFF));
    return;
  }
  const Int16 spacing = letterSpacing(fontId);
  if (!m_graphics->isRectDirty(x, y, boxWidth, Int16(fontHeight(fontId)))) return;
  Int32 pen = alignOffset(text, boxWidth, align, fontId);
  bool opening = true;
  UInt32 previous = 0;
  for (Int32 pos = 0, next = 0; text[pos] && pen <= boxWidth; pos = next) {
    const UInt32 c = charAt(text, pos, &next);
    if (pos > 0) pen += kerning(previous, c, fontId);
    previous = c;
    UInt16 flags = 0;
    if (c == '"' || c == '\'') {
      if (opening) flags = vxDrawFlipX;
      opening = !opening;
    }
    const UInt16 width = UInt16(charWidth(c, fontId));
    const VXBlob* glyph = (c == kSpace || c == kNoBreakSpace) ? nullptr : getGlyph(c, fontId);
    if (glyph)
      m_graphics->drawBlob(glyph, Int16(x + pen + glyphLeft(fontId, glyphIndex(c, fontId))), y, flags,
                           UInt16(alpha & 0xFF));
    pen += width;
    if (glyph) pen += spacing;
  }
}

void CVXFFontManager::drawTextInBox(const char* text, Int16 x, Int16 y, Int16 boxWidth, Int16 boxHeight,
                                    UInt16 align, UInt16 fontId, UInt16 alpha) {
  if (!text || !m_graphics) return;
  const size_t length = std::strlen(text);
  std::unique_ptr<char[]> line(new (std::nothrow) char[length + 1]);
  if (!line) return;
  const char* rest = text;
  const char* end = text + length;
  Int32 lineY = y;
  for (;;) {
    Int16 n = lineLength(rest, 0, boxWidth, fontId, 0, nullptr);
    if (n <= 0) break;
    if (n > end - rest) n = Int16(end - rest);
    std::memcpy(line.get(), rest, size_t(n));
    line[size_t(n)] = 0;
    drawText(line.get(), x, Int16(lineY), boxWidth, align, fontId, alpha);
    lineY += m_graphics->getFontLineHeight(fontId);
    if (lineY > Int32(y) + boxHeight) break;
    rest += n;
    if (*rest == ' ' || *rest == '\n') ++rest;
  }
}
