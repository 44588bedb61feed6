// The app's loop as a person runs it: no fixed frame time, a frame only when
// something asks for one, and WaitForNextFrame sleeping in between. Each case
// starts a change while the screen is at rest (from a delayed call, a timed
// routine, a worker thread or a tap), lets the loop run for a stretch of
// real time and then reads the screen back without drawing a frame of its
// own: what it shows is what the loop last drew. A change that asked for no
// frames would leave the screen as it was before, or half-way.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/window.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/screen_fill.h"
#include "platform/gfx/texture.h"
#include "platform/services/main_loop_queue.h"
#include "platform/services/toast_view.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_tweens.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_builder.h"

namespace {

using platform::Color;
using platform::Engine;
using platform::Image;
using platform::SceneObject;
using Clock = std::chrono::steady_clock;

// Starts what a case changes, from inside a frame.
class Host : public platform::Component {};

class RedrawOnChangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<Engine>(platform::EngineDesc{
        .window = platform::WindowDesc{.width = 64, .height = 64, .headless = true, .resizable = false}});
    platform::Scene& scene = engine_->scenes().active();
    scene.CreateObject("Camera").AddComponent<platform::Camera>();  // clears the screen to black
    scene.CreateObject("EventSystem").AddComponent<platform::EventSystem>();
    canvas_ = &platform::CreateCanvas(scene, "Canvas");
    host_ = &canvas_->object().AddComponent<Host>();
  }
  void TearDown() override {
    if (worker_.joinable()) worker_.join();
    queue_.reset();
    picture_.reset();
    engine_.reset();
  }

 public:
  Engine& engine() { return *engine_; }
  SceneObject& root() { return canvas_->object(); }
  Image& AddImage(SceneObject& parent, const char* name, platform::RectDesc d, Color c) {
    Image& img = platform::AddRectChild(parent, name, d).AddComponent<Image>();
    img.color = c;
    return img;
  }

  // The loop of the app for `seconds` of real time; returns how many frames
  // it ran. It wakes at the end of the stretch and stops there, before the
  // frame it woke for (what the screen shows then is what the loop drew);
  // the next stretch begins with that frame, not counted.
  std::int64_t RunFor(double seconds) {
    if (woken_) engine_->Frame();
    woken_ = true;
    const auto first = engine_->clock().frameCount();
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    for (;;) {
      engine_->RequestFrameIn(std::chrono::duration<double>(end - Clock::now()).count());
      engine_->WaitForNextFrame();
      // (The engine's own deadline may fall a hair before this one.)
      if (Clock::now() + std::chrono::milliseconds(2) >= end) return engine_->clock().frameCount() - first;
      engine_->Frame();
    }
  }
  // Runs until the screen is at rest: until a stretch passes with no frame run.
  void Settle() {
    for (int i = 0; i < 20; ++i)
      if (RunFor(0.25) == 0) return;
    FAIL() << "the loop never came to rest";
  }

  // The screen sampled at the centres of its four quarters, as letters:
  // W white, R red, G green, . black, ? other (left to right, bottom row first).
  std::string Quarters() {
    int w = 0, h = 0;
    const std::vector<std::uint8_t> px = platform::ReadScreenPixels(*engine_->window(), w, h);
    std::string out;
    for (int y : {h / 4, 3 * h / 4})
      for (int x : {w / 4, 3 * w / 4}) {
        const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
        auto on = [](std::uint8_t v) { return v > 200; };
        auto off = [](std::uint8_t v) { return v < 50; };
        char c = '?';
        if (off(p[0]) && off(p[1]) && off(p[2])) c = '.';
        else if (on(p[0]) && on(p[1]) && on(p[2])) c = 'W';
        else if (on(p[0]) && off(p[1]) && off(p[2])) c = 'R';
        else if (off(p[0]) && on(p[1]) && off(p[2])) c = 'G';
        out += c;
      }
    return out;
  }

  // A red square over the bottom-left quarter.
  Image& RedSquare() {
    return AddImage(root(), "Red", {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .size = {32, 32}},
                    {1, 0, 0, 1});
  }

  std::unique_ptr<Engine> engine_;
  platform::Canvas* canvas_ = nullptr;
  Host* host_ = nullptr;
  // For a case that hands work to the main loop from a thread.
  std::unique_ptr<platform::Texture> picture_;
  std::unique_ptr<platform::MainLoopQueue> queue_;
  std::thread worker_;
  bool woken_ = false;
};

TEST_F(RedrawOnChangeTest, AtRestNoFrameRunsAndNothingIsDrawn) {
  RedSquare();
  engine().Frame();
  Settle();
  const auto drawn = engine().framesDrawn();
  EXPECT_EQ(RunFor(0.5), 0);
  EXPECT_EQ(engine().framesDrawn(), drawn);
  EXPECT_EQ(Quarters(), "R...");
}

