// The engine clock. One Tick a frame advances real time by the elapsed
// seconds (measured, or the fixed step that tests and scripted runs set) and
// derives the frame times from it: scaled by the time scale, unscaled, and
// smoothed.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

class Clock {
 public:
  // Advances one frame by `elapsedSeconds` of real time. With a fixed step
  // set, the argument is ignored and the fixed step is used.
  void Tick(double elapsedSeconds);

  // Scaled seconds of the current frame, capped at maximumDeltaTime.
  float deltaTime() const { return deltaTime_; }
  // Real seconds of the current frame, capped at maximumDeltaTime.
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  // deltaTime smoothed over recent frames.
  float smoothDeltaTime() const { return smoothDeltaTime_; }
  // Scaled seconds since start.
  double time() const { return time_; }
  // Unscaled (capped) seconds since start.
  double unscaledTime() const { return unscaledTime_; }
  // Real seconds since start, uncapped.
  double realtimeSinceStartup() const { return realtime_; }
  std::int64_t frameCount() const { return frameCount_; }

  float timeScale() const { return timeScale_; }
  // Negative scales are treated as 0.
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

  void SetFixedStep(std::optional<double> seconds) { fixedStep_ = seconds; }
  std::optional<double> fixedStep() const { return fixedStep_; }

  // No frame lasts longer than this for the game's timers (a stall does not
  // make animations jump).
  static constexpr float kMaximumDeltaTime = 1.f / 3.f;

 private:
  float deltaTime_ = 0, unscaledDeltaTime_ = 0, smoothDeltaTime_ = 0;
  double time_ = 0, unscaledTime_ = 0, realtime_ = 0;
  std::int64_t frameCount_ = 0;
  float timeScale_ = 1;
  std::optional<double> fixedStep_;
};

}  // namespace platform
