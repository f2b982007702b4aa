/*
 * Parses numbers and note names strictly, writing the result only on success, so a caller's
 * default survives a refused value.
 */
#include "synth_text_value.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

bool SynthTextValue::number(const std::string& text, double low, double high, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  // strtod also takes "inf", "nan" and hexadecimal; a source never needs them.
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) {
      return false;
    }
  }
  // errno catches values out of the type's range, and a character left at end means that only part
  // of the text was a number.
  if (errno || *end || !(v >= low && v <= high)) return false;
  out = v;
  return true;
}

bool SynthTextValue::integer(const std::string& text, long low, long high, long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (errno || *end || v < low || v > high) return false;
  out = v;
  return true;
}

bool SynthTextValue::note(const std::string& text, int& out) {
  static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (text.size() < 2 || text[0] < 'A' || text[0] > 'G') return false;
  int n = kSemitone[text[0] - 'A'];
  size_t i = 1;
  if (text[i] == '#') {
    ++n;
    ++i;
  } else if (text[i] == 'b') {
    --n;
    ++i;
  }
  long octave = 0;
  // integer would accept a plus sign, so "C+4" is stopped here, while the minus of octave -1
  // passes.
  if (i >= text.size() || text[i] == '+') return false;
  if (!integer(text.substr(i), -1, 9, octave)) return false;
  // "Bb3" gives 11 - 1 + 48 = 58. Accidentals may cross the octave: "Cb4" is 59, "Cb-1" is -1 and
  // "B#9" is 132.
  out = n + int(octave + 1) * 12;
  return true;
}

double SynthTextValue::noteHz(double midi) { return 440.0 * std::exp2((midi - 69) / 12); }
