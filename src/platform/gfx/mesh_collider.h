// A collider shaped like a mesh, for Physics::Raycast. It uses `sharedMesh`
// when set, else the mesh of the MeshRenderer on the same object (looked up
// at each cast, so a mesh rebuilt later is what gets hit).
#pragma once

#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/gfx/physics.h"

namespace platform {

class Mesh;

class MeshCollider final : public Component {
 public:
  MeshCollider();
  ~MeshCollider() override;

  Mesh* sharedMesh = nullptr;  // not owned
  // The mesh it collides with, or nullptr.
  const Mesh* mesh() const;
  // The nearest hit of a world-space ray within `maxDistance`.
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const;

  static const std::vector<MeshCollider*>& All();
};

}  // namespace platform
