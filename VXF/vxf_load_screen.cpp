/*
 * Works out how far loading has come and which page to show at what opacity. Progress is the
 * smaller of two percentages, steps done and time elapsed, so neither slow loading nor the pages
 * are cut short; a screen made during a restart takes it from the steps alone. Times are in ticks
 * of a hundredth of a second. The total time stays at kNever until the first progress or page
 * query derives it, so isDone cannot time out before such a call.
 */
#include "VXF/vxf_load_screen.h"

#include "KOR/vx_tessel_base.h"
#include "KOR/vx_time.h"
#include "VXF/vxf_application.h"

namespace {
const char* const kSettingsKey = "loadScreen";
const UInt32 kNever = 0xFFFFFFFF;
const UInt16 kMaxPages = 100;
const UInt32 kMaxSeconds = 1000000;

// Seconds as hundredths, truncated; a value that is not a number keeps the
// default, and a negative one is 0.
void readHundredths(const Json::Value& object, const char* key, UInt32* field) {
  const Json::Value& v = object[key];
  if (!v.isNumeric()) return;
  double seconds = v.asDouble();
  // The negated test also turns NaN, which is not greater than 0, into 0.
  if (!(seconds > 0)) seconds = 0;
  // The cap keeps the product within UInt32: at most 100000000.
  if (seconds > kMaxSeconds) seconds = kMaxSeconds;
  *field = UInt32(seconds * 100);
}
}  // namespace

CVXFLoadScreen::CVXFLoadScreen(CVXFObject* parent) : CVXFObject(parent), m_startTime(vxGetTicks()) {
  m_totalTime = kNever;
  CVXFApplication* app = application();
  if (app) m_stepsOnly = app->m_tearingDown;
  if (const Json::Value* config = configurationOf(app)) applySettings(*config);
}

CVXFLoadScreen::~CVXFLoadScreen() = default;

CVXFApplication* CVXFLoadScreen::application() const {
  return static_cast<CVXFApplication*>(findAncestor(vxfKindApplication));
}

const Json::Value* CVXFLoadScreen::configurationOf(CVXFApplication* app) {
  // Without a content client the built-in timing applies.
  return app && app->m_tessel ? &app->m_tessel->m_config : nullptr;
}

void CVXFLoadScreen::applySettings(const Json::Value& config) {
  if (!config.isObject()) return;
  const Json::Value& settings = config[kSettingsKey];
  if (!settings.isObject()) return;
  readHundredths(settings, "secondsPerPage", &m_perPage);
  readHundredths(settings, "secondsPageGap", &m_pageGap);
  readHundredths(settings, "secondsFade", &m_fade);
  const Json::Value& pages = settings["numberOfPages"];
  if (pages.isNumeric()) {
    // The page arithmetic divides by the count and by 100 / count.
    const double n = pages.asDouble();
    // With at most 100 pages, 100 / count is at least 1, so getPageAndAlpha does not divide by
    // zero.
    m_pageCount = n < 1 ? 1 : n > kMaxPages ? kMaxPages : UInt16(n);
  }
  m_derived = false;
  m_totalTime = kNever;
}

void CVXFLoadScreen::step() {
  if (m_stepsDone < m_stepTotal) ++m_stepsDone;
  if (CVXFApplication* app = application()) app->m_fastFrameCount = 0;
  draw();
}

bool CVXFLoadScreen::isDone() const {
  if (vxGetTicks() - m_startTime >= m_totalTime) return true;
  // Equality is enough because step stops at the total; with no steps at all, 0 == 0 ends a
  // restart screen at once.
  return m_stepsOnly && m_stepsDone == m_stepTotal;
}

void CVXFLoadScreen::restartTimer() { m_startTime = vxGetTicks(); }

void CVXFLoadScreen::deriveTimes() {
  if (m_derived) return;
  m_pageCycle = 2 * m_fade + m_perPage;
  // Gaps lie only between pages: three pages with the default times take 3 * 300 + 2 * 25 = 950
  // ticks.
  m_totalTime = m_pageCount * m_pageCycle + m_pageGap * UInt32(m_pageCount - 1);
  m_derived = true;
}

UInt32 CVXFLoadScreen::stepPercent() const {
  if (m_stepTotal == 0) return 100;
  return UInt32(m_stepsDone) * 100 / m_stepTotal;
}

UInt32 CVXFLoadScreen::timePercent() const {
  // Pages that take no time at all are over at once.
  if (m_totalTime == 0) return 100;
  const UInt32 percent = ((vxGetTicks() - m_startTime) * 100 / m_totalTime) % 65536;
  return percent > 100 ? 100 : percent;
}

UInt32 CVXFLoadScreen::getProgressPercent() {
  deriveTimes();
  const UInt32 steps = stepPercent();
  if (m_stepsOnly) return steps > 100 ? 100 : steps;
  const UInt32 time = timePercent();
  return time < steps ? time : steps;
}

void CVXFLoadScreen::getPageAndAlpha(UInt8* page, UInt8* alpha) {
  deriveTimes();
  const UInt32 steps = stepPercent();
  const UInt32 time = m_stepsOnly ? 100 : timePercent();
  const UInt32 p = time < steps ? time : steps;
  const UInt32 count = m_pageCount < 1 ? 1 : m_pageCount;
  // The percentage is split into a page and a position within it. With two pages, default times
  // and p = 75, shown is 1, pageStart 50, within 50 and t = 325 * 50 / 100 = 162, which is fully
  // opaque.
  const UInt32 shown = count * p / 100;
  const UInt32 pageStart = shown * 100 / count;
  const UInt32 within = (p - pageStart) * 100 / (100 / count);
  const UInt32 t = (m_pageCycle + m_pageGap) * within / 100;
  UInt32 a;
  // A zero fade reaches neither division by m_fade. With a fade of 25, t = 10 gives 10 * 255 / 25
  // = 102.
  if (t < m_fade)
    a = t * 255 / m_fade;
  else if (t > m_pageCycle)
    a = 0;
  else if (t + m_fade <= m_pageCycle)
    a = 255;
  else
    a = (m_pageCycle - t) * 255 / m_fade;
  if (page) *page = UInt8(shown);
  if (alpha) *alpha = UInt8(a > 255 ? 255 : a);
}
