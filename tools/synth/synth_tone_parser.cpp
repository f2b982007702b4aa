/*
 * Maps one line of text to the fields of a SynthTone. apply looks the keyword up in kFields and
 * checks the number of values; fill then checks the values themselves and stores them. Values are
 * checked before any field is written, so a refused line leaves the tone as it was. A new keyword
 * needs both a row in kFields and a case in fill.
 */
#include "synth_tone_parser.h"

#include <cstring>

#include "synth_text_value.h"

namespace {

// The counts kept here are what allows fill to index the words of a line without checking them
// again.
struct Field {
  const char* keyword;
  size_t least;  // values after the keyword
  size_t most;
  bool instrumentOnly;
};

const Field kFields[] = {
    {"wave", 1, 1, false},     {"duty", 1, 1, false},    {"noise", 1, 1, false},
    {"env", 4, 4, false},      {"sweep", 2, 2, false},   {"vibrato", 2, 3, false},
    {"fm", 2, 3, false},       {"lowpass", 1, 3, false}, {"resonance", 1, 1, false},
    {"highpass", 1, 1, false}, {"unison", 1, 1, false},  {"gain", 1, 1, false},
    {"reverb", 1, 1, true},    {"echo", 1, 1, true},     {"legato", 1, 1, true},
    {"hit", 1, 1, true},
};

bool wave(const std::string& name, SynthWave& out) {
  static const struct {
    const char* name;
    SynthWave wave;
  } kWaves[] = {{"sine", synthSine},
                {"triangle", synthTriangle},
                {"square", synthSquare},
                {"saw", synthSaw},
                {"noise", synthNoise}};
  for (const auto& w : kWaves) {
    if (name == w.name) {
      out = w.wave;
      return true;
    }
  }
  return false;
}

// The values of a line, each within its range; false at the first bad one.
bool values(const SynthLine& line, const double (*ranges)[2], double* out) {
  for (size_t i = 1; i < line.words.size(); ++i) {
    if (!SynthTextValue::number(line.words[i], ranges[i - 1][0], ranges[i - 1][1], out[i - 1])) {
      return false;
    }
  }
  return true;
}

bool fill(const std::string& k, const SynthLine& line, SynthTone& t) {
  const std::vector<std::string>& w = line.words;
  // Optional values that are left out stay 0 and are stored as such: a vibrato then starts without
  // delay, and an fm index stays steady.
  double v[4] = {0, 0, 0, 0};
  if (k == "wave") return wave(w[1], t.wave);
  if (k == "hit") {
    int n = 0;
    if (!SynthTextValue::note(w[1], n)) return false;
    t.hitNote = n;
    return true;
  }
  if (k == "env") {
    static const double r[][2] = {{0, 10}, {0, 10}, {0, 1}, {0, 10}};
    if (!values(line, r, v)) return false;
    t.attack = v[0];
    t.decay = v[1];
    t.sustain = v[2];
    t.release = v[3];
    return true;
  }
  if (k == "sweep") {
    static const double r[][2] = {{-96, 96}, {0.0001, 10}};
    if (!values(line, r, v)) return false;
    t.sweepSemis = v[0];
    t.sweepTime = v[1];
    return true;
  }
  if (k == "vibrato") {
    static const double r[][2] = {{0, 50}, {0, 12}, {0, 10}};
    if (!values(line, r, v)) return false;
    t.vibratoRate = v[0];
    t.vibratoDepth = v[1];
    t.vibratoDelay = v[2];
    return true;
  }
  if (k == "fm") {
    static const double r[][2] = {{0, 32}, {0, 50}, {0, 10}};
    if (!values(line, r, v)) return false;
    t.fmRatio = v[0];
    t.fmIndex = v[1];
    t.fmDecay = v[2];
    return true;
  }
  if (k == "lowpass") {
    // A sweep names both its end and its time.
    if (w.size() == 3) return false;
    static const double r[][2] = {{20, 20000}, {20, 20000}, {0.0001, 10}};
    if (!values(line, r, v)) return false;
    t.lowpassFrom = v[0];
    // "lowpass 800" stores 800 as both ends and a time of 0, which the voice treats as a fixed
    // filter; "lowpass 200 2000 0.5" glides.
    t.lowpassTo = w.size() > 2 ? v[1] : v[0];
    t.lowpassTime = w.size() > 2 ? v[2] : 0;
    return true;
  }
  // Keywords with one plain number share this table: the member pointer names the field, so
  // another such setting needs only a row here and one in kFields.
  static const struct {
    const char* keyword;
    double low, high;
    double SynthTone::*field;
  } kSingles[] = {
      {"duty", 0.05, 0.95, &SynthTone::duty},        {"noise", 0, 1, &SynthTone::noise},
      {"resonance", 0.3, 20, &SynthTone::resonance}, {"highpass", 20, 20000, &SynthTone::highpass},
      {"unison", 0, 100, &SynthTone::unisonCents},   {"gain", 0, 10, &SynthTone::gain},
      {"reverb", 0, 2, &SynthTone::reverbSend},      {"echo", 0, 2, &SynthTone::echoSend},
      {"legato", 0.05, 1, &SynthTone::legato},
  };
  for (const auto& s : kSingles) {
    if (k == s.keyword) return SynthTextValue::number(w[1], s.low, s.high, t.*s.field);
  }
  // Reached only by a keyword that has a row in kFields but no case above; apply then reports a
  // bad value.
  return false;
}

}  // namespace

SynthToneParser::Result SynthToneParser::apply(const SynthLine& line, bool instrument,
                                               SynthTone& tone, SynthError& error) {
  const std::string& k = line.words[0];
  for (const Field& f : kFields) {
    if (k != f.keyword) continue;
    // Outside a song, an instrument-only keyword is treated like an unknown one, so the caller
    // decides what to do with it.
    if (f.instrumentOnly && !instrument) return notMine;
    const size_t n = line.words.size() - 1;
    if (n < f.least || n > f.most) {
      error = {line.number, "wrong number of values for \"" + k + "\""};
      return refused;
    }
    if (!fill(k, line, tone)) {
      error = {line.number, "bad value for \"" + k + "\""};
      return refused;
    }
    return taken;
  }
  return notMine;
}
