/*
 * Turns packed pattern rows into volumes and periods for the voices. processRow() unpacks a row,
 * triggers its notes and starts its effects; processTick() carries those effects on from the same
 * row data; both finish in updateChannels(). Row cells are indexed by pattern channel, but channel
 * states and voices by song channel. channelOf() links the two: directly in sample mode, and
 * through m_voiceMap in instrument mode, where chooseChannel() fills the map as notes start.
 */
#include "audio/au_impulse_tracker_player.h"

#include <cmath>
#include <cstring>

#include "audio/au_impulse_tracker_song.h"
#include "audio/au_mixer.h"

namespace {

constexpr UInt16 kOldEffectsFlag = 0x10;
// Volume column 193..202: tone portamento with these parameters.
const UInt8 kVolumePortaParams[10] = {0, 1, 2, 4, 8, 16, 32, 64, 128, 255};

// Zero is what an unpacked cell holds when its row gives no note.
bool isNote(UInt8 note) { return note >= 1 && note <= 253; }

bool isVolumePorta(const AuRowCell& cell) {
  return cell.volume >= 194 && cell.volume <= 203;  // stored plus 1
}

}  // namespace

const UInt16* AuImpulseTrackerPlayer::slideTable() {
  // Built once, on first use, and shared by all players. Entry 95 is 8192 * (2 - 1) = 8192, which
  // doubles a period, a full octave; the last entry is about 43,450 and still fits 16 bits.
  static const struct Table {
    Table() {
      for (Int32 i = 0; i < kSlideSteps; ++i) {
        v[i] = UInt16(std::lround(8192.0 * (std::pow(2.0, (i + 1) / 96.0) - 1.0)));
      }
    }
    UInt16 v[kSlideSteps];
  } table;
  return table.v;
}

AuImpulseTrackerPlayer::AuImpulseTrackerPlayer() : m_slideTable(slideTable()) {
  // Filling with -1 bytes marks each entry as having no song channel.
  std::memset(m_voiceMap, -1, sizeof m_voiceMap);
}

bool AuImpulseTrackerPlayer::acceptsSong(const AuSong* song) const {
  return dynamic_cast<const AuImpulseTrackerSong*>(song) != nullptr;
}

const AuImpulseTrackerSong* AuImpulseTrackerPlayer::it() const {
  // The cast is unchecked; acceptsSong() is the test that a song really has this type.
  return static_cast<const AuImpulseTrackerSong*>(m_song);
}

void AuImpulseTrackerPlayer::resetLocked() {
  AuSongPlayer::resetLocked();
  for (Int32 c = 0; c < kChannels; ++c) {
    m_channels[c].envelopeVolume = 64;
    // Channels start out ended, so chooseChannel() sees them as free.
    if (c < m_channelCount) m_channels[c].released = m_channels[c].ended = 1;
  }
  std::memset(m_voiceMap, -1, sizeof m_voiceMap);
  std::memset(m_rowData, 0, sizeof m_rowData);
  std::memset(m_unpack, 0, sizeof m_unpack);
  m_patternPos = VXByteReader();
  m_rowCount = 64;
}

const AuItInstrument* AuImpulseTrackerPlayer::instrumentOf(const AuChannelState& c) const {
  const AuImpulseTrackerSong* song = it();
  // Instrument numbers are 1-based and 0 means none, so the number is checked before 1 is taken
  // off.
  if (!song->m_instrumentMode || !song->m_instruments || c.instrument == 0 ||
      c.instrument > song->m_instrumentCount) {
    return nullptr;
  }
  return &song->m_instruments[c.instrument - 1];
}

Int32 AuImpulseTrackerPlayer::finalVolume(Int32 channel) const {
  const AuChannelState& c = m_channels[channel];
  if (c.volume <= 0 || !m_song) return 0;
  // With volume 64, global volume 128 and m_volume 256 this gives 64; an envelope at 32 then
  // halves it to 32.
  const Int32 mixed = (m_volume * ((c.volume * m_song->m_globalVolume) >> 7)) / 256;
  return (mixed * c.envelopeVolume) / 64;
}

