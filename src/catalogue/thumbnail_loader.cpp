/*
 * Keeps one list of slots that only grows: Add appends jobs, workers claim them by advancing
 * next_, and each result goes back into its slot until a taking call moves it out once. A slot's
 * index therefore stays valid as the job's place for the loader's whole life. mutex_ guards the
 * slots and counters, but decoding runs unlocked. queued_ wakes workers and finished_ wakes a
 * caller waiting for results. workers_ has no lock, so Add and destruction belong on one thread.
 */
#include "catalogue/thumbnail_loader.h"

#include <algorithm>

#include "painting/artwork_record.h"
#include "platform/core/free_memory.h"
#include "platform/core/hardware_threads.h"
#include "platform/store/pixel_downscale.h"
#include "platform/store/preference_store.h"

namespace tintora {

int ThumbnailLoader::DefaultThreads() {
  const unsigned n = platform::HardwareThreads();
  // 0 or 1 reported threads give 1, 4 give 3 and 16 give 8. The test on n keeps an unsigned 0 - 1
  // from wrapping round and coming out as 8.
  return static_cast<int>(std::clamp(n > 1 ? n - 1 : 1u, 1u, 8u));
}

// At least one thread, or queued jobs would never finish and a waiting take would block for good.
ThumbnailLoader::ThumbnailLoader(std::vector<Job> jobs, int threads) : threads_(std::max(threads, 1)) {
  Add(std::move(jobs));
}

ThumbnailLoader::~ThumbnailLoader() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock so that a worker about to sleep cannot miss the wake-up.
    stop_ = true;
  }
  queued_.notify_all();
  for (std::thread& t : workers_) t.join();
}

std::size_t ThumbnailLoader::Add(std::vector<Job> jobs) {
  std::size_t first = 0, waiting = 0;
  {
    std::lock_guard lock(mutex_);
    first = slots_.size();
    for (Job& job : jobs) slots_.push_back({.job = std::move(job)});
    // Counts unclaimed jobs only: with threads_ 7, 3 first jobs start 3 workers, and 20 more raise
    // that to 7.
    waiting = slots_.size() - next_;
  }
  queued_.notify_all();
  // Workers start as there is work for them and then wait for more.
  while (workers_.size() < std::min(static_cast<std::size_t>(threads_), waiting))
    workers_.emplace_back([this] { Work(); });
  return first;
}

std::optional<platform::PixelImage> ThumbnailLoader::Make(Job& job, Reader& reader) {
  if (job.store && !job.key.empty()) {
    // The connection is kept between jobs and reopened only when a job names another store.
    if (reader.of != job.store) {
      reader.connection = job.store->OpenAnotherConnection();
      reader.of = job.store;
    }
    if (reader.connection)
      if (std::optional<std::string> stored = reader.connection->FindString(job.key)) job.record = std::move(*stored);
  }
  std::optional<platform::PixelImage> image;
  if (!job.record.empty()) image = DecodeArtworkRecord(job.record);
  if (!image && job.decode) image = job.decode();
  // The text and the decoder are not needed again.
  std::string().swap(job.record);
  job.decode = nullptr;
  if (!image) return image;
  // Sides only shrink: for a size of 278 x 392, a 200 x 1000 image becomes 200 x 392.
  const int w = job.size.x > 0 ? std::min(job.size.x, image->width) : image->width;
  const int h = job.size.y > 0 ? std::min(job.size.y, image->height) : image->height;
  if (w == image->width && h == image->height) return image;
  platform::PixelImage small = platform::DownscaleImage(*image, w, h);
  if (small.rgba.empty()) return std::nullopt;
  return small;
}

void ThumbnailLoader::Work() {
  Reader reader;
  std::unique_lock lock(mutex_);
  for (;;) {
    if (next_ == slots_.size() && reader.connection) {
      // Nothing more to read for now: the connection closes.
      lock.unlock();
      reader = {};
      lock.lock();
    }
    // The condition is tested before sleeping, so jobs added while the lock was released above are
    // still seen.
    queued_.wait(lock, [&] { return stop_ || next_ < slots_.size(); });
    if (stop_) return;
    // Jobs are taken in the order queued, so the first ones finish first.
    const std::size_t i = next_++;
    ++busy_;
    // Moved out because Add may reallocate slots_ while Make runs unlocked; the id, a plain int,
    // stays readable in the slot.
    Job job = std::move(slots_[i].job);
    lock.unlock();
    std::optional<platform::PixelImage> image = Make(job, reader);
    lock.lock();
    slots_[i].image = std::move(image);
    slots_[i].finished = true;
    --busy_;
    finished_.notify_all();
    if (busy_ == 0 && next_ == slots_.size()) {
      // The last of a burst: what the workers decoded and freed goes back
      // to the system instead of staying in their allocator arenas.
      lock.unlock();
      platform::ReturnFreeMemory();
      lock.lock();
    }
  }
}

std::vector<ThumbnailLoader::Decoded> ThumbnailLoader::TakeDecodedWaitingFor(std::size_t count) {
  std::unique_lock lock(mutex_);
  // Without this limit, a count beyond the queue would index past slots_.
  count = std::min(count, slots_.size());
  finished_.wait(lock, [&] {
    for (std::size_t i = 0; i < count; ++i)
      if (!slots_[i].finished) return false;
    return true;
  });
  std::vector<Decoded> out;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    if (!slot.finished || slot.handed) continue;
    slot.handed = true;
    ++taken_;
    out.push_back({slot.job.id, i, std::move(slot.image)});
    slot.image.reset();
  }
  return out;
}

std::vector<ThumbnailLoader::Decoded> ThumbnailLoader::TakeDecoded() { return TakeDecodedWaitingFor(0); }

bool ThumbnailLoader::done() const {
  std::lock_guard lock(mutex_);
  // True for an empty loader, and false again once Add queues more.
  return taken_ == slots_.size();
}

std::size_t ThumbnailLoader::size() const {
  std::lock_guard lock(mutex_);
  return slots_.size();
}

}  // namespace tintora
