// The selection and the tap effect.
#include "catalogue/records/selection.h"

#include <gtest/gtest.h>

#include "app/component_types.h"
#include "catalogue/records/tap_sparkle.h"
#include "platform/gfx/screen_fill.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/render_target.h"
#include "platform/scene/component_registry.h"
#include "platform/ui/raw_image.h"
#include "support/engine_fixture.h"

namespace {

using tintora::Selection;
using tintora::TapSparkle;

// Each test starts from a 64x64 window with a main camera, an inactive effect object and a
// Selection that holds that object as its template. Tests tap through ShowTapEffectAt, step time
// with Frames at 0.1 s a frame, then check the copies or the pixels drawn.
class TapEffectTest : public testing_support::GlEngineTest {
 protected:
  void SetUp() override {
    GlEngineTest::SetUp();
    tintora::RegisterAllTypes();
    platform::SceneObject& cam = scene().CreateObject("Main Camera");
    cam.transform.localPosition = {0, 0, -10};
    camera_ = &cam.AddComponent<platform::Camera>();
    camera_->mainCamera = true;
    camera_->orthographicSize = 32;  // one world unit a pixel on the 64x64 window
    // Black adds nothing to the channel sums that the burst test counts, so any lit pixel there
    // was drawn by the effect.
    camera_->backgroundColor = platform::Color::Black();
    platform::SceneObject& effect = scene().CreateObject("Effect");
    effect.AddComponent<TapSparkle>();
    // The template stays inactive, so it draws nothing itself; the copies are expected to come out
    // active.
    effect.SetActive(false);
    platform::SceneObject& gm = scene().CreateObject("GameManager");
    manager_ = &gm.AddComponent<Selection>();
    manager_->EffectOnClick = &effect;
  }
  platform::Camera* camera_ = nullptr;
  Selection* manager_ = nullptr;
};

TEST_F(TapEffectTest, NothingIsSelectedBeforeTheFirstTap) {
  EXPECT_EQ(Selection::current, manager_);
  EXPECT_EQ(manager_->SelectedImageID(), 0);
  EXPECT_EQ(manager_->SelectedImage(), nullptr);
  platform::SceneObject& thumb = scene().CreateObject("Thumb");
  auto& image = thumb.AddComponent<platform::RawImage>();
  manager_->Select(4, &image);
  EXPECT_EQ(manager_->SelectedImageID(), 4);
  EXPECT_EQ(manager_->SelectedImage(), &image);
  platform::Destroy(thumb);
  Frames(1);
  EXPECT_EQ(manager_->SelectedImage(), nullptr) << "a destroyed thumbnail reads as absent";
}

TEST_F(TapEffectTest, EachCopyLivesTwoSecondsFromItsOwnTap) {
  // A handle turns false once its object is destroyed, so the copy can still be asked about after
  // its two seconds are over.
  platform::Handle<platform::SceneObject> first(manager_->ShowTapEffectAt({10, 20}));
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->activeInHierarchy());
  // Screen (10, 20) on a 64x64 window seen by a camera of half-height 32 at the origin.
  EXPECT_NEAR(first->transform.localPosition.x, 10 - 32, 1e-3);
  EXPECT_NEAR(first->transform.localPosition.y, 20 - 32, 1e-3);
  EXPECT_EQ(first->transform.localPosition.z, 0);
  Frames(10);  // 1 s
  platform::Handle<platform::SceneObject> second(manager_->ShowTapEffectAt({30, 30}));
  ASSERT_TRUE(second);
  // The first copy is now 1.9 s old and the second 0.9 s.
  Frames(9);
  EXPECT_TRUE(first && second) << "two taps within 2 s: both copies alive";
  // At 2.1 s the first copy is past its life, while the second, at 1.1 s, must not go with it.
  Frames(2);
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
  Frames(10);
  EXPECT_FALSE(second);
  EXPECT_TRUE(manager_->EffectOnClick->GetComponent<TapSparkle>()) << "the template stays";
}

TEST_F(TapEffectTest, TheBurstShowsAroundTheTapAndThenFades) {
  ASSERT_TRUE(manager_->ShowTapEffectAt({32, 32}));
  auto lit = [&] {
    // With no render target set the frame goes to the window, which is where the pixels are read
    // from.
    platform::RenderTarget::SetActive(nullptr);
    platform::Graphics::RenderFrame();
    int w = 0, h = 0;
    const auto pixels = platform::ReadScreenPixels(*engine().window(), w, h);
    int n = 0;
    // Steps over RGBA pixels and leaves alpha out: a grey of 20, 20, 20 sums to 60 and is not
    // counted, 61 is.
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) n += pixels[i] + pixels[i + 1] + pixels[i + 2] > 60;
    return n;
  };
  Frames(2);
  EXPECT_GT(lit(), 20);
  // Ten frames after the tap, 1 s, is only half of the copy's life.
  Frames(8);
  EXPECT_EQ(lit(), 0) << "faded well before the copy goes";
}

}  // namespace
