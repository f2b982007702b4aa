#include "support/audio_fake_device.h"

#include <new>

#include "audio/au_mutex.h"
#include "audio/au_sample_data.h"

VXStatus gAuTestFakeOpenResult = 0;
bool gAuTestFakeCreateFails = false;
AuTestFakeDevice* gAuTestFakeDevice = nullptr;
int gAuTestFakeDeleted = 0;

AuTestFakeDevice::AuTestFakeDevice() { gAuTestFakeDevice = this; }

AuTestFakeDevice::~AuTestFakeDevice() {
  if (gAuTestFakeDevice == this) gAuTestFakeDevice = nullptr;
  ++gAuTestFakeDeleted;
}

VXStatus AuTestFakeDevice::open() {
  m_opened = true;
  // A real device mutex, as the SDL device makes, so that tests mixing on a
  // second thread exercise the same locking as the game.
  if (!m_mutex) m_mutex = new (std::nothrow) AuMutex();
  m_mixer.setOutputRate(22050);
  m_mixer.init(8);
  m_sfxChannelCount = 4;
  return gAuTestFakeOpenResult;
}

VXStatus AuTestFakeDevice::enable(bool on) {
  m_enables.push_back(on);
  return 0;
}

// Starts on voice 0 through the common start routine, so that the mixer
// voice really plays the sample.
VXStatus AuTestFakeDevice::playSample(AuSampleData* sample, UInt16 pitch, UInt16 priority,
                                      Int32* outVoice, UInt8 deferStart) {
  m_plays.push_back({sample, pitch, priority, 0});
  if (sample && sample->format() == auFormatAdpcm) sample->convertTo(auFormatPcm);
  startSampleOnChannel(sample, pitch, 0, deferStart);
  if (outVoice) *outVoice = 0;
  return 0;
}

VXStatus AuTestFakeDevice::playSampleOnChannel(AuSampleData* sample, UInt16 pitch, UInt16 priority,
                                               Int16 voice, UInt8 deferStart) {
  m_plays.push_back({sample, pitch, priority, voice});
  startSampleOnChannel(sample, pitch, voice, deferStart);
  return 1;
}

VXStatus AuTestFakeDevice::stopAll(Int32) {
  ++m_stopAlls;
  stopAllVoices();
  return 0;
}

VXStatus AuTestFakeDevice::setSfxVolume(UInt16 volume) {
  m_sfxVolume = volume;
  m_sfxVolumes.push_back(volume);
  return 0;
}

AuAudioDevice* auTestFakeDeviceFactory() {
  if (gAuTestFakeCreateFails) return nullptr;
  return new AuTestFakeDevice();
}

void auTestResetFakeDevice() {
  gAuTestFakeOpenResult = 0;
  gAuTestFakeCreateFails = false;
  gAuTestFakeDevice = nullptr;
  gAuTestFakeDeleted = 0;
  AuAudioDevice::setFactory(nullptr);
}
