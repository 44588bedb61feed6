// How each C++ field type is read from a scene file and copied into a
// template copy. The type of a registered member decides its codec:
//
//   bool, integers, float/double, std::string     JSON true/false, numbers, strings
//   Vec2, Vec2i, Vec3, Vec4, Rect                  arrays of 2, 2, 3, 4, 4 numbers
//   Color                                          [r, g, b(, a)] in 0..1 or "#RRGGBB(AA)"
//   registered enumerations                        their names as strings
//   std::vector<T>, std::optional<T>               arrays of T; T or null
//   SceneObject*, Handle<SceneObject>              references to objects
//   C*, Handle<C> for a component type C           references to components
//   std::shared_ptr<T> for a registered asset kind a path under assets/
//   T* for a registered asset kind T (not a         a path under assets/; the object that
//     scene object or component)                   holds the field keeps the asset alive
//   std::function<void()> / <void(A)>              an event bound to a method
//   UiEvent<> / <A>                                a list of bindings, each
//                                                  {"target": "@Obj", "call": "Type.Method", "arg": ...}
//   any other struct registered as a record        a JSON object of its fields
//
// Copies redirect references into the copied subtree; everything else is
// copied as a value. A UiEvent's copy carries the bindings read from the
// file (redirected like references), never the listeners code added.
#pragma once

#include <array>
#include <cfloat>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/scene/read_context.h"
#include "platform/scene/scene_types.h"
#include "platform/ui/ui_event.h"

namespace platform {

class Texture;
class TextureSource;

// The asset type a field of type T* loads: T itself, except where the field
// names a base class that several asset types share.
template <class T>
struct AssetTypeFor {
  using type = T;
};
// Images and raw images show any texture source; a file names a texture.
template <>
struct AssetTypeFor<TextureSource> {
  using type = Texture;
};

// A readable name of a C++ type for messages ("DrawManager", "Vec3").
std::string ReadableTypeName(std::type_index type);
inline std::string ReadableTypeName(const std::type_info& type) { return ReadableTypeName(std::type_index(type)); }

namespace scene_detail {
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {};
template <class T>
struct IsFunction : std::false_type {};
template <class... A>
struct IsFunction<std::function<void(A...)>> : std::true_type {};
template <class T>
struct IsUiEvent : std::false_type {};
template <class... A>
struct IsUiEvent<UiEvent<A...>> : std::true_type {};

// Objects that a reference can name: scene objects and components.
template <class T>
concept Referable = std::same_as<std::remove_cv_t<T>, SceneObject> || std::derived_from<T, Component>;

template <class T>
T* Remap(T* p, const CloneMap& map) {
  if (!p) return nullptr;
  auto it = map.find(static_cast<const Object*>(p));
  return it == map.end() ? p : static_cast<T*>(it->second);
}

// Resolves a reference to the target type, or explains why it does not fit.
template <class T>
std::string Pick(SceneObject* object, Component* component, const ReferenceDesc& desc, T*& out) {
  if constexpr (std::same_as<std::remove_cv_t<T>, SceneObject>) {
    if (!desc.componentType.empty()) return "a reference to an object names no component (\"" + desc.Text() + "\")";
    out = object;
    return {};
  } else {
    if (component) {
      out = dynamic_cast<T*>(component);
      if (!out)
        return "component \"" + desc.componentType + "\" at \"" + object->Path() + "\" is not a " +
               ReadableTypeName(typeid(T));
      return {};
    }
    for (Component* c : object->GetComponents<Component>())
      if ((out = dynamic_cast<T*>(c))) return {};
    return "object \"" + object->Path() + "\" has no component of type " + ReadableTypeName(typeid(T));
  }
}

template <class A>
constexpr ArgKind KindOf() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::same_as<D, bool>) return ArgKind::Bool;
  else if constexpr (std::integral<D> || std::is_enum_v<D>) return ArgKind::Int;
  else if constexpr (std::floating_point<D>) return ArgKind::Float;
  else if constexpr (std::same_as<D, std::string> || std::same_as<D, std::string_view>) return ArgKind::String;
  else static_assert(sizeof(D) == 0, "event and method arguments are bool, integers, float or std::string");
}

