// The real game started in a test's own folder: the databases the build
// made are copied in, the start-up configuration is filled and the core's
// start-up phases run, so the game's application initialises as it does in
// the program. Stopping runs the core's shutdown, which exits the
// application and writes the settings file; the folder stays, so a second
// start reads what the first one saved.
#pragma once

#include <string>
#include <vector>

#include "KOR/vx_types.h"

class CAppApplication;

class AppGameWorld {
 public:
  // A fresh folder for the running test with the built databases.
  explicit AppGameWorld(const std::string& name);
  // Stops a running game and forgets the process state.
  ~AppGameWorld();

  // Phases 0 to 9: the first failing status, else 0.
  VXStatus start();
  // The core's shutdown (the application's exit, then the settings file).
  void stop();
  // One frame tick of the application, as the main loop runs it.
  Int16 frame();
  // Frames until the load screen is gone (at most limit frames, the clock
  // moving 5 hundredths each): true when it went.
  bool runPastLoadScreen(int limit = 200);

  CAppApplication* app() const;
  std::string folder() const { return m_folder; }
  std::string settingsPath() const;
  // The settings file as stored, empty when there is none.
  std::string readSettings() const;
  void writeSettings(const std::string& text) const;

  // The 1024 x 768 frame as RGBA rows from the top down.
  std::vector<UInt8> readScreen() const;
  // The phase whose failure ended the last start.
  UInt16 failedPhase() const { return m_failedPhase; }

 private:
  // The process state back to before main, the folder kept.
  void resetProcess();

  std::string m_name;
  UInt16 m_failedPhase = 0xFFFF;
  std::string m_folder;
  bool m_running = false;
  // The GL context the program's window would give (the world owns it).
  bool m_hasContext = false;
  UInt32 m_now = 1000;
};
