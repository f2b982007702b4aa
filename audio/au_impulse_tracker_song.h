// An Impulse Tracker module, parsed in place from its file image.
#pragma once

#include "audio/au_it_instrument.h"
#include "audio/au_song.h"

class AuImpulseTrackerSong : public AuSong {
 public:
  AuImpulseTrackerSong() = default;
  ~AuImpulseTrackerSong() override;

  VXStatus load(const char* path) override;
  AuSongPlayer* createPlayer() override;

  UInt8 m_instrumentMode = 0;
  AuItInstrument* m_instruments = nullptr;  // m_instrumentCount of them in instrument mode
  UInt16 m_special = 0;
  UInt8 m_mixVolume = 0;

 protected:
  VXStatus parse() override;
  void clearParsed() override;

 private:
  VXStatus parseInstrument(AuItInstrument& instrument, UInt32 offset);
  VXStatus parseSample(AuSongSample& sample, UInt32 offset);
  VXStatus parsePattern(Int32 index, UInt32 offset);
};
