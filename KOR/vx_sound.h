// The core sound interface: the program's one audio device and the table of
// the 128 sounds with ids 4000 to 4127, loaded from the resources at start-up
// and again after a language or display-profile change. Main thread only.
#pragma once

#include "KOR/vx_types.h"

class AuAudioDevice;
class AuMixerVoice;
class AuSong;
class AuSongPlayer;
class VXSample;

enum : UInt16 { vxSoundFirstId = 4000 };
enum : Int32 { vxSoundSlots = 128 };

// The resource types a sound may be stored as, in the order they are looked
// up, with the sample format each one holds.
struct VXSoundResourceType {
  UInt32 type;
  UInt32 format;
};
extern const VXSoundResourceType gVXSoundResourceTypes[3];

// Null until vxSoundInit, null again after vxSoundShutdown.
extern AuAudioDevice* gVXAudioDevice;
// Entry i holds sound 4000 + i, null when not loaded; null while no table.
extern VXSample** gVXSoundTable;
extern Int32 gVXSoundCount;
// The module song player, made by the first song that asked for one; owned
// here and deleted (before the device) by vxSoundShutdown.
extern AuSongPlayer* gVXSongPlayer;
// The master volume applied over the stored volumes (unity).
extern const UInt16 gVXMasterVolume;

VXStatus vxSoundInit();
VXStatus vxSoundShutdown();
VXStatus vxSoundSetEnabled(bool on);
VXStatus vxSoundLoadAll();
void vxSoundUnloadAll();
VXStatus vxSoundSetVolume(UInt16 volume);
void vxMusicSetVolume(UInt16 volume);

VXStatus vxSoundLoad(UInt16 id);
void vxSoundUnload(UInt16 id);
VXStatus vxSoundPlay(UInt16 id, Int16 priority, Int32* outVoice, UInt8 deferStart);
struct VXSoundEvent {
  Int32 id;
  Int32 priority;
};
VXStatus vxSoundPlayEvent(const VXSoundEvent* event);
VXStatus vxSoundStop();
VXStatus vxSoundStopAll();
VXStatus vxSoundUpdate();
Int32 vxSoundQuery(Int32 id);
bool vxSoundQueryDevice(Int32 feature);
UInt16 vxSoundGetVolume();
void vxSoundSetLoudness(Int32 loudness);
Int32 vxSoundGetLoudness();
bool vxSoundIsActive(UInt16 id, Int32 voice);
AuMixerVoice* vxSoundGetVoice(Int32 n);
VXStatus vxSoundConvertAll();

// Music: a module song on the voices from 4 up, at the music volume (0 while
// muted). Songs stay their caller's: a song must outlive its playing, so it
// is replaced, or stopped with vxMusicPlay(nullptr), before it is deleted.
UInt16 vxMusicGetVolume();
UInt16 vxMusicGetRawVolume();
UInt8 vxMusicGetMute();
AuSongPlayer* vxMusicGetPlayer();
void vxMusicSetMute(UInt8 muted);
// Whether the player exists and holds a song, and whether that song loaded.
bool vxMusicHasSong();
bool vxMusicIsSongLoaded();
// Makes the player from song when there is none yet, at the music volume;
// plays nothing. Always vxErrNotSupported.
VXStatus vxMusicCreatePlayer(AuSong* song);
// Replaces the song playing (null: music stops) and attaches the player to
// the device, its song on voices 4 and up. All voices fall silent first.
// 0, vxErrNotSupported without a device that lends its voices, vxErrNoMemory
// when no player could be made.
VXStatus vxMusicPlay(AuSong* song);
