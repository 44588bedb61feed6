#include "platform/scene/scene_file_build.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/core/lifecycle.h"
#include "platform/gfx/texture.h"
#include "platform/ui/image.h"
#include "platform/scene/asset_kinds.h"
#include "platform/scene/path_resolver.h"
#include "platform/scene/read_context.h"
#include "platform/scene/scene_desc.h"

namespace platform {

using nlohmann::json;
using scene_detail::ObjectDesc;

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

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Builds the objects, then their components, then the references between
// them, into a scene that is not live yet.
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
      if (n->components) withComponents_.push_back(n.get());
      Objects(n->children, &o);
    }
  }

  // How many components are left to read.
  std::size_t ComponentsLeft() const { return total_ - read_; }
  std::size_t ComponentsTotal() const { return total_; }
  void CountComponents() {
    total_ = 0;
    for (const ObjectDesc* n : withComponents_) total_ += n->components->size();
  }

  // Reads the next component; false once every one is read.
  bool NextComponent() {
    while (object_ < withComponents_.size()) {
      const ObjectDesc& n = *withComponents_[object_];
      if (index_ < n.components->size()) {
        ctx_.SetCurrentObject(n.built, n.rewrites);
        ctx_.SetNote(n.note);
        ctx_.SetPath(n.componentsPath + "/" + std::to_string(index_));
        Component((*n.components)[index_], *n.built);
        ctx_.SetNote({});
        ++index_;
        ++read_;
        return true;
      }
      ++object_;
      index_ = 0;
    }
    return false;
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
    for (SceneObject* root : roots_) PrefetchShownImages(*root);
    auto roots = std::move(roots_);
    roots_.clear();
    return roots;
  }

 private:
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

  // Large images decode when first drawn (Texture::Deferred), and an image
  // starts its decode as it is enabled. Those that will show the moment the
  // scene goes live start now instead, on workers, while the scene waits to
  // be activated, so that its first frame does not wait for them.
  static void PrefetchShownImages(SceneObject& o) {
    if (!o.activeSelf()) return;
    for (const Image* image : o.GetComponents<Image>())
      if (const auto* texture = dynamic_cast<const Texture*>(image->sprite.texture);
          image->enabled() && texture && !texture->uploaded()) {
        texture->Prefetch();
      }
    for (std::size_t i = 0; i < o.childCount(); ++i) PrefetchShownImages(*o.child(i));
  }

  Scene& scene_;
  ReadContext& ctx_;
  std::vector<SceneObject*> roots_;
  std::vector<bool> rootActive_;
  std::vector<const ObjectDesc*> withComponents_;
  std::size_t object_ = 0, index_ = 0, read_ = 0, total_ = 0;
};

// Decodes files on worker threads; each worker takes the next file no one
// has taken until none is left or the work is called off. The build takes
// each result by its key as a field reads it: one still being decoded is
// waited for, one not begun yet is decoded on the taking thread at once.
class Prefetch {
 public:
  struct Job {
    std::string key;  // "kind name:path", as ReadContext looks it up
    const AssetKind* kind;
    AssetRequest request;
  };

  Prefetch(std::vector<Job> jobs, int threads)
      : jobs_(std::move(jobs)), slots_(std::make_unique<Slot[]>(jobs_.size())) {
    for (std::size_t i = 0; i < jobs_.size(); ++i) index_.emplace(jobs_[i].key, i);
    const int n = std::min<int>(threads, static_cast<int>(jobs_.size()));
    for (int i = 0; i < n; ++i) workers_.emplace_back([this] { Work(); });
  }
  ~Prefetch() {
    cancelled_ = true;
    Join();
  }

