// What a frame costs on the software renderer, before and after each of the
// savings, in one run: the title while it is active and a standard game in
// play (the character hopping every few frames, as a player would), each at
// the program's own frame pace; the frame of each drawn again and shown
// every time (what drawing one such frame costs); then the pause popup over
// a game left alone.
// The pipe's savings switch at run time, so within one process the frames
// take turns in blocks between "before" (every saving off), the pipe's
// state for what is drawn, and unchanged frames left out as well: each
// configuration sees the same screens and the same load on the machine. The
// renderer reads its thread count once, so that comparison runs in two
// processes of this program: the renderer's own count (one thread per
// processor) and the count the program chooses.
// Per frame: frames a second, wall time of a frame's work, processor time
// (the renderer's threads included), its ratio to "before", the share of
// frames drawn; then the paused game's load and the resident memory.
//   frame_cost_bench [application folder] [frames]   (default: ../bin/app beside this program, 600)
//   frame_cost_bench --run <0 or 1: the program's thread count> [application folder] [frames]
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
// Frames at the program's pace before the configuration changes.
const int kBlock = 30;

// The pipe's savings taken in turn inside one process.
const int kOptionSets = 3;
const char* const kOptionSetNames[kOptionSets] = {"before", "pipe state", "+ unchanged left out"};

void applyOptionSet(int set) {
  VXPipeOptions& options = vxPipeOptions();
  options.opaqueWithoutBlending = options.replaceWhite = options.skipCoveredClear = set >= 1;
  options.skipUnchangedFrames = set >= 2;
}

// Sums over the frames of one configuration.
struct Figures {
  int frames = 0;
  double wall = 0;  // seconds, sleeps included
  double work = 0;  // seconds of the frames' own work
  double cpu = 0;   // seconds of processor time, every thread
  UInt32 skipped = 0;
  void add(const Figures& o) {
    frames += o.frames;
    wall += o.wall;
    work += o.work;
    cpu += o.cpu;
    skipped += o.skipped;
  }
};

// The program's loop for `frames` frames: a frame whenever one is due, a
// sleep until then; `each` runs before every frame.
template <typename Each>
Figures runLoop(int frames, Each each) {
  Figures f;
  const UInt32 skippedBefore = vxPipeSkippedFrameCount();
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
    f.work += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++i;
  }
  f.frames = frames;
  f.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  f.cpu = benchProcessSeconds() - cpuStart;
  f.skipped = vxPipeSkippedFrameCount() - skippedBefore;
  return f;
}

// The frames of one screen at the program's pace, the configurations taking
// turns every block.
template <typename Each>
void runInTurns(int frames, Figures (&out)[kOptionSets], Each each) {
  int frame = 0;
  for (int block = 0; block * kBlock < frames; ++block) {
    const int set = block % kOptionSets;
    applyOptionSet(set);
    out[set].add(runLoop(kBlock, [&](int) { each(frame++); }));
  }
}

// The frame as it stands drawn again and shown (as an expose asks), the
// configurations taking turns frame by frame; a frame's processor time runs
// to the start of the next, as the renderer's threads wind down after it.
void redrawInTurns(CAppApplication* app, int frames, Figures (&out)[kOptionSets]) {
  for (int i = 0; i < frames; ++i) {
    const int set = i % kOptionSets;
    applyOptionSet(set);
    Figures f;
    const double cpuStart = benchProcessSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    app->redraw();
    glFinish();
    f.work = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    f.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    f.cpu = benchProcessSeconds() - cpuStart;
    f.frames = 1;
    out[set].add(f);
  }
}

// What each process measures, in the order of the table.
const int kMeasureCount = 4;
const char* const kMeasures[kMeasureCount] = {"title", "title-redrawn", "play", "game-redrawn"};
const char* const kMeasureTitles[kMeasureCount] = {
    "title, active, at the program's pace", "the title's frame drawn again and shown",
    "classic game in play, at the program's pace", "the game's frame drawn again and shown"};

void printFigures(const char* what, const Figures (&f)[kOptionSets]) {
  for (int set = 0; set < kOptionSets; ++set) {
    std::printf("%s %d %d %.6f %.6f %.6f %u\n", what, set, f[set].frames, f[set].wall, f[set].work, f[set].cpu,
                unsigned(f[set].skipped));
  }
}

