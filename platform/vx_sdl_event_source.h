// The program's event source: SDL's event queue.
#pragma once

#include "platform/vx_event_source.h"

class VXSDLEventSource : public VXEventSource {
 public:
  // Asks SDL for the window system's expose events, which SDL does not
  // report for a window it does not draw itself (see the .cpp).
  VXSDLEventSource();
  ~VXSDLEventSource() override;

  int poll(SDL_Event* event) override;
  int wait(SDL_Event* event) override;
  void delay(UInt32 milliseconds) override;
};
