// vxsynth: renders the game's sound effects and music from their text
// sources into 16-bit mono 22050 Hz WAV files.
//
//   vxsynth effect SOURCE.sfx OUT.wav
//   vxsynth song SOURCE.song OUT.wav
//
// Exit status: 0 success, 1 a source that cannot be read or is refused (the
// message names the file and line), 2 wrong arguments. Nothing is written
// on failure.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "synth_effect.h"
#include "synth_signal.h"
#include "synth_song.h"
#include "synth_wave_file.h"

namespace {

// The rate of the game's mixer: sounds are made at the rate they are played.
const UInt32 kRate = 22050;

bool readText(const char* path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return !in.bad();
}

bool writeFile(const std::string& path, const std::vector<UInt8>& data) {
  // Written beside the target and renamed, so a failed run leaves no torn file.
  const std::string temp = path + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  if (std::fclose(f) != 0 || !ok) {
    std::remove(temp.c_str());
    return false;
  }
  return std::rename(temp.c_str(), path.c_str()) == 0;
}

int refuse(const char* path, const SynthError& e) {
  if (e.line > 0) {
    std::fprintf(stderr, "%s:%d: %s\n", path, e.line, e.message.c_str());
  } else {
    std::fprintf(stderr, "%s: %s\n", path, e.message.c_str());
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[1], "effect") != 0 && std::strcmp(argv[1], "song") != 0)) {
    std::fprintf(stderr,
                 "usage: vxsynth effect SOURCE.sfx OUT.wav\n"
                 "       vxsynth song SOURCE.song OUT.wav\n");
    return 2;
  }
  std::string text;
  if (!readText(argv[2], text)) {
    std::fprintf(stderr, "%s: cannot read\n", argv[2]);
    return 1;
  }
  SynthError error;
  std::vector<float> signal;
  if (!std::strcmp(argv[1], "effect")) {
    SynthEffect effect(kRate);
    if (effect.parse(text, error) != vxErrNone) return refuse(argv[2], error);
    signal = effect.render();
  } else {
    SynthSong song(kRate);
    if (song.parse(text, error) != vxErrNone) return refuse(argv[2], error);
    signal = song.render();
  }
  if (!writeFile(argv[3], SynthWaveFile::bytes(SynthSignal::toPcm16(signal), kRate))) {
    std::fprintf(stderr, "%s: cannot write\n", argv[3]);
    return 1;
  }
  return 0;
}
