// One voice of the software mixer: a point-sampled source (8- or 16-bit PCM
// in memory, or an Ogg Vorbis stream decoded as it is consumed) with volume,
// pan and a 16.16 fixed-point step. Voices are set up by the main thread under
// the device mutex and read by the mixer on the audio thread.
#pragma once

#include <tremor/ivorbisfile.h>

#include "KOR/vx_types.h"

// Semitone periods from C; 1712 plays a sample at about its natural rate.
extern const Int16 AuNotePeriodTable[12];

enum : UInt8 {
  auVoice8BitUnsigned = 0,
  auVoice8BitSigned = 1,
  auVoice16BitMono = 3,
  auVoiceOgg = 4,
  auVoice16BitStereo = 5,
  auVoiceOggStereo = 6,
};

// The period of a note: 0..11 name the table's semitones, -12..-1 the
// octave below them (twice the period); other notes give 0.
Int32 auNotePeriod(Int32 note);

// The period base of a sample: 0x20AB000 / rate, 0 (no pitch control) for a
// rate of 0.
UInt32 auPeriodBase(UInt32 rate);

class AuMixerVoice {
 public:
  AuMixerVoice() = default;
  ~AuMixerVoice();
  AuMixerVoice(const AuMixerVoice&) = delete;
  AuMixerVoice& operator=(const AuMixerVoice&) = delete;

  // Attaches data [start, end) looping at loop (null: play once). For Ogg the
  // range is the compressed stream, a decoder is opened and the voice stays
  // silent until restart().
  void setSample(const UInt8* start, const UInt8* end, const UInt8* loop, UInt32 periodBase,
                 UInt8 type);
  // Rewinds and plays at sampleRate (an Ogg stream uses its own rate).
  void restart(UInt32 sampleRate);
  void setPeriod(Int32 period);
  // As setPeriod, then rewinds; a voice without a period base falls silent.
  void setPitch(Int32 period);
  void setNote(Int32 octave, Int32 note);
  void setVolume(UInt16 volume) { m_volume = volume; }
  void setPan(Int32 pan) { m_pan = UInt16(pan < 0 ? 0 : pan > 15 ? 15 : pan); }
  void setPosition(UInt32 byteOffset);
  void setLoop(UInt32 byteOffset);
  void stop() { m_current = nullptr; }

  bool isPlaying() const { return m_current != nullptr; }
  bool hasOggStream() const { return m_oggOpen; }
  UInt32 periodBase() const { return m_periodBase; }
  Int32 period() const { return m_period; }
  UInt32 step() const { return m_step; }
  UInt16 volume() const { return m_volume; }
  UInt16 pan() const { return m_pan; }
  UInt8 type() const { return m_type; }
  const UInt8* start() const { return m_start; }
  const UInt8* current() const { return m_current; }
  const UInt8* loop() const { return m_loop; }
  const UInt8* end() const { return m_end; }

 private:
  friend class AuMixer;
  friend size_t auOggRead(void* dest, size_t size, size_t count, void* source);
  friend int auOggSeek(void* source, ogg_int64_t offset, int whence);
  friend long auOggTell(void* source);

  // Back to the state of a new voice; an open decoder is closed first.
  void reset();
  void setOutputRate(UInt16 rate) { m_outputRate = rate; }
  void setPeriodTable(const Int16* table) { m_periodTable = table; }
  void applyPeriod(Int32 period, UInt32 x);
  void closeOgg();
  // Decodes the next buffer of an Ogg voice: the byte count, 0 at the end of
  // a stream that does not loop (or yields nothing from its start), negative
  // for a decoding error.
  long refillOgg();

  UInt32 m_periodBase = 0;
  Int32 m_period = 0;
  UInt32 m_step = 0;
  UInt16 m_volume = 0;
  UInt16 m_pan = 0;
  UInt16 m_fraction = 0;
  const UInt8* m_start = nullptr;
  const UInt8* m_current = nullptr;
  const UInt8* m_loop = nullptr;
  const UInt8* m_end = nullptr;
  UInt16 m_outputRate = 0;
  UInt8 m_type = 0;
  const Int16* m_periodTable = AuNotePeriodTable;
  bool m_oggOpen = false;
  OggVorbis_File m_decoder{};
  const UInt8* m_oggStart = nullptr;
  const UInt8* m_oggRead = nullptr;
  const UInt8* m_oggEnd = nullptr;
  alignas(4) UInt8 m_decodeBuffer[1024] = {};
};

// In-memory stream callbacks handed to Tremor; the data source is the voice.
size_t auOggRead(void* dest, size_t size, size_t count, void* source);
int auOggSeek(void* source, ogg_int64_t offset, int whence);
int auOggClose(void* source);
long auOggTell(void* source);
