/*
 * Builds a tree of ObjectDesc nodes from parsed JSON, then fills in the nodes that copy another
 * object. ReadSceneDesc runs first and marks copies as Pending; ExpandCopies expects a tree read
 * without failures and clones each original's children into its copies. Components are not read
 * here: nodes keep pointers into the JSON document, which has to outlive the tree. Copied nodes
 * also record path rewrites, which Rewrite applies later so that a reference inside the original
 * lands inside the copy.
 */
#include "platform/scene/scene_desc.h"

#include "platform/scene/field_codec.h"
#include "platform/scene/path_resolver.h"

namespace platform::scene_detail {
namespace {

using nlohmann::json;

// Reads [x, y] or [x, y, z]; a missing z takes `z`.
void ReadLooseVec3(const json& j, Vec3& out, float z, ReadContext& ctx) {
  float v[3] = {0, 0, z};
  // For a scale, [3, 4] gives (3, 4, 1); for a position it gives (3, 4, 0).
  if (j.is_array() && j.size() == 2) {
    if (ReadNumberArray(j, v, 2, "[x, y] or [x, y, z]", ctx)) out = {v[0], v[1], z};
  } else if (ReadNumberArray(j, v, 3, "[x, y] or [x, y, z]", ctx)) {
    out = {v[0], v[1], v[2]};
  }
}

void ReadTransform(const json& j, Transform& t, ReadContext& ctx) {
  if (!j.is_object()) return ctx.Fail("expected a transform object");
  for (const auto& [key, value] : j.items()) {
    ReadContext::Scope scope(ctx, key);
    if (key == "position") ReadLooseVec3(value, t.localPosition, 0, ctx);
    else if (key == "rotation") ReadLooseVec3(value, t.localEulerAngles, 0, ctx);
    else if (key == "scale") ReadLooseVec3(value, t.localScale, 1, ctx);
    else ctx.Fail("unknown transform key \"" + key + "\" (position, rotation, scale)");
  }
}

// Returns a node even on failure, so callers can store the result unchecked; the recorded failures
// are what keep the tree from being built. Roots have depth 1.
std::unique_ptr<ObjectDesc> ReadObject(const json& j, ObjectDesc* parent, int depth, SceneDesc& desc,
                                       ReadContext& ctx) {
  auto node = std::make_unique<ObjectDesc>();
  node->jsonPath = ctx.path();
  node->parent = parent;
  if (!j.is_object()) {
    ctx.Fail(std::string("expected an object, got ") + JsonTypeName(j));
    return node;
  }
  if (depth > ctx.limits().maxObjectDepth) {
    ctx.Fail("objects nested deeper than " + std::to_string(ctx.limits().maxObjectDepth));
    return node;
  }
  // Counts before comparing, and the equality reports only the first object over the limit: with
  // 20000 allowed, object 20001 reports and later ones return silently.
  if (++desc.count > ctx.limits().maxObjects) {
    if (desc.count == ctx.limits().maxObjects + 1) ctx.Fail("more than " + std::to_string(ctx.limits().maxObjects) + " objects");
    return node;
  }
  if (!j.contains("name")) ctx.Fail("an object needs a \"name\"");
  for (const auto& [key, value] : j.items()) {
    ReadContext::Scope scope(ctx, key);
    if (key == "name") {
      FieldCodec<std::string>::Read(value, node->name, ctx);
      // These characters have a meaning in reference paths, so a name using them could not be
      // reached by one.
      if (value.is_string() && (node->name.empty() || node->name.find_first_of("/:") != std::string::npos ||
                                node->name == "." || node->name == ".." || node->name[0] == '@'))
        ctx.Fail("an object name is not empty, has no \"/\" or \":\", and is not \".\", \"..\" or \"@...\"");
    } else if (key == "active") {
      FieldCodec<bool>::Read(value, node->active, ctx);
    } else if (key == "template") {
      FieldCodec<bool>::Read(value, node->isTemplate, ctx);
    } else if (key == "layer") {
      FieldCodec<int>::Read(value, node->layer, ctx);
      // Lets a copy tell a written layer of 0 from a layer left out, which it takes from its
      // original.
      node->hasLayer = true;
      if (node->layer < 0 || node->layer > 31) ctx.Fail("layer is 0..31");
    } else if (key == "transform") {
      ReadTransform(value, node->transform, ctx);
      node->hasTransform = true;
    } else if (key == "components") {
      if (!value.is_array()) ctx.Fail("expected an array of components");
      else {
        node->components = &value;
        node->componentsPath = ctx.path();
      }
    } else if (key == "children") {
      if (!value.is_array()) {
        ctx.Fail("expected an array of objects");
        continue;
      }
      for (std::size_t i = 0; i < value.size(); ++i) {
        ReadContext::Scope item(ctx, i);
        node->children.push_back(ReadObject(value[i], node.get(), depth + 1, desc, ctx));
      }
    } else if (key == "copy") {
      if (auto ref = ctx.ReadReference(value)) {
        if (ref->isNull || !ref->componentType.empty()) ctx.Fail("\"copy\" names an object: \"@Path/To/Template\"");
        node->isCopy = true;
        node->copyOf = *ref;
        node->state = ObjectDesc::State::Pending;
      }
    } else {
      ctx.Fail("unknown object key \"" + key +
               "\" (name, active, layer, template, transform, components, children, copy)");
    }
  }
  // Checked after the loop, when every key has been seen, so the result does not depend on key
  // order.
  if (node->isCopy && (node->components || !node->children.empty()))
    ctx.FailAt(node->jsonPath, "a copy takes its components and children from its original");
  return node;
}

// The clone keeps isCopy false and state Done, so it is not expanded again; its source was
// expanded before. The new rewrite goes after the source's own, which keeps the innermost copy
// first.
std::unique_ptr<ObjectDesc> Clone(const ObjectDesc& src, ObjectDesc* parent, const std::pair<std::string, std::string>& rewrite,
                                  const std::string& note, SceneDesc& desc, ReadContext& ctx, bool& tooMany) {
  auto n = std::make_unique<ObjectDesc>();
  n->jsonPath = src.jsonPath;
  n->parent = parent;
  n->name = src.name;
  n->active = src.active;
  n->isTemplate = src.isTemplate;
  n->layer = src.layer;
  n->transform = src.transform;
  n->components = src.components;
  n->componentsPath = src.componentsPath;
  n->rewrites = src.rewrites;
  n->rewrites.push_back(rewrite);
  n->note = src.note.empty() ? note : src.note;
  if (++desc.count > ctx.limits().maxObjects) tooMany = true;
  for (const auto& c : src.children) {
    if (tooMany) break;
    n->children.push_back(Clone(*c, n.get(), rewrite, note, desc, ctx, tooMany));
  }
  return n;
}

class Expander {
 public:
  Expander(SceneDesc& desc, ReadContext& ctx) : desc_(desc), ctx_(ctx) {
    for (auto& r : desc.roots) roots_.push_back(r.get());
  }

