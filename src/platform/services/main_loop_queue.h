// Calls handed over from any thread and run on the main loop, at the start
// of the next frame, in the order they were posted. A phone's services
// report from their own threads; whatever they report changes the UI and
// the layout, which only the main loop may touch.
//
//   MainLoopQueue queue(engine);
//   queue.Post([this] { OnAdLoaded.Invoke(); });   // from any thread
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "platform/core/engine.h"

namespace platform {

class MainLoopQueue {
 public:
  explicit MainLoopQueue(Engine& engine);
  ~MainLoopQueue();
  MainLoopQueue(const MainLoopQueue&) = delete;
  MainLoopQueue& operator=(const MainLoopQueue&) = delete;

  // Hands a call to the main loop. Safe from any thread.
  void Post(std::function<void()> call);
  // Runs the calls posted before this one started (the engine does at the
  // start of each frame); calls they post wait for the next run. Main thread only.
  void RunPending();
  // How many calls wait.
  std::size_t pending() const;

 private:
  Engine* engine_;
  Engine::HookId hook_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> calls_;
};

}  // namespace platform
