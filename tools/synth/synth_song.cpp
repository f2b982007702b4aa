/*
 * Turns song text into a flat list of timed notes and mixes them down to one signal. parse walks
 * the lines with a small state machine: instruments fill m_instruments, patterns are kept by name,
 * and each track copies its patterns' events into m_plays at absolute steps. render then needs
 * only the settings, the instruments and m_plays. Times stay in steps until render multiplies them
 * by stepSamples, so the tempo may stand on any line. parse adds to the members without clearing
 * them, so each song needs a fresh object, and parse must have succeeded before render.
 */
#include "synth_song.h"

#include <algorithm>
#include <cmath>

#include "synth_echo.h"
#include "synth_reverb.h"
#include "synth_signal.h"
#include "synth_text_value.h"
#include "synth_tone_parser.h"
#include "synth_voice.h"

namespace {

// Velocity multiplies a tone's gain directly, so an accent has 1.0 / 0.8 = 1.25 times the
// amplitude of an unmarked note.
const double kVelocityNormal = 0.8;
const double kVelocityAccent = 1.0;
const double kVelocitySoft = 0.55;
// About -70 dB of full scale, the same level to which tailSeconds lets a loop's ring decay.
const float kQuiet = 0.0003f;
// Far beyond any music of the game; it bounds the memory a render takes.
const double kLongestSeconds = 600;

// Names hold no "+", "-" or "*", which is what lets trackLine cut an item at those characters.
bool isName(const std::string& s) {
  if (s.empty() || s.size() > 32) return false;
  for (char c : s) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) {
      return false;
    }
  }
  return true;
}

bool chord(const std::string& text, std::vector<int>& notes) {
  notes.clear();
  size_t from = 0;
  // The loop also runs when from equals the size, so a trailing "+" as in "C4+" yields an empty
  // last name, which note refuses.
  while (from <= text.size()) {
    size_t plus = text.find('+', from);
    if (plus == std::string::npos) plus = text.size();
    int n = 0;
    if (!SynthTextValue::note(text.substr(from, plus - from), n)) return false;
    notes.push_back(n);
    from = plus + 1;
  }
  return !notes.empty();
}

}  // namespace

VXStatus SynthSong::songLine(const SynthLine& line, SynthError& error) {
  const std::vector<std::string>& w = line.words;
  const std::string& k = w[0];
  const size_t n = w.size() - 1;
  bool ok = false;
  if (k == "tempo") {
    // The count is tested first in each branch, so w[1] and w[2] are read only when present. A
    // setting given again replaces the earlier value.
    ok = n == 1 && SynthTextValue::number(w[1], 20, 400, m_tempo);
  } else if (k == "steps") {
    ok = n == 1 && SynthTextValue::integer(w[1], 1, 16, m_steps);
  } else if (k == "beats") {
    ok = n == 1 && SynthTextValue::integer(w[1], 1, 16, m_beats);
  } else if (k == "bars") {
    ok = n == 1 && SynthTextValue::integer(w[1], 1, 1000, m_bars);
  } else if (k == "loop") {
    ok = n == 1 && (w[1] == "yes" || w[1] == "no");
    if (ok) m_loop = w[1] == "yes";
  } else if (k == "peak") {
    ok = n == 1 && SynthTextValue::number(w[1], 0.05, 1, m_peak);
  } else if (k == "reverb") {
    ok = n == 2 && SynthTextValue::number(w[1], 0, 0.95, m_reverbFeedback) &&
         SynthTextValue::number(w[2], 0, 1, m_reverbDamping);
  } else if (k == "delay") {
    ok = n == 2 && SynthTextValue::number(w[1], 0.25, 64, m_delaySteps) &&
         SynthTextValue::number(w[2], 0, 0.9, m_delayFeedback);
  } else if (k == "tail") {
    ok = n == 1 && SynthTextValue::number(w[1], 0, 20, m_tail);
  } else {
    return SynthLines::refuse(error, line.number, "unknown setting \"" + k + "\"");
  }
  if (ok) return vxErrNone;
  return SynthLines::refuse(error, line.number, "bad values for \"" + k + "\"");
}

