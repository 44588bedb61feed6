// The UI hit test and the canvas walk that drawing shares with it.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/math.h"

namespace platform {

class Canvas;
class Graphic;
class SceneObject;

struct RaycastResult {
  SceneObject* object = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
};

// Every live element that catches rays under a screen point, top-most first:
// later canvases (higher sortOrder) before earlier ones, and inside a canvas
// the reverse of the drawing order. Elements clipped away by a RectMask2D
// above them are not hit there.
std::vector<RaycastResult> RaycastAll(Vec2 screenPoint);

// Visits the live graphics of a canvas in drawing order with the clipping
// rectangle in target pixels that applies to each (`clipped` false: none).
void WalkCanvasGraphics(Canvas& canvas, const std::function<void(Graphic&, const Rect& clip, bool clipped)>& visit);

// The overlap of two rectangles (zero size when they do not overlap).
Rect Intersect(const Rect& a, const Rect& b);

}  // namespace platform
