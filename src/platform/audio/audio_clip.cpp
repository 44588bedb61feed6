#include "platform/audio/audio_clip.h"

#include <SDL_mixer.h>

#include <system_error>

#include "platform/audio/audio_device.h"
#include "platform/core/log.h"

namespace platform {
namespace {

std::unique_ptr<AudioClip> Refuse(const std::filesystem::path& file, const std::string& reason) {
  log::Warn("audio.load_failed", "cannot load the sound " + file.string() + ": " + reason);
  return nullptr;
}

}  // namespace

std::unique_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) return Refuse(file, ec.message());
  if (size == 0) return Refuse(file, "the file is empty");
  if (size > kMaxFileBytes) return Refuse(file, "the file is larger than " + std::to_string(kMaxFileBytes) + " bytes");
  if (!AudioDevice::Open()) return Refuse(file, "audio is unavailable");

  // The file is opened and closed here rather than handed to Mix_LoadWAV:
  // SDL_mixer leaks its file handle when it cannot tell what a file holds.
  SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
  if (!rw) return Refuse(file, SDL_GetError());
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
  SDL_RWclose(rw);
  if (!chunk) return Refuse(file, Mix_GetError());
  const AudioDevice::Format f = AudioDevice::format();
  const double frameBytes = static_cast<double>(f.frequency) * f.channels * f.bytesPerSample;
  const double seconds = frameBytes > 0 ? chunk->alen / frameBytes : 0;
  if (seconds <= 0 || seconds > kMaxSeconds) {
    Mix_FreeChunk(chunk);
    return Refuse(file, seconds <= 0 ? "it holds no sound" : "it is longer than 15 minutes");
  }
  return std::unique_ptr<AudioClip>(new AudioClip(chunk, static_cast<float>(seconds), file.stem().string()));
}

// Mix_FreeChunk halts the channels that still play the chunk.
AudioClip::~AudioClip() { Mix_FreeChunk(chunk_); }

}  // namespace platform
