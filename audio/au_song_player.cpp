/*
 * Turns the mixer's tick callbacks into song time and carries out the effects on a channel's
 * volume, pitch, pan and sample position. The mixer passes the frames mixed since the last call;
 * runTick counts them into ticks, ticks into rows and rows into order entries, calls the format's
 * processRow or processTick, and answers how many frames to wait. Effects keep their memory in
 * m_channels and sound through the voice at m_firstVoice plus the channel. A new song or mixer is
 * put in under lockForChange and followed by resetLocked, which makes the next tick play row 0.
 */
#include "audio/au_song_player.h"

#include <cstring>

#include "audio/au_audio_device.h"
#include "audio/au_mixer.h"
#include "audio/au_multichannel_audio_device.h"
#include "audio/au_song.h"

namespace {

// The ProTracker vibrato table: half a sine wave, 0..255..24.
const UInt8 kVibratoSine[32] = {0,   24,  49,  74,  97,  120, 141, 161, 180, 197, 212,
                                224, 235, 244, 250, 253, 255, 253, 250, 244, 235, 224,
                                212, 197, 180, 161, 141, 120, 97,  74,  49,  24};

// The player whose tick this thread is running, so that a reset from inside
// the tick neither waits for itself nor mistakes another thread's tick for
// its own.
thread_local const AuSongPlayer* tTickingPlayer = nullptr;

// Statically initialised and never destroyed: mixers that are themselves
// static objects still reach it while the program exits.
pthread_mutex_t gLiveListMutex = PTHREAD_MUTEX_INITIALIZER;
AuSongPlayer* gLivePlayers = nullptr;

struct LiveListLock {
  LiveListLock() { pthread_mutex_lock(&gLiveListMutex); }
  ~LiveListLock() { pthread_mutex_unlock(&gLiveListMutex); }
};

// Keeps a slid period within 56..27392, so that the portamentos' casts to UInt16 cannot wrap. A
// period of 60 slid by 40 towards higher pitch gives 20 and comes back as 56.
Int32 clampPeriod(Int32 p) {
  return p < AuSongPlayer::kMinPeriod ? AuSongPlayer::kMinPeriod
                                      : p > AuSongPlayer::kMaxPeriod ? AuSongPlayer::kMaxPeriod : p;
}

}  // namespace

// New players go in at the head of the list, so the head is the one player whose m_prevLive is
// null. The destructor relies on that to know when gLivePlayers itself must move on.
AuSongPlayer::AuSongPlayer() : m_sineTable(kVibratoSine), m_periodTable(AuNotePeriodTable) {
  LiveListLock live;
  m_nextLive = gLivePlayers;
  if (gLivePlayers) gLivePlayers->m_prevLive = this;
  gLivePlayers = this;
}

// The live list stays locked until the end, so forgetMixer cannot clear m_mixer or m_device
// between the tests and the calls made here. The order is list, player mutex, device mutex.
AuSongPlayer::~AuSongPlayer() {
  LiveListLock live;
  if (m_prevLive) {
    m_prevLive->m_nextLive = m_nextLive;
  } else {
    gLivePlayers = m_nextLive;
  }
  if (m_nextLive) m_nextLive->m_prevLive = m_prevLive;
  const bool locked = lockForChange();
  detachFromMixer();
  unlockAfterChange(locked);
}

void AuSongPlayer::forgetMixer(const AuMixer* mixer) {
  LiveListLock live;
  for (AuSongPlayer* p = gLivePlayers; p; p = p->m_nextLive) {
    if (p->m_mixer != mixer) continue;
    p->m_mixer = nullptr;
    p->m_device = nullptr;
  }
}

// Another player may have installed its own tick on the same mixer since, so the callback is
// removed only while its context is still this player.
void AuSongPlayer::detachFromMixer() {
  if (m_mixer && m_mixer->tickContext() == this) m_mixer->setTickCallback(nullptr, nullptr);
}

// The result must go to unlockAfterChange unchanged. False means that the running tick already
// holds the player mutex, and locking it again would make the thread wait for itself.
bool AuSongPlayer::lockForChange() {
  if (tTickingPlayer == this) return false;
  m_mutex.lock();
  lockDevice();
  return true;
}

void AuSongPlayer::unlockAfterChange(bool locked) {
  if (!locked) return;
  unlockDevice();
  m_mutex.unlock();
}

void AuSongPlayer::lockDevice() {
  if (m_device) m_device->lock();
}

void AuSongPlayer::unlockDevice() {
  if (m_device) m_device->unlock();
}

