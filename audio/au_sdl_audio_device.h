// The device over SDL 1.2 audio: 22050 Hz signed 16-bit mono output, mixed
// by the audio callback under the device mutex, with sound-effect voices
// handed out by priority.
#pragma once

#include "audio/au_multichannel_audio_device.h"

class AuSDLAudioDevice : public AuMultichannelAudioDevice {
 public:
  AuSDLAudioDevice() = default;
  // Closes SDL audio when this device opened it: the close waits for a
  // callback in progress, and a later device can open the output again.
  ~AuSDLAudioDevice() override;

  // Opens SDL audio; when SDL refuses, prints the reason and ends the process
  // with exit status 1.
  VXStatus open() override;
  VXStatus close() override;
  VXStatus enable(bool on) override;
  VXStatus playSample(AuSampleData* sample, UInt16 pitch, UInt16 priority, Int32* outVoice,
                      UInt8 deferStart) override;
  VXStatus playSampleOnChannel(AuSampleData* sample, UInt16 pitch, UInt16 priority, Int16 voice,
                               UInt8 deferStart) override;
  VXStatus stopAll(Int32 voice) override;
  VXStatus setSfxVolume(UInt16 volume) override;
  Int16 getSfxVolume() override;
  VXStatus update() override;
  Int32 querySound(Int32 id) override;

  bool enabled() const { return m_enabled != 0; }

  // SDL's audio callback; userdata is the device.
  static void audioCallback(void* userdata, UInt8* stream, int lengthInBytes);

 private:
  // Fills the slot of voice, starts it and lowers the slot's priority by one
  // (wrapping, so a priority of 0 becomes 65535).
  void startSlot(Int32 voice, AuSampleData* sample, UInt16 pitch, UInt16 priority,
                 UInt8 deferStart);
  // Converts ADPCM to PCM before its first play; false when that fails.
  static bool prepare(AuSampleData* sample);

  volatile UInt8 m_enabled = 0;
  bool m_audioOpen = false;
};
