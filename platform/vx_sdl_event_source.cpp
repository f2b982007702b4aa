#include "platform/vx_sdl_event_source.h"

#include <SDL_syswm.h>

#include "platform/vx_egl_window.h"

// SDL draws its window from a software image and answers an X11 expose by
// repainting that image itself, without telling the program; the frames come
// from EGL here, so the program must repaint instead. SDL hands every X11
// event over as a window-manager event when asked; only the exposes of the
// drawn window are kept and reported as SDL's own expose event.
namespace {

bool isWindowExpose(const SDL_Event* event) {
  if (event->type != SDL_SYSWMEVENT || !event->syswm.msg) return false;
  const XEvent& x = event->syswm.msg->event.xevent;
  return x.type == Expose && x.xexpose.count == 0 && x.xexpose.window == vxEglWindowNativeWindow();
}

int SDLCALL keepWindowExposes(const SDL_Event* event) {
  return event->type != SDL_SYSWMEVENT || isWindowExpose(event);
}

int translate(SDL_Event* event) {
  if (event->type == SDL_SYSWMEVENT) event->type = SDL_VIDEOEXPOSE;
  return 1;
}

}  // namespace

VXSDLEventSource::VXSDLEventSource() {
  if (!vxEglWindowIsOpen()) return;
  SDL_SetEventFilter(keepWindowExposes);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

VXSDLEventSource::~VXSDLEventSource() {
  SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
  SDL_SetEventFilter(nullptr);
}

int VXSDLEventSource::poll(SDL_Event* event) { return SDL_PollEvent(event) ? translate(event) : 0; }

int VXSDLEventSource::wait(SDL_Event* event) { return SDL_WaitEvent(event) ? translate(event) : 0; }

void VXSDLEventSource::delay(UInt32 milliseconds) { SDL_Delay(milliseconds); }
