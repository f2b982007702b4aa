#include "audio/au_mixer_voice.h"

#include <cstdint>
#include <cstring>

const Int16 AuNotePeriodTable[12] = {1712, 1616, 1524, 1440, 1356, 1280,
                                     1208, 1140, 1076, 1016, 960,  907};

namespace {

constexpr UInt32 kPeriodBaseNumerator = 0x20AB000;  // 34254848
constexpr Int32 kPeriodStepNumerator = 14143864;

bool isOggType(UInt8 type) { return type == auVoiceOgg || type == auVoiceOggStereo; }

// Pointers into different buffers are compared as addresses: a voice may be
// handed data that has nothing to do with where it stood.
bool within(const UInt8* p, const UInt8* begin, const UInt8* end) {
  const uintptr_t a = reinterpret_cast<uintptr_t>(p);
  return a >= reinterpret_cast<uintptr_t>(begin) && a <= reinterpret_cast<uintptr_t>(end);
}

}  // namespace

Int32 auNotePeriod(Int32 note) {
  if (note >= 0 && note < 12) return AuNotePeriodTable[note];
  if (note >= -12 && note < 0) return 2 * AuNotePeriodTable[note + 12];
  return 0;
}

UInt32 auPeriodBase(UInt32 rate) { return rate ? kPeriodBaseNumerator / rate : 0; }

size_t auOggRead(void* dest, size_t size, size_t count, void* source) {
  AuMixerVoice* v = static_cast<AuMixerVoice*>(source);
  const size_t left = size_t(v->m_oggEnd - v->m_oggRead);
  size_t n = size * count;
  if (n > left) n = left;
  if (n) std::memcpy(dest, v->m_oggRead, n);
  v->m_oggRead += n;
  return n;
}

// As fseek, except that a position outside the stream is refused (-1) rather
// than left for the next read to run off the buffer.
int auOggSeek(void* source, ogg_int64_t offset, int whence) {
  AuMixerVoice* v = static_cast<AuMixerVoice*>(source);
  const ogg_int64_t size = v->m_oggEnd - v->m_oggStart;
  ogg_int64_t base = 0;
  switch (whence) {
    case 0:
      base = 0;
      break;
    case 1:
      base = v->m_oggRead - v->m_oggStart;
      break;
    case 2:
      base = size;
      break;
    default:
      return -1;
  }
  const ogg_int64_t target = base + offset;
  if (target < 0 || target > size) return -1;
  v->m_oggRead = v->m_oggStart + target;
  return 0;
}

int auOggClose(void*) { return 0; }  // the bytes belong to the resource

long auOggTell(void* source) {
  AuMixerVoice* v = static_cast<AuMixerVoice*>(source);
  return long(v->m_oggRead - v->m_oggStart);
}

AuMixerVoice::~AuMixerVoice() { closeOgg(); }

void AuMixerVoice::closeOgg() {
  if (m_oggOpen) ov_clear(&m_decoder);
  m_oggOpen = false;
  m_oggStart = m_oggRead = m_oggEnd = nullptr;
}

void AuMixerVoice::reset() {
  closeOgg();
  m_periodBase = 0;
  m_period = 0;
  m_step = 0;
  m_volume = 0;
  m_pan = 0;
  m_fraction = 0;
  m_start = m_current = m_loop = m_end = nullptr;
  m_type = 0;
}

void AuMixerVoice::setSample(const UInt8* start, const UInt8* end, const UInt8* loop,
                             UInt32 periodBase, UInt8 type) {
  if (isOggType(m_type) && m_oggOpen) {
    closeOgg();
    m_start = nullptr;
  }
  if (!start) return;

  if (isOggType(type)) {
    m_type = auVoiceOgg;
    m_loop = loop;
    m_oggStart = m_oggRead = start;
    m_oggEnd = end;
    m_start = m_end = m_current = nullptr;
    static const ov_callbacks callbacks = {auOggRead, auOggSeek, auOggClose, auOggTell};
    if (ov_open_callbacks(this, &m_decoder, nullptr, 0, callbacks) == 0) {
      m_oggOpen = true;
      const vorbis_info* info = ov_info(&m_decoder, -1);
      m_periodBase = auPeriodBase(info && info->rate > 0 ? UInt32(info->rate) : 0);
    } else {
      m_oggStart = m_oggRead = m_oggEnd = nullptr;
    }
    return;
  }

  m_type = type;
  m_start = start;
  m_end = end;
  m_loop = loop;
  m_periodBase = periodBase;
  // A voice still standing in other data would read outside the new sample
  // before it is restarted.
  if (m_current && !within(m_current, start, end)) m_current = nullptr;
}