inline ArgValue ToArg(ArgKind want) {
  (void)want;
  return {};
}
template <class A>
ArgValue ToArg(ArgKind want, const A& a) {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::same_as<D, bool>) return a;
  else if constexpr (std::integral<D>) {
    if (want == ArgKind::Float) return static_cast<float>(a);
    return static_cast<int>(a);
  } else if constexpr (std::floating_point<D>) return static_cast<float>(a);
  else return std::string(a);
}

// The callable stored in an event field bound in a scene file. Calling it
// when the target no longer exists does nothing.
template <class... A>
struct BoundCall {
  Handle<Component> target;
  const MethodInfo* method = nullptr;
  ArgValue constant;  // used when the file gives "arg"
  bool useConstant = false;
  void operator()(A... a) const {
    Component* c = target.Get();
    if (!c || !method) return;
    if (useConstant || method->arg == ArgKind::None) method->invoke(*c, constant);
    else method->invoke(*c, ToArg(method->arg, a...));
  }
};

// The kind of value an event passes to the method it calls: None for an
// event without arguments and for one whose argument is not a bool, integer,
// float or string (such an event can call only methods without arguments,
// or give them a constant "arg").
template <class A>
constexpr ArgKind EventArgKind() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::same_as<D, bool> || std::integral<D> || std::floating_point<D> || std::same_as<D, std::string>)
    return KindOf<D>();
  else return ArgKind::None;
}
template <class... A>
constexpr ArgKind EventKindOf() {
  if constexpr (sizeof...(A) != 1) return ArgKind::None;
  else return (EventArgKind<A>(), ...);
}

// One binding of a UiEvent read from a scene file. The target sits behind a
// shared slot because the binding is stored in the event's list before the
// reference is resolved (and the list may grow in between).
template <class... A>
struct EventCall {
  std::shared_ptr<Handle<Component>> target = std::make_shared<Handle<Component>>();
  const MethodInfo* method = nullptr;
  ArgValue constant;
  bool useConstant = false;
  void operator()(A... a) const {
    Component* c = target->Get();
    if (!c || !method) return;
    if (useConstant || method->arg == ArgKind::None) {
      method->invoke(*c, constant);
      return;
    }
    if constexpr (EventKindOf<A...>() != ArgKind::None) method->invoke(*c, ToArg(method->arg, a...));
    else ((void)a, ...);
  }
};

// Reads a constant argument of the method's kind.
bool ReadArg(const nlohmann::json& j, ArgKind kind, ArgValue& out, ReadContext& ctx);
// Reads {"target": ..., "call": "Type.Method", "arg": ...}: finds the
// method and the target reference, and checks that the event's argument
// kind (None when it passes nothing) fits the method.
const MethodInfo* ReadCall(const nlohmann::json& j, ArgKind eventArg, ReferenceDesc& target, ArgValue& constant,
                           bool& useConstant, ReadContext& ctx);

bool ReadNumberArray(const nlohmann::json& j, float* out, std::size_t n, const char* what, ReadContext& ctx);
}  // namespace scene_detail

// The primary template reads registered records.
template <class T>
struct FieldCodec {
  static std::string Name() { return ReadableTypeName(typeid(T)); }
  static void Read(const nlohmann::json& j, T& out, ReadContext& ctx) {
    const RecordType* record = ctx.FindRecord(typeid(T));
    if (!record) {
      ctx.Fail("type " + Name() + " is not registered as a record");
      return;
    }
    if (!j.is_object()) {
      ctx.Fail("expected an object of " + record->name + " fields, got " + JsonTypeName(j));
      return;
    }
    for (const auto& [key, value] : j.items()) {
      ReadContext::Scope scope(ctx, key);
      const FieldInfo* field = record->Find(key);
      if (!field) {
        ctx.Fail("unknown field \"" + key + "\" of " + record->name);
        continue;
      }
      field->read(value, &out, ctx);
    }
  }
  static void Copy(const T& src, T& dst, const CloneMap& map, const RecordType* record) {
    dst = src;
    if (record)
      for (const FieldInfo& f : record->fields) f.copy(&src, &dst, map);
  }
};

template <>
struct FieldCodec<bool> {
  static std::string Name() { return "bool"; }
  static void Read(const nlohmann::json& j, bool& out, ReadContext& ctx) {
    if (!j.is_boolean()) return ctx.Fail(std::string("expected bool, got ") + JsonTypeName(j));
    out = j.get<bool>();
  }
};