// One process: its figures on standard output, one line per measurement
// and configuration.
int runOne(const std::string& source, int frames) {
  const std::string folder = benchMakeRunFolder(source, "frame_cost_bench");
  if (folder.empty()) return 1;
  setenv("VX_APP_DIR", folder.c_str(), 1);
  if (vxGlSurfacelessOpen(kScreenWidth, kScreenHeight) != 0) return 1;
  if (!benchStartProgram("frame cost")) return 1;
  for (int i = 0; i < 2000 && benchApplication() && benchApplication()->m_loadScreen; ++i) {
    vxfFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  CAppApplication* app = benchApplication();
  if (!app || app->m_loadScreen) return 1;
  Figures figures[kOptionSets];

  // The title once its menu is there; input keeps it at the fast pace.
  auto* title = dynamic_cast<CAppTitleForm*>(app->formHandler()->findForm(CAppTitleForm::kFormId));
  for (int i = 0; i < 2000 && title && title->m_state != CAppTitleForm::kStateIdle; ++i) runLoop(1, [](int) {});
  runInTurns(frames, figures, [&](int) { app->m_fastFrameCount = 0; });
  printFigures("title", figures);
  Figures redrawnTitle[kOptionSets];
  redrawInTurns(app, frames / 4, redrawnTitle);
  printFigures("title-redrawn", redrawnTitle);

  // Both processes play the same game: the same levels and hops.
  vxSeedRandom(kSeed);
  benchNewGame(app);
  runLoop(20, [&](int i) { benchPlay(app, i); });
  Figures play[kOptionSets];
  runInTurns(frames, play, [&](int i) { benchPlay(app, i); });
  printFigures("play", play);
  Figures redrawnGame[kOptionSets];
  redrawInTurns(app, frames / 4, redrawnGame);
  printFigures("game-redrawn", redrawnGame);

  applyOptionSet(kOptionSets - 1);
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
  Figures figures[kMeasureCount][kOptionSets];
  double paused = -1;
  long memory = -1;
  bool ok = false;
};

void readLine(const char* line, Result* r) {
  for (int m = 0; m < kMeasureCount; ++m) {
    const size_t n = std::strlen(kMeasures[m]);
    if (std::strncmp(line, kMeasures[m], n) != 0 || line[n] != ' ') continue;
    int set = -1;
    Figures f;
    unsigned skipped = 0;
    if (std::sscanf(line + n, "%d %d %lf %lf %lf %u", &set, &f.frames, &f.wall, &f.work, &f.cpu, &skipped) == 6 &&
        set >= 0 && set < kOptionSets) {
      f.skipped = skipped;
      r->figures[m][set] = f;
    }
  }
  std::sscanf(line, "paused %lf", &r->paused);
  std::sscanf(line, "memory %ld", &r->memory);
}

// Runs one process of this program: with the renderer's own thread count,
// or the one the program chooses.
Result runChild(const char* self, bool chosenThreads, const std::string& source, int frames) {
  Result r;
  int fds[2];
  if (pipe(fds) != 0) return r;
  const pid_t pid = fork();
  if (pid < 0) return r;
  if (pid == 0) {
    close(fds[0]);
    dup2(fds[1], 1);
    if (chosenThreads) {
      unsetenv("LP_NUM_THREADS");
    } else {
      // The renderer's own count, set so that the program leaves it alone.
      const std::string n = std::to_string(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
      setenv("LP_NUM_THREADS", n.c_str(), 1);
    }
    const std::string count = std::to_string(frames);
    execl(self, self, "--run", chosenThreads ? "1" : "0", source.c_str(), count.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  FILE* out = fdopen(fds[0], "r");
  char line[256];
  while (out && std::fgets(line, sizeof line, out)) readLine(line, &r);
  if (out) fclose(out);
  int status = 0;
  waitpid(pid, &status, 0);
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return r;
}

double cpuMs(const Figures& f) { return f.frames ? f.cpu * 1000.0 / f.frames : 0; }

void printRow(const char* name, const Figures& f, const Figures& before) {
  if (f.frames == 0) {
    std::printf("  %-24s failed\n", name);
    return;
  }
  std::printf("  %-24s %6.1f %8.2f %8.2f %8.2f %7.2f\n", name, f.frames / f.wall, f.work * 1000.0 / f.frames, cpuMs(f),
              cpuMs(before) > 0 ? cpuMs(f) / cpuMs(before) : 0.0, 1.0 - double(f.skipped) / f.frames);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (argc > 2 && std::strcmp(argv[1], "--run") == 0) {
    const std::string source = argc > 3 ? argv[3] : benchDefaultAppFolder(argv[0]);
    return runOne(source, argc > 4 ? std::atoi(argv[4]) : 600);
  }
  const std::string source = argc > 1 ? argv[1] : benchDefaultAppFolder(argv[0]);
  const int frames = argc > 2 ? std::atoi(argv[2]) : 600;
  const Result own = runChild("/proc/self/exe", false, source, frames);
  const Result chosen = runChild("/proc/self/exe", true, source, frames);
  const char* columns[] = {"configuration", "fps", "wall ms", "cpu ms", "x before", "drawn"};
  for (int m = 0; m < kMeasureCount; ++m) {
    std::printf("%s (per frame; cpu with the renderer's threads)\n", kMeasureTitles[m]);
    std::printf("  %-24s %6s %8s %8s %8s %7s\n", columns[0], columns[1], columns[2], columns[3], columns[4],
                columns[5]);
    const Figures& before = own.figures[m][0];
    for (int set = 0; set < kOptionSets; ++set) printRow(kOptionSetNames[set], own.figures[m][set], before);
    printRow("thread count alone", chosen.figures[m][0], before);
    printRow("+ thread count (all)", chosen.figures[m][kOptionSets - 1], before);
  }
  std::printf("paused game with every saving, no input (processor time); resident memory at the end\n");
  std::printf("  %-24s %8.1f ms/s %8ld KiB\n", "own thread count", own.paused, own.memory);
  std::printf("  %-24s %8.1f ms/s %8ld KiB\n", "program's thread count", chosen.paused, chosen.memory);
  return own.ok && chosen.ok ? 0 : 1;
}
