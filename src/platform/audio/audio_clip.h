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
  // The same, but only the file's size and signature ("OggS", or "RIFF" with
  // "WAVE") are checked now; the sound is decoded on a background thread,
  // smaller files first, or at its first use (chunk(), length()) if that
  // comes first. A file that then fails to decode logs the same
  // warning and plays as silence of length 0.
  static std::unique_ptr<AudioClip> LoadInBackground(const std::filesystem::path& file);

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // Seconds the sound lasts when played once.
  float length() const {
    Wait();
    return length_;
  }
  // The file name without folder and extension ("click").
  const std::string& name() const { return name_; }
  // The decoded sound; nullptr for one that failed to decode in the background.
  Mix_Chunk* chunk() const {
    Wait();
    return chunk_;
  }

  struct Pending;

 private:
  AudioClip(Mix_Chunk* chunk, float length, std::string name) : chunk_(chunk), length_(length), name_(std::move(name)) {}
  // Until a background decode is done: finishes it on this thread.
  void Wait() const {
    if (pending_) Finish();
  }
  void Finish() const;

  mutable Mix_Chunk* chunk_;
  mutable float length_;
  std::string name_;
  mutable std::shared_ptr<Pending> pending_;
};

}  // namespace platform
