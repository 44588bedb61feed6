// A paint screen built in code on a headless 64x64 window: a screen canvas
// whose drawing area is the full width and 48 units high (so the paint
// layers are 64x48 and the paint quad covers screen rows 8..55), a button
// over the top of the left region, the top bar and the undo button; a
// picture camera that renders a camera canvas showing the test picture into
// the outline layer; the main camera and the paint quad; the sound manager
// with real clips; the main flow's selection; a preference store in a
// temporary folder.
//
// The test picture (64x48, white, black outlines 2 px thick):
//   a frame around the edge, a wall at columns 40..41, and on the right a
//   wall at rows 22..23, giving three regions: Left (2..39 x 2..45),
//   RightLow (42..61 x 2..21) and RightHigh (42..61 x 24..45). Column 39 of
//   Left is the anti-aliased light grey edge of the wall (170, fillable).
// Texel (x, y) is under screen point (x, y + 8).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "catalogue/records/selection.h"
#include "platform/audio/audio_clip.h"
#include "platform/ui/raw_image.h"
#include "painting/draw_manager.h"
#include "platform/core/math.h"
#include "platform/gfx/material.h"
#include "platform/gfx/texture.h"
#include "platform/store/preference_store.h"
#include "support/draw_manager_access.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace platform {
class RectTransform;
}


namespace paint_test {

inline constexpr int kW = 64, kH = 48;
inline constexpr int kScreenOffsetY = 8;  // texel row 0 is screen row 8
inline constexpr std::uint8_t kEdgeGrey = 170;

struct Box {
  int x0, y0, x1, y1;  // inclusive
  bool Contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};
inline constexpr Box kLeft{2, 2, 39, 45}, kRightLow{42, 2, 61, 21}, kRightHigh{42, 24, 61, 45};
// The button, in texels (screen rows 44..53).
inline constexpr Box kButton{24, 36, 37, 45};

// The test picture, bottom row first.
std::vector<platform::Color32> TestPicture();

class PaintTest : public testing_support::GlEngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  tintora::DrawManager& dm() { return *dm_; }

  // Pointer events at a texel position, each followed by one frame.
  void Down(platform::Vec2 texel);
  void Move(platform::Vec2 texel);
  void Up(platform::Vec2 texel);
  // The same at a screen position.
  void DownAtScreen(platform::Vec2 screen);

  // The paint layer's pixels, bottom row first.
  std::vector<platform::Color32> PaintPixels();
  // Pixels of the paint layer that differ from the picture, as a count.
  int ChangedPixels();
  // Writes the paint layer as a PNG (for looking at it).
  void SavePaintLayer(const std::string& file);

  // Clip names of the one-shot and chime players started so far.
  const std::vector<std::string>& sounds();
  void ClearSounds() {
    sounds();
    sounds_.clear();
  }

  // Anchored y of the top bar.
  float TopBarY() const;
  // The undo button material's "_EffectAmount".
  float UndoGrey() const;

  // Brush tool with plain colour `c`, radius `rad`.
  void PlainBrush(platform::Color c, int rad);

  std::unique_ptr<platform::PreferenceStore> store_;
  std::unique_ptr<platform::Texture> picture_;
  std::shared_ptr<platform::Material> stroke_, final_, quadMaterial_, grey_;
  std::vector<std::unique_ptr<platform::AudioClip>> clips_;
  platform::RectTransform* topBar_ = nullptr;
  platform::SceneObject* panel_ = nullptr;
  tintora::Selection* game_ = nullptr;

 private:
  testing_support::TempDir dir_;
  tintora::DrawManager* dm_ = nullptr;
  std::vector<std::string> sounds_;
  std::vector<platform::ObjectId> seen_;
};

}  // namespace paint_test
