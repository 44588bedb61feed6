// Makes the catalogue's thumbnails on worker threads: a picture's stored
// artwork record decoded, or its line art, each filtered down to the size
// the thumbnail shows at, in the order queued (the thumbnails on the first
// screen first), and handed to the main thread as they finish, which
// uploads them. The catalogue opens at once instead of decoding every
// record before its first frame, and a thumbnail holds the pixels it shows,
// not the whole page.
//
//   ThumbnailLoader loader({{.id = 0, .record = text0, .size = {278, 392}}});
//   loader.Add({{.id = 3, .store = &store, .key = "image_3", .decode = lineArt3, .size = {278, 392}}});
//   for (auto& done : loader.TakeDecoded()) ...   // each frame, main thread
//
// A job that does not decode comes back without an image. Destroying the
// loader stops the workers after the job each is on.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/math.h"
#include "platform/store/pixel_image.h"

namespace platform {
class PreferenceStore;
}  // namespace platform

namespace tintora {

class ThumbnailLoader {
 public:
  using DecodeFn = std::function<std::optional<platform::PixelImage>()>;
  struct Job {
    int id = 0;
    std::string record;  // the stored artwork record (see artwork_record.h), or
    // the key of one read from `store` on the worker, through a connection
    // of the worker's own;
    const platform::PreferenceStore* store = nullptr;
    std::string key;
    // without a record (none given, none stored under `key`, or one that
    // does not decode), what makes the pixels instead (a picture's line art)
    DecodeFn decode;
    // The thumbnail's size: a larger image is filtered down to it (each side
    // on its own: the view stretches it over its rectangle); a zero side
    // keeps the image's.
    platform::Vec2i size;
  };
  struct Decoded {
    int id = 0;
    std::size_t job = 0;  // its place in the order queued, counting from 0
    std::optional<platform::PixelImage> image;  // std::nullopt: the job did not decode
  };

  // Starts up to `threads` workers (at least one) on `jobs`.
  explicit ThumbnailLoader(std::vector<Job> jobs, int threads = DefaultThreads());
  ~ThumbnailLoader();
  ThumbnailLoader(const ThumbnailLoader&) = delete;
  ThumbnailLoader& operator=(const ThumbnailLoader&) = delete;

  // Queues more jobs after the others; returns the place of the first.
  std::size_t Add(std::vector<Job> jobs);
  // The jobs finished since the last call, in no particular order.
  std::vector<Decoded> TakeDecoded();
  // The same, waiting first until the first `count` jobs (in the order
  // queued) are finished: repeatable frames for runs on a fixed clock.
  std::vector<Decoded> TakeDecodedWaitingFor(std::size_t count);
  // Whether every job queued has been handed out by the calls above.
  bool done() const;
  // How many jobs were queued in all.
  std::size_t size() const;

  // Worker threads for the catalogue: the cores but one, at most eight.
  static int DefaultThreads();

 private:
  struct Slot {
    Job job;
    std::optional<platform::PixelImage> image;
    bool finished = false;
    bool handed = false;
  };
  // The connection a worker reads records through, opened as needed.
  struct Reader {
    const platform::PreferenceStore* of = nullptr;
    std::unique_ptr<platform::PreferenceStore> connection;
  };
  void Work();
  static std::optional<platform::PixelImage> Make(Job& job, Reader& reader);

  const int threads_;
  std::vector<Slot> slots_;  // under mutex_
  std::size_t next_ = 0;     // the next job a worker takes, under mutex_
  std::size_t taken_ = 0;    // jobs handed out, under mutex_
  std::size_t busy_ = 0;     // workers on a job, under mutex_
  bool stop_ = false;        // under mutex_
  mutable std::mutex mutex_;
  std::condition_variable queued_;    // a job was added, or stop_
  std::condition_variable finished_;  // a job finished
  std::vector<std::thread> workers_;
};

}  // namespace tintora
