// The app's real scenes in the benchmark's own process: the app as the
// binary makes it (AppRuntime: a headless window, the preference store in a
// fresh folder, the services, every component type and scene file), driven
// as a person drives it, by touches on the objects the README names, one
// engine frame at a time. The test adverts never fill (as in the e2e runs
// that do not test adverts), so no advert covers a screen.
//
// llvmpipe draws with its own threads here, as it does in the app (bench/run
// makes the other programs single-threaded); AppScene leaves LP_NUM_THREADS
// unset for that reason, before the engine exists.
//
//   bench::AppScene app({.fill = [](platform::PreferenceStore& s) { ... }});
//   app.OpenPicture(0);
//   app.Tap("Canvas/PaintPanel/BottomBar/Fill");
#pragma once

#include <GLES3/gl3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/app_runtime.h"
#include "app/object_locator.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/scene_object.h"
#include "platform/store/data_folder.h"
#include "platform/store/preference_store.h"
#include "platform/ui/rect_transform.h"
#include "temp_folder.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Ends the program with a message: a benchmark that cannot reach the state
// it measures has nothing honest to print.
[[noreturn]] inline void Fail(const std::string& why) {
  std::fprintf(stderr, "bench: %s\n", why.c_str());
  std::exit(1);
}

class AppScene {
 public:
  struct Desc {
    int width = 1080;
    int height = 1920;
    // Writes the stored state the app starts from (records, settings).
    std::function<void(platform::PreferenceStore&)> fill;
    // The scene opened first; empty: none (the caller loads one).
    std::string scene = "Main";
    // Seconds a frame of the app's clock; the frames themselves run back to back.
    double frameSeconds = 1.0 / 60;
  };

  explicit AppScene(const Desc& desc) {
    unsetenv("LP_NUM_THREADS");
    if (desc.fill) {
      auto store = platform::PreferenceStore::Open(platform::DataFolder::PreferenceFile(dir_.path));
      if (!store) Fail("cannot open a preference store in " + dir_.path.string());
      desc.fill(*store);
    }
    std::string why;
    app_ = tintora::AppRuntime::Create({.dataDir = dir_.path,
                                        .width = desc.width,
                                        .height = desc.height,
                                        .headless = true,
                                        .fixedDt = desc.frameSeconds,
                                        .testAds = std::string("fail")},
                                       why);
    if (!app_) Fail("the app does not start: " + why);
    if (!desc.scene.empty()) {
      engine().scenes().LoadScene(desc.scene);
      Frame();
    }
  }

  platform::Engine& engine() { return app_->engine(); }
  platform::PreferenceStore& store() {
    if (!app_->preferences()) Fail("the app has no preference store");
    return *app_->preferences();
  }
  const std::filesystem::path& dataDir() const { return dir_.path; }

  // One frame, the GPU finished with it when `finish` (so the next frame's
  // time is its own).
  void Frame(bool finish = true) {
    engine().Frame();
    if (finish) glFinish();
    if (app_->sceneFailure()) Fail("a scene does not load: " + *app_->sceneFailure());
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // A frame's wall-clock time from its start to its GPU work done.
  double TimedFrame() {
    glFinish();
    const auto t0 = Clock::now();
    Frame();
    return Ms(Clock::now() - t0);
  }

  std::optional<platform::Rect> OnScreen(const std::string& path) {
    return tintora::ObjectOnScreen(engine().scenes(), path);
  }
  platform::SceneObject* Find(const std::string& path) {
    if (platform::SceneObject* o = engine().scenes().active().Find(path)) return o;
    return engine().scenes().persistent().Find(path);
  }
  // Frames until the object is shown and nothing covers it.
  void WaitFor(const std::string& path, int limit = 3000) {
    for (int i = 0; i < limit; ++i) {
      if (OnScreen(path)) return;
      Frame();
    }
    Fail("@" + path + " did not show within " + std::to_string(limit) + " frames");
  }

  // The finger: screen pixels from the bottom-left, as Input takes them.
  void Touch(platform::TouchEvent::Kind kind, platform::Vec2 at) {
    engine().input().Queue(platform::InputEvent{platform::TouchEvent{kind, 0, at}});
  }
  // Down and up on the object's centre, a frame each.
  void Tap(const std::string& path) {
    WaitFor(path);
    TapAt(OnScreen(path)->center());
  }
  void TapAt(platform::Vec2 at) {
    Touch(platform::TouchEvent::Kind::Down, at);
    Frame();
    Touch(platform::TouchEvent::Kind::Up, at);
    Frame();
  }

  // The object's layout rectangle on the screen, covered or not.
  platform::Rect ScreenRect(const std::string& path) {
    platform::SceneObject* o = Find(path);
    const auto* rt = o ? o->GetComponent<platform::RectTransform>() : nullptr;
    if (!rt) Fail("no object " + path + " with a layout rectangle");
    return rt->ScreenRect();
  }

  // From the menu (or wherever the app stands after its start) to the
  // paint screen of picture `id`, ready for touches.
  void OpenPicture(int id) {
    const std::string item = "Canvas/GroupImagePanel/Scroll/Viewport/Content/Item" + std::to_string(id);
    Tap("Canvas/MainPanel/Play");
    Tap(item);
    WaitFor("Canvas/PaintPanel/TopBar/Home");
    // The panel's slides and the fade are over.
    Frames(90);
  }
  // The centre of the drawing area on the screen.
  platform::Vec2 PictureCentre() { return ScreenRect("Canvas/PaintPanel/DrawingArea").center(); }

 private:
  TempFolder dir_;
  std::unique_ptr<tintora::AppRuntime> app_;
};

}  // namespace bench
