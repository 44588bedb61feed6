// Keeps a picture's unfinished paint safe while it is being coloured: after
// the paint changes, a draft is due once the paint has been still for a
// short while (or has gone unsaved for that long under a finger that keeps
// painting), never more often than once a second. The pixels are encoded
// into a record on a worker thread, so writing a draft never holds up a
// stroke; the store write itself (one atomic transaction) is left to the
// main thread, where the store lives.
//
//   keeper.Changed(now);                       // a stroke ended, an undo...
//   if (keeper.Due(now)) keeper.Start(now, pixels, extras);
//   if (auto record = keeper.TakeEncoded()) store it;   // each frame
#pragma once

#include <future>
#include <optional>
#include <string>
#include <vector>

#include "painting/artwork_record.h"
#include "platform/store/pixel_image.h"

namespace tintora {

class DraftKeeper {
 public:
  // Seconds the paint stays still before a draft is due (and the longest
  // it goes unsaved while painting goes on), and the shortest gap between
  // two writes.
  static constexpr double kQuietSeconds = 2.0;
  static constexpr double kMinGapSeconds = 1.0;

  DraftKeeper() = default;
  ~DraftKeeper();
  DraftKeeper(const DraftKeeper&) = delete;
  DraftKeeper& operator=(const DraftKeeper&) = delete;

  // The paint changed at `now` (seconds of a steady clock).
  void Changed(double now);
  // Changes not yet in a started write.
  bool dirty() const { return dirty_; }
  // Whether a write should start now.
  bool Due(double now) const;
  // Encodes the pixels and extras into a record off the main thread.
  void Start(double now, platform::PixelImage pixels, ArtworkExtras extras);
  bool encoding() const { return pending_.valid(); }
  // The record of the write in progress once it is encoded (then the
  // caller stores it); std::nullopt while encoding or idle, or when the
  // encoder refused the pixels.
  std::optional<std::string> TakeEncoded();
  // The same, waiting for the encode to end.
  std::optional<std::string> WaitEncoded();
  // Forgets the changes and any write in progress (the picture was
  // finished, cleared or left for another); a write in progress is never
  // stored.
  void Discard();

 private:
  bool dirty_ = false;
  double firstChange_ = 0, lastChange_ = 0;
  double lastStart_ = -1e9;
  std::future<std::optional<std::string>> pending_;
  // Encodes that were discarded while running; kept until they end, since a
  // future from std::async waits for its task when it goes.
  std::vector<std::future<std::optional<std::string>>> abandoned_;
  void Reap();
};

}  // namespace tintora