void AuSongPlayer::reset() {
  const bool locked = lockForChange();
  resetLocked();
  unlockAfterChange(locked);
}

// Needs the locks, or a call from inside the tick. The position is cleared whether or not a song
// is loaded, while speed and tempo keep their values without one.
void AuSongPlayer::resetLocked() {
  if (m_mixer) m_mixer->stopAll();
  if (m_song && m_song->loaded()) {
    m_speed = m_song->m_initialSpeed ? m_song->m_initialSpeed : 1;
    setTempo(m_song->m_initialTempo);
  }
  std::memset(m_channels, 0, sizeof m_channels);
  // setSong leaves m_channelCount at 0 for a null song, so this loop does not reach through a null
  // m_song.
  for (Int32 i = 0; i < m_channelCount; ++i) m_channels[i].pan = m_song->m_channels[i].pan;
  m_jumpPending = m_jumpOrder = m_jumpRow = 0;
  m_order = m_pattern = m_row = m_tick = m_tickSamples = 0;
  // With this flag set, runTick leaves m_tickSamples at 0 and plays the row at once instead of
  // waiting out a tick.
  m_newPattern = 1;
  if (m_mixer) m_mixer->rescheduleTick();
}

void AuSongPlayer::setVolume(Int32 volume) {
  m_volume = volume;
  if (!m_mixer) return;
  lockDevice();
  for (Int32 i = 0; i < m_channelCount; ++i) applyVolume(i);
  unlockDevice();
}

VXStatus AuSongPlayer::attach(AuAudioDevice* device) {
  AuMultichannelAudioDevice* multichannel =
      device && device->supportsVoiceControl(m_firstVoice)
          ? dynamic_cast<AuMultichannelAudioDevice*>(device)
          : nullptr;
  if (!multichannel) return vxErrNotSupported;
  multichannel->setSfxChannelCount(UInt16(m_firstVoice));
  // Set before setMixer, which then finds that the device owns the mixer and locks that device for
  // the change.
  m_device = multichannel;
  return setMixer(multichannel->getMixer());
}

VXStatus AuSongPlayer::setMixer(AuMixer* mixer) {
  // Settled before locking: lockForChange and unlockAfterChange must see the same m_device, or one
  // device would be locked and another unlocked.
  if (m_device && m_device->getMixer() != mixer) m_device = nullptr;
  const bool locked = lockForChange();
  if (m_mixer != mixer) detachFromMixer();
  m_mixer = mixer;
  if (m_mixer) {
    m_mixer->init(UInt16(m_firstVoice + m_channelCount));
    m_mixer->setTickCallback(&AuSongPlayer::tickCallback, this);
    // Runs after m_mixer is set, because setTempo takes the tick length from the new mixer's
    // output rate.
    resetLocked();
  }
  unlockAfterChange(locked);
  return 0;
}

void AuSongPlayer::setSong(AuSong* song) {
  if (song && !acceptsSong(song)) song = nullptr;
  const bool locked = lockForChange();
  if (m_mixer) m_mixer->stopAll();
  // Song channels past the last mixer voice would wrap onto the effect voices.
  Int16 count = song ? song->channelCount() : 0;
  // With a first voice of 8, a song of 32 channels is cut to 24, which take voices 8 to 31.
  if (count > kChannels - m_firstVoice) count = Int16(kChannels - m_firstVoice);
  m_channelCount = count;
  if (m_mixer) m_mixer->init(UInt16(m_firstVoice + m_channelCount));
  m_song = song;
  resetLocked();
  unlockAfterChange(locked);
}

Int32 AuSongPlayer::tickCallback(AuMixer*, void* context, Int32 framesSinceLastTick) {
  return static_cast<AuSongPlayer*>(context)->runTick(framesSinceLastTick);
}

