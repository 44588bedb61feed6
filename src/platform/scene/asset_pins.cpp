/*
 * Stores shared ownership of each distinct asset, skipping null and pointers already held.
 */
#include "platform/scene/asset_pins.h"

#include <algorithm>

namespace platform {

void AssetPins::Add(std::shared_ptr<void> asset) {
  if (!asset || std::find(assets_.begin(), assets_.end(), asset) != assets_.end()) return;
  assets_.push_back(std::move(asset));
}

}  // namespace platform
