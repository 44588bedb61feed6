/*
 * Collects vertices between Begin and End and hands them to the graphics context as one triangle
 * stream, turning line pairs into bands first. All calls share one static state without a lock, so
 * they belong on one thread. Matrix, colour, uv and material outlive a batch and carry into the
 * next until they are set again.
 */
#include "platform/gfx/gl.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/gfx/gl_api.h"
#include "platform/gfx/graphics_context.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_target.h"

namespace platform {
namespace {

struct ImmediateState {
  Mat4 matrix;
  std::vector<Mat4> stack;
  bool inBatch = false;
  GL::Mode mode = GL::Mode::Lines;
  platform::Color color = platform::Color::White();
  Vec2 uv;
  std::vector<StreamVertex> points;  // as given
  std::vector<StreamVertex> drawn;   // lines expanded to bands
  Material* material = nullptr;
  int pass = 0;
};

ImmediateState& S() {
  static ImmediateState s;
  return s;
}

// Appends the two triangles of the one-unit band of line a-b (see gl.h).
void AppendBand(std::vector<StreamVertex>& out, const StreamVertex& a, const StreamVertex& b) {
  // The shift moves the ends to cell centres: a line (2, 5) to (6, 5) becomes (2.5, 4.5) to (6.5,
  // 4.5), and half a unit added on every side gives x 2..7, y 4..5, which is row 4, columns 2 to
  // 6.
  const Vec2 pa{a.position.x + 0.5f, a.position.y - 0.5f};
  const Vec2 pb{b.position.x + 0.5f, b.position.y - 0.5f};
  Vec2 d = pb - pa;
  const float len = d.Length();
  // A line whose ends coincide has no direction; taking (1, 0) avoids the division by zero and
  // still yields a one-unit square.
  d = len > 1e-6f ? d / len : Vec2{1, 0};
  const Vec2 along = d * 0.5f;
  const Vec2 across{-along.y, along.x};
  // Each corner keeps the depth, uv and colour of its own end, so these blend along the line.
  auto corner = [](const StreamVertex& src, Vec2 p) {
    StreamVertex v = src;
    v.position.x = p.x;
    v.position.y = p.y;
    return v;
  };
  const StreamVertex c0 = corner(a, pa - along - across);
  const StreamVertex c1 = corner(a, pa - along + across);
  const StreamVertex c2 = corner(b, pb + along + across);
  const StreamVertex c3 = corner(b, pb + along - across);
  out.insert(out.end(), {c0, c1, c2, c0, c2, c3});
}

}  // namespace

void GL::PushMatrix() { S().stack.push_back(S().matrix); }

void GL::PopMatrix() {
  ImmediateState& s = S();
  if (s.stack.empty()) {
    log::Warn("gfx.matrix_stack", "GL::PopMatrix without a PushMatrix");
    return;
  }
  s.matrix = s.stack.back();
  s.stack.pop_back();
}

void GL::LoadIdentity() { S().matrix = Mat4::Identity(); }

void GL::LoadPixelMatrix(float width, float height) { S().matrix = Mat4::Ortho(0, width, 0, height, -1, 1); }

void GL::LoadPixelMatrix() {
  const Vec2i size = RenderTarget::ActiveSize();
  LoadPixelMatrix(static_cast<float>(size.x), static_cast<float>(size.y));
}

void GL::LoadMatrix(const Mat4& m) { S().matrix = m; }
// The new matrix goes on the right, so it acts on vertices before the current one does.
void GL::MultMatrix(const Mat4& m) { S().matrix = S().matrix * m; }
const Mat4& GL::CurrentMatrix() { return S().matrix; }

void GL::Begin(Mode mode) {
  ImmediateState& s = S();
  if (s.inBatch) log::Warn("gfx.begin_twice", "GL::Begin inside a batch; the earlier vertices are dropped");
  s.inBatch = true;
  s.mode = mode;
  s.points.clear();
}

void GL::Color(const platform::Color& c) { S().color = c; }
void GL::TexCoord(Vec2 uv) { S().uv = uv; }

void GL::Vertex3(float x, float y, float z) {
  ImmediateState& s = S();
  if (!s.inBatch) return;
  s.points.push_back({{x, y, z}, s.uv, s.color});
}

void GL::End() {
  ImmediateState& s = S();
  if (!s.inBatch) {
    log::Warn("gfx.end_without_begin", "GL::End without GL::Begin");
    return;
  }
  s.inBatch = false;
  GraphicsContext& gc = GraphicsContext::Get();
  const std::vector<StreamVertex>* vertices = &s.points;
  if (s.mode == Mode::Lines) {
    s.drawn.clear();
    s.drawn.reserve(s.points.size() / 2 * 6);
    // An odd last point has no partner and is dropped: 5 points give 2 bands, 12 vertices.
    for (std::size_t i = 0; i + 1 < s.points.size(); i += 2) AppendBand(s.drawn, s.points[i], s.points[i + 1]);
    vertices = &s.drawn;
  } else {
    // Cuts an unfinished last triangle: 8 points become 6.
    s.points.resize(s.points.size() / 3 * 3);
  }
  Material* m = s.material ? s.material : gc.Builtin(BuiltinMaterial::VertexColor);
  const int pass = s.material ? s.pass : 0;
  if (!m) return;
  glDisable(GL_SCISSOR_TEST);
  // The matrix is read here, not at each vertex, so a change made between Begin and End moves the
  // whole batch.
  gc.DrawStream(*m, pass, {s.matrix, Mat4::Identity(), nullptr}, GL_TRIANGLES, vertices->data(), vertices->size());
}

void GL::SetMaterial(Material* material, int pass) {
  S().material = material;
  S().pass = pass;
}

void GL::ForgetMaterial(const Material* material) {
  // Without this, End would use a pointer to a material that is gone.
  if (S().material == material) S().material = nullptr;
}

}  // namespace platform
