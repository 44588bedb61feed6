#include "platform/scene/scene_loader.h"

#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "platform/core/lifecycle.h"
#include "platform/scene/path_resolver.h"
#include "platform/scene/scene_desc.h"

namespace platform {

using nlohmann::json;
using scene_detail::ObjectDesc;

std::filesystem::path DefaultAssetRoot() { return TINTORA_ASSET_DIR; }

std::string SceneError::Message() const {
  return file + ": " + (jsonPath.empty() ? "" : jsonPath + ": ") + reason;
}

std::string SceneLoadResult::Message() const {
  std::string out;
  for (const SceneError& e : errors) {
    if (!out.empty()) out.push_back('\n');
    out += e.Message();
  }
  return out;
}

namespace {

struct TooDeep {};
struct DuplicateKey {
  std::string key;
};

// Parses with a depth limit and refuses duplicate keys, which would
// otherwise silently keep the last value.
bool Parse(std::string_view text, json& doc, ReadContext& ctx) {
  std::vector<std::set<std::string>> keys;
  const int maxDepth = ctx.limits().maxJsonDepth;
  try {
    doc = json::parse(text, [&](int depth, json::parse_event_t event, json& parsed) {
      if (depth > maxDepth) throw TooDeep{};
      if (event == json::parse_event_t::object_start) keys.emplace_back();
      else if (event == json::parse_event_t::object_end && !keys.empty()) keys.pop_back();
      else if (event == json::parse_event_t::key && !keys.empty() && !keys.back().insert(parsed.get<std::string>()).second)
        throw DuplicateKey{parsed.get<std::string>()};
      return true;
    });
    return true;
  } catch (const json::exception& e) {
    // parse_error, and out_of_range for a number too large for any type ("1e999").
    std::string what = e.what();
    if (const auto at = what.find("] "); at != std::string::npos) what.erase(0, at + 2);
    ctx.FailAt("", "malformed JSON: " + what);
  } catch (const TooDeep&) {
    ctx.FailAt("", "JSON nested deeper than " + std::to_string(maxDepth) + " levels");
  } catch (const DuplicateKey& d) {
    ctx.FailAt("", "malformed JSON: duplicate key \"" + d.key + "\"");
  }
  return false;
}

std::vector<SceneObject*> Children(SceneObject* o) {
  std::vector<SceneObject*> out;
  for (std::size_t i = 0; i < o->childCount(); ++i) out.push_back(o->child(i));
  return out;
}

class Builder {
 public:
  Builder(Scene& scene, ReadContext& ctx) : scene_(scene), ctx_(ctx) {}

  void Objects(std::vector<std::unique_ptr<ObjectDesc>>& nodes, SceneObject* parent) {
    for (auto& n : nodes) {
      SceneObject& o = parent ? parent->AddChild(n->name) : scene_.CreateObject(n->name);
      // Roots stay hidden until every value is set, so no hook sees a half-read component.
      if (!parent) {
        o.SetActive(false);
        roots_.push_back(&o);
        rootActive_.push_back(n->active && !n->isTemplate);
      } else {
        o.SetActive(n->active && !n->isTemplate);
      }
      o.transform = n->transform;
      o.layer = n->layer;
      n->built = &o;
      Objects(n->children, &o);
    }
  }

  void Components(const std::vector<std::unique_ptr<ObjectDesc>>& nodes) {
    for (const auto& n : nodes) {
      if (n->components) {
        ctx_.SetCurrentObject(n->built, n->rewrites);
        ctx_.SetNote(n->note);
        for (std::size_t i = 0; i < n->components->size(); ++i) {
          ctx_.SetPath(n->componentsPath + "/" + std::to_string(i));
          Component((*n->components)[i], *n->built);
        }
        ctx_.SetNote({});
      }
      Components(n->children);
    }
  }