template <class T>
  requires(std::integral<T> && !std::same_as<T, bool>)
struct FieldCodec<T> {
  static std::string Name() { return "int"; }
  static void Read(const nlohmann::json& j, T& out, ReadContext& ctx) {
    if (!j.is_number_integer()) return ctx.Fail(std::string("expected int, got ") + JsonTypeName(j));
    bool fits;
    if (j.is_number_unsigned()) fits = j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    else {
      const std::int64_t v = j.get<std::int64_t>();
      fits = v >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
             (v < 0 || static_cast<std::uint64_t>(v) <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()));
    }
    if (!fits) return ctx.Fail("integer " + j.dump() + " out of range");
    out = j.get<T>();
  }
};

template <std::floating_point T>
struct FieldCodec<T> {
  static std::string Name() { return "float"; }
  static void Read(const nlohmann::json& j, T& out, ReadContext& ctx) {
    if (!j.is_number()) return ctx.Fail(std::string("expected float, got ") + JsonTypeName(j));
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max()))
      return ctx.Fail("number " + j.dump() + " out of range");
    out = static_cast<T>(v);
  }
};

template <>
struct FieldCodec<std::string> {
  static std::string Name() { return "string"; }
  static void Read(const nlohmann::json& j, std::string& out, ReadContext& ctx) {
    if (!j.is_string()) return ctx.Fail(std::string("expected string, got ") + JsonTypeName(j));
    const auto& s = j.get_ref<const std::string&>();
    if (s.size() > ctx.limits().maxStringBytes) return ctx.Fail("string longer than the limit");
    out = s;
  }
};

template <>
struct FieldCodec<Vec2> {
  static std::string Name() { return "Vec2"; }
  static void Read(const nlohmann::json& j, Vec2& out, ReadContext& ctx) {
    float v[2];
    if (scene_detail::ReadNumberArray(j, v, 2, "Vec2", ctx)) out = {v[0], v[1]};
  }
};
template <>
struct FieldCodec<Vec2i> {
  static std::string Name() { return "Vec2i"; }
  static void Read(const nlohmann::json& j, Vec2i& out, ReadContext& ctx) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer() ||
        std::abs(j[0].get<std::int64_t>()) > INT32_MAX || std::abs(j[1].get<std::int64_t>()) > INT32_MAX)
      return ctx.Fail("expected Vec2i, an array of 2 integers, got " + std::string(JsonTypeName(j)));
    out = {j[0].get<int>(), j[1].get<int>()};
  }
};
template <>
struct FieldCodec<Vec3> {
  static std::string Name() { return "Vec3"; }
  static void Read(const nlohmann::json& j, Vec3& out, ReadContext& ctx) {
    float v[3];
    if (scene_detail::ReadNumberArray(j, v, 3, "Vec3", ctx)) out = {v[0], v[1], v[2]};
  }
};
template <>
struct FieldCodec<Vec4> {
  static std::string Name() { return "Vec4"; }
  static void Read(const nlohmann::json& j, Vec4& out, ReadContext& ctx) {
    float v[4];
    if (scene_detail::ReadNumberArray(j, v, 4, "Vec4", ctx)) out = {v[0], v[1], v[2], v[3]};
  }
};
template <>
struct FieldCodec<Rect> {
  static std::string Name() { return "Rect"; }
  static void Read(const nlohmann::json& j, Rect& out, ReadContext& ctx) {
    float v[4];
    if (scene_detail::ReadNumberArray(j, v, 4, "Rect [x, y, width, height]", ctx)) out = {v[0], v[1], v[2], v[3]};
  }
};
template <>
struct FieldCodec<Color> {
  static std::string Name() { return "Color"; }
  static void Read(const nlohmann::json& j, Color& out, ReadContext& ctx);
};

template <class T>
  requires std::is_enum_v<T>