void AuImpulseTrackerPlayer::startPattern() {
  fetchOrder();
  const AuImpulseTrackerSong* song = it();
  // An order without a stored pattern plays as 64 blank rows.
  m_rowCount = 64;
  m_patternPos = VXByteReader();
  if (m_pattern >= 0 && m_pattern < song->m_patternCount && song->m_patterns[m_pattern]) {
    m_patternPos = VXByteReader(song->m_patterns[m_pattern], song->m_patternBytes[m_pattern]);
    m_rowCount = song->m_patternRows[m_pattern];
  }
  // Each pattern is packed on its own.
  std::memset(m_unpack, 0, sizeof m_unpack);
  // A break to a row the new pattern does not have starts it from the top.
  if (m_row >= m_rowCount) m_row = 0;
  // Packed rows vary in length and lean on values remembered from earlier rows, so a row can't be
  // found directly. To start at row 20, rows 0 to 19 are unpacked and dropped.
  for (Int32 r = 0; r < m_row; ++r) unpackRow();
}

void AuImpulseTrackerPlayer::unpackRow() {
  std::memset(m_rowData, 0, sizeof m_rowData);
  VXByteReader& r = m_patternPos;
  for (;;) {
    const UInt8 what = r.u8();
    if (r.failed() || what == 0) return;
    // The low bits give the channel plus 1, and the top bit says that a new mask follows. 0x83 is
    // channel 2 with a new mask; 0x03 is channel 2 with its previous one.
    const Int32 ch = (what - 1) & 63;
    UnpackMemory& m = m_unpack[ch];
    const UInt8 mask = (what & 0x80) ? r.u8() : m.mask;
    m.mask = mask;
    AuRowCell cell = {};
    if (mask & 1) cell.note = m.note = r.u8();
    if (mask & 2) cell.instrument = m.instrument = r.u8();
    if (mask & 4) {
      m.volume = r.u8();
      // Stored plus 1 so that 0 can mean no volume: a volume of 0 becomes 1, and 64 becomes 65.
      cell.volume = UInt8(m.volume + 1);
    }
    if (mask & 8) {
      cell.command = m.command = r.u8();
      cell.parameter = m.parameter = r.u8();
    }
    // The upper four mask bits repeat the channel's remembered values without reading any bytes.
    if (mask & 0x10) cell.note = m.note;
    if (mask & 0x20) cell.instrument = m.instrument;
    if (mask & 0x40) cell.volume = UInt8(m.volume + 1);
    if (mask & 0x80) {
      cell.command = m.command;
      cell.parameter = m.parameter;
    }
    // A cell cut short by the end of the data is dropped, while the cells before it in the row
    // stay.
    if (r.failed()) return;
    m_rowData[ch] = cell;
  }
}

Int32 AuImpulseTrackerPlayer::channelOf(Int32 p) const {
  if (!it()->m_instrumentMode) return p;
  return p < 32 ? m_voiceMap[p] : -1;
}

Int32 AuImpulseTrackerPlayer::chooseChannel(Int32 p, Int32 current) {
  Int32 chosen = -1;
  // trigger() has just marked the current channel ended, so a pattern channel that has one gets it
  // back. The searches serve those with none: first an ended channel, then one that is only
  // released.
  if (current >= 0 && m_channels[current].ended) chosen = current;
  for (Int32 c = 0; chosen < 0 && c < m_channelCount; ++c) {
    if (m_channels[c].ended) chosen = c;
  }
  for (Int32 c = 0; chosen < 0 && c < m_channelCount; ++c) {
    if (m_channels[c].released) chosen = c;
  }
  // With everything still sounding, the note takes over the song channel of its own number.
  if (chosen < 0) chosen = current >= 0 ? current : p;
  for (Int32 q = 0; q < m_channelCount; ++q) {
    // A song channel answers to one pattern channel at a time. Without this the former owner's
    // effects would go on changing the new note.
    if (q != p && m_voiceMap[q] == chosen) m_voiceMap[q] = -1;
  }
  // A channel newly taken by this pattern channel plays at its pan.
  if (current != chosen) m_channels[chosen].pan = m_song->m_channels[p].pan;
  m_voiceMap[p] = Int8(chosen);
  return chosen;
}

void AuImpulseTrackerPlayer::restartEnvelope(AuChannelState& c) {
  c.envelopeNode = 0;
  c.envelopeTick = 0;
}

