// A bounded stack of copies of the paint layer (the undo and redo steps):
// pushing beyond the capacity drops the oldest copy, whose storage takes the
// new one, so a long session does not allocate a page-sized target at every
// stroke. Copies are GPU render targets of the layer's size.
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

  // Copies `layer` on top; false when no storage could be made.
  bool Push(const platform::RenderTarget& layer);
  // Copies the newest copy into `layer` and drops it; false when empty.
  bool Pop(platform::RenderTarget& layer);
  void Clear();
  int size() const { return static_cast<int>(items_.size()); }
  bool empty() const { return items_.empty(); }
  int capacity() const { return capacity_; }

 private:
  int capacity_;
  std::vector<std::unique_ptr<platform::RenderTarget>> items_;  // oldest first
};

}  // namespace tintora
