// The OpenGL ES 1.x context of the game window: an EGL window surface on the
// X11 window that SDL made. The only code that talks to EGL for the window.
#pragma once

// Makes the context current on SDL's window. 0, or -1 when there is no X11
// window (the dummy video driver) or EGL refuses; the program then runs
// without drawing.
int vxEglWindowOpen();

// True while a window context is current.
bool vxEglWindowIsOpen();

// Presents the back buffer. 0, or -1 without a window context.
int vxEglWindowSwap();

// Releases the context and the surface.
void vxEglWindowClose();

// The X11 window that receives the frames (0 without one); expose events for
// it are the platform's redraw requests.
unsigned long vxEglWindowNativeWindow();
