/*
 * Copies a scene object with its components and children, under a given parent or at the top of
 * the original's scene. It works in two passes: CopyTree builds the objects and components and
 * records each original with its copy, then the registered fields are copied using that finished
 * map. References inside the subtree thus point to the copies, whatever their order, and those
 * leading outside stay as they are.
 */
#include "platform/scene/instantiate.h"

#include <typeindex>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/scene/asset_pins.h"

namespace platform {
namespace {

struct Pair {
  const Component* original;
  Component* copy;
  const ComponentType* type;
};

// Checks that every component below `o` can be copied; names the first that cannot.
bool CheckRegistered(const SceneObject& o, const ComponentRegistry& registry, std::string& why) {
  for (Component* c : o.GetComponents<Component>())
    if (!dynamic_cast<AssetPins*>(c) && !registry.FindComponent(std::type_index(typeid(*c)))) {
      why = "component " + ReadableTypeName(typeid(*c)) + " on \"" + o.Path() +
            "\" has no registered type, so it cannot be copied; register it with its fields";
      return false;
    }
  for (std::size_t i = 0; i < o.childCount(); ++i)
    if (!o.child(i)->destroying() && !CheckRegistered(*o.child(i), registry, why)) return false;
  return true;
}

void CopyTree(const SceneObject& from, SceneObject& to, const SceneObject& copyRoot, const ComponentRegistry& registry,
              CloneMap& map, std::vector<Pair>& pairs) {
  map[&from] = &to;
  to.transform = from.transform;
  to.layer = from.layer;
  for (Component* c : from.GetComponents<Component>()) {
    // The copy names the same assets, so it keeps them too.
    if (const auto* pins = dynamic_cast<const AssetPins*>(c)) {
      AssetPins& kept = to.AddComponent<AssetPins>();
      for (const auto& asset : pins->assets()) kept.Add(asset);
      continue;
    }
    const ComponentType* type = registry.FindComponent(std::type_index(typeid(*c)));
    Component& copy = type->create(to);
    copy.SetEnabled(c->enabled());
    map[c] = &copy;
    pairs.push_back({c, &copy, type});
  }
  for (std::size_t i = 0; i < from.childCount(); ++i) {
    // With a parent inside the original, the new root is itself among these children, and
    // following it would copy the copy without end.
    const SceneObject& child = *from.child(i);
    // A copy made inside its own original is not part of what is copied.
    if (child.destroying() || &child == &copyRoot) continue;
    SceneObject& made = to.AddChild(child.name());
    made.SetActive(child.activeSelf());
    CopyTree(child, made, copyRoot, registry, map, pairs);
  }
}

}  // namespace

SceneObject* Instantiate(const SceneObject& original, SceneObject* parent, const ComponentRegistry& registry) {
  std::string why;
  if (!CheckRegistered(original, registry, why)) {
    log::Error("scene.copy_unregistered", "cannot copy \"" + original.Path() + "\": " + why);
    return nullptr;
  }
  // The parent's scene comes first, so an original that has no scene can still be copied under a
  // parent that has one.
  Scene* scene = parent ? parent->scene() : original.scene();
  if (!scene) {
    log::Error("scene.copy_no_scene", "cannot copy \"" + original.Path() + "\": it belongs to no scene");
    return nullptr;
  }
  SceneObject& root = parent ? parent->AddChild(original.name()) : scene->CreateObject(original.name());
  // Hidden while it is built, so the hooks run only once every field is set.
  root.SetActive(false);
  CloneMap map;
  std::vector<Pair> pairs;
  CopyTree(original, root, root, registry, map, pairs);
  for (const Pair& p : pairs) {
    const void* src = p.type->self(const_cast<Component&>(*p.original));
    void* dst = p.type->self(*p.copy);
    for (const FieldInfo& f : p.type->fields) f.copy(src, dst, map);
  }
  // The new root ends up active even if the original was not, while its descendants keep their own
  // flags.
  root.SetActive(true);
  return &root;
}

SceneObject* Instantiate(const SceneObject& original, SceneObject* parent) {
  return Instantiate(original, parent, ComponentRegistry::Default());
}

}  // namespace platform