void AuImpulseTrackerPlayer::trigger(Int32 p) {
  const AuRowCell& cell = m_rowData[p];
  const AuImpulseTrackerSong* song = it();
  // With tone portamento the cell's note is the pitch to slide to, so it must not start a new
  // note.
  const bool porta = cell.command == auEffectTonePorta || isVolumePorta(cell);
  const bool newNote = isNote(cell.note) && !porta;

  Int32 ch = channelOf(p);
  if (newNote) {
    // The old note is given up before a channel is chosen, so that its channel can be reused.
    if (ch >= 0) m_channels[ch].released = m_channels[ch].ended = 1;
    if (song->m_instrumentMode) ch = chooseChannel(p, ch);
  }
  if (ch < 0) return;  // nothing plays on this pattern channel yet
  AuChannelState& c = m_channels[ch];
  AuMixerVoice& voice = voiceOf(ch);

  if (cell.instrument) {
    Int32 sample = 0;
    if (!song->m_instrumentMode) {
      sample = cell.instrument;
    } else if (cell.instrument <= song->m_instrumentCount) {
      c.instrument = cell.instrument;
      const AuItInstrument& ins = song->m_instruments[cell.instrument - 1];
      sample = cell.note < AuItInstrument::kNotes ? ins.m_keyboard[cell.note] : 0;
      if (!porta) restartEnvelope(c);
    }
    // A number that leads to no sample data leaves the current sample and volume as they were.
    if (sample >= 1 && sample <= song->m_sampleCount && song->m_samples[sample - 1].m_length) {
      c.sample = UInt8(sample);
      c.volume = song->m_samples[sample - 1].m_volume;
    }
  }

  if (newNote) {
    // Note 61 splits into octave 5 and semitone 1.
    c.octave = UInt8(cell.note / 12);
    c.note = UInt8(cell.note % 12);
    if (c.sample) {
      const AuSongSample& s = song->m_samples[c.sample - 1];
      voice.setSample(s.m_data, s.m_end, s.m_loop, s.m_periodBase, s.m_voiceType);
    }
    voice.setPan(c.pan);
    voice.setNote(c.octave, c.note);
    // Read back from the voice after setNote(), so that slides start from the period it is really
    // playing.
    c.period = UInt16(voice.period());
    c.released = c.ended = 0;
    // Every new note starts its envelope again, or a note after one whose
    // envelope had died away would stay silent.
    restartEnvelope(c);
  } else if (cell.note == auNoteCut) {
    c.released = c.ended = 1;
    voice.stop();
  } else if (cell.note == auNoteOff) {
    // The channel sounds on: stepEnvelope() lets a released envelope run past its sustain loop,
    // and ends the channel when its instrument has no envelope switched on.
    c.released = 1;
  }

  // Comes after the instrument, so a volume in the row replaces the sample's default. Stored
  // values above 65 are not plain volumes.
  if (cell.volume && cell.volume - 1 <= 64) c.volume = Int16(cell.volume - 1);
  volumeColumnPortamento(ch, cell, true);
}

void AuImpulseTrackerPlayer::volumeColumnPortamento(Int32 ch, const AuRowCell& cell, bool first) {
  if (!isVolumePorta(cell)) return;
  // A stored 197 picks entry 3, which is a parameter of 4.
  tonePortamento(ch, cell.note, kVolumePortaParams[cell.volume - 194], first);
}

void AuImpulseTrackerPlayer::globalEffects(const AuRowCell& cell) {
  const UInt8 p = cell.parameter;
  switch (cell.command) {
    case auEffectSetSpeed:
      if (p) m_speed = p;
      break;
    case auEffectJump: setJump(p, 0); break;
    // The parameter is the row at which the next order starts.
    case auEffectBreak: setJump(UInt8(m_order + 1), p); break;
    case auEffectTempo: setTempo(p); break;
    default: break;
  }
}

void AuImpulseTrackerPlayer::rowEffects(Int32 ch, const AuRowCell& cell) {
  const UInt8 p = cell.parameter;
  switch (cell.command) {
    case auEffectVolumeSlide: volumeSlide(ch, p, true); break;
    case auEffectPortaDown:
    case auEffectPortaUp:
      // The row only notes the speed, and tickEffects() moves the period. Tone portamento reads
      // the same field, so one without a parameter goes on at this speed.
      if (p) m_channels[ch].slideSpeed = Int16(m_speedUnit * p);
      break;
    case auEffectTonePorta: tonePortamento(ch, cell.note, p, true); break;
    case auEffectVibrato: vibrato(ch, p, true); break;
    case auEffectVibratoSlide:
      volumeSlide(ch, p, true);
      // The parameter belongs to the volume slide, so the vibrato is given 0.
      vibrato(ch, 0, true);
      break;
    case auEffectOffset: sampleOffset(ch, p); break;
    case auEffectSpecial: specialEffect(ch, p, true); break;
    default: break;
  }
}

