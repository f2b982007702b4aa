#include "tools/synth/synth_song.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

const double kRate = 22050;

// A loop of the two bars below, turns times over, whose last chord and
// reverb ring on past the loop point. No noise: its random values differ
// from turn to turn.
std::string loopSong(int turns) {
  const std::string n = std::to_string(turns);
  return "tempo 120\nbars " + std::to_string(2 * turns) +
         "\npeak 0.5\nreverb 0.85 0.4\n"
         "delay 3 0.4\n"
         "instrument pad\n wave saw\n unison 10\n env 0.05 0.2 0.7 1.5\n lowpass 1200\n"
         " legato 1\n reverb 0.6\n echo 0.3\nend\n"
         "instrument tick\n wave triangle\n env 0.001 0.03 0 0.02\n hit C6\nend\n"
         "pattern chords pad\n C4+E4+G4/16 | A3+C4+E4/8 F3+A3+C4/8 |\nend\n"
         "pattern beat tick\n x/4 x_/4 x/4 x!/4 |\nend\n"
         "track chords*" +
         n + "\ntrack beat*" + std::to_string(2 * turns) + "\n";
}

std::vector<float> renderSong(const std::string& text, SynthSong* out = nullptr) {
  SynthSong song(kRate);
  SynthError error;
  EXPECT_EQ(song.parse(text, error), vxErrNone) << error.line << ": " << error.message;
  if (out) *out = song;
  return song.render();
}

}  // namespace

TEST(SynthSong, LoopSoundsAsIfItHadAlwaysBeenPlaying) {
  SynthSong song(kRate);
  const std::vector<float> s = renderSong(loopSong(1), &song);
  // Two bars of four beats at 120 beats a minute: four seconds exactly.
  ASSERT_EQ(s.size(), size_t(4 * kRate));
  EXPECT_EQ(song.loopLength(), s.size());
  // Two turns of the same music rendered as one loop are the loop twice: the
  // ring of the first turn's end over the second turn's start is already
  // over the loop's own start.
  const std::vector<float> twice = renderSong(loopSong(2));
  ASSERT_EQ(twice.size(), 2 * s.size());
  for (size_t i = 0; i < twice.size(); ++i) {
    ASSERT_NEAR(twice[i], s[i % s.size()], 2e-4) << "sample " << i;
  }
  // So the jump from the last sample to the first is no larger than the
  // steps around it.
  double typical = 0;
  for (size_t i = 1; i < 64; ++i) {
    typical += std::fabs(s[i] - s[i - 1]) + std::fabs(s[s.size() - i] - s[s.size() - i - 1]);
  }
  typical /= 126;
  EXPECT_LE(std::fabs(s.front() - s.back()), 2 * typical + 1e-4);
  float top = 0;
  for (float v : s) top = std::max(top, std::fabs(v));
  EXPECT_NEAR(top, 0.5, 1e-4);
}

TEST(SynthSong, JingleRingsOutAndEndsAtRest) {
  const std::vector<float> s = renderSong(
      "tempo 120\nloop no\ntail 1\n"
      "instrument lead\n wave triangle\n env 0.01 0.1 0.8 0.3\nend\n"
      "pattern tune lead\n C5/4 E5/4 G5/8 |\nend\ntrack tune\n");
  // One bar (two seconds) and at most the tail.
  EXPECT_GE(s.size(), size_t(2 * kRate));
  EXPECT_LE(s.size(), size_t(3 * kRate));
  EXPECT_LT(std::fabs(s.back()), 1e-3f);
  EXPECT_LT(std::fabs(s.front()), 1e-3f);
}

TEST(SynthSong, NotesStartOnTheirSteps) {
  // One click-like hit on the third beat of a bar at 60 beats a minute.
  const std::vector<float> s = renderSong(
      "tempo 60\nbars 1\nsteps 1\n"
      "instrument tick\n wave sine\n env 0.001 0.02 0 0.01\n hit A5\nend\n"
      "pattern p tick\n . . x . |\nend\ntrack p\n");
  size_t first = 0;
  while (first < s.size() && std::fabs(s[first]) < 0.01f) ++first;
  EXPECT_NEAR(double(first) / kRate, 2.0, 0.002);
}

TEST(SynthSong, BadLinesAreRefusedWithTheirNumber) {
  const std::string head = "tempo 120\nbars 1\ninstrument a\n wave sine\nend\n";  // lines 1-5
  const struct {
    std::string text;
    int line;
    const char* says;
  } cases[] = {
      {"tempo fast\n", 1, "tempo"},
      {"loop maybe\n", 1, "loop"},
      {"swing 0.6\n", 1, "unknown setting"},
      {"instrument 9-x\n", 1, "name"},
      {head + "instrument a\nend\n", 6, "twice"},
      {head + "pattern p b\nend\n", 6, "no instrument"},
      {head + "pattern p a\n C4 D4 | E4\nend\n", 7, "bar line"},
      {head + "pattern p a\n - C4\nend\n", 7, "holds nothing"},
      {head + "pattern p a\n C4 . -\nend\n", 7, "holds nothing"},
      {head + "pattern p a\n C4/0\nend\n", 7, "length"},
      {head + "pattern p a\n C4+Q4\nend\n", 7, "chord"},
      {head + "pattern p a\n C4/17\nend\ntrack p\n", 9, "longer than"},
      {head + "pattern p a\n C4\nend\ntrack q\n", 9, "no pattern"},
      {head + "pattern p a\n C4\nend\ntrack p+x\n", 9, "transposition"},
      {head + "pattern p a\n C4\nend\ntrack p*0\n", 9, "repeat"},
      {head + "pattern p a\n C4\nend\ntrack\n", 9, "one or more"},
      {head + "instrument b\n wave sine\n tempo 3\nend\n", 8, "unknown instrument setting"},
      {head + "instrument b\n legato 2\nend\n", 7, "legato"},
      {head + "end\n", 6, "without"},
      {head + "pattern p a\n C4\n", 0, "no \"end\""},
      {head, 0, "at least one track"},
      {"instrument a\nend\npattern p a\n C4\nend\ntrack p\n", 0, "bars"},
      {"tempo 20\nbars 1000\ninstrument a\nend\npattern p a\n C4\nend\ntrack p\n", 0,
       "ten minutes"},
  };
  for (const auto& c : cases) {
    SynthSong song(kRate);
    SynthError error;
    EXPECT_EQ(song.parse(c.text, error), vxErrFailed) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_NE(error.message.find(c.says), std::string::npos) << c.text << ": " << error.message;
  }
}
