/*
 * Returns the process-wide state of the platform and shell to a known start and supplies an
 * application that logs the calls reaching it. A test resets first, then creates the recording
 * application, drives the shell and compares the log. The log and the switches are static, so they
 * can be set before the application exists and read after it is deleted.
 */
#include "skeleton_test_support.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "KOR/vx_app_config.h"
#include "KOR/vx_core_prefs.h"
#include "KOR/vx_platform.h"
#include "KOR/vx_random.h"
#include "KOR/vx_startup.h"
#include "KOR/vx_time.h"
#include "VXF/vxf_entry.h"
#include "platform/vx_pdl.h"

namespace {

UInt32 gNow = 0;

// Splits hundredths into seconds and microseconds: 1234 becomes 12 and 340000. Time stands still
// until a test sets it again.
VXClockTime fakeClock() { return {int64_t(gNow / 100), Int32(gNow % 100) * 10000}; }

// The arguments are passed as long, so patterns must use %ld or %lx. Text beyond 127 characters is
// cut.
std::string format(const char* pattern, long a = 0, long b = 0, long c = 0, long d = 0) {
  char line[128];
  snprintf(line, sizeof line, pattern, a, b, c, d);
  return line;
}

CVXFApplication* makeRecordingApp() { return new VXTestRecordingApp(); }

}  // namespace

void vxTestSetNow(UInt32 hundredths) { gNow = hundredths; }

// The path depends only on the name and the running test, so a later call with the same name finds
// the folder that the reset made.
std::string vxTestFolder(const std::string& testName) {
  // ctest runs tests in parallel processes: every test gets its own folder.
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string folder = std::string(VX_TEST_TMP_DIR) + "/skeleton-" + testName;
  if (test) folder += std::string("-") + test->test_suite_name() + "-" + test->name();
  return folder;
}

// The old application is destroyed before the state around it is reset.
void vxTestResetSkeleton(const std::string& testName) {
  vxfSetApplicationFactory(nullptr);
  vxfDestroyApplication();
  vxResetAppConfig();
  vxResetPlatformState();
  vxResetStartupState();
  gVXTimingPrefs = VXTimingPrefs{};
  gVXSavedPrefs = VXSavedPrefs{};
  vxSetRandomSource(nullptr);
  gNow = 0;
  vxSetClockSource(fakeClock);
  vxPdlForgetUniqueId();
  PDL_SetKeyboardState(0);
  const std::string folder = vxTestFolder(testName);
  // Deleting the folder first keeps files of an earlier run out of this test; the quotes keep a
  // path with spaces whole in the shell.
  std::string command = "rm -rf '" + folder + "'";
  if (system(command.c_str()) != 0) return;
  mkdir(folder.c_str(), 0755);
  setenv("VX_APP_DIR", folder.c_str(), 1);
  unsetenv("VX_TRACE_INPUT");
  // Cleared this late because destroying an old recording application above adds lines of its own.
  VXTestRecordingApp::log.clear();
  VXTestRecordingApp::initStatus = vxErrNone;
  VXTestRecordingApp::quitOnKey = false;
}

std::vector<std::string> VXTestRecordingApp::log;
VXStatus VXTestRecordingApp::initStatus = vxErrNone;
bool VXTestRecordingApp::quitOnKey = false;

VXTestRecordingApp::~VXTestRecordingApp() { log.push_back("deleted"); }

VXStatus VXTestRecordingApp::init() {
  log.push_back("init");
  // Only a negative status counts as failure, and then m_running is not set here.
  if (initStatus < 0) return initStatus;
  // The shell's tests need a running application, not the framework's
  // services: no display, graphics or forms are made.
  m_running = 1;
  return vxErrNone;
}

VXStatus VXTestRecordingApp::exit() {
  // The line is written before the base class exits, so anything logged during that exit comes
  // after it.
  log.push_back(m_tearingDown ? "exit tearing down" : "exit");
  return CVXFApplication::exit();
}

void VXTestRecordingApp::onFrame() { log.push_back("frame"); }

Int16 VXTestRecordingApp::draw() {
  log.push_back("draw");
  return 0;
}

Int16 VXTestRecordingApp::redraw() {
  log.push_back("redraw");
  return 0;
}

VXFEventResult VXTestRecordingApp::handlePen(UInt32 type, Int16 x, Int16 y, UInt32 finger) {
  // The finger is in hexadecimal, the rest in decimal.
  log.push_back(format("pen %ld %ld %ld %lx", long(type), long(x), long(y), long(finger)));
  return vxfHandled;
}

VXFEventResult VXTestRecordingApp::handleKey(UInt32 key, UInt32 second, UInt32 third) {
  log.push_back(format("key %lx %ld %ld", long(key), long(second), long(third)));
  // Lets a test end a running main loop by sending a key.
  if (quitOnKey) vxRequestQuit();
  return vxfHandled;
}

Int16 VXTestRecordingApp::onActivate(UInt32 active) {
  log.push_back(format("activate %ld", long(active)));
  return vxfNotHandled;
}

VXFEventResult VXTestRecordingApp::onFirstStart() {
  log.push_back("first start");
  return vxfNotHandled;
}

// Call vxTestResetSkeleton first: the cast holds only if the current application came from this
// factory. Clearing the log drops whatever creation wrote, so a test sees only what follows.
VXTestRecordingApp* vxTestCreateRecordingApp() {
  vxfSetApplicationFactory(makeRecordingApp);
  vxfCreateApplication();
  VXTestRecordingApp::log.clear();
  return static_cast<VXTestRecordingApp*>(vxfGetApplication());
}