  void Component(const json& j, SceneObject& object) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
      return ctx_.Fail("a component is an object with a string \"type\"");
    const std::string& typeName = j["type"].get_ref<const std::string&>();
    const ComponentType* type = ctx_.FindComponent(typeName);
    if (!type) {
      ReadContext::Scope scope(ctx_, "type");
      return ctx_.Fail("unknown component type \"" + typeName + "\"");
    }
    platform::Component& c = type->create(object);
    void* self = type->self(c);
    for (const auto& [key, value] : j.items()) {
      if (key == "type") continue;
      ReadContext::Scope scope(ctx_, key);
      if (key == "enabled") {
        bool on = true;
        FieldCodec<bool>::Read(value, on, ctx_);
        c.SetEnabled(on);
        continue;
      }
      const FieldInfo* field = type->Find(key);
      if (!field) {
        std::string names;
        for (const FieldInfo& f : type->fields) names += (names.empty() ? "" : ", ") + f.name;
        ctx_.Fail("unknown field \"" + key + "\" of " + typeName +
                  (names.empty() ? std::string(" (it registers none)") : " (fields: " + names + ")"));
        continue;
      }
      field->read(value, self, ctx_);
    }
  }

  void References() {
    for (auto& d : ctx_.deferred()) {
      const std::string path = scene_detail::Rewrite(d.desc.objectPath, d.rewrites);
      std::string why;
      SceneObject* target = scene_detail::ResolvePath<SceneObject>(
          roots_, d.from, path, why, Children, [](SceneObject* o) { return o->parent(); },
          [](SceneObject* o) -> const std::string& { return o->name(); }, [](SceneObject* o) { return o->Path(); });
      if (!target) {
        ctx_.FailAt(d.jsonPath, "reference \"" + d.desc.Text() + "\" not found: " + why);
        continue;
      }
      platform::Component* component = nullptr;
      if (!d.desc.componentType.empty()) {
        const ComponentType* type = ctx_.FindComponent(d.desc.componentType);
        for (platform::Component* c : target->GetComponents<platform::Component>())
          if (type && std::type_index(typeid(*c)) == type->type) {
            component = c;
            break;
          }
        if (!component) {
          ctx_.FailAt(d.jsonPath, "reference \"" + d.desc.Text() + "\": object \"" + target->Path() + "\" has no " +
                                      d.desc.componentType + " component");
          continue;
        }
      }
      if (std::string bad = d.apply(target, component); !bad.empty())
        ctx_.FailAt(d.jsonPath, "reference \"" + d.desc.Text() + "\": " + bad);
    }
  }

  // Takes back everything built, leaving the scene as it was.
  void Discard() {
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) Lifecycle::DestroyNow(**it);
    roots_.clear();
  }

  std::vector<SceneObject*> Finish() {
    for (std::size_t i = 0; i < roots_.size(); ++i) roots_[i]->SetActive(rootActive_[i]);
    return roots_;
  }

 private:
  Scene& scene_;
  ReadContext& ctx_;
  std::vector<SceneObject*> roots_;
  std::vector<bool> rootActive_;
};

}  // namespace

SceneLoadResult LoadSceneText(std::string_view text, const std::string& fileName, Scene& scene,
                              const ComponentRegistry& registry, const SceneLoadOptions& options) {
  ReadContext ctx(fileName, registry, options.assetRoot.empty() ? DefaultAssetRoot() : options.assetRoot,
                  options.limits);
  SceneLoadResult result;
  json doc;
  if (text.size() > options.limits.maxFileBytes) ctx.FailAt("", "file larger than the limit");
  else if (Parse(text, doc, ctx)) {
    scene_detail::SceneDesc desc = scene_detail::ReadSceneDesc(doc, ctx);
    if (ctx.errors().empty()) scene_detail::ExpandCopies(desc, ctx);
    if (ctx.errors().empty()) {
      Builder builder(scene, ctx);
      builder.Objects(desc.roots, nullptr);
      builder.Components(desc.roots);
      builder.References();
      if (ctx.errors().empty()) result.roots = builder.Finish();
      else builder.Discard();
    }
  }
  result.errors = std::move(ctx.errors());
  return result;
}

SceneLoadResult LoadSceneFile(const std::filesystem::path& file, Scene& scene, const ComponentRegistry& registry,
                              const SceneLoadOptions& options) {
  const std::string name = file.string();
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) return SceneLoadResult{{SceneError{name, "", "cannot read: " + ec.message()}}, {}};
  if (size > options.limits.maxFileBytes)
    return SceneLoadResult{{SceneError{name, "", "file of " + std::to_string(size) + " bytes is larger than the limit"}}, {}};
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) return SceneLoadResult{{SceneError{name, "", "cannot read the file"}}, {}};
  return LoadSceneText(text.str(), name, scene, registry, options);
}

}  // namespace platform
