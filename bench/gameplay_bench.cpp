// A game in play: the game started in this process as the program starts it
// (a surfaceless GL context of the screen's size on the software renderer),
// past the load screen, then a standard game with the full board, the sky,
// its twinkles or shooting star and the effects, the character hopping every
// few frames as a player would and the levels, level-ups and game overs
// taken as they come. Prints the processor time per frame (median, 99th
// percentile and worst of the run; the renderer's threads included), then
// the processor time per second of the screens that wait for the player
// (the pause popup over a game, the level-up screen once its show is over)
// at the program's own frame pace, and the process's memory.
//   gameplay_bench [application folder] [frames]   (default: ../bin/app beside this program, 3000)
#include <stdlib.h>
#include <unistd.h>

#include <GLES/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "KOR/vx_app_config.h"
#include "KOR/vx_startup.h"
#include "VXF/vxf_entry.h"
#include "VXF/vxf_form_handler.h"
#include "VXF/vxf_graphics.h"
#include "bench/bench_support.h"
#include "game/app_application.h"
#include "game/screens/app_game_form.h"
#include "game/screens/app_level_up_form.h"
#include "platform/vx_gl_context_surfaceless.h"

namespace {

const int kScreenWidth = 1024;
const int kScreenHeight = 768;
const auto kFrameSleep = std::chrono::milliseconds(20);

// A screen left alone: the fast frames after the last input run out first.
void printIdleLoad(const char* what) {
  benchIdleLoad(2.0);
  std::printf("%s, no input: %.1f ms of processor time per second\n", what, benchIdleLoad(3.0));
}

CAppGameForm* gameForm(CAppApplication* app) {
  return dynamic_cast<CAppGameForm*>(app->formHandler()->findForm(CAppGameForm::kFormId));
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  const std::string source = argc > 1 ? argv[1] : benchDefaultAppFolder(argv[0]);
  const int frames = argc > 2 ? std::atoi(argv[2]) : 3000;
  const std::string folder = benchMakeRunFolder(source, "gameplay_bench");
  if (folder.empty()) {
    std::fprintf(stderr, "no application folder at %s\n", source.c_str());
    return 1;
  }
  setenv("VX_APP_DIR", folder.c_str(), 1);
  if (vxGlSurfacelessOpen(kScreenWidth, kScreenHeight) != 0) {
    std::fprintf(stderr, "no surfaceless GL context\n");
    return 1;
  }
  if (!benchStartProgram("game in play")) return 1;
  for (int i = 0; i < 2000 && benchApplication() && benchApplication()->m_loadScreen; ++i) {
    vxfFrame();
    std::this_thread::sleep_for(kFrameSleep);
  }
  CAppApplication* app = benchApplication();
  if (!app || app->m_loadScreen) return 1;
  benchNewGame(app);

  std::vector<double> times;
  times.reserve(size_t(frames));
  double last = benchProcessSeconds();
  for (int frame = 0; frame < frames; ++frame) {
    benchPlay(app, frame);
    vxfFrame();
    // The window's swap hands each frame to the renderer; the pbuffer has
    // no swap, so without this the renderer would gather several frames
    // and draw them together, and one frame would carry their cost.
    glFinish();
    std::this_thread::sleep_for(kFrameSleep);
    // The renderer's threads may still be winding down after the call
    // returns, so a frame's time runs to the start of the next one.
    const double now = benchProcessSeconds();
    times.push_back((now - last) * 1000.0);
    last = now;
  }
  std::vector<double> sorted = times;
  std::sort(sorted.begin(), sorted.end());
  std::printf("game in play: %d frames, processor time per frame: median %.2f ms, 99th percentile %.2f ms, "
              "worst %.2f ms\n",
              frames, sorted[sorted.size() / 2], sorted[sorted.size() * 99 / 100], sorted.back());
  const auto over = [&](double ms) { return sorted.end() - std::upper_bound(sorted.begin(), sorted.end(), ms); };
  double total = 0;
  for (double ms : times) total += ms;
  std::printf("mean %.2f ms; frames over 4 ms: %ld, over 20 ms: %ld\n", total / double(times.size()),
              long(over(4.0)), long(over(20.0)));

  // One frame that draws the whole screen, to compare the frames of play
  // with.
  benchNewGame(app);
  for (int i = 0; i < 50; ++i) {
    vxfFrame();
    std::this_thread::sleep_for(kFrameSleep);
  }
  std::vector<double> whole;
  for (int i = 0; i < 30; ++i) {
    app->m_graphics->markAllDirty();
    const double start = benchProcessSeconds();
    vxfFrame();
    glFinish();
    std::this_thread::sleep_for(kFrameSleep);
    whole.push_back((benchProcessSeconds() - start) * 1000.0);
  }
  std::sort(whole.begin(), whole.end());
  std::printf("the whole game screen drawn again: median %.2f ms of processor time\n", whole[whole.size() / 2]);

  // The game waiting under the pause popup.
  benchNewGame(app);
  for (int i = 0; i < 5; ++i) vxfFrame();
  if (CAppGameForm* game = gameForm(app)) game->openPause();
  printIdleLoad("paused game");

  // The level-up screen waiting for its button once its show is over.
  benchNewGame(app);
  for (int i = 0; i < 5; ++i) vxfFrame();
  if (CAppGameForm* game = gameForm(app)) game->onLevelComplete();
  bool waiting = false;
  for (int i = 0; i < 3000 && !waiting; ++i) {
    vxfFrame();
    std::this_thread::sleep_for(kFrameSleep);
    auto* levelUp = dynamic_cast<CAppLevelUpForm*>(app->formHandler()->topForm());
    waiting = levelUp && levelUp->m_state == CAppLevelUpForm::kStateIdle;
  }
  if (waiting) {
    printIdleLoad("level-up screen waiting");
  } else {
    std::printf("level-up screen: its show did not come to rest\n");
  }
  std::printf("memory %ld KiB (peak %ld KiB)\n", benchMemoryKiB("VmRSS"), benchMemoryKiB("VmHWM"));
  vxShutdown();
  vxGlSurfacelessClose();
  return benchRemoveRunFolder(folder) ? 0 : 1;
}
