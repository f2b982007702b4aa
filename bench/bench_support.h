// What the benchmarks that start the whole game in their own process share:
// a private copy of the application folder, the process's memory and the
// program's start-up phases.
#pragma once

#include <string>

// The process's memory line of /proc/self/status ("VmRSS", "VmHWM") in KiB,
// -1 when it is not there.
long benchMemoryKiB(const char* field);

// The built application folder beside a benchmark: ../bin/app from the
// folder of argv[0].
std::string benchDefaultAppFolder(const char* argv0);

// Copies the databases and the tuning table of `from` into a fresh folder
// under /tmp named after `label`, so a run never changes the build's own
// files; "" when it cannot be made.
std::string benchMakeRunFolder(const std::string& from, const char* label);

// Removes a folder made by benchMakeRunFolder with everything the game
// wrote into it (the folder holds files only); false when something stays.
bool benchRemoveRunFolder(const std::string& folder);

// Starts the program as its main does (configuration, then every start-up
// phase), on the GL context already current. False, with the phase and its
// status printed under `label`, when a phase fails.
bool benchStartProgram(const char* label);