void AuImpulseTrackerPlayer::tickEffects(Int32 ch, const AuRowCell& cell) {
  const UInt8 p = cell.parameter;
  switch (cell.command) {
    case auEffectVolumeSlide: volumeSlide(ch, p, false); break;
    case auEffectPortaDown: portamento(ch, p, true); break;
    case auEffectPortaUp: portamento(ch, p, false); break;
    case auEffectTonePorta: tonePortamento(ch, cell.note, p, false); break;
    case auEffectVibrato: vibrato(ch, p, false); break;
    case auEffectVibratoSlide:
      volumeSlide(ch, p, false);
      vibrato(ch, 0, false);
      break;
    case auEffectSpecial: specialEffect(ch, p, false); break;
    default: break;
  }
}

void AuImpulseTrackerPlayer::volumeSlide(Int32 ch, UInt8 param, bool first) {
  AuChannelState& c = m_channels[ch];
  if (param) {
    c.lastVolumeSlide = param;
  } else {
    param = c.lastVolumeSlide;
  }
  const Int32 x = param >> 4, y = param & 15;
  // Worked in half units: the volume moves half a step per tick.
  Int32 v = c.volume * 2;
  // 0x03 slides down by 3 half units and 0x30 up by 3, on the row and on each tick. 0xF2 goes down
  // by 2 and 0x2F up by 2, on the row only. Other mixes of two non-zero digits do nothing.
  if (x == 0) {
    v -= y;
  } else if (y == 0) {
    v += x;
  } else if (x == 15) {
    if (first) v -= y;
  } else if (y == 15) {
    if (first) v += x;
  }
  v = v < 0 ? 0 : v > 128 ? 128 : v;
  // The rounding alternates with the tick so that half steps add up over two ticks. Volume 40 with
  // 0x01 gives 79 half units: 40 on an even tick, then 39 on the odd one.
  c.volume = Int16((m_tick & 1) ? v / 2 : (v + 1) / 2);
}

void AuImpulseTrackerPlayer::portamento(Int32 ch, UInt8 param, bool down) {
  AuChannelState& c = m_channels[ch];
  const Int32 p = slideParam(ch, param);
  if (p == 0 || p >= kFineSlideParam) return;
  const int64_t step = m_slideTable[p - 1];
  int64_t period = c.period;
  if (down) {
    // A larger period is a lower pitch. Down multiplies by the ratio that up divides by, so equal
    // slides cancel apart from rounding. Parameter 1 has a step of 59: period 4096 becomes 4125
    // going down, or 4066 going up.
    period += (period * step) / 8192;
    if (period > kMaxPeriod) period = kMaxPeriod;
  } else {
    period = (period * 8192) / (step + 8192);
    if (period < kMinPeriod) period = kMinPeriod;
  }
  c.period = UInt16(period);
}

void AuImpulseTrackerPlayer::tonePortamento(Int32 ch, UInt8 note, UInt8 param, bool first) {
  AuChannelState& c = m_channels[ch];
  if (first) {
    // Each octave halves the period, hence the shift by the octave number.
    if (isNote(note)) c.portamentoTarget = (Int32(m_periodTable[note % 12]) * 16) >> (note / 12);
    if (param) c.slideSpeed = Int16(m_speedUnit * param);
  }
  // Undoes the scaling by m_speedUnit to get a table index. A speed of 0 gives -1, and nothing
  // moves.
  const Int32 index = c.slideSpeed / m_speedUnit - 1;
  if (index < 0 || c.portamentoTarget <= 0 || c.period == 0) return;
  const int64_t step = m_slideTable[index < kSlideSteps ? index : kSlideSteps - 1];
  int64_t period = c.period;
  if (period < c.portamentoTarget) {
    period += (period * step) / 8192;
    // Stopping at the target keeps the slide from overshooting and swinging back and forth around
    // it.
    if (period > c.portamentoTarget) period = c.portamentoTarget;
  } else if (period > c.portamentoTarget) {
    period = (period * 8192) / (step + 8192);
    if (period < c.portamentoTarget) period = c.portamentoTarget;
  }
  c.period = UInt16(period);
}

