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
  // Lets `seconds` of real time pass between two frames while the app
  // waited with nothing to do: the times since start advance by them (the
  // scaled one by the time scale), the next frame's times do not.
  void Pass(double seconds);

  // Scaled seconds of the current frame, capped at maximumDeltaTime.
  float deltaTime() const { return deltaTime_; }
  // Real seconds of the current frame, capped at maximumDeltaTime.
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  // deltaTime smoothed over recent frames.
  float smoothDeltaTime() const { return smoothDeltaTime_; }
  // Scaled seconds since the previous frame, the app's sleep before this
  // frame included (deltaTime leaves it out): what a countdown kept frame by
  // frame takes off, so that it ends on time across a sleep.
  double timeSinceLastFrame() const { return deltaTime_ + passed_; }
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
  double passed_ = 0;       // scaled seconds of Pass before the current frame
  double pendingPass_ = 0;  // since the current frame
  std::optional<double> fixedStep_;
};

}  // namespace platform
