// The real paint screen (the Main scene file, every app type registered) on
// headless windows of the phone's two common sizes: the brush-size panel,
// which slides in when a colour is picked with the brush, stands beside the
// page and never over it, so a touch at the page's right edge, where the
// panel's width reaches in from the screen's edge, paints and leaves the
// slider alone.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/app_runtime.h"
#include "app/object_locator.h"
#include "catalogue/game_manager.h"
#include "painting/draw_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/render_target.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "support/app_pointer.h"
#include "support/temp_dir.h"

namespace {

using platform::Rect;
using platform::Vec2;

constexpr double kFrameSeconds = 0.05;
constexpr int kIntroFrames = 75;  // the menu's buttons show after 3.5 s
constexpr int kFadeFrames = 46;   // a screen change behind the fade, with room
constexpr int kSlideFrames = 10;  // the size panel's slide (0.3 s), with room
constexpr int kClickFrames = 3;   // a tap to its click action
constexpr const char* kPanel = "Canvas/PaintPanel/BrushSizePanel";

struct Window {
  int w, h;
};

class PaintScreenLayout : public ::testing::TestWithParam<Window> {
 protected:
  void SetUp() override {
    std::string why;
    // No advert loads, so no full-screen advert stands between the screens.
    app_ = tintora::AppRuntime::Create({.dataDir = dir_.path(),
                                        .width = GetParam().w,
                                        .height = GetParam().h,
                                        .headless = true,
                                        .fixedDt = kFrameSeconds,
                                        .testAds = "fail"},
                                       why);
    ASSERT_TRUE(app_) << why;
    engine_ = &app_->engine();
  }
  void TearDown() override { app_.reset(); }

  void Pointer(platform::PointerEvent::Kind kind, Vec2 at) { testing_support::Pointer(*engine_, kind, at); }
  void TapAt(Vec2 at) { testing_support::TapAt(*engine_, at, kClickFrames); }
  void Tap(const std::string& path) { testing_support::TapObject(*engine_, path, kClickFrames); }
  platform::SceneObject* Find(const std::string& path) { return engine_->scenes().active().Find(path); }
  Rect ScreenRectOf(const std::string& path) {
    platform::SceneObject* o = Find(path);
    auto* rect = o ? o->GetComponent<platform::RectTransform>() : nullptr;
    return rect ? rect->ScreenRect() : Rect{};
  }

  testing_support::TempDir dir_;
  std::unique_ptr<tintora::AppRuntime> app_;
  platform::Engine* engine_ = nullptr;
};

TEST_P(PaintScreenLayout, ATouchAtThePagesRightEdgePaintsWhileTheBrushSizePanelShows) {
  ASSERT_TRUE(engine_->scenes().LoadScene("Main"));
  engine_->Frames(kIntroFrames);
  Tap("Canvas/MainPanel/Play");
  engine_->Frames(kFadeFrames);
  Tap("Canvas/GroupImagePanel/Scroll/Viewport/Content/Item0");
  engine_->Frames(kFadeFrames);
  tintora::DrawManager* dm = tintora::DrawManager::instance;
  ASSERT_TRUE(dm && dm->Drawing()) << "picture 0 did not open";

  // A colour picked with the brush: the panel slides in.
  platform::SceneObject* palette = Find("Canvas/PaintPanel/BottomBar/Palette/Viewport/BrushParent");
  ASSERT_TRUE(palette && palette->childCount() > 0);
  const Rect swatch = palette->child(0)->GetComponent<platform::RectTransform>()->ScreenRect();
  TapAt({swatch.x + swatch.width / 2, swatch.y + swatch.height / 2});
  engine_->Frames(kSlideFrames);
  const std::optional<Rect> panel = tintora::ObjectOnScreen(engine_->scenes(), kPanel);
  ASSERT_TRUE(panel) << "the size panel shows";
  for (const char* part : {"/Small", "/Large", "/Slider"})
    EXPECT_TRUE(tintora::ObjectOnScreen(engine_->scenes(), std::string(kPanel) + part)) << part;
  const Rect page = ScreenRectOf("Canvas/PaintPanel/DrawingArea");
  ASSERT_GT(page.width, 0);
  EXPECT_GE(panel->x, page.xMax() - 0.5f) << "the panel stands beside the page";

  // Half the panel's width in from the page's right edge, at its middle.
  const Vec2 spot{page.xMax() - panel->width / 2, panel->y + panel->height / 2};
  const platform::Slider* slider = Find(std::string(kPanel) + "/Slider")->GetComponent<platform::Slider>();
  const float size = slider->value();
  const auto before = dm->surface().paintLayer()->ReadPixels().rgba;
  using K = platform::PointerEvent::Kind;
  Pointer(K::Down, spot);
  Pointer(K::Move, {spot.x - 6, spot.y - 12});
  Pointer(K::Up, {spot.x - 6, spot.y - 12});
  engine_->Frames(3);
  EXPECT_EQ(slider->value(), size) << "the slider did not move";
  EXPECT_EQ(dm->UndoCount(), 1) << "the touch began a stroke";
  EXPECT_NE(dm->surface().paintLayer()->ReadPixels().rgba, before) << "the touch painted";
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, PaintScreenLayout, ::testing::Values(Window{540, 960}, Window{1080, 1920}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
