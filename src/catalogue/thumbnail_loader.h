// Decodes the catalogue's stored artwork records on worker threads, in the
// order given (the thumbnails on the first screen first), and hands the
// images to the main thread as they finish, which uploads them. The
// catalogue opens at once instead of decoding every record before its
// first frame.
//
//   ThumbnailLoader loader({{.id = 0, .record = text0}, {.id = 3, .record = text3}});
//   for (auto& done : loader.TakeDecoded()) ...   // each frame, main thread
//
// A record that does not decode comes back without an image. Destroying the
// loader stops the workers after the record each is decoding.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/pixel_image.h"

namespace tintora {

class ThumbnailLoader {
 public:
  struct Job {
    int id = 0;
    std::string record;  // the stored artwork record (see artwork_record.h)
  };
  struct Decoded {
    int id = 0;
    std::optional<platform::PixelImage> image;  // std::nullopt: the record is refused
  };

  // Starts `threads` workers (at least one; no more than there are jobs).
  explicit ThumbnailLoader(std::vector<Job> jobs, int threads = DefaultThreads());
  ~ThumbnailLoader();
  ThumbnailLoader(const ThumbnailLoader&) = delete;
  ThumbnailLoader& operator=(const ThumbnailLoader&) = delete;

  // The records decoded since the last call, in no particular order.
  std::vector<Decoded> TakeDecoded();
  // The same, waiting first until the first `count` jobs (in the order
  // given) are decoded: repeatable frames for runs on a fixed clock.
  std::vector<Decoded> TakeDecodedWaitingFor(std::size_t count);
  // Whether every job has been handed out by the calls above.
  bool done() const { return taken_ == jobs_.size(); }
  std::size_t size() const { return jobs_.size(); }

  // Worker threads for the catalogue: the cores but one, at most eight.
  static int DefaultThreads();

 private:
  void Work();

  std::vector<Job> jobs_;
  std::vector<std::optional<platform::PixelImage>> images_;
  std::vector<char> finished_;  // per job, under mutex_
  std::vector<char> handed_;    // per job, main thread only
  std::size_t taken_ = 0;
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::thread> workers_;
};

}  // namespace tintora
