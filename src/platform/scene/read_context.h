// The state the field readers share while one scene file is read: where in
// the JSON they are (for messages), the registered types, references waiting
// for the whole file to be built, and the assets loaded so far.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/scene/reference_desc.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_types.h"

namespace platform {

class ComponentRegistry;
struct AssetKind;

// An asset read and decoded ahead of the scene build (on a worker thread):
// the kind's prepared value, or why it failed.
struct PreparedAsset {
  std::shared_ptr<void> value;
  std::string error;
};

// The file an asset path names under the asset folder, after the checks
// every scene asset passes: a plain relative path (no "..", no absolute
// path), an extension of the kind, an existing file, no link leading out of
// the folder. nullopt with the reason otherwise.
std::optional<std::filesystem::path> ResolveAssetFile(const std::filesystem::path& assetRoot, const std::string& path,
                                                     const AssetKind& kind, std::string& why);

// Hard limits on what a scene file may hold.
struct SceneLimits {
  std::size_t maxFileBytes = 16u << 20;
  int maxJsonDepth = 64;
  int maxObjectDepth = 32;
  std::size_t maxObjects = 20000;  // after in-file copies are expanded
  std::size_t maxListLength = 100000;
  std::size_t maxStringBytes = 1u << 16;
  std::size_t maxErrors = 25;
};

class ReadContext {
 public:
  // Resolves a deferred reference once every object exists. Gets the object
  // and, when the reference names one, the component; returns an empty
  // string on success or the reason it does not fit.
  using Apply = std::function<std::string(SceneObject* object, Component* component)>;

  struct Deferred {
    std::string jsonPath;
    ReferenceDesc desc;
    SceneObject* from = nullptr;  // the object holding the field, for relative paths
    std::vector<std::pair<std::string, std::string>> rewrites;  // template path -> copy path
    Apply apply;
  };

  ReadContext(std::string file, const ComponentRegistry& registry, std::filesystem::path assetRoot,
              const SceneLimits& limits);

  // [SECTION] position and failures
  // Enters a key or an index for as long as the scope lives.
  class Scope {
   public:
    Scope(ReadContext& ctx, std::string_view key);
    Scope(ReadContext& ctx, std::size_t index);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ReadContext& ctx_;
    std::size_t size_;
  };
  const std::string& path() const { return path_; }
  // Replaces the current path (the loader sets it per object and component).
  void SetPath(std::string path) { path_ = std::move(path); }
  // Records a failure at the current path.
  void Fail(std::string reason);
  void FailAt(std::string jsonPath, std::string reason);
  std::vector<SceneError>& errors() { return errors_; }
  const std::string& file() const { return file_; }
  const SceneLimits& limits() const { return limits_; }
  // A note added to every failure, e.g. which in-file copy is being read.
  void SetNote(std::string note) { note_ = std::move(note); }

  // [SECTION] types
  const ComponentRegistry& registry() const { return registry_; }
  const EnumType* FindEnum(std::type_index type) const;
  const RecordType* FindRecord(std::type_index type) const;
  const ComponentType* FindComponent(std::string_view name) const;

  // [SECTION] references
  // Parses a reference; fails and returns nullopt when it is malformed.
  std::optional<ReferenceDesc> ReadReference(const nlohmann::json& j);
  // Resolves the reference after the whole file is built.
  void Defer(ReferenceDesc desc, Apply apply);
  void SetCurrentObject(SceneObject* object, std::vector<std::pair<std::string, std::string>> rewrites);
  std::vector<Deferred>& deferred() { return deferred_; }

  // [SECTION] assets
  // Loads the asset named by a string path under the asset folder through
  // the loader registered for `type`; the same path gives the same asset
  // within one file. Fails and returns nullptr when it cannot.
  std::shared_ptr<void> ReadAsset(const nlohmann::json& j, std::type_index type);
  // Keeps an asset alive for as long as the object being read (through its
  // AssetPins), for fields that point at it without owning it.
  void Pin(std::shared_ptr<void> asset);
  // Hands over the asset prepared ahead under "kind name:path" (waiting for
  // it if it is still being prepared), once; nullopt for one not prepared.
  using PreparedSource = std::function<std::optional<PreparedAsset>(const std::string& key)>;
  // Where ReadAsset takes assets prepared ahead, finishing one of those
  // instead of loading its file.
  void SetPrepared(PreparedSource prepared) { prepared_ = std::move(prepared); }
  const std::filesystem::path& assetRoot() const { return assetRoot_; }

 private:
  std::optional<PreparedAsset> TakePrepared(const std::string& key);

  std::string file_;
  const ComponentRegistry& registry_;
  std::filesystem::path assetRoot_;
  SceneLimits limits_;
  std::string path_;
  std::string note_;
  std::vector<SceneError> errors_;
  std::vector<std::string> reported_;
  std::vector<Deferred> deferred_;
  SceneObject* current_ = nullptr;
  std::vector<std::pair<std::string, std::string>> rewrites_;
  std::vector<std::pair<std::string, std::shared_ptr<void>>> assets_;  // "kind:path" -> asset
  PreparedSource prepared_;
};

// "string", "number", "array", ... for messages.
const char* JsonTypeName(const nlohmann::json& j);

}  // namespace platform
