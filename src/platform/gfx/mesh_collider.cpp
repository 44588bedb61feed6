/*
 * Keeps a list of the live colliders and casts rays against their triangles in world space.
 * Construction and destruction maintain the list that All exposes to Physics. A cast walks every
 * triangle of the current mesh and keeps the nearest hit, so its cost grows with the triangle
 * count.
 */
#include "platform/gfx/mesh_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/mesh_renderer.h"

namespace platform {
namespace {

// Built on first use, so it exists before the first collider is added, whatever the order of
// static initialisation.
std::vector<MeshCollider*>& Registry() {
  static std::vector<MeshCollider*> all;
  return all;
}

Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

MeshCollider::MeshCollider() { Registry().push_back(this); }
MeshCollider::~MeshCollider() { std::erase(Registry(), this); }
const std::vector<MeshCollider*>& MeshCollider::All() { return Registry(); }

const Mesh* MeshCollider::mesh() const {
  if (sharedMesh) return sharedMesh;
  const MeshRenderer* r = object().GetComponent<MeshRenderer>();
  return r ? r->mesh() : nullptr;
}

std::optional<RaycastHit> MeshCollider::Raycast(const Ray& ray, float maxDistance) const {
  const Mesh* m = mesh();
  if (!m) return std::nullopt;
  const Mat4 world = object().WorldMatrix();
  const auto& verts = m->vertices();
  const auto& tris = m->triangles();
  const auto& uv = m->uv();
  std::optional<RaycastHit> best;
  // Barycentric slack so that rays through an edge or a corner still hit.
  constexpr float kEdge = 1e-5f;
  for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
    const int ia = tris[t], ib = tris[t + 1], ic = tris[t + 2];
    // Moving the triangle to world space leaves the ray as it is, so d needs no conversion and the
    // normal comes out right under uneven scale.
    const Vec3 a = world.TransformPoint(verts[ia]);
    const Vec3 e1 = world.TransformPoint(verts[ib]) - a;
    const Vec3 e2 = world.TransformPoint(verts[ic]) - a;
    // Möller-Trumbore, both faces.
    const Vec3 p = Cross(ray.direction, e2);
    const float det = Dot(e1, p);
    // Near zero the ray runs parallel to the triangle or the triangle has no area. The sign tells
    // the face, so abs keeps both.
    if (std::abs(det) < 1e-12f) continue;
    const float inv = 1.f / det;
    const Vec3 s = ray.origin - a;
    // u is the weight of corner b and v that of c; a gets 1 - u - v.
    const float u = Dot(s, p) * inv;
    if (u < -kEdge || u > 1 + kEdge) continue;
    const Vec3 q = Cross(s, e1);
    const float v = Dot(ray.direction, q) * inv;
    if (v < -kEdge || u + v > 1 + kEdge) continue;
    const float d = Dot(e2, q) * inv;
    // d counts lengths of the direction: a plane 10 units away along a direction of length 2 gives
    // 5. At equal distance the earlier triangle stays.
    if (d < 0 || d > maxDistance || (best && d >= best->distance)) continue;
    RaycastHit hit;
    hit.distance = d;
    hit.point = ray.GetPoint(d);
    Vec3 n = Cross(e1, e2);
    const float len = n.Length();
    n = len > 0 ? n * (1.f / len) : Vec3{0, 0, -1};
    // Turned to face against the ray, whichever side was hit.
    hit.normal = Dot(n, ray.direction) > 0 ? n * -1.f : n;
    // The slack lets u or v fall just outside the triangle; clamping keeps all three weights from
    // going negative. u = 1.000005 becomes uc = 1 and vc = 0.
    const float uc = std::clamp(u, 0.f, 1.f), vc = std::clamp(v, 0.f, 1.f - uc);
    if (uv.size() == verts.size())
      hit.textureCoord = uv[ia] * (1 - uc - vc) + uv[ib] * uc + uv[ic] * vc;
    hit.triangleIndex = static_cast<int>(t / 3);
    hit.collider = const_cast<MeshCollider*>(this);
    best = hit;
  }
  return best;
}

}  // namespace platform