  // Expands the node before its children, and does nothing more once failed_ is set. Expand calls
  // back into it for the original, which is how chains of copies resolve from the inside out.
  void Subtree(ObjectDesc& n) {
    if (failed_) return;
    if (n.isCopy && n.state != ObjectDesc::State::Done) Expand(n);
    for (std::size_t i = 0; i < n.children.size() && !failed_; ++i) Subtree(*n.children[i]);
  }

 private:
  void Expand(ObjectDesc& n) {
    // If A copies B and B copies A, expanding A marks it InProgress, goes to B, and B comes back
    // to A, which is caught here instead of recursing without end.
    if (n.state == ObjectDesc::State::InProgress) {
      Fail(n, "copy cycle: \"" + n.Path() + "\" is needed to build itself");
      return;
    }
    n.state = ObjectDesc::State::InProgress;
    std::string why;
    ObjectDesc* target = ResolvePath<ObjectDesc>(
        roots_, &n, n.copyOf.objectPath, why, [](ObjectDesc* s) -> auto& { return s->children; },
        [](ObjectDesc* s) { return s->parent; }, [](ObjectDesc* s) -> const std::string& { return s->name; },
        [](ObjectDesc* s) { return s->Path(); });
    if (!target) {
      Fail(n, "copy of \"" + n.copyOf.Text() + "\": " + why);
      return;
    }
    // Starts at the node itself, so copying "." is caught as well as copying an ancestor.
    for (const ObjectDesc* p = &n; p; p = p->parent)
      if (p == target) {
        Fail(n, "copy cycle: \"" + n.Path() + "\" copies \"" + target->Path() + "\", which contains it");
        return;
      }
    Subtree(*target);  // copies inside the original first
    if (failed_) return;
    // Copying "Cards/Base" to "Hand/One" records that pair, so "Cards/Base/Icon" later becomes
    // "Hand/One/Icon".
    const std::pair<std::string, std::string> rewrite{target->Path(), n.Path()};
    const std::string note = "in the copy at " + n.jsonPath;
    n.components = target->components;
    n.componentsPath = target->componentsPath;
    n.rewrites = target->rewrites;
    n.rewrites.push_back(rewrite);
    n.note = target->note.empty() ? note : target->note;
    // Only layer and transform give way to values written on the copy. Name, active and template
    // stay as read for the copy, so copying a template does not make another template.
    if (!n.hasLayer) n.layer = target->layer;
    if (!n.hasTransform) n.transform = target->transform;
    bool tooMany = false;
    for (const auto& c : target->children) {
      if (tooMany) break;
      n.children.push_back(Clone(*c, &n, rewrite, note, desc_, ctx_, tooMany));
    }
    if (tooMany) {
      Fail(n, "more than " + std::to_string(ctx_.limits().maxObjects) + " objects once copies are made");
      return;
    }
    n.state = ObjectDesc::State::Done;
  }

