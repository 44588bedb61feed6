/*
 * Tracks one current encode in pending_: Start fills it, and taking the record empties it, which
 * lets Due turn true again. Encodes no longer wanted move to abandoned_ until Reap finds them
 * ended.
 */
#include "painting/draft_keeper.h"

#include <chrono>

namespace tintora {

DraftKeeper::~DraftKeeper() = default;  // running encodes are waited for by their futures

void DraftKeeper::Changed(double now) {
  if (!dirty_) firstChange_ = now;
  dirty_ = true;
  lastChange_ = now;
}

bool DraftKeeper::Due(double now) const {
  if (!dirty_ || pending_.valid() || now - lastStart_ < kMinGapSeconds) return false;
  // With changes at 10.0 and 11.5, a draft is due at 12.0, counted from the first.
  return now - lastChange_ >= kQuietSeconds || now - firstChange_ >= kQuietSeconds;
}

void DraftKeeper::Start(double now, platform::PixelImage pixels, ArtworkExtras extras) {
  Reap();
  if (pending_.valid()) abandoned_.push_back(std::move(pending_));
  // Cleared before encoding, so paint changed meanwhile marks itself for the next draft.
  dirty_ = false;
  lastStart_ = now;
  pending_ = std::async(std::launch::async, [image = std::move(pixels), extras = std::move(extras)] {
    return EncodeArtworkRecord(image, extras);
  });
}

std::optional<std::string> DraftKeeper::TakeEncoded() {
  Reap();
  if (!pending_.valid() || pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return std::nullopt;
  return pending_.get();
}

std::optional<std::string> DraftKeeper::WaitEncoded() {
  if (!pending_.valid()) return std::nullopt;
  return pending_.get();
}

void DraftKeeper::Discard() {
  dirty_ = false;
  if (pending_.valid()) abandoned_.push_back(std::move(pending_));
  Reap();
}

void DraftKeeper::Reap() {
  // The zero wait only polls; erasing just ended encodes keeps their futures' destructors from
  // blocking.
  std::erase_if(abandoned_, [](auto& f) { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
}

}  // namespace tintora
