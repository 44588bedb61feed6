// What the event system tells a UI component about one pointer: where it is,
// where it went down, which button, and which objects it pressed and drags.
// Object references are weak handles, since a handler may destroy objects.
#pragma once

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace platform {

struct PointerEventData {
  enum class InputButton { Left = 0, Right = 1, Middle = 2 };

  InputButton button = InputButton::Left;
  Vec2 position;       // screen pixels, bottom-left origin
  Vec2 delta;          // movement since the last frame
  Vec2 pressPosition;  // where the button went down
  Vec2 scrollDelta;    // wheel movement of this frame (y positive away from the user)
  Handle<SceneObject> pointerCurrentRaycast;  // the top-most element under the pointer
  Handle<SceneObject> pointerPressRaycast;    // the top-most element when the button went down
  Handle<SceneObject> pointerPress;  // the object that took the press (its down or click handler)
  Handle<SceneObject> rawPointerPress;
  Handle<SceneObject> pointerDrag;   // the object that takes the drag
  bool dragging = false;
  bool eligibleForClick = false;
  // A handler of the potential drag may switch the threshold off (sliders
  // follow the pointer from the first pixel).
  bool useDragThreshold = true;
  int clickCount = 0;
  double clickTime = 0;  // unscaled seconds of the last press
};

}  // namespace platform
