// Setup of the paint surface: texture dimensions from the drawing area,
// the layers and masks sized to them, the paint quad under the drawing area
// (texel = (u * w, v * h)), the slider's handler; a look at a glitter fill.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "paint_fixture.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/mesh_collider.h"
#include "platform/gfx/mesh_renderer.h"
#include "platform/gfx/render_target.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_builder.h"

namespace paint_test {
namespace {

using platform::Color32;

class DrawManagerSetupTest : public PaintTest {};

TEST_F(DrawManagerSetupTest, TheLayersTakeTheDrawingAreaSizeTruncated) {
  EXPECT_EQ(dm().surface().dimensions(), (tintora::TextureDimensions{kW, kH}));
  platform::RectTransform& area = *dm().CustomSize_;
  area.anchorMin = area.anchorMax = {0.5f, 0.5f};
  area.sizeDelta = {1079.6f, 1500.9f};
  dm().Setup();
  EXPECT_EQ(dm().surface().dimensions(), (tintora::TextureDimensions{1079, 1500}));
  for (const platform::TextureSource* t :
       std::initializer_list<const platform::TextureSource*>{dm().surface().paintLayer(), dm().surface().outlineLayer(),
                                                             dm().surface().regionMask()}) {
    EXPECT_EQ(t->width(), 1079);
    EXPECT_EQ(t->height(), 1500);
  }
  EXPECT_EQ(dm().ImageCamera->targetTexture, dm().surface().outlineLayer());
  // The paint quad shows the paint layer only once a picture is open in it.
  const auto* quad = dm().RenderMesh->GetComponent<platform::MeshRenderer>();
  ASSERT_NE(quad, nullptr);
  EXPECT_FALSE(quad->isActiveAndEnabled());
  dm().Play();
  EXPECT_TRUE(quad->isActiveAndEnabled());
}

TEST_F(DrawManagerSetupTest, TheQuadCoversTheDrawingAreaWithTexelsUnderThePointer) {
  EXPECT_EQ(dm().RenderMesh->GetComponents<platform::MeshCollider>().size(), 1u);
  dm().Setup();  // a second set-up adds no second collider
  EXPECT_EQ(dm().RenderMesh->GetComponents<platform::MeshCollider>().size(), 1u);
  const platform::Camera* cam = platform::Camera::main();
  struct Case {
    platform::Vec2 screen, texel;
  };
  for (const Case c : {Case{{0, 8}, {0, 0}}, Case{{64, 56}, {64, 48}}, Case{{16, 20}, {16, 12}}}) {
    const auto hit = platform::Physics::Raycast(cam->ScreenPointToRay(c.screen));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->textureCoord.x * kW, c.texel.x, 1e-3);
    EXPECT_NEAR(hit->textureCoord.y * kH, c.texel.y, 1e-3);
  }
  EXPECT_FALSE(platform::Physics::Raycast(cam->ScreenPointToRay({32, 4})));
  EXPECT_FALSE(platform::Physics::Raycast(cam->ScreenPointToRay({32, 60})));
}

TEST_F(DrawManagerSetupTest, TheSliderSetsTheBrushSizeTruncated) {
  platform::SceneObject& canvas = *scene().Find("Canvas");
  auto& slider = platform::AddRectChild(canvas, "Slider").AddComponent<platform::Slider>();
  slider.SetRange(1, 50);
  dm().BrushSlider = &slider;
  dm().Setup();
  slider.SetValue(7.9f);
  EXPECT_EQ(dm().BrushSize_(), 7);
}

// Not a check: the look of a glitter fill and a glitter stroke, written
// for a person to view.
TEST_F(DrawManagerSetupTest, GlitterOnThePicture) {
  dm().Fill();
  dm().GlitterMode(true);
  dm().SetColor({0.95f, 0.3f, 0.65f, 1});
  Down({20, 20});
  Up({20, 20});
  dm().Brush();
  dm().SetBrushSize(5);
  dm().SetColor({0.25f, 0.5f, 1, 1});
  Down({45, 5});
  Move({58, 18});
  Up({58, 18});
  const char* dir = std::getenv("TMPDIR");
  SavePaintLayer(std::string(dir ? dir : "/tmp") + "/tintora_paint_layer.png");
  EXPECT_GT(ChangedPixels(), 38 * 44 / 2);
}

// Opening a picture with its work begun ahead (over the frames of the fade),
// cut off after any step, gives what opening it at once gives: the outline
// copy, the blank page and the regions a fill finds under the darkness
// threshold in force when it opens. The two pictures take turns, so an
// outline copy kept from the picture before is read over each time.
TEST_F(DrawManagerSetupTest, APictureOpenedAheadIsThePictureOpenedAtOnce) {
  const std::vector<Color32> a = TestPicture();
  std::vector<Color32> b(a.size());  // mirrored: the wall and the grey edge on the other side
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      b[static_cast<std::size_t>(y * kW + x)] = a[static_cast<std::size_t>(y * kW + kW - 1 - x)];
  struct Opened {
    std::vector<Color32> outline, blank, filled;
  };
  // Opens `picture` with `steps` steps done ahead (-1: no PrepareOpen at
  // all), under `darkness` from the Play on, and fills at two texels.
  auto open = [&](const std::vector<Color32>& picture, int steps, float darkness) {
    picture_->SetPixels(picture);
    picture_->Apply();
    dm().Tollerance_ = 100;
    if (steps >= 0) dm().PrepareOpen();
    bool done = false;
    for (int i = 0; i < steps; ++i) {
      done = dm().PrepareOpenStep(picture_.get());
      Frames(1);
    }
    if (steps >= 5) EXPECT_TRUE(done) << steps << " steps";
    else EXPECT_FALSE(done) << steps << " steps";
    dm().Tollerance_ = darkness;
    dm().Play();
    Frames(4);
    Opened o;
    const auto outline = dm().surface().outlinePixels();
    o.outline.assign(outline.begin(), outline.end());
    o.blank = PaintPixels();
    dm().Fill();
    dm().SetColor({0.9f, 0.2f, 0.1f, 1});
    for (const platform::Vec2 at : {platform::Vec2{20, 20}, platform::Vec2{39, 30}, platform::Vec2{24, 30}}) {
      Down(at);
      Up(at);
    }
    o.filled = PaintPixels();
    return o;
  };
  for (const float darkness : {100.f, 200.f}) {
    const Opened refA = open(a, -1, darkness), refB = open(b, -1, darkness);
    ASSERT_EQ(refA.outline, a);
    ASSERT_EQ(refA.blank, a);
    ASSERT_NE(refA.filled, refB.filled);
    for (const int steps : {0, 1, 2, 3, 4, 5, 8})
      for (const bool mirrored : {false, true}) {
        const Opened got = open(mirrored ? b : a, steps, darkness);
        const Opened& want = mirrored ? refB : refA;
        EXPECT_EQ(got.outline, want.outline) << steps << " steps, darkness " << darkness;
        EXPECT_EQ(got.blank, want.blank) << steps << " steps, darkness " << darkness;
        EXPECT_EQ(got.filled, want.filled) << steps << " steps, darkness " << darkness;
      }
  }
}

}  // namespace
}  // namespace paint_test
