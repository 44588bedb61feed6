/*
 * Turns values of a scene file into references, assets and failure reports, each tied to the JSON
 * place being read. Scope objects grow and shrink the shared path_, which Fail and Defer copy at
 * the moment they are called. SetCurrentObject has to come before a component's fields are read,
 * since Pin and Defer work on the object it set. References are parsed and queued here, while
 * assets pass the path checks before a prepared value or the kind's loader is used.
 */
#include "platform/scene/read_context.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/core/scene_object.h"
#include "platform/scene/asset_kinds.h"
#include "platform/scene/asset_pins.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/component_registry.h"

namespace platform {

const char* JsonTypeName(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::object: return "object";
    case nlohmann::json::value_t::array: return "array";
    case nlohmann::json::value_t::string: return "string";
    case nlohmann::json::value_t::boolean: return "bool";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "integer";
    case nlohmann::json::value_t::number_float: return "number";
    default: return "other";
  }
}

ReadContext::ReadContext(std::string file, const ComponentRegistry& registry, std::filesystem::path assetRoot,
                         const SceneLimits& limits)
    : file_(std::move(file)), registry_(registry), assetRoot_(std::move(assetRoot)), limits_(limits) {}

namespace {
// JSON pointer escaping of one key.
std::string Escape(std::string_view key) {
  std::string out;
  for (char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}
}  // namespace

// size_ takes the path length before the key is appended, and the destructor cuts back to it.
// Scopes therefore have to end in reverse order of their start, and SetPath must not be called
// while one is alive, or the cut lands in the wrong place.
ReadContext::Scope::Scope(ReadContext& ctx, std::string_view key) : ctx_(ctx), size_(ctx.path_.size()) {
  ctx.path_.push_back('/');
  ctx.path_ += Escape(key);
}
ReadContext::Scope::Scope(ReadContext& ctx, std::size_t index) : ctx_(ctx), size_(ctx.path_.size()) {
  ctx.path_.push_back('/');
  ctx.path_ += std::to_string(index);
}
ReadContext::Scope::~Scope() { ctx_.path_.resize(size_); }

void ReadContext::Fail(std::string reason) { FailAt(path_, std::move(reason)); }

void ReadContext::FailAt(std::string jsonPath, std::string reason) {
  // A template's components are read again for each of its copies: report
  // each fault once.
  std::string key = jsonPath + "\n" + reason;
  for (const std::string& k : reported_)
    if (k == key) return;
  reported_.push_back(std::move(key));
  // The note joins the text only after the key is stored, since it differs from copy to copy and
  // would make each repeat look new.
  if (!note_.empty()) reason += " (" + note_ + ")";
  // With a maxErrors of 25, failures 1 to 25 are stored, the 26th is replaced by the closing line,
  // and the size of 26 then drops the rest.
  if (errors_.size() == limits_.maxErrors) {
    errors_.push_back(SceneError{file_, "", "too many errors; stopped reporting"});
    return;
  }
  if (errors_.size() > limits_.maxErrors) return;
  errors_.push_back(SceneError{file_, std::move(jsonPath), std::move(reason)});
}

const EnumType* ReadContext::FindEnum(std::type_index type) const { return registry_.FindEnum(type); }
const RecordType* ReadContext::FindRecord(std::type_index type) const { return registry_.FindRecord(type); }
const ComponentType* ReadContext::FindComponent(std::string_view name) const { return registry_.FindComponent(name); }

// Both written forms end in the same last checks for an empty path and an unknown type. nullopt
// means a failure was recorded; a JSON null is a valid result with isNull set.
std::optional<ReferenceDesc> ReadContext::ReadReference(const nlohmann::json& j) {
  ReferenceDesc desc;
  if (j.is_null()) {
    desc.isNull = true;
    return desc;
  }
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s.size() < 2 || s[0] != '@') {
      Fail("a reference starts with \"@\" (\"@Path/To/Object\" or \"@Path:Type\"), got \"" + s + "\"");
      return std::nullopt;
    }
    // For "@A/B:Button" the colon is at 4, so the path is the 3 characters from 1, "A/B", and the
    // type is "Button". Object names cannot hold a colon, so the first one ends the path.
    const auto colon = s.find(':');
    desc.objectPath = s.substr(1, colon == std::string::npos ? std::string::npos : colon - 1);
    if (colon != std::string::npos) desc.componentType = s.substr(colon + 1);
  } else if (j.is_object()) {
    for (const auto& [key, value] : j.items()) {
      Scope scope(*this, key);
      if ((key != "object" && key != "component") || !value.is_string()) {
        Fail("a reference object has the string keys \"object\" and \"component\"");
        return std::nullopt;
      }
    }
    if (!j.contains("object")) {
      Fail("a reference object needs \"object\"");
      return std::nullopt;
    }
    desc.objectPath = j["object"].get<std::string>();
    if (!desc.objectPath.empty() && desc.objectPath[0] == '@') desc.objectPath.erase(0, 1);
    if (j.contains("component")) desc.componentType = j["component"].get<std::string>();
  } else {
    Fail(std::string("expected a reference (\"@Path\", \"@Path:Type\", {\"object\": ...} or null), got ") +
         JsonTypeName(j));
    return std::nullopt;
  }
  if (desc.objectPath.empty()) {
    Fail("a reference needs an object path");
    return std::nullopt;
  }
  if (!desc.componentType.empty() && !registry_.FindComponent(desc.componentType)) {
    Fail("reference names unknown component type \"" + desc.componentType + "\"");
    return std::nullopt;
  }
  return desc;
}

