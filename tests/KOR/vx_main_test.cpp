/*
 * Tests the program's main loop, its event dispatch, the order of start-up and shutdown, and the
 * real screen set-up. The loop is fed by a scripted event source that also moves the test clock
 * and records each poll, wait and sleep, so timing is checked without real waiting. A recording
 * application logs what reaches it, and most tests compare these two logs. The start-up order is
 * tested with fake steps that note their names, while the last tests run the real set-up against
 * SDL's dummy video driver.
 */
#include "KOR/vx_main.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "KOR/vx_app_config.h"
#include "KOR/vx_core_prefs.h"
#include "KOR/vx_platform.h"
#include "KOR/vx_startup.h"
#include "VXF/vxf_entry.h"
#include "platform/vx_pdl.h"
#include "support/skeleton_test_support.h"

namespace {

using Log = std::vector<std::string>;

// One scripted answer of the event source: an event, or an empty queue; it
// may move the clock first.
struct Step {
  bool hasEvent;
  SDL_Event event;
  long now;  // -1 leaves the clock
};

// Clears the whole event first, so fields a test does not set read as 0, such as the modifiers in
// the logged keys.
SDL_Event makeEvent(Uint8 type) {
  SDL_Event event{};
  event.type = type;
  return event;
}
Step event(SDL_Event e, long now = -1) { return Step{true, e, now}; }
Step empty(long now = -1) { return Step{false, SDL_Event{}, now}; }
Step quit() { return event(makeEvent(SDL_QUIT)); }

SDL_Event keyDown(int symbol) {
  SDL_Event e = makeEvent(SDL_KEYDOWN);
  e.key.keysym.sym = SDLKey(symbol);
  return e;
}

SDL_Event activation(Uint8 state, Uint8 gain) {
  SDL_Event e = makeEvent(SDL_ACTIVEEVENT);
  e.active.state = state;
  e.active.gain = gain;
  return e;
}

// SDL keeps motion and button data in different members of a union, so only the one belonging to
// the type may be filled. The held buttons count for motion only, and button events start out as
// the left button.
SDL_Event mouse(Uint8 type, Uint16 x, Uint16 y, Uint8 which, Uint8 held = 0) {
  SDL_Event e = makeEvent(type);
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    e.motion.state = held;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
  }
  return e;
}

// Plays a script to the loop and writes down how it was asked: "poll",
// "wait", "sleep N".
class ScriptedEvents : public VXEventSource {
 public:
  explicit ScriptedEvents(std::deque<Step> script) : m_script(std::move(script)) {}

  int poll(SDL_Event* out) override { return next("poll", out); }
  int wait(SDL_Event* out) override { return next("wait", out); }
  // Records the request and returns at once. The clock does not advance, so a test that needs time
  // to pass must script it in a Step.
  void delay(UInt32 milliseconds) override { calls.push_back("sleep " + std::to_string(milliseconds)); }

  Log calls;
  std::deque<Step> m_script;

 private:
  int next(const char* kind, SDL_Event* out) {
    calls.push_back(kind);
    // A script that ran out ends the loop instead of hanging the test.
    if (m_script.empty()) m_script.push_back(quit());
    const Step step = m_script.front();
    m_script.pop_front();
    // The clock moves before the answer is returned, so the loop already sees the new time when it
    // handles this event or the empty queue.
    if (step.now >= 0) vxTestSetNow(UInt32(step.now));
    if (!step.hasEvent) return 0;
    *out = step.event;
    return 1;
  }
};

Log sleepsOf(const Log& calls) {
  Log sleeps;
  for (const std::string& call : calls) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (call.rfind("sleep", 0) == 0) sleeps.push_back(call);
  }
  return sleeps;
}

class MainLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The shared state is reset before the recording application is created, so each test starts
    // with a fresh one.
    vxTestResetSkeleton("main");
    app = vxTestCreateRecordingApp();
  }
  void TearDown() override { vxTestResetSkeleton("main"); }

  Log run(std::deque<Step> script) {
    ScriptedEvents events(std::move(script));
    vxRunMainLoop(&events);
    // The event source goes away with this call, so the number of unplayed steps is kept for tests
    // that check where the loop stopped.
    left = events.m_script.size();
    return events.calls;
  }

  VXTestRecordingApp* app = nullptr;
  size_t left = 0;
};

