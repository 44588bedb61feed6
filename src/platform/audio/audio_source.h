// A player component: plays its clip once or looping, at its volume. The
// sound stops when the player is stopped, disabled or destroyed, or when its
// clip is released. Without audio, Play does nothing (see AudioDevice).
#pragma once

#include "platform/core/component.h"

namespace platform {

class AudioClip;

class AudioSource : public Component {
 public:
  // The clip Play starts; not owned (clips belong to the scene's assets).
  const AudioClip* clip = nullptr;
  // Play starts the clip over and over until stopped.
  bool loop = false;

  // 0..1; changes a sound that is playing at once.
  float volume() const { return volume_; }
  void SetVolume(float volume);

  // Starts the clip from its beginning (a sound already playing restarts).
  // Does nothing without a clip or while the player is not active.
  void Play();
  void Stop();
  // True while this player's sound plays.
  bool isPlaying() const;

 protected:
  void Disabled() override { Stop(); }
  void Destroyed() override { Stop(); }

 private:
  float volume_ = 1;
  int channel_ = -1;
};

}  // namespace platform
