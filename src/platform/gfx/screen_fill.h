// The screen as a whole, without any shader: solid rectangles (a scissored
// clear, enough for a diagnostic display before the UI layer is up, and for
// clearing the screen each frame), and reading back what it shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace platform {

// Clears the whole default framebuffer to a colour.
void ClearScreen(Color color);
// Fills a rectangle of the screen area, in its pixels from the bottom-left.
void FillScreenRect(Rect rect, Color color);

class Window;
// The window's back buffer as RGBA rows from the bottom row (what the next
// Swap shows), the whole drawable.
std::vector<std::uint8_t> ReadScreenPixels(const Window& window, int& width, int& height);
// Version string of the GL context ("OpenGL ES 3.2 Mesa ...").
std::string GlVersion();

}  // namespace platform
