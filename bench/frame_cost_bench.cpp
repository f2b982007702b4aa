// What a frame costs on the software renderer, before and after each of the
// savings, in one run: the title while it is active and a standard game in
// play (the character hopping every few frames, as a player would), each
// at the program's own frame pace, then the pause popup over a game left
// alone. Every configuration runs in a fresh process of this program (the
// renderer reads its thread count once, and the memory is the process's
// own), and the table puts them side by side:
//   frames a second, wall time of a frame's work, processor time per frame
//   (the renderer's threads included), the share of frames drawn, and the
//   resident memory at the end.
// Beside the frames at the program's pace, the frame of each screen is
// drawn again a number of times, shown every time, for the cost of drawing
// it alone. The configurations: "before" (every saving off, the renderer's
// own thread count), then the pipe's state for what is drawn, then
// unchanged frames left out, then the thread count the program chooses.
//   frame_cost_bench [application folder] [frames]   (default: ../bin/app beside this program, 300)
//   frame_cost_bench --run <configuration> [application folder] [frames]   (one configuration)
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <GLES/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "KOR/vx_core_prefs.h"
#include "KOR/vx_graphics_pipe_opengles.h"
#include "KOR/vx_random.h"
#include "KOR/vx_startup.h"
#include "KOR/vx_time.h"
#include "VXF/vxf_entry.h"
#include "VXF/vxf_form_handler.h"
#include "bench/bench_support.h"
#include "game/app_application.h"
#include "game/screens/app_game_form.h"
#include "game/screens/app_level_up_form.h"
#include "game/screens/app_title_form.h"
#include "platform/vx_gl_context_surfaceless.h"

namespace {

const int kScreenWidth = 1024;
const int kScreenHeight = 768;
const UInt32 kMaxIdleDelay = 4;  // hundredths: the loop's longest sleep
const UInt32 kSeed = 20261219;

struct Configuration {
  const char* name;
  bool pipeState;
  bool skipUnchanged;
  bool chosenThreads;
};

const Configuration kConfigurations[] = {
    {"before", false, false, false},
    {"pipe state", true, false, false},
    {"+ unchanged left out", true, true, false},
    {"+ thread count", true, true, true},
};

struct Figures {
  double framesPerSecond = 0;
  double wallMsPerFrame = 0;
  double cpuMsPerFrame = 0;
  double drawnShare = 0;
};

// The program's loop for `frames` frames: a frame whenever one is due, a
// sleep until then; `each` runs before every frame.
template <typename Each>
Figures runLoop(int frames, Each each) {
  Figures f;
  const UInt32 skippedBefore = vxPipeSkippedFrameCount();
  double work = 0;
  const double cpuStart = benchProcessSeconds();
  const auto wallStart = std::chrono::steady_clock::now();
  for (int i = 0; i < frames;) {
    const UInt32 due = gVXLastTick + UInt32(Int32(gVXTimingPrefs.timerTimeout));
    const UInt32 now = vxGetTicks();
    if (Int32(due - now) > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::min(due - now, kMaxIdleDelay) * 10));
      continue;
    }
    each(i);
    const auto t0 = std::chrono::steady_clock::now();
    vxFrameTick();
    // The window's swap hands each frame to the renderer; the pbuffer has
    // none, so the frame is finished here.
    glFinish();
    work += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++i;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  f.framesPerSecond = frames / wall;
  f.wallMsPerFrame = work * 1000.0 / frames;
  f.cpuMsPerFrame = (benchProcessSeconds() - cpuStart) * 1000.0 / frames;
  f.drawnShare = 1.0 - double(vxPipeSkippedFrameCount() - skippedBefore) / frames;
  return f;
}

// The frame as it stands drawn again `frames` times, each one shown (as an
// expose asks): what drawing one such frame costs, with nothing else of the
// frame tick around it.
Figures redrawn(CAppApplication* app, int frames) {
  Figures f;
  double work = 0;
  const double cpuStart = benchProcessSeconds();
  const auto wallStart = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    app->redraw();
    glFinish();
    work += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  f.framesPerSecond = frames / wall;
  f.wallMsPerFrame = work * 1000.0 / frames;
  f.cpuMsPerFrame = (benchProcessSeconds() - cpuStart) * 1000.0 / frames;
  f.drawnShare = 1;
  return f;
}

// What each configuration measures, in the order of the table.
const char* const kMeasures[] = {"title", "title-redrawn", "play", "game-redrawn"};
const char* const kMeasureTitles[] = {"title, active, at the program's pace", "the title's frame drawn again",
                                      "classic game in play, at the program's pace",
                                      "the game's frame drawn again"};
const int kMeasureCount = 4;

void printFigures(const char* what, const Figures& f) {
  std::printf("%s %.1f %.2f %.2f %.2f\n", what, f.framesPerSecond, f.wallMsPerFrame, f.cpuMsPerFrame, f.drawnShare);
}