  std::size_t total() const { return jobs_.size(); }
  std::size_t done() const { return done_.load(); }
  bool finished() const { return done() == total(); }
  // The prepared asset of `key`, handed over once; nullopt for a key that
  // was not queued or was taken before. Main thread only.
  std::optional<PreparedAsset> Take(const std::string& key) {
    const auto it = index_.find(key);
    if (it == index_.end()) return std::nullopt;
    Slot& slot = slots_[it->second];
    if (slot.taken) return std::nullopt;
    slot.taken = true;
    if (Claim(it->second)) {
      Run(it->second);
    } else {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [&] { return slot.state.load() == kDone; });
    }
    return std::move(slot.result);
  }

 private:
  enum : int { kQueued, kRunning, kDone };
  struct Slot {
    std::atomic<int> state{kQueued};
    PreparedAsset result;
    bool taken = false;
  };

  bool Claim(std::size_t i) {
    int queued = kQueued;
    return slots_[i].state.compare_exchange_strong(queued, kRunning);
  }
  void Run(std::size_t i) {
    Slot& slot = slots_[i];
    slot.result.value = jobs_[i].kind->prepare(jobs_[i].request, slot.result.error);
    {
      std::lock_guard lock(mutex_);
      slot.state = kDone;
    }
    ++done_;
    ready_.notify_all();
  }
  void Work() {
    for (std::size_t i = next_++; i < jobs_.size() && !cancelled_; i = next_++)
      if (Claim(i)) Run(i);
  }
  void Join() {
    for (std::thread& t : workers_)
      if (t.joinable()) t.join();
  }

  std::vector<Job> jobs_;
  std::unique_ptr<Slot[]> slots_;
  std::map<std::string, std::size_t> index_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::atomic<std::size_t> next_{0};
  std::atomic<std::size_t> done_{0};
  std::atomic<bool> cancelled_{false};
};

// Every string of the document that names a file a preparable kind loads,
// once each. Which field a string sits in is not known before the
// components are read, so this goes by the extension; a string that is not
// an asset after all costs one wasted decode, and a path that fails the
// checks is left for the field reader to report.
void CollectPreparable(const json& j, const std::filesystem::path& root, std::vector<Prefetch::Job>& jobs,
                       std::set<std::string>& seen) {
  if (j.is_string()) {
    const std::string& path = j.get_ref<const std::string&>();
    const std::string ext = Lower(std::filesystem::path(path).extension().string());
    if (ext.empty()) return;
    const AssetKind* kind = AssetKinds::FindPreparable(ext);
    if (!kind) return;
    const std::string key = kind->name + ":" + path;
    if (!seen.insert(key).second) return;
    std::string why;
    if (auto file = ResolveAssetFile(root, path, *kind, why)) jobs.push_back({key, kind, AssetRequest{path, *file}});
  } else if (j.is_object() || j.is_array()) {
    for (const auto& item : j) CollectPreparable(item, root, jobs, seen);
  }
}

// The share of the work each stage stands for, in order.
enum class Stage { Read, Parse, Describe, Decode, Objects, Components, References, Done };
constexpr float kStageEnd[] = {0.02f, 0.08f, 0.12f, 0.55f, 0.60f, 0.97f, 1.0f, 1.0f};

float StageStart(Stage s) { return s == Stage::Read ? 0.f : kStageEnd[static_cast<int>(s) - 1]; }

}  // namespace

struct SceneFileBuild::State {
  State(std::string name, Scene& s, const ComponentRegistry& registry, const SceneBuildDesc& d)
      : desc(d),
        fileName(std::move(name)),
        scene(s),
        ctx(fileName, registry, d.load.assetRoot.empty() ? DefaultAssetRoot() : d.load.assetRoot, d.load.limits),
        builder(s, ctx) {}

  SceneBuildDesc desc;
  std::optional<std::filesystem::path> file;
  std::string fileName;
  std::string text;
  Scene& scene;
  ReadContext ctx;
  json doc;
  scene_detail::SceneDesc sceneDesc;
  Builder builder;
  std::unique_ptr<Prefetch> prefetch;
  int preparedCount = 0;
  Stage stage = Stage::Read;
  SceneLoadResult result;

  bool failed() { return !ctx.errors().empty(); }

  // Ends the build: keeps what was built, or takes it all back on failure.
  void Finish() {
    ctx.SetPrepared(nullptr);
    prefetch.reset();
    if (failed()) builder.Discard();
    else result.roots = builder.Finish();
    result.errors = std::move(ctx.errors());
    ctx.errors().clear();
    stage = Stage::Done;
  }

  void ReadFile() {
    std::error_code ec;
    const auto size = std::filesystem::file_size(*file, ec);
    if (ec) return ctx.FailAt("", "cannot read: " + ec.message());
    if (size > desc.load.limits.maxFileBytes)
      return ctx.FailAt("", "file of " + std::to_string(size) + " bytes is larger than the limit");
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    if (!in) return ctx.FailAt("", "cannot read the file");
    text = out.str();
  }

