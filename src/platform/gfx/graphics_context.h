// The per-GL-context state of the graphics layer, for the files of this
// folder: built-in materials and 1x1 textures, the streaming vertex buffer
// that quads, full-target passes and line batches draw from, the pool of
// temporary render targets, the overlay list, and the engine hooks that
// render the cameras and then the overlays each frame. It is made on first
// use and goes with the engine (its hooks are dropped while the GL context
// still exists, and that frees it).
//
// Each frame the Render phase is recorded (FrameRecording) rather than
// drawn. At its end the recording is compared with the frame on the
// screen: when the commands are the same and no texture or target changed
// its pixels since (the content generation below), the frame is left as it
// is; otherwise the engine is told it changed and the recording is handed
// to GL in the Present phase. Drawing outside the Render phase (the paint
// layers, tests) goes to GL at once, as before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/gfx/frame_recording.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/sprite_atlas.h"
#include "platform/gfx/texture.h"

namespace platform {

enum class BuiltinMaterial { Blit, Quad, VertexColor, QuadBatch };

class Mesh;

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
  // The texture that the images of the screen's UI share (sprite_atlas.h),
  // made on first use; nullptr while it is off.
  SpriteAtlas* spriteAtlas();
  // On (as made) or off: every image then draws from its own texture.
  void SetSpriteAtlasOn(bool on);

  // Draws `count` vertices with one pass of a material into the active
  // target, within `scissor` (pixels of the framebuffer) when given.
  void DrawStream(const Material& material, int pass, const Material::DrawContext& ctx, unsigned glMode,
                  const StreamVertex* vertices, std::size_t count, const std::optional<RectInt>& scissor = {});
  // Draws a mesh with one pass (its binding already resolved) into the active target.
  void DrawMesh(const Mesh& mesh, const PassBinding& binding);
  // Clears the active target (the screen: the whole drawable), within
  // `scissor` when given: its colour when `color` is set, its depth when `depth`.
  void Clear(const std::optional<RectInt>& scissor, std::optional<Color> color, bool depth);
  // Clears the screen's framebuffer whatever target is active.
  void ClearScreen(const std::optional<RectInt>& scissor, std::optional<Color> color, bool depth);
  // Copies all of `src` over all of `dst` with the framebuffer blit.
  void CopyFramebuffer(unsigned srcFbo, Vec2i srcSize, unsigned dstFbo, Vec2i dstSize, bool linear);

  // A framebuffer to read `source` from with the framebuffer blit: a
  // render target's own, or the context's with a texture attached (not
  // while recording, when the attachment could change before the copy is
  // drawn). 0 when there is none.
  unsigned ReadFramebufferOf(const TextureSource& source);

  // While the Render phase is recorded (see the top of the file).
  bool recording() const { return recording_.recording(); }
  // Draws what the recording holds so far, before something reads pixels
  // back in the middle of a frame.
  void FlushRecording();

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

  // The Render phase's hooks: the recording begins, ends and is compared,
  // and (Present) is drawn.
  void BeginRecording();
  // Gives the recording the quad and batch materials' programs, once.
  void SetUpQuadBatching();
  void EndRecording();
  void Present();
  FrameRecording::Target ActiveTarget() const;

  FrameRecording recording_;
  std::uint64_t presentedContent_ = 0;  // the content generation on the screen
  std::uint64_t recordedContent_ = 0;   // the one at the end of this frame's recording
  bool presentedOnce_ = false;
  // Signalled once the GPU has finished the frame presented last (a GLsync).
  void* lastFrameDone_ = nullptr;

  std::unique_ptr<Texture> white_, black_, clear_;
  std::unique_ptr<SpriteAtlas> atlas_;
  bool atlasOn_ = true;
  std::unique_ptr<Material> builtins_[4];
  bool builtinTried_[4] = {false, false, false, false};
  bool batchingSet_ = false;
  unsigned vao_ = 0, vbo_ = 0;
  unsigned readFbo_ = 0;
  std::vector<Temporary> temporaries_;
  std::vector<Overlay> overlays_;
  OverlayId nextOverlay_ = 1;
};

// Counts one GL draw call (Graphics::DrawCallCount reads the total).
void CountDrawCall();
std::uint64_t DrawCallTotal();

// The content generation: counts the changes to the pixels of textures and
// render targets made outside a recorded frame (uploads, storage made or
// released, sampling changed, draws and copies into them). Equal numbers
// mean no texture changed in between.
void NoteContentChange();
std::uint64_t ContentGeneration();

}  // namespace platform
