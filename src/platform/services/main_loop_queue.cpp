#include "platform/services/main_loop_queue.h"

namespace platform {

MainLoopQueue::MainLoopQueue(Engine& engine) : engine_(&engine) {
  hook_ = engine.AddHook(FramePhase::BeforeInput, [this] { RunPending(); });
}

MainLoopQueue::~MainLoopQueue() {
  // The engine may be gone already (it clears its hooks when it goes).
  if (Engine::Exists() && &Engine::Current() == engine_) engine_->RemoveHook(hook_);
}

void MainLoopQueue::Post(std::function<void()> call) {
  {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
  }
  // The loop may be asleep: the call runs in the frame this starts.
  Engine::Wake();
}

void MainLoopQueue::RunPending() {
  std::vector<std::function<void()>> due;
  {
    std::lock_guard lock(mutex_);
    due.swap(calls_);
  }
  for (auto& call : due)
    if (call) call();
}

std::size_t MainLoopQueue::pending() const {
  std::lock_guard lock(mutex_);
  return calls_.size();
}

}  // namespace platform
