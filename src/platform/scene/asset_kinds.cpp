#include "platform/scene/asset_kinds.h"

#include <map>

namespace platform {
namespace {
std::map<std::type_index, AssetKind>& Kinds() {
  static std::map<std::type_index, AssetKind> kinds;
  return kinds;
}
}  // namespace

const AssetKind* AssetKinds::Find(std::type_index type) {
  auto it = Kinds().find(type);
  return it == Kinds().end() ? nullptr : &it->second;
}

void AssetKinds::Add(std::type_index type, AssetKind kind) { Kinds().insert_or_assign(type, std::move(kind)); }

void AssetKinds::Remove(std::type_index type) { Kinds().erase(type); }

}  // namespace platform
