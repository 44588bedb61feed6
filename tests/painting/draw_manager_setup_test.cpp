// Setup of the paint surface: texture dimensions from the drawing area,
// the layers and masks sized to them, the paint quad under the drawing area
// (texel = (u * w, v * h)), the slider's handler; a look at a glitter fill.
#include <gtest/gtest.h>

#include <cstdlib>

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

}  // namespace
}  // namespace paint_test
