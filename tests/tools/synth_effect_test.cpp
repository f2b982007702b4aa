/*
 * Renders short effects from text and measures the samples, so the tests bear on what is heard and
 * not on the synth's inner state. Valid texts mostly go through renderEffect, which parses and
 * renders; pitch is then read by crossingHz, while loudness, offset, edges and echo are computed
 * from the samples in place. Refused texts are parsed directly, and their error line and part of
 * the message are compared. The time windows are chosen to avoid attacks, glides and releases, so
 * changing a gate or an envelope in a text means moving its window too.
 */
#include "tools/synth/synth_effect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

const double kRate = 22050;

// The pitch of a steady tone, from its rising zero crossings.
double crossingHz(const std::vector<float>& s, size_t from, size_t to) {
  // Looks at samples from up to but not including to, cut short at the end of s. The start is at
  // least 1 because each step also reads the sample before it. A sample of exactly zero counts as
  // already risen, so a wave passing through zero is counted once.
  int crossings = 0;
  size_t first = 0, last = 0;
  for (size_t i = std::max<size_t>(from, 1); i < to && i < s.size(); ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) {
      if (!crossings) first = i;
      last = i;
      ++crossings;
    }
  }
  // Between the first and last of n crossings lie n - 1 whole periods: 5 crossings spread over 200
  // samples are 4 periods of 50 samples, or 441 Hz. With fewer than two crossings there is no
  // period to measure, and 0 fails the pitch checks.
  return crossings > 1 ? double(crossings - 1) * kRate / double(last - first) : 0;
}

std::vector<float> renderEffect(const std::string& text) {
  // A failed parse is reported with its line and message but does not stop here; render still
  // runs, and the caller gets whatever it returns.
  SynthEffect e(kRate);
  SynthError error;
  EXPECT_EQ(e.parse(text, error), vxErrNone) << error.line << ": " << error.message;
  return e.render();
}

}  // namespace

TEST(SynthEffect, RenderedNotesHaveTheirPitch) {
  const struct {
    const char* wave;
    const char* note;
    double hz;
  } cases[] = {
      {"sine", "A4", 440},  {"triangle", "C5", 523.25}, {"square", "E4", 329.63},
      {"saw", "G3", 196.0}, {"sine", "C#6", 1108.73},   {"square", "A2", 110},
  };
  for (const auto& c : cases) {
    const std::vector<float> s = renderEffect(std::string("voice\n wave ") + c.wave + "\n note " +
                                              c.note + "\n gate 0.5\n env 0.01 0 1 0.05\n");
    // More than 11025 samples are needed to fill the window measured next, which runs from 0.1 s,
    // after the attack, to 0.5 s, where the gate ends.
    ASSERT_GT(s.size(), size_t(0.5 * kRate)) << c.wave;
    // The tolerance is relative, 0.3 % of the pitch: 1.32 Hz at A4. A semitone is about 6 %, so a
    // neighbouring note cannot pass.
    EXPECT_NEAR(crossingHz(s, 2205, 11025), c.hz, c.hz * 0.003) << c.wave << " " << c.note;
  }
}

TEST(SynthEffect, GlidesAndArpeggiosReachTheirNotes) {
  const std::vector<float> glide =
      renderEffect("voice\n freq 200 800 0.2\n gate 0.6\n env 0.01 0 1 0.05\n");
  // The glide is over at 0.2 s and the gate closes at 0.6 s, so this window holds only the final
  // pitch. Starting it earlier would average in the lower frequencies.
  EXPECT_NEAR(crossingHz(glide, size_t(0.3 * kRate), size_t(0.6 * kRate)), 800, 4);
  const std::vector<float> arp =
      renderEffect("voice\n gate 0.25\n env 0.005 0 1 0.02\n arp 0.3 A4 E5\n");
  // The second note starts at 0.3 s, so each window lies within the 0.25 s gate of one note: A4
  // from 0, then E5 from 0.3 s to 0.55 s.
  EXPECT_NEAR(crossingHz(arp, size_t(0.05 * kRate), size_t(0.25 * kRate)), 440, 3);
  EXPECT_NEAR(crossingHz(arp, size_t(0.35 * kRate), size_t(0.55 * kRate)), 659.26, 4);
}

