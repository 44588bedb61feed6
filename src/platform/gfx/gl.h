// Immediate-mode drawing in the style of the old fixed-function GL: a
// matrix stack, a pixel projection, and Begin / Color / Vertex / End. Every
// primitive of one Begin..End batch goes to the GPU in ONE draw call with
// the material pass chosen by Material::SetPass (or a plain vertex-colour
// material), into the active render target.
//
// Line coverage. A line primitive is drawn as a one-pixel-wide band, so it
// covers the same pixels on every GPU (GL's own line rasterisation at pixel
// boundaries varies between drivers). In the units of its vertices, pixel
// cell (i, j) spans i..i+1 and j..j+1; a line from (x0, Y) to (x1, Y) covers
// row Y-1 from column min(x0, x1) to column max(x0, x1), both included. So
// under LoadPixelMatrix a row rasteriser draws pixel row y as a line at
// height y+1, and a line that ends one column beyond a run on each side
// covers the run and those two columns. Slanted lines cover the band of
// width 1 around the segment moved by (+0.5, -0.5).
//
//   GL::PushMatrix();
//   GL::LoadPixelMatrix(w, h);
//   material.SetPass(0);
//   GL::Begin(GL::Mode::Lines);
//   GL::Color(c);
//   GL::Vertex3(x1, y + 1, 0);
//   GL::Vertex3(x0, y + 1, 0);
//   GL::End();
//   GL::PopMatrix();
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace platform {

class Material;

class GL {
 public:
  enum class Mode { Lines, Triangles };

  // [SECTION] matrices: one current matrix (projection times model-view)
  static void PushMatrix();
  static void PopMatrix();
  static void LoadIdentity();
  // Maps (0, 0) to the bottom-left and (w, h) to the top-right of the target.
  static void LoadPixelMatrix(float width, float height);
  // LoadPixelMatrix with the active target's size.
  static void LoadPixelMatrix();
  static void LoadMatrix(const Mat4& m);
  static void MultMatrix(const Mat4& m);
  static const Mat4& CurrentMatrix();

  // [SECTION] primitives
  static void Begin(Mode mode);
  static void Color(const platform::Color& c);
  static void TexCoord(Vec2 uv);
  static void Vertex3(float x, float y, float z);
  static void Vertex(Vec3 v) { Vertex3(v.x, v.y, v.z); }
  // Draws the batch (one draw call) and ends it.
  static void End();

  // [SECTION] used by Material
  static void SetMaterial(Material* material, int pass);
  static void ForgetMaterial(const Material* material);
};

}  // namespace platform
