/*
 * Cuts the text in one pass, character by character: endWord moves the word being built into the
 * current line, and a newline stores that line if it has words. Blank lines are counted though not
 * stored.
 */
#include "synth_lines.h"

bool SynthLines::split(const std::string& text, std::vector<SynthLine>& out, SynthError& error) {
  out.clear();
  SynthLine line;
  line.number = 1;
  std::string word;
  bool comment = false;
  auto endWord = [&]() {
    if (!word.empty()) line.words.push_back(word);
    word.clear();
  };
  for (size_t i = 0; i <= text.size(); ++i) {
    // One step past the end acts as a newline, so a last line without one is still stored.
    const char c = i < text.size() ? text[i] : '\n';
    if (c == '\n') {
      endWord();
      if (!line.words.empty()) out.push_back(line);
      line.words.clear();
      ++line.number;
      comment = false;
      continue;
    }
    // Skipped before the character check, so comments may hold any bytes.
    if (comment) continue;
    if (c == '#' && word.empty()) {
      comment = true;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      // Taking "\r" as a blank lets CRLF files through.
      endWord();
    } else if (c < 0x21 || c > 0x7E) {
      error = {line.number, "unexpected character (only printable ASCII is allowed)"};
      return false;
    } else {
      word += c;
    }
  }
  return true;
}

VXStatus SynthLines::refuse(SynthError& error, int line, const std::string& message) {
  error = {line, message};
  return vxErrFailed;
}
