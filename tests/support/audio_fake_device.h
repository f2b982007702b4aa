// A recording stand-in for the audio device: it owns a real mixer (so voices
// can be inspected) but never touches SDL. Install it with
// AuAudioDevice::setFactory(auTestFakeDeviceFactory).
#pragma once

#include <vector>

#include "audio/au_multichannel_audio_device.h"

class AuTestFakeDevice : public AuMultichannelAudioDevice {
 public:
  struct Play {
    const AuSampleData* sample;
    UInt16 pitch;
    UInt16 priority;
    Int32 voice;
  };

  AuTestFakeDevice();
  ~AuTestFakeDevice() override;

  VXStatus open() override;
  VXStatus close() override { return 0; }
  VXStatus enable(bool on) override;
  VXStatus playSample(AuSampleData* sample, UInt16 pitch, UInt16 priority, Int32* outVoice,
                      UInt8 deferStart) override;
  VXStatus playSampleOnChannel(AuSampleData* sample, UInt16 pitch, UInt16 priority, Int16 voice,
                               UInt8 deferStart) override;
  VXStatus stopAll(Int32 voice) override;
  VXStatus setSfxVolume(UInt16 volume) override;
  Int16 getSfxVolume() override { return Int16(m_sfxVolume); }
  VXStatus update() override { return 0; }
  Int32 querySound(Int32) override { return 10; }

  std::vector<bool> m_enables;
  std::vector<UInt16> m_sfxVolumes;
  std::vector<Play> m_plays;
  int m_stopAlls = 0;
  bool m_opened = false;
};

// What the next fake does: open's result, and whether create gives null.
extern VXStatus gAuTestFakeOpenResult;
extern bool gAuTestFakeCreateFails;
// The fake made last (null once deleted), and how many were deleted.
extern AuTestFakeDevice* gAuTestFakeDevice;
extern int gAuTestFakeDeleted;

AuAudioDevice* auTestFakeDeviceFactory();
// Back to the defaults above and the SDL device factory.
void auTestResetFakeDevice();