// One configuration in this process; its figures on standard output, one
// line per measurement.
int runOne(const Configuration& c, const std::string& source, int frames) {
  VXPipeOptions& options = vxPipeOptions();
  options.opaqueWithoutBlending = options.replaceWhite = options.skipCoveredClear = c.pipeState;
  options.skipUnchangedFrames = c.skipUnchanged;
  const std::string folder = benchMakeRunFolder(source, "frame_cost_bench");
  if (folder.empty()) return 1;
  setenv("VX_APP_DIR", folder.c_str(), 1);
  if (vxGlSurfacelessOpen(kScreenWidth, kScreenHeight) != 0) return 1;
  if (!benchStartProgram(c.name)) return 1;
  for (int i = 0; i < 2000 && benchApplication() && benchApplication()->m_loadScreen; ++i) {
    vxfFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  CAppApplication* app = benchApplication();
  if (!app || app->m_loadScreen) return 1;

  // The title once its menu is there; input keeps it at the fast pace.
  auto* title = dynamic_cast<CAppTitleForm*>(app->formHandler()->findForm(CAppTitleForm::kFormId));
  for (int i = 0; i < 2000 && title && title->m_state != CAppTitleForm::kStateIdle; ++i) runLoop(1, [](int) {});
  printFigures("title", runLoop(frames, [&](int) { app->m_fastFrameCount = 0; }));
  printFigures("title-redrawn", redrawn(app, frames / 4));

  // Every configuration plays the same game: the same levels and hops.
  vxSeedRandom(kSeed);
  benchNewGame(app);
  runLoop(20, [&](int i) { benchPlay(app, i); });
  printFigures("play", runLoop(frames, [&](int i) { benchPlay(app, i); }));
  printFigures("game-redrawn", redrawn(app, frames / 4));

  benchNewGame(app);
  runLoop(5, [](int) {});
  if (auto* game = dynamic_cast<CAppGameForm*>(app->formHandler()->findForm(CAppGameForm::kFormId)))
    game->openPause();
  benchIdleLoad(2.0);
  std::printf("paused %.1f\n", benchIdleLoad(3.0));
  std::printf("memory %ld\n", benchMemoryKiB("VmRSS"));
  std::fflush(stdout);
  vxShutdown();
  vxGlSurfacelessClose();
  return benchRemoveRunFolder(folder) ? 0 : 1;
}

struct Result {
  Figures figures[kMeasureCount];
  double paused = -1;
  long memory = -1;
  bool ok = false;
};

bool readFigures(const char* line, const char* what, Figures* f) {
  const size_t n = std::strlen(what);
  if (std::strncmp(line, what, n) != 0 || line[n] != ' ') return false;
  return std::sscanf(line + n, "%lf %lf %lf %lf", &f->framesPerSecond, &f->wallMsPerFrame, &f->cpuMsPerFrame,
                     &f->drawnShare) == 4;
}

// Runs one configuration in a child process of this program.
Result runChild(const char* self, int index, const std::string& source, int frames) {
  Result r;
  int fds[2];
  if (pipe(fds) != 0) return r;
  const pid_t pid = fork();
  if (pid < 0) return r;
  if (pid == 0) {
    close(fds[0]);
    dup2(fds[1], 1);
    const Configuration& c = kConfigurations[index];
    // "Before" and the configurations without the program's choice run
    // with the renderer's own count: one thread per processor.
    if (!c.chosenThreads) {
      const std::string n = std::to_string(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
      setenv("LP_NUM_THREADS", n.c_str(), 1);
    }
    const std::string which = std::to_string(index), count = std::to_string(frames);
    execl(self, self, "--run", which.c_str(), source.c_str(), count.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  FILE* out = fdopen(fds[0], "r");
  char line[256];
  while (out && std::fgets(line, sizeof line, out)) {
    for (int m = 0; m < kMeasureCount; ++m) readFigures(line, kMeasures[m], &r.figures[m]);
    std::sscanf(line, "paused %lf", &r.paused);
    std::sscanf(line, "memory %ld", &r.memory);
  }
  if (out) fclose(out);
  int status = 0;
  waitpid(pid, &status, 0);
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return r;
}

void printRow(const char* name, const Figures& f, const Figures& before) {
  std::printf("  %-22s %6.1f %8.2f %8.2f %7.2f %8.2f\n", name, f.framesPerSecond, f.wallMsPerFrame, f.cpuMsPerFrame,
              before.cpuMsPerFrame > 0 ? f.cpuMsPerFrame / before.cpuMsPerFrame : 0.0, f.drawnShare);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (argc > 2 && std::strcmp(argv[1], "--run") == 0) {
    const int index = std::atoi(argv[2]);
    if (index < 0 || index >= int(sizeof kConfigurations / sizeof kConfigurations[0])) return 2;
    const std::string source = argc > 3 ? argv[3] : benchDefaultAppFolder(argv[0]);
    return runOne(kConfigurations[index], source, argc > 4 ? std::atoi(argv[4]) : 300);
  }
  const std::string source = argc > 1 ? argv[1] : benchDefaultAppFolder(argv[0]);
  const int frames = argc > 2 ? std::atoi(argv[2]) : 300;
  const int count = int(sizeof kConfigurations / sizeof kConfigurations[0]);
  std::vector<Result> results;
  for (int i = 0; i < count; ++i) results.push_back(runChild("/proc/self/exe", i, source, frames));
  const char* header = "  %-22s %6s %8s %8s %7s %8s\n";
  const char* columns[] = {"configuration", "fps", "wall ms", "cpu ms", "x before", "drawn"};
  for (int m = 0; m < kMeasureCount; ++m) {
    std::printf("%s (per frame; cpu with the renderer's threads)\n", kMeasureTitles[m]);
    std::printf(header, columns[0], columns[1], columns[2], columns[3], columns[4], columns[5]);
    for (int i = 0; i < count; ++i) {
      const Result& r = results[size_t(i)];
      if (!r.ok) {
        std::printf("  %-22s failed\n", kConfigurations[i].name);
        continue;
      }
      printRow(kConfigurations[i].name, r.figures[m], results[0].figures[m]);
    }
  }
  std::printf("paused game, no input: ms of processor time per second; resident memory at the end\n");
  for (int i = 0; i < count; ++i) {
    const Result& r = results[size_t(i)];
    std::printf("  %-22s %8.1f ms/s %8ld KiB\n", kConfigurations[i].name, r.paused, r.memory);
  }
  for (const Result& r : results)
    if (!r.ok) return 1;
  return 0;
}
