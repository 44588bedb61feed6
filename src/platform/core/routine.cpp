/*
 * Passes control between nested coroutines and records and tests what they wait for. Awaiting a
 * routine makes it the leaf of the shared State and switches to it; when it ends, leaf and control
 * go back to its parent. A wait is stored on the promise of the coroutine that suspends, and Ready
 * later checks it against the clock.
 */
#include "platform/core/routine.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace platform {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(handle_type h) noexcept {
  promise_type& p = h.promise();
  // After an exception finished is already set, so the parent is not resumed and the whole chain
  // stays stopped.
  if (p.parent && p.state && !p.state->finished) {
    p.state->leaf = p.parent;
    return p.parent;
  }
  if (p.state) p.state->finished = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  // No exception leaves the frame loop: the whole routine ends here.
  try {
    throw;
  } catch (const std::exception& e) {
    log::Error("routine.exception", std::string("a routine stopped on an exception: ") + e.what());
  } catch (...) {
    log::Error("routine.exception", "a routine stopped on an unknown exception");
  }
  // The state is shared along the chain, so this ends the awaiting routines too.
  if (state) state->finished = true;
}

std::coroutine_handle<> Routine::await_suspend(handle_type awaiting) noexcept {
  promise_type& child = h_.promise();
  child.parent = awaiting;
  child.state = awaiting.promise().state;
  if (child.state) child.state->leaf = h_;
  // The child has been suspended since its creation; returning its handle starts it.
  return h_;
}

namespace routine_detail {

void WaitAwaiter::await_suspend(Routine::handle_type h) {
  h.promise().wait = std::move(wait);
  h.promise().suspendedAtFrame = Engine::Current().clock().frameCount();
}

bool Ready(const Routine::promise_type& p) {
  const Clock& clock = Engine::Current().clock();
  // A wait begun in frame 10 is not over before frame 11, even for WaitSeconds(0) or a condition
  // that already holds.
  if (clock.frameCount() <= p.suspendedAtFrame) return false;
  struct Visitor {
    const Clock& clock;
    bool operator()(const std::monostate&) const { return true; }
    bool operator()(const NextFrameWait&) const { return true; }
    bool operator()(const ScaledWait& w) const { return clock.time() >= w.until; }
    bool operator()(const RealWait& w) const { return clock.realtimeSinceStartup() >= w.until; }
    // An empty function counts as met, because calling it would throw.
    bool operator()(const ConditionWait& w) const { return !w.ready || w.ready(); }
  };
  return std::visit(Visitor{clock}, p.wait);
}

}  // namespace routine_detail

routine_detail::WaitAwaiter NextFrame() { return {routine_detail::NextFrameWait{}}; }

routine_detail::WaitAwaiter WaitSeconds(float seconds) {
  // The deadline is fixed when WaitSeconds is called: at time 12 with 0.5 seconds it is 12.5.
  return {routine_detail::ScaledWait{Engine::Current().clock().time() + seconds}};
}

routine_detail::WaitAwaiter WaitRealSeconds(float seconds) {
  return {routine_detail::RealWait{Engine::Current().clock().realtimeSinceStartup() + seconds}};
}

routine_detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {routine_detail::ConditionWait{std::move(condition)}};
}

}  // namespace platform