TEST_F(MainLoopTest, IdlePassSleepsUntilTheFrameIsDueAtMostFortyMilliseconds) {
  struct Case {
    // The frame is due at tick 1010 and one tick is ten milliseconds. At 1007 three ticks remain,
    // giving 30; at 1003 seven remain, which would be 70 and is held to 40. The 20 that follows
    // belongs to the pass that handles the quit event.
    long now;
    const char* sleep;
  } cases[] = {{1003, "sleep 40"}, {1006, "sleep 40"}, {1007, "sleep 30"}, {1009, "sleep 10"}};
  for (const Case& c : cases) {
    gVXTimingPrefs.timerTimeout = 10;
    gVXLastTick = 1000;
    vxTestSetNow(UInt32(c.now));
    const Log calls = run({empty(), quit()});
    EXPECT_EQ(sleepsOf(calls), (Log{c.sleep, "sleep 20"})) << "now " << c.now;
  }
}

TEST_F(MainLoopTest, IdlePassDoesNotSleepWhenTheFrameIsAlreadyDue) {
  gVXTimingPrefs.timerTimeout = 10;
  gVXLastTick = 1000;
  vxTestSetNow(1003);
  // The clock reaches the due time while the queue is drained.
  const Log calls = run({empty(1010), quit()});
  EXPECT_EQ(sleepsOf(calls), (Log{"sleep 20"}));
  EXPECT_EQ(gVXLastTick, 1010u) << "the next pass ran the frame";
}

TEST_F(MainLoopTest, NoFramesAndNoSleepWhileTheTimerIsOff) {
  for (Int16 timeout : {Int16(-1), Int16(0)}) {
    // The application lives through both rounds, so its log is emptied to keep them apart.
    app->log.clear();
    gVXTimingPrefs.timerTimeout = timeout;
    gVXLastTick = 1000;
    // Far past any due time, so a timeout of 0 or -1 must be treated as off and not as a frame
    // that is always due.
    vxTestSetNow(5000);
    const Log calls = run({empty(), empty(), empty(), quit()});
    EXPECT_EQ(calls, (Log{"poll", "poll", "poll", "poll", "sleep 20"})) << "timeout " << timeout;
    EXPECT_TRUE(app->log.empty()) << "no frame may run with timeout " << timeout;
  }
}

TEST_F(MainLoopTest, SleepsTwentyMillisecondsAfterHandlingEvents) {
  gVXTimingPrefs.timerTimeout = 10;
  gVXLastTick = 1000;
  vxTestSetNow(1001);
  // The first pass takes both keys and the empty answer before it sleeps. Having handled events,
  // it sleeps the fixed 20 and not the 40 of an idle pass.
  const Log calls = run({event(keyDown('a')), event(keyDown('b')), empty(), quit()});
  EXPECT_EQ(calls, (Log{"poll", "poll", "poll", "sleep 20", "poll", "sleep 20"}));
  EXPECT_EQ(app->log, (Log{"key 61 0 0", "key 62 0 0"}));
}

TEST_F(MainLoopTest, QuitEventEndsTheLoopEvenWithEventsQueued) {
  const Log calls = run({quit(), event(keyDown('a')), event(keyDown('b'))});
  EXPECT_EQ(calls, (Log{"poll", "sleep 20"}));
  // Both keys are still in the script: the loop stops reading at the quit event and does not drain
  // the queue first.
  EXPECT_EQ(left, 2u);
  EXPECT_TRUE(app->log.empty());
}

TEST_F(MainLoopTest, QuitFlagSetByAnEventEndsTheLoopAfterThatEvent) {
  VXTestRecordingApp::quitOnKey = true;
  const Log calls = run({event(keyDown('a')), event(keyDown('b'))});
  // The flag is checked after each event, so the second key is not even polled.
  EXPECT_EQ(calls, (Log{"poll", "sleep 20"}));
  EXPECT_EQ(app->log, (Log{"key 61 0 0"}));
}

