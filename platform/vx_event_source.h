// Where the main loop takes its events and how it waits: SDL's queue and
// SDL_Delay in the program, a scripted fake in tests.
#pragma once

#include <SDL.h>

#include "KOR/vx_types.h"

class VXEventSource {
 public:
  virtual ~VXEventSource() = default;
  // Takes the next event without waiting: 1 when one was taken, else 0.
  virtual int poll(SDL_Event* event) = 0;
  // Waits for the next event: 1 when one was taken, 0 on an error.
  virtual int wait(SDL_Event* event) = 0;
  // Sleeps for the given number of milliseconds.
  virtual void delay(UInt32 milliseconds) = 0;
};
