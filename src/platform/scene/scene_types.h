// The type-erased descriptions the scene loader works from: a field of a
// component or record (its name, how to read it from JSON, how to copy it),
// a method that an event in a scene file can call, and the registered
// component, record and enumeration types. ComponentRegistry fills them;
// the loader and Instantiate read them.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

namespace platform {

class Component;
class Object;
class SceneObject;
class ReadContext;

// Objects of a subtree being copied, original to copy. References to a key
// are redirected to its value; references to anything else stay as they are.
using CloneMap = std::unordered_map<const Object*, Object*>;

// A value handed to a method bound in a scene file.
using ArgValue = std::variant<std::monostate, bool, int, float, std::string>;
enum class ArgKind { None, Bool, Int, Float, String };
const char* ArgKindName(ArgKind kind);

struct FieldInfo {
  std::string name;
  std::string typeName;  // for messages: "float", "list of Vec3", "reference to SceneObject"
  // Reads the JSON value into the field of `owner` (the registered C++ type).
  std::function<void(const nlohmann::json&, void* owner, ReadContext&)> read;
  // Copies the field from `src` to `dst`, redirecting references through the map.
  std::function<void(const void* src, void* dst, const CloneMap&)> copy;
};

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const ArgValue&)> invoke;
};

// A struct with registered fields, used as a field value or a list element.
struct RecordType {
  std::string name;
  std::type_index type;
  std::vector<FieldInfo> fields;
  const FieldInfo* Find(std::string_view field) const;
};

struct EnumType {
  std::string name;
  std::type_index type;
  std::vector<std::pair<std::string, long long>> values;
};

struct ComponentType {
  std::string name;
  std::type_index type;
  std::vector<FieldInfo> fields;
  std::vector<std::unique_ptr<MethodInfo>> methods;  // stable addresses: bound events point at them
  // Adds a default-constructed component of this type to the object.
  std::function<Component&(SceneObject&)> create;
  // The component as a pointer to the registered C++ type (for FieldInfo).
  std::function<void*(Component&)> self;
  const FieldInfo* Find(std::string_view field) const;
  const MethodInfo* FindMethod(std::string_view method) const;
};

}  // namespace platform
