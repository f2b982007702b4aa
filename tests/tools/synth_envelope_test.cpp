/*
 * Samples the envelope's level over time, first for shapes that cut its phases short, then for one
 * whose values are worked out by hand. The first test steps through each shape at the audio rate
 * and bounds every change of level, which is what keeps clicks out; the second pins the curve at
 * chosen times.
 */
#include "tools/synth/synth_envelope.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Shape {
  const char* name;
  double attack, decay, sustain, release, gate;
};

const Shape kShapes[] = {
    {"held through its sustain", 0.01, 0.05, 0.6, 0.1, 0.3},
    {"let go during the attack", 0.2, 0.1, 0.5, 0.05, 0.05},
    {"let go during the decay", 0.01, 0.5, 0.2, 0.08, 0.1},
    {"no sustain", 0.001, 0.1, 0, 0.05, 0.5},
    {"zero attack and release get the shortest ramps", 0, 0.05, 1, 0, 0.02},
    {"zero gate", 0.01, 0.1, 0.5, 0.05, 0},
};

}  // namespace

TEST(SynthEnvelope, EndsAtExactlyZeroAndNeverJumps) {
  const double rate = 22050;
  for (const Shape& s : kShapes) {
    const SynthEnvelope env(s.attack, s.decay, s.sustain, s.release, s.gate);
    EXPECT_EQ(env.level(0), 0.0) << s.name;
    EXPECT_EQ(env.level(env.length()), 0.0) << s.name;
    EXPECT_EQ(env.level(env.length() + 1), 0.0) << s.name;
    // The steepest a 1 ms ramp may be, with a margin for the curve shapes.
    const double largestStep = 2.5 / (0.001 * rate);
    double previous = 0;
    double top = 0;
    // Runs 10 ms past the end so that the step down to zero is checked as well.
    for (double t = 0; t <= env.length() + 0.01; t += 1 / rate) {
      const double level = env.level(t);
      ASSERT_LE(std::fabs(level - previous), largestStep) << s.name << " at " << t << " s";
      ASSERT_GE(level, 0) << s.name;
      previous = level;
      top = std::max(top, level);
    }
    EXPECT_LE(top, 1.0) << s.name;
  }
}

TEST(SynthEnvelope, FollowsAttackDecayAndSustain) {
  // The attack peaks at 0.1 s, the decay reaches 0.5 at 0.3 s, and the release runs from the
  // gate's end at 1.0 s to 1.1 s.
  const SynthEnvelope env(0.1, 0.2, 0.5, 0.1, 1.0);
  EXPECT_NEAR(env.level(0.05), 0.5, 1e-9);
  EXPECT_NEAR(env.level(0.1), 1.0, 1e-9);
  EXPECT_NEAR(env.level(0.3), 0.5, 1e-9);
  EXPECT_NEAR(env.level(0.9), 0.5, 1e-9);
  EXPECT_NEAR(env.length(), 1.1, 1e-9);
  // Released from the sustain, halfway through the release (quadratic).
  EXPECT_NEAR(env.level(1.05), 0.5 * 0.25, 1e-9);
}
