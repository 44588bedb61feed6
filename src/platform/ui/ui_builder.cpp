/*
 * Builds canvas roots and rectangle children from plain descriptions, returning references through
 * which the caller can add further components and children.
 */
#include "platform/ui/ui_builder.h"

#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/rect_transform.h"

namespace platform {

Canvas& CreateCanvas(Scene& scene, std::string name, const CanvasDesc& desc) {
  SceneObject& o = scene.CreateObject(std::move(name));
  o.AddComponent<RectTransform>();
  // Both sides must be positive; the default {0, 0} adds no scaler, and match is then ignored.
  if (desc.referenceResolution.x > 0 && desc.referenceResolution.y > 0) {
    auto& s = o.AddComponent<CanvasScaler>();
    s.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    s.referenceResolution = desc.referenceResolution;
    s.matchWidthOrHeight = desc.match;
  }
  Canvas& c = o.AddComponent<Canvas>();
  c.sortOrder = desc.sortOrder;
  return c;
}

SceneObject& AddRectChild(SceneObject& parent, std::string name, const RectDesc& desc) {
  SceneObject& o = parent.AddChild(std::move(name));
  auto& rt = o.AddComponent<RectTransform>();
  // A default description gives centred anchors and pivot, with a size delta of 100 by 100.
  rt.anchorMin = desc.anchorMin;
  rt.anchorMax = desc.anchorMax;
  rt.pivot = desc.pivot;
  rt.anchoredPosition = desc.position;
  rt.sizeDelta = desc.size;
  return o;
}

}  // namespace platform
