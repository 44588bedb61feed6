// The modes of the paint screen: which tool is active, what a stroke lays
// down, whether touches paint or move the camera, and the kind of colour.
// All are 32-bit, with the values the scene files and shaders use.
#pragma once

#include <cstdint>

namespace tintora {

// The active tool. Nothing selects Pen; it stays for the values to line up.
enum class DrawMode : std::int32_t { Pen = 0, Brush = 1, Fill = 2 };

// What a stroke lays down.
enum class PlayMode : std::int32_t { Paint = 0, Pattern = 1, Sticker = 2 };

// Zoom: the camera gestures own the touches and painting is suspended.
enum class Mode : std::int32_t { Draw = 0, Zoom = 1 };

// Glitter or plain colours.
enum class ColorsMode : std::int32_t { Glitter = 0, Colors = 1 };

}  // namespace tintora
