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
#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "KOR/vx_app_config.h"
#include "KOR/vx_startup.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_entry.h"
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

// "VmRSS" or "VmHWM" of this process in KiB.
long memoryKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, std::strlen(field), field) == 0) return std::atol(line.c_str() + std::strlen(field) + 1);
  }
  return -1;
}

std::string defaultAppFolder(const char* argv0) {
  std::string exe(argv0);
  const size_t slash = exe.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : exe.substr(0, slash);
  return dir + "/../bin/app";
}

// Copies the databases and the tuning table into a fresh folder.
std::string makeRunFolder(const std::string& from) {
  char pattern[] = "/tmp/startup_bench.XXXXXX";
  if (!mkdtemp(pattern)) return "";
  DIR* dir = opendir(from.c_str());
  if (!dir) return "";
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    std::ifstream in(from + "/" + name, std::ios::binary);
    std::ofstream out(std::string(pattern) + "/" + name, std::ios::binary);
    out << in.rdbuf();
  }
  closedir(dir);
  return pattern;
}

// Times are counted from exec for the first start, from its own beginning
// for a later one.
bool runOnce(const char* label, bool fromExec) {
  const double origin = fromExec ? 0 : secondsSinceExec();
  vxResetAppConfig();
  vxResetStartupState();
  vxfConfigure(&gVXAppConfig);
  for (UInt16 phase = 0; phase < 10; ++phase) {
    const VXStatus status = vxStartupPhase(phase);
    if (status < 0) {
      std::printf("%s: start-up phase %u failed with %d\n", label, unsigned(phase), int(status));
      return false;
    }
  }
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
              label, ready - origin, origin == 0 ? "exec" : "the start", shown - origin, memoryKiB("VmRSS"),
              memoryKiB("VmHWM"));
  vxShutdown();
  return idle;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  const std::string source = argc > 1 ? argv[1] : defaultAppFolder(argv[0]);
  const std::string folder = makeRunFolder(source);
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
  std::string command = "rm -rf '" + folder + "'";
  if (std::system(command.c_str()) != 0) return 1;
  return first && second ? 0 : 1;
}
