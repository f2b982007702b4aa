// The sound elements of the manifest, one resource each:
//   <wave id="N" file="name.wav"/>  "WAVE": the WAV file as it is
//   <oggv id="N" file="name.ogg"/>  "OGGV": the Ogg Vorbis file as it is
//   <vpcm id="N" file="name.wav"/>  "vPCM": the WAV mixed to mono, resampled
//                                   to 8000 Hz and encoded as 4-bit ADPCM
// Every file is checked by the game's own sample parser, so a sound that the
// game would refuse stops the build instead.
#include <tinyxml.h>

#include "audio/au_sample_data.h"
#include "rescomp.h"

namespace {

constexpr UInt32 kAdpcmRate = 8000;

bool readSound(const TiXmlElement& element, const RcContext& context, UInt32 format, RcResource& r,
               std::string& error) {
  long id = 0;
  if (!rcIntAttribute(element, "id", id) || id < 0 || id > 0xFFFF) {
    error = "needs an id attribute from 0 to 65535";
    return false;
  }
  r.id = UInt16(id);
  const char* file = element.Attribute("file");
  if (!file) {
    error = "needs a file attribute";
    return false;
  }
  if (!rcReadFile(context.resolve(file), r.data)) {
    error = std::string("cannot read ") + file;
    return false;
  }
  AuSampleData check;
  const VXStatus status = check.set(r.data.data(), UInt32(r.data.size()), format);
  if (status < 0) {
    error = std::string(file) +
            (format == auFormatOgg ? " is not an Ogg Vorbis stream"
                                   : " is not a WAV file with a data chunk") +
            " (status " + std::to_string(status) + ")";
    return false;
  }
  if (format == auFormatPcm && (check.bits() != 8 && check.bits() != 16)) {
    error = std::string(file) + " must hold 8- or 16-bit samples";
    return false;
  }
  return true;
}

// One frame of a parsed WAV as a 16-bit mono value.
Int32 monoSample(const AuSampleData& wav, UInt32 frame) {
  const UInt32 channels = wav.stereo() ? 2 : 1;
  const UInt8* p = wav.pcm() + frame * channels * (wav.bits() / 8);
  Int32 sum = 0;
  for (UInt32 c = 0; c < channels; ++c) {
    sum +=
        wav.bits() == 8 ? (Int32(p[c]) - 128) * 256 : Int16(UInt16(p[2 * c] | (p[2 * c + 1] << 8)));
  }
  return sum / Int32(channels);
}

// Resamples to the ADPCM rate: each output sample averages the source samples
// it covers when shrinking, and interpolates between neighbours otherwise.
std::vector<Int16> toAdpcmRate(const AuSampleData& wav) {
  const UInt32 frameBytes = (wav.stereo() ? 2u : 1u) * (wav.bits() / 8);
  const UInt32 frames = wav.pcmBytes() / frameBytes;
  const UInt32 rate = wav.rate() ? wav.rate() : kAdpcmRate;
  const UInt32 outFrames = UInt32((uint64_t(frames) * kAdpcmRate + rate - 1) / rate);
  std::vector<Int16> out(outFrames);
  for (UInt32 i = 0; i < outFrames; ++i) {
    const double from = double(i) * rate / kAdpcmRate;
    Int32 value;
    if (rate > kAdpcmRate) {
      UInt32 a = UInt32(from), b = UInt32(double(i + 1) * rate / kAdpcmRate);
      if (b > frames) b = frames;
      if (b <= a) b = a + 1;
      int64_t sum = 0;
      for (UInt32 k = a; k < b; ++k) sum += monoSample(wav, k);
      value = Int32(sum / int64_t(b - a));
    } else {
      const UInt32 a = UInt32(from);
      const UInt32 b = a + 1 < frames ? a + 1 : a;
      const double t = from - a;
      value = Int32((1 - t) * monoSample(wav, a) + t * monoSample(wav, b));
    }
    out[i] = Int16(value > 32767 ? 32767 : value < -32768 ? -32768 : value);
  }
  return out;
}

bool wave(const TiXmlElement& element, const RcContext& context, std::vector<RcResource>& out,
          std::string& error) {
  RcResource r;
  r.type = vxFourCC("WAVE");
  if (!readSound(element, context, auFormatPcm, r, error)) return false;
  // The game's output is mono and its mixer plays WAV data as one channel.
  AuSampleData check;
  check.set(r.data.data(), UInt32(r.data.size()), auFormatPcm);
  if (check.stereo()) {
    error = std::string(element.Attribute("file")) + " must be mono (use <vpcm> to mix it down)";
    return false;
  }
  out.push_back(std::move(r));
  return true;
}

bool oggv(const TiXmlElement& element, const RcContext& context, std::vector<RcResource>& out,
          std::string& error) {
  RcResource r;
  r.type = vxFourCC("OGGV");
  if (!readSound(element, context, auFormatOgg, r, error)) return false;
  out.push_back(std::move(r));
  return true;
}

bool vpcm(const TiXmlElement& element, const RcContext& context, std::vector<RcResource>& out,
          std::string& error) {
  RcResource source;
  if (!readSound(element, context, auFormatPcm, source, error)) return false;
  AuSampleData wav;
  wav.set(source.data.data(), UInt32(source.data.size()), auFormatPcm);
  const std::vector<Int16> samples = toAdpcmRate(wav);
  if (samples.empty()) {
    error = "the WAV file holds no samples";
    return false;
  }
  RcResource r;
  r.type = vxFourCC("vPCM");
  r.id = source.id;
  r.data.resize((samples.size() + 1) / 2);
  auEncodeAdpcm(samples.data(), UInt32(samples.size()), r.data.data());
  out.push_back(std::move(r));
  return true;
}

RcElementRegistrar waveRegistrar("wave", wave);
RcElementRegistrar oggvRegistrar("oggv", oggv);
RcElementRegistrar vpcmRegistrar("vpcm", vpcm);

}  // namespace
