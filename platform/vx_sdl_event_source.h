// The program's event source: SDL's event queue, plus the window system's
// requests to repaint the window, which SDL keeps to itself.
#pragma once

#include "platform/vx_event_source.h"

class VXSDLEventSource : public VXEventSource {
 public:
  VXSDLEventSource();

  int poll(SDL_Event* event) override;
  // Waits as SDL_WaitEvent does (SDL's own wait polls every 10 ms), so that
  // repaint requests are seen while waiting too.
  int wait(SDL_Event* event) override;
  void delay(UInt32 milliseconds) override;

 private:
  // Reports a repaint request as SDL's expose event: 1 when there was one.
  int takeRepaintRequest(SDL_Event* event);

  // SDL repainted its own (blank) image over the window: the frame must be
  // drawn again.
  bool m_repaintPending = false;
};