void AuMixerVoice::restart(UInt32 sampleRate) {
  if (isOggType(m_type)) {
    if (!m_oggOpen) {
      m_current = nullptr;
      return;
    }
    ov_pcm_seek(&m_decoder, 0);
    m_start = m_current = m_end = m_decodeBuffer;
    m_fraction = 0;
    const vorbis_info* info = ov_info(&m_decoder, -1);
    if (info) {
      if (info->channels == 2) m_type = auVoiceOggStereo;
      if (info->rate > 0) sampleRate = UInt32(info->rate);
    }
  } else {
    m_current = m_start;
    m_fraction = 0;
  }
  // 64-bit so that Ogg streams above 65535 Hz keep their rate.
  m_step = m_outputRate ? UInt32((uint64_t(sampleRate) << 16) / m_outputRate) : 0;
}

void AuMixerVoice::applyPeriod(Int32 period, UInt32 x) {
  const Int32 divisor = m_outputRate >> 5;
  if (divisor == 0) return;
  m_period = period;
  m_step = UInt32((int64_t(kPeriodStepNumerator / int64_t(x)) << 10) / divisor);
}

void AuMixerVoice::setPeriod(Int32 period) {
  const int64_t x = (int64_t(m_periodBase) * (period >> 1)) >> 12;
  if (x <= 0 || x > INT32_MAX) return;
  applyPeriod(period >> 1, UInt32(x));
}

void AuMixerVoice::setPitch(Int32 period) {
  if (m_periodBase == 0) {
    m_current = nullptr;
    return;
  }
  setPeriod(period);
  m_current = m_start;
  m_fraction = 0;
}

void AuMixerVoice::setNote(Int32 octave, Int32 note) {
  // The table has twelve entries; the four codes past it name no note.
  if ((note & 15) >= 12) return;
  const Int32 shifted = Int32(m_periodTable[note & 15]) * 16;
  const Int32 period = octave >= 32 ? 0 : octave <= 0 ? shifted : shifted >> octave;
  if (m_periodBase == 0) {
    m_current = nullptr;
    return;
  }
  const int64_t x = (int64_t(m_periodBase) * period) >> 12;
  if (x > 0 && x <= INT32_MAX) applyPeriod(period, UInt32(x));
  m_current = m_start;
  m_fraction = 0;
}

void AuMixerVoice::setPosition(UInt32 byteOffset) {
  if (!m_start || byteOffset >= UInt32(m_end - m_start)) {
    m_current = nullptr;
    return;
  }
  m_current = m_start + byteOffset;
}

void AuMixerVoice::setLoop(UInt32 byteOffset) {
  if (isOggType(m_type)) {
    m_loop = m_oggStart ? m_oggStart : m_decodeBuffer;
    return;
  }
  const uint64_t bytes = m_type == auVoice16BitMono ? uint64_t(byteOffset) * 2 : byteOffset;
  // A loop point outside the data would send the voice past its end.
  m_loop = m_start && bytes < uint64_t(m_end - m_start) ? m_start + bytes : nullptr;
}

long AuMixerVoice::refillOgg() {
  int bitstream = 0;
  long n = ov_read(&m_decoder, reinterpret_cast<char*>(m_decodeBuffer), sizeof m_decodeBuffer,
                   &bitstream);
  if (n == 0 && m_loop) {
    if (ov_pcm_seek(&m_decoder, 0) != 0) return 0;
    // A stream that yields nothing from its very start has nothing to loop.
    n = ov_read(&m_decoder, reinterpret_cast<char*>(m_decodeBuffer), sizeof m_decodeBuffer,
                &bitstream);
  }
  return n;
}
