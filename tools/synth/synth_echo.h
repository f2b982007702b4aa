// A feedback delay: each repeat comes delay seconds later, feedback times
// softer, and a little duller than the last.
#pragma once

#include <cstddef>
#include <vector>

class SynthEcho {
 public:
  SynthEcho(double rate, double delay, double feedback);
  // Replaces in by the repeats only (the dry signal is not included).
  void process(std::vector<float>& in);

 private:
  std::vector<float> m_line;
  size_t m_pos = 0;
  float m_feedback;
  float m_store = 0;
};
