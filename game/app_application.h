// The game's application object and its factory.
#pragma once

#include "VXF/vxf_application.h"

class CAppApplication : public CVXFApplication {
 public:
  CAppApplication() = default;
  ~CAppApplication() override = default;

  // Frames come every 2 hundredths for 24 frames after input, then every 10.
  void onFrame() override;
  VXStatus init() override;
  Int16 draw() override;
  Int16 redraw() override;
  VXFEventResult handlePen(UInt32 type, Int16 x, Int16 y, UInt32 finger) override;
  VXFEventResult handleKey(UInt32 key, UInt32 second, UInt32 third) override;

 private:
  void onInput();

  // The screen must be drawn again.
  UInt8 m_dirty = 0;
};

// Makes the game's application object (not yet initialised).
CVXFApplication* createApplication();
