// Drawing entry points of the graphics layer: the full-target pass (Blit),
// target-to-target copies, tinted textured quads for the UI, clears, the
// draw-call counter, and overlays drawn over the cameras each frame.
// Everything draws into the active render target (RenderTarget::SetActive),
// in its pixels with (0, 0) at the bottom-left.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/core/math.h"
#include "platform/gfx/gfx_types.h"

namespace platform {

class Material;
class Mesh;
class RenderTarget;
class TextureSource;

// A quad for Graphics::DrawQuad. Corners are in pixels of the active target,
// origin bottom-left, in the order bottom-left, top-left, top-right,
// bottom-right; they take the uv rectangle's corners in the same order.
struct QuadDraw {
  std::array<Vec2, 4> corners;
  Rect uv{0, 0, 1, 1};
  Color color = Color::White();          // multiplies the texture (vertex colour)
  const TextureSource* texture = nullptr;  // bound as "_MainTex"; nullptr: white
  Material* material = nullptr;            // nullptr: the engine's alpha-blended quad material
  int pass = 0;
  std::optional<RectInt> scissor;          // only these pixels change
  // The texture is a UI image (a sprite, a label) that may be drawn from the
  // images' shared atlas (sprite_atlas.h) on the screen; false for pictures
  // and textures made anew as the app runs.
  bool atlas = false;
};

class Graphics {
 public:
  // The full-target pass: one triangle over `dst` (nullptr: the screen)
  // showing `src` scaled to it, through `material` with `src` bound as
  // "_MainTex" (nullptr: a plain copy). `pass` -1 runs every pass in order.
  // A source that is the destination itself is copied aside first. The
  // active target is the same afterwards. A plain copy between a source and
  // a target of one size is a framebuffer blit instead of a pass (the same
  // pixels).
  static void Blit(const TextureSource& src, RenderTarget* dst, Material* material = nullptr, int pass = -1);
  // Copies the pixels of `src` into `dst` with the framebuffer blit, scaled
  // (bilinear) when the sizes differ.
  static void CopyTexture(const RenderTarget& src, RenderTarget& dst);
  // Clears the active target to `color` (and its depth when asked).
  static void Clear(Color color, bool depth = true);
  // Draws one tinted textured quad into the active target.
  static void DrawQuad(const QuadDraw& quad);

  // Draws a mesh at `model` seen through `viewProjection` into the active
  // target, with one pass of the material (-1: every pass in order).
  static void DrawMesh(const Mesh& mesh, const Mat4& model, const Mat4& viewProjection, Material& material,
                       int pass = -1);

  // Whether the engine's quads on the screen draw their images from the
  // texture those images share (sprite_atlas.h; on unless turned off), for
  // comparisons of the two.
  static void SetSpriteAtlasOn(bool on);

  // GL draw calls made so far; tests take the difference around some work.
  static std::uint64_t DrawCallCount();
  // Changes of GL program made so far by the drawing of frames and draws.
  static std::uint64_t ProgramSwitchCount();

  using OverlayId = std::uint64_t;
  // Each frame, after the cameras, `draw` runs with the screen active, in
  // ascending `order` (the screen-space UI draws there).
  static OverlayId AddOverlay(int order, std::function<void()> draw);
  static void RemoveOverlay(OverlayId id);
  // What the Render phase does: cameras, then overlays. The engine's frame
  // calls it; a test may call it to render without a whole frame.
  static void RenderFrame();
};

}  // namespace platform
