// Draws a mesh with a material (every pass, in order) at its object's
// transform, for each camera that sees its layer.
#pragma once

#include <memory>

#include "platform/gfx/mesh.h"
#include "platform/gfx/renderer.h"

namespace platform {

class Material;

class MeshRenderer final : public Renderer {
 public:
  // The material; not owned (the scene or its owner keeps it).
  Material* material = nullptr;

  // The owned mesh, or nullptr when it has none.
  Mesh* mesh() const { return mesh_.get(); }
  // The mesh, made empty when it has none.
  Mesh& EnsureMesh();
  void SetMesh(std::unique_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

  void Draw(const CameraView& view) override;

 private:
  std::unique_ptr<Mesh> mesh_;
};

}  // namespace platform
