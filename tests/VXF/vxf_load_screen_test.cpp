// The load screen's pages, fades and progress as time passes on a replaced
// clock, and when a screen made during a restart ends.
#include "VXF/vxf_load_screen.h"

#include <gtest/gtest.h>

#include "KOR/vx_tessel_base.h"
#include "KOR/vx_time.h"
#include "VXF/vxf_application.h"

namespace {

UInt32 sNow = 0;  // hundredths of a second

// Splits the hundredths into whole seconds and microseconds: 500025 gives 5000 seconds and 250000
// microseconds.
VXClockTime fakeClock() {
  return VXClockTime{int64_t(sNow / 100), Int32((sNow % 100) * 10000)};
}

// A screen that records its draws.
class TestLoadScreen : public CVXFLoadScreen {
 public:
  explicit TestLoadScreen(CVXFObject* parent) : CVXFLoadScreen(parent) {}
  VXStatus open() override { return 0; }
  VXStatus close() override { return 0; }
  VXStatus draw() override {
    ++m_draws;
    return 0;
  }
  int m_draws = 0;
};

class LoadScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock starts far from zero, so that a screen using absolute time instead of elapsed time
    // would fail.
    sNow = 500000;
    vxSetClockSource(fakeClock);
  }
  // Otherwise fakeClock would stay in use for tests that run later in the same program.
  void TearDown() override { vxSetClockSource(nullptr); }

  static void at(UInt32 start, UInt32 hundredths) { sNow = start + hundredths; }
};

// Times are given in seconds while the screen keeps hundredths, so 0.25 becomes 25.
Json::Value settings(double perPage, double gap, double fade, int pages) {
  Json::Value config(Json::objectValue);
  config["loadScreen"]["secondsPerPage"] = perPage;
  config["loadScreen"]["secondsPageGap"] = gap;
  config["loadScreen"]["secondsFade"] = fade;
  config["loadScreen"]["numberOfPages"] = pages;
  return config;
}

// With the defaults, one page takes 300 hundredths. At the end the page number equals the page
// count, here 1, which is one past the last page, and alpha is 0.
TEST_F(LoadScreenTest, OnePageFadesInHoldsAndFadesOutWithTheDefaults) {
  TestLoadScreen screen(nullptr);
  const UInt32 start = sNow;
  EXPECT_EQ(screen.m_perPage, 250u);
  EXPECT_EQ(screen.m_pageGap, 25u);
  EXPECT_EQ(screen.m_fade, 25u);
  EXPECT_EQ(screen.m_pageCount, 1);
  struct Case {
    UInt32 time;
    UInt8 page, alpha;
  } cases[] = {
      {0, 0, 0},     {6, 0, 61},    {12, 0, 132},  {25, 0, 255}, {150, 0, 255},
      {260, 0, 214}, {270, 0, 81},  {280, 0, 0},   {300, 1, 0},
  };
  for (const Case& c : cases) {
    at(start, c.time);
    // No case expects 99, so an output left unwritten shows up as a failure.
    UInt8 page = 99, alpha = 99;
    screen.getPageAndAlpha(&page, &alpha);
    EXPECT_EQ(page, c.page) << "at " << c.time;
    EXPECT_EQ(alpha, c.alpha) << "at " << c.time;
  }
  EXPECT_EQ(screen.m_pageCycle, 300u);
  EXPECT_EQ(screen.m_totalTime, 300u);
  at(start, 299);
  EXPECT_FALSE(screen.isDone());
  at(start, 300);
  EXPECT_TRUE(screen.isDone());
}

// The three pages take 550 hundredths: 549 still belongs to page 2, the last one, and 550 gives
// page 3, which means the end.
TEST_F(LoadScreenTest, ThreePagesWithGapsBetweenThem) {
  TestLoadScreen screen(nullptr);
  screen.applySettings(settings(1.0, 0.5, 0.25, 3));
  const UInt32 start = sNow;
  struct Case {
    UInt32 time;
    UInt8 page, alpha;
  } cases[] = {{100, 0, 255}, {200, 1, 183}, {549, 2, 0}, {550, 3, 0}};
  for (const Case& c : cases) {
    at(start, c.time);
    UInt8 page = 99, alpha = 99;
    screen.getPageAndAlpha(&page, &alpha);
    EXPECT_EQ(page, c.page) << "at " << c.time;
    EXPECT_EQ(alpha, c.alpha) << "at " << c.time;
  }
  EXPECT_EQ(screen.m_pageCycle, 150u);
  EXPECT_EQ(screen.m_totalTime, 550u);
}

// Progress is the lower of two percentages. Ten of 31 steps make 32 percent, rounded down. At 150
// of 300 hundredths the time stands at 50, so the steps decide; at 60 it stands at 20, so the time
// decides.
TEST_F(LoadScreenTest, ProgressFollowsTheSlowerOfTimeAndSteps) {
  TestLoadScreen screen(nullptr);
  const UInt32 start = sNow;
  screen.m_stepTotal = 22 + 9;
  for (int i = 0; i < 10; ++i) screen.step();
  EXPECT_EQ(screen.m_draws, 10) << "every step draws";
  for (UInt32 t : {0u, 100u, 300u, 100000u}) {
    at(start, t);
    EXPECT_LE(screen.getProgressPercent(), 32u) << "at " << t;
  }
  at(start, 300);
  EXPECT_EQ(screen.getProgressPercent(), 32u);
  at(start, 150);
  EXPECT_EQ(screen.getProgressPercent(), 32u);
  at(start, 60);
  EXPECT_EQ(screen.getProgressPercent(), 20u);

  // Steps never run past the total.
  for (int i = 0; i < 40; ++i) screen.step();
  EXPECT_EQ(screen.m_stepsDone, 31);
}

