// A piece of music as note data: instruments, patterns of notes on a grid
// of steps, and tracks that play patterns one after another, all tracks at
// once. Rendered to one mono signal; a loop comes out seamless (the ring of
// its last notes and of the reverb continues over its start), a jingle ends
// when its last note and the reverb have died away.
//
// Source text, one setting a line ("#" comments):
//   tempo BPM          steps PER_BEAT (4)      beats PER_BAR (4)
//   bars N             the loop's length; a track may not run past it
//   loop yes|no        (yes)                  peak LEVEL (0.5)
//   reverb FEEDBACK DAMPING                   delay STEPS FEEDBACK
//   tail SECONDS       what a jingle keeps after its last step (2)
//   instrument NAME ... end    tone lines (see SynthToneParser)
//   pattern NAME INSTRUMENT ... end
//       tokens: NOTE or NOTE+NOTE+... (a chord), "x" (the instrument's hit
//       note), "." rest, "-" holds the previous note a step longer, "|" a
//       bar line (checked); "/N" after a token makes it N steps long, a
//       final "!" plays it accented, "_" softly
//   track ITEM...      ITEM is PATTERN, PATTERN+SEMITONES or PATTERN-SEMITONES,
//                      optionally followed by *TIMES
#pragma once

#include <map>
#include <string>
#include <vector>

#include "KOR/vx_types.h"
#include "synth_lines.h"
#include "synth_tone.h"

class SynthSong {
 public:
  explicit SynthSong(double rate) : m_rate(rate) {}

  // vxErrNone, or vxErrFailed with the line and reason in error.
  VXStatus parse(const std::string& text, SynthError& error);
  std::vector<float> render() const;

  bool looped() const { return m_loop; }
  // Samples of one turn of the loop (0 for a jingle).
  size_t loopLength() const;

 private:
  struct Event {
    double step = 0;
    double steps = 1;
    std::vector<int> notes;
    double velocity = 0.8;
  };
  struct Pattern {
    size_t instrument = 0;
    double steps = 0;
    std::vector<Event> events;
  };
  struct Play {
    size_t instrument = 0;
    double step = 0;
    double steps = 1;
    int note = 60;
    double velocity = 0.8;
  };

  VXStatus songLine(const SynthLine& line, SynthError& error);
  VXStatus patternLine(const SynthLine& line, Pattern& pattern, SynthError& error);
  VXStatus patternToken(const std::string& token, int lineNumber, Pattern& pattern,
                        SynthError& error);
  VXStatus trackLine(const SynthLine& line, SynthError& error);
  double stepSamples() const { return m_rate * 60 / (m_tempo * m_steps); }
  double tailSeconds() const;

  double m_rate;
  double m_tempo = 120;
  long m_steps = 4;
  long m_beats = 4;
  long m_bars = 0;
  bool m_loop = true;
  double m_peak = 0.5;
  double m_reverbFeedback = 0;
  double m_reverbDamping = 0.5;
  double m_delaySteps = 0;
  double m_delayFeedback = 0;
  double m_tail = 2;
  double m_lastStep = 0;
  std::vector<SynthTone> m_instruments;
  std::map<std::string, size_t> m_instrumentNames;
  std::map<std::string, Pattern> m_patterns;
  std::vector<Play> m_plays;
};
