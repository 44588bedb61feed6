/*
 * Asks each eligible collider for its nearest hit and keeps the closest.
 */
#include "platform/gfx/physics.h"

#include "platform/core/scene_object.h"
#include "platform/gfx/mesh_collider.h"

namespace platform {

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, LayerMask layerMask) {
  std::optional<RaycastHit> best;
  for (MeshCollider* c : MeshCollider::All()) {
    if (!c->isActiveAndEnabled() || !LayerInMask(c->object().layer, layerMask)) continue;
    // The best distance so far becomes the limit, so farther triangles are dropped early; on a tie
    // the first collider stays.
    auto hit = c->Raycast(ray, best ? best->distance : maxDistance);
    if (hit && (!best || hit->distance < best->distance)) best = hit;
  }
  return best;
}

}  // namespace platform
