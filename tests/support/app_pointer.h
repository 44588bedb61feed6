// Pointer input for the tests that drive the whole app's scenes: each
// press, move or release is queued and one frame runs it; a tap is a press
// and a release at a screen point, or at the centre of a scene object found
// by its path, then `settle` frames for the click to act.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/object_locator.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"

namespace testing_support {

inline void Pointer(platform::Engine& engine, platform::PointerEvent::Kind kind, platform::Vec2 at) {
  engine.input().Queue(platform::PointerEvent{.kind = kind, .button = 0, .position = at});
  engine.Frame();
}

inline void TapAt(platform::Engine& engine, platform::Vec2 at, int settle) {
  Pointer(engine, platform::PointerEvent::Kind::Down, at);
  Pointer(engine, platform::PointerEvent::Kind::Up, at);
  engine.Frames(settle);
}

inline void TapObject(platform::Engine& engine, const std::string& path, int settle) {
  const std::optional<platform::Vec2> at = tintora::LocateObject(engine.scenes(), path);
  ASSERT_TRUE(at) << path << " is not on the screen";
  TapAt(engine, *at, settle);
}

}  // namespace testing_support
