// One short text, such as a chain multiplier, that rises from where it was
// added and fades out: four pixels up every frame, one unit of alpha less
// every hundredth of a second. Its manager deletes it once its alpha has run
// out. Floating texts are never stored.
#pragma once

#include "KOR/vx_types.h"
#include "VXF/vxf_object.h"

class CVXFApplication;
class CVXFGraphics;
class CVXFMetrics;

class CAppFloater : public CVXFObject {
 public:
  enum : UInt32 { kTextSize = 20 };  // 19 characters and a terminator

  explicit CAppFloater(CVXFObject* parent);
  ~CAppFloater() override;

  // Places the text with its top-left corner at (x, y); a longer text is cut
  // to 19 characters.
  void setup(Int16 x, Int16 y, const char* text);
  void update();
  void draw();
  bool isDirty() const;
  void markDirty() const;
  // The fade has run out: the manager deletes the text.
  bool isFinished() const { return Int16(m_alpha) <= 0; }

  CVXFApplication* m_app = nullptr;
  CVXFMetrics* m_metrics = nullptr;
  CVXFGraphics* m_graphics = nullptr;
  Int16 m_x = 0;
  Int16 m_y = 0;
  Int16 m_width = 0;
  Int16 m_height = 0;
  UInt16 m_alpha = 255;
  char m_text[kTextSize] = {};
};