  void StartDecodes() {
    if (desc.decodeThreads <= 0) return;
    std::vector<Prefetch::Job> jobs;
    std::set<std::string> seen;
    CollectPreparable(doc, ctx.assetRoot(), jobs, seen);
    preparedCount = static_cast<int>(jobs.size());
    if (!jobs.empty()) prefetch = std::make_unique<Prefetch>(std::move(jobs), desc.decodeThreads);
  }

  // One stage, or one slice of a long one; `wait` blocks on the decodes.
  void Advance(bool wait) {
    switch (stage) {
      case Stage::Read:
        if (file) ReadFile();
        stage = Stage::Parse;
        break;
      case Stage::Parse:
        if (text.size() > desc.load.limits.maxFileBytes) ctx.FailAt("", "file larger than the limit");
        else Parse(text, doc, ctx);
        text.clear();
        stage = Stage::Describe;
        break;
      case Stage::Describe:
        sceneDesc = scene_detail::ReadSceneDesc(doc, ctx);
        if (!failed()) scene_detail::ExpandCopies(sceneDesc, ctx);
        if (!failed()) StartDecodes();
        stage = Stage::Decode;
        break;
      case Stage::Decode:
        // Slices by time wait here until every decode is done, without
        // blocking. A fixed clock and RunToEnd go on at once: each image
        // field waits for its own decode as it is read, while the others
        // go on decoding behind the build.
        if (prefetch && !wait && desc.componentsPerSlice == 0 && !prefetch->finished()) return;
        if (prefetch) ctx.SetPrepared([p = prefetch.get()](const std::string& key) { return p->Take(key); });
        stage = Stage::Objects;
        break;
      case Stage::Objects:
        builder.Objects(sceneDesc.roots, nullptr);
        builder.CountComponents();
        stage = Stage::Components;
        break;
      case Stage::Components: {
        const auto until = std::chrono::steady_clock::now() + desc.slice;
        int read = 0;
        while (builder.NextComponent()) {
          if (wait) continue;
          if (desc.componentsPerSlice > 0 ? ++read >= desc.componentsPerSlice
                                          : std::chrono::steady_clock::now() >= until)
            return;
        }
        stage = Stage::References;
        break;
      }
      case Stage::References:
        builder.References();
        stage = Stage::Done;
        break;
      case Stage::Done: break;
    }
    // A file that does not parse or describe builds nothing; once building
    // has begun every component and reference is read, so that one load
    // reports all of its faults.
    if (stage == Stage::Done || (failed() && stage <= Stage::Decode)) Finish();
  }

  float Progress() const {
    if (stage == Stage::Done) return 1;
    const float start = StageStart(stage), end = kStageEnd[static_cast<int>(stage)];
    float within = 0;
    if (stage == Stage::Decode && prefetch && prefetch->total() > 0)
      within = static_cast<float>(prefetch->done()) / static_cast<float>(prefetch->total());
    if (stage == Stage::Components && builder.ComponentsTotal() > 0)
      within = 1.f - static_cast<float>(builder.ComponentsLeft()) / static_cast<float>(builder.ComponentsTotal());
    return start + (end - start) * within;
  }
};

SceneFileBuild::SceneFileBuild(std::filesystem::path file, Scene& scene, const ComponentRegistry& registry,
                               const SceneBuildDesc& desc)
    : state_(std::make_unique<State>(file.string(), scene, registry, desc)) {
  state_->file = std::move(file);
}

SceneFileBuild::SceneFileBuild(std::string text, std::string fileName, Scene& scene,
                               const ComponentRegistry& registry, const SceneBuildDesc& desc)
    : state_(std::make_unique<State>(std::move(fileName), scene, registry, desc)) {
  state_->text = std::move(text);
}

SceneFileBuild::~SceneFileBuild() {
  if (state_ && state_->stage != Stage::Done) {
    state_->prefetch.reset();
    state_->builder.Discard();
  }
}

float SceneFileBuild::Step() {
  state_->Advance(false);
  return state_->Progress();
}

void SceneFileBuild::RunToEnd() {
  while (state_->stage != Stage::Done) state_->Advance(true);
}

bool SceneFileBuild::finished() const { return state_->stage == Stage::Done; }

const SceneLoadResult& SceneFileBuild::result() const { return state_->result; }

int SceneFileBuild::preparedCount() const { return state_->preparedCount; }

}  // namespace platform
