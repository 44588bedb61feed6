/*
 * Keeps the vertex arrays and indices on the CPU and copies them to one interleaved vertex buffer
 * and one index buffer when a draw needs them. The setters, Clear and the normal and tangent
 * passes end in Changed, which marks the GPU copy stale and raises the version; DrawNow uploads a
 * stale copy first. Set vertices before triangles, because indices are checked against the
 * vertices held at that moment.
 */
#include "platform/gfx/mesh.h"

#include <algorithm>
#include <limits>

#include "platform/core/log.h"
#include "platform/gfx/gl_api.h"

namespace platform {
namespace {

Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A vector too short to divide by its length gives the fallback instead of infinities or NaN.
Vec3 Normalized(Vec3 v, Vec3 fallback) {
  const float len = v.Length();
  return len > 1e-12f ? v * (1.f / len) : fallback;
}

}  // namespace

// The names stay 0 until the first Upload, so a mesh that was never drawn makes no GL call here.
Mesh::~Mesh() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
}

void Mesh::Clear() {
  vertices_.clear();
  uv_.clear();
  colors_.clear();
  normals_.clear();
  tangents_.clear();
  triangles_.clear();
  bounds_ = {};
  Changed();
}

void Mesh::SetVertices(std::vector<Vec3> v) { vertices_ = std::move(v); Changed(); }
void Mesh::SetUV(std::vector<Vec2> uv) { uv_ = std::move(uv); Changed(); }
void Mesh::SetColors(std::vector<Color> c) { colors_ = std::move(c); Changed(); }
void Mesh::SetNormals(std::vector<Vec3> n) { normals_ = std::move(n); Changed(); }
void Mesh::SetTangents(std::vector<Vec4> t) { tangents_ = std::move(t); Changed(); }

// Both checks run before the move, so a refused list leaves the old triangles and the version as
// they were. An empty list passes.
bool Mesh::SetTriangles(std::vector<int> triangles) {
  const bool badCount = triangles.size() % 3 != 0;
  const bool badIndex = std::any_of(triangles.begin(), triangles.end(), [&](int i) {
    return i < 0 || static_cast<std::size_t>(i) >= vertices_.size();
  });
  if (badCount || badIndex) {
    log::Warn("gfx.mesh_index", badCount ? "Mesh::SetTriangles: index count is not a multiple of 3"
                                         : "Mesh::SetTriangles: an index is outside the vertices");
    return false;
  }
  triangles_ = std::move(triangles);
  Changed();
  return true;
}

void Mesh::RecalculateNormals() {
  std::vector<Vec3> n(vertices_.size());
  for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
    const int a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
    // Left unnormalised: its length is twice the triangle's area, so larger triangles pull a
    // shared vertex's normal harder. Right-angled legs of 1 and 1 add length 1, legs of 2 and 2
    // add length 4.
    const Vec3 face = Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    for (int i : {a, b, c}) n[i] = n[i] + face;
  }
  // A vertex in no triangle, or whose faces cancel out, gets the same normal that Upload uses for
  // a missing one.
  for (Vec3& v : n) v = Normalized(v, {0, 0, -1});
  normals_ = std::move(n);
  Changed();
}

void Mesh::RecalculateTangents() {
  if (uv_.size() != vertices_.size()) return;
  if (normals_.size() != vertices_.size()) RecalculateNormals();
  std::vector<Vec3> tan(vertices_.size()), bit(vertices_.size());
  for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
    const int a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
    const Vec3 e1 = vertices_[b] - vertices_[a], e2 = vertices_[c] - vertices_[a];
    const Vec2 d1 = uv_[b] - uv_[a], d2 = uv_[c] - uv_[a];
    // Twice the signed area of the triangle in uv space. Near zero the uv give no direction, so
    // the triangle adds nothing.
    const float det = d1.x * d2.y - d2.x * d1.y;
    if (std::abs(det) < 1e-12f) continue;
    const float r = 1.f / det;
    // Solves e1 = s * d1.x + u * d1.y and e2 = s * d2.x + u * d2.y, so s points along growing x of
    // the uv and u along growing y. With d1 = (2, 0) and d2 = (0, 1), det is 2, s is e1 / 2 and u
    // is e2.
    const Vec3 s = (e1 * d2.y - e2 * d1.y) * r;
    const Vec3 u = (e2 * d1.x - e1 * d2.x) * r;
    for (int i : {a, b, c}) {
      tan[i] = tan[i] + s;
      bit[i] = bit[i] + u;
    }
  }
  tangents_.resize(vertices_.size());
  for (std::size_t i = 0; i < vertices_.size(); ++i) {
    const Vec3 n = normals_[i];
    // Gram-Schmidt against the normal.
    const Vec3 t = Normalized(tan[i] - n * Dot(n, tan[i]), {1, 0, 0});
    // With n = (0, 0, -1) and t = (1, 0, 0) the cross product is (0, -1, 0); a summed u direction
    // of (0, 1, 0) then gives -1. A zero sum gives 1.
    const float w = Dot(Cross(n, t), bit[i]) < 0 ? -1.f : 1.f;
    tangents_[i] = {t.x, t.y, t.z, w};
  }
  Changed();
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  Vec3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  // Starting from inverted extremes makes the first vertex replace both corners.
  Vec3 hi = lo * -1.f;
  for (const Vec3& v : vertices_) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  // For x from -1 to 3 the centre is 1 and the size 4. Bounds are not uploaded, so Changed is not
  // called.
  bounds_ = {(lo + hi) * 0.5f, hi - lo};
}

void Mesh::Upload() const {
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
  }
  // Interleaved: position 3, uv 2, colour 4, normal 3, tangent 4.
  constexpr int kFloats = 16;
  std::vector<float> data(vertices_.size() * kFloats);
  for (std::size_t i = 0; i < vertices_.size(); ++i) {
    float* d = &data[i * kFloats];
    const Vec3 p = vertices_[i];
    // An array shorter than the vertices is filled up with defaults, entry by entry.
    const Vec2 t = i < uv_.size() ? uv_[i] : Vec2{};
    const Color c = i < colors_.size() ? colors_[i] : Color::White();
    const Vec3 n = i < normals_.size() ? normals_[i] : Vec3{0, 0, -1};
    const Vec4 g = i < tangents_.size() ? tangents_[i] : Vec4{1, 0, 0, 1};
    const float v[kFloats] = {p.x, p.y, p.z, t.x, t.y, c.r, c.g, c.b, c.a, n.x, n.y, n.z, g.x, g.y, g.z, g.w};
    std::copy(v, v + kFloats, d);
  }
  std::vector<unsigned> idx(triangles_.begin(), triangles_.end());
  // The vertex array must be bound first, since it records the index buffer binding and the
  // attribute layout set below.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(unsigned)), idx.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = kFloats * sizeof(float);
  const int sizes[5] = {3, 2, 4, 3, 4};
  std::size_t offset = 0;
  for (GLuint a = 0; a < 5; ++a) {
    glEnableVertexAttribArray(a);
    // Attributes 0 to 4 start at bytes 0, 12, 20, 36 and 48 of a 64-byte vertex; the order must
    // match the packing above.
    glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
    offset += static_cast<std::size_t>(sizes[a]);
  }
  glBindVertexArray(0);
  indexCount_ = static_cast<int>(idx.size());
  dirty_ = false;
}

void Mesh::DrawNow() const {
  // Upload comes before the count test because it is what sets indexCount_.
  if (dirty_) Upload();
  if (indexCount_ == 0) return;
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
}

}  // namespace platform
