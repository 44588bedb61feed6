// The plain arithmetic of the paint camera's gestures, kept apart from the
// components so that it is tested without an engine:
//   PanLimits        how far the camera may move at a zoom
//   SmoothingFactor  the share of the remaining way a smoothed value covers
//   StepPanAxis      one axis of the pan's late step: smooth towards the
//                    drag's target, clamp, and re-anchor the drag at a limit
//   PinchSizeChange  how much a change of finger distance changes the size
// Sizes and positions are world units of the paint camera; distances of
// fingers are screen pixels.
#pragma once

#include "platform/core/math.h"

namespace tintora {

// Allowed camera x and y, each as (min, max).
struct PanRange {
  platform::Vec2 x;
  platform::Vec2 y;
};

// The picture fills the view at `initialSize`; at a smaller size the view
// may move by the difference (times the aspect sideways) before its edge
// passes the picture's. At the starting size both ranges are empty.
PanRange PanLimits(float initialSize, float targetSize, float aspect);

// rate × seconds, limited to 0..1.
float SmoothingFactor(float rate, float seconds);

// One axis of a drag: where the pointer was when the drag began (or was
// last re-anchored), where it is now, and pointer minus camera at that
// begin. The camera's target is the begin position moved opposite to the
// pointer, so the picture follows the finger.
struct DragAxis {
  float first = 0;
  float current = 0;
  float offset = 0;
};

struct PanAxisStep {
  float mirror = 0;    // the unsmoothed target
  float position = 0;  // the new, clamped camera coordinate
};

// Moves `camera` by t of the way to the drag's target and clamps it into
// `range`. On a bound the drag is re-anchored there, so a finger that
// pushed past the edge moves the picture back as soon as it reverses.
PanAxisStep StepPanAxis(float camera, DragAxis& drag, platform::Vec2 range, float t);

// The change of the target size when the fingers' distance goes from
// `before` to `after` pixels: spreading them (zooming in) lowers it.
float PinchSizeChange(float before, float after, float factor);

}  // namespace tintora
