// Start-up time and memory: the game started in this process the way the
// program starts it (configuration, the core's phases, the application's
// init under the load screen), drawing into a surfaceless GL context of the
// screen's size, then frames as the main loop runs them until the load screen
// has gone and an idle frame was drawn. Prints, for a first start (no
// settings) and a second one (the user resumed): the time from exec to the
// end of the init, the time to the first idle frame after the load screen
// (which includes the load screen's page time, 3 s with the built-in
// timing), and the process's memory.
//   startup_bench [application folder]   (default: ../bin/app beside this program)
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "KOR/vx_app_config.h"
#include "KOR/vx_startup.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_entry.h"
#include "bench/bench_support.h"
#include "platform/vx_gl_context_surfaceless.h"

namespace {

const int kScreenWidth = 1024;
const int kScreenHeight = 768;
const int kMaxFrames = 2000;
const auto kFrameSleep = std::chrono::milliseconds(20);

// Seconds since this process was started by exec, from the kernel's record.
double secondsSinceExec() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  // Field 22 (starttime) counts from the field after the command's ')'.
  const char* p = text.c_str() + close + 2;
  unsigned long long start = 0;
  for (int field = 3; field <= 22 && *p; ++field) {
    if (field == 22) start = std::strtoull(p, nullptr, 10);
    while (*p && *p != ' ') ++p;
    while (*p == ' ') ++p;
  }
  double uptime = 0;
  std::ifstream("/proc/uptime") >> uptime;
  return uptime - double(start) / double(sysconf(_SC_CLK_TCK));
}

// Times are counted from exec for the first start, from its own beginning
// for a later one.
bool runOnce(const char* label, bool fromExec) {
  const double origin = fromExec ? 0 : secondsSinceExec();
  if (!benchStartProgram(label)) return false;
  const double ready = secondsSinceExec();
  bool idle = false;
  for (int frame = 0; frame < kMaxFrames && !idle; ++frame) {
    CVXFApplication* app = vxfGetApplication();
    const bool loading = app && app->m_loadScreen;
    vxfFrame();
    idle = !loading && app && !app->m_loadScreen;
    if (!idle) std::this_thread::sleep_for(kFrameSleep);
  }
  const double shown = secondsSinceExec();
  std::printf("%s: init done %.2f s after %s, first idle frame after the load screen %.2f s after it; "
              "memory %ld KiB (peak %ld KiB)\n",
              label, ready - origin, origin == 0 ? "exec" : "the start", shown - origin, benchMemoryKiB("VmRSS"),
              benchMemoryKiB("VmHWM"));
  vxShutdown();
  return idle;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  const std::string source = argc > 1 ? argv[1] : benchDefaultAppFolder(argv[0]);
  const std::string folder = benchMakeRunFolder(source, "startup_bench");
  if (folder.empty()) {
    std::fprintf(stderr, "no application folder at %s\n", source.c_str());
    return 1;
  }
  setenv("VX_APP_DIR", folder.c_str(), 1);
  if (vxGlSurfacelessOpen(kScreenWidth, kScreenHeight) != 0) {
    std::fprintf(stderr, "no surfaceless GL context\n");
    return 1;
  }
  const bool first = runOnce("first start", true);
  const bool second = runOnce("second start", false);
  vxGlSurfacelessClose();
  if (!benchRemoveRunFolder(folder)) return 1;
  return first && second ? 0 : 1;
}
