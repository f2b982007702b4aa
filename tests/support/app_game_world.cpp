/*
 * Runs the whole game inside a test process, with an off-screen GL context and a clock that moves
 * only when a frame is run. The constructor prepares the folder and context, start() resets the
 * global state and runs the start-up phases, and frame() then drives the application. stop() shuts
 * the core down and resets the globals again, so one world can be started repeatedly on the same
 * folder.
 */
#include "support/app_game_world.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "KOR/vx_app_config.h"
#include "KOR/vx_core_prefs.h"
#include "KOR/vx_graphics.h"
#include "KOR/vx_platform.h"
#include "KOR/vx_random.h"
#include "KOR/vx_startup.h"
#include "KOR/vx_time.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_entry.h"
#include "VXF/vxf_font_manager.h"
#include "game/app_application.h"
#include "platform/vx_gl_context_surfaceless.h"
#include "support/skeleton_test_support.h"

namespace {

const UInt16 kPhases = 10;
const UInt32 kFrameStep = 5;
const int kScreenWidth = 1024;
const int kScreenHeight = 768;

void copyFile(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  std::ofstream out(to, std::ios::binary);
  out << in.rdbuf();
}

}  // namespace

AppGameWorld::AppGameWorld(const std::string& name) : m_name(name) {
  vxTestResetSkeleton(name);
  m_folder = vxTestFolder(name);
  const std::string built = std::string(VX_TEST_BIN_DIR) + "/app";
  if (DIR* dir = opendir(built.c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string file = entry->d_name;
      // The length test leaves out a file named just ".pdb".
      if (file.size() > 4 && file.compare(file.size() - 4, 4, ".pdb") == 0) {
        copyFile(built + "/" + file, m_folder + "/" + file);
      }
    }
    closedir(dir);
  }
  copyFile(built + "/appvalues.xml", m_folder + "/appvalues.xml");
  // A constructor cannot return a status, so a failure is remembered here and start() reports it
  // as vxErrNoContext.
  m_hasContext = vxGlSurfacelessOpen(kScreenWidth, kScreenHeight) == 0;
}

AppGameWorld::~AppGameWorld() {
  // Has to come before the context closes, so that the shutdown still runs with it open.
  stop();
  if (m_hasContext) vxGlSurfacelessClose();
  vxTestResetSkeleton(m_name);
}

void AppGameWorld::resetProcess() {
  vxfSetApplicationFactory(nullptr);
  vxResetAppConfig();
  vxResetPlatformState();
  vxResetStartupState();
  vxResetGraphicsState();
  vxfResetGlyphCache();
  vxfResetLayoutTable();
  gVXTimingPrefs = VXTimingPrefs{};
  gVXSavedPrefs = VXSavedPrefs{};
  vxSetRandomSource(nullptr);
  setenv("VX_APP_DIR", m_folder.c_str(), 1);
}

VXStatus AppGameWorld::start() {
  stop();
  if (!m_hasContext) return vxErrNoContext;
  resetProcess();
  // The clock is set before the phases run. m_now is not reset by a stop, so time never runs
  // backwards between two starts.
  vxTestSetNow(m_now);
  vxfConfigure(&gVXAppConfig);
  for (UInt16 phase = 0; phase < kPhases; ++phase) {
    const VXStatus status = vxStartupPhase(phase);
    // Only negative statuses are failures; a positive one lets the start go on.
    if (status < 0) {
      m_failedPhase = phase;
      return status;
    }
  }
  m_running = true;
  return vxErrNone;
}

void AppGameWorld::stop() {
  if (!m_running) return;
  vxShutdown();
  m_running = false;
  resetProcess();
}

Int16 AppGameWorld::frame() {
  // Time moves first, so the frame already sees the new time: the first one after construction
  // runs at 1005.
  m_now += kFrameStep;
  vxTestSetNow(m_now);
  return vxfFrame();
}

bool AppGameWorld::runPastLoadScreen(int limit) {
  for (int i = 0; i < limit; ++i) {
    // Fetched anew on each turn, since a frame may end the application.
    CAppApplication* game = app();
    if (!game) return false;
    if (!game->m_loadScreen) return true;
    frame();
  }
  // Looks once more, because the last frame of the loop has not been checked yet.
  return app() && !app()->m_loadScreen;
}

CAppApplication* AppGameWorld::app() const { return dynamic_cast<CAppApplication*>(vxfGetApplication()); }

std::string AppGameWorld::settingsPath() const { return m_folder + "/Qzmt-Settings.save"; }

std::string AppGameWorld::readSettings() const {
  std::ifstream in(settingsPath(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void AppGameWorld::writeSettings(const std::string& text) const {
  std::ofstream out(settingsPath(), std::ios::binary);
  out << text;
}

std::vector<UInt8> AppGameWorld::readScreen() const {
  std::vector<UInt8> rgba(size_t(kScreenWidth) * kScreenHeight * 4);
  vxGlSurfacelessReadPixels(kScreenWidth, kScreenHeight, rgba.data());
  return rgba;
}
