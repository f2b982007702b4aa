// A small room: four damped feedback combs in parallel, then two all-passes
// (the classic Schroeder layout), mono. Linear and time-invariant, so a loop
// rendered with its tail wrapped to the start sounds as if it had always
// been playing.
#pragma once

#include <cstddef>
#include <vector>

class SynthReverb {
 public:
  // feedback 0 to 0.95 sets the length of the tail, damping 0 to 1 how fast
  // its highs fade.
  SynthReverb(double rate, double feedback, double damping);
  // Replaces in by the wet signal.
  void process(std::vector<float>& in);

 private:
  struct Comb {
    std::vector<float> line;
    size_t pos = 0;
    float store = 0;
  };
  struct AllPass {
    std::vector<float> line;
    size_t pos = 0;
  };

  std::vector<Comb> m_combs;
  std::vector<AllPass> m_allPasses;
  float m_feedback;
  float m_damping;
};
