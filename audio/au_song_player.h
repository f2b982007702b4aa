// Plays a tracker song on a range of mixer voices, driven by the mixer's
// tick callback on the audio thread. The base class holds the timing (ticks,
// rows, orders), the locking and the effect routines both formats share;
// each format's player unpacks its rows and triggers its notes.
//
// Locking: the tick runs inside the mix under the device mutex and only
// try-locks the player mutex, backing off 1000 frames when the main thread
// holds it. The main thread takes the player mutex and then the device mutex
// in reset, setMixer and setSong, so the two orders never block each other.
#pragma once

#include <atomic>

#include "KOR/vx_types.h"
#include "audio/au_channel_state.h"
#include "audio/au_mutex.h"

class AuAudioDevice;
class AuMixer;
class AuMixerVoice;
class AuMultichannelAudioDevice;
class AuSong;

class AuSongPlayer {
 public:
  static constexpr Int32 kChannels = 32;
  static constexpr Int32 kIdleFrames = 8000;   // no song: ask again this much later
  static constexpr Int32 kRetryFrames = 1000;  // player mutex busy
  static constexpr Int32 kMinPeriod = 56;
  static constexpr Int32 kMaxPeriod = 27392;  // 1712 * 16
  // Slides with parameters from 0xE0 are the formats' fine slides, which
  // these players do not implement.
  static constexpr Int32 kFineSlideParam = 0xE0;

  AuSongPlayer();
  AuSongPlayer(const AuSongPlayer&) = delete;
  AuSongPlayer& operator=(const AuSongPlayer&) = delete;
  // Takes the player's tick off its mixer.
  virtual ~AuSongPlayer();

  // Back to order 0, row 0 with the song's initial speed and tempo; every
  // voice is silenced and the next mixed frame runs the tick.
  virtual void reset();
  // Player volume, 256 = unity; applied to every song channel's voice.
  virtual void setVolume(Int32 volume);
  // -18 unless the device offers voice control; the voices below the first
  // song voice stay the device's effect voices.
  virtual VXStatus attach(AuAudioDevice* device);
  // Plays on mixer: firstVoice + channel count voices in use (all voices
  // cleared), the player's tick installed, then reset. Returns 0.
  virtual VXStatus setMixer(AuMixer* mixer);
  // Changes the song (null stops playing) and resets. A song of another
  // format is taken as null.
  virtual void setSong(AuSong* song);

  // Called by a mixer that goes away (with the device that embeds it): every
  // player on it forgets it, so a player deleted after its device touches
  // neither.
  static void forgetMixer(const AuMixer* mixer);

  // The tick handed to AuMixer::setTickCallback; context is the player.
  static Int32 tickCallback(AuMixer* mixer, void* context, Int32 framesSinceLastTick);

  void setFirstVoice(Int16 voice) { m_firstVoice = voice < 0 ? 0 : voice > 31 ? 31 : voice; }
  Int16 firstVoice() const { return m_firstVoice; }
  Int16 channelCount() const { return m_channelCount; }
  AuSong* song() const { return m_song; }
  AuMixer* mixer() const { return m_mixer; }
  Int32 order() const { return m_order; }
  Int32 pattern() const { return m_pattern; }
  Int32 row() const { return m_row; }
  Int32 tick() const { return m_tick; }
  Int32 tempo() const { return m_tempo; }
  Int32 speed() const { return m_speed; }
  Int32 samplesPerTick() const { return m_samplesPerTick; }
  Int32 volume() const { return m_volume; }
  const AuChannelState& channel(Int32 i) const { return m_channels[i & 31]; }

 protected:
  virtual bool acceptsSong(const AuSong* song) const = 0;
  // Reset with the locks held; formats add their own state after the base's.
  virtual void resetLocked();
  // Tick 0 of a row: fetch the order entry when a new one is due, unpack the
  // row, trigger notes, run the row effects.
  virtual void processRow() = 0;
  // Any later tick of the row: the tick effects.
  virtual void processTick() = 0;
  virtual Int32 rowCount() const = 0;
  // The voice volume of a song channel at the current player volume.
  virtual Int32 voiceVolume(Int32 channel) const = 0;

  // The timing loop of one tick callback.
  Int32 runTick(Int32 framesSinceLastTick);
  // Moves to the next playable order entry from m_order (skipping 254, going
  // back to entry 0 at 255 or past the end) and sets m_pattern, -1 when the
  // list holds none; clears m_newPattern.
  void fetchOrder();
  void setTempo(Int32 tempo);
  void setJump(UInt8 order, UInt8 row);
  AuMixerVoice& voiceOf(Int32 channel);
  // Sets the channel's voice volume from voiceVolume().
  void applyVolume(Int32 channel);
  // Plays period (setNote units) on the channel's voice.
  void applyPeriod(Int32 channel, Int32 period);

  // Effect routines shared by both formats; first is the row's first tick.
  void volumeSlide(Int32 channel, UInt8 param, bool first);
  void portamentoDown(Int32 channel, UInt8 param, bool first);
  void portamentoUp(Int32 channel, UInt8 param, bool first);
  // note is the row's note in the Scream Tracker form (octave << 4 | semitone).
  void tonePortamento(Int32 channel, UInt8 note, UInt8 param, bool first);
  void setVibrato(Int32 channel, UInt8 param);
  void advanceVibrato(Int32 channel);
  void sampleOffset(Int32 channel, UInt8 param);
  void specialEffect(Int32 channel, UInt8 param, bool first);
  // The slide parameter that a portamento's remembered speed stands for.
  UInt8 slideParam(Int32 channel, UInt8 param) const;

  AuMixer* m_mixer = nullptr;
  Int32 m_order = 0;
  Int32 m_pattern = 0;
  Int32 m_row = 0;
  Int32 m_tick = 0;
  Int32 m_tickSamples = 0;
  Int32 m_tempo = 125;
  Int32 m_samplesPerTick = 441;
  Int32 m_speed = 6;
  Int32 m_volume = 256;
  UInt8 m_newPattern = 1;
  AuSong* m_song = nullptr;
  AuChannelState m_channels[kChannels] = {};
  UInt8 m_jumpPending = 0;
  UInt8 m_jumpOrder = 0;
  UInt8 m_jumpRow = 0;
  UInt16 m_speedUnit = 4;
  const UInt8* m_sineTable;
  const Int16* m_periodTable;
  Int16 m_firstVoice = 0;
  Int16 m_channelCount = 0;
  AuMutex m_mutex;
  std::atomic<UInt8> m_inTick{0};

 private:
  // Takes the player and device mutexes for a change from the main thread;
  // false (nothing taken) when called from inside this player's own tick,
  // whose thread already holds the device mutex.
  bool lockForChange();
  void unlockAfterChange(bool locked);
  void lockDevice();
  void unlockDevice();
  void detachFromMixer();

  AuMultichannelAudioDevice* m_device = nullptr;
  // The list of live players that forgetMixer walks.
  AuSongPlayer* m_prevLive = nullptr;
  AuSongPlayer* m_nextLive = nullptr;
};
