// The real Main scene on a 540x960 headless window with the desktop's test
// network: once the test banner shows along the bottom, a toast ("Image
// Saved") lies wholly above the banner's strip and its canvas is drawn
// after the banner's; a full-screen advert still comes in front of both.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "app/component_types.h"
#include "catalogue/get_banner_size.h"
#include "monetisation/ad_manager.h"
#include "painting/texture_store.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/service.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_files.h"
#include "platform/services/desktop_advertising.h"
#include "platform/services/reachability.h"
#include "platform/services/toast_view.h"
#include "platform/store/data_folder.h"
#include "platform/store/preference_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "sound/sound_manager.h"
#include "support/temp_dir.h"

namespace {

// Drives the real scene frame by frame and compares where the banner, the toast and the
// full-screen advert end up on the screen and in the canvas order. The fixture owns the store, the
// advertising network, the reachability object and the engine, and publishes the first three to
// the game as raw pointers in process-wide slots. SetUp therefore fills those slots before the
// test loads a scene, and TearDown empties them before the members are destroyed.
class ToastAboveBannerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = platform::PreferenceStore::Open(platform::DataFolder::PreferenceFile(dir_.path()));
    ASSERT_TRUE(store_);
    platform::Service<platform::PreferenceStore>::Set(store_.get());
    tintora::SoundManager::SetPreferences(store_.get());
    tintora::TextureStore::SetStore(store_.get());
    engine_ = std::make_unique<platform::Engine>(platform::EngineDesc{
        .window = platform::WindowDesc{.width = 540, .height = 960, .headless = true, .resizable = false},
        .fixedDt = 0.05});
    ads_ = std::make_unique<platform::DesktopAdvertising>(*engine_);
    platform::Service<platform::Advertising>::Set(ads_.get());
    platform::Service<platform::Reachability>::Set(&reach_);
    // Component types and scene files are registered here because the test loads its scene by
    // name.
    tintora::RegisterAllTypes();
    platform::RegisterSceneFiles(engine_->scenes(), platform::ComponentRegistry::Default());
  }
  void TearDown() override {
    // The engine goes first, so whatever it tears down still finds the service slots and the store
    // set.
    engine_.reset();
    ads_.reset();
    platform::Service<platform::Advertising>::Set(nullptr);
    platform::Service<platform::Reachability>::Set(nullptr);
    platform::Service<platform::PreferenceStore>::Set(nullptr);
    tintora::TextureStore::SetStore(nullptr);
    tintora::SoundManager::SetPreferences(nullptr);
    // These two values are static and outlive the fixture; left as they are, a banner's height
    // would carry over into the next test in the process.
    tintora::GetBannerSize::adHeight = 0;
    platform::ToastView::KeepClearOfBottom(0);
  }

  // The active scene is searched before the persistent one, so a path present in both gives the
  // active scene's object; nullptr means neither has it.
  platform::SceneObject* Find(const std::string& path) {
    for (platform::Scene* scene : {&engine_->scenes().active(), &engine_->scenes().persistent()})
      if (platform::SceneObject* o = scene->Find(path)) return o;
    return nullptr;
  }
  platform::Rect ScreenRect(const std::string& path) {
    platform::SceneObject* o = Find(path);
    // A missing object is recorded as a failure without stopping the test, and the caller gets an
    // empty rectangle.
    EXPECT_NE(o, nullptr) << path;
    return o ? o->GetComponent<platform::RectTransform>()->ScreenRect() : platform::Rect{};
  }
  // The place of an object's canvas in the drawing order (later is in front).
  int DrawnAt(const std::string& path) {
    const platform::Canvas* canvas = Find(path)->GetComponent<platform::RectTransform>()->canvas();
    const std::vector<platform::Canvas*> order = platform::Canvas::ActiveRootCanvases();
    // With three canvases listed the places are 0 to 2, and one not in the list gets 3, as if in
    // front of them all. The test therefore asserts that an object is active before first asking
    // for its place.
    return static_cast<int>(std::find(order.begin(), order.end(), canvas) - order.begin());
  }

  // Declared first and so destroyed last, after the store whose file lies in it.
  testing_support::TempDir dir_;
  std::unique_ptr<platform::PreferenceStore> store_;
  platform::ScriptedReachability reach_;  // on line
  std::unique_ptr<platform::DesktopAdvertising> ads_;
  std::unique_ptr<platform::Engine> engine_;
};

TEST_F(ToastAboveBannerTest, AToastLiesAboveTheBannerAndIsDrawnInFrontOfIt) {
  ASSERT_TRUE(engine_->scenes().LoadScene("Main"));
  platform::SceneObject* banner = nullptr;
  // At 0.05 s a frame, 200 frames give the banner 10 s of game time. It is looked up again after
  // each frame, and the loop ends as soon as it is active.
  for (int frame = 0; frame < 200 && !(banner && banner->activeInHierarchy()); ++frame) {
    engine_->Frame();
    banner = Find("TestAdverts/Banner");
  }
  ASSERT_TRUE(banner && banner->activeInHierarchy()) << "the test banner never showed";
  ASSERT_NE(platform::ToastView::current(), nullptr);
  platform::ToastView::current()->Show("Image Saved", platform::ToastView::kShortSeconds);
  engine_->Frames(2);
  ASSERT_TRUE(Find("Overlay/Toast")->activeInHierarchy());

  const platform::Rect strip = ScreenRect("TestAdverts/Banner");
  const platform::Rect toast = ScreenRect("Overlay/Toast");
  EXPECT_NEAR(strip.height, tintora::GetBannerSize::adHeight, 1) << "the banner is the height the layout keeps";
  // Without this, a strip of height 0 would agree with an adHeight of 0 and leave nothing for the
  // toast to clear.
  EXPECT_GT(strip.height, 0);
  // Screen pixels from the bottom: the toast's lower edge clears the strip's top.
  EXPECT_NEAR(strip.y, 0, 0.5) << "the banner runs along the bottom edge";
  // With y growing upwards, a strip from 0 to 80 needs a toast starting at 80 or higher; touching
  // edges pass.
  EXPECT_GE(toast.y, strip.yMax()) << "toast " << toast.y << ".." << toast.yMax() << ", banner " << strip.y << ".."
                                   << strip.yMax();
  EXPECT_GT(DrawnAt("Overlay/Toast"), DrawnAt("TestAdverts/Banner")) << "the toast is drawn in front of the banner";

  // A full-screen advert comes in front of everything, the toast included.
  tintora::AdManager::instance->ShowInterstitial();
  engine_->Frames(2);
  ASSERT_TRUE(Find("TestAdverts/Interstitial")->activeInHierarchy());
  // Both places are read afresh, since showing the advert can change the list.
  EXPECT_GT(DrawnAt("TestAdverts/Interstitial"), DrawnAt("Overlay/Toast"));
}

}  // namespace