TEST(SynthEffect, EndsAtRestWithoutOffsetAtThePeakAsked) {
  // A narrow pulse carries a large offset and a sudden start: the worst case
  // for clicks at either end.
  const std::vector<float> s = renderEffect(
      "peak 0.4\nvoice\n wave square\n duty 0.1\n freq 300\n gate 0.2\n env 0 0 1 0\n"
      "voice\n wave noise\n at 0.05\n gate 0.05\n env 0 0 1 0\n");
  // Guards the division by the size and the indexing from both ends below.
  ASSERT_GT(s.size(), 1000u);
  float top = 0;
  double sum = 0;
  for (float v : s) {
    top = std::max(top, std::fabs(v));
    sum += v;
  }
  EXPECT_NEAR(top, 0.4, 1e-4);
  // The mean of all samples is the offset; at a peak of 0.4 it must stay under 0.004.
  EXPECT_LT(std::fabs(sum / double(s.size())), 0.01 * top) << "offset left in the effect";
  // The first and last few samples rise from and fall to silence gently.
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_LT(std::fabs(s[i]), 0.01f) << "sample " << i;
    EXPECT_LT(std::fabs(s[s.size() - 1 - i]), 0.01f) << "sample " << s.size() - 1 - i;
  }
}

TEST(SynthEffect, EchoRepeatsAfterItsDelay) {
  const std::vector<float> s =
      renderEffect("echo 0.2 0.3 0.5\nvoice\n note A4\n gate 0.05\n env 0.005 0 1 0.02\n");
  // Sum of squares over a span in seconds, cut short at the end of the samples.
  auto energy = [&](double from, double to) {
    double e = 0;
    for (size_t i = size_t(from * kRate); i < size_t(to * kRate) && i < s.size(); ++i)
      e += s[i] * s[i];
    return e;
  };
  // The note lasts its gate plus release, 0.05 + 0.02 = 0.07 s, and its echo starts at 0.2 s. The
  // quiet span keeps 0.01 to 0.02 s away from both.
  EXPECT_LT(energy(0.09, 0.19), 1e-4 * energy(0, 0.07)) << "silence between the note and its echo";
  EXPECT_GT(energy(0.2, 0.27), 0.1 * energy(0, 0.07)) << "the echo";
}

TEST(SynthEffect, BadLinesAreRefusedWithTheirNumber) {
  const struct {
    const char* text;
    int line;
    const char* says;
  } cases[] = {
      {"peak 0.5\nvoice\n wave sine\n wobble 3\n", 4, "unknown voice setting"},
      {"peak 2\nvoice\n", 1, "peak"},
      {"peak\nvoice\n", 1, "peak"},
      {"voice\n env 0.01 0.1 0.5\n", 2, "wrong number"},
      {"voice\n wave organ\n", 2, "bad value"},
      {"voice\n\n# a comment\n note H4\n", 4, "note"},
      {"voice\n freq 440 abc\n", 2, "freq"},
      {"voice\n lowpass 1000 500\n", 2, "lowpass"},
      {"voice\n arp 0.1\n", 2, "arp"},
      {"voice\n arp 0.1 C4 X4\n", 2, "bad note"},
      {"voice\n reverb 0.5\n", 2, "unknown voice setting"},
      {"voice\n gate -1\n", 2, "gate"},
      {"echo 0.1 0.95 0.5\nvoice\n", 1, "echo"},
      {"voice 2\n", 1, "no values"},
      {"tempo 100\nvoice\n", 1, "unknown setting"},
      {"voice\n note C4 \x01\n", 2, "character"},
      {"# nothing but a comment\n", 0, "at least one"},
      {"voice\n gate 10\n arp 10 C4 D4 E4 F4 G4 A4 B4\n", 0, "a minute"},
  };
  for (const auto& c : cases) {
    SynthEffect e(kRate);
    SynthError error;
    EXPECT_EQ(e.parse(c.text, error), vxErrFailed) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_NE(error.message.find(c.says), std::string::npos) << c.text << ": " << error.message;
  }
}

TEST(SynthEffect, SharpInsideAWordIsANoteNotAComment) {
  SynthEffect e(kRate);
  SynthError error;
  ASSERT_EQ(e.parse("voice # the only one\n note F#4 # a sharp\n gate 0.3\n", error), vxErrNone)
      << error.message;
  ASSERT_EQ(e.voices().size(), 1u);
  // F#4 lies three semitones below A4: 440 * 2^(-3/12) = 369.99 Hz. Had the sharp begun a comment,
  // only "F" would be left as the note.
  EXPECT_NEAR(e.voices()[0].notes[0].hz, 369.99, 0.01);
}
