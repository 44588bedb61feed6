// Where a scene object is on the screen, for scripts that name objects
// ("tap @Canvas/Panel/Play"): the centre of its layout rectangle's screen
// rectangle, in window pixels from the bottom-left, looked up in the active
// scene and then in the persistent one. Nothing for an object that does not
// exist, is hidden, or has no layout rectangle.
#pragma once

#include <optional>
#include <string>

#include "platform/core/math.h"
#include "platform/core/scene_manager.h"

namespace tintora {

std::optional<platform::Vec2> LocateObject(platform::SceneManager& scenes, const std::string& path);

}  // namespace tintora
