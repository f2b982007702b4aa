/*
 * Renders one note of a tone and adds it to a buffer, so notes may overlap there. For each sample,
 * pitchAt gives the frequency, one or two oscillators the wave, then noise is mixed in, the
 * filters follow and the envelope and gain come last. Oscillators and filters are created anew for
 * each note, so nothing carries over from one to the next.
 */
#include "synth_voice.h"

#include <cmath>

#include "synth_biquad.h"
#include "synth_envelope.h"
#include "synth_oscillator.h"

namespace {
// Filter coefficients follow a sweeping cutoff every this many samples.
const size_t kFilterStride = 16;
}  // namespace

size_t SynthVoice::length(const SynthNote& note) const {
  const SynthEnvelope env(m_tone.attack, m_tone.decay, m_tone.sustain, m_tone.release, note.gate);
  return size_t(std::ceil(env.length() * m_rate)) + 1;
}

double SynthVoice::pitchAt(const SynthNote& note, double t) const {
  double hz = note.hz;
  if (note.hzEnd > 0 && note.glide > 0) {
    // Glides by equal ratios, so it sounds even: from 440 to 880 Hz, halfway is about 622 Hz. Past
    // the glide time the end pitch holds.
    hz *= std::pow(note.hzEnd / note.hz, std::min(t / note.glide, 1.0));
  }
  double semis = 0;
  if (m_tone.sweepTime > 0 && t < m_tone.sweepTime) {
    // Squaring makes the sweep fast at first and gentle as it lands: of 12 semitones, 3 are left
    // at half time.
    const double u = 1 - t / m_tone.sweepTime;
    semis += m_tone.sweepSemis * u * u;
  }
  if (m_tone.vibratoRate > 0 && t > m_tone.vibratoDelay) {
    // Fading in over 0.15 s avoids a jump in pitch, since the sine runs from the start of the note
    // and may be anywhere in its cycle when the delay ends.
    const double fadeIn = std::min((t - m_tone.vibratoDelay) / 0.15, 1.0);
    semis += m_tone.vibratoDepth * fadeIn * std::sin(2 * M_PI * m_tone.vibratoRate * t);
  }
  return semis != 0 ? hz * std::exp2(semis / 12) : hz;
}

void SynthVoice::render(const SynthNote& note, float scale, std::vector<float>& out) const {
  const SynthEnvelope env(m_tone.attack, m_tone.decay, m_tone.sustain, m_tone.release, note.gate);
  const size_t n = length(note);
  if (out.size() < note.start + n) out.resize(note.start + n, 0.0f);

  SynthOscillator a(m_tone.wave, m_tone.duty, note.seed);
  SynthOscillator b(m_tone.wave, m_tone.duty, note.seed * 2654435761u + 1);
  SynthOscillator noise(synthNoise, 0.5, note.seed ^ 0x5bd1e995u);
  const bool unison = m_tone.unisonCents != 0 && m_tone.wave != synthNoise;
  // Half the cents go up and half down, so 10 cents means 5 each way and the centre stays in tune.
  const double spread = std::exp2(m_tone.unisonCents / 2400);

  SynthBiquad low(SynthBiquad::lowPass, m_rate);
  SynthBiquad high(SynthBiquad::highPass, m_rate);
  if (m_tone.highpass > 0) high.set(m_tone.highpass, 0.707);
  const bool sweeping = m_tone.lowpassFrom > 0 && m_tone.lowpassTo > 0 && m_tone.lowpassTime > 0;

  const float gain = float(m_tone.gain * note.velocity) * scale;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / m_rate;
    // Sample 0 sets the filter before its first use; a fixed cutoff is never set again, a sweeping
    // one every kFilterStride samples.
    if (m_tone.lowpassFrom > 0 && (i == 0 || (sweeping && i % kFilterStride == 0))) {
      const double u = sweeping ? std::min(t / m_tone.lowpassTime, 1.0) : 0;
      // The cutoff also moves by equal ratios: from 200 to 3200 Hz it passes 800 Hz at half time.
      low.set(m_tone.lowpassFrom * std::pow(m_tone.lowpassTo / m_tone.lowpassFrom, u),
              m_tone.resonance);
    }
    const double hz = pitchAt(note, t);
    const double fm =
        m_tone.fmDecay > 0 ? m_tone.fmIndex * std::exp(-t / m_tone.fmDecay) : m_tone.fmIndex;
    float x;
    if (unison) {
      x = 0.5f * (a.next(hz * spread, m_rate, m_tone.fmRatio, fm) +
                  b.next(hz / spread, m_rate, m_tone.fmRatio, fm));
    } else {
      x = a.next(hz, m_rate, m_tone.fmRatio, fm);
    }
    // Noise joins before the filters, so they shape it together with the wave.
    if (m_tone.noise > 0) x = float((1 - m_tone.noise) * x + m_tone.noise * noise.noise());
    if (m_tone.lowpassFrom > 0) x = low.process(x);
    if (m_tone.highpass > 0) x = high.process(x);
    out[note.start + i] += x * float(env.level(t)) * gain;
  }
}
