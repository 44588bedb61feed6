// Keeps alive the assets that an object's components point at without
// owning them (a sprite's texture, an audio player's clip, a material). The
// scene loader adds one to every object whose fields name such assets; a
// copy of the object shares them, so an asset goes once the last object
// that names it is gone.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"

namespace platform {

class AssetPins final : public Component {
 public:
  // Keeps `asset` (once, however often it is added).
  void Add(std::shared_ptr<void> asset);
  const std::vector<std::shared_ptr<void>>& assets() const { return assets_; }

 private:
  std::vector<std::shared_ptr<void>> assets_;
};

}  // namespace platform
