/*
 * Brings the program up through numbered phases, runs timed frames and takes everything down
 * again. The phases build on each other: settings are read in phase 1, before sound takes its
 * volumes from them in phase 3 and createApplication tests previouslyRun in phase 5. vxFrameTick
 * then paces frames with gVXLastTick, and vxShutdown writes the preferences back before closing
 * the settings.
 */
#include "KOR/vx_startup.h"

#include "KOR/vx_app_config.h"
#include "KOR/vx_device_queries.h"
#include "KOR/vx_core_prefs.h"
#include "KOR/vx_language.h"
#include "KOR/vx_settings.h"
#include "KOR/vx_graphics.h"
#include "KOR/vx_sound.h"
#include "KOR/vx_resource_manager.h"
#include "KOR/vx_random.h"
#include "KOR/vx_time.h"
#include "VXF/vxf_entry.h"

UInt8 gVXRunning = 0;
UInt32 gVXLastTick = 0;
UInt8 gVXQuit = 0;
UInt8 gVXShuttingDown = 0;
UInt8 gVXSwapHold = 0;
UInt8 gVXScreenCovered = 0;

namespace {

// Landscape forced, the saved orientation of a first start.
const Int32 kFirstStartOrientation = 4;

VXStatus createResourceManager() {
  vxCreateResourceManager();
  return vxErrNone;
}

VXStatus openSettings() {
  // A settings file that cannot be opened leaves the defaults; the program
  // still starts.
  vxOpenSettings();
  vxReadCorePrefs();
  vxSeedRandom(vxGetTicks());
  return vxErrNone;
}

VXStatus addResourceDatabases() {
  vxAddResourceDatabases(gVXAppConfig.m_creator, vxFourCC("VRES"));
  return vxErrNone;
}

VXStatus startGraphicsAndSound() {
  VXStatus status = vxGraphicsInit();
  if (status < 0) return status;
  status = vxSoundInit();
  if (status < 0) return status;
  return vxErrNone;
}

VXStatus createApplication() {
  // The flag is set only after vxfFirstStart succeeds, so a failed first start is attempted again
  // next time.
  if (gVXSavedPrefs.previouslyRun == 0) {
    const VXStatus status = vxfFirstStart();
    if (status < 0) return status;
    gVXSavedPrefs.previouslyRun = 1;
    vxInitLanguage();
    gVXSavedPrefs.defaultLandscapeOrientation = kFirstStartOrientation;
  }
  // Set before the application is created, so that vxShutdown calls vxfDestroyApplication even
  // when creation fails.
  gVXRunning = 1;
  gVXLastTick = vxGetTicks();
  const VXStatus status = vxfCreateApplication();
  if (status < 0) return status;
  return vxErrNone;
}

}  // namespace

void vxResetStartupState() {
  gVXRunning = 0;
  gVXLastTick = 0;
  gVXQuit = 0;
  gVXShuttingDown = 0;
  gVXSwapHold = 0;
  gVXScreenCovered = 0;
}

VXStatus vxRequestRestart() {
  gVXSwapHold = 1;
  const VXStatus status = vxfRequestRestart();
  gVXSwapHold = 0;
  return status;
}

Int16 vxRequestRedraw() { return gVXScreenCovered ? Int16(0) : vxfRedraw(); }

void vxSetScreenCovered(UInt8 covered) { gVXScreenCovered = covered; }

UInt8 vxIsScreenCovered() { return gVXScreenCovered; }

Int16 vxShowErrorAlert(VXStatus status) {
  if (vxfErrorAlertHook() != 2) return 1;
  struct Alert {
    VXStatus status;
    UInt16 alertId;
  };
  static const Alert kAlerts[] = {{-17, 4010}, {-10, 4008}, {-9, 4007}, {-7, 4009}, {-2, 4005}};
  if (status == vxErrBusy || status == vxErrDisplay) return 1;
  for (const Alert& a : kAlerts) {
    if (a.status != status) continue;
    vxShowAlert(a.alertId);
    return 1;
  }
  // A status outside the table gets the general alert: -7 shows 4009 and returns 1, while an
  // unlisted one shows 4006 and returns 2.
  vxShowAlert(4006);
  return 2;
}

VXStatus vxStartupPhase(UInt16 phase) {
  switch (phase) {
    case 0:
      return createResourceManager();
    case 1:
      return openSettings();
    case 2:
      return addResourceDatabases();
    case 3:
      return startGraphicsAndSound();
    // Phase 4 and the numbers above 5 have no work here and succeed through the default case.
    case 5:
      return createApplication();
    default:
      return vxErrNone;
  }
}

VXStatus vxFrameTick() {
  const Int16 interval = gVXTimingPrefs.timerTimeout;
  // The reading default of timerTimeout is -1, so no frames run until a positive interval is set.
  if (interval <= 0) return vxErrNone;
  const UInt32 now = vxGetTicks();
  // The signed difference keeps the test right when the tick counter wraps. With a last tick of
  // 1000 and an interval of 10, 1005 leaves 5 and waits, while 1010 leaves 0 and runs the frame.
  if (Int32(gVXLastTick + UInt32(Int32(interval)) - now) > 0) return vxErrNone;
  const VXStatus status = vxfFrame();
  if (status < 0) return status;
  // Counts from the time before the frame ran, not from the due time, so a late frame is not
  // followed by a burst of catch-up frames.
  gVXLastTick = now;
  return vxErrNone;
}

VXStatus vxShutdown() {
  gVXShuttingDown = 1;
  if (gVXRunning) vxfDestroyApplication();
  vxSoundShutdown();
  vxGraphicsShutdown();
  // Comes after the application and sound are down, to include their last preference changes, and
  // before vxCloseSettings, which deletes the tree it writes into.
  vxWriteCorePrefs();
  vxCloseSettings();
  vxDeleteResourceManager();
  return vxErrNone;
}

void vxSetEventTimeout(Int16 hundredths) { gVXTimingPrefs.eventTimeout = hundredths; }

UInt8 vxIsShuttingDown() { return gVXShuttingDown; }