// With m_stepTotal left alone, 150 of 300 hundredths is 50 percent, and 1000 is held at 100.
// restartTimer takes the current time as the new start, so progress falls to 0 although the clock
// stands still.
TEST_F(LoadScreenTest, WithoutStepsProgressFollowsTheTimeAlone) {
  TestLoadScreen screen(nullptr);
  const UInt32 start = sNow;
  at(start, 150);
  EXPECT_EQ(screen.getProgressPercent(), 50u);
  at(start, 1000);
  EXPECT_EQ(screen.getProgressPercent(), 100u);
  // The timer can start again when the screen first shows.
  screen.restartTimer();
  EXPECT_EQ(screen.getProgressPercent(), 0u);
}

TEST_F(LoadScreenTest, AScreenMadeDuringARestartEndsWithItsLastStep) {
  CVXFApplication app;
  // Set before the screen is made, because its constructor takes the choice of steps alone from
  // m_tearingDown. The 17 makes the step's reset to 0 visible. The clock stands still throughout,
  // so the screen cannot finish through the passing of time.
  app.m_tearingDown = 1;
  app.m_fastFrameCount = 17;
  TestLoadScreen screen(&app);
  EXPECT_EQ(screen.m_stepsOnly, 1);
  screen.m_stepTotal = 2;
  screen.step();
  EXPECT_EQ(app.m_fastFrameCount, 0) << "a step asks for fast frames";
  EXPECT_FALSE(screen.isDone());
  EXPECT_EQ(screen.getProgressPercent(), 50u) << "the steps alone count";
  screen.step();
  EXPECT_TRUE(screen.isDone()) << "no waiting for the pages";
  UInt8 page = 0, alpha = 1;
  screen.getPageAndAlpha(&page, &alpha);
  EXPECT_EQ(page, 1);
  EXPECT_EQ(alpha, 0);
}

TEST_F(LoadScreenTest, TimingComesFromTheApplicationsConfiguration) {
  CVXFApplication app;
  VXTesselBase tessel;
  tessel.m_config = settings(1.0, 0.5, 0.25, 3);
  tessel.m_config["loadScreen"].removeMember("secondsPageGap");
  VXTesselBase* own = app.m_tessel;
  // The borrowed tessel is in place just while the constructor reads the timing. The application's
  // own goes back at once, since the borrowed one is a local destroyed before app.
  app.m_tessel = &tessel;
  TestLoadScreen screen(&app);
  app.m_tessel = own;
  EXPECT_EQ(screen.m_perPage, 100u);
  EXPECT_EQ(screen.m_pageGap, 25u) << "a missing member keeps its default";
  EXPECT_EQ(screen.m_fade, 25u);
  EXPECT_EQ(screen.m_pageCount, 3);
  EXPECT_EQ(screen.m_stepsOnly, 0);
}

// Each case sets one key to something that is not a number and leaves the others out, so all the
// values checked must be defaults.
TEST_F(LoadScreenTest, SettingsOfTheWrongKindKeepTheirDefaults) {
  struct Case {
    const char* key;
    Json::Value value;
  } cases[] = {
      {"secondsPerPage", Json::Value("long")},
      {"secondsFade", Json::Value(Json::arrayValue)},
      {"numberOfPages", Json::Value("two")},
  };
  for (const Case& c : cases) {
    TestLoadScreen screen(nullptr);
    Json::Value config(Json::objectValue);
    config["loadScreen"][c.key] = c.value;
    screen.applySettings(config);
    EXPECT_EQ(screen.m_perPage, 250u) << c.key;
    EXPECT_EQ(screen.m_fade, 25u) << c.key;
    EXPECT_EQ(screen.m_pageCount, 1) << c.key;
  }
  // Not an object at all: the defaults.
  TestLoadScreen screen(nullptr);
  Json::Value config(Json::objectValue);
  config["loadScreen"] = 3;
  screen.applySettings(config);
  EXPECT_EQ(screen.m_perPage, 250u);
}

TEST_F(LoadScreenTest, PageCountsThatWouldDivideByZeroAreHeldInRange) {
  // With all times zero the total is zero too, so progress cannot come from a division and is
  // given as 100. Page counts below 1 or above 100 are brought into that range.
  for (int pages : {0, -3, 500}) {
    TestLoadScreen screen(nullptr);
    screen.applySettings(settings(0, 0, 0, pages));
    const UInt32 start = sNow;
    at(start, 10);
    UInt8 page = 0, alpha = 0;
    screen.getPageAndAlpha(&page, &alpha);  // must not divide by zero
    EXPECT_GE(screen.m_pageCount, 1);
    EXPECT_LE(screen.m_pageCount, 100);
    EXPECT_EQ(screen.getProgressPercent(), 100u) << "pages of no length are over at once";
    EXPECT_TRUE(screen.isDone());
  }
}

}  // namespace
