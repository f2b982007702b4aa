// The interface through which everything else makes sound. Only the SDL
// device is ever instantiated; tests may install a factory that makes their
// own device instead.
#pragma once

#include "KOR/vx_types.h"

class AuSampleData;
class AuAudioDevice;

typedef AuAudioDevice* (*AuAudioDeviceFactory)();

class AuAudioDevice {
 public:
  // A new, not yet opened device; the caller deletes it.
  static AuAudioDevice* create();
  // Replaces what create() makes; null restores the SDL device.
  static void setFactory(AuAudioDeviceFactory factory);

  virtual ~AuAudioDevice() = default;
  virtual VXStatus open() = 0;
  virtual VXStatus close() = 0;
  virtual VXStatus enable(bool on) = 0;
  // Starts sample on a sound-effect voice chosen by priority; outVoice (when
  // given) receives the voice or -1.
  virtual VXStatus playSample(AuSampleData* sample, UInt16 pitch, UInt16 priority, Int32* outVoice,
                              UInt8 deferStart) = 0;
  virtual VXStatus playSampleOnChannel(AuSampleData* sample, UInt16 pitch, UInt16 priority,
                                       Int16 voice, UInt8 deferStart) = 0;
  virtual VXStatus stopAll(Int32 voice) = 0;
  virtual VXStatus setSfxVolume(UInt16 volume) = 0;
  virtual Int16 getSfxVolume() = 0;
  virtual VXStatus update() = 0;
  virtual Int32 querySound(Int32 id) = 0;
  virtual bool supportsVoiceControl(Int32 voice) = 0;
  virtual bool supportsFeature(Int32 feature) = 0;
  virtual bool capabilityQuery() = 0;
};
