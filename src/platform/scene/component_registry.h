// The component types a scene file may name, each with its fields by name;
// the records (plain structs) and enumerations those fields use; and the
// methods that events in a scene file may call.
//
//   registry.Register<Mover>("Mover")
//       .Field("speed", &Mover::speed)        // type deduced from the member
//       .Field("target", &Mover::target)      // Button* : a reference
//       .Property("label", &Mover::label, &Mover::SetLabel)  // behind a getter and a setter
//       .Method("Stop", &Mover::Stop);        // callable from events
//   registry.Record<ColoringImage>("ColoringImage").Field("id", &ColoringImage::id);
//   registry.Enum<DrawMode>("DrawMode", {{"Draw", DrawMode::Draw}, {"Zoom", DrawMode::Zoom}});
//
// See field_codec.h for the field types and their JSON. Registering a bad
// field (a duplicate or reserved name) is a programming error and throws
// std::logic_error. The registry must outlive the scenes built from it:
// bound events point at its methods.
#pragma once

#include <concepts>
#include <deque>
#include <functional>
#include <optional>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/scene_types.h"

namespace platform {

class ComponentRegistry;

// Adds fields (and, for components, methods) to one registered type.
template <class C>
class TypeBuilder {
 public:
  TypeBuilder(std::vector<FieldInfo>& fields, ComponentType* component, const ComponentRegistry& registry)
      : fields_(&fields), component_(component), registry_(&registry) {}

  // Registers a data member; its C++ type decides how the file spells it.
  template <class M, class B>
    requires std::is_base_of_v<B, C>
  TypeBuilder& Field(std::string name, M B::*member) {
    CheckName(name);
    const ComponentRegistry* registry = registry_;
    fields_->push_back(FieldInfo{
        .name = std::move(name),
        .typeName = FieldCodec<M>::Name(),
        .read = [member](const nlohmann::json& j, void* owner, ReadContext& ctx) {
          FieldCodec<M>::Read(j, static_cast<B&>(*static_cast<C*>(owner)).*member, ctx);
        },
        .copy = [member, registry](const void* src, void* dst, const CloneMap& map) {
          CopyField(static_cast<const B&>(*static_cast<const C*>(src)).*member,
                    static_cast<B&>(*static_cast<C*>(dst)).*member, map, *registry);
        }});
    return *this;
  }

  // Registers a value that the type keeps behind a getter and a setter.
  // `get(const C&)` returns the value (its type decides how the file spells
  // it, as for Field); `set(C&, value)` stores it, and may refuse it by
  // returning a std::optional<std::string> with the reason, which fails the
  // load. Either is a member function pointer or a callable. A value holding
  // references is set once they are resolved. A copy gets the original's
  // value, references redirected, and sets it on the copy.
  template <class G, class S>
  TypeBuilder& Property(std::string name, G get, S set) {
    using V = std::remove_cvref_t<std::invoke_result_t<G&, const C&>>;
    static_assert(std::is_invocable_v<S&, C&, V&>, "the setter takes the getter's value");
    CheckName(name);
    const ComponentRegistry* registry = registry_;
    fields_->push_back(FieldInfo{
        .name = std::move(name),
        .typeName = FieldCodec<V>::Name(),
        .read =
            [get, set](const nlohmann::json& j, void* owner, ReadContext& ctx) {
              C& self = *static_cast<C*>(owner);
              // On the heap: deferred references write into it after this returns.
              auto value = std::make_shared<V>(std::invoke(get, std::as_const(self)));
              const std::size_t first = ctx.deferred().size();
              FieldCodec<V>::Read(j, *value, ctx);
              const std::size_t pending = ctx.deferred().size() - first;
              if (pending == 0) {
                if (std::optional<std::string> why = ApplySet(set, self, *value)) ctx.Fail(*why);
                return;
              }
              auto left = std::make_shared<std::size_t>(pending);
              for (std::size_t i = first; i < ctx.deferred().size(); ++i) {
                ReadContext::Apply& apply = ctx.deferred()[i].apply;
                apply = [inner = std::move(apply), value, left, set, owner](SceneObject* o, Component* c) {
                  std::string why = inner(o, c);
                  if (why.empty() && --*left == 0)
                    if (std::optional<std::string> bad = ApplySet(set, *static_cast<C*>(owner), *value)) why = *bad;
                  return why;
                };
              }
            },
        .copy =
            [get, set, registry](const void* src, void* dst, const CloneMap& map) {
              C& to = *static_cast<C*>(dst);
              V value = std::invoke(get, std::as_const(to));
              CopyField(V(std::invoke(get, *static_cast<const C*>(src))), value, map, *registry);
              (void)ApplySet(set, to, value);
            }});
    return *this;
  }

