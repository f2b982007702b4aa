#include "VXF/vxf_font_manager.h"

#include <cstring>
#include <memory>
#include <new>

#include "KOR/vx_blob.h"
#include "KOR/vx_graphics.h"
#include "KOR/vx_graphics_pipe_opengles.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_graphics.h"

namespace {
const char* const kSource = "vxf_font_manager";
const Int32 kNoGraphicsLine = 55;
const Int32 kNoGlyphOrderLine = 57;
const UInt16 kNoFont = 0xFFFF;
const Int16 kNoGlyph = -1;
const UInt8 kSpace = 32;
const UInt8 kNoBreakSpace = 160;

// {0, 0}: not filled yet; {-1, width}: no glyph, measured with that width;
// {blob id, width > 0}: the glyph.
struct GlyphEntry {
  Int16 glyph;
  Int16 width;
};

struct GlyphCache {
  UInt16 fontId = kNoFont;
  GlyphEntry entries[256] = {};
};

GlyphCache sCache;

void clearEntries() { std::memset(sCache.entries, 0, sizeof sCache.entries); }

// A request for another font empties the cache first.
void selectFont(UInt16 fontId) {
  if (sCache.fontId == fontId) return;
  clearEntries();
  sCache.fontId = fontId;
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
  m_upperStart = m_lowerStart = m_digitStart = m_otherStart = 0;
  m_hasUpper = m_hasLower = m_hasDigit = m_hasOther = 0;
  m_glyphCount = 0;
  m_graphics = nullptr;
}

VXStatus CVXFFontManager::init(const char* glyphOrder) {
  CVXFApplication* app = static_cast<CVXFApplication*>(findAncestor(vxfKindApplication));
  if (!app) return vxErrNoContext;
  m_graphics = app->m_graphics;
  if (!m_graphics) return reportFailure(kSource, kNoGraphicsLine, vxErrNoContext);
  if (!glyphOrder) return reportFailure(kSource, kNoGlyphOrderLine, vxErrNoContext);
  m_glyphOrder = glyphOrder;
  const size_t length = std::strlen(glyphOrder);
  m_glyphCount = UInt16(length > 0xFFFF ? 0xFFFF : length);
  for (UInt16 i = 0; i < m_glyphCount; ++i) {
    switch (glyphOrder[i]) {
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

Int16 CVXFFontManager::spaceWidth(UInt16 fontId, UInt16) { return blobWidth(fontId); }

VXBlob* CVXFFontManager::getGlyph(UInt8 c, UInt16 fontId) {
  selectFont(fontId);
  GlyphEntry& e = sCache.entries[c];
  if (e.glyph != kNoGlyph && e.width > 0) return blobAt(e.glyph);
  if (c == kSpace) return nullptr;

  UInt8 sought = c;
  UInt16 start = 0;
  if (c >= 'a' && c <= 'z') {
    if (m_hasLower)
      start = m_lowerStart;
    else
      sought = UInt8(c - 32);
  } else if (c >= 'A' && c <= 'Z') {
    if (m_hasUpper)
      start = m_upperStart;
    else
      sought = UInt8(c + 32);
  } else if (c >= '0' && c <= '9') {
    start = m_hasDigit ? m_digitStart : 0;
  } else {
    start = m_hasOther ? m_otherStart : 0;
  }

  for (UInt16 i = start; m_glyphOrder && i < m_glyphCount; ++i) {
    if (UInt8(m_glyphOrder[i]) != sought) continue;
    const Int32 id = Int32(fontId) + i;
    e.glyph = Int16(id);
    e.width = blobWidth(id);
    return blobAt(id);
  }
  e.glyph = kNoGlyph;
  e.width = blobWidth(fontId);
  return nullptr;
}

Int16 CVXFFontManager::charWidth(UInt8 c, UInt16 fontId) {
  selectFont(fontId);
  GlyphEntry& e = sCache.entries[c];
  if (e.glyph == kNoGlyph || e.width != 0) return e.width;
  if (c == kSpace || c == kNoBreakSpace) {
    e.glyph = kNoGlyph;
    e.width = spaceWidth(fontId, 0xFFFF);
    return e.width;
  }
  getGlyph(c, fontId);
  return sCache.entries[c].width;
}

UInt16 CVXFFontManager::advance(UInt8 c, UInt16 fontId, Int16 spacing) {
  UInt16 w = UInt16(charWidth(c, fontId));
  if (getGlyph(c, fontId)) w = UInt16(w + spacing);
  return w;
}

Int16 CVXFFontManager::drawChar(UInt8 c, Int16 x, Int16 y, UInt8 mirror, UInt16 fontId, UInt8 alpha) {
  const VXBlob* glyph = getGlyph(c, fontId);
  if (!glyph || !m_graphics) return 0;
  m_graphics->drawBlob(glyph, x, y, mirror ? vxDrawFlipX : 0, alpha);
  return 1;
}

UInt16 CVXFFontManager::textWidth(const char* text, UInt16 fontId, UInt16 maxChars) {
  const Int16 length = textLength16(text);
  if (maxChars == 0 || length <= 0) return 0;
  const Int16 spacing = letterSpacing(fontId);
  UInt16 sum = 0;
  for (Int32 i = 0; i < length && i < maxChars; ++i) sum = UInt16(sum + advance(UInt8(text[i]), fontId, spacing));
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
  // Position n may be the terminator, never beyond it.
  const Int16 length = textLength16(text);
  if (length >= 0 && n > length) n = length;
  const Int16 spacing = letterSpacing(fontId);
  UInt16 sum = 0;
  Int16 lastSpace = n;
  for (Int16 i = n; i >= 0; --i) {
    const UInt8 c = UInt8(text[i]);
    if (c == '\n') return Int16(n - i);
    sum = UInt16(sum + advance(c, fontId, spacing));
    if (c == kSpace) lastSpace = i;
    if (sum > maxWidth) {
      const Int16 count = Int16(n - lastSpace);
      if (breakAnywhere || count == 0) return Int16(n - i - 1);
      return count;
    }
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
  const Int16 spacing = letterSpacing(fontId);
  UInt16 sum = 0;
  Int16 lastSpace = start;
  for (Int16 i = start; i < length; ++i) {
    const UInt8 c = UInt8(text[i]);
    sum = UInt16(sum + advance(c, fontId, spacing));
    if (c == '\n') {
      if (width) *width = sum;
      return Int16(i - start);
    }
    // A space that itself overflows still ends the line before it.
    if (c == kSpace) lastSpace = i;
    if (sum > maxWidth) {
      if (width) *width = sum;
      // Counted from start like every other result (the same as the
      // overflowing position minus one for a line that starts at 0).
      if (lastSpace == start || breakAnywhere) return Int16(i - 1 - start);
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
  const UInt16 lineHeight = fontHeight(fontId);
  const Int16 spacing = letterSpacing(fontId);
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
  const Int16 spacing = letterSpacing(fontId);
  if (!m_graphics->isRectDirty(x, y, boxWidth, Int16(fontHeight(fontId)))) return;
  Int32 pen = alignOffset(text, boxWidth, align, fontId);
  bool opening = true;
  for (const char* p = text; *p && pen <= boxWidth; ++p) {
    const UInt8 c = UInt8(*p);
    UInt16 flags = 0;
    if (c == '"' || c == '\'') {
      if (opening) flags = vxDrawFlipX;
      opening = !opening;
    }
    const UInt16 width = UInt16(charWidth(c, fontId));
    const VXBlob* glyph = (c == kSpace || c == kNoBreakSpace) ? nullptr : getGlyph(c, fontId);
    if (glyph) m_graphics->drawBlob(glyph, Int16(x + pen), y, flags, UInt16(alpha & 0xFF));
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
