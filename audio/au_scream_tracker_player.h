// Plays a Scream Tracker 3 song: 64-row packed patterns, notes triggered on
// the row, and the shared effects.
#pragma once

#include "KOR/vx_byte_reader.h"
#include "audio/au_row_cell.h"
#include "audio/au_song_player.h"

class AuScreamTrackerSong;

class AuScreamTrackerPlayer : public AuSongPlayer {
 public:
  static constexpr Int32 kRows = 64;

  AuScreamTrackerPlayer() = default;
  ~AuScreamTrackerPlayer() override = default;

  Int32 globalVolume() const { return m_globalVolume; }
  const AuRowCell& rowCell(Int32 channel) const { return m_rowData[channel & 31]; }

 protected:
  bool acceptsSong(const AuSong* song) const override;
  void resetLocked() override;
  void processRow() override;
  void processTick() override;
  Int32 rowCount() const override { return kRows; }
  Int32 voiceVolume(Int32 channel) const override;

 private:
  const AuScreamTrackerSong* s3m() const;
  void startPattern();
  void unpackRow();
  void trigger(Int32 channel);
  void rowEffects(Int32 channel);
  void tickEffects(Int32 channel);

  Int32 m_globalVolume = 64;
  AuRowCell m_rowData[32] = {};
  // The packed data of the current pattern, positioned at the next row.
  VXByteReader m_patternPos;
};
