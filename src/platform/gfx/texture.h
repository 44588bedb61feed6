// A texture: an RGBA image of 8 bits a channel kept twice, as CPU pixels and
// as a GL texture (or, for images nobody reads back, as a GL texture only:
// TextureDesc::keepPixels, Deferred). The CPU pixels run row by row from the bottom row (pixel
// (x, y) is element y * width + x), as GL uploads and reads them; changes to
// them reach the GPU at Apply(). PNG files store the top row first; the
// codec flips, so EncodeToPng and LoadImage need no care from the caller.
//
//   auto tex = Texture::Create({.width = 256, .height = 256, .mipmaps = true});
//   tex->SetPixel(0, 0, {255, 0, 0, 255});   // bottom-left texel
//   tex->Apply();                            // upload, regenerate mip levels
#pragma once

#include <cstdint>
#include <functional>
#include <future>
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
  // False: only the GPU copy is kept; pixels() and bytes() are empty and
  // Apply() uploads nothing. For images that are drawn but never read back
  // on the CPU (scene pictures, icons, thumbnails).
  bool keepPixels = true;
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
  // A mipmapped texture of a copy of `image` whose levels below are made on
  // the CPU (MipLevelsBelow, mip_levels.h), typically on a worker thread
  // while this uploads the image itself: no glGenerateMipmap on the calling
  // thread. WithLevels, then SetImage. nullptr as FromImage.
  static std::unique_ptr<Texture> FromImage(const PixelImage& image, std::future<std::vector<PixelImage>> levels,
                                            const TextureDesc& desc = {});
  // A mipmapped texture of desc's size whose storage for every level is
  // made now, with transparent CPU pixels when it keeps them: a texture to
  // fill later with SetImage, its fresh memory paid for ahead, where that
  // does not show. desc.mipmaps is taken as true. nullptr as Create.
  static std::unique_ptr<Texture> WithLevels(const TextureDesc& desc);
  // A texture of a known size whose pixels `decode` makes on first use: the
  // GL storage is made and filled the first time glId() is asked for (a
  // draw or a copy from it), so an image that is never shown is never
  // decoded. Prefetch() runs the decode on a worker thread ahead of that
  // use. No CPU pixels are kept (desc.keepPixels is ignored). A decode that
  // fails, or gives another size, leaves the texture transparent black,
  // with a log warning "gfx.deferred_decode". nullptr for a size outside
  // 1..kMaxSide, as Create.
  using DecodeFn = std::function<std::optional<PixelImage>()>;
  static std::unique_ptr<Texture> Deferred(int width, int height, DecodeFn decode, const TextureDesc& desc = {});
  ~Texture() override;

  unsigned glId() const override {
    if (deferred_) Materialize();
    return tex_;
  }

  // [SECTION] deferred pixels (see Deferred)
  // Starts the decode of a deferred texture on a worker thread; nothing for
  // one already decoding or uploaded, or for another texture. Thread-safe
  // against nothing: call it on the main thread.
  void Prefetch() const;
  // Whether the pixels are on the GPU: false only for a deferred texture
  // before its first use.
  bool uploaded() const { return deferred_ == nullptr; }
  // Whether Prefetch started the decode of a deferred texture not uploaded yet.
  bool decoding() const;
  // Whether a use now waits for no decode: uploaded, or its prefetch done.
  bool decodeReady() const;
  // A copy of the function that makes a deferred texture's pixels, before or
  // after its upload, for a caller that wants them elsewhere (a smaller copy
  // made on a worker); it may run on any thread. Empty for a texture made
  // otherwise.
  const DecodeFn& PixelSource() const { return source_; }
  // Lets go of the GPU copy of a deferred texture once uploaded: its storage
  // is freed and it is deferred again, decoded anew at its next use (or
  // Prefetch). For large pictures out of sight for a while. Nothing for a
  // texture made otherwise or not uploaded.
  void Unload() const;
  // Whether CPU pixels are kept (pixels() is not empty).
  bool keepsPixels() const { return !pixels_.empty(); }
  // Keeps only the GPU copy from now on, as a texture made without pixels
  // (pixels() and bytes() become empty, Apply() uploads nothing).
  void DropPixels() { std::vector<Color32>().swap(pixels_); }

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
  // Replaces the pixels (kept ones too) with a copy of `image` and the levels
  // below with `levels`, made on the CPU (see FromImage): the image is
  // uploaded while `levels` may still be in the making, and this waits for
  // them before it returns, so the texture is whole when drawn. Levels that
  // do not fit the image (count or sizes) are logged ("gfx.mip_levels") and
  // the GL makes them instead. False, with the texture unchanged and a log
  // warning "gfx.pixel_count", for an image of another size; on a texture
  // without mip levels only the image is taken.
  bool SetImage(const PixelImage& image, std::future<std::vector<PixelImage>> levels);
  // SetImage in two steps, for a caller that spreads them over frames: the
  // image alone (the texture is not whole until its levels follow; false as
  // SetImage)...
  bool SetBaseLevel(const PixelImage& image);
  // ...then the levels below it (as SetImage takes them; nothing on a
  // texture without mip levels).
  void SetLevelsBelow(const std::vector<PixelImage>& below);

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

  // Counts the uploads of the texture's pixels: equal numbers, the same pixels.
  std::uint64_t pixelVersion() const { return pixelVersion_; }

  // How many textures exist, for leak checks.
  static int LiveCount();

 private:
  struct DeferredDecode;
  // With `gpuOnlyRgba`, the storage is made from those bytes and `pixels`
  // (empty) is not uploaded.
  // Without `allocate`, no storage is made (the caller makes it).
  Texture(const TextureDesc& desc, std::vector<Color32> pixels, const void* gpuOnlyRgba = nullptr,
          bool allocate = true);
  // A texture with a GL name and sampling but no storage yet (Deferred).
  Texture(const TextureDesc& desc, std::unique_ptr<DeferredDecode> deferred);
  // Decodes (or waits for the prefetch), makes the storage and uploads.
  void Materialize() const;
  void Upload(const void* rgba);
  // Makes the GL storage, filled from `rgba` when given (then also the mip
  // levels), else undefined.
  void AllocateStorage(const void* rgba = nullptr);
  // Swaps the GL name for a new one without storage (the driver frees the
  // old one's once the draws that read it are done), with the same sampling.
  void RenewName();
  // Makes immutable storage for every level (contents undefined).
  void AllocateLevels();
  void SamplingChanged() override;
  // Every change of the pixels: a new pixelVersion, and frames that draw the
  // texture are drawn again.
  void PixelsChanged();

  unsigned tex_ = 0;
  // Storage made by glTexStorage2D: it cannot be made again under the same
  // name, so a new size takes a new name.
  bool immutable_ = false;
  std::vector<Color32> pixels_;
  // Set until a deferred texture is uploaded (glId() is const, as is a draw).
  mutable std::unique_ptr<DeferredDecode> deferred_;
  DecodeFn source_;  // Deferred's decode, kept after the upload (PixelSource)
  std::uint64_t pixelVersion_ = 0;
};

}  // namespace platform
