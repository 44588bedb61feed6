// What one stroke lays down (StrokeStyle) and the stroke material's
// parameters that carry it to the shader (StrokeParams), resolved once when
// the material is given so that a segment sets values without looking names
// up. See assets/shaders/painting/stroke.shader for what each one means.
#pragma once

#include "painting/paint_modes.h"
#include "platform/core/math.h"
#include "platform/gfx/material.h"

namespace tintora {

struct StrokeStyle {
  PaintKind kind = PaintKind::Glitter;
  platform::Color color = platform::Color::White();
  // The brush radius in texels; a fill uses the page's pixel count, which
  // reaches every pixel of the region.
  float radius = 12;
  // A sticker stamp's width as a share of the page's width; its height
  // follows the sticker image's proportions.
  float stickerWidth = 0.2f;
  // Texels across one pattern tile (0: the pattern image's own size).
  float patternTile = 96;
  // The sticker and pattern images; nullptr leaves the material's own.
  const platform::TextureSource* sticker = nullptr;
  const platform::TextureSource* pattern = nullptr;
};

struct StrokeParams {
  // Resolves every handle on `m` (nullptr: none, and every Set does nothing).
  void Bind(platform::Material* m);

  platform::TextureParam mask;     // "_MaskTex": the region of the stroke
  platform::TextureParam outline;  // "_OutlineTex"
  platform::TextureParam sticker;  // "_BrushTex"
  platform::TextureParam pattern;  // "_PatterneTex"
  platform::VectorParam from, to;  // "_From", "_To": the segment, in texels
  platform::VectorParam firstPos;  // "_FirstPos": where a sticker is centred
  platform::VectorParam color;     // "_Color"
  platform::VectorParam size;      // "_Size": the page in texels
  platform::VectorParam stickerSize;  // "_StickerSize", in texels
  platform::FloatParam radius;        // "_Rad"
  platform::FloatParam patternTile;   // "_PatternTile"
  platform::FloatParam kind;          // "_PlayMode"
};

}  // namespace tintora
