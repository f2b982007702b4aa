// The box that announces a trophy won during a game: it rises from the
// bottom edge of the screen while fading in, shows the trophy's picture, a
// title and the trophy's name for two seconds and fades away. The board owns
// at most one at a time and deletes it once it has finished. It is never
// stored: its trophy is already marked announced.
#pragma once

#include "KOR/vx_types.h"
#include "VXF/vxf_object.h"

class CVXFApplication;
class CVXFGraphics;
class CVXFMetrics;

class CAppTrophyAlert : public CVXFObject {
 public:
  explicit CAppTrophyAlert(CVXFObject* parent);
  ~CAppTrophyAlert() override;

  void setup(UInt32 trophy);
  void update();
  void draw();
  bool isDirty() const;
  void markDirty() const;
  // Risen and faded out again: the owner deletes it.
  bool isFinished() const { return !m_entering && m_alpha <= 0; }

  CVXFApplication* m_app = nullptr;
  CVXFMetrics* m_metrics = nullptr;
  CVXFGraphics* m_graphics = nullptr;
  UInt32 m_trophy = 0;
  UInt8 m_entering = 1;
  Int16 m_y = 0;
  UInt16 m_nameStringID = 0;
  UInt16 m_pictureID = 0;
  Int16 m_alpha = 0;
  Int32 m_holdTimer = 0;  // hundredths

 private:
  VXRect box() const;
};
