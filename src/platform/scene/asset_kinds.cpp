/*
 * Keeps one process-wide table of asset kinds keyed by C++ type, searched by type or by extension.
 */
#include "platform/scene/asset_kinds.h"

#include <algorithm>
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

const AssetKind* AssetKinds::FindPreparable(const std::string& extension) {
  // A kind with an empty extension list is never matched here.
  for (const auto& [type, kind] : Kinds())
    if (kind.prepare && std::find(kind.extensions.begin(), kind.extensions.end(), extension) != kind.extensions.end())
      return &kind;
  return nullptr;
}

// Replacing assigns into the existing entry, so pointers from Find stay valid until Remove.
void AssetKinds::Add(std::type_index type, AssetKind kind) { Kinds().insert_or_assign(type, std::move(kind)); }

void AssetKinds::Remove(std::type_index type) { Kinds().erase(type); }

}  // namespace platform
