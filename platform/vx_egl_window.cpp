/*
 * Puts an EGL surface and an ES 1 context on the X11 window SDL has already made, and presents
 * frames through them. SDL's video mode must be set before vxEglWindowOpen, since the display and
 * window come from SDL. The four handles are stored only once the context is current, so gContext
 * alone tells the other functions whether there is a window to work on. Closing resets them all,
 * after which an open starts afresh.
 */
#include "platform/vx_egl_window.h"

#include <EGL/egl.h>
#include <SDL.h>
#include <SDL_syswm.h>

#include <vector>

#include "platform/vx_renderer_threads.h"

namespace {

EGLDisplay gDisplay = EGL_NO_DISPLAY;
EGLSurface gSurface = EGL_NO_SURFACE;
EGLContext gContext = EGL_NO_CONTEXT;
Window gWindow = 0;

// The window's visual decides which configs can draw to it; the first one
// whose surface EGL accepts is taken.
EGLSurface createWindowSurface(EGLDisplay display, Window window, EGLConfig* chosen) {
  // EGL reads these colour sizes as minimums, so a 10-bit config matches too; the loop below
  // therefore tests for exactly 8.
  const EGLint attributes[] = {EGL_SURFACE_TYPE,    EGL_WINDOW_BIT,        EGL_RENDERABLE_TYPE,
                               EGL_OPENGL_ES_BIT,   EGL_RED_SIZE,          8,
                               EGL_GREEN_SIZE,      8,                     EGL_BLUE_SIZE,
                               8,                   EGL_NONE};
  EGLint count = 0;
  // Without an array the call only counts the matches; the second call fills the array and
  // rewrites count with the number stored.
  if (!eglChooseConfig(display, attributes, nullptr, 0, &count) || count <= 0) return EGL_NO_SURFACE;
  std::vector<EGLConfig> configs(static_cast<size_t>(count));
  if (!eglChooseConfig(display, attributes, configs.data(), count, &count)) return EGL_NO_SURFACE;
  for (EGLint i = 0; i < count; ++i) {
    EGLint red = 0, green = 0, blue = 0;
    eglGetConfigAttrib(display, configs[size_t(i)], EGL_RED_SIZE, &red);
    eglGetConfigAttrib(display, configs[size_t(i)], EGL_GREEN_SIZE, &green);
    eglGetConfigAttrib(display, configs[size_t(i)], EGL_BLUE_SIZE, &blue);
    if (red != 8 || green != 8 || blue != 8) continue;
    EGLSurface surface =
        eglCreateWindowSurface(display, configs[size_t(i)], EGLNativeWindowType(window), nullptr);
    // A config that does not fit the window's visual fails here, and the loop goes on to the next.
    if (surface != EGL_NO_SURFACE) {
      *chosen = configs[size_t(i)];
      return surface;
    }
  }
  return EGL_NO_SURFACE;
}

}  // namespace

int vxEglWindowOpen() {
  if (gContext != EGL_NO_CONTEXT) return 0;
  // Has to run before eglInitialize, when the renderer reads its environment.
  vxChooseRendererThreads();
  SDL_SysWMinfo info;
  // SDL_GetWMInfo checks the version in the struct, so it is filled in first.
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display) {
    return -1;
  }
  EGLDisplay display = eglGetDisplay(EGLNativeDisplayType(info.info.x11.display));
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return -1;
  eglBindAPI(EGL_OPENGL_ES_API);
  EGLConfig config = nullptr;
  EGLSurface surface = createWindowSurface(display, info.info.x11.window, &config);
  if (surface == EGL_NO_SURFACE) {
    eglTerminate(display);
    return -1;
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, surface, surface, context)) {
    // Undoes the steps in reverse order; the file's handles are still unset, so a later open can
    // try again.
    if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
    eglDestroySurface(display, surface);
    eglTerminate(display);
    return -1;
  }
  // The main loop paces the frames itself; a swap must not wait for the
  // display on top of that.
  eglSwapInterval(display, 0);
  gDisplay = display;
  gSurface = surface;
  gContext = context;
  gWindow = info.info.x11.window;
  return 0;
}

bool vxEglWindowIsOpen() { return gContext != EGL_NO_CONTEXT; }

int vxEglWindowSwap() {
  if (gContext == EGL_NO_CONTEXT) return -1;
  return eglSwapBuffers(gDisplay, gSurface) ? 0 : -1;
}

void vxEglWindowClose() {
  if (gContext == EGL_NO_CONTEXT) return;
  // A context that is still current is not freed until it is released, so it is unbound first.
  eglMakeCurrent(gDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(gDisplay, gContext);
  eglDestroySurface(gDisplay, gSurface);
  eglTerminate(gDisplay);
  gDisplay = EGL_NO_DISPLAY;
  gSurface = EGL_NO_SURFACE;
  gContext = EGL_NO_CONTEXT;
  gWindow = 0;
}

unsigned long vxEglWindowNativeWindow() { return gWindow; }
