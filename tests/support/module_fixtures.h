// Small Scream Tracker 3 and Impulse Tracker modules built at run time with
// the project's byte writer: a few samples, a pattern or two, a few effects.
#pragma once

#include <utility>
#include <vector>

#include "KOR/vx_types.h"

struct AuTestModuleSample {
  std::vector<UInt8> data;  // raw sample bytes (16-bit: little-endian pairs)
  UInt8 volume = 64;
  bool sixteenBit = false;
  bool loop = false;
  UInt32 loopBegin = 0;  // frames
  UInt32 rate = 8363;
  // Overrides the frame count written in the header when not -1.
  long long framesField = -1;
};

// One cell of a pattern. volume -1 = none.
struct AuTestModuleEvent {
  UInt16 row;
  UInt8 channel;
  UInt8 note = 0;  // format's own note byte; 0 = none
  UInt8 instrument = 0;
  Int16 volume = -1;
  UInt8 command = 0;  // 1 = A ... 26 = Z
  UInt8 parameter = 0;
};

struct AuTestModulePattern {
  UInt16 rows = 64;  // Impulse Tracker only
  std::vector<AuTestModuleEvent> events;
  // When not empty, written as the packed data instead of the events.
  std::vector<UInt8> raw;
};

struct AuTestS3m {
  const char* title = "test song";
  std::vector<UInt8> orders = {0};
  std::vector<AuTestModuleSample> samples;
  std::vector<AuTestModulePattern> patterns;
  // 32 channel settings; channels past the vector are unused (255).
  std::vector<UInt8> channelSettings = {0, 8};
  std::vector<UInt8> defaultPans;  // 32 values written when not empty
  UInt16 createdWith = 0x1320;
  UInt16 flags = 0;
  UInt8 globalVolume = 64;
  UInt8 speed = 6;
  UInt8 tempo = 125;
  UInt8 masterVolume = 0x30;
};

struct AuTestItInstrument {
  UInt8 sample = 1;  // the sample every note plays, unless keyboard is set
  std::vector<UInt8> keyboard;  // 120 samples when not empty
  UInt8 envFlags = 0;
  std::vector<std::pair<UInt8, UInt16>> envNodes;  // {value, tick}
  UInt8 sustainBegin = 0, sustainEnd = 0;
};

struct AuTestIt {
  std::vector<UInt8> orders = {0, 255};
  std::vector<AuTestModuleSample> samples;
  std::vector<AuTestItInstrument> instruments;  // instrument mode when not empty
  std::vector<AuTestModulePattern> patterns;
  std::vector<UInt8> channelPans = {32, 32};  // channels past the vector: 0x80 (unused)
  UInt16 flags = 0;  // bit 2 is set when there are instruments
  UInt8 globalVolume = 128;
  UInt8 speed = 6;
  UInt8 tempo = 125;
};

std::vector<UInt8> auTestS3mBytes(const AuTestS3m& module);
std::vector<UInt8> auTestItBytes(const AuTestIt& module);

// A square wave of signed 8-bit frames (+amplitude / -amplitude), period
// frames long; the unsigned form adds 128.
std::vector<UInt8> auTestSquare8(UInt32 frames, UInt32 period, Int8 amplitude, bool unsignedForm);

class AuMixer;
class AuSong;
class AuSongPlayer;

// A song playing on a 22050 Hz mixer of its own, rendered frame-exactly.
struct AuTestSongRig {
  // Takes the song (already loaded); the player starts at voice firstVoice.
  explicit AuTestSongRig(AuSong* song, Int16 firstVoice = 0);
  ~AuTestSongRig();
  std::vector<Int16> render(Int32 frames);
  // Renders through the first frame of (row, tick) counted from the start,
  // at the song's current speed and frames per tick.
  std::vector<Int16> renderTo(Int32 row, Int32 tick);

  AuMixer* mixer;
  AuSong* song;
  AuSongPlayer* player;
  long long framesRendered = 0;
};
