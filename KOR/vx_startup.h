// The start-up shell: the numbered start-up phases that bring the core
// services and the application up, the frame tick that decides when a frame
// is due, and the shutdown that takes everything down in a fixed order.
#pragma once

#include "KOR/vx_types.h"

// Run state of the shell.
extern UInt8 gVXRunning;       // the application was created (phase 5)
extern UInt32 gVXLastTick;     // vxGetTicks time of the last frame tick
extern UInt8 gVXQuit;          // ends the main loop; never cleared
extern UInt8 gVXShuttingDown;  // set first thing at shutdown; stops swaps
extern UInt8 gVXSwapHold;      // while set, swaps are refused
extern UInt8 gVXScreenCovered;  // while set, redraw requests are ignored

// Restores the run state to its start values (tests start many times).
void vxResetStartupState();

// One start-up phase, 0 .. 9: 0, or the negative status that ends start-up.
VXStatus vxStartupPhase(UInt16 phase);

// Runs a frame when the frame interval has passed since the last one; a
// negative frame status is returned and the frame is tried again next pass.
VXStatus vxFrameTick();

// Destroys the application and closes every service; 0.
VXStatus vxShutdown();

// Hundredths of a second; kept with the core preferences.
void vxSetEventTimeout(Int16 hundredths);

UInt8 vxIsShuttingDown();

// Asks the application to restart on its next tick; no frame is swapped
// while the request is made.
VXStatus vxRequestRestart();
// Asks the application to redraw, unless the screen is covered: the
// framework's redraw status, 0 while covered.
Int16 vxRequestRedraw();
void vxSetScreenCovered(UInt8 covered);
UInt8 vxIsScreenCovered();

// Shows the alert for a failure status, unless the game takes it first
// (its hook answers other than 2): 1 when an alert was shown (or none is
// due for the status: -16 busy, -11 display), 2 when the status has no alert
// of its own and the general one was shown.
Int16 vxShowErrorAlert(VXStatus status);
