// Feeds arbitrary bytes to the sample parsers and then through the mixer, as
// a sound resource would reach them: the first byte picks the format.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/au_mixer.h"
#include "audio/au_sample_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const UInt32 format = 1 + data[0] % 3;
  // An exact-size copy, so that any read past the resource is caught.
  std::vector<UInt8> bytes(data + 1, data + size);
  AuSampleData sample;
  if (sample.set(bytes.empty() ? nullptr : bytes.data(), UInt32(bytes.size()), format) < 0) {
    return 0;
  }
  if (sample.convertTo(auFormatPcm) < 0 && sample.format() != auFormatOgg) return 0;

  static AuMixer mixer;
  static bool ready = false;
  if (!ready) {
    mixer.setOutputRate(22050);
    ready = true;
  }
  mixer.init(4);
  AuMixerVoice& v = mixer.voice(0);
  UInt8 type = auVoice16BitMono;
  if (sample.format() == auFormatOgg) {
    type = auVoiceOgg;
  } else if (sample.bits() == 8) {
    type = auVoice8BitUnsigned;
  }
  v.setSample(sample.pcm(), sample.pcm() + sample.pcmBytes(), sample.pcm(),
              auPeriodBase(sample.rate()), type);
  v.setVolume(256);
  v.setLoop(bytes.size() > 8 ? bytes[bytes.size() - 1] : 0);
  v.restart(sample.rate() ? sample.rate() : 44100);
  Int16 out[2048];
  mixer.render(out, 2048);
  v.setNote(bytes.size() % 40, bytes.size() % 16);
  mixer.render(out, 1024);
  mixer.init(4);  // closes an open decoder before the bytes go
  return 0;
}
