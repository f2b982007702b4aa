// An off-screen OpenGL ES 1.x context for pixel tests and for rendering
// pictures at build time: an EGL pbuffer on Mesa's surfaceless platform, so
// no X server is needed. Same library and driver as the game's window, so a
// frame drawn here is the frame the game draws.
#pragma once

// Makes a width x height RGBA8888 pbuffer with an ES 1 context current and
// sets the game's projection on it (origin top left, y down, black clear
// colour, alpha writes masked off). 0, or -1 when EGL refuses; an open
// context is closed first.
int vxGlSurfacelessOpen(int width, int height);

// Gives the open context a new pbuffer of width x height, keeping its
// textures, and sets the projection and clear as vxGlSurfacelessOpen does;
// 0, or -1 without an open context or when EGL refuses.
int vxGlSurfacelessResize(int width, int height);

// True while the surfaceless context is current.
bool vxGlSurfacelessIsOpen();

// Releases the context and the pbuffer; safe to call when none is open.
void vxGlSurfacelessClose();

// Reads the current frame as RGBA rows from the top row down (GL reads
// from the bottom left); out holds width x height x 4 bytes.
void vxGlSurfacelessReadPixels(int width, int height, unsigned char* out);
