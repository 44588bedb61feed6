// Tweens stepped by the engine clock at a fixed 0.1 s a frame.
#include "platform/tween/tween.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tweens.h"
#include "support/engine_fixture.h"

namespace {

using platform::Ease;
using platform::Tween;
using platform::TweenFloat;

// Plain fields for the tweens to read and write. Being a component, it can also be the target a
// tween is bound to.
struct Holder : platform::Component {
  float value = 0;
  platform::Color color{0.2f, 0.4f, 0.6f, 1};
};

class TweenTest : public testing_support::EngineTest {
 protected:
  Holder& holder(const std::string& name = "Holder") { return scene().CreateObject(name).AddComponent<Holder>(); }
  // The getter and setter keep a reference to h and run in later frames. Binding the tween to h as
  // its target is what ends those calls once h is destroyed.
  static Tween Value(Holder& h, float to, float duration) {
    return TweenFloat(h, [&h] { return h.value; }, [&h](float v) { h.value = v; }, to, duration);
  }
};

TEST_F(TweenTest, FloatFollowsTheDefaultEaseAndEndsExactlyOnTheTarget) {
  Holder& h = holder();
  h.value = 0.1f;
  int completions = 0;
  Value(h, 0.3f, 0.4f).OnComplete([&] { ++completions; });
  std::vector<float> seen;
  // At 0.1 s a frame the 0.4 s tween ends in the fourth frame. The fifth shows that the value
  // stays put and the completion is not run again.
  for (int i = 0; i < 5; ++i) {
    Frames(1);
    seen.push_back(h.value);
  }
  // Out-quad at 0.25, 0.5, 0.75 of the way from 0.1 to 0.3.
  EXPECT_NEAR(seen[0], 0.1f + 0.2f * 0.4375f, 1e-6f);
  EXPECT_NEAR(seen[1], 0.1f + 0.2f * 0.75f, 1e-6f);
  EXPECT_NEAR(seen[2], 0.1f + 0.2f * 0.9375f, 1e-6f);
  EXPECT_EQ(seen[3], 0.3f);  // exact, not 0.1 + 0.2 * 1
  EXPECT_EQ(seen[4], 0.3f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(platform::TweenManager::Get().ActiveCount(), 0u);
}

TEST_F(TweenTest, BackEaseOvershootsThenSettles) {
  Holder& h = holder();
  Value(h, 1, 0.4f).SetEase(Ease::OutBack);
  // Two of four frames is progress 0.5, where out-back with its default overshoot is past the
  // target.
  Frames(2);
  EXPECT_NEAR(h.value, 1.0876975f, 1e-5f);
  Frames(2);
  EXPECT_EQ(h.value, 1.f);
}

TEST_F(TweenTest, CompletionsRunInStartOrderAfterEveryTweenOfTheFrameStepped) {
  Holder& a = holder("A");
  Holder& b = holder("B");
  Holder& c = holder("C");
  std::vector<std::string> order;
  Value(a, 1, 0.3f).OnComplete([&] { order.push_back("a"); });
  Value(b, 1, 0.2f).OnComplete([&] {
    // Shows that c was stepped before b's completion ran. Had completions run in the middle of
    // stepping, c would still be at its first-frame value, out-quad 0.75, which the cast turns
    // into 0.
    order.push_back("b:c=" + std::to_string(static_cast<int>(c.value)));  // c already at its end
  });
  Value(c, 1, 0.2f).OnComplete([&] {
    order.push_back("c");
    // Started from a completion: its first step is in the next frame.
    Value(c, 5, 0.1f).OnComplete([&] { order.push_back("c again"); });
  });
  Frames(2);
  EXPECT_EQ(order, (std::vector<std::string>{"b:c=1", "c"}));
  EXPECT_EQ(c.value, 1.f);
  Frames(1);
  // Both a and the restarted c end in this third frame. a was started earlier, so it is reported
  // first.
  EXPECT_EQ(order, (std::vector<std::string>{"b:c=1", "c", "a", "c again"}));
  EXPECT_EQ(c.value, 5.f);
}

TEST_F(TweenTest, DelayWaitsThenStartsFromTheValueAtThatMoment) {
  Holder& h = holder();
  bool done = false;
  // The delay takes two frames and the tween itself two more. The start value is read when the
  // delay ends, so the halfway value is 4 + (10 - 4) * 0.5 = 7, not 5.
  Tween t = Value(h, 10, 0.2f).SetDelay(0.2f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
  Frames(1);
  EXPECT_EQ(h.value, 0.f);
  EXPECT_TRUE(t.IsActive());
  EXPECT_FALSE(t.IsPlaying());
  h.value = 4;  // changed during the delay: the tween starts from here
  Frames(1);    // delay over: starts at progress 0
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_EQ(h.value, 4.f);
  Frames(1);
  EXPECT_NEAR(h.value, 7.f, 1e-5f);
  Frames(1);
  EXPECT_EQ(h.value, 10.f);
  EXPECT_TRUE(done);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, DiesWithItsTargetWithoutCompleting) {
  auto& object = scene().CreateObject("Doomed");
  Holder& h = object.AddComponent<Holder>();
  float outside = 0;
  bool completed = false;
  // Bound to the object, writing a value that outlives it.
  Tween t = TweenFloat(object, [&] { return outside; }, [&](float v) { outside = v; }, 1, 0.5f)
                .OnComplete([&] { completed = true; });
  // Bound to the component rather than to the object, so the one Destroy below has to end both
  // kinds of binding.
  Tween onComponent = Value(h, 1, 0.5f);
  Frames(1);
  const float before = outside;
  // Proves the tween was running; if it had not moved, the comparison after Destroy would hold for
  // the wrong reason.
  EXPECT_GT(before, 0.f);
  platform::Destroy(object);
  // Six frames are more than the 0.4 s that were left, so a surviving tween would have moved on
  // and completed.
  Frames(6);
  EXPECT_EQ(outside, before);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(onComponent.IsActive());
  // Calls on a dead handle do nothing.
  t.SetDelay(1).OnComplete([&] { completed = true; }).Kill(true);
  EXPECT_FALSE(completed);
  EXPECT_EQ(platform::TweenManager::Get().ActiveCount(), 0u);
}

TEST_F(TweenTest, KillByTargetOrByTween) {
  Holder& a = holder("A");
  Holder& b = holder("B");
  int completions = 0;
  Value(a, 1, 1).OnComplete([&] { ++completions; });
  Value(a, 1, 1).OnComplete([&] { ++completions; });
  Tween onB = Value(b, 8, 1).OnComplete([&] { ++completions; });
  Frames(1);
  // The result is the number of tweens ended, here the two on a. They stop where they are without
  // completing, and the one on b goes on.
  EXPECT_EQ(platform::TweenManager::Get().Kill(a), 2);
  const float stopped = a.value;
  // Killing with completion writes the end value and runs the callback within the call, so the
  // checks need no further frame.
  onB.Kill(/*complete=*/true);
  EXPECT_EQ(b.value, 8.f);
  EXPECT_EQ(completions, 1);
  // 1.2 s is past the 1 s duration, enough for a tween that was still alive to change a value or
  // count again.
  Frames(12);
  EXPECT_EQ(a.value, stopped);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ScaledTimeStopsAtTimeScaleZeroUnscaledRunsOn) {
  Holder& scaled = holder("Scaled");
  Holder& unscaled = holder("Unscaled");
  engine().clock().SetTimeScale(0);
  Value(scaled, 1, 0.2f);
  Value(unscaled, 1, 0.2f).SetUnscaled();
  Frames(2);
  EXPECT_EQ(scaled.value, 0.f);
  EXPECT_EQ(unscaled.value, 1.f);
}

TEST_F(TweenTest, AlphaMovesOnlyTheAlpha) {
  Holder& h = holder();
  // The setter takes a whole colour, so each step has to read the current one and replace its
  // alpha alone. Keeping the colour from the start would undo the change to red made between the
  // frames.
  platform::TweenAlpha(h, [&] { return h.color; }, [&](platform::Color c) { h.color = c; }, 0, 0.2f);
  Frames(1);
  h.color.r = 0.9f;  // someone else recolours it mid-fade
  Frames(1);
  EXPECT_EQ(h.color, (platform::Color{0.9f, 0.4f, 0.6f, 0}));
}

TEST_F(TweenTest, TransformMovesEndOnTarget) {
  auto& o = scene().CreateObject("Mover");
  platform::TweenLocalPosition(o, {3, -2, 1}, 0.3f).SetEase(Ease::InOutQuad);
  platform::TweenLocalScale(o, {2, 2, 2}, 0.1f);
  // The scale tween ends in the first frame and the position tween in the third, so two tweens of
  // different length share one object.
  Frames(3);
  EXPECT_EQ(o.transform.localPosition, (platform::Vec3{3, -2, 1}));
  EXPECT_EQ(o.transform.localScale, (platform::Vec3{2, 2, 2}));
}

TEST_F(TweenTest, ShakeStaysWithinStrengthAndEndsAtTheOriginalScale) {
  auto& item = scene().CreateObject("Item");
  item.transform.localScale = {1.5f, 1.5f, 1.5f};
  bool done = false;
  platform::ShakeScale(item, {.duration = 0.3f, .strength = 0.4f, .vibrato = 10, .randomness = 90, .fadeOut = true})
      .SetDelay(0.2f)
      .OnComplete([&] { done = true; });
  // These two frames use up the delay. The shake is then at progress 0, which leaves exactly three
  // frames for its 0.3 s.
  Frames(2);
  EXPECT_EQ(item.transform.localScale, (platform::Vec3{1.5f, 1.5f, 1.5f}));  // still waiting
  bool moved = false;
  for (int i = 0; i < 2; ++i) {
    Frames(1);
    const platform::Vec3 off = item.transform.localScale - platform::Vec3{1.5f, 1.5f, 1.5f};
    EXPECT_LE(off.Length(), 0.4f + 1e-5f);
    // Collected over both frames, because a single sample may happen to lie close to the original
    // scale.
    moved = moved || off.Length() > 0.05f;
  }
  EXPECT_TRUE(moved);
  Frames(1);
  EXPECT_TRUE(done);
  EXPECT_EQ(item.transform.localScale, (platform::Vec3{1.5f, 1.5f, 1.5f}));
}

TEST(ShakePath, FadesOutAndReversesWithoutRandomness) {
  // A fixed seed makes the path the same on each run.
  std::mt19937 random(7);
  const platform::ShakePath path({.duration = 1, .strength = 2, .vibrato = 5, .randomness = 0, .fadeOut = true},
                                 random);
  // An assertion that stops the test, since the lines below index the points.
  ASSERT_EQ(path.points().size(), 5u);
  // The lengths shrink in equal steps: 2, 1.6, 1.2, 0.8, 0.4.
  for (std::size_t k = 0; k < 5; ++k) EXPECT_NEAR(path.points()[k].Length(), 2.f * (5 - k) / 5, 1e-5f);
  // With no randomness each point is straight back the other way.
  const platform::Vec3 a = path.points()[0], b = path.points()[1];
  // Both points are scaled to length 1 first, as their lengths differ; opposite directions then
  // add up to zero.
  EXPECT_NEAR((a * (1 / a.Length()) + b * (1 / b.Length())).Length(), 0.f, 1e-5f);
  EXPECT_EQ(path.Offset(0), (platform::Vec3{}));
  EXPECT_EQ(path.Offset(1), (platform::Vec3{}));
  // Five points between a zero start and a zero end make six equal segments, so the first point is
  // reached at 1/6.
  EXPECT_NEAR((path.Offset(1.f / 6) - a).Length(), 0.f, 1e-5f);  // the first point, one segment in
}

TEST(TweenEngine, TweensGoWithTheirEngine) {
  Tween old;
  {
    platform::Engine engine({.fixedDt = 0.1});
    // No target and a duration of 5 s: neither a destroyed object nor its own end stops this
    // tween, so the end of the engine has to.
    old = platform::TweenFloat(nullptr, [] { return 0.f; }, [](float) {}, 1, 5);
    EXPECT_EQ(platform::TweenManager::Get().ActiveCount(), 1u);
  }
  // Without an engine a handle does nothing.
  EXPECT_FALSE(old.IsActive());
  old.Kill(true);
  platform::Engine next({.fixedDt = 0.1});
  // The count starts from zero, so nothing of the first engine's tweens is carried over, and the
  // old handle stays dead although a manager exists again.
  EXPECT_EQ(platform::TweenManager::Get().ActiveCount(), 0u);
  EXPECT_FALSE(old.IsActive());
  float v = 0;
  platform::TweenFloat(nullptr, [&] { return v; }, [&](float x) { v = x; }, 1, 0.1f);
  next.Frames(1);
  EXPECT_EQ(v, 1.f);  // the new engine steps it
}

}  // namespace
