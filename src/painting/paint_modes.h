// The modes of the paint screen: which tool is active, what a stroke lays
// down, whether touches paint or move the camera, and the kind of colour.
// All are 32-bit, with the values the scene files and shaders use.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace tintora {

// The active tool. Nothing selects Pen; it stays for the values to line up.
enum class DrawMode : std::int32_t { Pen = 0, Brush = 1, Fill = 2 };

// What a stroke lays down.
enum class PlayMode : std::int32_t { Paint = 0, Pattern = 1, Sticker = 2 };

// The stroke shader's paint kinds, its "_PlayMode" values: glitter or plain
// colour, a sticker stamp, a tiled pattern.
enum class PaintKind : std::int32_t { Glitter = 0, Plain = 1, Sticker = 2, Pattern = 4 };

// Zoom: the camera gestures own the touches and painting is suspended.
enum class Mode : std::int32_t { Draw = 0, Zoom = 1 };

// Glitter or plain colours.
enum class ColorsMode : std::int32_t { Glitter = 0, Colors = 1 };

// The paint kind a stroke of `play` lays down with `colors` chosen.
constexpr PaintKind PaintKindOf(PlayMode play, ColorsMode colors) {
  if (play == PlayMode::Sticker) return PaintKind::Sticker;
  if (play == PlayMode::Pattern) return PaintKind::Pattern;
  return colors == ColorsMode::Colors ? PaintKind::Plain : PaintKind::Glitter;
}

// The kind of a shader value as stored in a stroke log; glitter for a value
// that is none of the kinds.
constexpr PaintKind PaintKindFromValue(float value) {
  for (PaintKind k : {PaintKind::Glitter, PaintKind::Plain, PaintKind::Sticker, PaintKind::Pattern})
    if (value == static_cast<float>(k)) return k;
  return PaintKind::Glitter;
}

constexpr float ShaderValue(PaintKind kind) { return static_cast<float>(kind); }

}  // namespace tintora
