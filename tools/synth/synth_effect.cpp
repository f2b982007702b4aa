/*
 * Parses an effect's source into voices with ready-made notes, then renders them to samples. parse
 * sends lines to effectLine until the first "voice" and to voiceLine after it. voiceLine collects
 * time and pitch in members that finishVoice turns into notes when the voice ends, so settings
 * within a voice may come in any order. render reads only the finished voices and the peak and
 * echo settings, so parse must have succeeded first.
 */
#include "synth_effect.h"

#include <cmath>

#include "synth_echo.h"
#include "synth_signal.h"
#include "synth_text_value.h"
#include "synth_tone_parser.h"
#include "synth_voice.h"

namespace {

// Fades at the ends: short enough not to blunt an attack, long enough that
// the first and last samples lie at rest.
const double kFadeIn = 0.002;
const double kFadeOut = 0.008;
// Below this (about -70 dB) the end of an effect is dropped as silence.
const float kQuiet = 0.0003f;
// Far beyond any effect of the game; it bounds the memory a render takes.
const double kLongestSeconds = 60;

// A pitch given in Hz ("freq") or as a note name ("note").
bool pitch(const std::string& text, bool named, double& hz) {
  if (!named) return SynthTextValue::number(text, 10, 10000, hz);
  int n = 0;
  if (!SynthTextValue::note(text, n)) return false;
  hz = SynthTextValue::noteHz(n);
  return true;
}

}  // namespace

VXStatus SynthEffect::effectLine(const SynthLine& line, SynthError& error) {
  const std::vector<std::string>& w = line.words;
  if (w[0] == "peak") {
    if (w.size() != 2 || !SynthTextValue::number(w[1], 0.05, 1, m_peak)) {
      return SynthLines::refuse(error, line.number, "\"peak\" takes one level, 0.05 to 1");
    }
    return vxErrNone;
  }
  if (w[0] == "echo") {
    // A MIX of 0 makes render skip the echo altogether.
    if (w.size() != 4 || !SynthTextValue::number(w[1], 0.01, 2, m_echoDelay) ||
        !SynthTextValue::number(w[2], 0, 0.9, m_echoFeedback) ||
        !SynthTextValue::number(w[3], 0, 1, m_echoMix)) {
      return SynthLines::refuse(error, line.number,
                                "\"echo\" takes DELAY (0.01-2) FEEDBACK (0-0.9) MIX (0-1)");
    }
    return vxErrNone;
  }
  return SynthLines::refuse(error, line.number, "unknown setting \"" + w[0] + "\"");
}

VXStatus SynthEffect::voiceLine(const SynthLine& line, Voice& voice, SynthError& error) {
  // Tone settings get the first look at the line; only notMine goes on to the settings below.
  switch (SynthToneParser::apply(line, false, voice.tone, error)) {
    case SynthToneParser::taken:
      return vxErrNone;
    case SynthToneParser::refused:
      return vxErrFailed;
    case SynthToneParser::notMine:
      break;
  }
  const std::vector<std::string>& w = line.words;
  const std::string& k = w[0];
  if (k == "at" || k == "gate") {
    // Both times share one range check and differ only in the member they fill.
    double& v = k == "at" ? m_at : m_gate;
    if (w.size() != 2 || !SynthTextValue::number(w[1], 0, 10, v)) {
      return SynthLines::refuse(error, line.number,
                                "\"" + k + "\" takes one time in seconds, 0 to 10");
    }
    return vxErrNone;
  }
  if (k == "freq" || k == "note") {
    const bool named = k == "note";
    // Cleared first so that a later pitch line replaces the earlier one whole: "freq 440 880"
    // followed by "freq 220" does not glide. A glide of -1 means no time was given.
    m_hzEnd = 0;
    m_glide = -1;
    if (w.size() < 2 || w.size() > 4 || !pitch(w[1], named, m_hz) ||
        (w.size() > 2 && !pitch(w[2], named, m_hzEnd)) ||
        (w.size() > 3 && !SynthTextValue::number(w[3], 0.001, 10, m_glide))) {
      return SynthLines::refuse(error, line.number,
                                "\"" + k +
                                    "\" takes a pitch, optionally a pitch to glide "
                                    "to and the glide's seconds");
    }
    return vxErrNone;
  }
  if (k == "arp") {
    // A second "arp" line replaces the notes of the first instead of adding to them.
    m_arp.clear();
    if (w.size() < 3 || !SynthTextValue::number(w[1], 0.001, 10, m_arpStep)) {
      return SynthLines::refuse(error, line.number,
                                "\"arp\" takes a step in seconds and one or more notes");
    }
    for (size_t i = 2; i < w.size(); ++i) {
      int n = 0;
      if (!SynthTextValue::note(w[i], n))
        return SynthLines::refuse(error, line.number, "bad note \"" + w[i] + "\"");
      m_arp.push_back(n);
    }
    return vxErrNone;
  }
  return SynthLines::refuse(error, line.number, "unknown voice setting \"" + k + "\"");
}