  void Fail(const ObjectDesc& n, std::string reason) {
    ctx_.FailAt(n.jsonPath + "/copy", std::move(reason));
    failed_ = true;  // the tree is not fit to build; stop here
  }

  SceneDesc& desc_;
  ReadContext& ctx_;
  std::vector<ObjectDesc*> roots_;
  bool failed_ = false;
};

}  // namespace

// Returns whatever could be read, so the context's errors must be checked before the result is
// used.
SceneDesc ReadSceneDesc(const json& doc, ReadContext& ctx) {
  SceneDesc desc;
  if (!doc.is_object()) {
    ctx.Fail("a scene file is a JSON object with \"objects\"");
    return desc;
  }
  for (const auto& [key, value] : doc.items()) {
    ReadContext::Scope scope(ctx, key);
    if (key == "format") {
      if (value != 1) ctx.Fail("this loader reads format 1");
    } else if (key == "objects") {
      if (!value.is_array()) {
        ctx.Fail("expected an array of objects");
        continue;
      }
      for (std::size_t i = 0; i < value.size(); ++i) {
        ReadContext::Scope item(ctx, i);
        desc.roots.push_back(ReadObject(value[i], nullptr, 1, desc, ctx));
      }
    } else {
      ctx.Fail("unknown key \"" + key + "\" (format, objects)");
    }
  }
  if (!doc.contains("objects")) ctx.Fail("a scene file needs \"objects\"");
  return desc;
}

void ExpandCopies(SceneDesc& desc, ReadContext& ctx) {
  Expander expander(desc, ctx);
  for (auto& r : desc.roots) expander.Subtree(*r);
}

std::string Rewrite(std::string path, const std::vector<std::pair<std::string, std::string>>& rewrites) {
  // Each pair works on the result of the one before. With {"S", "T/Slot"} then {"T", "C"},
  // "S/Icon" becomes "T/Slot/Icon" and then "C/Slot/Icon"; in reverse order it would stop at
  // "T/Slot/Icon". The slash test keeps "S2" from matching "S".
  for (const auto& [from, to] : rewrites)
    if (path == from || (path.size() > from.size() && path.starts_with(from) && path[from.size()] == '/'))
      path = to + path.substr(from.size());
  return path;
}

}  // namespace platform::scene_detail
