// The per-GL-context state of the graphics layer, for the files of this
// folder: built-in materials and 1x1 textures, the streaming vertex buffer
// that quads, full-target passes and line batches draw from, the pool of
// temporary render targets, the overlay list, and the engine hooks that
// render the cameras and then the overlays each frame. It is made on first
// use and goes with the engine (its hooks are dropped while the GL context
// still exists, and that frees it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/texture.h"

namespace platform {

// The vertex of streamed draws.
struct StreamVertex {
  Vec3 position;
  Vec2 uv;
  Color color;
};

enum class BuiltinMaterial { Blit, Quad, VertexColor };

class GraphicsContext {
 public:
  // The context of the live engine, made on first use. Aborts with a
  // message when no engine with a window (and so no GL context) exists.
  static GraphicsContext& Get();
  static GraphicsContext* IfExists();
  ~GraphicsContext();
  GraphicsContext(const GraphicsContext&) = delete;
  GraphicsContext& operator=(const GraphicsContext&) = delete;

  const Texture& whiteTexture() const { return *white_; }
  const Texture& blackTexture() const { return *black_; }
  const Texture& clearTexture() const { return *clear_; }
  // An engine material from assets/shaders/engine; nullptr (logged once)
  // when its file is missing or broken.
  Material* Builtin(BuiltinMaterial which);

  // Draws `count` vertices with one pass of a material into the active target.
  void DrawStream(const Material& material, int pass, const Material::DrawContext& ctx, unsigned glMode,
                  const StreamVertex* vertices, std::size_t count);

  RenderTarget* GetTemporary(int width, int height, bool depth, FilterMode filter);
  void ReleaseTemporary(RenderTarget* target);
  // Destroys free temporaries: all of them, or those unused for two frames.
  void FlushTemporaries(bool all);

  using OverlayId = std::uint64_t;
  OverlayId AddOverlay(int order, std::function<void()> draw);
  void RemoveOverlay(OverlayId id);
  // Cameras in depth order, then overlays by order (the Render phase).
  void RenderFrame();

 private:
  GraphicsContext();
  struct Temporary {
    std::unique_ptr<RenderTarget> target;
    bool depth = false;
    bool inUse = false;
    int idleFrames = 0;
  };
  struct Overlay {
    OverlayId id;
    int order;
    std::function<void()> draw;
  };

  std::unique_ptr<Texture> white_, black_, clear_;
  std::unique_ptr<Material> builtins_[3];
  bool builtinTried_[3] = {false, false, false};
  unsigned vao_ = 0, vbo_ = 0;
  std::size_t vboBytes_ = 0;
  std::vector<Temporary> temporaries_;
  std::vector<Overlay> overlays_;
  OverlayId nextOverlay_ = 1;
};

// Counts one GL draw call (Graphics::DrawCallCount reads the total).
void CountDrawCall();
std::uint64_t DrawCallTotal();

}  // namespace platform
