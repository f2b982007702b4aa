// The application object: the root of the framework's object tree. It makes
// and owns the framework services, runs one frame per tick of the start-up
// shell, draws the forms, routes pens, keys and activation to the UI,
// restarts itself on request, and holds the coordinate scale functions and
// the registry of classes made by name. The game derives its application
// from it.
#pragma once

#include "KOR/vx_types.h"
#include "VXF/vxf_class_registry.h"
#include "VXF/vxf_object.h"

class CVXFAudioManager;
class CVXFControls;
class CVXFFontManager;
class CVXFForm;
class CVXFGraphics;
class CVXFLoadScreen;
class CVXFMetrics;
class CVXFResourceManager;
class CVXFUI;
class VXDisplayMetricsBase;
class VXTesselBase;
struct DisplayProfile;
struct LayoutTable;
struct VXFCommandEvent;

typedef UInt32 (*VXFScaleMul)(UInt32);
typedef Int16 (*VXFScaleDiv)(Int32);

class CVXFApplication : public CVXFObject {
 public:
  // Frames every 5 hundredths until the game chooses its own pace; the
  // remote content client is made and started here.
  CVXFApplication();
  // Takes the services down as exit does and frees the registry.
  ~CVXFApplication() override;

  // The built-in display profiles used when the resources name none: the
  // count, with *out pointing at them.
  virtual Int16 getForcedDisplayProfile(const DisplayProfile** out);
  virtual VXStatus initDisplay();
  virtual void onFrame();
  // exit, then init: 0 or the failure.
  virtual VXStatus restart();
  // 0 lets the forms update; 1 or a negative result ends the tick before.
  virtual Int16 preUpdate();
  virtual VXStatus registerClasses();
  // Selects the scale functions for the code; the layout table to use.
  virtual const LayoutTable* selectDisplayProfile(UInt16 displayCode);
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
  virtual Int16 signalTopForm();
  virtual VXFEventResult onFirstStart();
  virtual Int16 onMenuCommand(VXFCommandEvent* event);
  virtual Int16 onFocus(UInt32 focused);
  // A slot kept free for later use; answers vxfNotHandled.
  virtual Int16 reservedHook();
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
  void selectScaleFunctions(UInt16 displayCode);

  // The platform's application-active flag.
  static UInt8 isPlatformActive();
  // The start-up shell's screen-covered flag: while it is set, redraw
  // requests from the platform are ignored.
  static UInt8 isScreenCovered();
  static void setScreenCovered(UInt8 covered);
  // The top form of the stack; null without UI or forms.
  CVXFForm* topForm() const;
  VXFClassRegistry& classRegistry() { return m_registry; }
  const VXFClassRegistry& classRegistry() const { return m_registry; }

  UInt8 m_quitRequested = 0;
  UInt8 m_tearingDown = 0;
  UInt8 m_running = 0;
  UInt8 m_restartPending = 0;
  // Frames since the last movement; the game sets the frame pace from it.
  Int32 m_fastFrameCount = 0;
  CVXFLoadScreen* m_loadScreen = nullptr;
  CVXFAudioManager* m_audio = nullptr;
  CVXFGraphics* m_graphics = nullptr;
  CVXFMetrics* m_metrics = nullptr;
  CVXFResourceManager* m_resources = nullptr;
  CVXFUI* m_ui = nullptr;
  CVXFFontManager* m_fontManager = nullptr;
  // Nothing in this program makes a controls object; the game's exit deletes
  // one when present.
  CVXFControls* m_controls = nullptr;
  // When set, the back gesture closes the top form instead of quitting.
  UInt8 m_backClosesForm = 0;
  UInt8 m_orientedMenus = 0;
  VXDisplayMetricsBase* m_displayMetrics = nullptr;
  VXTesselBase* m_tessel = nullptr;
  VXFScaleMul m_scaleXMul = nullptr;
  VXFScaleDiv m_scaleXDiv = nullptr;
  VXFScaleMul m_scaleYMul = nullptr;
  VXFScaleDiv m_scaleYDiv = nullptr;

 private:
  VXStatus fail(Int32 line, VXStatus status);
  // One load-screen step when a load screen is shown.
  void loadStep();
  // Closes, deletes and forgets a finished load screen.
  void finishLoadScreen();
  // The teardown shared by exit and the destructor.
  void releaseServices();

  VXFClassRegistry m_registry;
};

// The process-wide layout table of the current display profile, set by the
// application's init; null before.
const LayoutTable* vxfGetLayoutTable();
void vxfSetLayoutTable(const LayoutTable* table);
// Entry index of the current table; 0 without a table or past its end.
Int16 vxfLayoutValue(UInt32 index);
// Forgets the table (tests start many applications in one process).
void vxfResetLayoutTable();
