// Shared helpers for tests of the platform layer, the start-up shell and the
// entry functions: a clean process state, a settable clock and an
// application that records what reaches it.
#pragma once

#include <string>
#include <vector>

#include "KOR/vx_types.h"
#include "VXF/vxf_application.h"

// Restores every global of the platform layer, the start-up shell, the core
// preferences and the configuration; deletes the current application; sets
// the clock to vxTestSetNow's value and points VX_APP_DIR at a fresh folder.
void vxTestResetSkeleton(const std::string& testName);

// The scratch folder of the running test (VX_APP_DIR after the reset).
std::string vxTestFolder(const std::string& testName);

// The fake clock that vxTestResetSkeleton installs, in hundredths.
void vxTestSetNow(UInt32 hundredths);

// An application that writes one line per call it receives.
class VXTestRecordingApp : public CVXFApplication {
 public:
  static std::vector<std::string> log;
  static VXStatus initStatus;
  static bool quitOnKey;

  ~VXTestRecordingApp() override;
  VXStatus init() override;
  VXStatus exit() override;
  void onFrame() override;
  Int16 draw() override;
  Int16 redraw() override;
  VXFEventResult handlePen(UInt32 type, Int16 x, Int16 y, UInt32 finger) override;
  VXFEventResult handleKey(UInt32 key, UInt32 second, UInt32 third) override;
  Int16 onActivate(UInt32 active) override;
  VXFEventResult onFirstStart() override;
};

// Makes VXTestRecordingApp the application that vxfCreateApplication makes,
// with an empty log, and creates it.
VXTestRecordingApp* vxTestCreateRecordingApp();
