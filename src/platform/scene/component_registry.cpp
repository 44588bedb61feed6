/*
 * Stores the registered component, record and enumeration descriptions and looks them up by name
 * or C++ type. Each Add function rejects duplicates, appends the description to a deque that owns
 * it, then indexes its address in the maps. The Find functions return those addresses, or nullptr
 * when nothing matches.
 */
#include "platform/scene/component_registry.h"

namespace platform {

ComponentRegistry& ComponentRegistry::Default() {
  static ComponentRegistry registry;
  return registry;
}

// All checks come before the first insertion, so a throw leaves the registry unchanged. The caller
// fills in the returned entry.
ComponentType& ComponentRegistry::AddComponent(std::string name, std::type_index type) {
  if (name.empty()) throw std::logic_error("a component type needs a name");
  if (byName_.count(name)) throw std::logic_error("component type \"" + name + "\" registered twice");
  if (byType_.count(type)) throw std::logic_error("C++ type of \"" + name + "\" registered twice");
  ComponentType& t = components_.emplace_back(ComponentType{.name = std::move(name), .type = type});
  // The name has been moved into the entry, so the key is copied from there.
  byName_.emplace(t.name, &t);
  byType_.emplace(type, &t);
  return t;
}

// Only the C++ type must be unique; the name is not checked.
RecordType& ComponentRegistry::AddRecord(std::string name, std::type_index type) {
  if (recordsByType_.count(type)) throw std::logic_error("record \"" + name + "\" registered twice");
  RecordType& t = records_.emplace_back(RecordType{std::move(name), type, {}});
  recordsByType_.emplace(type, &t);
  return t;
}

void ComponentRegistry::AddEnum(EnumType e) {
  if (enumsByType_.count(e.type)) throw std::logic_error("enumeration \"" + e.name + "\" registered twice");
  EnumType& t = enums_.emplace_back(std::move(e));
  enumsByType_.emplace(t.type, &t);
}

const ComponentType* ComponentRegistry::FindComponent(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

// Matches the exact type, so a class derived from a registered one is not found.
const ComponentType* ComponentRegistry::FindComponent(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const RecordType* ComponentRegistry::FindRecord(std::type_index type) const {
  auto it = recordsByType_.find(type);
  return it == recordsByType_.end() ? nullptr : it->second;
}

const EnumType* ComponentRegistry::FindEnum(std::type_index type) const {
  auto it = enumsByType_.find(type);
  return it == enumsByType_.end() ? nullptr : it->second;
}

const RecordType* FindRecordIn(const ComponentRegistry& registry, std::type_index type) {
  return registry.FindRecord(type);
}

// [SECTION] scene_types.h

const char* ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "nothing";
    case ArgKind::Bool: return "bool";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::String: return "string";
  }
  // Reached only by a value outside the listed kinds.
  return "?";
}

// The result points into the fields vector, so adding another field may invalidate it.
const FieldInfo* RecordType::Find(std::string_view field) const {
  for (const FieldInfo& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

const FieldInfo* ComponentType::Find(std::string_view field) const {
  for (const FieldInfo& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

const MethodInfo* ComponentType::FindMethod(std::string_view method) const {
  // Each method is allocated on its own, so the returned pointer survives growth of the list,
  // which bound events depend on.
  for (const auto& m : methods)
    if (m->name == method) return m.get();
  return nullptr;
}

}  // namespace platform
