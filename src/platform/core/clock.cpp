/*
 * Advances the engine's times per frame in Tick, and across idle waits in Pass.
 */
#include "platform/core/clock.h"

#include <algorithm>

namespace platform {

void Clock::Tick(double elapsedSeconds) {
  // At scale 2, a 0.5 s frame adds 0.5 to real time, but is capped to 0.333 unscaled and so 0.667
  // scaled.
  const double elapsed = std::max(0.0, fixedStep_ ? *fixedStep_ : elapsedSeconds);
  realtime_ += elapsed;
  unscaledDeltaTime_ = static_cast<float>(std::min<double>(elapsed, kMaximumDeltaTime));
  deltaTime_ = unscaledDeltaTime_ * timeScale_;
  unscaledTime_ += unscaledDeltaTime_;
  time_ += deltaTime_;
  smoothDeltaTime_ = frameCount_ == 0 ? deltaTime_ : smoothDeltaTime_ * 0.8f + deltaTime_ * 0.2f;
  ++frameCount_;
  // Hands the sleep before this frame to timeSinceLastFrame for one frame.
  passed_ = pendingPass_;
  pendingPass_ = 0;
}

void Clock::Pass(double seconds) {
  if (fixedStep_ || seconds <= 0) return;
  realtime_ += seconds;
  unscaledTime_ += seconds;
  time_ += seconds * timeScale_;
  pendingPass_ += seconds * timeScale_;
}

}  // namespace platform
