// Every scene object and component is an Object: it has a slot in a registry
// so that weak handles (an index and a generation) can refer to it. Once the
// object is destroyed its slot's generation moves on and every handle to it
// reads as absent, never as a dangling pointer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace platform {

struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 never names a live object
  friend constexpr bool operator==(ObjectId, ObjectId) = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }

  // The live object with this id, or nullptr once it is gone.
  static Object* Find(ObjectId id);
  // How many objects are alive, for leak checks.
  static std::size_t LiveCount();

 private:
  ObjectId id_;
};

// A non-owning reference that reads as absent once its target is destroyed.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) : id_(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}
  Handle(T& target) : Handle(&target) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Handle(const Handle<U>& other) : Handle(other.Get()) {}

  // The target, or nullptr when it was never set or no longer exists.
  T* Get() const { return static_cast<T*>(Object::Find(id_)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  ObjectId id() const { return id_; }
  void Reset() { id_ = {}; }

  friend bool operator==(const Handle& a, const Handle& b) { return a.id_ == b.id_; }
  friend bool operator==(const Handle& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  ObjectId id_;
};

}  // namespace platform