VXStatus SynthSong::patternToken(const std::string& token, int lineNumber, Pattern& pattern,
                                 SynthError& error) {
  const double bar = double(m_steps * m_beats);
  if (token == "|") {
    // Steps are whole numbers held in doubles, so the exact comparison works. With 4 steps and 4
    // beats a bar is 16: a line after 32 steps passes, one after 30 is refused. The steps and
    // beats set so far count, so they belong above the patterns.
    if (std::fmod(pattern.steps, bar) != 0) {
      return SynthLines::refuse(error, lineNumber,
                                "bar line after " + std::to_string(long(pattern.steps)) +
                                    " steps, not at the end of a bar");
    }
    return vxErrNone;
  }
  std::string body = token;
  double velocity = kVelocityNormal;
  // Catches the mark at the very end, as in "x/2!"; it has to go before the length is read,
  // because integer refuses trailing characters.
  if (body.size() > 1 && (body.back() == '!' || body.back() == '_')) {
    velocity = body.back() == '!' ? kVelocityAccent : kVelocitySoft;
    body.pop_back();
  }
  double steps = 1;
  const size_t slash = body.find('/');
  if (slash != std::string::npos) {
    long n = 0;
    if (!SynthTextValue::integer(body.substr(slash + 1), 1, 256, n)) {
      return SynthLines::refuse(error, lineNumber, "bad length in \"" + token + "\"");
    }
    steps = double(n);
    body.resize(slash);
  }
  // The accent may also stand before the length ("x!/2").
  if (!body.empty() && (body.back() == '!' || body.back() == '_')) {
    velocity = body.back() == '!' ? kVelocityAccent : kVelocitySoft;
    body.pop_back();
  }
  if (body == ".") {
    pattern.steps += steps;
    return vxErrNone;
  }
  if (body == "-") {
    // The last event must end exactly where the pattern now stands. After "C4/2" both are at 2, so
    // "-" stretches the note to 3 steps; after "C4/2 ." the event ends at 2 but the pattern is at
    // 3, and "-" is refused. A bar line adds no steps, so a note can be held across it.
    if (pattern.events.empty() ||
        pattern.events.back().step + pattern.events.back().steps != pattern.steps) {
      return SynthLines::refuse(error, lineNumber, "\"-\" holds nothing (no note just before it)");
    }
    pattern.events.back().steps += steps;
    pattern.steps += steps;
    return vxErrNone;
  }
  Event e;
  e.step = pattern.steps;
  e.steps = steps;
  e.velocity = velocity;
  if (body == "x") {
    // The hit note is copied now; the instrument's block is already closed, so it can't change
    // later. A track's transposition shifts it like any other note.
    e.notes.push_back(m_instruments[pattern.instrument].hitNote);
  } else if (!chord(body, e.notes)) {
    return SynthLines::refuse(error, lineNumber, "bad note or chord \"" + token + "\"");
  }
  pattern.events.push_back(e);
  pattern.steps += steps;
  return vxErrNone;
}

VXStatus SynthSong::patternLine(const SynthLine& line, Pattern& pattern, SynthError& error) {
  for (const std::string& token : line.words) {
    const VXStatus s = patternToken(token, line.number, pattern, error);
    if (s != vxErrNone) return s;
  }
  return vxErrNone;
}

VXStatus SynthSong::trackLine(const SynthLine& line, SynthError& error) {
  double at = 0;
  for (size_t i = 1; i < line.words.size(); ++i) {
    std::string item = line.words[i];
    long times = 1;
    // An item is taken apart from the right: "riff-12*4" gives 4 repeats, then a transposition of
    // -12, then the pattern name "riff".
    const size_t star = item.find('*');
    if (star != std::string::npos) {
      if (!SynthTextValue::integer(item.substr(star + 1), 1, 256, times)) {
        return SynthLines::refuse(error, line.number,
                                  "bad repeat count in \"" + line.words[i] + "\"");
      }
      item.resize(star);
    }
    long transpose = 0;
    const size_t sign = item.find_first_of("+-");
    if (sign != std::string::npos) {
      const std::string amount = item.substr(sign + 1);
      // The sign was cut off above, and integer would accept a second one, so "riff+-3" has to be
      // refused here.
      if (amount.empty() || amount[0] == '+' || amount[0] == '-' ||
          !SynthTextValue::integer(amount, 0, 48, transpose)) {
        return SynthLines::refuse(error, line.number,
                                  "bad transposition in \"" + line.words[i] + "\"");
      }
      if (item[sign] == '-') transpose = -transpose;
      item.resize(sign);
    }
    const auto p = m_patterns.find(item);
    if (p == m_patterns.end())
      return SynthLines::refuse(error, line.number, "no pattern \"" + item + "\"");
    for (long t = 0; t < times; ++t) {
      for (const Event& e : p->second.events) {
        for (int note : e.notes) {
          m_plays.push_back(
              Play{p->second.instrument, at + e.step, e.steps, note + int(transpose), e.velocity});
        }
      }
      // Advances by the pattern's full length, not to the end of its last note, so rests at its
      // end keep their time.
      at += p->second.steps;
    }
  }
  if (line.words.size() < 2)
    return SynthLines::refuse(error, line.number, "a track names one or more patterns");
  if (m_bars > 0 && at > double(m_bars * m_beats * m_steps)) {
    return SynthLines::refuse(error, line.number, "track is longer than the song's bars");
  }
  // Tracks all start at step 0, so the longest one sets the length of a jingle; a loop takes its
  // length from the bars.
  m_lastStep = std::max(m_lastStep, at);
  return vxErrNone;
}

