// A render target: a GL framebuffer with an RGBA8 colour texture and an
// optional depth buffer. Its GPU storage is made on first use (or by
// EnsureCreated) and freed by Release; after Resize or Release the next use
// makes fresh, cleared storage of the current size. One target, or the
// screen, is active at a time: every draw goes there.
//
//   auto rt = RenderTarget::Create({.width = w, .height = h, .depth = false});
//   RenderTarget::SetActive(rt.get());  ...draw...  RenderTarget::SetActive(nullptr);
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/core/math.h"
#include "platform/gfx/texture_source.h"
#include "platform/store/pixel_image.h"

namespace platform {

struct RenderTargetDesc {
  int width = 0;
  int height = 0;
  bool depth = false;  // a 24-bit depth buffer as well
  FilterMode filter = FilterMode::Bilinear;
  WrapMode wrap = WrapMode::Clamp;
};

class RenderTarget final : public TextureSource {
 public:
  static constexpr int kMaxSide = 8192;

  // nullptr, with a log error "gfx.target_size", when a side is not within
  // 1..kMaxSide. The storage is made on first use.
  static std::unique_ptr<RenderTarget> Create(const RenderTargetDesc& desc);
  ~RenderTarget() override;

  // The colour texture (its storage made on demand).
  unsigned glId() const override;
  // The framebuffer (its storage made on demand).
  unsigned fbo() const;
  bool hasDepth() const { return depth_; }
  // Its pixels now, bottom row first (as the CPU images of the store).
  PixelImage ReadPixels() const;
  // The same into `into` (width * height pixels, bottom row first, as a
  // texture's CPU pixels), memory the caller has touched already: false,
  // with nothing read, for another count.
  bool ReadPixels(std::span<Color32> into) const;
  // The same as RGBA bytes (width * height * 4), a PixelImage's, say.
  bool ReadPixels(std::span<std::uint8_t> rgba) const;

  // [SECTION] storage: create, valid, release
  // Makes the GPU storage now if it does not exist; false if GL refused it
  // (log error "gfx.target_incomplete").
  bool EnsureCreated() const;
  bool IsCreated() const { return fbo_ != 0; }
  // Frees the GPU storage (contents are lost); the object stays usable.
  void Release();
  // Sets the size; existing contents are dropped. Refused outside 1..kMaxSide.
  bool Resize(int width, int height);
  void SetDepth(bool depth);

  // [SECTION] the active target
  // Makes `target` the destination of every draw; nullptr means the screen.
  static void SetActive(RenderTarget* target);
  static RenderTarget* Active();
  // Pixel size of the active target (the screen area's size for the screen).
  static Vec2i ActiveSize();
  // The lower-left corner of what is drawn into in its framebuffer: (0, 0)
  // for a target, the screen area's corner in the window's drawable.
  static Vec2i ActiveOrigin();
  // Sets the GL viewport to the active target (or the screen area).
  static void ApplyViewport();
  // Binds the active target for drawing again (after code that bound another).
  static void RebindActive();

  // [SECTION] temporaries
  // A pooled target of this size, for short work inside a frame; hand it
  // back with ReleaseTemporary. Free pooled targets are destroyed after two
  // frames unused, or at FlushTemporaries.
  static RenderTarget* GetTemporary(int width, int height, bool depth = false,
                                    FilterMode filter = FilterMode::Bilinear);
  static void ReleaseTemporary(RenderTarget* target);
  static void FlushTemporaries();

  // How many targets hold GPU storage, for leak checks.
  static int LiveCount();

 private:
  explicit RenderTarget(const RenderTargetDesc& desc);
  void SamplingChanged() override;
  // Reads every pixel into `rgba`; the storage exists.
  void ReadInto(void* rgba) const;

  mutable unsigned fbo_ = 0;
  mutable unsigned tex_ = 0;
  mutable unsigned depthBuffer_ = 0;
  bool depth_ = false;
};

}  // namespace platform
