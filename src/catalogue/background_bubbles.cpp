/*
 * Makes the drifting shapes once in Started and moves them in Update. Random values come from
 * Next, whose fixed start seed gives the same layout each run, so the order of its calls matters.
 * The children take their position from the Shape records at the first update with a positive
 * step.
 */
#include "catalogue/background_bubbles.h"

#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace tintora {

// The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
float BackgroundBubbles::Next() {
  seed_ = seed_ * 1664525u + 1013904223u;
  return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void BackgroundBubbles::Started() {
  auto* area = object().GetComponent<platform::RectTransform>();
  if (!area || shapes.empty()) return;
  const platform::Rect r = area->rect();
  for (int i = 0; i < count; ++i) {
    platform::SceneObject& child = object().AddChild("Shape" + std::to_string(i));
    auto& rect = child.AddComponent<platform::RectTransform>();
    auto& image = child.AddComponent<platform::Image>();
    image.raycastTarget = false;
    image.preserveAspect = true;
    image.sprite = shapes[static_cast<std::size_t>(i) % shapes.size()];
    if (!colors.empty()) image.color = colors[static_cast<std::size_t>(i) % colors.size()];
    const float size = sizeRange.x + (sizeRange.y - sizeRange.x) * Next();
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.sizeDelta = {size, size};
    Shape s;
    s.rect = &rect;
    // One shape per equal slice of the width: with 14 shapes over 1400 units, shape 3 lands
    // between 300 and 400.
    s.x = r.width * (static_cast<float>(i) + Next()) / static_cast<float>(count);
    s.y = r.height * Next();
    s.speed = speedRange.x + (speedRange.y - speedRange.x) * Next();
    s.phase = 6.2831853f * Next();
    shapes_.push_back(s);
  }
}

void BackgroundBubbles::Update() {
  auto* area = object().GetComponent<platform::RectTransform>();
  if (!area || shapes_.empty()) return;
  // Slow drifting: ambient motion, stepped at the engine's ambient rate
  // while nothing else moves.
  platform::Engine& engine = platform::Engine::Current();
  engine.RequestAmbientFrame();
  const float dt = engine.ambientDeltaTime();
  if (dt <= 0) return;
  time_ += dt;
  const platform::Rect r = area->rect();
  for (Shape& s : shapes_) {
    s.y += s.speed * dt;
    const float size = s.rect->sizeDelta.y;
    // Wraps a full size past the edge: with height 1000 and size 100, it leaves above 1100 and
    // returns at -100.
    if (s.y > r.height + size) s.y = -size;  // back in at the bottom
    s.rect->anchoredPosition = {s.x + sway * std::sin(time_ * 0.6f + s.phase), s.y};
  }
}

}  // namespace tintora
