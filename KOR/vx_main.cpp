/*
 * Opens the window and its GL context, runs the start-up phases, then alternates frame ticks with
 * SDL events until a quit, and shuts down. vxRunProgram fixes the order of the steps, which it
 * receives through VXMainSteps, and the loop takes its events and delays from a VXEventSource.
 * Activation events set gVXAppActive, which decides whether frames run and whether the loop polls
 * or blocks. gVXQuit ends the loop from inside an event or a frame.
 */
#include "KOR/vx_main.h"

#include <GLES/gl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "KOR/vx_app_config.h"
#include "KOR/vx_core_prefs.h"
#include "KOR/vx_sound.h"
#include "KOR/vx_platform.h"
#include "KOR/vx_startup.h"
#include "KOR/vx_time.h"
#include "VXF/vxf_entry.h"
#include "platform/vx_egl_window.h"
#include "platform/vx_key_map.h"
#include "platform/vx_pdl.h"
#include "platform/vx_sdl_event_source.h"

namespace {

const char kDeviceTimeZone[] = "/var/luna/preferences/localtime";
const char kWindowTitle[] = "Tilehop";
const Uint32 kSDLInitFlags = SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_NOPARACHUTE;
const int kGLESVersionAttribute = 17;
const Int32 kOrientationRotated = 1;
const Int32 kOrientationLandscape = 4;
const UInt16 kPhaseCount = 10;
const UInt32 kAfterEventsDelay = 20;  // milliseconds
const UInt32 kMaxIdleDelay = 4;       // hundredths
const SDLKey kHideKeyboardSymbol = SDLKey(vxKeyHideKeyboard);
const Uint8 kWheelUp = 4;
const Uint8 kWheelDown = 5;

// --- set-up ---------------------------------------------------------------

// Local time follows the device's time-zone setting where the device keeps
// one; elsewhere the desktop's own setting stays.
void followDeviceTimeZone() {
  // The leading colon marks the value as the name of a time-zone file, and the final 1 replaces a
  // TZ already set.
  if (access(kDeviceTimeZone, R_OK) == 0) setenv("TZ", (std::string(":") + kDeviceTimeZone).c_str(), 1);
}

// SDL draws nothing into the window itself: the frames come from an EGL
// context on its X11 window.
SDL_Surface* openWindow() {
  SDL_Init(kSDLInitFlags);
  SDL_GL_SetAttribute(SDL_GLattr(kGLESVersionAttribute), 1);
  SDL_WM_SetCaption(kWindowTitle, kWindowTitle);
  SDL_Surface* surface = SDL_SetVideoMode(kVXNativeWidth, kVXNativeHeight, 0, SDL_SWSURFACE);
  // If the surface comes back taller than wide, the mode is set again with the sides swapped, so
  // 320x480 becomes 480x320. The second call replaces the first surface, whose pointer must not be
  // used afterwards.
  if (surface && gVXAppConfig.m_orientationMode == kOrientationLandscape && surface->w < surface->h) {
    surface = SDL_SetVideoMode(surface->h, surface->w, 0, SDL_SWSURFACE);
  }
  // Typed characters reach the key map with the keyboard's layout and shift.
  SDL_EnableUNICODE(1);
  return surface;
}

void setProjection(Int16 width, Int16 height) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Passing height as the bottom and 0 as the top puts the origin at the upper left, with y
  // growing downwards in pixels.
  glOrthof(0, width, height, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 1);
  // Alpha writes are switched off, so drawing and clearing leave the alpha of the window's buffer
  // alone.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  glLoadIdentity();
  glClear(GL_COLOR_BUFFER_BIT);
}

void rotateForPortrait(Int16 surfaceWidth, Int16 surfaceHeight) {
  gVXNativeRect.extent.x = surfaceHeight;
  gVXNativeRect.extent.y = surfaceWidth;
  glLoadIdentity();
  // GL applies the translation first, then the rotation. On a 480x320 surface the extent becomes
  // 320x480, and the point (10, 20) lands at (20, 310).
  glRotatef(-90, 0, 0, 1);
  glTranslatef(-GLfloat(gVXNativeRect.extent.x), 0, 0);
  PDL_SetOrientation(1);
}

// --- events ---------------------------------------------------------------

UInt32 fingerOf(Uint8 device) { return device == 0 ? 0 : (UInt32(device) | 0x80000000u); }

void sendPen(UInt32 type, Uint16 x, Uint16 y, Uint8 device) {
  const UInt32 finger = fingerOf(device);
  // Device 0 is finger 0 and passes; other devices get the top bit set, so device 1 is 0x80000001,
  // and are dropped without multi-touch.
  if (finger != 0 && !gVXMultiTouch) return;
  Int16 penX = Int16(x);
  Int16 penY = Int16(y);
  if (gVXAppConfig.m_orientationMode == kOrientationRotated) {
    // Inverts the rotation set up in rotateForPortrait: a touch at (20, 310) with extent 320
    // becomes (10, 20). The two must be changed together.
    penX = Int16(gVXNativeRect.extent.x - Int16(y));
    penY = Int16(x);
  }
  vxfPen(type, penX, penY, finger);
}

bool isWheel(Uint8 button) { return button == kWheelUp || button == kWheelDown; }

