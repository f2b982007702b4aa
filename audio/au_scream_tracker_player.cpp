/*
 * Turns a song's packed pattern data into voice changes, one row at a time. A row step opens the
 * new pattern when one is due, unpacks the next row into m_rowData, then starts notes and applies
 * effects channel by channel. Tick steps unpack nothing and reread the same m_rowData, so it has
 * to stay intact until the next row. The read position in m_patternPos carries over between rows,
 * so rows must be unpacked in order.
 */
#include "audio/au_scream_tracker_player.h"

#include <cstring>

#include "audio/au_mixer.h"
#include "audio/au_scream_tracker_song.h"

// Accepting just this song type is what makes the unchecked cast in s3m() valid. A null song gives
// false.
bool AuScreamTrackerPlayer::acceptsSong(const AuSong* song) const {
  return dynamic_cast<const AuScreamTrackerSong*>(song) != nullptr;
}

const AuScreamTrackerSong* AuScreamTrackerPlayer::s3m() const {
  return static_cast<const AuScreamTrackerSong*>(m_song);
}

// The base reset runs first; the song's own global volume is then cut to 64, the full scale
// voiceVolume() divides by.
void AuScreamTrackerPlayer::resetLocked() {
  AuSongPlayer::resetLocked();
  m_globalVolume = m_song ? m_song->m_globalVolume : 64;
  if (m_globalVolume > 64) m_globalVolume = 64;
  std::memset(m_rowData, 0, sizeof m_rowData);
  m_patternPos = VXByteReader();
}

// Scales the channel volume by the global and then the player volume, truncating at each division:
// channel 48, global 32 and m_volume 128 give 48 * 32 / 64 = 24, then 24 * 128 / 256 = 12.
Int32 AuScreamTrackerPlayer::voiceVolume(Int32 channel) const {
  return (m_volume * ((m_channels[channel].volume * m_globalVolume) / 64)) / 256;
}

void AuScreamTrackerPlayer::startPattern() {
  fetchOrder();
  const AuScreamTrackerSong* song = s3m();
  if (m_pattern >= 0 && m_pattern < song->m_patternCount && song->m_patterns[m_pattern]) {
    m_patternPos = VXByteReader(song->m_patterns[m_pattern], song->m_patternBytes[m_pattern]);
  } else {
    m_patternPos = VXByteReader();
  }
  // A jump into the pattern starts after the rows before it.
  for (Int32 r = 0; r < m_row; ++r) unpackRow();
}

// Reads cells up to a zero byte. The low five bits of each lead byte are the channel and the top
// three say which fields follow: 0x61 is channel 1 with note, instrument and volume. A cell cut
// short by the end of the data is dropped, while those before it stand.
void AuScreamTrackerPlayer::unpackRow() {
  std::memset(m_rowData, 0, sizeof m_rowData);
  for (;;) {
    const UInt8 what = m_patternPos.u8();
    if (m_patternPos.failed() || what == 0) return;
    AuRowCell cell = {};
    if (what & 0x20) {
      cell.note = m_patternPos.u8();
      cell.instrument = m_patternPos.u8();
    }
    // A stored 255 wraps to 0 and so counts as no volume.
    if (what & 0x40) cell.volume = UInt8(m_patternPos.u8() + 1);
    if (what & 0x80) {
      cell.command = m_patternPos.u8();
      cell.parameter = m_patternPos.u8();
    }
    if (m_patternPos.failed()) return;
    m_rowData[what & 31] = cell;
  }
}

void AuScreamTrackerPlayer::processRow() {
  if (m_newPattern) startPattern();
  unpackRow();
  for (Int32 ch = 0; ch < m_channelCount; ++ch) {
    m_channels[ch].vibratoOffset = 0;
    // The note comes before the effects, which then work on its fresh volume and period.
    trigger(ch);
    rowEffects(ch);
  }
}

void AuScreamTrackerPlayer::processTick() {
  for (Int32 ch = 0; ch < m_channelCount; ++ch) tickEffects(ch);
}

