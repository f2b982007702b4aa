// The platform functions: the screen, the device's identity, the keyboard,
// the browser and the run-state setters that the core, the framework and the
// game call instead of the platform.
#pragma once

#include <string>

#include "KOR/vx_types.h"

// Module state of the platform layer.
extern VXRect gVXNativeRect;         // the window's size (x, y stay 0)
extern VXRect gVXScreenBounds;       // set by vxSetScreenMode
extern UInt32 gVXColourDepth;        // set by vxSetScreenMode
extern UInt16 gVXScreenTargetWidth;  // the screen draw target's size
extern UInt16 gVXScreenTargetHeight;
extern UInt8 gVXAppActive;   // cleared while the application is in the background
extern UInt8 gVXMultiTouch;  // 0: pen events of secondary fingers are dropped

// Restores the module state to its start values (tests start many times).
void vxResetPlatformState();

// Shows (non-zero) or hides the on-screen keyboard; 0.
VXStatus vxSetKeyboardState(UInt32 show);

// The application's version text into buffer; 0 or -1.
VXStatus vxGetAppVersion(char* buffer, UInt32 size);

// The application folder, with a trailing "/", the base of every file path;
// 0 or -1.
VXStatus vxGetCallingPath(char* buffer, UInt32 size);

// The device's unique id, at most size-1 characters, always terminated.
char* vxGetUniqueId(char* dest, UInt32 size);

// Opens a web page: 0, -2 when the platform is out of memory, -40
// (vxErrBrowser) when it refuses the URL or has no browser.
VXStatus vxLaunchBrowser(const char* url);

// 267 on the tablet model (hardware id 601), else 264.
Int32 vxGetDeviceClass();

// "Touchpad" on the tablet model, else "Palm Pre".
std::string vxGetDeviceModelString();

// The same name into dest, 9 bytes with the terminating zero; 0.
VXStatus vxGetDeviceModelName(char* dest);

// The logical screen: depth and bounds (0, 0, width, height); 0.
VXStatus vxSetScreenMode(UInt32 depth, UInt16 width, UInt16 height);
bool vxIsDepthSupported(UInt32 depth);
VXRect* vxGetScreenBounds();

// The native (window) size.
VXRect* vxGetNativeRect();
Int16 vxGetNativeWidth();
Int16 vxGetNativeHeight();

// Stores the screen draw target's size and makes the screen the current
// draw target; 0.
VXStatus vxSetWindowSize(UInt16 width, UInt16 height);
void vxGetWindowSize(UInt16* width, UInt16* height);

// The orientation mode of the start-up configuration (0, 1 or 4).
Int32 vxGetOrientationMode();
// The device's orientation as an index 0 .. 3: always 0.
Int32 vxGetOrientationIndex();

// Clears the colour and depth buffers to opaque red: every drawn frame
// starts with it, so a gap in the drawing shows.
VXStatus vxClearScreen();

// Presents the frame: 0, or -1 without presenting while the program shuts
// down or swaps are held.
VXStatus vxSwapBuffers();

// Lets secondary fingers through (non-zero); the previous setting.
bool vxSetMultiTouch(UInt32 on);

// Hundredths of a second between frame ticks; 0 or negative: no ticks.
VXStatus vxSetTimerInterval(Int16 hundredths);

// Ends the main loop after the current event.
void vxRequestQuit();

// Answers for a platform feature that does not exist here (graphics
// shutdown and a lost context call it); 0.
VXStatus vxGraphicsHook();
