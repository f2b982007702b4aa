#include "game/app_font_manager.h"

#include "VXF/vxf_application.h"
#include "VXF/vxf_graphics.h"
#include "game/app_glyph_order.h"

namespace {
const UInt32 kSpacingEntry = 3;
const UInt32 kWidthEntry = 4;
const UInt32 kHeightEntry = 5;
const UInt32 kFixedEntry = 6;
const UInt32 kLargeSpacingEntry = 7;
}  // namespace

CAppFontManager::CAppFontManager(CVXFObject* parent) : CVXFFontManager(parent) {}

CAppFontManager::~CAppFontManager() = default;

const char* CAppFontManager::gameGlyphOrder() { return kAppGlyphOrder; }

Int16 CAppFontManager::getHeightOf(UInt32 fontId) {
  if (fontId == kSmallFont) return getImageHeight(fontId);
  return vxfLayoutValue(kHeightEntry);
}

Int16 CAppFontManager::getFixedMetric() { return vxfLayoutValue(kFixedEntry); }

Int16 CAppFontManager::getImageHeight(UInt32 fontId) {
  return m_graphics && fontId <= 0xFFFF ? m_graphics->getBlobHeight(UInt16(fontId)) : 0;
}

Int16 CAppFontManager::getSpacingOf(UInt32 fontId) {
  if (fontId == kSmallFont) return Int16(vxfLayoutValue(kSpacingEntry) / 2);
  if (fontId == kLargeFont) return vxfLayoutValue(kLargeSpacingEntry);
  return vxfLayoutValue(kSpacingEntry);
}

Int16 CAppFontManager::getWidthOf(UInt32 fontId) {
  if (fontId == kSmallFont || fontId == kLargeFont) {
    return m_graphics ? m_graphics->getBlobWidth(UInt16(fontId)) : 0;
  }
  return vxfLayoutValue(kWidthEntry);
}
