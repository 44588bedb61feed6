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

// [SECTION] a modal window laid out by hand

// A label or a button at a fixed place of a PlacedModalDesc window.
struct PlacedItem {
  enum class Kind { Label, Button };
  Kind kind = Kind::Label;
  Rect rect;  // pixels from the window's top-left corner (its title bar included)
  std::string text;
};

// A window whose items sit where the layout puts them, in pixels from the
// top-left as immediate-mode layouts are written: the window's rectangle
// from the screen's top-left corner, each item's from the window's.
struct PlacedModalDesc {
  std::string title;  // shown in the title bar; also tells windows apart
  Rect rect;
  std::vector<PlacedItem> items;
  Color dim{0, 0, 0, 0.45f};
};

// Draws the window this frame. Returns the index in `items` of the button
// clicked this frame, or -1 (also when the GUI pass is not drawing).
int PlacedModalWindow(const PlacedModalDesc& desc);

}  // namespace platform