Int32 AuSongPlayer::runTick(Int32 frames) {
  // The song pointer changes under the player mutex, so it is read only
  // once the mutex is held.
  if (!m_mutex.tryLock()) return kRetryFrames;
  if (!m_song || !m_song->loaded()) {
    m_mutex.unlock();
    return kIdleFrames;
  }
  m_inTick = 1;
  tTickingPlayer = this;
  if (!m_newPattern) m_tickSamples += frames;

  // A row plays at most once per call; the bound only guards against a
  // module whose order list or row counts never settle.
  for (Int32 pass = 0; pass < 4; ++pass) {
    // Zero in m_tickSamples marks a tick boundary from here on. A call that comes before the tick
    // is full leaves it non-zero and ends at the break below without playing anything.
    if (m_tickSamples >= m_samplesPerTick) {
      ++m_tick;
      m_tickSamples = 0;
    }
    if (m_tick >= m_speed) {
      m_tick = 0;
      // A jump waits until the row has played all its ticks, so the row that asks for it is heard
      // in full.
      if (m_jumpPending) {
        m_row = m_jumpRow;
        m_order = m_jumpOrder;
        m_newPattern = 1;
        m_jumpPending = 0;
      } else {
        ++m_row;
      }
    }
    // A jump to a row at or past rowCount() also ends up here, and goes on to row 0 of the entry
    // after the jump's order.
    if (m_row >= rowCount()) {
      m_newPattern = 1;
      ++m_order;
      m_row = 0;
    }
    if (m_order >= m_song->m_orderCount) m_order = 0;  // the song repeats
    if (m_tickSamples != 0) break;
    if (m_tick == 0) {
      processRow();
    } else {
      processTick();
    }
    // fetchOrder clears the flag; if it is still set after the row or tick, the loop goes round
    // again.
    if (!m_newPattern) break;
  }

  tTickingPlayer = nullptr;
  m_inTick = 0;
  // With 882 frames to a tick and 300 counted, the next call is due in 582. The result is at least
  // 1.
  const Int32 next = m_samplesPerTick - m_tickSamples;
  m_mutex.unlock();
  return next > 0 ? next : 1;
}

// With the list {5, 255} and m_order at 1, the 255 leads back to entry 0 and pattern 5 is chosen.
// A list of nothing but 254 and 255 runs out of visits and leaves m_pattern at -1.
void AuSongPlayer::fetchOrder() {
  m_newPattern = 0;
  m_pattern = -1;
  const Int32 count = m_song->m_orderCount;
  // Each entry is visited at most twice: once before and once after a wrap.
  for (Int32 visits = 0; visits < 2 * count + 2; ++visits) {
    if (m_order >= count) m_order = 0;
    if (count == 0) return;
    const UInt8 entry = m_song->m_orders[m_order];
    if (entry == 255) {
      m_order = 0;
    } else if (entry == 254) {
      ++m_order;
    } else {
      m_pattern = entry;
      return;
    }
  }
  m_order = 0;
}

void AuSongPlayer::setTempo(Int32 tempo) {
  // The floor of 32 also keeps the divisor below from becoming 0: 32 * 2 / 5 is 12. At tempo 125
  // it is 50, so a rate of 44100 gives 882 frames a tick. Without a mixer the rate is 0 and the
  // tick length becomes 1.
  m_tempo = tempo < 32 ? 32 : tempo;
  const Int32 rate = m_mixer ? m_mixer->outputRate() : 0;
  const Int32 spt = rate / ((m_tempo * 2) / 5);
  m_samplesPerTick = spt > 0 ? spt : 1;
}

void AuSongPlayer::setJump(UInt8 order, UInt8 row) {
  m_jumpPending = 1;
  m_jumpOrder = order;
  m_jumpRow = row;
}

AuMixerVoice& AuSongPlayer::voiceOf(Int32 channel) {
  return m_mixer->voice(m_firstVoice + channel);
}

void AuSongPlayer::applyVolume(Int32 channel) {
  const Int32 v = voiceVolume(channel);
  voiceOf(channel).setVolume(UInt16(v < 0 ? 0 : v > 0xFFFF ? 0xFFFF : v));
}

void AuSongPlayer::applyPeriod(Int32 channel, Int32 period) {
  voiceOf(channel).setPeriod(period * 2);
}

// A zero parameter repeats the last one. 0xF2 lowers the volume by 2 and 0x3F raises it by 3, on
// the first tick only; 0x02 and 0x30 slide on the later ticks, and on the first as well with
// m_fastVolumeSlides. The volume stays within 0..64.
void AuSongPlayer::volumeSlide(Int32 channel, UInt8 param, bool first) {
  AuChannelState& c = m_channels[channel];
  if (param) {
    c.lastVolumeSlide = param;
  } else {
    param = c.lastVolumeSlide;
  }
  const Int32 x = param >> 4, y = param & 15;
  Int32 v = c.volume;
  if (first) {
    if (x == 15 && y) {
      v -= y;
    } else if (y == 15 && x) {
      v += x;
    } else if (m_song->m_fastVolumeSlides) {
      if (x == 0) {
        v -= y;
      } else if (y == 0) {
        v += x;
      }
    }
  } else if (x == 0) {
    v -= y;
  } else if (y == 0) {
    v += x;
  }
  c.volume = Int16(v < 0 ? 0 : v > 64 ? 64 : v);
  applyVolume(channel);
}

