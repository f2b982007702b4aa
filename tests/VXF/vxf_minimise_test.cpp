/*
 * Sends pen events to a button and checks that a release inside its rectangle asks the application
 * to quit, while a release outside merely ends the press.
 */
#include "VXF/vxf_minimise.h"

#include <gtest/gtest.h>

#include <vector>

#include "VXF/vxf_application.h"
#include "support/skeleton_test_support.h"

namespace {

class TestMinimise : public CVXFMinimise {
 public:
  explicit TestMinimise(CVXFObject* parent) : CVXFMinimise(parent) {}
  void draw() override {}
};

struct Pen {
  UInt32 type;
  Int16 x;
  Int16 y;
  Int16 result;
};

struct Case {
  const char* what;
  std::vector<Pen> pens;
  UInt8 quits;
};

TEST(MinimiseTest, ATapReleasedInsideQuitsAndAnAbandonedPressDoesNot) {
  vxTestResetSkeleton("minimise");
  // The button covers 100..140 across and 10..40 down, edges included.
  const Case cases[] = {
      {"tap on the right edge", {{vxPenDown, 140, 20, vxfHandled}, {vxPenUp, 140, 40, vxfHandled}}, 1},
      {"pressed, moved out, released out",
       {{vxPenDown, 110, 20, vxfHandled}, {vxPenMove, 200, 20, vxfHandled}, {vxPenUp, 200, 20, vxfHandled}},
       0},
      {"down outside, up inside", {{vxPenDown, 10, 10, vxfNotHandled}, {vxPenUp, 120, 20, vxfHandled}}, 1},
      {"never inside", {{vxPenDown, 10, 10, vxfNotHandled}, {vxPenUp, 141, 41, vxfNotHandled}}, 0},
  };
  for (const Case& c : cases) {
    // Each case gets a new application, so that a quit requested in one case cannot show in the
    // next.
    CVXFApplication app;
    TestMinimise button(&app);
    // Position, then size: 100 plus 40 gives the right edge 140, which is still inside, so 141 is
    // the first column outside.
    button.m_rect = VXRect{{100, 10}, {40, 30}};
    for (const Pen& pen : c.pens) EXPECT_EQ(button.handlePen(pen.type, pen.x, pen.y), pen.result) << c.what;
    EXPECT_EQ(button.m_pressed, 0) << c.what;
    EXPECT_EQ(app.m_quitRequested, c.quits) << c.what;
  }
  vxTestResetSkeleton("minimise");
}

}  // namespace
