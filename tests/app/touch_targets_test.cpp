// Every control a child can tap is finger-sized: the real app (the Main
// scene with the desktop's services, headless) is walked screen by screen
// at 540x960, the phone layout that stands for a 360 dp screen, and at
// 1080x1920. On each screen every shown component that takes a tap or a
// press (buttons, switches, sliders, swatches, thumbnails: whatever
// receives pointer-down or click events) must cover at least 48 dp on its
// shorter side: 72 px at 540 px across, 144 px at 1080 px.
//
// The walk finds the controls itself, so controls added later are measured
// too; each screen also names a few controls it must have met, so that a
// screen that failed to open cannot pass by showing nothing.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_runtime.h"
#include "app/object_locator.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/panel_switch.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_raycast.h"
#include "support/temp_dir.h"

namespace {

using platform::SceneObject;

// Frames of 0.05 s: the menu's reveal (3.5 s), a screen change behind the
// fade (2 s), a tap's click and the slide or panel it starts.
constexpr double kFrameSeconds = 0.05;
constexpr int kIntroFrames = 80;
constexpr int kFadeFrames = 46;
constexpr int kSettleFrames = 8;
// What the layout's float arithmetic may lose of a side exactly at the limit.
constexpr float kRounding = 0.01f;

struct Window {
  int width, height;
  float smallest;  // the shortest side a control may have, in pixels
  friend std::ostream& operator<<(std::ostream& os, const Window& w) { return os << w.width << "x" << w.height; }
};

struct Control {
  std::string screen, path, kind;
  float width, height;
};

std::string PathOf(const SceneObject& o) {
  std::string path = o.name();
  for (const SceneObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

std::string KindOf(const platform::Component& c) {
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
  std::string kind = status == 0 && name ? name : typeid(c).name();
  std::free(name);
  return kind.substr(kind.rfind(':') == std::string::npos ? 0 : kind.rfind(':') + 1);
}

class TouchTargetsTest : public ::testing::TestWithParam<Window> {
 public:
  void SetUp() override {
    std::string why;
    app_ = tintora::AppRuntime::Create({.dataDir = dir_.path(),
                                        .width = GetParam().width,
                                        .height = GetParam().height,
                                        .headless = true,
                                        .fixedDt = kFrameSeconds,
                                        .testAds = "fail"},
                                       why);
    ASSERT_TRUE(app_) << why;
    ASSERT_TRUE(engine().scenes().LoadScene("Main"));
    Frames(kIntroFrames);
    ASSERT_FALSE(app_->sceneFailure()) << *app_->sceneFailure();
  }
  void TearDown() override { app_.reset(); }

  // [SECTION] used by the screens' steps
  platform::Engine& engine() { return app_->engine(); }
  void Frames(int n) { engine().Frames(n); }
  // An object of the active scene, else of the persistent one (the overlay).
  SceneObject* Find(const std::string& path) {
    SceneObject* o = engine().scenes().active().Find(path);
    return o ? o : engine().scenes().persistent().Find(path);
  }

  void Tap(const std::string& path, int frames = kSettleFrames) {
    const std::optional<platform::Vec2> at = tintora::LocateObject(engine().scenes(), path);
    ASSERT_TRUE(at) << path << " is not on the screen";
    using K = platform::PointerEvent::Kind;
    engine().input().Queue(platform::PointerEvent{.kind = K::Down, .position = *at});
    engine().Frame();
    engine().input().Queue(platform::PointerEvent{.kind = K::Up, .position = *at});
    Frames(frames);
  }

  // Every shown control of both scenes, as the screen `screen` shows them.
  void Measure(const std::string& screen) {
    for (platform::Scene* scene : {&engine().scenes().active(), &engine().scenes().persistent()})
      for (std::size_t i = 0; i < scene->rootCount(); ++i) MeasureUnder(screen, *scene->root(i));
  }

  void MeasureUnder(const std::string& screen, SceneObject& o) {
    if (!o.activeInHierarchy()) return;
    if (const auto* rect = o.GetComponent<platform::RectTransform>())
      for (const auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (!dynamic_cast<platform::IPointerDownHandler*>(c.get()) &&
            !dynamic_cast<platform::IPointerClickHandler*>(c.get()))
          continue;
        const platform::Rect r = rect->ScreenRect();
        measured_.push_back({screen, PathOf(o), KindOf(*c), r.width, r.height});
      }
    for (std::size_t i = 0; i < o.childCount(); ++i) MeasureUnder(screen, *o.child(i));
  }

  // Shows `path` (one frame to lay it out), measures, and hides it again.
  void MeasureShown(const std::string& screen, const std::string& path) {
    SceneObject* o = Find(path);
    ASSERT_NE(o, nullptr) << path;
    const bool was = o->activeSelf();
    o->SetActive(true);
    Frames(1);
    Measure(screen);
    o->SetActive(was);
  }

  bool Met(const std::string& path) const {
    return std::any_of(measured_.begin(), measured_.end(), [&](const Control& c) { return c.path == path; });
  }

  std::vector<Control> measured_;

 private:
  testing_support::TempDir dir_;
  std::unique_ptr<tintora::AppRuntime> app_;
};

struct Screen {
  const char* name;
  // Reaches the screen from the one before and measures it.
  std::function<void(TouchTargetsTest&)> open;
  std::vector<std::string> mustMeet;
};

TEST_P(TouchTargetsTest, EveryControlOnEveryScreenIsAtLeastFortyEightDpAcross) {
  const std::string paint = "Canvas/PaintPanel", bar = paint + "/BottomBar";
  const std::string palette = bar + "/Palette/Viewport/";
  auto measure = [](const char* name) { return [name](TouchTargetsTest& t) { t.Measure(name); }; };
  const std::vector<Screen> screens = {
      {"main menu", measure("main menu"),
       {"Canvas/MainPanel/Play", "Canvas/MainPanel/Settings", "Canvas/MainPanel/MoreGames",
        "Canvas/MainPanel/RateUs"}},
      {"settings drawer",
       [](TouchTargetsTest& t) {
         t.Tap("Canvas/MainPanel/Settings");
         t.Measure("settings drawer");
       },
       {"Canvas/SettingsPanel/Sound", "Canvas/SettingsPanel/Music", "Canvas/SettingsPanel/Privacy",
        "Canvas/SettingsPanel/Policy", "Canvas/SettingsPanel/Help"}},
      // Every pop-up panel of the canvas, one at a time, over the menu (the
      // finish panel comes with the paint screen below).
      {"pop-up panels",
       [](TouchTargetsTest& t) {
         SceneObject* canvas = t.Find("Canvas");
         ASSERT_NE(canvas, nullptr);
         for (std::size_t i = 0; i < canvas->childCount(); ++i) {
           SceneObject* panel = canvas->child(i);
           if (!panel->GetComponent<platform::PanelSwitch>() || panel->name() == "SharePanel") continue;
           t.MeasureShown("panel " + panel->name(), "Canvas/" + panel->name());
         }
       },
       {"Canvas/GDPRPanel/Yes", "Canvas/GDPRPanel/No", "Canvas/RateUsPanel/Rate", "Canvas/RateUsPanel/Close",
        "Canvas/MoreGamePanel/Prev", "Canvas/MoreGamePanel/Next", "Canvas/MoreGamePanel/Close",
        "Canvas/MoreGamePanel/Scroll/Viewport/Content/Game0/Download", "Canvas/VideoAdsPanel/Watch",
        "Canvas/VideoAdsPanel/Close", "Canvas/HelpPanel/Close"}},
      {"catalogue",
       [](TouchTargetsTest& t) {
         t.Tap("Canvas/MainPanel/Play", kFadeFrames);
         t.Measure("catalogue");
       },
       {"Canvas/GroupImagePanel/Back", "Canvas/GroupImagePanel/Scroll/Viewport/Content/Item0"}},
      {"paint, brush colours",
       [](TouchTargetsTest& t) {
         t.Tap("Canvas/GroupImagePanel/Scroll/Viewport/Content/Item0", kFadeFrames);
         t.Measure("paint, brush colours");
       },
       {paint + "/TopBar/Home", paint + "/TopBar/Undo", paint + "/TopBar/Redo", paint + "/TopBar/Trash",
        paint + "/TopBar/Finish", bar + "/Fill", bar + "/Brush", bar + "/Pattern", bar + "/Sticker",
        bar + "/Kind/Glitter", bar + "/Kind/Colors", bar + "/ZoomIn", bar + "/ZoomOut",
        paint + "/BrushSizePanel/Small", paint + "/BrushSizePanel/Large", paint + "/BrushSizePanel/Slider"}},
      {"paint, fill colours",
       [bar](TouchTargetsTest& t) {
         t.Tap(bar + "/Fill");
         t.Measure("paint, fill colours");
       },
       {}},
      {"paint, patterns",
       [bar](TouchTargetsTest& t) {
         t.Tap(bar + "/Pattern");
         t.Measure("paint, patterns");
       },
       {}},
      {"paint, stickers",
       [bar](TouchTargetsTest& t) {
         t.Tap(bar + "/Sticker");
         t.Measure("paint, stickers");
       },
       {}},
      // The finish panel with its timelapse buttons and the notice that
      // offers to try again shown, whatever the finish did.
      {"finish panel",
       [paint](TouchTargetsTest& t) {
         t.Tap(paint + "/TopBar/Finish", kFadeFrames);
         for (const char* part : {"Canvas/SharePanel/Card/Timelapse", "Canvas/SharePanel/Card/NotKept"})
           t.MeasureShown("finish panel", part);
       },
       {"Canvas/SharePanel/Card/Close", "Canvas/SharePanel/Card/Save", "Canvas/SharePanel/Card/Share",
        "Canvas/SharePanel/Card/Timelapse/Replay", "Canvas/SharePanel/Card/Timelapse/Save",
        "Canvas/SharePanel/Card/NotKept/Retry"}},
      // The share sheet, with its row template shown in its place, since
      // the desktop running the test may have no program for pictures.
      {"share sheet",
       [](TouchTargetsTest& t) {
         t.Tap("Canvas/SharePanel/Card/Share");
         SceneObject* sheet = t.Find("Overlay/ShareSheet");
         ASSERT_TRUE(sheet && sheet->activeInHierarchy()) << "the share sheet did not open";
         SceneObject* templates = t.Find("Overlay/ShareSheet/Card/Templates");
         ASSERT_NE(templates, nullptr);
         templates->SetActive(true);
         t.MeasureShown("share sheet", "Overlay/ShareSheet/Card/Templates/App");
         templates->SetActive(false);
       },
       {"Overlay/ShareSheet/Card/OpenFolder", "Overlay/ShareSheet/Card/Cancel",
        "Overlay/ShareSheet/Card/Templates/App"}},
  };

  for (const Screen& s : screens) {
    s.open(*this);
    if (HasFatalFailure()) return;
    for (const std::string& path : s.mustMeet) EXPECT_TRUE(Met(path)) << s.name << ": " << path << " was not measured";
  }
  // Each palette met at least one swatch of its own.
  for (const char* parent : {"FillParent/", "BrushParent/", "PatternParent/", "StickerParent/"})
    EXPECT_TRUE(std::any_of(measured_.begin(), measured_.end(), [&](const Control& c) {
      return c.path.rfind(palette + parent, 0) == 0;
    })) << "no swatch of " << parent << " was measured";

  // One line a control that is too small, the first screen it showed on.
  std::map<std::string, const Control*> tooSmall;
  for (const Control& c : measured_)
    if (std::min(c.width, c.height) < GetParam().smallest - kRounding) tooSmall.emplace(c.path + " (" + c.kind + ")", &c);
  std::ostringstream table;
  for (const auto& [name, c] : tooSmall)
    table << "\n  " << c->screen << " | " << name << " | " << c->width << " x " << c->height << " px";
  EXPECT_TRUE(tooSmall.empty()) << tooSmall.size() << " controls under " << GetParam().smallest
                                << " px on their shorter side:" << table.str();
}

// The paint screen's bars: no two of their controls share a pixel, so a
// finger on one never lands on its neighbour's tap area.
TEST_P(TouchTargetsTest, TheBarsControlsDoNotOverlap) {
  Tap("Canvas/MainPanel/Play", kFadeFrames);
  Tap("Canvas/GroupImagePanel/Scroll/Viewport/Content/Item0", kFadeFrames);
  for (const char* bar : {"Canvas/PaintPanel/TopBar", "Canvas/PaintPanel/BottomBar"}) {
    SceneObject* root = Find(bar);
    ASSERT_TRUE(root && root->activeInHierarchy()) << bar;
    measured_.clear();
    MeasureUnder(bar, *root);
    std::vector<std::pair<std::string, platform::Rect>> rects;
    for (const Control& c : measured_) {
      // The palette's swatches scroll inside their strip, which is itself a control.
      if (c.path.find("/Palette/") != std::string::npos) continue;
      // A control with two handlers (a button that also zooms) is one control.
      if (!rects.empty() && rects.back().first == c.path) continue;
      const SceneObject* o = Find(c.path);
      ASSERT_NE(o, nullptr) << c.path;
      rects.emplace_back(c.path, o->GetComponent<platform::RectTransform>()->ScreenRect());
    }
    EXPECT_GE(rects.size(), 5u) << bar;
    for (std::size_t i = 0; i < rects.size(); ++i)
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        const platform::Rect both = platform::Intersect(rects[i].second, rects[j].second);
        const bool nested = rects[j].first.rfind(rects[i].first + "/", 0) == 0 ||
                            rects[i].first.rfind(rects[j].first + "/", 0) == 0;
        EXPECT_TRUE(nested || both.width <= kRounding || both.height <= kRounding)
            << rects[i].first << " and " << rects[j].first << " overlap by " << both.width << " x " << both.height
            << " px";
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, TouchTargetsTest,
                         ::testing::Values(Window{540, 960, 72}, Window{1080, 1920, 144}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
