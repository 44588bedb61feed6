// Internal to the loader: the tree of objects a scene file describes, read
// and checked before anything is built, with in-file copies expanded.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/scene/read_context.h"

namespace platform::scene_detail {

struct ObjectDesc {
  std::string jsonPath;
  ObjectDesc* parent = nullptr;
  std::string name;
  bool active = true;
  bool isTemplate = false;
  int layer = 0;
  Transform transform;
  const nlohmann::json* components = nullptr;
  std::string componentsPath;
  std::vector<std::unique_ptr<ObjectDesc>> children;

  // An in-file copy, before expansion.
  bool isCopy = false;
  ReferenceDesc copyOf;
  bool hasLayer = false, hasTransform = false;
  enum class State { Pending, InProgress, Done } state = State::Done;

  // Absolute paths inside a copied template and the copy they map to,
  // innermost copy first; "" note when not part of a copy.
  std::vector<std::pair<std::string, std::string>> rewrites;
  std::string note;

  SceneObject* built = nullptr;

  std::string Path() const { return parent ? parent->Path() + "/" + name : name; }
};

struct SceneDesc {
  std::vector<std::unique_ptr<ObjectDesc>> roots;
  std::size_t count = 0;
};

// Reads the "objects" of a parsed file; failures go to the context.
SceneDesc ReadSceneDesc(const nlohmann::json& doc, ReadContext& ctx);
// Expands every in-file copy; reports copy cycles and ambiguous or missing targets.
void ExpandCopies(SceneDesc& desc, ReadContext& ctx);

// Applies the copy rewrites to an absolute path.
std::string Rewrite(std::string path, const std::vector<std::pair<std::string, std::string>>& rewrites);

}  // namespace platform::scene_detail
