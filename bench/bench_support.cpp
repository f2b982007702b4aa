/*
 * Runs the whole game inside a benchmark process and measures what it uses. A run copies the
 * application folder, starts the program's phases, then opens games and steers them through the
 * form handler while the caller or benchIdleLoad runs the frames. The helpers act on the program's
 * global state, so benchStartProgram must succeed before those that need the application or its
 * frame timing.
 */
#include "bench/bench_support.h"

#include <dirent.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <GLES/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>

#include "KOR/vx_app_config.h"
#include "KOR/vx_core_prefs.h"
#include "KOR/vx_random.h"
#include "KOR/vx_startup.h"
#include "KOR/vx_time.h"
#include "VXF/vxf_entry.h"
#include "VXF/vxf_form_handler.h"
#include "game/app_application.h"
#include "game/app_user_form.h"
#include "game/board/app_game_type.h"
#include "game/screens/app_game_form.h"
#include "game/screens/app_level_up_form.h"

namespace {

const UInt16 kStartupPhases = 10;
const int kMovePeriod = 12;  // frames between hops
// The longest sleep of the program's loop between two looks at its events.
const UInt32 kMaxIdleDelay = 4;  // hundredths

}  // namespace

// The first line that begins with the field name counts. The extra 1 skips the colon, and atol
// passes over the blanks and stops at the unit: "VmRSS:  5120 kB" gives 5120.
long benchMemoryKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, std::strlen(field), field) == 0) return std::atol(line.c_str() + std::strlen(field) + 1);
  }
  return -1;
}

// "out/bench/run" gives "out/bench/../bin/app"; a name without a slash starts from the current
// folder.
std::string benchDefaultAppFolder(const char* argv0) {
  const std::string exe(argv0);
  const size_t slash = exe.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : exe.substr(0, slash);
  return dir + "/../bin/app";
}

std::string benchMakeRunFolder(const std::string& from, const char* label) {
  std::string pattern = std::string("/tmp/") + label + ".XXXXXX";
  // mkdtemp replaces the six X's in place, so from here on pattern holds the real folder name.
  if (!mkdtemp(&pattern[0])) return "";
  DIR* dir = opendir(from.c_str());
  if (!dir) return "";
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    std::ifstream in(from + "/" + name, std::ios::binary);
    std::ofstream out(pattern + "/" + name, std::ios::binary);
    out << in.rdbuf();
  }
  closedir(dir);
  return pattern;
}

bool benchRemoveRunFolder(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  bool removed = true;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    // A file that cannot be deleted does not stop the loop, so as much as possible is removed
    // before rmdir, which takes only an empty folder.
    if (unlink((folder + "/" + name).c_str()) != 0) removed = false;
  }
  closedir(dir);
  return rmdir(folder.c_str()) == 0 && removed;
}

bool benchStartProgram(const char* label) {
  vxResetAppConfig();
  vxResetStartupState();
  vxfConfigure(&gVXAppConfig);
  // Phases run in ascending order and the first negative status ends the start; zero and positive
  // ones let it go on.
  for (UInt16 phase = 0; phase < kStartupPhases; ++phase) {
    const VXStatus status = vxStartupPhase(phase);
    if (status < 0) {
      std::printf("%s: start-up phase %u failed with %d\n", label, unsigned(phase), int(status));
      return false;
    }
  }
  return true;
}

double benchProcessSeconds() {
  timespec t = {};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The cast is unchecked, but a null application stays null, so callers can test for it.
CAppApplication* benchApplication() { return static_cast<CAppApplication*>(vxfGetApplication()); }

// The tutorial switch and game type are set before the game screen opens, so they are in place
// when it starts.
void benchNewGame(CAppApplication* app) {
  CAppUserForm* user = app->userForm();
  user->m_runTutorial = 0;
  user->m_gameType = appGameStandard;
  app->formHandler()->closeFormsAbove(CAppUserForm::kFormId, 0);
  app->openScreen(CAppApplication::kGameClass, CAppGameForm::kFormId, 0);
}

// Must run before each frame with a rising number, since hops fall on multiples of 12.
void benchPlay(CAppApplication* app, int frame) {
  CVXFFormHandler* handler = app->formHandler();
  CVXFForm* top = handler->topForm();
  if (auto* game = dynamic_cast<CAppGameForm*>(top)) {
    if (frame % kMovePeriod == 0) {
      // Direction 0 fills three of the seven entries, which weights the random choice towards it.
      static const UInt32 kDirections[] = {0, 0, 0, 1, 7, 2, 6};
      game->moveCharacter(kDirections[vxRandom(7)]);
    }
  } else if (auto* levelUp = dynamic_cast<CAppLevelUpForm*>(top)) {
    // Outside its idle state the level-up form is left alone and looked at again on the next call.
    if (levelUp->m_formId == CAppLevelUpForm::kLevelUpFormId && levelUp->m_state == CAppLevelUpForm::kStateIdle)
      levelUp->close();
    else if (levelUp->m_formId == CAppLevelUpForm::kGameOverFormId)
      benchNewGame(app);
  } else if (top && top->m_formId != CAppGameForm::kFormId && top->m_formId != 1012 && top->m_formId != 1180) {
    benchNewGame(app);
  }
  app->m_fastFrameCount = 0;
}

double benchIdleLoad(double seconds) {
  const double start = benchProcessSeconds();
  const auto wallStart = std::chrono::steady_clock::now();
  const auto wallEnd = wallStart + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < wallEnd) {
    vxFrameTick();
    // Waits for the renderer, so that the frame's drawing falls inside the measured time.
    glFinish();
    const UInt32 due = gVXLastTick + UInt32(Int32(gVXTimingPrefs.timerTimeout));
    const UInt32 now = vxGetTicks();
    // With a frame due in 3 hundredths the sleep is 30 ms; a longer wait is cut to 40 ms.
    const UInt32 wait = due <= now ? 0 : std::min(due - now, kMaxIdleDelay);
    std::this_thread::sleep_for(std::chrono::milliseconds(wait * 10));
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  // Divides by the time that really passed, as the last sleep may overrun: 0.15 s of processor
  // time over 3 s gives 50.
  return (benchProcessSeconds() - start) * 1000.0 / wall;
}
