#include "catalogue/thumbnail_loader.h"

#include <algorithm>

#include "painting/artwork_record.h"

namespace tintora {

int ThumbnailLoader::DefaultThreads() {
  const unsigned n = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(n > 1 ? n - 1 : 1u, 1u, 8u));
}

ThumbnailLoader::ThumbnailLoader(std::vector<Job> jobs, int threads)
    : jobs_(std::move(jobs)), images_(jobs_.size()), finished_(jobs_.size(), 0), handed_(jobs_.size(), 0) {
  const int count = std::min(std::max(threads, 1), static_cast<int>(jobs_.size()));
  for (int i = 0; i < count; ++i) workers_.emplace_back([this] { Work(); });
}

ThumbnailLoader::~ThumbnailLoader() {
  stop_ = true;
  for (std::thread& t : workers_) t.join();
}

void ThumbnailLoader::Work() {
  // Jobs are taken in the order given, so the first ones finish first.
  for (std::size_t i; !stop_ && (i = next_++) < jobs_.size();) {
    std::optional<platform::PixelImage> image = DecodeArtworkRecord(jobs_[i].record);
    std::string().swap(jobs_[i].record);  // the text is not needed again
    {
      std::lock_guard lock(mutex_);
      images_[i] = std::move(image);
      finished_[i] = 1;
    }
    changed_.notify_all();
  }
}

std::vector<ThumbnailLoader::Decoded> ThumbnailLoader::TakeDecodedWaitingFor(std::size_t count) {
  count = std::min(count, jobs_.size());
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] {
    for (std::size_t i = 0; i < count; ++i)
      if (!finished_[i]) return false;
    return true;
  });
  std::vector<Decoded> out;
  for (std::size_t i = 0; i < jobs_.size(); ++i) {
    if (!finished_[i] || handed_[i]) continue;
    handed_[i] = 1;
    ++taken_;
    out.push_back({jobs_[i].id, std::move(images_[i])});
    images_[i].reset();
  }
  return out;
}

std::vector<ThumbnailLoader::Decoded> ThumbnailLoader::TakeDecoded() { return TakeDecodedWaitingFor(0); }

}  // namespace tintora
