/*
 * Computes the camera gestures' steps without keeping state; only StepPanAxis writes back, into
 * the caller's drag.
 */
#include "painting/camera_limits.h"

#include <cmath>

namespace tintora {

PanRange PanLimits(float initialSize, float targetSize, float aspect) {
  const float d = std::fabs(initialSize - targetSize);
  return {{-d * aspect, d * aspect}, {-d, d}};
}

float SmoothingFactor(float rate, float seconds) { return platform::Clamp01(rate * seconds); }

PanAxisStep StepPanAxis(float camera, DragAxis& drag, platform::Vec2 range, float t) {
  const float moved = drag.current - drag.first;
  PanAxisStep step;
  // With the camera at 0 and the pointer going from 1 to 3, offset is 1 and moved is 2, so the
  // target is 1 - (1 + 2) = -2.
  step.mirror = drag.first - (drag.offset + moved);
  step.position = platform::Clamp(camera + (step.mirror - camera) * t, range.x, range.y);
  if (step.position == range.x || step.position == range.y) {
    // From here the target equals the bound until the pointer moves again.
    drag.first = drag.current;
    drag.offset = drag.current - step.position;
  }
  return step;
}

float PinchSizeChange(float before, float after, float factor) { return (before - after) * factor; }

}  // namespace tintora
