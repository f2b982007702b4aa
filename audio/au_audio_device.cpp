/*
 * Holds the factory that create() calls; the default makes an SDL device, or gives null when
 * memory runs out.
 */
#include "audio/au_audio_device.h"

#include <new>

#include "audio/au_sdl_audio_device.h"

namespace {

AuAudioDevice* createSdlDevice() { return new (std::nothrow) AuSDLAudioDevice(); }

AuAudioDeviceFactory gFactory = createSdlDevice;

}  // namespace

AuAudioDevice* AuAudioDevice::create() { return gFactory(); }

void AuAudioDevice::setFactory(AuAudioDeviceFactory factory) {
  gFactory = factory ? factory : createSdlDevice;
}