// Path, object and rewrites are copied because they change with the next component, while the
// reference waits until the objects exist.
void ReadContext::Defer(ReferenceDesc desc, Apply apply) {
  deferred_.push_back(Deferred{path_, std::move(desc), current_, rewrites_, std::move(apply)});
}

void ReadContext::SetCurrentObject(SceneObject* object, std::vector<std::pair<std::string, std::string>> rewrites) {
  current_ = object;
  rewrites_ = std::move(rewrites);
}

void ReadContext::Pin(std::shared_ptr<void> asset) {
  if (!current_) return Fail("an asset outside any object's component cannot be kept");
  AssetPins* pins = current_->GetComponent<AssetPins>();
  if (!pins) pins = &current_->AddComponent<AssetPins>();
  pins->Add(std::move(asset));
}

namespace {
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

std::optional<std::filesystem::path> ResolveAssetFile(const std::filesystem::path& assetRoot, const std::string& path,
                                                     const AssetKind& kind, std::string& why) {
  const std::filesystem::path rel(path);
  // Backslashes are refused because some platforms treat them as separators, and the leading slash
  // is tested by itself because Windows counts "/x" as relative, having no drive.
  bool inside = !path.empty() && rel.is_relative() && path.find('\\') == std::string::npos && path[0] != '/';
  for (const auto& part : rel)
    if (part == ".." || part == "." || part.empty()) inside = false;
  if (!inside) {
    why = "asset path \"" + path + "\" must be a plain relative path under assets/";
    return std::nullopt;
  }
  if (!kind.extensions.empty()) {
    const std::string ext = Lower(rel.extension().string());
    if (std::find(kind.extensions.begin(), kind.extensions.end(), ext) == kind.extensions.end()) {
      std::string list;
      for (const auto& e : kind.extensions) list += (list.empty() ? "" : ", ") + e;
      why = kind.name + " files are " + list + ", not \"" + path + "\"";
      return std::nullopt;
    }
  }
  const std::filesystem::path file = assetRoot / rel;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    why = "asset \"" + path + "\" not found under " + assetRoot.string();
    return std::nullopt;
  }
  // A link inside assets/ must not lead out of it.
  const auto root = std::filesystem::weakly_canonical(assetRoot, ec);
  const auto real = std::filesystem::weakly_canonical(file, ec);
  // Compares whole path parts, not characters: with a root of /data/assets, a file in
  // /data/assets2 differs at the last root part, so rootEnd stops short of the end.
  const auto [rootEnd, realIt] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
  if (ec || rootEnd != root.end()) {
    why = "asset \"" + path + "\" leads outside the asset folder";
    return std::nullopt;
  }
  return file;
}

std::optional<PreparedAsset> ReadContext::TakePrepared(const std::string& key) {
  if (!prepared_) return std::nullopt;
  return prepared_(key);
}

// Returns nullptr both for a JSON null, which records no failure, and for a failure, so the result
// alone does not tell them apart.
std::shared_ptr<void> ReadContext::ReadAsset(const nlohmann::json& j, std::type_index type) {
  const AssetKind* kind = AssetKinds::Find(type);
  if (!kind) {
    Fail("no asset kind is registered for " + ReadableTypeName(type));
    return nullptr;
  }
  if (j.is_null()) return nullptr;
  if (!j.is_string()) {
    Fail("expected a " + kind->name + " path under assets/, got " + JsonTypeName(j));
    return nullptr;
  }
  const std::string& path = j.get_ref<const std::string&>();
  // The kind is part of the key, so one path read as two kinds gives two assets. The source given
  // to SetPrepared must use the same form.
  const std::string key = kind->name + ":" + path;
  for (const auto& [k, asset] : assets_)
    if (k == key) return asset;
  std::string why;
  const std::optional<std::filesystem::path> file = ResolveAssetFile(assetRoot_, path, *kind, why);
  if (!file) {
    Fail(why);
    return nullptr;
  }
  std::string error;
  std::shared_ptr<void> asset;
  const AssetRequest request{path, *file};
  if (std::optional<PreparedAsset> ready = TakePrepared(key)) {
    // Decoded ahead on a worker thread: only the main-thread part is left.
    error = ready->error;
    // A null value means the preparation failed: finish is skipped and the copied error is
    // reported below.
    if (ready->value) asset = kind->finish(request, std::move(ready->value), error);
  } else {
    asset = kind->load(request, error);
  }
  if (!asset) {
    Fail("cannot load " + kind->name + " \"" + path + "\": " + (error.empty() ? "the loader refused it" : error));
    return nullptr;
  }
  // Only successes are cached. A later field naming a path that failed goes through the loader
  // again, because a prepared result is handed over once.
  assets_.emplace_back(key, asset);
  return asset;
}

}  // namespace platform
