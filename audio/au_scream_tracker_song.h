// A Scream Tracker 3 module, parsed in place from its file image.
#pragma once

#include "audio/au_song.h"

class AuScreamTrackerSong : public AuSong {
 public:
  AuScreamTrackerSong() = default;
  ~AuScreamTrackerSong() override;

  VXStatus load(const char* path) override;
  AuSongPlayer* createPlayer() override;

 protected:
  VXStatus parse() override;

 private:
  VXStatus parseSample(AuSongSample& sample, UInt32 offset);
  VXStatus parsePattern(Int32 index, UInt32 offset);
};
