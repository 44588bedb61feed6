// Delayed calls, routines and the clock, under a fixed frame time of 0.1 s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "support/engine_fixture.h"

namespace {

using platform::Component;
using platform::Routine;

// Delayed calls and routines are started on a component and end with it, so the tests need one
// that does nothing of its own.
struct Host : Component {};

class TimingTest : public testing_support::EngineTest {
 protected:
  // Creates the component on first use and returns the same one afterwards. The pointer is not
  // cleared when the object is destroyed, so a test must not call this again once a frame has
  // carried the destruction out.
  Host& host() {
    if (!host_) host_ = &scene().CreateObject("Host").AddComponent<Host>();
    return *host_;
  }
  Host* host_ = nullptr;
};

TEST_F(TimingTest, ClockScalesAndSmoothsFrameTime) {
  Frames(1);
  EXPECT_FLOAT_EQ(engine().clock().deltaTime(), 0.1f);
  engine().clock().SetTimeScale(0.5f);
  Frames(1);
  EXPECT_FLOAT_EQ(engine().clock().deltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(engine().clock().unscaledDeltaTime(), 0.1f);
  // Scaled time adds 0.1 and 0.05, real time 0.1 twice.
  EXPECT_NEAR(engine().clock().time(), 0.15, 1e-6);
  EXPECT_NEAR(engine().clock().realtimeSinceStartup(), 0.2, 1e-9);
  // The smoothed value lies strictly between the former frame time of 0.1 and the new one of 0.05.
  EXPECT_GT(engine().clock().smoothDeltaTime(), 0.05f);
  EXPECT_LT(engine().clock().smoothDeltaTime(), 0.1f);
  EXPECT_EQ(engine().clock().frameCount(), 2);
}

TEST_F(TimingTest, DelayedCallsRunOnceDueAndCancelByName) {
  std::vector<std::string> calls;
  host().Invoke("b", 0.5f, [&] { calls.push_back("b"); });
  host().Invoke("a", 0.25f, [&] { calls.push_back("a"); });
  host().Invoke("gone", 0.2f, [&] { calls.push_back("gone"); });
  // A name may stand for several waiting calls; one CancelInvoke drops them all.
  host().Invoke("gone", 0.3f, [&] { calls.push_back("gone"); });
  EXPECT_TRUE(host().IsInvoking("gone"));
  host().CancelInvoke("gone");
  EXPECT_FALSE(host().IsInvoking("gone"));
  Frames(2);
  EXPECT_TRUE(calls.empty());
  // Now 0.25 has passed but 0.5 has not. Both cancelled calls would have been due by now too.
  Frames(1);  // t = 0.3
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
  Frames(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

TEST_F(TimingTest, DueCallsInOneFrameRunInDueOrder) {
  std::vector<std::string> calls;
  // The later call is asked for first, so the expected order can only come from the due times.
  host().Invoke("late", 0.15f, [&] { calls.push_back("late"); });
  host().Invoke("early", 0.05f, [&] { calls.push_back("early"); });
  Frames(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"early", "late"}));
}

TEST_F(TimingTest, RepeatingCallAndDeadOwner) {
  int n = 0;
  host().InvokeRepeating("tick", 0.1f, 0.2f, [&] { ++n; });
  Frames(5);  // due at 0.1, 0.3, 0.5
  EXPECT_EQ(n, 3);
  platform::Destroy(host().object());
  // Calls at 0.7 and 0.9 would fall into these frames and bring n to 5 if the owner still lived.
  Frames(5);
  EXPECT_EQ(n, 3) << "a destroyed owner's calls are dropped";
}

TEST_F(TimingTest, RoutineWaitsFramesAndScaledSeconds) {
  std::vector<std::string> steps;
  // The lambda has a name because a coroutine reads its captures through the lambda object, which
  // must therefore outlive the routine. With a temporary one, the code after the first wait would
  // use a dead object.
  auto fn = [&]() -> Routine {
    steps.push_back("start");
    co_await platform::NextFrame();
    steps.push_back("frame");
    co_await platform::WaitSeconds(0.5f);
    steps.push_back("seconds");
  };
  host().StartRoutine(fn());
  EXPECT_EQ(steps, (std::vector<std::string>{"start"})) << "runs up to the first wait at once";
  Frames(1);
  EXPECT_EQ(steps.size(), 2u);
  // The wait began at 0.1 s and so ends at 0.6 s; these frames reach only 0.5 s.
  Frames(4);
  EXPECT_EQ(steps.size(), 2u);
  Frames(1);
  EXPECT_EQ(steps.back(), "seconds");
}

TEST_F(TimingTest, AtTimeScaleZeroOnlyRealTimeWaitsEnd) {
  bool scaledDone = false, realDone = false;
  auto scaled = [&]() -> Routine {
    co_await platform::WaitSeconds(0.3f);
    scaledDone = true;
  };
  auto real = [&]() -> Routine {
    co_await platform::WaitRealSeconds(0.3f);
    realDone = true;
  };
  // Scaled time now stands still, so 0.3 scaled seconds never pass, while the ten frames below add
  // up to 1.0 s of real time.
  engine().clock().SetTimeScale(0);
  host().StartRoutine(scaled());
  host().StartRoutine(real());
  Frames(10);
  EXPECT_TRUE(realDone);
  EXPECT_FALSE(scaledDone);
}

TEST_F(TimingTest, WaitUntilAndNestedRoutines) {
  bool flag = false;
  std::vector<int> order;
  auto inner = [&]() -> Routine {
    order.push_back(2);
    co_await platform::NextFrame();
    order.push_back(3);
  };
  auto outer = [&]() -> Routine {
    order.push_back(1);
    co_await platform::WaitUntil([&] { return flag; });
    co_await inner();
    order.push_back(4);
  };
  host().StartRoutine(outer());
  Frames(3);
  EXPECT_EQ(order, (std::vector<int>{1}));
  flag = true;
  // This frame finds the condition true, resumes the outer routine and runs the inner one up to
  // its first wait.
  Frames(1);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  // The end of the inner routine resumes the outer one within the same frame, so 3 and 4 arrive
  // together.
  Frames(1);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(TimingTest, RoutinesStopWhenHiddenOrDestroyedAndOnRequest) {
  int a = 0, b = 0;
  // The count is a parameter and not a capture: the routine keeps the reference itself and does
  // not depend on the lambda object. The int behind it must live as long as the routine runs.
  auto counter = [](int& n) -> Routine {
    for (;;) {
      ++n;
      co_await platform::NextFrame();
    }
  };
  auto& other = scene().CreateObject("Other").AddComponent<Host>();
  const platform::RoutineId id = host().StartRoutine(counter(a));
  other.StartRoutine(counter(b));
  Frames(2);
  // One count at the start and one in each of the two frames.
  EXPECT_EQ(a, 3);
  host().StopRoutine(id);
  other.object().SetActive(false);
  Frames(3);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 3);

  platform::log::Capture cap;
  EXPECT_FALSE(other.StartRoutine(counter(b))) << "an inactive object cannot start one";
  EXPECT_TRUE(cap.Has("routine.inactive"));

  int c = 0;
  host().StartRoutine(counter(c));
  platform::Destroy(host().object());
  Frames(3);
  EXPECT_EQ(c, 2) << "ran at start and in the frame of the destroy, then stopped";
}

TEST_F(TimingTest, ExceptionInARoutineIsLoggedAndContained) {
  auto bad = []() -> Routine {
    co_await platform::NextFrame();
    throw std::runtime_error("boom");
  };
  platform::log::Capture cap;
  host().StartRoutine(bad());
  // The routine throws in the first frame; the second shows that the engine still runs after it.
  Frames(2);
  EXPECT_TRUE(cap.Has("routine.exception"));
}

}  // namespace