void AuScreamTrackerPlayer::trigger(Int32 ch) {
  const AuRowCell& cell = m_rowData[ch];
  AuChannelState& c = m_channels[ch];
  AuMixerVoice& voice = voiceOf(ch);
  const AuScreamTrackerSong* song = s3m();

  // An instrument number out of range or one with an empty sample leaves the channel's current
  // sample and volume alone.
  if (cell.instrument && cell.instrument <= song->m_sampleCount &&
      song->m_samples[cell.instrument - 1].m_length) {
    c.sample = cell.instrument;
    c.volume = song->m_samples[cell.instrument - 1].m_volume;
    applyVolume(ch);
  }
  // With a tone portamento the note is the slide's target, so the voice isn't restarted. Otherwise
  // the high nibble plus 1 is the octave and the low nibble the note: 0x45 gives octave 5, note 5.
  if (cell.note >= 1 && cell.note <= 253 && cell.command != auEffectTonePorta) {
    c.octave = UInt8((cell.note >> 4) + 1);
    c.note = cell.note & 15;
    if (c.sample) {
      const AuSongSample& s = song->m_samples[c.sample - 1];
      voice.setSample(s.m_data, s.m_end, s.m_loop, s.m_periodBase, s.m_voiceType);
    }
    voice.setPan(c.pan);
    voice.setNote(c.octave, c.note);
    c.period = UInt16(voice.period());
  } else if (cell.note == auNoteCut) {
    voice.stop();
  }
  // An explicit volume comes after the instrument's default and so overrides it.
  if (cell.volume) {
    c.volume = Int16((cell.volume - 1) & 127);
    applyVolume(ch);
  }
  applyPeriod(ch, c.period);
}

void AuScreamTrackerPlayer::rowEffects(Int32 ch) {
  const AuRowCell& cell = m_rowData[ch];
  const UInt8 p = cell.parameter;
  switch (cell.command) {
    case auEffectSetSpeed:
      if (p) m_speed = p;
      break;
    case auEffectJump: setJump(p, 0); break;
    // The row parameter is where the next order starts; the order number wraps from 255 to 0.
    case auEffectBreak: setJump(UInt8(m_order + 1), p); break;
    case auEffectVolumeSlide: volumeSlide(ch, p, true); break;
    case auEffectPortaDown: portamentoDown(ch, p, true); break;
    case auEffectPortaUp: portamentoUp(ch, p, true); break;
    case auEffectTonePorta: tonePortamento(ch, cell.note, p, true); break;
    case auEffectVibrato: setVibrato(ch, p); break;
    // The parameter belongs to the volume slide here, so the vibrato keeps its earlier settings
    // and moves on in tickEffects().
    case auEffectVibratoSlide: volumeSlide(ch, p, true); break;
    case auEffectOffset: sampleOffset(ch, p); break;
    case auEffectSpecial: specialEffect(ch, p, true); break;
    case auEffectTempo: setTempo(p); break;
    case auEffectGlobalVolume: m_globalVolume = p > 64 ? 64 : p; break;
    default: break;
  }
}

// Passes false where rowEffects() passes true, so the shared effects can tell ticks from rows.
// Commands that act once per row, such as speed and jumps, are absent.
void AuScreamTrackerPlayer::tickEffects(Int32 ch) {
  const AuRowCell& cell = m_rowData[ch];
  const UInt8 p = cell.parameter;
  switch (cell.command) {
    case auEffectVolumeSlide: volumeSlide(ch, p, false); break;
    case auEffectPortaDown: portamentoDown(ch, p, false); break;
    case auEffectPortaUp: portamentoUp(ch, p, false); break;
    case auEffectTonePorta: tonePortamento(ch, cell.note, p, false); break;
    case auEffectVibrato: advanceVibrato(ch); break;
    case auEffectVibratoSlide:
      volumeSlide(ch, p, false);
      advanceVibrato(ch);
      break;
    case auEffectSpecial: specialEffect(ch, p, false); break;
    default: break;
  }
}