void AuImpulseTrackerPlayer::vibrato(Int32 ch, UInt8 param, bool first) {
  const bool oldEffects = m_song->m_flags & kOldEffectsFlag;
  if (first) {
    // Without old effects the depth is quartered: 0x4C becomes 0x43.
    if (!oldEffects) param = UInt8((param & 0xF0) | ((param & 15) >> 2));
    setVibrato(ch, param);
    // Under old effects the vibrato moves on ticks only, not on the row itself.
    if (oldEffects) return;
  }
  advanceVibrato(ch);
}

void AuImpulseTrackerPlayer::stepEnvelope(Int32 ch) {
  AuChannelState& c = m_channels[ch];
  const AuItInstrument* ins = instrumentOf(c);
  if (!ins) {
    c.envelopeVolume = 64;
    return;
  }
  if (!(ins->m_envFlags & 1)) {
    c.envelopeVolume = 64;
    // With no envelope to fade the note, a release ends it at once.
    if (c.released) c.ended = 1;
    return;
  }
  const Int32 count = ins->m_envNodeCount;
  const AuItEnvelopeNode* nodes = ins->m_envNodes;
  Int32 n = c.envelopeNode;
  Int32 t = c.envelopeTick;
  bool reached = false;
  // When several nodes share a tick, all are passed and the last one's value holds.
  while (n < count && t == nodes[n].tick) {
    c.envelopeVolume = nodes[n].value;
    ++n;
    reached = true;
  }
  // A held note that has passed the sustain end goes back to the sustain start. With the loop from
  // node 1 at tick 10 to node 2 at tick 20, tick 20 takes node 1's value and continues at tick 11
  // towards node 2.
  if ((ins->m_envFlags & 4) && !c.released && n > ins->m_envSustainEnd) {
    const AuItEnvelopeNode& begin = nodes[ins->m_envSustainBegin];
    n = ins->m_envSustainBegin + 1;
    c.envelopeVolume = begin.value;
    t = begin.tick + 1;
  } else {
    if (n >= count && t >= nodes[count - 1].tick) c.ended = 1;
    if (!reached && n > 0 && n < count) {
      const Int32 a = nodes[n - 1].value, ta = nodes[n - 1].tick;
      const Int32 b = nodes[n].value, tb = nodes[n].tick;
      // Between nodes the value follows a straight line: from 64 at tick 0 to 0 at tick 16, tick 4
      // gives 48. Nodes whose ticks do not rise keep the earlier value, which avoids dividing by
      // zero.
      c.envelopeVolume = UInt8(tb > ta ? a + (b - a) * (t - ta) / (tb - ta) : a);
    }
    if (t < 0xFFFF) ++t;
  }
  c.envelopeNode = UInt8(n);
  c.envelopeTick = UInt16(t);
}

void AuImpulseTrackerPlayer::updateChannels() {
  for (Int32 ch = 0; ch < m_channelCount; ++ch) {
    stepEnvelope(ch);
    applyVolume(ch);
    // The vibrato is added only to what is passed on, so the channel's own period does not drift.
    applyPeriod(ch, m_channels[ch].period + m_channels[ch].vibratoOffset);
  }
}

void AuImpulseTrackerPlayer::processRow() {
  if (m_newPattern) startPattern();
  unpackRow();
  for (Int32 ch = 0; ch < kChannels; ++ch) m_channels[ch].vibratoOffset = 0;
  // All notes are triggered before any effect runs, because a trigger can take a song channel from
  // another pattern channel. The effects then see the settled map.
  for (Int32 p = 0; p < m_channelCount; ++p) trigger(p);
  for (Int32 p = 0; p < m_channelCount; ++p) {
    // Runs even for a pattern channel with no song channel, since speed, tempo and jumps concern
    // the whole song.
    globalEffects(m_rowData[p]);
    const Int32 ch = channelOf(p);
    if (ch >= 0) rowEffects(ch, m_rowData[p]);
  }
  updateChannels();
}

void AuImpulseTrackerPlayer::processTick() {
  // Cleared first so that a channel without vibrato on this tick returns to its plain period.
  for (Int32 ch = 0; ch < kChannels; ++ch) m_channels[ch].vibratoOffset = 0;
  for (Int32 p = 0; p < m_channelCount; ++p) {
    const Int32 ch = channelOf(p);
    if (ch < 0) continue;
    volumeColumnPortamento(ch, m_rowData[p], false);
    tickEffects(ch, m_rowData[p]);
  }
  updateChannels();
}
