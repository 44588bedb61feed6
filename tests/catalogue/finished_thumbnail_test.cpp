// The catalogue thumbnail of a picture just finished, in the app's own Main
// scene on a headless window: after the finish it shows a copy made from
// the record just stored, at the thumbnail's size, as the next start would
// show it, not the full-size artwork it showed meanwhile.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/app_runtime.h"
#include "catalogue/game_manager.h"
#include "catalogue/set_image.h"
#include "painting/artwork_record.h"
#include "painting/draw_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/texture.h"
#include "platform/store/pixel_downscale.h"
#include "platform/store/preference_store.h"
#include "platform/ui/raw_image.h"
#include "support/app_pointer.h"
#include "support/temp_dir.h"

namespace {

using platform::Vec2;

constexpr double kFrameSeconds = 0.05;
constexpr int kClickFrames = 3;   // a tap to its click action (0.1 s)
constexpr int kFadeFrames = 46;   // a screen change behind the fade (2 s)
constexpr int kIntroFrames = 75;  // the splash until the menu (3.5 s)
const std::string kItem = "Canvas/GroupImagePanel/Scroll/Viewport/Content/Item0";

class FinishedThumbnailTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    // No advert loads, so no full-screen advert stands between the screens.
    app_ = tintora::AppRuntime::Create({.dataDir = dir_.path(),
                                        .width = 270,
                                        .height = 480,
                                        .headless = true,
                                        .fixedDt = kFrameSeconds,
                                        .testAds = "fail"},
                                       why);
    ASSERT_TRUE(app_) << why;
    engine_ = &app_->engine();
    store_ = app_->preferences();
    ASSERT_NE(store_, nullptr);
  }
  void TearDown() override { app_.reset(); }

  void Frames(int n) { engine_->Frames(n); }
  void Pointer(platform::PointerEvent::Kind kind, Vec2 at) { testing_support::Pointer(*engine_, kind, at); }
  void Tap(const std::string& path) { testing_support::TapObject(*engine_, path, kClickFrames); }
  tintora::SetImage& Item() {
    platform::SceneObject* item = engine_->scenes().active().Find(kItem);
    EXPECT_NE(item, nullptr);
    return *item->GetComponent<tintora::SetImage>();
  }
  // The pixels a texture shows, drawn into a target and read back.
  static std::vector<std::uint8_t> Shown(const platform::TextureSource& texture) {
    const int w = texture.width(), h = texture.height();
    auto target = platform::RenderTarget::Create({.width = w, .height = h});
    platform::Graphics::Blit(texture, target.get());
    auto back = platform::Texture::Create({.width = w, .height = h});
    platform::RenderTarget::SetActive(target.get());
    back->ReadPixels({0, 0, w, h}, 0, 0);
    platform::RenderTarget::SetActive(nullptr);
    return {back->bytes().begin(), back->bytes().end()};
  }

  testing_support::TempDir dir_;
  std::unique_ptr<tintora::AppRuntime> app_;
  platform::Engine* engine_ = nullptr;
  platform::PreferenceStore* store_ = nullptr;
};

TEST_F(FinishedThumbnailTest, AFinishRebuildsTheThumbnailFromTheStoredRecord) {
  ASSERT_TRUE(engine_->scenes().LoadScene("Main"));
  Frames(kIntroFrames);
  ASSERT_FALSE(app_->sceneFailure()) << *app_->sceneFailure();
  ASSERT_NE(tintora::GameManager::instance, nullptr);
  Tap("Canvas/MainPanel/Play");
  Frames(kFadeFrames);
  const platform::TextureSource* lineArt = Item().image->texture;
  ASSERT_NE(lineArt, nullptr);
  Tap(kItem);
  Frames(kFadeFrames);
  tintora::DrawManager& dm = *tintora::DrawManager::instance;
  ASSERT_TRUE(dm.Drawing()) << "picture 0 did not open";
  // A brush stroke across the picture (the paint screen opens on the brush).
  using K = platform::PointerEvent::Kind;
  Pointer(K::Down, {60, 200});
  Pointer(K::Move, {120, 220});
  Pointer(K::Move, {180, 240});
  Pointer(K::Up, {180, 240});
  Frames(5);
  Tap("Canvas/PaintPanel/TopBar/Finish");
  ASSERT_TRUE(store_->FindString("image_0")) << "the finish stored no record";
  Tap("Canvas/SharePanel/Card/Close");
  Tap("Canvas/PaintPanel/TopBar/Home");
  Frames(kFadeFrames);

  const platform::TextureSource* shown = Item().image->texture;
  ASSERT_NE(shown, nullptr);
  ASSERT_NE(dm.ShareTexture(), nullptr);
  EXPECT_NE(shown, lineArt) << "the thumbnail still shows the line art";
  EXPECT_NE(shown, dm.ShareTexture()) << "the thumbnail shows the full-size artwork, not a copy of its own";
  EXPECT_LT(shown->width(), dm.ShareTexture()->width());
  // What the next start shows: the stored record filtered to the thumbnail's size.
  const auto record = tintora::DecodeArtworkRecord(*store_->FindString("image_0"));
  ASSERT_TRUE(record);
  EXPECT_EQ(Shown(*shown), platform::DownscaleImage(*record, shown->width(), shown->height()).rgba);
}

}  // namespace
