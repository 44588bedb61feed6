// Multi-frame step sequences as C++20 coroutines. A routine is a function
// returning Routine that co_awaits one of the waits below (or another
// routine, which runs to its end first). Components start them with
// StartRoutine; the engine resumes them once a frame on the main thread and
// stops them when their component's object is hidden or destroyed.
//
//   Routine Fade() {
//     co_await WaitSeconds(0.5f);        // scaled time
//     co_await NextFrame();
//     co_await WaitRealSeconds(1.f);     // ends even at time scale 0
//     co_await WaitUntil([&] { return loaded; });
//     co_await Blink();                  // a nested routine
//   }
#pragma once

#include "platform/core/coroutine.h"
#include <cstdint>
#include <functional>
#include <utility>
#include <variant>

namespace platform {

namespace routine_detail {
struct NextFrameWait {};
struct ScaledWait { double until; };
struct RealWait { double until; };
struct ConditionWait { std::function<bool()> ready; };
using Wait = std::variant<std::monostate, NextFrameWait, ScaledWait, RealWait, ConditionWait>;
struct State;
}  // namespace routine_detail

class Routine {
 public:
  struct promise_type;
  using handle_type = std::coroutine_handle<promise_type>;

  struct promise_type {
    routine_detail::Wait wait;
    std::int64_t suspendedAtFrame = 0;
    handle_type parent;                     // the routine awaiting this one
    routine_detail::State* state = nullptr;  // shared by a routine and the ones it awaits

    Routine get_return_object() { return Routine(handle_type::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(handle_type h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(handle_type h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Release();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() { Release(); }

  bool valid() const { return static_cast<bool>(h_); }
  handle_type handle() const { return h_; }

  // Awaiting a routine runs it to its end before the awaiting one goes on.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(handle_type awaiting) noexcept;
  void await_resume() const noexcept {}

 private:
  void Release() {
    if (h_) h_.destroy();
    h_ = {};
  }
  handle_type h_;
};

namespace routine_detail {

// Bookkeeping for one started routine and the chain it awaits.
struct State {
  Routine::handle_type leaf;  // the innermost routine, the one that waits
  bool finished = false;
};

// Records the wait on the suspending routine's promise.
struct WaitAwaiter {
  Wait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::handle_type h);
  void await_resume() const noexcept {}
};

// True when the wait recorded on this promise is over.
bool Ready(const Routine::promise_type& p);

}  // namespace routine_detail

// Resume at the next frame.
routine_detail::WaitAwaiter NextFrame();
// Resume once this many seconds of scaled time have passed (never at scale 0).
routine_detail::WaitAwaiter WaitSeconds(float seconds);
// Resume once this many seconds of real time have passed.
routine_detail::WaitAwaiter WaitRealSeconds(float seconds);
// Resume at the first frame where the condition holds.
routine_detail::WaitAwaiter WaitUntil(std::function<bool()> condition);

}  // namespace platform
