// The values a synthesiser source spells out: plain numbers and note names.
#pragma once

#include <string>

class SynthTextValue {
 public:
  // A decimal number ("0.25", "-3", "1e-3") within [low, high]; nothing else
  // may follow it.
  static bool number(const std::string& text, double low, double high, double& out);
  // A whole number within [low, high].
  static bool integer(const std::string& text, long low, long high, long& out);
  // A note name: letter A-G, optional "#" or "b", octave -1 to 9 ("C4" is
  // MIDI note 60, "A4" 440 Hz).
  static bool note(const std::string& text, int& out);
  // The frequency of a MIDI note in equal temperament.
  static double noteHz(double midi);
};
