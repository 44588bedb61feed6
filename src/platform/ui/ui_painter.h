// What UI elements draw with: tinted textured quads in the target's pixels,
// clipped to the current clipping rectangle of the canvas walk. Internal to
// the UI's drawing; an element's Paint receives one.
#pragma once

#include <array>
#include <optional>

#include "platform/core/math.h"

namespace platform {

class Material;
class TextureSource;

class UiPainter {
 public:
  // Pixels outside `clip` stay untouched (std::nullopt: no clipping).
  void SetClip(std::optional<Rect> clip) { clip_ = clip; }
  // Whether the clip leaves nothing to draw.
  bool clippedAway() const { return clip_ && (clip_->width <= 0 || clip_->height <= 0); }

  // One quad: corners bottom-left, top-left, top-right, bottom-right with
  // the matching corners of `uv`. A null texture draws plain colour.
  // `image`: the texture is one of the UI's own images (a sprite, a label),
  // which may be drawn from the images' shared atlas.
  void Quad(const std::array<Vec2, 4>& corners, Rect uv, Color color, const TextureSource* texture,
            Material* material, bool image = false);
  int quadCount() const { return quads_; }

 private:
  std::optional<Rect> clip_;
  int quads_ = 0;
};

}  // namespace platform
