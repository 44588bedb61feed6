// A sound decoded into memory from an Ogg Vorbis or WAV file, in the format
// of the audio device (which Load opens if needed). Its length is that of
// the decoded sound. Releasing a clip stops every player still playing it.
//
//   auto click = AudioClip::Load(assets / "audio/click.ogg");  // nullptr on failure
//   if (click) source.clip = click.get();
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace platform {

class AudioClip {
 public:
  // Files larger than this are refused before decoding.
  static constexpr std::uintmax_t kMaxFileBytes = 32u << 20;
  // Decoded sounds longer than this are refused.
  static constexpr double kMaxSeconds = 15 * 60;

  // Decodes the file. nullptr, with a log warning "audio.load_failed" naming
  // the file and the reason, when it is missing, too large, not a sound SDL
  // can decode, or when audio is unavailable ("audio.unavailable").
  static std::unique_ptr<AudioClip> Load(const std::filesystem::path& file);

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // Seconds the sound lasts when played once.
  float length() const { return length_; }
  // The file name without folder and extension ("click").
  const std::string& name() const { return name_; }
  Mix_Chunk* chunk() const { return chunk_; }

 private:
  AudioClip(Mix_Chunk* chunk, float length, std::string name) : chunk_(chunk), length_(length), name_(std::move(name)) {}
  Mix_Chunk* chunk_;
  float length_;
  std::string name_;
};

}  // namespace platform
