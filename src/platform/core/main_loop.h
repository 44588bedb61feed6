// The app's frame loop, which differs between the desktop and the browser.
//
// On the desktop RunMainLoop calls `frame` and sleeps between frames until
// the next one is due (Engine::WaitForNextFrame), until `frame` says stop,
// then calls `done` and returns. In the browser a page may not block: the
// loop becomes the page's per-frame callback, which runs a frame only when
// one is due (Engine::FrameDue) and returns at once otherwise; RunMainLoop
// returns before the first frame, and `done` runs after the last one. Keep
// whatever `frame` and `done` use alive beyond main's scope (own it in them).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/core/math.h"

namespace platform {

class Engine;

void RunMainLoop(Engine& engine, std::function<bool()> frame, std::function<void()> done);

// Called from `done` with the exit code: the desktop's main returns it; a
// page ends the app's runtime (what it shows stays).
void ExitLoop(int code);

// Where an object (by its path, as scripts name it) is on the screen, in
// screen pixels; nullopt when it is not shown.
using ObjectLocator = std::function<std::optional<Rect>(const std::string& path)>;
// Lets the page's own scripts (a browser test) find the app's controls:
// window.tintora.locate(path) gives the object's rectangle in the page's
// CSS pixels, or null. The desktop has no page; its scripts find objects
// through the script player.
void ExposeObjectLocator(ObjectLocator locate);

}  // namespace platform
