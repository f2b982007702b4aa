/*
 * Answers font metrics from two sources: picture sizes asked of the graphics object, and entries
 * of the current layout table. Two font ids get special cases.
 */
#include "game/app_font_manager.h"

#include "VXF/vxf_application.h"
#include "VXF/vxf_graphics.h"
#include "game/app_glyph_order.h"
#include "game/app_layout_table.h"

CAppFontManager::CAppFontManager(CVXFObject* parent) : CVXFFontManager(parent) {}

CAppFontManager::~CAppFontManager() = default;

const char* CAppFontManager::gameGlyphOrder() { return kAppGlyphOrder; }

Int16 CAppFontManager::getHeightOf(UInt32 fontId) {
  if (fontId == kSmallFont) return getImageHeight(fontId);
  return vxfLayoutValue(appLayoutFontHeight);
}

Int16 CAppFontManager::getFixedMetric() { return vxfLayoutValue(appLayoutFontFixed); }

Int16 CAppFontManager::getImageHeight(UInt32 fontId) {
  // The cast would wrap a larger id, 65537 to 1, onto another picture, so it gives 0, as does null
  // graphics.
  return m_graphics && fontId <= 0xFFFF ? m_graphics->getBlobHeight(UInt16(fontId)) : 0;
}

Int16 CAppFontManager::getSpacingOf(UInt32 fontId) {
  // Whole-number division: the built-in spacing 2 gives 1, and 3 would also give 1.
  if (fontId == kSmallFont) return Int16(vxfLayoutValue(appLayoutFontSpacing) / 2);
  if (fontId == kLargeFont) return vxfLayoutValue(appLayoutFontSpacing1024);
  return vxfLayoutValue(appLayoutFontSpacing);
}

Int16 CAppFontManager::getWidthOf(UInt32 fontId) {
  if (fontId == kSmallFont || fontId == kLargeFont) {
    return m_graphics ? m_graphics->getBlobWidth(UInt16(fontId)) : 0;
  }
  return vxfLayoutValue(appLayoutFontWidth);
}
