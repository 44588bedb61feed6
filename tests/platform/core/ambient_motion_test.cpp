// Ambient motion on a fixed clock of 60 frames a second: while nothing else
// moves it steps at the ambient rate only (the frames between are not drawn
// and ask for no frame at once) and still advances with the clock; input, or
// anything else asking for frames, brings every frame back as a step; after
// a minute without input it rests until the next input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "support/engine_fixture.h"

namespace {

using platform::Engine;

constexpr double kDt = 1.0 / 60;

// Moves by the ambient time, as a drifting shape does, and counts its steps.
struct Drifter : platform::Component {
  double position = 0;
  int steps = 0;
  void Update() override {
    Engine& e = Engine::Current();
    e.RequestAmbientFrame();
    if (e.ambientDeltaTime() <= 0) return;
    position += e.ambientDeltaTime();
    ++steps;
    e.MarkFrameChanged();
  }
};

// Asks for every frame while `on`, as a running tween does.
struct Busy : platform::Component {
  bool on = false;
  void Update() override {
    if (on) Engine::Current().RequestFrame();
  }
};

struct SixtyFps {
  platform::EngineDesc operator()() const { return {.fixedDt = kDt}; }
};

class AmbientMotionTest : public testing_support::OwnEngine<SixtyFps> {
 protected:
  void SetUp() override {
    OwnEngine::SetUp();
    auto& o = scene().CreateObject("Shapes");
    drifter_ = &o.AddComponent<Drifter>();
    busy_ = &o.AddComponent<Busy>();
    // Past the full rate of the start and of any input.
    Seconds(2);
  }
  void Seconds(double s) { Frames(static_cast<int>(std::lround(s / kDt))); }
  // Steps over one second; and whether every frame that was not drawn asked
  // for the next one no sooner than later, and no later than a step away.
  struct Second {
    int steps = 0;
    int frames = 0;
    bool lowRateOnly = true;
    double moved = 0;
  };
  Second OneSecond() {
    Second r;
    const int before = drifter_->steps;
    const double from = drifter_->position;
    for (int i = 0; i < 60; ++i) {
      const auto drawn = engine().framesDrawn();
      Frames(1);
      ++r.frames;
      const double next = engine().SecondsToNextFrame();
      if (engine().framesDrawn() == drawn && !(next > 0 && next <= Engine::kAmbientFrameSeconds + 1e-9))
        r.lowRateOnly = false;
    }
    r.steps = drifter_->steps - before;
    r.moved = drifter_->position - from;
    return r;
  }
  void Tap() {
    engine().input().Queue(platform::PointerEvent{.kind = platform::PointerEvent::Kind::Down, .position = {5, 5}});
    engine().input().Queue(platform::PointerEvent{.kind = platform::PointerEvent::Kind::Up, .position = {5, 5}});
  }
  Drifter* drifter_ = nullptr;
  Busy* busy_ = nullptr;
};

TEST_F(AmbientMotionTest, AtRestStepsAtTheAmbientRateAndKeepsUpWithTheClock) {
  const Second s = OneSecond();
  const int rate = static_cast<int>(std::lround(1 / Engine::kAmbientFrameSeconds));
  EXPECT_NEAR(s.steps, rate, 1) << "ambient steps in one second at rest";
  EXPECT_TRUE(s.lowRateOnly) << "a frame between two steps asked for the next one at once";
  EXPECT_NEAR(s.moved, 1.0, Engine::kAmbientFrameSeconds) << "ambient motion fell behind the clock";
  EXPECT_FALSE(engine().fullRate());
}

TEST_F(AmbientMotionTest, InputOrAFrameAskedForBringsFullRateBack) {
  struct Case {
    const char* what;
    bool tap;
  };
  for (const Case c : {Case{"a tap", true}, Case{"a running tween", false}}) {
    SCOPED_TRACE(c.what);
    Seconds(2);
    if (c.tap) Tap();
    busy_->on = !c.tap;
    const Second s = OneSecond();
    // Every frame from the one after the ask; the first step takes up
    // the time since the last one at the ambient rate.
    EXPECT_GE(s.steps, 59) << "every frame is a step";
    EXPECT_NEAR(s.moved, 1.0, Engine::kAmbientFrameSeconds);
    busy_->on = false;
    // Back to the ambient rate once the input's second is over and nothing asks.
    Seconds(Engine::kFullRateAfterInput);
    EXPECT_LE(OneSecond().steps, 13);
  }
}

TEST_F(AmbientMotionTest, RestsAfterAMinuteWithoutInputAndGoesOnWithoutAJumpAtTheNext) {
  Seconds(Engine::kAmbientRestAfter);
  EXPECT_TRUE(engine().ambientResting());
  const Second s = OneSecond();
  EXPECT_EQ(s.steps, 0);
  EXPECT_EQ(engine().SecondsToNextFrame(), std::numeric_limits<double>::infinity()) << "resting asks for no frame";
  const double at = drifter_->position;
  Tap();
  Frames(2);
  EXPECT_FALSE(engine().ambientResting());
  EXPECT_GT(drifter_->position, at) << "moving again after the input";
  EXPECT_LE(drifter_->position - at, 2 * kDt + 1e-6) << "the rest was skipped over, not caught up";
}

}  // namespace
