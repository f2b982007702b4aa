// The base of the on-screen exit button: a rectangle that, tapped and
// released inside, asks the application to quit. The game positions and
// draws it.
#pragma once

#include "KOR/vx_types.h"
#include "VXF/vxf_object.h"

class CVXFGraphics;

class CVXFMinimise : public CVXFObject {
 public:
  // The graphics facade is taken from the parent (the application).
  explicit CVXFMinimise(CVXFObject* parent);

  virtual void draw() = 0;
  // Screen pixels; the right and bottom edges count as inside.
  virtual Int16 handlePen(UInt32 type, Int16 x, Int16 y);

  CVXFGraphics* m_graphics = nullptr;
  UInt8 m_pressed = 0;
  VXRect m_rect = {};

 private:
  void markDirty();
};
