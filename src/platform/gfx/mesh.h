// A triangle mesh: vertex positions, texture coordinates, colours, normals
// and tangents (one entry per vertex each; empty means the default), and
// triangles as index triples. The GPU copy is rebuilt at the next draw after
// any change. Normals, tangents and bounds can be recomputed from the rest.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/math.h"

namespace platform {

// An axis-aligned box.
struct Bounds {
  Vec3 center;
  Vec3 size;
  Vec3 min() const { return center - size * 0.5f; }
  Vec3 max() const { return center + size * 0.5f; }
  friend constexpr bool operator==(const Bounds&, const Bounds&) = default;
};

class Mesh {
 public:
  Mesh() = default;
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  // Drops every array and the triangles.
  void Clear();

  void SetVertices(std::vector<Vec3> vertices);
  void SetUV(std::vector<Vec2> uv);
  void SetColors(std::vector<Color> colors);
  void SetNormals(std::vector<Vec3> normals);
  void SetTangents(std::vector<Vec4> tangents);
  // Index triples into the vertices. Refused (false, log "gfx.mesh_index")
  // when the count is not a multiple of 3 or an index is out of range.
  bool SetTriangles(std::vector<int> triangles);

  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<Vec2>& uv() const { return uv_; }
  const std::vector<Color>& colors() const { return colors_; }
  const std::vector<Vec3>& normals() const { return normals_; }
  const std::vector<Vec4>& tangents() const { return tangents_; }
  const std::vector<int>& triangles() const { return triangles_; }
  const Bounds& bounds() const { return bounds_; }

  // Per-vertex normals: the normalised sum of the normals of its triangles.
  void RecalculateNormals();
  // Per-vertex tangents from the texture coordinates; w is the handedness
  // (-1 when the uv axes are mirrored against the normal).
  void RecalculateTangents();
  // The box around the vertices.
  void RecalculateBounds();

  // Draws the triangles with the current program (used by Graphics::DrawMesh).
  void DrawNow() const;
  // Counts the changes: a mesh of the same version draws the same.
  std::uint64_t version() const { return version_; }

 private:
  void Upload() const;
  void Changed() {
    dirty_ = true;
    ++version_;
  }

  std::vector<Vec3> vertices_;
  std::vector<Vec2> uv_;
  std::vector<Color> colors_;
  std::vector<Vec3> normals_;
  std::vector<Vec4> tangents_;
  std::vector<int> triangles_;
  Bounds bounds_;
  mutable bool dirty_ = true;
  std::uint64_t version_ = 0;
  mutable unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  mutable int indexCount_ = 0;
};

}  // namespace platform
