// One piece of a burst bonus: the bonus picture drawn at half size, flying
// off with its own speed, falling under gravity and fading out. The tile that
// carried the bonus makes the pieces, updates and draws them, and deletes
// each one once its update reports it gone. Pieces are never stored.
#pragma once

#include "KOR/vx_types.h"
#include "VXF/vxf_object.h"

class CVXFApplication;

class CAppObjectFragment : public CVXFObject {
 public:
  // Position in pixels (top-left corner), speeds in pixels per second; both
  // are kept in the application's fine units.
  CAppObjectFragment(CVXFObject* parent, UInt16 picture, Int16 x, Int16 y, Int16 speedX, Int16 speedY, Int16 fadeRate);
  ~CAppObjectFragment() override;

  // One frame over the metrics' raw frame delta: 1 while the piece lives,
  // 0 once it has left the screen or faded out.
  UInt8 update();
  void draw();

  // Where the piece is drawn, in pixels.
  Int16 pixelX() const;
  Int16 pixelY() const;

  CVXFApplication* m_app = nullptr;
  UInt16 m_blobID = 0;
  Int16 m_fineX = 0;
  Int16 m_fineY = 0;
  Int16 m_fadeRate = 0;
  Int16 m_alpha = 256;
  // Fine units per second.
  Int16 m_speedX = 0;
  Int16 m_speedY = 0;
  UInt16 m_halfWidth = 0;
  UInt16 m_halfHeight = 0;

 private:
  VXRect rect() const;
};