// Changes started while the screen is at rest, and the screen before, during
// (where the change holds still for a while) and after them.
struct Case {
  const char* name;
  // Builds the screen, then (returned) starts the change; a frame runs between.
  std::function<std::function<void()>(RedrawOnChangeTest&)> build;
  std::string before, during, after;
  double untilDuring, untilAfter;  // seconds of the loop from the start
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RedrawCases : public RedrawOnChangeTest, public ::testing::WithParamInterface<Case> {};

TEST_P(RedrawCases, TheScreenShowsTheChangeInTime) {
  const Case& c = GetParam();
  std::function<void()> start = c.build(*this);
  engine().Frame();
  Settle();
  EXPECT_EQ(Quarters(), c.before);
  // Started from a frame, as the app's code starts it, then the loop runs.
  host_->Invoke("start", 0, start);
  if (!c.during.empty()) {
    RunFor(c.untilDuring);
    EXPECT_EQ(Quarters(), c.during) << "during";
  }
  RunFor(c.untilAfter - (c.during.empty() ? 0 : c.untilDuring));
  EXPECT_EQ(Quarters(), c.after) << "after";
  // And then it rests again.
  RunFor(0.1);
  EXPECT_EQ(RunFor(0.3), 0) << "frames go on after the change";
}

std::function<std::function<void()>(RedrawOnChangeTest&)> Build(
    std::function<std::function<void()>(RedrawOnChangeTest&)> f) {
  return f;
}

platform::Routine FadeOut(Image* image, float delay) {
  co_await platform::WaitSeconds(delay);
  platform::TweenAlpha(platform::Handle<platform::Object>(*image), [image] { return image->color; },
                       [image](Color c) { image->color = c; }, 0.f, 0.3f);
}

const Case kCases[] = {
    {"tween", Build([](RedrawOnChangeTest& t) -> std::function<void()> {
       Image& red = t.RedSquare();
       // After a pause, the square slides to the bottom-right quarter.
       return [&red, &t] {
         t.host_->Invoke("slide", 0.2f, [&red] { platform::TweenAnchorPosX(red.rectTransform(), 32, 0.3f); });
       };
     }),
     "R...", "", ".R..", 0, 1.2},
    {"fade", Build([](RedrawOnChangeTest& t) -> std::function<void()> {
       Image& red = t.RedSquare();
       // A routine waits, then fades the square out.
       return [&red, &t] { t.host_->StartRoutine(FadeOut(&red, 0.2f)); };
     }),
     "R...", "R...", "....", 0.1, 1.2},
    {"toast", Build([](RedrawOnChangeTest& t) -> std::function<void()> {
       t.RedSquare();
       auto& toast = t.root().AddChild("Toasts").AddComponent<platform::ToastView>();
       toast.Toast = &t.AddImage(t.root(), "Card",
                                     {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .size = {0, 32}},
                                     {1, 1, 1, 1})
                          .object();
       toast.Toast->SetActive(false);
       // Shown for a second: still for 0.7 s, then fading out.
       return [&toast] { toast.Show("Saved", 1.0f); };
     }),
     "R...", "R.WW", "R...", 0.4, 1.6},
    {"sound switch", Build([](RedrawOnChangeTest& t) -> std::function<void()> {
       // The switch's background over the bottom half; its check mark
       // (green, the sound on) over the bottom-right quarter.
       Image& back = t.AddImage(t.root(), "Sound",
                                    {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .size = {0, 32}},
                                    {1, 0, 0, 1});
       Image& mark = t.AddImage(back.object(), "Check",
                                    {.anchorMin = {1, 0}, .anchorMax = {1, 0}, .pivot = {1, 0}, .size = {32, 32}},
                                    {0, 1, 0, 1});
       mark.raycastTarget = false;
       auto& toggle = back.object().AddComponent<platform::Toggle>();
       toggle.graphic = &mark;
       toggle.targetGraphic = &back;
       toggle.SetIsOnWithoutNotify(true);
       // A tap on the switch a moment later turns the sound off.
       return [&t] {
         t.host_->Invoke("tap", 0.2f, [] {
           platform::Input& input = Engine::Current().input();
           input.Queue(platform::PointerEvent{platform::PointerEvent::Kind::Down, 0, {10, 10}});
           input.Queue(platform::PointerEvent{platform::PointerEvent::Kind::Up, 0, {10, 10}});
         });
       };
     }),
     "RG..", "", "RR..", 0, 0.8},
    {"texture from a worker", Build([](RedrawOnChangeTest& t) -> std::function<void()> {
       // A picture decoded on a worker thread and handed to the main loop,
       // as the catalogue's thumbnails are.
       t.picture_ = platform::Texture::Create({.width = 2, .height = 2});
       for (auto& p : t.picture_->pixels()) p = {255, 0, 0, 255};
       t.picture_->Apply();
       t.queue_ = std::make_unique<platform::MainLoopQueue>(Engine::Current());
       auto& raw = platform::AddRectChild(t.root(), "Thumb",
                                          {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .size = {32, 32}})
                       .AddComponent<platform::RawImage>();
       raw.texture = t.picture_.get();
       return [&t] {
         t.worker_ = std::thread([&t] {
           std::this_thread::sleep_for(std::chrono::milliseconds(200));
           t.queue_->Post([&t] {
             for (auto& p : t.picture_->pixels()) p = {0, 255, 0, 255};
             t.picture_->Apply();
           });
         });
       };
     }),
     "R...", "", "G...", 0, 0.8},
};

INSTANTIATE_TEST_SUITE_P(Changes, RedrawCases, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = info.param.name;
  for (char& ch : name)
    if (ch == ' ') ch = '_';
  return name;
});

}  // namespace
