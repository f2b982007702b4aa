// Feeds arbitrary bytes to the Impulse Tracker and Scream Tracker loaders
// and plays whatever loads for a moment through a mixer: the first byte
// picks the format.
#include <cstddef>
#include <cstdint>

#include "audio/au_impulse_tracker_song.h"
#include "audio/au_mixer.h"
#include "audio/au_scream_tracker_song.h"
#include "audio/au_song_player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  AuImpulseTrackerSong it;
  AuScreamTrackerSong s3m;
  AuSong* song = (data[0] & 1) ? static_cast<AuSong*>(&it) : static_cast<AuSong*>(&s3m);
  // The song copies the bytes into an image of exactly their size.
  if (song->loadMemory(data + 1, UInt32(size - 1)) < 0) return 0;

  AuMixer mixer;
  mixer.setOutputRate(22050);
  AuSongPlayer* player = song->createPlayer();
  if (!player) return 0;
  player->setFirstVoice(data[0] >> 4);
  player->setMixer(&mixer);
  player->setSong(song);
  static Int16 out[4096];
  // A few seconds of song time at the fastest tempo, jumping around.
  for (int i = 0; i < 24; ++i) mixer.render(out, 4096);
  player->setVolume(300);
  player->reset();
  mixer.render(out, 4096);
  delete player;
  return 0;
}