struct FieldCodec<T> {
  static std::string Name() { return ReadableTypeName(typeid(T)); }
  static void Read(const nlohmann::json& j, T& out, ReadContext& ctx) {
    const EnumType* e = ctx.FindEnum(typeid(T));
    if (!e) return ctx.Fail("enumeration " + Name() + " is not registered");
    if (!j.is_string()) return ctx.Fail("expected a name of " + e->name + ", got " + JsonTypeName(j));
    const auto& s = j.get_ref<const std::string&>();
    std::string names;
    for (const auto& [name, value] : e->values) {
      if (name == s) {
        out = static_cast<T>(value);
        return;
      }
      names += (names.empty() ? "" : ", ") + name;
    }
    ctx.Fail("\"" + s + "\" is not a " + e->name + " (one of " + names + ")");
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static std::string Name() { return "list of " + FieldCodec<T>::Name(); }
  static void Read(const nlohmann::json& j, std::vector<T>& out, ReadContext& ctx) {
    if (!j.is_array()) return ctx.Fail("expected " + Name() + " (an array), got " + JsonTypeName(j));
    if (j.size() > ctx.limits().maxListLength) return ctx.Fail("list longer than the limit");
    // Sized first and never resized afterwards: deferred references point
    // into the elements.
    out.clear();
    out.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      ReadContext::Scope scope(ctx, i);
      FieldCodec<T>::Read(j[i], out[i], ctx);
    }
  }
};

template <class T>
struct FieldCodec<std::optional<T>> {
  static std::string Name() { return FieldCodec<T>::Name() + " or null"; }
  static void Read(const nlohmann::json& j, std::optional<T>& out, ReadContext& ctx) {
    if (j.is_null()) {
      out.reset();
      return;
    }
    out.emplace();
    FieldCodec<T>::Read(j, *out, ctx);
  }
};

template <scene_detail::Referable T>
struct FieldCodec<T*> {
  static std::string Name() { return "reference to " + ReadableTypeName(typeid(T)); }
  static void Read(const nlohmann::json& j, T*& out, ReadContext& ctx) {
    out = nullptr;
    auto desc = ctx.ReadReference(j);
    if (!desc || desc->isNull) return;
    ctx.Defer(*desc, [&out, s = *desc](SceneObject* o, Component* c) { return scene_detail::Pick<T>(o, c, s, out); });
  }
};

template <scene_detail::Referable T>
struct FieldCodec<Handle<T>> {
  static std::string Name() { return "reference to " + ReadableTypeName(typeid(T)); }
  static void Read(const nlohmann::json& j, Handle<T>& out, ReadContext& ctx) {
    out.Reset();
    auto desc = ctx.ReadReference(j);
    if (!desc || desc->isNull) return;
    ctx.Defer(*desc, [&out, s = *desc](SceneObject* o, Component* c) {
      T* p = nullptr;
      std::string why = scene_detail::Pick<T>(o, c, s, p);
      out = Handle<T>(p);
      return why;
    });
  }
};

// A plain pointer to an asset that the component does not own: the asset is
// kept alive by the object holding the field (see ReadContext::Pin), and by
// its copies.
template <class T>
  requires(std::is_class_v<T> && !scene_detail::Referable<T>)
struct FieldCodec<T*> {
  using Asset = typename AssetTypeFor<std::remove_cv_t<T>>::type;
  static std::string Name() { return "asset of " + ReadableTypeName(typeid(Asset)); }
  static void Read(const nlohmann::json& j, T*& out, ReadContext& ctx) {
    out = nullptr;
    std::shared_ptr<void> asset = ctx.ReadAsset(j, typeid(Asset));
    if (!asset) return;
    out = static_cast<Asset*>(asset.get());
    ctx.Pin(std::move(asset));
  }
};

template <class T>
struct FieldCodec<std::shared_ptr<T>> {
  static std::string Name() { return "asset of " + ReadableTypeName(typeid(T)); }
  static void Read(const nlohmann::json& j, std::shared_ptr<T>& out, ReadContext& ctx) {
    out = std::static_pointer_cast<T>(ctx.ReadAsset(j, typeid(T)));
  }
};

template <class... A>
  requires(sizeof...(A) <= 1)
