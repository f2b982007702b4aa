/*
 * Checks the parsers for note names and bounded numbers against tables of accepted and refused
 * texts, and the conversion from note number to frequency against known pitches.
 */
#include "tools/synth/synth_text_value.h"

#include <gtest/gtest.h>

TEST(SynthTextValue, NoteNames) {
  // C4 is 60 and each octave adds 12. Accidentals may cross an octave: Cb4 is 59, the same key as
  // B3. The range ends are C-1 at 0 and G9 at 127.
  const struct {
    const char* text;
    bool ok;
    int midi;
  } cases[] = {
      {"C4", true, 60},  {"A4", true, 69}, {"C#4", true, 61}, {"Db4", true, 61}, {"B3", true, 59},
      {"Cb4", true, 59}, {"C-1", true, 0}, {"G9", true, 127}, {"E#2", true, 41}, {"H4", false, 0},
      {"c4", false, 0},  {"C", false, 0},  {"C10", false, 0}, {"C+4", false, 0}, {"C#", false, 0},
      {"C4x", false, 0}, {"", false, 0},
  };
  for (const auto& c : cases) {
    int n = -99;
    EXPECT_EQ(SynthTextValue::note(c.text, n), c.ok) << c.text;
    // The output is compared only on success; its value after a refusal is left open.
    if (c.ok) {
      EXPECT_EQ(n, c.midi) << c.text;
    }
  }
  EXPECT_NEAR(SynthTextValue::noteHz(69), 440.0, 1e-9);
  // Nine semitones below A4: 440 * 2^(-9/12) = 261.6256 Hz.
  EXPECT_NEAR(SynthTextValue::noteHz(60), 261.6256, 1e-3);
}

TEST(SynthTextValue, NumbersAreStrictAndBounded) {
  const struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"0.25", true, 0.25}, {"-3", true, -3},   {"1e-3", true, 0.001}, {"10", true, 10},
      {"10.5", false, 0},   {"-11", false, 0},  {"nan", false, 0},     {"inf", false, 0},
      {"0x10", false, 0},   {"1.5s", false, 0}, {"", false, 0},        {" 1", false, 0},
  };
  for (const auto& c : cases) {
    double v = -99;
    EXPECT_EQ(SynthTextValue::number(c.text, -10, 10, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
  }
}
