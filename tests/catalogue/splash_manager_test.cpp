// The splash: its bar shows after a second and follows the background load;
// the loaded scene takes over only after the bar has shown full.
#include "catalogue/splash_manager.h"

#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/ui/image.h"
#include "support/engine_fixture.h"

namespace {


// A scene that takes four slices to build, as a large scene file does.
class SlowBuild final : public platform::SceneBuild {
 public:
  explicit SlowBuild(platform::Scene& scene) : scene_(scene) {}
  float Step() override {
    if (++steps_ == 4) scene_.CreateObject("Built");
    return steps_ / 4.f;
  }

 private:
  platform::Scene& scene_;
  int steps_ = 0;
};

class SplashTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine().scenes().RegisterStaged("Target", [](platform::Scene& s) { return std::make_unique<SlowBuild>(s); });
    bar_ = &scene().CreateObject("ProgressBar");
    fill_ = &bar_->AddChild("Fill").AddComponent<platform::Image>();
    fill_->SetFillAmount(0);
    // Configured before it comes alive, as a scene file does it.
    platform::SceneObject& holder = scene().CreateObject("Splash");
    holder.SetActive(false);
    auto& splash = holder.AddComponent<tintora::SplashManager>();
    splash.ProgressBar = bar_;
    splash.fill = fill_;
    splash.scene = "Target";
    holder.SetActive(true);
  }
  bool OnTarget() { return engine().scenes().active().name() == "Target"; }

  platform::SceneObject* bar_ = nullptr;
  platform::Image* fill_ = nullptr;
};

TEST_F(SplashTest, TheBarShowsAfterASecondAndTheSceneOnlyAfterAFullBar) {
  Frames(9);  // 0.9 s
  EXPECT_FALSE(bar_->activeSelf()) << "no bar in the first second";
  Frames(2);
  EXPECT_TRUE(bar_->activeSelf());
  std::vector<float> shown;
  bool sawFull = false;
  for (int frame = 0; frame < 40 && !OnTarget(); ++frame) {
    shown.push_back(fill_->fillAmount());
    sawFull = sawFull || fill_->fillAmount() >= 1;
    Frames(1);
    if (OnTarget()) EXPECT_TRUE(sawFull) << "the scene started before the bar showed full";
  }
  ASSERT_TRUE(OnTarget());
  EXPECT_TRUE(engine().scenes().active().Find("Built"));
  // The bar moved through the load's slices, never backwards.
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_GE(std::count_if(shown.begin(), shown.end(), [](float f) { return f > 0 && f < 1; }), 2);
}

}  // namespace
