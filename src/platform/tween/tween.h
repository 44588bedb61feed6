// A running value animation, reached through a light handle. Tweens are made
// by the builders of tweens.h (or TweenManager::Start for a custom one) and
// set up with chained calls on the handle they return:
//
//   TweenFloat(material, get, set, 1.f, 0.3f).SetEase(Ease::OutBack).SetDelay(0.2f)
//       .OnComplete([] { ... });
//
// A tween waits its delay, then captures its start value and moves to its end
// value over its duration, stepped once a frame by the engine clock (scaled
// time unless SetUnscaled). It is bound to a target object: once the target
// is destroyed the tween is dropped without its completion action. The handle
// never dangles: once the tween has ended or was killed, every call on it does
// nothing and IsActive is false. A routine can wait for one with
//   co_await WaitUntil([t] { return !t.IsActive(); });
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/core/object.h"
#include "platform/tween/ease.h"

namespace platform {

// What a tween does, for TweenManager::Start. The builders of tweens.h fill
// this in; a custom animation supplies its own three steps.
struct TweenDesc {
  // The tween dies with this object. Empty: it lives until it ends.
  Handle<Object> target;
  // Seconds from start to end value; 0 or less jumps to the end at the first step.
  float duration = 0;
  // Runs once when the delay is over, before the first Apply: capture start values.
  std::function<void()> begin;
  // Sets the value at eased progress p (0 = start value, 1 = end value; the
  // back curves go past both).
  std::function<void(float p)> apply;
  // Sets the exact end value (at completion, and when killed with complete).
  std::function<void()> finish;
  Ease ease = Ease::OutQuad;
};

class Tween {
 public:
  Tween() = default;

  // The easing curve; `parameter` is the overshoot of the back curves or the
  // number of flashes of Flash (empty: the curve's default).
  Tween& SetEase(Ease ease, std::optional<float> parameter = std::nullopt);
  // Seconds to wait before starting (only before it has started).
  Tween& SetDelay(float seconds);
  // Step with unscaled time, so that the tween runs at time scale 0.
  Tween& SetUnscaled(bool unscaled = true);
  // The action run once the tween reaches its end value (replaces an earlier one).
  Tween& OnComplete(std::function<void()> action);

  // Stops the tween. With `complete` it first jumps to the end value and runs
  // its completion action.
  void Kill(bool complete = false);
  // Waiting its delay or playing.
  bool IsActive() const;
  // Past its delay and not yet ended.
  bool IsPlaying() const;

  std::uint64_t id() const { return id_; }
  friend bool operator==(const Tween&, const Tween&) = default;

 private:
  friend class TweenManager;
  explicit Tween(std::uint64_t id) : id_(id) {}
  std::uint64_t id_ = 0;
};

}  // namespace platform
