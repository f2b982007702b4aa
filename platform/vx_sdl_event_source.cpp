#include "platform/vx_sdl_event_source.h"

#include <SDL_syswm.h>

#include "platform/vx_egl_window.h"

// SDL draws its window from a software image, and it answers the window
// system's expose and map notifications by copying that image over the
// window without telling the program. The frames come from EGL here, so the
// program has to repaint instead: expose notifications for the window are
// taken from the X11 queue before SDL reads them, and a map (which SDL
// answers with its own copy and reports as activation) is followed by a
// repaint too.
namespace {

const UInt32 kWaitStep = 10;  // milliseconds, as SDL_WaitEvent

Display* gDisplay = nullptr;
Window gWindow = 0;

bool takeWindowExposes() {
  if (!gDisplay || !gWindow) return false;
  bool exposed = false;
  XEvent event;
  while (XCheckTypedWindowEvent(gDisplay, gWindow, Expose, &event)) exposed = true;
  return exposed;
}

bool isMappedAgain(const SDL_Event& event) {
  return event.type == SDL_ACTIVEEVENT && (event.active.state & SDL_APPACTIVE) && event.active.gain;
}

}  // namespace

VXSDLEventSource::VXSDLEventSource() {
  if (!vxEglWindowIsOpen()) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11) return;
  gDisplay = info.info.x11.display;
  gWindow = Window(vxEglWindowNativeWindow());
}

int VXSDLEventSource::takeRepaintRequest(SDL_Event* event) {
  const bool exposed = takeWindowExposes();
  if (!exposed && !m_repaintPending) return 0;
  m_repaintPending = false;
  SDL_Event expose{};
  expose.type = SDL_VIDEOEXPOSE;
  *event = expose;
  return 1;
}

int VXSDLEventSource::poll(SDL_Event* event) {
  if (takeRepaintRequest(event)) return 1;
  if (!SDL_PollEvent(event)) return 0;
  if (gDisplay && isMappedAgain(*event)) m_repaintPending = true;
  return 1;
}

int VXSDLEventSource::wait(SDL_Event* event) {
  for (;;) {
    if (poll(event)) return 1;
    SDL_Delay(kWaitStep);
  }
}

void VXSDLEventSource::delay(UInt32 milliseconds) { SDL_Delay(milliseconds); }
