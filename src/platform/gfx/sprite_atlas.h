// One texture shared by the images of the screen's UI. Icons, button
// bubbles, panels and the context's 1x1 white each bind a texture of their
// own, so quads showing them cannot join one draw call even where they lie
// side by side. The atlas holds a copy of each image that the engine's quads
// draw on the screen; such a quad then samples the copy instead, at the same
// texels, and the frame recording merges its quads as draws of one binding.
//
// An image is copied in (framebuffer blits on the GPU, outside a recorded
// frame) after the first frame that draws it, and the frames after that draw
// it from the atlas. Its copy has its edge texels repeated once around it, so
// that bilinear samples at the image's edge read what clamp-to-edge sampling
// of the image itself reads. Only images sampled that way (bilinear, clamped,
// no mip levels) and coordinates within the image (0..1) are drawn through
// the atlas; a texture whose pixels or sampling change afterwards draws as
// itself until it is copied again.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/math.h"
#include "platform/gfx/texture_source.h"

namespace platform {

class Texture;

class SpriteAtlas final : public TextureSource {
 public:
  static constexpr int kSide = 2048;
  // The largest image side the atlas takes.
  static constexpr int kMaxImageSide = 640;

  // `white`: the context's 1x1 white texture, held from the start.
  explicit SpriteAtlas(const Texture& white);
  ~SpriteAtlas() override;
  SpriteAtlas(const SpriteAtlas&) = delete;
  SpriteAtlas& operator=(const SpriteAtlas&) = delete;

  unsigned glId() const override { return tex_; }

  // The coordinates in the atlas of `uv` (coordinates of `texture`), while
  // the atlas holds the texture's current pixels. A texture it could hold
  // and does not is noted for CopyNoted.
  std::optional<Rect> Find(const TextureSource& texture, const Rect& uv);
  // Copies the textures noted since the last call into the atlas, with
  // framebuffer blits from `readFbo(texture)` (a framebuffer that reads it).
  // Not while a frame is recorded. Leaves the active render target bound.
  template <typename ReadFbo>
  void CopyNoted(ReadFbo&& readFbo) {
    for (TextureSourceId id : noted_) CopyIn(id, readFbo(id));
    noted_.clear();
  }
  bool hasNoted() const { return !noted_.empty(); }
  // How many textures the atlas holds now (the white included).
  int held() const { return static_cast<int>(entries_.size()); }

 private:
  struct Entry {
    int x = 0, y = 0;  // the image's first texel (its border lies around it)
    int width = 0, height = 0;
    std::uint64_t version = 0;  // Texture::pixelVersion at the copy
    bool white = false;
  };
  struct Shelf {
    int y = 0, height = 0, used = 0;
  };
  void SamplingChanged() override {}
  // Whether the atlas could draw `texture` (its kind, size and sampling).
  static const Texture* Eligible(const TextureSource& texture);
  void CopyIn(TextureSourceId id, unsigned readFbo);
  // A free place of w x h texels (border included); false when full.
  bool Place(int w, int h, int& x, int& y);
  // Starts empty again (but for the white) when most of it holds textures
  // that are gone.
  bool ReclaimIfMostlyGone();

  unsigned tex_ = 0, fbo_ = 0;
  TextureSourceId white_ = 0;
  std::unordered_map<TextureSourceId, Entry> entries_;
  std::vector<TextureSourceId> noted_;
  std::unordered_set<TextureSourceId> refused_;  // no room when copied; not noted again
  std::vector<Shelf> shelves_;
  int nextShelf_ = 0;
};

}  // namespace platform
