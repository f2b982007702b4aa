// The application object: the root of the framework, which runs one frame
// per tick of the start-up shell and receives the platform's events through
// the entry functions. The game derives its application from it.
#pragma once

#include "KOR/vx_types.h"
#include "VXF/vxf_object.h"

class CVXFAudioManager;
class CVXFControls;
class CVXFFontManager;
class CVXFGraphics;
class CVXFLoadScreen;
class CVXFResourceManager;
class VXDisplayMetricsBase;

class CVXFApplication : public CVXFObject {
 public:
  // Frames every 5 hundredths until the game chooses its own pace.
  CVXFApplication();
  virtual ~CVXFApplication();

  virtual void onFrame();
  // Restarts the application (exit, then init): 0 or the failure.
  virtual VXStatus restart();
  // 0 lets the forms update; 1 or a negative result ends the tick before.
  virtual Int16 preUpdate();
  virtual VXStatus init();
  virtual VXStatus exit();
  virtual VXStatus suspend();
  virtual Int16 draw();
  // A platform expose: draws the whole screen again.
  virtual Int16 redraw();
  virtual VXFEventResult handlePen(UInt32 type, Int16 x, Int16 y, UInt32 finger);
  virtual VXFEventResult handleKey(UInt32 key, UInt32 second, UInt32 third);
  virtual Int16 onActivate(UInt32 active);
  virtual Int16 postCommand(UInt16 command);
  virtual VXFEventResult onFirstStart();
  virtual Int16 onFocus(UInt32 focused);
  // Where every failure of the framework and the game is reported; the
  // framework records nothing.
  virtual void reportError(const char* file, Int32 line, VXStatus code);

  // One frame's work: 1 when the frame ran (or nothing was to be done), -11
  // when the program is to stop.
  Int16 tick();

  void requestQuit() { m_quitRequested = 1; }
  // Quit requested, or the core is shutting down.
  bool isSuspended() const;
  // Hundredths of a second between frames, and the event timeout.
  void setTimeouts(Int16 timerTimeout, Int16 eventTimeout);

  UInt8 m_quitRequested = 0;
  UInt8 m_tearingDown = 0;
  UInt8 m_running = 0;
  UInt8 m_restartPending = 0;
  // Frames since the last input; the game sets the frame pace from it.
  Int32 m_fastFrameCount = 0;
  // Services the application owns; null until they are made.
  CVXFAudioManager* m_audio = nullptr;
  CVXFResourceManager* m_resources = nullptr;
  // Nothing in this program makes a controls object; the game's exit deletes
  // one when present.
  CVXFControls* m_controls = nullptr;
  // The drawing services: the load screen while one is shown (made by the
  // game), the graphics facade, the font manager (made by the game) and the
  // display metrics the facade chooses its profile from.
  CVXFLoadScreen* m_loadScreen = nullptr;
  CVXFGraphics* m_graphics = nullptr;
  CVXFFontManager* m_fontManager = nullptr;
  VXDisplayMetricsBase* m_displayMetrics = nullptr;
};
