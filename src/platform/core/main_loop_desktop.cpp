/*
 * Runs frames on the calling thread and calls done once a frame returns false.
 */
#include "platform/core/main_loop.h"

#include "platform/core/engine.h"

namespace platform {

void RunMainLoop(Engine& engine, std::function<bool()> frame, std::function<void()> done) {
  while (frame()) engine.WaitForNextFrame();
  done();
}

void ExitLoop(int) {}

void ExposeObjectLocator(ObjectLocator) {}

}  // namespace platform
