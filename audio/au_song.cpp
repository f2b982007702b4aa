/*
 * Owns the file image of a module and runs a format's parser over it. Loading drops the previous
 * song, fills a new image from a file or from memory, and then has parseImage() clear the parsed
 * fields and call parse(). The parsed pointers refer into the image, so both are discarded
 * together.
 */
#include "audio/au_song.h"

#include <cstdio>
#include <cstring>
#include <new>

AuSong::~AuSong() {
  delete[] m_image;
  m_image = nullptr;
}

VXStatus AuSong::unload() {
  delete[] m_image;
  m_image = nullptr;
  m_imageSize = 0;
  m_loaded = 0;
  clearParsed();
  return 0;
}

// The old song is gone even when this fails. It leaves the parsing to the caller.
bool AuSong::loadFile(const char* path) {
  unload();
  if (!path) return false;
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  long size = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
  if (size < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
    std::fclose(f);
    return false;
  }
  // The bounded reader addresses images of up to 4 GiB - 1 bytes.
  UInt8* image = uint64_t(size) <= 0xFFFFFFFFu ? new (std::nothrow) UInt8[size_t(size) + 1]
                                                : nullptr;
  if (!image) {
    std::printf("Failed to allocate %ld bytes\n", size);
    std::fflush(stdout);
    std::fclose(f);
    return false;
  }
  size_t total = 0;
  // fread may deliver less than asked, so it repeats until the file is complete or nothing more
  // comes. A file that ends early is kept at the size really read, which is what the parser's
  // bounds go by.
  while (total < size_t(size)) {
    const size_t n = std::fread(image + total, 1, size_t(size) - total, f);
    if (n == 0) break;
    total += n;
  }
  std::fclose(f);
  // An empty file passes with size 0 and is left for the parser to judge.
  if (size > 0 && total == 0) {
    delete[] image;
    return false;
  }
  m_image = image;
  m_imageSize = UInt32(total);
  m_loaded = 1;
  return true;
}

// data must not point into this song's own image, which is freed before the copy. Null is accepted
// with size 0.
VXStatus AuSong::loadMemory(const void* data, UInt32 size) {
  unload();
  if (!data && size) return vxErrFailed;
  UInt8* image = new (std::nothrow) UInt8[size_t(size) + 1];
  if (!image) {
    std::printf("Failed to allocate %ld bytes\n", long(size));
    std::fflush(stdout);
    return vxErrNoMemory;
  }
  if (size) std::memcpy(image, data, size);
  m_image = image;
  m_imageSize = size;
  m_loaded = 1;
  return parseImage();
}

// A format's parser sets just the fields it knows, so everything is cleared first. A positive
// status is reported as 0.
VXStatus AuSong::parseImage() {
  clearParsed();
  const VXStatus status = parse();
  if (status < 0) unload();
  return status < 0 ? status : VXStatus(0);
}

void AuSong::clearParsed() {
  std::memset(m_name, 0, sizeof m_name);
  m_orderCount = m_sampleCount = m_instrumentCount = m_patternCount = 0;
  m_flags = m_createdWith = 0;
  m_globalVolume = m_masterVolume = m_initialSpeed = m_initialTempo = 0;
  m_stereo = m_defaultPans = m_fastVolumeSlides = 0;
  m_orders = nullptr;
  for (Int32 i = 0; i < kMaxPatterns; ++i) {
    m_patterns[i] = nullptr;
    m_patternBytes[i] = 0;
    m_patternRows[i] = 0;
  }
  for (AuSongSample& s : m_samples) s = AuSongSample();
  std::memset(m_channels, 0, sizeof m_channels);
}

Int16 AuSong::channelCount() const {
  // Searching from the top counts disabled channels in between: with 0, 1 and 5 enabled the result
  // is 6.
  for (Int32 i = kChannels - 1; i >= 0; --i) {
    if (m_channels[i].enabled) return Int16(i + 1);
  }
  return 0;
}

bool AuSong::inImage(uint64_t offset, uint64_t bytes) const {
  // Subtracting avoids a sum that could wrap. In a 100-byte image, offset 90 with 10 bytes fits
  // and with 11 doesn't; offset 100 fits with 0 bytes.
  return offset <= m_imageSize && bytes <= m_imageSize - offset;
}