  // Registers a method with no argument or one bool, integer, enumeration,
  // float or string argument, so that events in scene files can call it
  // (an enumeration takes its integer value).
  template <class R, class B>
    requires std::is_base_of_v<B, C>
  TypeBuilder& Method(std::string name, R (B::*fn)()) {
    AddMethod(std::move(name), ArgKind::None,
              [fn](Component& c, const ArgValue&) { (static_cast<B&>(static_cast<C&>(c)).*fn)(); });
    return *this;
  }
  template <class R, class B, class P>
    requires std::is_base_of_v<B, C>
  TypeBuilder& Method(std::string name, R (B::*fn)(P)) {
    using A = std::remove_cvref_t<P>;
    AddMethod(std::move(name), scene_detail::KindOf<A>(), [fn](Component& c, const ArgValue& arg) {
      B& self = static_cast<B&>(static_cast<C&>(c));
      if constexpr (std::same_as<A, bool>) (self.*fn)(std::get<bool>(arg));
      else if constexpr (std::integral<A> || std::is_enum_v<A>) (self.*fn)(static_cast<A>(std::get<int>(arg)));
      else if constexpr (std::floating_point<A>) (self.*fn)(static_cast<A>(std::get<float>(arg)));
      else (self.*fn)(std::get<std::string>(arg));
    });
    return *this;
  }

 private:
  template <class S, class V>
  static std::optional<std::string> ApplySet(S& set, C& self, V& value) {
    if constexpr (std::is_void_v<std::invoke_result_t<S&, C&, V&>>) {
      std::invoke(set, self, value);
      return std::nullopt;
    } else {
      return std::invoke(set, self, value);
    }
  }
  void AddMethod(std::string name, ArgKind arg, std::function<void(Component&, const ArgValue&)> invoke) {
    static_assert(std::derived_from<C, Component>, "only components have methods to call");
    if (!component_) throw std::logic_error("methods belong to component types");
    if (component_->FindMethod(name)) throw std::logic_error("method \"" + name + "\" registered twice");
    auto info = std::make_unique<MethodInfo>();
    info->name = std::move(name);
    info->arg = arg;
    info->invoke = std::move(invoke);
    component_->methods.push_back(std::move(info));
  }
  void CheckName(const std::string& name) const {
    if (name.empty()) throw std::logic_error("a field needs a name");
    if (component_ && (name == "type" || name == "enabled"))
      throw std::logic_error("\"" + name + "\" is reserved in component entries");
    for (const FieldInfo& f : *fields_)
      if (f.name == name) throw std::logic_error("field \"" + name + "\" registered twice");
  }

  std::vector<FieldInfo>* fields_;
  ComponentType* component_;
  const ComponentRegistry* registry_;
};

class ComponentRegistry {
 public:
  ComponentRegistry() = default;
  ComponentRegistry(const ComponentRegistry&) = delete;
  ComponentRegistry& operator=(const ComponentRegistry&) = delete;

  // The registry Instantiate uses when none is given; the app fills it.
  static ComponentRegistry& Default();

  // Registers a component type under the name scene files use in "type".
  template <class C>
    requires std::derived_from<C, Component> && std::default_initializable<C>
  TypeBuilder<C> Register(std::string name) {
    ComponentType& t = AddComponent(std::move(name), typeid(C));
    t.create = [](SceneObject& o) -> Component& { return o.AddComponent<C>(); };
    t.self = [](Component& c) -> void* { return static_cast<C*>(&c); };
    return TypeBuilder<C>(t.fields, &t, *this);
  }

  // Registers a struct used as a field value or list element.
  template <class R>
    requires std::default_initializable<R> && std::copyable<R>
  TypeBuilder<R> Record(std::string name) {
    RecordType& t = AddRecord(std::move(name), typeid(R));
    return TypeBuilder<R>(t.fields, nullptr, *this);
  }

  // Registers an enumeration by the names of its values.
  template <class E>
    requires std::is_enum_v<E>
  void Enum(std::string name, std::initializer_list<std::pair<const char*, E>> values) {
    EnumType e{std::move(name), typeid(E), {}};
    for (const auto& [n, v] : values) e.values.emplace_back(n, static_cast<long long>(v));
    AddEnum(std::move(e));
  }

  const ComponentType* FindComponent(std::string_view name) const;
  // The type registered for exactly this C++ type (no base classes).
  const ComponentType* FindComponent(std::type_index type) const;
  const RecordType* FindRecord(std::type_index type) const;
  const EnumType* FindEnum(std::type_index type) const;

 private:
  ComponentType& AddComponent(std::string name, std::type_index type);
  RecordType& AddRecord(std::string name, std::type_index type);
  void AddEnum(EnumType e);

  // Deques keep addresses stable as types are added.
  std::deque<ComponentType> components_;
  std::deque<RecordType> records_;
  std::deque<EnumType> enums_;
  std::map<std::string, const ComponentType*, std::less<>> byName_;
  std::map<std::type_index, const ComponentType*> byType_;
  std::map<std::type_index, const RecordType*> recordsByType_;
  std::map<std::type_index, const EnumType*> enumsByType_;
};

}  // namespace platform