// Must run before the voice is added to m_voices, whose size numbers the voice for its seed.
void SynthEffect::finishVoice(Voice& voice) const {
  SynthNote note;
  note.gate = m_gate;
  note.hzEnd = m_hzEnd;
  // A glide without a time of its own lasts as long as the key is held.
  note.glide = m_glide > 0 ? m_glide : m_gate;
  // Gives each voice its own noise, the same on every run: 17 for the first voice, 7936 for the
  // second. Arpeggio notes add their index.
  const UInt32 seed = UInt32(m_voices.size() * 7919 + 17);
  if (m_arp.empty()) {
    note.start = size_t(std::lround(m_at * m_rate));
    note.hz = m_hz;
    note.seed = seed;
    voice.notes.push_back(note);
    return;
  }
  for (size_t i = 0; i < m_arp.size(); ++i) {
    // Each start is worked out from the voice's start, not from the previous note, so rounding
    // does not add up. At 22050 Hz with "at" 0 and a step of 0.1, the third note starts at sample
    // 4410.
    note.start = size_t(std::lround((m_at + double(i) * m_arpStep) * m_rate));
    note.hz = SynthTextValue::noteHz(m_arp[i]);
    // A glide in an arpeggio bends every note by the same interval.
    if (m_hzEnd > 0) note.hzEnd = note.hz * m_hzEnd / m_hz;
    note.seed = seed + UInt32(i);
    voice.notes.push_back(note);
  }
}

VXStatus SynthEffect::parse(const std::string& text, SynthError& error) {
  std::vector<SynthLine> lines;
  if (!SynthLines::split(text, lines, error)) return vxErrFailed;
  m_voices.clear();
  bool inVoice = false;
  Voice voice;
  for (const SynthLine& line : lines) {
    if (line.words[0] == "voice") {
      if (line.words.size() != 1)
        return SynthLines::refuse(error, line.number, "\"voice\" takes no values");
      // A "voice" line also ends the voice before it; the first one has none to end.
      if (inVoice) {
        finishVoice(voice);
        m_voices.push_back(voice);
      }
      // Back to the defaults, so nothing leaks from the previous voice. m_arpStep can stay, as it
      // is read only when m_arp has notes, and the "arp" line that adds them sets it.
      voice = Voice();
      m_at = 0;
      m_gate = 0.1;
      m_hz = 440;
      m_hzEnd = 0;
      m_glide = -1;
      m_arp.clear();
      inVoice = true;
      continue;
    }
    const VXStatus s = inVoice ? voiceLine(line, voice, error) : effectLine(line, error);
    if (s != vxErrNone) return s;
  }
  if (!inVoice) return SynthLines::refuse(error, 0, "an effect needs at least one \"voice\"");
  // No further "voice" line follows the last voice, so it is finished here.
  finishVoice(voice);
  m_voices.push_back(voice);
  for (const Voice& v : m_voices) {
    const SynthVoice sound(v.tone, m_rate);
    for (const SynthNote& n : v.notes) {
      // Tests where each note ends, not just how long it sounds, so a short note with a late start
      // is refused too. At 22050 Hz the limit is 1323000 samples.
      if (double(n.start + sound.length(n)) > kLongestSeconds * m_rate) {
        return SynthLines::refuse(error, 0, "longer than a minute");
      }
    }
  }
  return vxErrNone;
}

std::vector<float> SynthEffect::render() const {
  std::vector<float> out;
  for (const Voice& v : m_voices) {
    const SynthVoice voice(v.tone, m_rate);
    for (const SynthNote& n : v.notes) voice.render(n, 1.0f, out);
  }
  if (m_echoMix > 0) {
    // Room for the repeats to die away to about -60 dB.
    const double repeats =
        m_echoFeedback > 0.01 ? std::ceil(std::log(0.001) / std::log(m_echoFeedback)) : 1;
    // The nth pass through the feedback scales by feedback to the power n, hence the ratio of
    // logarithms. Feedback 0.5 gives 9.97, rounded up to 10; the extra 1 covers the first repeat,
    // which comes before any feedback. A delay of 0.2 then adds 0.2 * 11 = 2.2 seconds.
    out.resize(out.size() + size_t(m_echoDelay * m_rate * (repeats + 1)), 0.0f);
    // Copied after the resize so the repeats have room to ring on, and kept apart because process
    // replaces its input, while out must keep the dry sound.
    std::vector<float> wet = out;
    SynthEcho(m_rate, m_echoDelay, m_echoFeedback).process(wet);
    for (size_t i = 0; i < out.size(); ++i) out[i] += float(m_echoMix) * wet[i];
  }
  // The order matters. Removing the offset shifts the peak, so it precedes normalise; kQuiet is
  // meant for the normalised level, so trimming follows; the fades come last, to lie at the final
  // ends. The count given to trimQuietEnd is both fades together, 220 samples at 22050 Hz.
  SynthSignal::removeOffset(out, m_rate);
  SynthSignal::normalise(out, m_peak);
  SynthSignal::trimQuietEnd(out, kQuiet, size_t((kFadeIn + kFadeOut) * m_rate));
  SynthSignal::fadeEnds(out, m_rate, kFadeIn, kFadeOut);
  return out;
}
