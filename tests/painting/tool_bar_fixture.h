// The paint screen of PaintTest with its tool bar built in code: the
// palette strip (a scroll view along the bottom 8 rows of the window whose
// viewport holds the five palette containers, each a one-row grid of 6x6
// cells 1 unit apart with 1 unit of margin), the colour, pattern and sticker
// swatch templates, five colours, three stickers and two patterns (tiny
// textures of distinct colours) in the image manager, the brush slider
// (1..60, at 17.9) with the brush-size panel (20 units wide), the five tool
// buttons (animated buttons with recording animators, pattern and sticker
// greyable), the glitter / plain switches in a group, the swatch material
// and an event system, so swatch clicks come from real pointer events.
//
// After SetUp the panel has been hidden and shown again: brush tool,
// glitter paint, the first brush swatch selected, every slide ended and the
// sounds cleared.
#pragma once

#include <memory>
#include <vector>

#include "catalogue/records/image_manager.h"
#include "paint_fixture.h"

namespace platform {
class Animator;
class GridLayoutGroup;
class RectTransform;
class ScrollRect;
class Slider;
class Toggle;
}  // namespace platform

namespace tintora {
class SelectColor;
class SelectPattern;
class SelectSticker;
}  // namespace tintora

namespace paint_test {

// The palette colours the fixture configures.
std::vector<platform::Color> TestColours();

class ToolBarTest : public PaintTest {
 protected:
  void SetUp() override;

  // Frames enough for any slide (0.3 s) to end.
  void Settle() { Frames(5); }
  // The brush-size panel's anchored x; 0 is in, kPanelWidth out.
  float PanelX() const;
  static constexpr float kPanelWidth = 20;

  // The palette on show (the scroll view's content object), or nullptr.
  platform::SceneObject* Content() const;
  // Child i of a palette container.
  platform::SceneObject& Swatch(platform::SceneObject* palette, std::size_t i) const;
  platform::RectTransform& RectOf(platform::SceneObject& swatch) const;
  // The anchored y of every swatch of a palette, in child order.
  std::vector<float> Heights(platform::SceneObject* palette) const;
  // Which swatches of a palette are Selected, in child order.
  std::vector<bool> SelectedFlags(platform::SceneObject* palette) const;
  // A primary-button click (down, up) at the centre of a swatch, a frame each.
  void ClickOn(platform::SceneObject& swatch);

  float PlayModeParam() const;
  float IsGlitterParam() const;
  const platform::TextureSource* BrushTex() const;
  const platform::TextureSource* PatterneTex() const;

  platform::Animator& AnimatorOf(platform::SceneObject* button) const;
  // Resets every trigger of the five tool buttons' animators.
  void ResetTriggers();

  // How many stickers and patterns the image manager gets (set before SetUp).
  int stickerCount_ = 3;
  int patternCount_ = 2;

  std::shared_ptr<platform::Material> swatchMaterial_;
  std::vector<std::unique_ptr<platform::Texture>> stickerTex_, patternTex_;
  tintora::ImageManager* images_ = nullptr;
  platform::ScrollRect* strip_ = nullptr;
  platform::Slider* slider_ = nullptr;
  platform::RectTransform* panelRect_ = nullptr;
  platform::Toggle* glitter_ = nullptr;
  platform::Toggle* colors_ = nullptr;
};

}  // namespace paint_test
