// Runs every tween of the current engine. It attaches itself to the engine on
// first use (a FramePhase::Animate hook, after the per-frame and late calls)
// and forgets all its tweens when that engine goes away.
//
// Each frame, tweens are stepped in the order they were started; a tween
// started during a frame takes its first step in the next frame. Completion
// actions run after every tween of the frame has been stepped, in start
// order, so that two tweens ending in the same frame report in a fixed order
// and each sees the other's end value.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "platform/core/object.h"
#include "platform/tween/tween.h"

namespace platform {

class TweenManager {
 public:
  // The manager of the current engine (aborts when there is no engine).
  static TweenManager& Get();

  // Starts a tween as described; see TweenDesc.
  Tween Start(TweenDesc desc);

  // Stops every tween bound to `target`; see Tween::Kill. Returns how many.
  int Kill(ObjectId target, bool complete = false);
  int Kill(const Object& target, bool complete = false) { return Kill(target.id(), complete); }
  void KillAll(bool complete = false);

  // Tweens waiting or playing.
  std::size_t ActiveCount() const;
  // Tweens waiting or playing that are bound to `target`.
  std::size_t ActiveCount(ObjectId target) const;

  // The random source of shakes; seeded with a fixed value so runs repeat.
  std::mt19937& random() { return random_; }
  void SetSeed(std::uint32_t seed) { random_.seed(seed); }

  // One step of every tween; the engine's Animate hook calls it.
  void Step();

 private:
  friend class Tween;
  struct Running;
  class EngineLink;

  TweenManager();
  ~TweenManager();
  void Attach();
  void Detach();
  Running* Find(std::uint64_t id) const;
  // The calls of Tween handles; each does nothing once the tween is over.
  void SetEase(std::uint64_t id, Ease ease, std::optional<float> parameter);
  void SetDelay(std::uint64_t id, float seconds);
  void SetUnscaled(std::uint64_t id, bool unscaled);
  void SetOnComplete(std::uint64_t id, std::function<void()> action);
  void KillTween(std::uint64_t id, bool complete);
  bool IsActive(std::uint64_t id) const;
  bool IsPlaying(std::uint64_t id) const;
  // Jumps to the end value; returns the completion action to run.
  std::function<void()> Finish(Running& t);
  void Prune();

  std::vector<std::unique_ptr<Running>> tweens_;
  std::uint64_t nextId_ = 1;
  std::mt19937 random_;
  bool attached_ = false;
  bool stepping_ = false;
};

}  // namespace platform
