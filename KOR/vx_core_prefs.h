// The core preferences: read from the settings tree into these globals once at
// start-up (vxReadCorePrefs) and written back once at shutdown
// (vxWriteCorePrefs). Group "KOR/vxUPrefs" holds the timing values, the checked
// group "KOR/vxSPrefs" the saved ones.
#pragma once

#include "KOR/vx_types.h"

struct VXTimingPrefs {
  Int16 eventTimeout;  // hundredths; nothing in the loop reads it
  Int16 timerTimeout;  // hundredths between frame ticks; 0 or negative: no ticks
  Int32 currentState;
  Int32 nextState;
};

struct VXSavedPrefs {
  UInt32 loudness;  // a UInt8 value kept in a 32-bit field
  UInt8 previouslyRun;
  Int8 greyPalette0;
  Int8 greyPalette1;
  UInt8 trackerVolumeSet;
  UInt8 enhancedEnable;
  UInt16 trackerVolume0;  // music volume
  UInt16 trackerVolume1;  // sound-effect volume
  UInt8 trackerMuted0;
  UInt8 trackerMuted1;
  UInt16 language;  // Windows language identifier
  Int32 defaultLandscapeOrientation;
};

extern VXTimingPrefs gVXTimingPrefs;
extern VXSavedPrefs gVXSavedPrefs;
