// Scales a root canvas with the size of its target, so that a layout made
// for a reference resolution fits every screen. With ScaleWithScreenSize the
// factor blends the width and height ratios in log space: `match` 0 follows
// the width, 1 the height, 0.5 their geometric mean.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1;  // ConstantPixelSize
  Vec2 referenceResolution{800, 600};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;  // 0..1

  // Target pixels per canvas unit for a target of this size.
  float ScaleFactorFor(Vec2 targetPixels) const;
};

// The factor for a reference resolution and a target size (see above).
float ScaleWithScreenSize(Vec2 reference, Vec2 target, CanvasScaler::ScreenMatchMode mode, float match);

}  // namespace platform
