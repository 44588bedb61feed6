/*
 * Paints a test picture straight to the window with filled rectangles. BuildDemoScene puts one
 * Demo on an object; Started hooks Draw into the render phase, Update turns input into wheel_ and
 * flash_, and Draw combines those with the engine's clock and current input. Positions are mostly
 * fractions of the window's size, with y growing upwards from the floor.
 */
#include "app/demo_scene.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/gfx/screen_fill.h"

namespace tintora {
namespace {

using platform::Color;
using platform::Engine;
using platform::FillScreenRect;
using platform::Rect;
using platform::Vec2;

constexpr Color kPaper{0.99f, 0.96f, 0.90f, 1};
constexpr Color kCoral{0.96f, 0.45f, 0.42f, 1};
constexpr Color kTeal{0.20f, 0.66f, 0.66f, 1};
constexpr Color kSun{0.99f, 0.78f, 0.25f, 1};
constexpr Color kInk{0.18f, 0.16f, 0.22f, 1};
constexpr Color kLilac{0.62f, 0.52f, 0.86f, 1};

void FillSquare(Vec2 c, float half, Color color) { FillScreenRect(Rect{c.x - half, c.y - half, 2 * half, 2 * half}, color); }

// The four bars lie inside the square, so its outer side stays 2 * half whatever the thickness.
void Ring(Vec2 c, float half, float thick, Color color) {
  FillScreenRect(Rect{c.x - half, c.y - half, 2 * half, thick}, color);
  FillScreenRect(Rect{c.x - half, c.y + half - thick, 2 * half, thick}, color);
  FillScreenRect(Rect{c.x - half, c.y - half, thick, 2 * half}, color);
  FillScreenRect(Rect{c.x + half - thick, c.y - half, thick, 2 * half}, color);
}

class Demo : public platform::Component {
 protected:
  void Started() override {
    hook_ = Engine::Current().AddHook(platform::FramePhase::Render, [this] { Draw(); });
  }
  // The hook's lambda holds `this`, so it must not outlive the component.
  void Destroyed() override { Engine::Current().RemoveHook(hook_); }
  void Update() override {
    const platform::Input& in = Engine::Current().input();
    // The sum is kept across frames, and scrolling back lowers it: an axis reading of 0.1 adds one
    // mark.
    wheel_ += in.GetAxis("Mouse ScrollWheel") * 10;
    if (in.GetKeyDown(platform::Key::Escape)) flash_ = 0.4f;
    // Counts down in seconds of frame time and stops at 0; Draw shows the flash colour while
    // anything is left.
    flash_ = std::max(0.f, flash_ - Engine::Current().clock().deltaTime());
  }

 private:
  void Draw() {
    Engine& e = Engine::Current();
    if (!e.window()) return;
    const platform::Vec2i s = e.window()->size();
    const float w = static_cast<float>(s.x), h = static_cast<float>(s.y);
    platform::ClearScreen(flash_ > 0 ? kSun : kPaper);

    // The clock: a bar that fills each second, and a mark per whole second.
    const double t = e.clock().time();
    // The fraction of the current second: at t = 3.25 it is 0.25, and the bar is a quarter full.
    const float frac = static_cast<float>(t - std::floor(t));
    FillScreenRect(Rect{w * 0.1f, h * 0.88f, w * 0.8f, h * 0.03f}, Color{0.9f, 0.86f, 0.8f, 1});
    FillScreenRect(Rect{w * 0.1f, h * 0.88f, w * 0.8f * frac, h * 0.03f}, kTeal);
    // Starts over every ten seconds: at t = 13.7, 13 % 10 lights three marks.
    const int seconds = static_cast<int>(t) % 10;
    for (int i = 0; i < 10; ++i)
      FillSquare(Vec2{w * (0.14f + 0.08f * i), h * 0.84f}, w * 0.015f, i < seconds ? kLilac : Color{0.9f, 0.86f, 0.8f, 1});

    // The loop: a ball bouncing on the floor, one step a frame.
    const float x = w * (0.5f + 0.38f * static_cast<float>(std::sin(t * 1.3)));
    // The absolute value folds the sine's lower half up, which makes the bounce; at twice the rate
    // of x, the ball lands twice per crossing.
    const float y = h * 0.2f + h * 0.25f * static_cast<float>(std::abs(std::sin(t * 2.6)));
    FillScreenRect(Rect{0, 0, w, h * 0.2f}, Color{0.85f, 0.93f, 0.80f, 1});
    // Raised by half its side, so the ball's lower edge, not its centre, meets the floor.
    FillSquare(Vec2{x, y + w * 0.05f}, w * 0.05f, kCoral);

    // Input: a ring under each finger, a dot under the pointer, wheel marks.
    const platform::Input& in = e.input();
    for (const platform::Touch& touch : in.touches()) Ring(touch.position, w * 0.08f, 6, kInk);
    FillSquare(in.mousePosition(), in.GetMouseButton(0) ? w * 0.04f : w * 0.015f, in.GetMouseButton(0) ? kTeal : kInk);
    const int marks = static_cast<int>(std::lround(wheel_));
    // Scrolling up stacks marks above the middle, scrolling down below it; at most 20 keep the
    // column within the window.
    for (int i = 0; i < std::min(std::abs(marks), 20); ++i)
      FillSquare(Vec2{w * 0.05f, h * (0.5f + (marks > 0 ? 1 : -1) * 0.02f * i)}, w * 0.012f, kSun);
  }

  Engine::HookId hook_ = 0;
  float wheel_ = 0;
  float flash_ = 0;
};

}  // namespace

void BuildDemoScene(platform::Scene& scene) { scene.CreateObject("Demo").AddComponent<Demo>(); }

}  // namespace tintora
