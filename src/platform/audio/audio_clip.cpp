#include "platform/audio/audio_clip.h"

#include <SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <fstream>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/core/log.h"

namespace platform {
namespace {

std::unique_ptr<AudioClip> Refuse(const std::filesystem::path& file, const std::string& reason) {
  log::Warn("audio.load_failed", "cannot load the sound " + file.string() + ": " + reason);
  return nullptr;
}

// SDL_mixer's loaders share state (its decoders are set up on first use):
// one decode at a time, whichever thread asks.
std::mutex g_decodeMutex;
// First uses waiting for a decode. The background worker lets them go
// first: a mutex is not fair, and a worker that takes it again at once
// would keep a sound that is wanted now waiting behind the whole queue.
std::atomic<int> g_urgentDecodes{0};

// Decodes an opened file; nullptr with `reason` set when it is refused.
Mix_Chunk* Decode(const std::filesystem::path& file, float& length, std::string& reason) {
  const std::lock_guard decoding(g_decodeMutex);
  // The file is opened and closed here rather than handed to Mix_LoadWAV:
  // SDL_mixer leaks its file handle when it cannot tell what a file holds.
  SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
  if (!rw) {
    reason = SDL_GetError();
    return nullptr;
  }
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
  SDL_RWclose(rw);
  if (!chunk) {
    reason = Mix_GetError();
    return nullptr;
  }
  const AudioDevice::Format f = AudioDevice::format();
  const double frameBytes = static_cast<double>(f.frequency) * f.channels * f.bytesPerSample;
  const double seconds = frameBytes > 0 ? chunk->alen / frameBytes : 0;
  if (seconds <= 0 || seconds > AudioClip::kMaxSeconds) {
    Mix_FreeChunk(chunk);
    reason = seconds <= 0 ? "it holds no sound" : "it is longer than 15 minutes";
    return nullptr;
  }
  length = static_cast<float>(seconds);
  return chunk;
}

}  // namespace

// A background decode: the worker or the first use, whichever comes first,
// does it under the mutex; the other finds it done.
struct AudioClip::Pending {
  std::mutex mutex;
  bool done = false;
  std::filesystem::path file;
  Mix_Chunk* chunk = nullptr;
  float length = 0;

  void Run() {
    std::lock_guard lock(mutex);
    if (done) return;
    done = true;
    std::string reason;
    chunk = Decode(file, length, reason);
    if (!chunk) Refuse(file, reason);
  }
};

namespace {

// One thread decodes the clips loaded in the background, the smallest file
// first: the short effects of the first screens are ready early, a long
// music track (heard later) does not hold them up. Only weak references are
// held: a clip destroyed before its turn is skipped.
class DecodeQueue {
 public:
  static DecodeQueue& Get() {
    static DecodeQueue queue;
    return queue;
  }
  void Add(std::weak_ptr<AudioClip::Pending> p, std::uintmax_t bytes) {
    {
      std::lock_guard lock(mutex_);
      queue_.emplace(bytes, std::move(p));
      if (workers_.empty())
        for (int i = 0; i < kWorkers; ++i) workers_.emplace_back([this] { Work(); });
    }
    wake_.notify_one();
  }
  ~DecodeQueue() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
  }

 private:
  static constexpr int kWorkers = 1;
  void Work() {
    // Not a thread SDL made: SDL's state for it (the text of a failed
    // decode's error) is freed here as it ends, or it would leak.
    struct SdlThreadState {
      ~SdlThreadState() { SDL_TLSCleanup(); }
    } sdlState;
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      std::weak_ptr<AudioClip::Pending> next = std::move(queue_.begin()->second);
      queue_.erase(queue_.begin());
      lock.unlock();
      while (g_urgentDecodes.load() > 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
      if (std::shared_ptr<AudioClip::Pending> p = next.lock()) p->Run();
      lock.lock();
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  std::multimap<std::uintmax_t, std::weak_ptr<AudioClip::Pending>> queue_;  // by file size
  bool stop_ = false;
  std::vector<std::thread> workers_;
};

// Why `file` cannot hold a clip, judged by its size (none: it may), and its size.
std::optional<std::string> SizeRefusal(const std::filesystem::path& file, std::uintmax_t& size) {
  std::error_code ec;
  size = std::filesystem::file_size(file, ec);
  if (ec) return ec.message();
  if (size == 0) return "the file is empty";
  if (size > AudioClip::kMaxFileBytes)
    return "the file is larger than " + std::to_string(AudioClip::kMaxFileBytes) + " bytes";
  return std::nullopt;
}

// The file's first bytes name a format SDL_mixer decodes here.
bool HasSoundSignature(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  char head[12] = {};
  in.read(head, sizeof head);
  if (in.gcount() < 4) return false;
  if (std::memcmp(head, "OggS", 4) == 0) return true;
  return in.gcount() == 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0;
}

}  // namespace

std::unique_ptr<AudioClip> AudioClip::LoadInBackground(const std::filesystem::path& file) {
  std::uintmax_t size = 0;
  if (const std::optional<std::string> why = SizeRefusal(file, size)) return Refuse(file, *why);
  if (!HasSoundSignature(file)) return Refuse(file, "it is not an Ogg or WAV file");
  if (!AudioDevice::Open()) return Refuse(file, "audio is unavailable");
  std::unique_ptr<AudioClip> clip(new AudioClip(nullptr, 0, file.stem().string()));
  clip->pending_ = std::make_shared<Pending>();
  clip->pending_->file = file;
  DecodeQueue::Get().Add(clip->pending_, size);
  return clip;
}

void AudioClip::Finish() const {
  std::shared_ptr<Pending> p = std::move(pending_);
  ++g_urgentDecodes;
  p->Run();
  --g_urgentDecodes;
  std::lock_guard lock(p->mutex);
  chunk_ = p->chunk;
  length_ = p->chunk ? p->length : 0;
}

std::unique_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
  std::uintmax_t size = 0;
  if (const std::optional<std::string> why = SizeRefusal(file, size)) return Refuse(file, *why);
  if (!AudioDevice::Open()) return Refuse(file, "audio is unavailable");
  float length = 0;
  std::string reason;
  Mix_Chunk* chunk = Decode(file, length, reason);
  if (!chunk) return Refuse(file, reason);
  return std::unique_ptr<AudioClip>(new AudioClip(chunk, length, file.stem().string()));
}

// Mix_FreeChunk halts the channels that still play the chunk. A decode
// still running on the worker is waited for (it holds the mutex).
AudioClip::~AudioClip() {
  if (pending_) {
    std::lock_guard lock(pending_->mutex);
    pending_->done = true;
    if (pending_->chunk) Mix_FreeChunk(pending_->chunk);
    pending_->chunk = nullptr;
  }
  if (chunk_) Mix_FreeChunk(chunk_);
}

}  // namespace platform
