// A bounded stack of copies of the paint layer (the undo and redo steps):
// pushing beyond the capacity drops the oldest copy, whose storage takes the
// new one, so a long session does not allocate a page-sized target at every
// stroke. Copies are GPU render targets of the layer's size. Below the
// capacity, the storage of the next copy can be made ahead (PrepareNext)
// and a popped copy's storage is kept for the next push: a push then pays
// for no fresh memory. Never more targets are held than the capacity.
// Each copy carries one mark of its caller's (the page surface notes there
// whether the copy is of the blank page).
#pragma once

#include <memory>
#include <vector>

namespace platform {
class RenderTarget;
}

namespace tintora {

class SnapshotStack {
 public:
  explicit SnapshotStack(int capacity);
  ~SnapshotStack();
  SnapshotStack(SnapshotStack&&) noexcept;
  SnapshotStack& operator=(SnapshotStack&&) noexcept;

  // Copies `layer` on top, marked `mark`; false when no storage could be made.
  bool Push(const platform::RenderTarget& layer, bool mark = false);
  // Copies the newest copy into `layer` and drops it; false when empty.
  bool Pop(platform::RenderTarget& layer);
  // The mark of the newest copy (false when empty).
  bool newestMark() const { return !marks_.empty() && marks_.back(); }
  // Drops every copy, and the storage kept for the next one.
  void Clear();
  // Makes the storage of the next push's copy for `layer` now, its memory
  // written (a copy of `layer`), unless it is there or a full stack would
  // reuse its oldest copy. Leaves the copies as they are.
  void PrepareNext(const platform::RenderTarget& layer);
  // Whether a push of `layer` now would take storage made earlier.
  bool nextPrepared(const platform::RenderTarget& layer) const;
  int size() const { return static_cast<int>(items_.size()); }
  bool empty() const { return items_.empty(); }
  int capacity() const { return capacity_; }

 private:
  int capacity_;
  std::vector<std::unique_ptr<platform::RenderTarget>> items_;  // oldest first
  std::vector<bool> marks_;                                     // one for each of items_
  std::unique_ptr<platform::RenderTarget> spare_;               // the next push's storage
};

}  // namespace tintora
