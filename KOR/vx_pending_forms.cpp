// Stand-ins until the graphics facade, the font manager, the load screen
// and the menu handler land: the screen is always wholly dirty, nothing is
// drawn, and no menu ever opens.
#include "KOR/vx_pending_forms.h"

#include "KOR/vx_display_metrics_base.h"
#include "KOR/vx_blob.h"
#include "KOR/vx_graphics.h"

CVXFGraphics::CVXFGraphics(CVXFObject* parent) : CVXFObject(parent) { setKind(vxfKindGraphics, this); }
VXStatus CVXFGraphics::init(VXDisplayMetricsBase* metrics) {
  const VXMetricsProfile* profile = metrics ? metrics->findMatchingProfile() : nullptr;
  if (!profile) return vxErrNoVariant;
  m_displayCode = UInt16(profile->id);
  return vxErrNone;
}
VXStatus CVXFGraphics::releaseResources() { return vxErrNone; }
Int16 CVXFGraphics::getScreenWidth() const { return vxGetScreenWidth(); }
Int16 CVXFGraphics::getScreenHeight() const { return vxGetScreenHeight(); }
// Blob sizes come from the core's global blob table, as the real facade's do.
static VXBlob* standInBlob(UInt16 id) { return id < vxBlobTableCapacity() ? vxGetBlob(Int16(id)) : nullptr; }
UInt16 CVXFGraphics::getBlobWidth(UInt16 id) const { return standInBlob(id) ? UInt16(standInBlob(id)->m_width) : 0; }
UInt16 CVXFGraphics::getBlobHeight(UInt16 id) const {
  return standInBlob(id) ? UInt16(standInBlob(id)->m_height) : 0;
}
bool CVXFGraphics::isBlobKnown(UInt16) const { return false; }
Int16 CVXFGraphics::getFontLineHeight(UInt16) const { return 0; }
UInt16 CVXFGraphics::makeColour565(UInt8 r, UInt8 g, UInt8 b) const {
  return UInt16(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}
void CVXFGraphics::drawBlob(UInt16, Int16, Int16, UInt16, UInt16) {}
void CVXFGraphics::fillRect(const VXRect*, UInt16, UInt16, VXRGBColour) {}
void CVXFGraphics::drawFrame(const VXRect*, Int16, UInt16, VXRGBColour) {}
void CVXFGraphics::flush() {}
void CVXFGraphics::fillRect(Int16, Int16, Int16, Int16, UInt16, UInt16, VXRGBColour) {}
void CVXFGraphics::pushClipRect(Int16, Int16, Int16, Int16) {}
void CVXFGraphics::popClipRect() {}
void CVXFGraphics::drawTextInBox(const char*, Int16, Int16, Int16, UInt16, UInt16, UInt16) {}
void CVXFGraphics::markRectDirty(Int16, Int16, Int16, Int16) {}
bool CVXFGraphics::isRectDirty(Int16, Int16, Int16, Int16) const { return true; }
void CVXFGraphics::markRectDirty(const VXRect*) {}
bool CVXFGraphics::isRectDirty(const VXRect*) const { return true; }
void CVXFGraphics::markAllDirty() {}
void CVXFGraphics::promoteDirty() {}
void CVXFGraphics::clearDirtyGrid() {}
void CVXFGraphics::coverRect(const VXRect*) {}
void CVXFGraphics::decrementAges() {}
bool CVXFGraphics::buildUncoveredMask() { return true; }
void CVXFGraphics::buildDirtyRects() {}
void CVXFGraphics::presentDirtyRects() {}

CVXFFontManager::CVXFFontManager(CVXFObject* parent) : CVXFObject(parent) { setKind(vxfKindFontManager, this); }
Int16 CVXFFontManager::textWidth(const char*, UInt16, UInt16) { return 0; }
// A font's height is its first glyph's, as the real manager's is.
Int16 CVXFFontManager::fontHeight(UInt16 fontId) { return standInBlob(fontId) ? standInBlob(fontId)->m_height : 0; }
void CVXFFontManager::measureWrapped(const char*, UInt16 fontId, Int16, VXRect* size, UInt16*, UInt16*, UInt16) {
  if (size) *size = {{0, 0}, {0, fontHeight(fontId)}};
}
void CVXFFontManager::drawTextInBox(const char*, Int16, Int16, Int16, Int16, UInt16, UInt16, UInt16) {}
void CVXFFontManager::drawText(const char*, Int16, Int16, Int16, UInt16, UInt16, UInt16) {}

CVXFLoadScreen::CVXFLoadScreen(CVXFObject* parent) : CVXFObject(parent) {}
void CVXFLoadScreen::open() {}
void CVXFLoadScreen::close() {}
void CVXFLoadScreen::step() {
  if (m_stepsDone < m_stepTotal) ++m_stepsDone;
}
bool CVXFLoadScreen::isDone() const { return m_stepsDone >= m_stepTotal; }