void onActivation(const SDL_ActiveEvent& active) {
  // Changes of only mouse or input focus are ignored.
  if (!(active.state & SDL_APPACTIVE)) return;
  gVXAppActive = active.gain != 0;
  vxSoundSetEnabled(gVXAppActive != 0);
  vxfActivate(gVXAppActive);
}

void onKeyDown(const SDL_keysym& key) {
  if (key.sym == kHideKeyboardSymbol) {
    PDL_SetKeyboardState(0);
    // This key is handled here and is not passed on as a key event.
    return;
  }
  const UInt16 code = vxMapSDLKey(key);
  if (code != 0) vxfKey(code, 0, 0);
}

// --- the loop -------------------------------------------------------------

// Sleeps until the next frame is due, a little at a time so that events are
// still taken promptly; no sleep when no frame is due at all.
void sleepUntilFrameDue(VXEventSource* events) {
  const UInt32 due = gVXLastTick + UInt32(Int32(gVXTimingPrefs.timerTimeout));
  const UInt32 now = vxGetTicks();
  // With the last tick at 100 and a timeout of 10, due is 110; at 103 seven hundredths remain,
  // capped to 4, so the delay is 40 milliseconds. A timeout of -1 gives 99, already past, and no
  // sleep.
  if (due <= now) return;
  const UInt32 wait = due - now < kMaxIdleDelay ? due - now : kMaxIdleDelay;
  events->delay(wait * 10);
}

// --- the program's steps --------------------------------------------------

VXStatus runPhase(UInt16 phase) { return vxStartupPhase(phase); }

void startAudio() { vxSoundSetEnabled(true); }

void runLoop() {
  VXSDLEventSource events;
  vxRunMainLoop(&events);
}

void finish() {
  // Shutdown runs while the window and context still exist, and the EGL side closes before
  // SDL_Quit because it sits on SDL's window.
  vxShutdown();
  PDL_Quit();
  vxEglWindowClose();
  SDL_Quit();
}

}  // namespace

VXStatus vxSetUpScreen() {
  followDeviceTimeZone();
  // Configuration comes before the window because openWindow and the rotation below read
  // m_orientationMode.
  vxfConfigure(&gVXAppConfig);
  SDL_Surface* surface = openWindow();
  if (!surface) return vxErrDisplay;
  gVXNativeRect.extent.x = Int16(surface->w);
  gVXNativeRect.extent.y = Int16(surface->h);
  // The context needs the SDL window to exist, and the GL calls in setProjection need the context.
  vxEglWindowOpen();
  setProjection(gVXNativeRect.extent.x, gVXNativeRect.extent.y);
  if (gVXAppConfig.m_orientationMode == kOrientationRotated) {
    rotateForPortrait(Int16(surface->w), Int16(surface->h));
  }
  return vxErrNone;
}

void vxDispatchEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_ACTIVEEVENT:
      onActivation(event.active);
      break;
    case SDL_KEYDOWN:
      onKeyDown(event.key.keysym);
      break;
    case SDL_MOUSEMOTION:
      // The state holds the pressed buttons, so movement without a press sends nothing.
      if (event.motion.state != 0) {
        sendPen(vxPenMove, event.motion.x, event.motion.y, event.motion.which);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      // SDL reports wheel steps as buttons 4 and 5; they are filtered on press and release alike
      // so that no unmatched pen event arises.
      if (!isWheel(event.button.button)) {
        sendPen(vxPenDown, event.button.x, event.button.y, event.button.which);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (!isWheel(event.button.button)) {
        sendPen(vxPenUp, event.button.x, event.button.y, event.button.which);
      }
      break;
    case SDL_VIDEOEXPOSE:
      vxfRedraw();
      break;
    default:
      break;
  }
}

void vxRunMainLoop(VXEventSource* events) {
  for (;;) {
    if (gVXAppActive) vxFrameTick();
    bool handled = false;
    SDL_Event event;
    // While active, polling ends with an empty queue and lets the next frame run; while inactive,
    // waiting blocks without using the processor. The choice is made anew for each event, so an
    // activation event switches from one to the other.
    while (gVXAppActive ? events->poll(&event) : events->wait(&event)) {
      if (event.type == SDL_QUIT) {
        events->delay(kAfterEventsDelay);
        return;
      }
      vxDispatchEvent(event);
      handled = true;
      // Tested after each event, so events still queued behind the one that asked to quit are not
      // dispatched.
      if (gVXQuit) {
        events->delay(kAfterEventsDelay);
        return;
      }
    }
    if (handled) {
      events->delay(kAfterEventsDelay);
    } else {
      sleepUntilFrameDue(events);
    }
    // A quit requested by the frame tick ends the loop once the queue is
    // drained.
    if (gVXQuit) return;
  }
}

int vxRunProgram(const VXMainSteps& steps) {
  VXStatus status = steps.setUp();
  if (status < 0) return status;
  // Phases run in ascending order from 0 to 9, and the first negative status stops the sequence
  // and becomes the return value.
  for (UInt16 phase = 0; phase < kPhaseCount; ++phase) {
    status = steps.runPhase(phase);
    if (status < 0) return status;
  }
  steps.startAudio();
  steps.runLoop();
  steps.finish();
  return 0;
}

int vxMain(int, char**) {
  // The initialisers are matched by position, so their order must follow the fields of
  // VXMainSteps.
  const VXMainSteps program = {vxSetUpScreen, runPhase, startAudio, runLoop, finish};
  return vxRunProgram(program);
}
