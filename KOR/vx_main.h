// The program's entry: set-up of the screen, the start-up phases, the main
// loop and shutdown.
#pragma once

#include <SDL.h>

#include "KOR/vx_types.h"
#include "platform/vx_event_source.h"

// The device's native screen, the size of the window.
const UInt16 kVXNativeWidth = 1024;
const UInt16 kVXNativeHeight = 768;

int vxMain(int argc, char** argv);

// The steps of a run, in order; the program uses the real ones, tests fake
// them to watch the order.
struct VXMainSteps {
  VXStatus (*setUp)();                // time zone, configuration, window, projection
  VXStatus (*runPhase)(UInt16 phase); // one start-up phase
  void (*startAudio)();
  void (*runLoop)();
  void (*finish)();                   // shutdown, then the platform is closed
};

// Runs the steps: 0 after a normal shutdown, or the negative status of a
// failed set-up or start-up phase (then nothing is shut down).
int vxRunProgram(const VXMainSteps& steps);

// The set-up before the phases: 0, or vxErrDisplay when no window can be made.
VXStatus vxSetUpScreen();

// Runs passes of frame ticks and events until a quit event or the quit flag.
void vxRunMainLoop(VXEventSource* events);

// Hands one event (other than quit) to the framework.
void vxDispatchEvent(const SDL_Event& event);
