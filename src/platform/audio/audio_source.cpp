/*
 * Plays a component's clip through AudioDevice, keeping just the channel number and volume; its id
 * goes with each call, so a channel taken over by another player is left alone.
 */
#include "platform/audio/audio_source.h"

#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/core/math.h"

namespace platform {

void AudioSource::SetVolume(float volume) {
  volume_ = std::isfinite(volume) ? Clamp01(volume) : 0;
  // While channel_ is -1 this reaches no sound; Play uses the stored volume.
  AudioDevice::SetVolume(channel_, id(), volume_);
}

void AudioSource::Play() {
  Stop();
  if (!clip || !isActiveAndEnabled()) return;
  channel_ = AudioDevice::Play(clip->chunk(), loop, volume_, id());
}

void AudioSource::Stop() {
  AudioDevice::Stop(channel_, id());
  channel_ = -1;
}

bool AudioSource::isPlaying() const { return AudioDevice::IsPlaying(channel_, id()); }

}  // namespace platform
