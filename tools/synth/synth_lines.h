// The text of a synthesiser source cut into lines of words. "#" at the start
// of a word begins a comment to the end of the line (a "#" inside a word is
// a sharp, as in "F#4"); blank lines are dropped; every line keeps
// its number so an error can name it.
#pragma once

#include <string>
#include <vector>

#include "KOR/vx_types.h"

struct SynthLine {
  int number = 0;
  std::vector<std::string> words;
};

// Where a source was refused and why.
struct SynthError {
  int line = 0;  // 0: not tied to one line
  std::string message;
};

class SynthLines {
 public:
  // False (with the line) for a byte that is not printable ASCII or a tab.
  static bool split(const std::string& text, std::vector<SynthLine>& out, SynthError& error);
  // Fills error and gives vxErrFailed, for the parsers' early returns.
  static VXStatus refuse(SynthError& error, int line, const std::string& message);
};
