// rescomp play DB.pdb ID OUT.wav [--note N] [--volume V] [--pan P] [--seconds S]
// Plays one sound of a database through the game's own device and mixer, as
// the game sets them up (22050 Hz mono, 8 voices in use, an effect voice),
// and writes the mixed output as a 16-bit mono WAV file.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "KOR/vx_resource_database_linux.h"
#include "KOR/vx_sound.h"
#include "audio/au_mixer.h"
#include "audio/au_sample_data.h"
#include "audio/au_sdl_audio_device.h"
#include "rescomp.h"
#include "tools/synth/synth_wave_file.h"

namespace {

constexpr UInt16 kOutputRate = 22050;
constexpr UInt16 kVoicesInUse = 8;
constexpr UInt16 kEffectVoices = 4;
constexpr UInt16 kNaturalPitch = 0xFFFF;
constexpr Int32 kNaturalPeriod = 1712;
constexpr Int32 kPassFrames = 64;
// A sound that never ends (none should) is cut after ten minutes.
constexpr double kLongestSeconds = 600;

struct Options {
  bool hasNote = false;
  long note = 0;
  long volume = 256;
  long pan = 8;
  double seconds = -1;
};

bool parseLong(const char* text, long low, long high, long& out) {
  char* end = nullptr;
  out = std::strtol(text, &end, 0);
  return *text && !*end && out >= low && out <= high;
}

bool parseOptions(int argc, char** argv, Options& o) {
  for (int i = 3; i < argc; i += 2) {
    if (i + 1 >= argc) return false;
    const char* name = argv[i];
    const char* value = argv[i + 1];
    if (!std::strcmp(name, "--note")) {
      o.hasNote = true;
      if (!parseLong(value, -12, 11, o.note)) return false;
    } else if (!std::strcmp(name, "--volume")) {
      if (!parseLong(value, 0, 256, o.volume)) return false;
    } else if (!std::strcmp(name, "--pan")) {
      if (!parseLong(value, 0, 15, o.pan)) return false;
    } else if (!std::strcmp(name, "--seconds")) {
      char* end = nullptr;
      o.seconds = std::strtod(value, &end);
      if (!*value || *end || !(o.seconds >= 0) || o.seconds > kLongestSeconds) return false;
    } else {
      return false;
    }
  }
  return true;
}

int play(int argc, char** argv) {
  Options o;
  long id = 0;
  if (argc < 3 || !parseLong(argv[1], 0, 0xFFFF, id) || !parseOptions(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: rescomp play DB.pdb ID OUT.wav [--note N] [--volume V] [--pan P] "
                 "[--seconds S]\n  N -12..11, V 0..256, P 0..15, S seconds up to 600\n");
    return 2;
  }
  CVXResourceDatabaseLinux db;
  if (db.openFile(argv[0], true) != vxErrNone) {
    std::fprintf(stderr, "rescomp play: %s is not a readable resource database\n", argv[0]);
    return 1;
  }
  // The same types in the same order as the game looks them up.
  const UInt8* bytes = nullptr;
  UInt32 size = 0, format = auFormatNone;
  for (const VXSoundResourceType& t : gVXSoundResourceTypes) {
    bytes = db.getResource(t.type, UInt16(id));
    if (bytes) {
      size = db.dataSize(t.type, UInt16(id));
      format = t.format;
      break;
    }
  }
  if (!bytes) {
    std::fprintf(stderr, "rescomp play: no WAVE, vPCM or OGGV resource %ld\n", id);
    return 1;
  }
  AuSampleData sample;
  const VXStatus status = sample.set(bytes, size, format);
  if (status < 0) {
    std::fprintf(stderr, "rescomp play: sound %ld cannot be played (status %d)\n", id, status);
    return 1;
  }

  // The device is never opened: the mixer is driven here instead of by SDL.
  AuSDLAudioDevice device;
  AuMixer* mixer = device.getMixer();
  mixer->setOutputRate(kOutputRate);
  mixer->init(kVoicesInUse);
  device.setSfxChannelCount(kEffectVoices);
  Int32 voice = -1;
  const VXStatus played = device.playSample(&sample, kNaturalPitch, 1, &voice, o.hasNote ? 1 : 0);
  if (played < 0 || voice < 0) {
    std::fprintf(stderr, "rescomp play: sound %ld cannot be played (status %d)\n", id, played);
    return 1;
  }
  AuMixerVoice& v = mixer->voice(voice);
  v.setVolume(UInt16(o.volume));
  v.setPan(Int32(o.pan));
  if (o.hasNote) {
    // As the game's audio manager plays a note: rewind at the natural rate,
    // then any note but the base one through its period.
    v.restart(sample.rate());
    const Int32 period = auNotePeriod(Int32(o.note));
    if (period != kNaturalPeriod) v.setPeriod(period);
  }

  const size_t limit = size_t((o.seconds >= 0 ? o.seconds : kLongestSeconds) * kOutputRate);
  std::vector<Int16> out;
  Int16 pass[kPassFrames];
  while (out.size() < limit && (o.seconds >= 0 || v.isPlaying())) {
    const size_t n = limit - out.size() < size_t(kPassFrames) ? limit - out.size() : kPassFrames;
    mixer->render(pass, Int32(n));
    out.insert(out.end(), pass, pass + n);
  }
  if (!rcWriteFile(argv[2], SynthWaveFile::bytes(out, kOutputRate))) {
    std::fprintf(stderr, "rescomp play: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}

RcVerbRegistrar registrar("play",
                          "play DB.pdb ID OUT.wav [--note N --volume V --pan P --seconds S]", play);

}  // namespace