VXStatus SynthSong::parse(const std::string& text, SynthError& error) {
  std::vector<SynthLine> lines;
  if (!SynthLines::split(text, lines, error)) return vxErrFailed;
  // An open block takes every line up to its "end", so blocks can't be nested. The first word is
  // read unchecked: each line from split must hold at least one.
  enum { top, inInstrument, inPattern } state = top;
  std::string name;
  Pattern pattern;
  bool tracks = false;
  for (const SynthLine& line : lines) {
    const std::vector<std::string>& w = line.words;
    if (state != top) {
      if (w[0] == "end") {
        if (w.size() != 1) return SynthLines::refuse(error, line.number, "\"end\" takes no values");
        // A pattern is stored only when its block closes, so a track can name only patterns that
        // end above it.
        if (state == inPattern) m_patterns[name] = pattern;
        state = top;
        continue;
      }
      if (state == inPattern) {
        const VXStatus s = patternLine(line, pattern, error);
        if (s != vxErrNone) return s;
        continue;
      }
      const SynthToneParser::Result r =
          SynthToneParser::apply(line, true, m_instruments.back(), error);
      if (r == SynthToneParser::refused) return vxErrFailed;
      if (r == SynthToneParser::notMine) {
        return SynthLines::refuse(error, line.number,
                                  "unknown instrument setting \"" + w[0] + "\"");
      }
      continue;
    }
    if (w[0] == "instrument") {
      if (w.size() != 2 || !isName(w[1]))
        return SynthLines::refuse(error, line.number, "\"instrument\" takes a name");
      if (m_instrumentNames.count(w[1]))
        return SynthLines::refuse(error, line.number, "instrument named twice");
      // The index is taken before the new instrument is added, so it points at that one. Patterns
      // and plays refer to instruments by this index, so their order must not change.
      m_instrumentNames[w[1]] = m_instruments.size();
      m_instruments.emplace_back();
      state = inInstrument;
    } else if (w[0] == "pattern") {
      if (w.size() != 3 || !isName(w[1])) {
        return SynthLines::refuse(error, line.number, "\"pattern\" takes a name and an instrument");
      }
      if (m_patterns.count(w[1]))
        return SynthLines::refuse(error, line.number, "pattern named twice");
      const auto i = m_instrumentNames.find(w[2]);
      if (i == m_instrumentNames.end())
        return SynthLines::refuse(error, line.number, "no instrument \"" + w[2] + "\"");
      name = w[1];
      pattern = Pattern();
      pattern.instrument = i->second;
      state = inPattern;
    } else if (w[0] == "track") {
      const VXStatus s = trackLine(line, error);
      if (s != vxErrNone) return s;
      tracks = true;
    } else if (w[0] == "end") {
      return SynthLines::refuse(error, line.number, "\"end\" without an instrument or pattern");
    } else {
      const VXStatus s = songLine(line, error);
      if (s != vxErrNone) return s;
    }
  }
  if (state != top)
    return SynthLines::refuse(error, 0, "the last instrument or pattern has no \"end\"");
  if (!tracks) return SynthLines::refuse(error, 0, "a song needs at least one track");
  // Looping is the default, so a jingle has to say "loop no" or it is refused here for want of
  // bars.
  if (m_loop && m_bars == 0) return SynthLines::refuse(error, 0, "a loop needs \"bars\"");
  const double steps = m_loop ? double(m_bars * m_beats * m_steps) : m_lastStep;
  // Checked after the last line, when tempo and steps are final. At 120 beats a minute and 4 steps
  // a beat, a step lasts 0.125 s, so 4800 steps are the most allowed. The tail comes on top of
  // this.
  if (steps * stepSamples() / m_rate > kLongestSeconds) {
    return SynthLines::refuse(error, 0, "longer than ten minutes");
  }
  return vxErrNone;
}

size_t SynthSong::loopLength() const {
  if (!m_loop) return 0;
  return size_t(std::lround(double(m_bars * m_beats * m_steps) * stepSamples()));
}

