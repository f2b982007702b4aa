// What the benchmarks that start the whole game in their own process share:
// a private copy of the application folder, the process's memory and
// processor time, the program's start-up phases, and a player keeping a
// standard game going.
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

class CAppApplication;

// The process's processor time so far (all threads), in seconds.
double benchProcessSeconds();

// The running game's application object.
CAppApplication* benchApplication();

// A new standard game without the tutorial, over the user form.
void benchNewGame(CAppApplication* app);

// What a player does before frame `frame`: a hop every few frames, mostly
// up the board; the level-up screen's button once it shows; a new game
// after a game over. The input keeps the frames at the fast pace.
void benchPlay(CAppApplication* app, int frame);

// The program's loop without events for `seconds`: a frame whenever one is
// due, a sleep until then. The processor time used, in milliseconds per
// second.
double benchIdleLoad(double seconds);
