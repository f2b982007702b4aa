// The game's font manager: the framework's glyph fonts with the game's glyph
// order, which is the order of the glyph pictures in every bitmap font the
// interface art provides, plus the few per-font metrics the game's screens
// ask for.
#pragma once

#include "VXF/vxf_font_manager.h"

class CAppFontManager : public CVXFFontManager {
 public:
  enum : UInt16 { kLargeFont = 1024, kSmallFont = 1171 };

  explicit CAppFontManager(CVXFObject* parent);
  ~CAppFontManager() override;

  // The game's glyph order: the 78 ASCII characters of the fonts, then the
  // extra letters and marks, as UTF-8. It lives as long as the program.
  static const char* gameGlyphOrder();

  // Font 1171: the height of its picture; other fonts: layout entry 5.
  Int16 getHeightOf(UInt32 fontId);
  // Layout entry 6.
  Int16 getFixedMetric();
  // The height of the picture with that id.
  Int16 getImageHeight(UInt32 fontId);
  // Font 1171: half of layout entry 3; font 1024: entry 7; others: entry 3.
  Int16 getSpacingOf(UInt32 fontId);
  // Fonts 1024 and 1171: the width of their picture; others: entry 4.
  Int16 getWidthOf(UInt32 fontId);
};