double SynthSong::tailSeconds() const {
  // Time for the longest release, the reverb and the echo to fall to about
  // -70 dB; a comb of the reverb passes about every 28 ms.
  double release = 0;
  for (const SynthTone& t : m_instruments) release = std::max(release, t.release);
  double reverb = 0;
  // The quotient is the number of passes n at which feedback to the power n reaches 0.0003. For
  // feedback 0.5 that is about 11.7 passes, or 0.33 s; the echo below uses the same sum with its
  // own delay.
  if (m_reverbFeedback > 0.01) reverb = 0.028 * std::log(0.0003) / std::log(m_reverbFeedback);
  double echo = 0;
  if (m_delayFeedback > 0.01) {
    echo = m_delaySteps * stepSamples() / m_rate * std::log(0.0003) / std::log(m_delayFeedback);
  }
  return release + reverb + echo + 0.5;
}

std::vector<float> SynthSong::render() const {
  const double sps = stepSamples();
  const size_t body = m_loop ? loopLength() : size_t(std::lround(m_lastStep * sps));
  // A loop gets room for its whole ring, which is wrapped back later. A jingle gets the tail it
  // asked for, but at least the 0.05 s of the closing fade.
  const size_t total = body + size_t((m_loop ? tailSeconds() : std::max(m_tail, 0.05)) * m_rate);
  std::vector<float> mix(total, 0.0f), reverb(total, 0.0f), echo(total, 0.0f);

  // Each instrument into a buffer of its own, then into the mix and sends.
  for (size_t i = 0; i < m_instruments.size(); ++i) {
    const SynthTone& tone = m_instruments[i];
    const SynthVoice voice(tone, m_rate);
    std::vector<float> own(total, 0.0f);
    // Fixed seeds make every render of a song identical, and counting up gives each note its own
    // noise. Instrument 0 starts at 1 and instrument 1 at 104730, so their seeds overlap only
    // beyond 104729 notes.
    UInt32 seed = UInt32(i * 104729 + 1);
    for (const Play& p : m_plays) {
      if (p.instrument != i) continue;
      SynthNote n;
      // Rounded from the absolute step, so errors don't add up: at 5512.5 samples a step, step 1
      // starts at 5513 and step 2 at exactly 11025.
      n.start = size_t(std::lround(p.step * sps));
      n.hz = SynthTextValue::noteHz(p.note);
      // Seconds the key is held: 4 steps of 0.125 s at legato 0.85 give 0.425 s.
      n.gate = p.steps * sps / m_rate * tone.legato;
      n.velocity = p.velocity;
      n.seed = seed++;
      voice.render(n, 1.0f, own);
    }
    // A jingle's "tail" may cut the ring of its last notes short.
    own.resize(total, 0.0f);
    for (size_t s = 0; s < total; ++s) {
      mix[s] += own[s];
      reverb[s] += own[s] * float(tone.reverbSend);
      echo[s] += own[s] * float(tone.echoSend);
    }
  }
  if (m_reverbFeedback > 0) {
    SynthReverb(m_rate, m_reverbFeedback, m_reverbDamping).process(reverb);
    for (size_t s = 0; s < total; ++s) mix[s] += reverb[s];
  }
  // A "delay" line sets at least 0.25 steps, so the echo runs even with feedback 0; without such a
  // line both values are 0 and it is skipped.
  if (m_delayFeedback > 0 || m_delaySteps > 0) {
    SynthEcho(m_rate, m_delaySteps * sps / m_rate, m_delayFeedback).process(echo);
    for (size_t s = 0; s < total; ++s) mix[s] += echo[s];
  }

  // Wrapping adds samples together and so changes mean and peak, which is why both are dealt with
  // after it. A loop gets no fades, as they would leave a dip at the seam.
  if (m_loop) {
    SynthSignal::wrapTail(mix, body);
    // The loop's own mean, so the offset removal is as periodic as the loop.
    double sum = 0;
    for (float v : mix) sum += v;
    const float mean = mix.empty() ? 0.0f : float(sum / double(mix.size()));
    for (float& v : mix) v -= mean;
    SynthSignal::normalise(mix, m_peak);
  } else {
    SynthSignal::removeOffset(mix, m_rate);
    SynthSignal::normalise(mix, m_peak);
    // Never cuts into the body, so rests written at the end of a jingle survive. The fade comes
    // last, so that it shapes the end that is left after the cut.
    SynthSignal::trimQuietEnd(mix, kQuiet, body);
    SynthSignal::fadeEnds(mix, m_rate, 0.002, 0.05);
  }
  return mix;
}
