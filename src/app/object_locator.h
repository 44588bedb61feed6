// Where a scene object is on the screen, for scripts that name objects
// ("tap @Canvas/Panel/Play"), looked up in the active scene and then in the
// persistent one, in window pixels from the bottom-left.
#pragma once

#include <optional>
#include <string>

#include "platform/core/math.h"
#include "platform/core/scene_manager.h"

namespace tintora {

// The centre of the object's layout rectangle on the screen. Nothing for an
// object that does not exist, is hidden, or has no layout rectangle.
std::optional<platform::Vec2> LocateObject(platform::SceneManager& scenes, const std::string& path);

// The object's screen rectangle, clipped to the screen, when a person could
// see and tap it now: it is shown, part of it is inside the window, and no
// element of something else (a panel above it, the fade overlay) catches
// taps at its centre. Nothing otherwise.
std::optional<platform::Rect> ObjectOnScreen(platform::SceneManager& scenes, const std::string& path);

// The path of the right answer's button of the grown-up gate on show, or
// nothing while no gate shows.
std::optional<std::string> ShownGateAnswer(platform::SceneManager& scenes);

}  // namespace tintora