TEST_F(MainLoopTest, QuitRequestedByTheApplicationEndsTheLoopAtTheNextFrame) {
  gVXTimingPrefs.timerTimeout = 5;
  gVXLastTick = 1000;
  vxTestSetNow(1005);
  app->requestQuit();
  // The frame is due in the first pass and runs before the poll. It fails because quitting was
  // requested, which sets the quit flag; the pass still polls once, and the key is never reached.
  const Log calls = run({empty(), event(keyDown('a'))});
  EXPECT_EQ(gVXQuit, 1);
  EXPECT_EQ(gVXLastTick, 1000u) << "a failed frame keeps the last tick";
  EXPECT_EQ(calls, (Log{"poll"})) << "due already: no sleep, then the flag ends the loop";
}

TEST_F(MainLoopTest, InactiveApplicationBlocksInWaitAndRunsNoFrames) {
  gVXTimingPrefs.timerTimeout = 5;
  gVXLastTick = 1000;
  vxTestSetNow(1000);
  // Deactivation switches the loop from poll to wait within the same pass, and the key is still
  // delivered while inactive. The clock jumps to 2000, long past the due tick 1005, yet no frame
  // runs until the pass after reactivation.
  const Log calls = run({event(activation(SDL_APPACTIVE, 0), 2000), event(keyDown('a')),
                         event(activation(SDL_APPACTIVE, 1)), empty(), quit()});
  EXPECT_EQ(calls, (Log{"poll", "wait", "wait", "poll", "sleep 20", "poll", "sleep 20"}));
  EXPECT_EQ(app->log, (Log{"activate 0", "key 61 0 0", "activate 1", "frame", "draw"}))
      << "the frame runs only in the pass after reactivation";
}

TEST_F(MainLoopTest, OtherActivationKindsChangeNothing) {
  // Losing keyboard or mouse focus does not pause the game; only the SDL_APPACTIVE state does.
  run({event(activation(SDL_APPINPUTFOCUS, 0)), event(activation(SDL_APPMOUSEFOCUS, 0)), quit()});
  EXPECT_EQ(gVXAppActive, 1);
  EXPECT_TRUE(app->log.empty());
}

class DispatchTest : public MainLoopTest {};

TEST_F(DispatchTest, EventsReachTheFrameworkAsTheDeviceReportsThem) {
  // Pen entries read as kind, x, y and finger, with kind 1 for down, 2 for move and 0 for up.
  // Motion counts only while a button is held. Fingers other than 0 are dropped here because
  // multi-touch has not been switched on.
  struct Case {
    const char* name;
    SDL_Event event;
    Log expected;
  } cases[] = {
      {"key", keyDown('a'), {"key 61 0 0"}},
      {"arrow key", keyDown(SDLK_LEFT), {"key ff44 0 0"}},
      {"unmapped key", keyDown(SDLK_LSHIFT), {}},
      {"key up", makeEvent(SDL_KEYUP), {}},
      {"motion without button", mouse(SDL_MOUSEMOTION, 10, 20, 0, 0), {}},
      {"motion with button", mouse(SDL_MOUSEMOTION, 10, 20, 0, SDL_BUTTON(1)), {"pen 2 10 20 0"}},
      {"button down", mouse(SDL_MOUSEBUTTONDOWN, 1000, 700, 0), {"pen 1 1000 700 0"}},
      {"button up", mouse(SDL_MOUSEBUTTONUP, 3, 4, 0), {"pen 0 3 4 0"}},
      {"second finger down", mouse(SDL_MOUSEBUTTONDOWN, 3, 4, 1), {}},
      {"second finger moves", mouse(SDL_MOUSEMOTION, 3, 4, 2, 1), {}},
      {"expose", makeEvent(SDL_VIDEOEXPOSE), {"redraw"}},
      {"resize", makeEvent(SDL_VIDEORESIZE), {}},
  };
  for (const Case& c : cases) {
    app->log.clear();
    vxDispatchEvent(c.event);
    EXPECT_EQ(app->log, c.expected) << c.name;
  }
}

