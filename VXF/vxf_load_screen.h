// CVXFLoadScreen: the base of the screen shown while the application starts,
// a series of timed pages that fade in and out, with a progress value that
// follows both the elapsed time and the loading steps done. The framework
// counts the steps and decides when the screen is finished; the game derives
// the screen that opens, closes and draws. The timing comes from the
// "loadScreen" object of the remote configuration, with built-in defaults.
#pragma once

#include <json/json.h>

#include "KOR/vx_types.h"
#include "VXF/vxf_object.h"

class CVXFApplication;
class CVXFGraphics;

class CVXFLoadScreen : public CVXFObject {
 public:
  // Starts the timer, reads the timing from the application's configuration
  // and remembers whether the application is being restarted.
  explicit CVXFLoadScreen(CVXFObject* parent);
  ~CVXFLoadScreen() override;

  // Takes what drawing needs and loads the screen's images; called once the
  // display exists.
  virtual VXStatus open() = 0;
  // Releases them; called just before the screen is deleted.
  virtual VXStatus close() = 0;
  // Draws the current state (and presents it); called after every step.
  virtual VXStatus draw() = 0;

  // One more step done (never more than the total), frames at the fast rate,
  // then draw.
  void step();
  // The pages' time has run out, or, for a screen made during a restart,
  // every step is done.
  bool isDone() const;
  // The pages start again from now (the derived open calls it).
  void restartTimer();
  // 0 to 100.
  UInt32 getProgressPercent();
  // The page to show and its opacity 0 to 255; one past the last page with
  // alpha 0 once everything is done.
  void getPageAndAlpha(UInt8* page, UInt8* alpha);

  // Takes the timing from config["loadScreen"] when that is an object; a
  // missing member, or one that is not a number, keeps its default.
  void applySettings(const Json::Value& config);

  UInt8 m_stepsOnly = 0;
  UInt16 m_stepTotal = 0;
  UInt16 m_stepsDone = 0;
  UInt32 m_startTime = 0;
  UInt32 m_pageCycle = 0;
  UInt32 m_totalTime = 0;
  CVXFGraphics* m_graphics = nullptr;
  UInt32 m_perPage = 250;
  UInt32 m_pageGap = 25;
  UInt32 m_fade = 25;
  UInt16 m_pageCount = 1;

 protected:
  CVXFApplication* application() const;

 private:
  // Where the remote configuration lives; null while there is none.
  static const Json::Value* configurationOf(CVXFApplication* app);
  void deriveTimes();
  UInt32 stepPercent() const;
  UInt32 timePercent() const;

  bool m_derived = false;
};
