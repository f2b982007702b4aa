// A tracker module held whole in memory. Patterns, orders and sample data
// are pointers into the file image; each format's class parses the image
// through the bounded reader, checking every offset, count and length
// against it, and refuses a module that does not fit.
#pragma once

#include "KOR/vx_types.h"
#include "audio/au_song_sample.h"

class AuSongPlayer;

// The module's setting of one of the first 32 channels.
struct AuSongChannel {
  UInt8 enabled;
  UInt8 pan;     // 0..15 (Impulse Tracker: 0..16)
  UInt8 volume;  // Impulse Tracker only; stored, not used
};

class AuSong {
 public:
  static constexpr Int32 kMaxSamples = 100;
  static constexpr Int32 kMaxPatterns = 256;
  static constexpr Int32 kChannels = 32;

  AuSong() = default;
  AuSong(const AuSong&) = delete;
  AuSong& operator=(const AuSong&) = delete;
  virtual ~AuSong();

  // Reads and parses a module file: -1 when it cannot be read, a negative
  // status when it is not a module this class can play, else 0.
  virtual VXStatus load(const char* path) = 0;
  // Releases the file image; the song is then unloaded. Returns 0.
  virtual VXStatus unload();
  // A new player of this song's format; the caller owns it.
  virtual AuSongPlayer* createPlayer() = 0;

  // Reads the whole file into a new image; false when it cannot be opened,
  // held in memory ("Failed to allocate %ld bytes\n" on the standard output)
  // or read.
  bool loadFile(const char* path);
  // Copies size bytes as the file image and parses them as load() does.
  VXStatus loadMemory(const void* data, UInt32 size);

  bool loaded() const { return m_loaded != 0; }
  // The highest enabled channel number + 1; 0 without enabled channels.
  Int16 channelCount() const;
  UInt32 imageSize() const { return m_imageSize; }

  char m_name[28] = {};
  UInt16 m_orderCount = 0;
  UInt16 m_sampleCount = 0;
  UInt16 m_instrumentCount = 0;
  UInt16 m_patternCount = 0;
  UInt16 m_flags = 0;
  UInt16 m_createdWith = 0;
  UInt8 m_globalVolume = 0;
  UInt8 m_masterVolume = 0;
  UInt8 m_initialSpeed = 0;
  UInt8 m_initialTempo = 0;
  UInt8 m_stereo = 0;
  UInt8 m_defaultPans = 0;
  const UInt8* m_orders = nullptr;
  // Each pattern's packed data (null: an empty pattern), its length in bytes
  // and its rows.
  const UInt8* m_patterns[kMaxPatterns] = {};
  UInt32 m_patternBytes[kMaxPatterns] = {};
  UInt16 m_patternRows[kMaxPatterns] = {};
  UInt8 m_fastVolumeSlides = 0;
  UInt8* m_image = nullptr;
  UInt32 m_imageSize = 0;
  UInt8 m_loaded = 0;
  AuSongSample m_samples[kMaxSamples];
  AuSongChannel m_channels[kChannels] = {};

 protected:
  // Parses m_image; a negative status when the image is not a playable module.
  virtual VXStatus parse() = 0;
  // Parses the image just read; on failure the song is unloaded again.
  VXStatus parseImage();
  // Back to the state of an empty song, keeping the image.
  virtual void clearParsed();
  // Checks that [offset, offset + bytes) lies inside the image.
  bool inImage(uint64_t offset, uint64_t bytes) const;
};
