/*
 * Passes the owned mesh and the borrowed material to Graphics::DrawMesh, reading the object's
 * world matrix at each draw.
 */
#include "platform/gfx/mesh_renderer.h"

#include "platform/core/scene_object.h"
#include "platform/gfx/graphics.h"

namespace platform {

Mesh& MeshRenderer::EnsureMesh() {
  if (!mesh_) mesh_ = std::make_unique<Mesh>();
  return *mesh_;
}

void MeshRenderer::Draw(const CameraView& view) {
  if (!mesh_ || !material) return;
  Graphics::DrawMesh(*mesh_, object().WorldMatrix(), view.viewProjection, *material);
}

}  // namespace platform
