// The core sound interface: the program's one audio device and the table of
// the 128 sounds with ids 4000 to 4127, loaded from the resources at start-up
// and again after a language or display-profile change. Main thread only.
#pragma once

#include "KOR/vx_types.h"

class AuAudioDevice;
class AuMixerVoice;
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

UInt16 vxMusicGetVolume();
UInt16 vxMusicGetRawVolume();
UInt8 vxMusicGetMute();
void vxMusicSetMute(UInt8 muted);
