// The floating texts on screen, in the order they were added. A board owns
// one: it adds a text when a landing is scored, updates the texts every
// frame and draws them while drawing.
#pragma once

#include <list>
#include <memory>

#include "KOR/vx_types.h"
#include "VXF/vxf_object.h"
#include "game/board/app_floating_text.h"

class CAppFloatManager : public CVXFObject {
 public:
  explicit CAppFloatManager(CVXFObject* parent);
  ~CAppFloatManager() override;

  // Links the application and its services; the owner calls it once.
  void init();
  void addFloater(Int16 x, Int16 y, const char* text);
  // Moves every text on and deletes those whose fade has run out.
  void update();
  void draw();
  UInt32 count() const { return UInt32(m_floaters.size()); }
  const std::list<std::unique_ptr<CAppFloater>>& floaters() const { return m_floaters; }

  CVXFApplication* m_app = nullptr;
  CVXFMetrics* m_metrics = nullptr;
  CVXFGraphics* m_graphics = nullptr;

 private:
  std::list<std::unique_ptr<CAppFloater>> m_floaters;
};
