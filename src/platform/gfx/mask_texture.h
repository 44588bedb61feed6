// A single-channel texture, one byte a texel (GL_R8), that a shader reads
// in its red channel as 0..1: a mask. The bytes stay with whoever writes
// them; Upload sends a box of them, so a mask that changed in one corner
// costs that corner, not the whole texture. Sampled texel for texel (point
// filtering), without mip levels.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/gfx/gfx_types.h"
#include "platform/gfx/texture_source.h"

namespace platform {

class MaskTexture final : public TextureSource {
 public:
  // A mask of zeros, uploaded. nullptr, with a log error "gfx.texture_size",
  // when a side is not within 1..8192.
  static std::unique_ptr<MaskTexture> Create(int width, int height);
  ~MaskTexture() override;

  unsigned glId() const override { return tex_; }

  // Uploads the texels of `box` (clipped to the texture) from `bytes`, the
  // whole mask, width * height bytes, bottom row first. False (nothing
  // uploaded) when the bytes do not match the size.
  bool Upload(std::span<const std::uint8_t> bytes, RectInt box);

 private:
  MaskTexture(int width, int height);
  void SamplingChanged() override;

  unsigned tex_ = 0;
};

}  // namespace platform
