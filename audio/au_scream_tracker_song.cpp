/*
 * Reads a module's header, channel settings, samples and patterns out of the file image that the
 * base class holds. The header's counts size the order list and pointer tables behind it, and
 * those pointers lead to each sample and pattern. Sample and pattern data stay in the image and
 * are referred to by pointer, so they are valid until the song is unloaded. A negative status from
 * any step makes parseImage() unload the whole song.
 */
#include "audio/au_scream_tracker_song.h"

#include <new>

#include "KOR/vx_byte_reader.h"
#include "audio/au_mixer_voice.h"
#include "audio/au_scream_tracker_player.h"

namespace {

constexpr UInt32 kHeaderBytes = 0x60;
constexpr UInt32 kSampleHeaderBytes = 0x22;  // through the middle-C rate
constexpr UInt8 kDefaultPansMarker = 252;
constexpr UInt16 kFastSlidesVersion = 0x1300;
constexpr UInt16 kFastSlidesFlag = 0x40;

}  // namespace

// Unloading nulls m_image, so the base destructor's own delete[] does nothing.
AuScreamTrackerSong::~AuScreamTrackerSong() { unload(); }

VXStatus AuScreamTrackerSong::load(const char* path) {
  if (!loadFile(path)) return vxErrFailed;
  return parseImage();
}

AuSongPlayer* AuScreamTrackerSong::createPlayer() {
  return new (std::nothrow) AuScreamTrackerPlayer();
}

VXStatus AuScreamTrackerSong::parse() {
  VXByteReader r(m_image, m_imageSize);
  if (!r.has(kHeaderBytes)) return vxErrStreamShort;

  // Header.
  for (Int32 i = 0; i < 27; ++i) {
    // At most 27 characters are copied, so the last byte of m_name stays the zero that
    // clearParsed() wrote.
    const UInt8 c = m_image[i];
    if (!c) break;
    m_name[i] = char(c);
  }
  r.seek(0x20);
  m_orderCount = r.u16le();
  m_sampleCount = r.u16le();
  m_patternCount = r.u16le();
  m_flags = r.u16le();
  m_createdWith = r.u16le();
  r.seek(0x30);
  m_globalVolume = r.u8();
  m_initialSpeed = r.u8();
  m_initialTempo = r.u8();
  const UInt8 master = r.u8();
  // The low seven bits are the volume and the top bit is the stereo flag: 0xB0 gives volume 48 and
  // stereo 1.
  m_masterVolume = master & 0x7F;
  m_stereo = master >> 7;
  r.u8();
  m_defaultPans = r.u8() == kDefaultPansMarker;
  m_fastVolumeSlides = m_createdWith == kFastSlidesVersion || (m_flags & kFastSlidesFlag);
  // Must precede the loops below, which index the fixed arrays m_samples and m_patterns by these
  // counts.
  if (m_sampleCount > kMaxSamples || m_patternCount > kMaxPatterns) return vxErrNotSupported;

  // Channels: 0..7 and 8..15 are the two sides; anything else is unused.
  r.seek(0x40);
  for (Int32 i = 0; i < kChannels; ++i) {
    const UInt8 setting = r.u8();
    m_channels[i].enabled = setting < 16;
    m_channels[i].pan = setting < 8 ? 0 : 15;
  }

  // Order list, sample and pattern parapointers, default pans.
  r.seek(kHeaderBytes);
  // The tables lie back to back, so these reads must keep their order: orders, sample pointers,
  // pattern pointers, then pans.
  m_orders = r.take(m_orderCount);
  VXByteReader samplePointers = r.sub(UInt32(m_sampleCount) * 2);
  VXByteReader patternPointers = r.sub(UInt32(m_patternCount) * 2);
  if (m_defaultPans) {
    // Replaces the side-based pans set above; just the low nibble is used.
    for (Int32 i = 0; i < kChannels; ++i) m_channels[i].pan = r.u8() & 15;
  }
  if (r.failed()) return vxErrStreamShort;

  for (Int32 i = 0; i < m_sampleCount; ++i) {
    // Pointers count 16-byte units: 0x0012 means byte 0x120 of the image.
    const VXStatus s = parseSample(m_samples[i], UInt32(samplePointers.u16le()) * 16);
    if (s < 0) return s;
  }
  for (Int32 i = 0; i < m_patternCount; ++i) {
    const VXStatus s = parsePattern(i, UInt32(patternPointers.u16le()) * 16);
    if (s < 0) return s;
  }
  return 0;
}

VXStatus AuScreamTrackerSong::parseSample(AuSongSample& sample, UInt32 offset) {
  if (!inImage(offset, kSampleHeaderBytes)) return vxErrStreamShort;
  VXByteReader r(m_image + offset, kSampleHeaderBytes);
  r.seek(0x0E);
  const UInt32 dataOffset = UInt32(r.u16le()) * 16;
  const UInt32 frames = r.u16le();
  r.seek(0x14);
  const UInt32 loopBegin = r.u16le();
  r.seek(0x1C);
  sample.m_volume = r.u8();
  r.seek(0x1F);
  const UInt8 flags = r.u8();
  const UInt32 rate = r.u16le();

  const bool sixteenBit = flags & 4;
  const UInt32 frameBytes = sixteenBit ? 2 : 1;
  sample.m_offset = dataOffset;
  // Lengths are kept in bytes, while the file counts frames: 1000 frames of 16 bits make 2000
  // bytes. The frame count has 16 bits, so this can't overflow.
  sample.m_length = frames * frameBytes;
  sample.m_voiceType = sixteenBit ? auVoice16BitMono : auVoice8BitUnsigned;
  if (sample.m_length) {
    // Sample data that runs past the image refuses the module, unlike pattern data, which is
    // shortened.
    if (!inImage(dataOffset, sample.m_length)) return vxErrStreamShort;
    sample.m_data = m_image + dataOffset;
    sample.m_end = sample.m_data + sample.m_length;
    // The loop start is in frames too and is scaled the same way. A start at or past the end is
    // ignored, and the sample plays without that loop.
    if ((flags & 1) && loopBegin < frames) sample.m_loop = sample.m_data + loopBegin * frameBytes;
  }
  sample.setRate(rate, 0);
  return 0;
}

// Records where a pattern's packed rows begin, just after their 2-byte length. Offset 0 leaves the
// data pointer null, which the player treats as a pattern of empty rows.
VXStatus AuScreamTrackerSong::parsePattern(Int32 index, UInt32 offset) {
  m_patternRows[index] = 64;
  if (offset == 0) return 0;  // an empty pattern
  if (!inImage(offset, 2)) return vxErrStreamShort;
  const UInt32 length = UInt32(m_image[offset] | (m_image[offset + 1] << 8));
  // The check above guarantees offset + 2 fits, so this can't wrap. In a 1000-byte image, a
  // pattern at 960 has 38 bytes available, and a stated length of 64 is cut to 38.
  const UInt32 available = m_imageSize - offset - 2;
  m_patterns[index] = m_image + offset + 2;
  m_patternBytes[index] = length < available ? length : available;
  return 0;
}
