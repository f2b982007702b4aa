/*
 * Turns a module image into the tables that the player walks. parse() reads the header, channel
 * settings, order list and three offset lists, then gives each offset to parseInstrument(),
 * parseSample() or parsePattern(), which check it against the image before reading there. Sample
 * data and packed patterns are not copied but point into m_image, so the image has to stay in
 * memory as long as they are used.
 */
#include "audio/au_impulse_tracker_song.h"

#include <cstring>
#include <new>

#include "KOR/vx_byte_reader.h"
#include "audio/au_impulse_tracker_player.h"
#include "audio/au_mixer_voice.h"

namespace {

constexpr UInt32 kHeaderBytes = 0xC0;
// The node table starts at 0x136 and takes 3 bytes a node: a value and a 16-bit tick.
constexpr UInt32 kInstrumentBytes = 0x136 + 3 * AuItInstrument::kMaxNodes;
constexpr UInt32 kSampleHeaderBytes = 0x4C;  // through the data offset
constexpr UInt32 kPatternHeaderBytes = 8;
constexpr UInt8 kSurroundPan = 100;

}  // namespace

AuImpulseTrackerSong::~AuImpulseTrackerSong() { unload(); }

VXStatus AuImpulseTrackerSong::load(const char* path) {
  if (!loadFile(path)) return vxErrFailed;
  return parseImage();
}

AuSongPlayer* AuImpulseTrackerSong::createPlayer() {
  return new (std::nothrow) AuImpulseTrackerPlayer();
}

void AuImpulseTrackerSong::clearParsed() {
  AuSong::clearParsed();
  delete[] m_instruments;
  // Cleared so that a second call does not free the array again.
  m_instruments = nullptr;
  m_instrumentMode = 0;
  m_special = 0;
  m_mixVolume = 0;
}

VXStatus AuImpulseTrackerSong::parse() {
  VXByteReader r(m_image, m_imageSize);
  // This one check also covers the channel pans and volumes, which are read straight from m_image
  // below.
  if (!r.has(kHeaderBytes)) return vxErrStreamShort;

  // Header.
  r.seek(0x20);
  m_orderCount = r.u16le();
  m_instrumentCount = r.u16le();
  m_sampleCount = r.u16le();
  m_patternCount = r.u16le();
  m_createdWith = r.u16le();
  r.u16le();
  m_flags = r.u16le();
  m_special = r.u16le();
  m_globalVolume = r.u8();
  m_mixVolume = r.u8();
  m_masterVolume = m_mixVolume;
  m_initialSpeed = r.u8();
  m_initialTempo = r.u8();
  const UInt8 separation = r.u8();
  m_stereo = (m_flags & 1) && separation;
  m_instrumentMode = (m_flags & 4) ? 1 : 0;
  m_fastVolumeSlides = 1;
  // Must come before the loops below, which use these counts to index the sample and pattern
  // tables.
  if (m_sampleCount > kMaxSamples || m_patternCount > kMaxPatterns) return vxErrNotSupported;

  // Channels: a pan up to 64, or surround (played centred); others unused.
  for (Int32 i = 0; i < kChannels; ++i) {
    const UInt8 pan = m_image[0x40 + i];
    m_channels[i].enabled = pan <= 64 || pan == kSurroundPan;
    // Pans are scaled down by four, so 32 becomes 8, the same centre that surround gets.
    m_channels[i].pan = pan == kSurroundPan ? 8 : pan <= 64 ? UInt8(pan >> 2) : 0;
    m_channels[i].volume = m_image[0x80 + i];
  }

  // Order list, then the instrument, sample and pattern offsets.
  r.seek(kHeaderBytes);
  // The lists follow one another without gaps, so they must be taken in this order. One check
  // after the last catches a shortage in any of them.
  m_orders = r.take(m_orderCount);
  VXByteReader instrumentOffsets = r.sub(UInt32(m_instrumentCount) * 4);
  VXByteReader sampleOffsets = r.sub(UInt32(m_sampleCount) * 4);
  VXByteReader patternOffsets = r.sub(UInt32(m_patternCount) * 4);
  if (r.failed()) return vxErrStreamShort;

  // In sample mode the instruments stay null although their count is set, so the count alone does
  // not show that they exist.
  if (m_instrumentMode && m_instrumentCount) {
    m_instruments = new (std::nothrow) AuItInstrument[m_instrumentCount];
    if (!m_instruments) return vxErrNoMemory;
    for (Int32 i = 0; i < m_instrumentCount; ++i) {
      const VXStatus s = parseInstrument(m_instruments[i], instrumentOffsets.u32le());
      // The array stays allocated on failure, and clearParsed() frees it.
      if (s < 0) return s;
    }
  }
  for (Int32 i = 0; i < m_sampleCount; ++i) {
    const VXStatus s = parseSample(m_samples[i], sampleOffsets.u32le());
    if (s < 0) return s;
  }
  for (Int32 i = 0; i < m_patternCount; ++i) {
    const VXStatus s = parsePattern(i, patternOffsets.u32le());
    if (s < 0) return s;
  }
  return 0;
}

