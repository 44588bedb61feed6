/*
 * Starts SDL_mixer on demand and records, in one static state, which object started the sound on
 * each channel. Play calls Open itself, takes a free channel and writes the owner down; Stop,
 * IsPlaying and SetVolume go through Owns and do nothing for a caller whose record was replaced.
 * Close resets the state, after which the next Open starts afresh.
 */
#include "platform/audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/math.h"

namespace platform {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr int kFirstMixChannels = 16;

struct DeviceState {
  // Set before the attempt, so a failed Open is remembered too: later calls return false at once
  // until Close.
  bool tried = false;
  bool open = false;
  AudioDevice::Format format;
  // Indexed by channel number and as long as the mixer's channel list; Play grows both together.
  std::vector<ObjectId> owners;  // per mixer channel: who started its sound
};

DeviceState& State() {
  static DeviceState state;
  return state;
}

bool OpenMixer() { return Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kBufferFrames) == 0; }

bool OpenWithFallback() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    if (OpenMixer()) return true;
    log::Warn("audio.no_device", std::string("no audio device (") + Mix_GetError() + "); sound plays silently");
    // SDL chooses its driver when the subsystem starts, so it has to go down before the dummy hint
    // can count.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  } else {
    log::Warn("audio.no_device", std::string("no audio driver (") + SDL_GetError() + "); sound plays silently");
  }
  // The dummy driver keeps time like a real device, with no output.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (OpenMixer()) return true;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

// Generation 0 marks an empty id. Without that test an empty owner would match the cleared slots.
bool Owns(int channel, ObjectId owner) {
  const DeviceState& s = State();
  return s.open && channel >= 0 && channel < static_cast<int>(s.owners.size()) && owner.generation != 0 &&
         s.owners[static_cast<std::size_t>(channel)] == owner;
}

// NaN and infinity become silence; 0.5 gives 64, as MIX_MAX_VOLUME is 128.
int ToMixVolume(float volume) {
  return static_cast<int>(std::lround(Clamp01(std::isfinite(volume) ? volume : 0) * MIX_MAX_VOLUME));
}

}  // namespace

bool AudioDevice::Open() {
  DeviceState& s = State();
  if (s.tried) return s.open;
  s.tried = true;
  Mix_Init(MIX_INIT_OGG);
  if (!OpenWithFallback()) {
    log::Warn("audio.unavailable", std::string("audio cannot start: ") + Mix_GetError() + "; the app runs without sound");
    return false;
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  // SDL gives the sample size in bits: 16 becomes 2 bytes. The values are what the device really
  // opened with, not what was asked for.
  s.format = Format{frequency, channels, static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8)};
  s.owners.assign(static_cast<std::size_t>(Mix_AllocateChannels(kFirstMixChannels)), ObjectId{});
  s.open = true;
  return true;
}

bool AudioDevice::IsOpen() { return State().open; }

AudioDevice::Format AudioDevice::format() { return State().open ? State().format : Format{}; }

std::string AudioDevice::driver() {
  if (!State().open) return {};
  const char* name = SDL_GetCurrentAudioDriver();
  return name ? name : "";
}

void AudioDevice::Close() {
  DeviceState& s = State();
  if (s.open) {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  // Owners go too, so a channel number kept from before Close matches nothing after a reopen.
  s = DeviceState{};
}

int AudioDevice::Play(Mix_Chunk* chunk, bool loop, float volume, ObjectId owner) {
  if (!chunk) return -1;
  if (!Open()) {
    log::Warn("audio.unavailable", "no audio: a sound was not played");
    return -1;
  }
  DeviceState& s = State();
  int channel = Mix_GroupAvailable(-1);
  if (channel < 0) {
    // Every channel busy: make room rather than cut a sound off.
    const int count = Mix_AllocateChannels(static_cast<int>(s.owners.size()) * 2);
    // Doubling, 16 to 32 at first, leaves the sounding channels and their numbers alone; the new
    // slots start with empty ids.
    s.owners.resize(static_cast<std::size_t>(count));
    channel = Mix_GroupAvailable(-1);
    if (channel < 0) return -1;
  }
  // The volume is set before the sound starts, so no sample plays louder.
  Mix_Volume(channel, ToMixVolume(volume));
  // The argument counts extra repeats: 0 plays once, -1 loops without end.
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    log::Warn("audio.play_failed", std::string("a sound could not start: ") + Mix_GetError());
    return -1;
  }
  s.owners[static_cast<std::size_t>(channel)] = owner;
  return channel;
}

void AudioDevice::Stop(int channel, ObjectId owner) {
  if (!Owns(channel, owner)) return;
  Mix_HaltChannel(channel);
  State().owners[static_cast<std::size_t>(channel)] = {};
}

// A sound that ends by itself leaves its owner in the slot, so the mixer is asked as well.
bool AudioDevice::IsPlaying(int channel, ObjectId owner) { return Owns(channel, owner) && Mix_Playing(channel) != 0; }

void AudioDevice::SetVolume(int channel, ObjectId owner, float volume) {
  if (Owns(channel, owner)) Mix_Volume(channel, ToMixVolume(volume));
}

}  // namespace platform
