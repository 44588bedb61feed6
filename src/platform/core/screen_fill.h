// Solid rectangles on the screen without any shader: a scissored clear.
// Enough for a diagnostic display before the UI layer is up, and for
// clearing the screen each frame.
#pragma once

#include "platform/core/math.h"

namespace platform {

// Clears the whole default framebuffer to a colour.
void ClearScreen(Color color);
// Fills a rectangle of the screen area, in its pixels from the bottom-left.
void FillScreenRect(Rect rect, Color color);

}  // namespace platform
