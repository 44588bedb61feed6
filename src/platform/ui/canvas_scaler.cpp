/*
 * Computes how many target pixels one canvas unit covers, either as a constant or from the ratio
 * of target to reference size.
 */
#include "platform/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace platform {

float ScaleWithScreenSize(Vec2 reference, Vec2 target, CanvasScaler::ScreenMatchMode mode, float match) {
  if (reference.x <= 0 || reference.y <= 0 || target.x <= 0 || target.y <= 0) return 1;
  const float rx = target.x / reference.x, ry = target.y / reference.y;
  switch (mode) {
    // The smaller ratio keeps the canvas at least as large as the reference on both axes; the
    // larger one below keeps it at most that large.
    case CanvasScaler::ScreenMatchMode::Expand: return std::min(rx, ry);
    case CanvasScaler::ScreenMatchMode::Shrink: return std::max(rx, ry);
    case CanvasScaler::ScreenMatchMode::MatchWidthOrHeight: break;
  }
  const float t = Clamp01(match);
  // For ratios 2 and 1 and a match of 0.5, the logs 1 and 0 blend to 0.5, giving 2^0.5, about
  // 1.41. The size check above keeps log2 away from zero and negative ratios.
  return std::exp2(Lerp(std::log2(rx), std::log2(ry), t));
}

float CanvasScaler::ScaleFactorFor(Vec2 targetPixels) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
  return ScaleWithScreenSize(referenceResolution, targetPixels, screenMatchMode, matchWidthOrHeight);
}

}  // namespace platform
