#include "app/object_locator.h"

#include "platform/ui/rect_transform.h"

namespace tintora {

std::optional<platform::Vec2> LocateObject(platform::SceneManager& scenes, const std::string& path) {
  for (platform::Scene* scene : {&scenes.active(), &scenes.persistent()}) {
    platform::SceneObject* o = scene->Find(path);
    if (!o || !o->activeInHierarchy()) continue;
    if (const auto* rect = o->GetComponent<platform::RectTransform>()) return rect->ScreenRect().center();
  }
  return std::nullopt;
}

}  // namespace tintora
