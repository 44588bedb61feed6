// Short helpers for building a UI tree in code (tests, tools, generated
// content): a root canvas, and child objects with a layout rectangle set up
// from one description.
//
//   Canvas& canvas = CreateCanvas(scene, "Canvas", {.referenceResolution = {720, 1280}, .match = 1});
//   SceneObject& panel = AddRectChild(canvas.object(), "Panel", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {}});
//   Image& bg = panel.AddComponent<Image>();
#pragma once

#include <string>

#include "platform/core/math.h"

namespace platform {

class Canvas;
class Scene;
class SceneObject;

struct RectDesc {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position;       // anchored position
  Vec2 size{100, 100};  // size delta
};

struct CanvasDesc {
  int sortOrder = 0;
  // With a reference resolution, a CanvasScaler that scales with the screen
  // size, matching width (0) or height (1).
  Vec2 referenceResolution{0, 0};
  float match = 0;
};

// A new root object with a screen canvas (and a scaler when asked).
Canvas& CreateCanvas(Scene& scene, std::string name, const CanvasDesc& desc = {});
// A new child with a layout rectangle.
SceneObject& AddRectChild(SceneObject& parent, std::string name, const RectDesc& desc = {});

}  // namespace platform
