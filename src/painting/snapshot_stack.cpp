/*
 * Moves render targets between a list of copies and one spare slot, so that a push can often copy
 * pixels without allocating. Pop leaves its target in the slot, PrepareNext fills the slot early,
 * and the next Push takes what is there or frees it. The copies and their marks are added and
 * removed in step, so a mark keeps the index of its copy.
 */
#include "painting/snapshot_stack.h"

#include "platform/gfx/graphics.h"
#include "platform/gfx/render_target.h"

namespace tintora {

SnapshotStack::SnapshotStack(int capacity) : capacity_(capacity) {}
// Defined here because the header only declares RenderTarget, and unique_ptr needs the complete
// type to delete it.
SnapshotStack::~SnapshotStack() = default;
SnapshotStack::SnapshotStack(SnapshotStack&&) noexcept = default;
SnapshotStack& SnapshotStack::operator=(SnapshotStack&&) noexcept = default;

namespace {

bool Fits(const std::unique_ptr<platform::RenderTarget>& target, const platform::RenderTarget& layer) {
  return target && target->width() == layer.width() && target->height() == layer.height();
}

}  // namespace

bool SnapshotStack::Push(const platform::RenderTarget& layer, bool mark) {
  if (capacity_ <= 0) return false;
  std::unique_ptr<platform::RenderTarget> copy;
  if (static_cast<int>(items_.size()) >= capacity_) {
    copy = std::move(items_.front());
    items_.erase(items_.begin());
    marks_.erase(marks_.begin());
    if (!Fits(copy, layer)) copy.reset();
  } else if (Fits(spare_, layer)) {
    copy = std::move(spare_);
  }
  // An unused spare of another size is released before Create runs, so the old and the new target
  // are not held together.
  spare_.reset();
  if (!copy) copy = platform::RenderTarget::Create({.width = layer.width(), .height = layer.height(), .depth = false});
  if (!copy) return false;
  platform::Graphics::CopyTexture(layer, *copy);
  items_.push_back(std::move(copy));
  marks_.push_back(mark);
  return true;
}

bool SnapshotStack::Pop(platform::RenderTarget& layer) {
  if (items_.empty()) return false;
  platform::Graphics::CopyTexture(*items_.back(), layer);
  spare_ = std::move(items_.back());
  items_.pop_back();
  marks_.pop_back();
  return true;
}

void SnapshotStack::Clear() {
  items_.clear();
  marks_.clear();
  spare_.reset();
}

void SnapshotStack::PrepareNext(const platform::RenderTarget& layer) {
  // A full stack needs no spare, since Push will take over its front item.
  if (static_cast<int>(items_.size()) >= capacity_ || nextPrepared(layer)) return;
  spare_ = platform::RenderTarget::Create({.width = layer.width(), .height = layer.height(), .depth = false});
  if (spare_) platform::Graphics::CopyTexture(layer, *spare_);
}

bool SnapshotStack::nextPrepared(const platform::RenderTarget& layer) const {
  return static_cast<int>(items_.size()) < capacity_ && Fits(spare_, layer);
}

}  // namespace tintora
