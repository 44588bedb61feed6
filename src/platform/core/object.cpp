/*
 * Gives each Object a slot in one shared table when it is constructed and frees the slot when it
 * is destroyed, so that Find can turn an id into a pointer or nullptr by comparing generations.
 */
#include "platform/core/object.h"

#include <vector>

namespace platform {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

// Slot 0 is never used, so a default ObjectId never finds anything.
struct Registry {
  std::vector<Slot> slots{Slot{}};
  std::vector<std::uint32_t> free;
  std::size_t live = 0;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

Object::Object() {
  Registry& r = registry();
  std::uint32_t index;
  if (!r.free.empty()) {
    index = r.free.back();
    r.free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(r.slots.size());
    r.slots.push_back(Slot{});
  }
  r.slots[index].object = this;
  id_ = ObjectId{index, r.slots[index].generation};
  ++r.live;
}

Object::~Object() {
  Registry& r = registry();
  Slot& s = r.slots[id_.index];
  s.object = nullptr;
  // Freeing slot 5 at generation 1 leaves it at 2, so an old id {5, 1} stops matching even after
  // the slot is reused. A wrap to 0 is moved on to 1, since Find rejects 0.
  if (++s.generation == 0) s.generation = 1;
  r.free.push_back(id_.index);
  --r.live;
}

Object* Object::Find(ObjectId id) {
  const Registry& r = registry();
  if (id.generation == 0 || id.index >= r.slots.size()) return nullptr;
  const Slot& s = r.slots[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}

std::size_t Object::LiveCount() { return registry().live; }

}  // namespace platform