TEST_F(DispatchTest, WheelTurnsAreNotTaps) {
  SDL_Event wheel = mouse(SDL_MOUSEBUTTONDOWN, 3, 4, 0);
  // SDL reports wheel turns as button events with a position, so the button number is all that
  // tells them from a tap.
  wheel.button.button = SDL_BUTTON_WHEELUP;
  vxDispatchEvent(wheel);
  wheel.type = SDL_MOUSEBUTTONUP;
  wheel.button.button = SDL_BUTTON_WHEELDOWN;
  vxDispatchEvent(wheel);
  EXPECT_TRUE(app->log.empty());
}

TEST_F(DispatchTest, SecondaryFingersArriveWithTheTopBitWhenMultiTouchIsOn) {
  vxSetMultiTouch(1);
  vxDispatchEvent(mouse(SDL_MOUSEBUTTONDOWN, 3, 4, 1));
  vxDispatchEvent(mouse(SDL_MOUSEBUTTONDOWN, 5, 6, 0));
  // The top bit marks a secondary finger and the low bits keep its number, so finger 1 arrives as
  // 80000001. Finger 0 arrives unchanged, even when it goes down second.
  EXPECT_EQ(app->log, (Log{"pen 1 3 4 80000001", "pen 1 5 6 0"}));
}

TEST_F(DispatchTest, HideKeyboardGestureHidesTheKeyboardOnly) {
  // The keyboard is shown first, so the 0 below proves that the gesture hid it.
  PDL_SetKeyboardState(1);
  vxDispatchEvent(keyDown(vxKeyHideKeyboard));
  EXPECT_EQ(vxPdlKeyboardState(), 0);
  EXPECT_TRUE(app->log.empty());
}

TEST_F(DispatchTest, RotatedOrientationTurnsPenPositions) {
  gVXAppConfig.m_orientationMode = 1;
  gVXNativeRect.extent.x = 768;
  gVXNativeRect.extent.y = 1024;
  vxDispatchEvent(mouse(SDL_MOUSEBUTTONDOWN, 100, 200, 0));
  vxDispatchEvent(mouse(SDL_MOUSEMOTION, 1000, 700, 0, 1));
  // The new x is the native width minus the old y, and the new y is the old x. A tap at 100, 200
  // gives 768 - 200 = 568 and 100.
  EXPECT_EQ(app->log, (Log{"pen 1 568 100 0", "pen 2 68 1000 0"}));
}

TEST_F(DispatchTest, ActivationPausesAndResumesTheApplication) {
  vxDispatchEvent(activation(SDL_APPACTIVE, 0));
  EXPECT_EQ(gVXAppActive, 0);
  // The state is a set of bits, and SDL can report several changes in one event, so the active bit
  // has to be tested on its own and not compared with the whole value.
  vxDispatchEvent(activation(SDL_APPACTIVE | SDL_APPINPUTFOCUS, 1));
  EXPECT_EQ(gVXAppActive, 1);
  EXPECT_EQ(app->log, (Log{"activate 0", "activate 1"}));
}

// --- the order of a run ---------------------------------------------------

Log gSteps;
// The steps are plain functions and carry no state of their own, so their answers and the log are
// globals. Each test sets the ones it depends on before running.
VXStatus gSetUpStatus;
UInt16 gFailingPhase;
VXStatus gPhaseStatus;

VXStatus fakeSetUp() {
  gSteps.push_back("set up");
  return gSetUpStatus;
}
VXStatus fakePhase(UInt16 phase) {
  gSteps.push_back("phase " + std::to_string(phase));
  return phase == gFailingPhase ? gPhaseStatus : VXStatus(vxErrNone);
}
void fakeStartAudio() { gSteps.push_back("audio"); }
void fakeLoop() { gSteps.push_back("loop"); }
void fakeFinish() { gSteps.push_back("finish"); }

