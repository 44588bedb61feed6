// A modal window for the immediate-mode GUI pass: a fixed rectangle with
// a title, lines of text and a row of buttons, over a dimmed screen. Call it
// from a component's Gui() every frame while the window should show.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace platform {

struct ModalDesc {
  std::string title;                 // also tells windows apart; empty: no title bar
  Rect rect;                         // screen pixels from the bottom-left
  std::vector<std::string> labels;   // wrapped lines of text
  std::vector<std::string> buttons;  // left to right, sharing the width
  Color dim{0, 0, 0, 0.45f};         // laid over everything under the window
};

// Draws the window this frame. Returns the index of the button clicked this
// frame, or -1 (also when the GUI pass is not drawing).
int ModalWindow(const ModalDesc& desc);

}  // namespace platform
