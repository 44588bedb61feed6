// What the environment says about the display a window would go on: the
// DISPLAY and WAYLAND_DISPLAY variables, and the video driver chosen with
// SDL_VIDEODRIVER. SDL's offscreen and dummy drivers show nothing; chosen
// on purpose they mean a run without a window (the tests, scripted runs).
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Whether `driver` is one of SDL's video drivers without a display.
bool IsWindowlessVideoDriver(std::string_view driver);

// Whether SDL_VIDEODRIVER (a name, or names separated by commas) names `driver`.
bool VideoDriverChosen(std::string_view driver);

// Whether SDL_VIDEODRIVER is set to a driver without a display.
bool NoDisplayDriverChosen();

// Whether DISPLAY or WAYLAND_DISPLAY is set (to anything but "").
bool DisplayVariablesSet();

// Whether a box or window can be shown at all: DisplayVariablesSet(), and SDL_VIDEODRIVER does not name a driver without a display.
bool DisplayNamed();

// Which display was looked for, for the person who started the app: "no
// display to open the window on: ..." with the variables that are set.
std::string NoDisplayReason();

}  // namespace platform