// With a speed unit of 4, a remembered speed of 900 gives 225, so a repeated fine slide is still
// recognised and left out.
UInt8 AuSongPlayer::slideParam(Int32 channel, UInt8 param) const {
  if (param) return param;
  const Int32 p = m_channels[channel].slideSpeed / m_speedUnit;
  return UInt8(p > 255 ? 255 : p);
}

void AuSongPlayer::portamentoDown(Int32 channel, UInt8 param, bool first) {
  AuChannelState& c = m_channels[channel];
  if (first) {
    if (param) c.slideSpeed = Int16(m_speedUnit * param);
    return;
  }
  if (slideParam(channel, param) >= kFineSlideParam) return;
  c.period = UInt16(clampPeriod(c.period + c.slideSpeed));
  applyPeriod(channel, c.period);
}

void AuSongPlayer::portamentoUp(Int32 channel, UInt8 param, bool first) {
  AuChannelState& c = m_channels[channel];
  if (first) {
    if (param) c.slideSpeed = Int16(m_speedUnit * param);
    return;
  }
  if (slideParam(channel, param) >= kFineSlideParam) return;
  c.period = UInt16(clampPeriod(c.period - c.slideSpeed));
  applyPeriod(channel, c.period);
}

void AuSongPlayer::tonePortamento(Int32 channel, UInt8 note, UInt8 param, bool first) {
  AuChannelState& c = m_channels[channel];
  if (first) {
    // Semitone codes past the table name no note.
    if (note >= 1 && note <= 253 && (note & 15) < 12) {
      // For note 0x40, a table entry of 1712 gives 1712 * 16 >> 5 = 856; each octave up halves the
      // period.
      c.portamentoTarget = (Int32(m_periodTable[note & 15]) * 16) >> ((note >> 4) + 1);
    }
    if (param) c.slideSpeed = Int16(m_speedUnit * param);
    return;
  }
  if (c.portamentoTarget <= 0) return;
  Int32 p = c.period;
  // The slide stops exactly on the target: from 900 towards 856 at speed 64, the 836 is raised to
  // 856.
  if (p < c.portamentoTarget) {
    p += c.slideSpeed;
    if (p > c.portamentoTarget) p = c.portamentoTarget;
  } else if (p > c.portamentoTarget) {
    p -= c.slideSpeed;
    if (p < c.portamentoTarget) p = c.portamentoTarget;
  }
  c.period = UInt16(p);
  applyPeriod(channel, c.period);
}

void AuSongPlayer::setVibrato(Int32 channel, UInt8 param) {
  if (!param) return;
  AuChannelState& c = m_channels[channel];
  c.vibratoSpeed = param >> 4;
  c.vibratoDepth = UInt8(m_speedUnit * (param & 15));
}

void AuSongPlayer::advanceVibrato(Int32 channel) {
  AuChannelState& c = m_channels[channel];
  // The position runs from -32 to 31 and its sign picks the half wave; a step past 31 wraps, 46
  // becoming -18. The swing goes to the voice only, so c.period stays the centre of the vibrato.
  const Int32 swing = (Int32(m_sineTable[c.vibratoPosition & 31]) * c.vibratoDepth) >> 7;
  c.vibratoOffset = Int16(c.vibratoPosition < 0 ? -swing : swing);
  applyPeriod(channel, c.period + c.vibratoOffset);
  Int32 pos = c.vibratoPosition + c.vibratoSpeed;
  if (pos >= 32) pos -= 64;
  c.vibratoPosition = Int8(pos);
}

void AuSongPlayer::sampleOffset(Int32 channel, UInt8 param) {
  AuChannelState& c = m_channels[channel];
  if (param) {
    c.lastOffset = param;
  } else {
    param = c.lastOffset;
  }
  AuMixerVoice& v = voiceOf(channel);
  if (v.start()) v.setPosition(UInt32(param) * 256);
}

void AuSongPlayer::specialEffect(Int32 channel, UInt8 param, bool first) {
  AuChannelState& c = m_channels[channel];
  const Int32 x = param & 15;
  switch (param >> 4) {
    case 0x8:
      if (first) c.pan = UInt8(x);
      break;
    case 0xC:
      // The channel volume goes too, so that the next volume update of the
      // tick does not bring the note back.
      if (m_tick == x) {
        c.volume = 0;
        voiceOf(channel).setVolume(0);
      }
      break;
    default:
      break;
  }
}