TEST(MainProgramTest, RunsSetUpPhasesLoopAndShutdownInOrder) {
  gSteps.clear();
  gSetUpStatus = vxErrNone;
  // No phase has this number, so all of them succeed.
  gFailingPhase = 99;
  const VXMainSteps steps = {fakeSetUp, fakePhase, fakeStartAudio, fakeLoop, fakeFinish};
  EXPECT_EQ(vxRunProgram(steps), 0);
  EXPECT_EQ(gSteps, (Log{"set up", "phase 0", "phase 1", "phase 2", "phase 3", "phase 4", "phase 5",
                         "phase 6", "phase 7", "phase 8", "phase 9", "audio", "loop", "finish"}));
}

TEST(MainProgramTest, FailedPhaseEndsTheProgramWithItsStatusAndNoShutdown) {
  gSteps.clear();
  gSetUpStatus = vxErrNone;
  gFailingPhase = 3;
  gPhaseStatus = vxErrNoMemory;
  const VXMainSteps steps = {fakeSetUp, fakePhase, fakeStartAudio, fakeLoop, fakeFinish};
  // vxErrNoMemory is -9, and the program returns it unchanged. Phase 3 is the last step logged:
  // neither the later phases nor the finish step runs after a failure.
  EXPECT_EQ(vxRunProgram(steps), -9);
  EXPECT_EQ(gSteps, (Log{"set up", "phase 0", "phase 1", "phase 2", "phase 3"}));
}

TEST(MainProgramTest, FailedSetUpEndsTheProgramBeforeAnyPhase) {
  gSteps.clear();
  // gFailingPhase needs no value here, since a failed set-up returns before any phase is asked.
  gSetUpStatus = vxErrDisplay;
  const VXMainSteps steps = {fakeSetUp, fakePhase, fakeStartAudio, fakeLoop, fakeFinish};
  EXPECT_EQ(vxRunProgram(steps), -11);
  EXPECT_EQ(gSteps, (Log{"set up"}));
}

// --- the real set-up, with SDL's dummy video driver -----------------------

class SetUpTest : public ::testing::Test {
 protected:
  void SetUp() override { vxTestResetSkeleton("setup"); }
  void TearDown() override {
    // SDL reads the driver name when video starts, so it has to be shut down for the next test's
    // setting to count. The dummy driver is put back because one test selects a driver that does
    // not exist.
    SDL_Quit();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    vxTestResetSkeleton("setup");
  }
};

TEST_F(SetUpTest, OpensTheNativeScreenAndConfiguresTheGame) {
  // Has to come before the set-up call, which starts SDL's video; the dummy driver needs no
  // display.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_EQ(vxSetUpScreen(), vxErrNone);
  EXPECT_EQ(gVXNativeRect.topLeft.x, 0);
  EXPECT_EQ(gVXNativeRect.topLeft.y, 0);
  EXPECT_EQ(gVXNativeRect.extent.x, 1024);
  EXPECT_EQ(gVXNativeRect.extent.y, 768);
  EXPECT_EQ(gVXAppConfig.m_creator, vxFourCC("Qzmt"));
  // Without a window there is nothing to present, and nothing breaks.
  EXPECT_EQ(vxClearScreen(), vxErrNone);
  EXPECT_EQ(vxSwapBuffers(), vxErrNone);
}

TEST_F(SetUpTest, RotatedOrientationSwapsTheNativeSize) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  vxfConfigure(&gVXAppConfig);
  // Set after the first configuration, so the test also shows that configuring again inside
  // vxSetUpScreen() does not overwrite it. The 1024 x 768 screen is then reported as 768 x 1024.
  gVXAppConfig.m_orientationMode = 1;
  // vxSetUpScreen configures again; the game leaves the orientation alone.
  ASSERT_EQ(vxSetUpScreen(), vxErrNone);
  EXPECT_EQ(gVXNativeRect.extent.x, 768);
  EXPECT_EQ(gVXNativeRect.extent.y, 1024);
}

TEST_F(SetUpTest, NoVideoModeEndsStartUpWithTheDisplayError) {
  // SDL cannot start video with an unknown driver name, which forces the failure without depending
  // on the machine's display.
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  EXPECT_EQ(vxSetUpScreen(), vxErrDisplay);
}

}  // namespace
