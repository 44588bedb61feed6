// A texture: an RGBA image of 8 bits a channel kept twice, as CPU pixels and
// as a GL texture. The CPU pixels run row by row from the bottom row (pixel
// (x, y) is element y * width + x), as GL uploads and reads them; changes to
// them reach the GPU at Apply(). PNG files store the top row first; the
// codec flips, so EncodeToPng and LoadImage need no care from the caller.
//
//   auto tex = Texture::Create({.width = 256, .height = 256, .mipmaps = true});
//   tex->SetPixel(0, 0, {255, 0, 0, 255});   // bottom-left texel
//   tex->Apply();                            // upload, regenerate mip levels
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/math.h"
#include "platform/gfx/texture_source.h"
#include "platform/store/pixel_image.h"

namespace platform {

// Zero width or height is refused; every other field may stay at its default.
struct TextureDesc {
  int width = 0;
  int height = 0;
  bool mipmaps = false;
  FilterMode filter = FilterMode::Bilinear;
  WrapMode wrap = WrapMode::Clamp;
};

class Texture final : public TextureSource {
 public:
  // Largest side a texture may have.
  static constexpr int kMaxSide = 8192;

  // A texture of transparent black pixels, uploaded. nullptr, with a log
  // error "gfx.texture_size", when a side is not within 1..kMaxSide.
  static std::unique_ptr<Texture> Create(const TextureDesc& desc);
  // A texture holding a decoded image (its pixels are taken over), uploaded
  // once; the size comes from the image, the sampling from `desc`. nullptr,
  // with the same log error, for a size outside 1..kMaxSide or pixels that
  // do not match it.
  static std::unique_ptr<Texture> FromImage(PixelImage&& image, const TextureDesc& desc = {});
  ~Texture() override;

  unsigned glId() const override { return tex_; }

  // [SECTION] CPU pixels (bottom row first)
  std::span<Color32> pixels() { return pixels_; }
  std::span<const Color32> pixels() const { return pixels_; }
  // The same pixels as RGBA bytes.
  std::span<const std::uint8_t> bytes() const;
  // Out-of-range coordinates are ignored (Set) or read as transparent (Get).
  void SetPixel(int x, int y, Color32 c);
  Color32 GetPixel(int x, int y) const;
  // Replaces every pixel; refused (false, log "gfx.pixel_count") unless the
  // span holds exactly width * height pixels.
  bool SetPixels(std::span<const Color32> pixels);
  // Uploads the CPU pixels, then regenerates the mip levels when it has them.
  void Apply();

  // Copies `source` (pixels of the active render target, or of the screen
  // when none is active) into the CPU pixels with its lower-left corner at
  // (destX, destY). Parts outside the target or the texture are skipped.
  // Like SetPixels, the GPU copy changes only at Apply().
  void ReadPixels(RectInt source, int destX, int destY);

  // [SECTION] PNG
  // The pixels as a PNG file (top row first); std::nullopt when encoding fails.
  std::optional<std::vector<std::uint8_t>> EncodeToPng() const;
  // Decodes a PNG file, takes the image's size and pixels and uploads them.
  // False, with the texture unchanged and a log warning from the decoder,
  // for malformed files and images over the decoder's limits.
  bool LoadImage(std::span<const std::uint8_t> file);

  // How many textures exist, for leak checks.
  static int LiveCount();

 private:
  Texture(const TextureDesc& desc, std::vector<Color32> pixels);
  void AllocateStorage();
  void SamplingChanged() override;

  unsigned tex_ = 0;
  std::vector<Color32> pixels_;
};

}  // namespace platform
