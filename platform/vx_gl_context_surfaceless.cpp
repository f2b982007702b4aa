/*
 * Renders into an off-screen pbuffer and copies the frame out as bytes. The display is opened on
 * first need and kept across closes, while each open makes a new surface and context. A resize
 * swaps only the surface, which is why textures survive it. sContext marks whether a context is
 * open, and reading pixels needs one to be current.
 */
#include "platform/vx_gl_context_surfaceless.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES/gl.h>

#include <cstring>
#include <vector>

#include "platform/vx_renderer_threads.h"

namespace {

EGLDisplay sDisplay = EGL_NO_DISPLAY;
EGLSurface sSurface = EGL_NO_SURFACE;
EGLContext sContext = EGL_NO_CONTEXT;
// Kept from the open so that a resize makes its pbuffer from the config the context was created
// with.
EGLConfig sConfig = nullptr;

// Mesa lists 10-bit configs first; frames must be 8 bits a channel so that
// the read-back bytes are the ones drawn.
EGLConfig chooseRGBA8888(EGLDisplay display) {
  const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT,
                           EGL_RED_SIZE,     8,               EGL_GREEN_SIZE,      8,
                           EGL_BLUE_SIZE,    8,               EGL_ALPHA_SIZE,      8,
                           EGL_NONE};
  EGLint count = 0;
  if (!eglChooseConfig(display, wanted, nullptr, 0, &count) || count <= 0) return nullptr;
  std::vector<EGLConfig> configs(static_cast<size_t>(count), nullptr);
  if (!eglChooseConfig(display, wanted, configs.data(), count, &count)) return nullptr;
  for (EGLint i = 0; i < count; ++i) {
    EGLint r = 0, g = 0, b = 0, a = 0;
    eglGetConfigAttrib(display, configs[size_t(i)], EGL_RED_SIZE, &r);
    eglGetConfigAttrib(display, configs[size_t(i)], EGL_GREEN_SIZE, &g);
    eglGetConfigAttrib(display, configs[size_t(i)], EGL_BLUE_SIZE, &b);
    eglGetConfigAttrib(display, configs[size_t(i)], EGL_ALPHA_SIZE, &a);
    // The sizes asked for above are minimums, so a config with 10-bit red passes eglChooseConfig
    // and is turned away here.
    if (r == 8 && g == 8 && b == 8 && a == 8) return configs[size_t(i)];
  }
  return nullptr;
}

EGLDisplay openDisplay() {
  vxChooseRendererThreads();
  // An extension function has to be looked up by name at run time; a null answer counts as having
  // no display.
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) return EGL_NO_DISPLAY;
  EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) return EGL_NO_DISPLAY;
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) return EGL_NO_DISPLAY;
  return display;
}

// The projection the platform layer gives the game's window.
void setGameProjection(int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Bottom and top are swapped to put y = 0 at the top: with height 480, y = 480 is the bottom
  // edge, and one unit is one pixel.
  glOrthof(0, GLfloat(width), GLfloat(height), 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearColor(0, 0, 0, 1);
  // glClear obeys the colour mask, and an earlier call leaves alpha masked off. Alpha is opened
  // for the clear, which sets it to 1, then masked again so that drawing cannot change it.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
}

}  // namespace

int vxGlSurfacelessOpen(int width, int height) {
  // Comes before the size check, so a refused size also leaves no context open.
  vxGlSurfacelessClose();
  if (width <= 0 || height <= 0) return -1;
  if (sDisplay == EGL_NO_DISPLAY) sDisplay = openDisplay();
  if (sDisplay == EGL_NO_DISPLAY) return -1;
  EGLConfig config = chooseRGBA8888(sDisplay);
  if (!config || !eglBindAPI(EGL_OPENGL_ES_API)) return -1;
  sConfig = config;
  const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  sSurface = eglCreatePbufferSurface(sDisplay, config, surfaceAttributes);
  const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
  // Without a surface, sContext is still empty from the close above, so the next test catches both
  // failures.
  if (sSurface != EGL_NO_SURFACE) sContext = eglCreateContext(sDisplay, config, EGL_NO_CONTEXT, contextAttributes);
  if (sContext == EGL_NO_CONTEXT || !eglMakeCurrent(sDisplay, sSurface, sSurface, sContext)) {
    vxGlSurfacelessClose();
    return -1;
  }
  setGameProjection(width, height);
  return 0;
}

int vxGlSurfacelessResize(int width, int height) {
  if (sContext == EGL_NO_CONTEXT || width <= 0 || height <= 0) return -1;
  const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  // The new pbuffer is made and bound before the old one is destroyed, so a failure up to then
  // leaves the old one in place.
  EGLSurface surface = eglCreatePbufferSurface(sDisplay, sConfig, surfaceAttributes);
  if (surface == EGL_NO_SURFACE) return -1;
  if (!eglMakeCurrent(sDisplay, surface, surface, sContext)) {
    eglDestroySurface(sDisplay, surface);
    return -1;
  }
  eglDestroySurface(sDisplay, sSurface);
  sSurface = surface;
  // The viewport does not follow the surface's size, so it is set again.
  setGameProjection(width, height);
  return 0;
}

bool vxGlSurfacelessIsOpen() { return sContext != EGL_NO_CONTEXT; }

void vxGlSurfacelessClose() {
  if (sDisplay == EGL_NO_DISPLAY) return;
  eglMakeCurrent(sDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (sContext != EGL_NO_CONTEXT) eglDestroyContext(sDisplay, sContext);
  if (sSurface != EGL_NO_SURFACE) eglDestroySurface(sDisplay, sSurface);
  // The display stays initialised for the next open.
  sContext = EGL_NO_CONTEXT;
  sSurface = EGL_NO_SURFACE;
}

void vxGlSurfacelessReadPixels(int width, int height, unsigned char* out) {
  std::vector<unsigned char> bottomUp(size_t(width) * size_t(height) * 4);
  // Alignment 1 rules out padding between rows, so each is exactly width * 4 bytes, as the copy
  // below expects.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  const size_t row = size_t(width) * 4;
  // With height 3, output row 0 comes from GL row 2, row 1 from row 1 and row 2 from row 0.
  for (int y = 0; y < height; ++y) memcpy(out + size_t(y) * row, bottomUp.data() + size_t(height - 1 - y) * row, row);
}
