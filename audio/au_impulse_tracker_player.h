// Plays an Impulse Tracker song: packed patterns of up to 64 channels, notes
// triggered with samples or instruments, the volume envelope, the mapping of
// pattern channels onto song channels in instrument mode, and the linear
// slides.
#pragma once

#include "KOR/vx_byte_reader.h"
#include "audio/au_row_cell.h"
#include "audio/au_song_player.h"

class AuImpulseTrackerSong;
struct AuItInstrument;

class AuImpulseTrackerPlayer : public AuSongPlayer {
 public:
  static constexpr Int32 kPatternChannels = 64;
  static constexpr Int32 kSlideSteps = 255;

  AuImpulseTrackerPlayer();
  ~AuImpulseTrackerPlayer() override = default;

  // Entry i: round(8192 * (2^((i + 1) / 96) - 1)).
  static const UInt16* slideTable();

  Int32 rowCountOfPattern() const { return m_rowCount; }
  Int8 voiceMap(Int32 patternChannel) const { return m_voiceMap[patternChannel & 31]; }
  const AuRowCell& rowCell(Int32 patternChannel) const { return m_rowData[patternChannel & 63]; }
  // A channel's final voice volume (0 when its volume is 0).
  Int32 finalVolume(Int32 channel) const;

 protected:
  bool acceptsSong(const AuSong* song) const override;
  void resetLocked() override;
  void processRow() override;
  void processTick() override;
  Int32 rowCount() const override { return m_rowCount; }
  Int32 voiceVolume(Int32 channel) const override { return finalVolume(channel); }

 private:
  struct UnpackMemory {
    UInt8 mask, note, instrument, volume, command, parameter;
  };

  const AuImpulseTrackerSong* it() const;
  const AuItInstrument* instrumentOf(const AuChannelState& c) const;
  void startPattern();
  void unpackRow();
  // The song channel pattern channel p acts on; -1 for none.
  Int32 channelOf(Int32 p) const;
  Int32 chooseChannel(Int32 p, Int32 current);
  void trigger(Int32 p);
  void globalEffects(const AuRowCell& cell);
  void rowEffects(Int32 channel, const AuRowCell& cell);
  void tickEffects(Int32 channel, const AuRowCell& cell);
  void volumeColumnPortamento(Int32 channel, const AuRowCell& cell, bool first);
  void volumeSlide(Int32 channel, UInt8 param, bool first);
  void portamento(Int32 channel, UInt8 param, bool down);
  void tonePortamento(Int32 channel, UInt8 note, UInt8 param, bool first);
  void vibrato(Int32 channel, UInt8 param, bool first);
  void restartEnvelope(AuChannelState& c);
  void stepEnvelope(Int32 channel);
  // The envelope, the final volume and the period of every song channel.
  void updateChannels();

  AuRowCell m_rowData[kPatternChannels] = {};
  VXByteReader m_patternPos;
  UnpackMemory m_unpack[kPatternChannels] = {};
  UInt16 m_rowCount = 64;
  Int8 m_voiceMap[32];
  const UInt16* m_slideTable;
};