struct FieldCodec<std::function<void(A...)>> {
  using Call = scene_detail::BoundCall<A...>;
  static std::string Name() { return "event"; }
  static void Read(const nlohmann::json& j, std::function<void(A...)>& out, ReadContext& ctx) {
    out = nullptr;
    if (j.is_null()) return;
    ArgKind eventArg = ArgKind::None;
    if constexpr (sizeof...(A) == 1) eventArg = scene_detail::KindOf<A...>();
    Call call;
    ReferenceDesc target;
    call.method = scene_detail::ReadCall(j, eventArg, target, call.constant, call.useConstant, ctx);
    if (!call.method) return;
    out = call;
    Call* stored = out.template target<Call>();
    ctx.Defer(target, [stored](SceneObject*, Component* c) {
      stored->target = Handle<Component>(c);
      return std::string();
    });
  }
  static void Copy(const std::function<void(A...)>& src, std::function<void(A...)>& dst, const CloneMap& map) {
    if (const Call* call = src.template target<Call>()) {
      Call copy = *call;
      copy.target = Handle<Component>(scene_detail::Remap(call->target.Get(), map));
      dst = copy;
    } else {
      dst = src;
    }
  }
};

template <class... A>
  requires(sizeof...(A) <= 1)
struct FieldCodec<UiEvent<A...>> {
  using Call = scene_detail::EventCall<A...>;
  static std::string Name() { return "list of event bindings"; }
  static void Read(const nlohmann::json& j, UiEvent<A...>& out, ReadContext& ctx) {
    if (j.is_null()) return;
    if (!j.is_array())
      return ctx.Fail(std::string("expected a list of calls ([{\"target\": \"@Path\", \"call\": \"Type.Method\"}]), got ") +
                      JsonTypeName(j));
    if (j.size() > ctx.limits().maxListLength) return ctx.Fail("list longer than the limit");
    for (std::size_t i = 0; i < j.size(); ++i) {
      ReadContext::Scope scope(ctx, i);
      Call call;
      ReferenceDesc target;
      call.method =
          scene_detail::ReadCall(j[i], scene_detail::EventKindOf<A...>(), target, call.constant, call.useConstant, ctx);
      if (!call.method) continue;
      ctx.Defer(target, [slot = call.target](SceneObject*, Component* c) {
        *slot = Handle<Component>(c);
        return std::string();
      });
      out.AddPersistentListener(std::move(call));
    }
  }
  // Adds the source's persistent listeners to `dst`, file bindings redirected.
  static void Copy(const UiEvent<A...>& src, UiEvent<A...>& dst, const CloneMap& map) {
    for (const auto& fn : src.persistentListeners()) {
      if (const Call* call = fn.template target<Call>()) {
        Call copy = *call;
        copy.target = std::make_shared<Handle<Component>>(scene_detail::Remap(call->target->Get(), map));
        dst.AddPersistentListener(std::move(copy));
      } else {
        dst.AddPersistentListener(fn);
      }
    }
  }
};

// [SECTION] copying
class ComponentRegistry;
const RecordType* FindRecordIn(const ComponentRegistry& registry, std::type_index type);

// Copies one field value into a template copy.
template <class T>
void CopyField(const T& src, T& dst, const CloneMap& map, const ComponentRegistry& registry) {
  using namespace scene_detail;
  if constexpr (IsVector<T>::value) {
    dst.resize(src.size());
    for (std::size_t i = 0; i < src.size(); ++i) CopyField(src[i], dst[i], map, registry);
  } else if constexpr (IsOptional<T>::value) {
    if (!src) dst.reset();
    else {
      if (!dst) dst.emplace();
      CopyField(*src, *dst, map, registry);
    }
  } else if constexpr (std::is_pointer_v<T>) {
    if constexpr (Referable<std::remove_pointer_t<T>>) dst = Remap(src, map);
    else dst = src;  // an asset
  } else if constexpr (IsUiEvent<T>::value) {
    FieldCodec<T>::Copy(src, dst, map);
  } else if constexpr (IsHandle<T>::value) {
    dst = T(Remap(src.Get(), map));
  } else if constexpr (IsFunction<T>::value) {
    FieldCodec<T>::Copy(src, dst, map);
  } else if constexpr (std::is_class_v<T> && !IsSharedPtr<T>::value && !std::same_as<T, std::string> &&
                       !std::same_as<T, Vec2> && !std::same_as<T, Vec2i> && !std::same_as<T, Vec3> &&
                       !std::same_as<T, Vec4> && !std::same_as<T, Color> && !std::same_as<T, Rect>) {
    FieldCodec<T>::Copy(src, dst, map, FindRecordIn(registry, typeid(T)));
  } else {
    dst = src;
  }
}

}  // namespace platform
