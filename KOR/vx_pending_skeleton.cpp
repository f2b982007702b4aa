// Do-nothing stand-ins for services that are built elsewhere in the program;
// each stands in until the real one lands and is then deleted.
#include "KOR/vx_pending_skeleton.h"

#include "KOR/vx_core_prefs.h"

VXStatus vxOpenSettings() { return vxErrNone; }

// Leaves the preferences as a first start reads them: no frame ticks until
// the application sets its own interval.
void vxReadCorePrefs() {
  gVXTimingPrefs = VXTimingPrefs{};
  gVXSavedPrefs = VXSavedPrefs{};
  gVXTimingPrefs.eventTimeout = 10;
  gVXTimingPrefs.timerTimeout = -1;
  gVXSavedPrefs.loudness = 3;
}

void vxWriteCorePrefs() {}

VXStatus vxCloseSettings() { return vxErrNone; }

VXStatus vxGraphicsInit() { return vxErrNone; }

VXStatus vxGraphicsShutdown() { return vxErrNone; }

VXStatus vxSelectScreenTarget() { return vxErrNone; }
