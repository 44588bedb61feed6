// The one audio output of the process, on SDL2_mixer. It opens on first use
// (44100 Hz, 16-bit, stereo) and stays open until Close. When the system's
// audio driver has no device (a headless machine), it falls back to SDL's
// dummy driver, which consumes sound in real time without output, so clips
// still load with their true lengths and play silently. Only when no driver
// at all can open is audio unavailable: loading clips fails and playing is a
// no-op, each with a log warning ("audio.unavailable").
//
// Mixer channels are handed to players through Play; a channel remembers the
// player that started it, so a player can only stop or ask about its own
// sound, not a later one that took over the channel. Main thread only.
#pragma once

#include <string>

#include "platform/core/object.h"

struct Mix_Chunk;

namespace platform {

class AudioDevice {
 public:
  struct Format {
    int frequency = 0;       // sample frames a second
    int channels = 0;        // 2: stereo
    int bytesPerSample = 0;  // of one channel
  };

  // Opens the device if that was not tried yet; true when audio works.
  static bool Open();
  static bool IsOpen();
  // The format every loaded clip is converted to (zeros when closed).
  static Format format();
  // The SDL audio driver in use ("pulseaudio", "alsa", "dummy"), empty when closed.
  static std::string driver();
  // Stops every sound and closes the device; a later Open opens it again.
  static void Close();

  // Starts `chunk` on a free mixer channel for `owner` at `volume` (0..1),
  // looping forever or playing once. The channel, or -1 when nothing plays.
  static int Play(Mix_Chunk* chunk, bool loop, float volume, ObjectId owner);
  // Stops the channel if `owner` started what it plays.
  static void Stop(int channel, ObjectId owner);
  // True while the channel plays what `owner` started on it.
  static bool IsPlaying(int channel, ObjectId owner);
  static void SetVolume(int channel, ObjectId owner, float volume);
};

}  // namespace platform