VXStatus AuImpulseTrackerSong::parseInstrument(AuItInstrument& ins, UInt32 offset) {
  if (!inImage(offset, kInstrumentBytes)) return vxErrStreamShort;
  VXByteReader r(m_image + offset, kInstrumentBytes);
  std::memset(&ins, 0, sizeof ins);
  r.seek(0x18);
  ins.m_globalVolume = r.u8();
  ins.m_defaultPan = r.u8();
  r.seek(0x40);
  for (Int32 n = 0; n < AuItInstrument::kNotes; ++n) {
    r.u8();
    // Each keyboard entry is a pair of bytes, of which only the second, the sample number for that
    // note, is kept.
    ins.m_keyboard[n] = r.u8();
  }
  r.seek(0x130);
  ins.m_envFlags = r.u8();
  ins.m_envNodeCount = r.u8();
  ins.m_envLoopBegin = r.u8();
  ins.m_envLoopEnd = r.u8();
  ins.m_envSustainBegin = r.u8();
  ins.m_envSustainEnd = r.u8();
  for (Int32 n = 0; n < AuItInstrument::kMaxNodes; ++n) {
    ins.m_envNodes[n].value = r.u8();
    ins.m_envNodes[n].tick = r.u16le();
  }
  // The envelope is walked by node index: more nodes than the record holds,
  // or a sustain loop outside them, would step past the node table.
  if (ins.m_envNodeCount > AuItInstrument::kMaxNodes) ins.m_envNodeCount = AuItInstrument::kMaxNodes;
  // Without nodes the envelope is switched off, because stepEnvelope() would otherwise read the
  // node before the first.
  if (ins.m_envNodeCount == 0) ins.m_envFlags &= UInt8(~1);
  if (ins.m_envSustainBegin >= ins.m_envNodeCount || ins.m_envSustainEnd >= ins.m_envNodeCount ||
      ins.m_envSustainBegin > ins.m_envSustainEnd) {
    ins.m_envFlags &= UInt8(~4);
  }
  return r.status();
}

VXStatus AuImpulseTrackerSong::parseSample(AuSongSample& sample, UInt32 offset) {
  if (!inImage(offset, kSampleHeaderBytes)) return vxErrStreamShort;
  VXByteReader r(m_image + offset, kSampleHeaderBytes);
  r.seek(0x11);
  sample.m_globalVolume = r.u8();
  const UInt8 flags = r.u8();
  sample.m_volume = r.u8();
  r.seek(0x2F);
  sample.m_pan = r.u8();
  const UInt32 frames = r.u32le();
  const UInt32 loopBegin = r.u32le();
  r.seek(0x3C);
  const UInt32 rate = r.u32le() & 0xFFFF;
  r.seek(0x48);
  const UInt32 dataOffset = r.u32le();
  if (r.failed()) return vxErrStreamShort;

  const bool sixteenBit = flags & 2;
  const uint64_t frameBytes = sixteenBit ? 2 : 1;
  // Worked in 64 bits, so that a huge frame count cannot wrap to a small size and pass the check
  // below. 0x80000000 frames of 16 bits would come to 0 in 32 bits.
  const uint64_t bytes = frames * frameBytes;
  sample.m_offset = dataOffset;
  sample.m_voiceType = sixteenBit ? auVoice16BitMono : auVoice8BitSigned;
  // A sample without frames is accepted but gets no data, and the player's trigger() passes over
  // it because its length is 0.
  if (bytes) {
    if (!inImage(dataOffset, bytes)) return vxErrStreamShort;
    sample.m_length = UInt32(bytes);
    sample.m_data = m_image + dataOffset;
    sample.m_end = sample.m_data + sample.m_length;
    if ((flags & 0x10) && loopBegin < frames) {
      // The loop start is counted in frames: frame 1000 of a 16-bit sample lies at byte 2000. A
      // loop that starts outside the sample is ignored.
      sample.m_loop = sample.m_data + loopBegin * frameBytes;
    }
  }
  sample.setRate(rate, 0);
  return 0;
}

VXStatus AuImpulseTrackerSong::parsePattern(Int32 index, UInt32 offset) {
  // Set before the early return, so that an empty pattern has a row count too.
  m_patternRows[index] = 64;
  if (offset == 0) return 0;  // an empty 64-row pattern
  if (!inImage(offset, kPatternHeaderBytes)) return vxErrStreamShort;
  VXByteReader r(m_image + offset, kPatternHeaderBytes);
  const UInt32 length = r.u16le();
  const UInt16 rows = r.u16le();
  // A pattern of no rows would move the song on at every tick.
  if (rows == 0) return vxErrNotSupported;
  // Cannot fall below zero, as the header was just found to lie inside the image.
  const UInt32 available = m_imageSize - offset - kPatternHeaderBytes;
  m_patternRows[index] = rows;
  m_patterns[index] = m_image + offset + kPatternHeaderBytes;
  // A stated length beyond the image is trimmed: 500 bytes with 300 left becomes 300, and
  // unpackRow() then gives blank rows once the data runs out.
  m_patternBytes[index] = length < available ? length : available;
  return 0;
}
