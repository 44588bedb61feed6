// Ray casts against the mesh colliders of the scene. A hit reports the
// point, the distance, the surface normal, the triangle and the texture
// coordinate interpolated across it.
#pragma once

#include <limits>
#include <optional>

#include "platform/core/math.h"
#include "platform/gfx/gfx_types.h"

namespace platform {

class MeshCollider;

struct Ray {
  Vec3 origin;
  Vec3 direction;  // need not be normalised; distances are in its length units
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0;
  Vec2 textureCoord;
  int triangleIndex = -1;
  MeshCollider* collider = nullptr;
};

class Physics {
 public:
  // The nearest hit, within `maxDistance`, on an enabled collider whose
  // object is active and whose layer is in `layerMask`. Both faces count.
  static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                           LayerMask layerMask = kAllLayers);
};

}  // namespace platform
