#include "app/object_locator.h"

#include "catalogue/grown_up_gate.h"
#include "platform/core/scene.h"

#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_raycast.h"

namespace tintora {

namespace {

platform::SceneObject* FindShown(platform::SceneManager& scenes, const std::string& path) {
  // A hidden match in the active scene doesn't end the search: the persistent scene is tried next.
  for (platform::Scene* scene : {&scenes.active(), &scenes.persistent()}) {
    platform::SceneObject* o = scene->Find(path);
    if (o && o->activeInHierarchy() && o->GetComponent<platform::RectTransform>()) return o;
  }
  return nullptr;
}

// An object counts as its own ancestor.
bool IsAncestorOf(const platform::SceneObject* a, const platform::SceneObject* b) {
  for (; b; b = b->parent())
    if (a == b) return true;
  return false;
}

// The canvas that draws `o`: the outermost one above it.
const platform::Canvas* RootCanvasOf(const platform::SceneObject& o) {
  const platform::Canvas* root = nullptr;
  for (const platform::SceneObject* p = &o; p; p = p->parent())
    if (const platform::Canvas* c = p->GetComponent<platform::Canvas>()) root = c;
  return root;
}

}  // namespace

std::optional<platform::Vec2> LocateObject(platform::SceneManager& scenes, const std::string& path) {
  if (platform::SceneObject* o = FindShown(scenes, path))
    return o->GetComponent<platform::RectTransform>()->ScreenRect().center();
  return std::nullopt;
}

std::optional<platform::Rect> ObjectOnScreen(platform::SceneManager& scenes, const std::string& path) {
  platform::SceneObject* o = FindShown(scenes, path);
  if (!o) return std::nullopt;
  const platform::Vec2i screen = platform::Canvas::ScreenSize();
  const platform::Rect rect = platform::Intersect(o->GetComponent<platform::RectTransform>()->ScreenRect(),
                                                  {0, 0, static_cast<float>(screen.x), static_cast<float>(screen.y)});
  if (rect.width <= 0 || rect.height <= 0) return std::nullopt;
  const std::vector<platform::RaycastResult> hits = platform::RaycastAll(rect.center());
  // The top element at its centre is the object itself, a part of it, or
  // the panel it sits on; anything else covers it, unless it is on a canvas
  // drawn under the object's (an object that lets taps through, a toast,
  // shows over what catches them).
  if (!hits.empty() && hits.front().object && !IsAncestorOf(o, hits.front().object) &&
      !IsAncestorOf(hits.front().object, o)) {
    const platform::Canvas* own = RootCanvasOf(*o);
    const platform::Canvas* top = hits.front().canvas;
    if (!own || !top || top == own || own->sortOrder <= top->sortOrder) return std::nullopt;
  }
  return rect;
}

std::optional<std::string> ShownGateAnswer(platform::SceneManager& scenes) {
  for (platform::Scene* scene : {&scenes.active(), &scenes.persistent()})
    for (std::size_t i = 0; i < scene->rootCount(); ++i)
      for (GrownUpGate* gate : scene->root(i)->GetComponentsInChildren<GrownUpGate>())
        if (platform::SceneObject* answer = gate->RightAnswerButton()) return answer->Path();
  return std::nullopt;
}

}  // namespace tintora
