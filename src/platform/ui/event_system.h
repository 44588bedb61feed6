// Turns the engine's pointer input into UI events, once a frame in its
// Update: for each mouse button (the primary pointer is button 0, which a
// first touch drives too) it hit-tests the pointer position, sends
// pointer-down to the element under it, pointer-up to the element that took
// the press, and a click when the press and the release land on the same
// element; a pointer that moves more than `pixelDragThreshold` pixels while
// pressed starts a drag of the nearest drag handler (begin, drag, end), and
// a drag that begins takes the press away from a different pressed element,
// so dragging a scroll view never clicks the button it started on. The
// mouse wheel scrolls the element under the pointer. It also keeps the
// current selection: a press selects the selectable under it (nothing
// when it hits no selectable).
//
// One event system is current at a time (the last one enabled).
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/ui_raycast.h"

namespace platform {

class EventSystem : public Component {
 public:
  // The live event system, or nullptr.
  static EventSystem* current();

  int pixelDragThreshold = 10;

  // While this answers true, the pointer belongs to a layer drawn over the
  // UI (a window of the immediate-mode GUI): no element counts as under it,
  // so presses, clicks and the wheel reach nothing here. Empty: never.
  static inline std::function<bool()> pointerTakenElsewhere;

  SceneObject* currentSelectedGameObject() const { return selected_.Get(); }
  // Moves the selection, telling the old one it lost it and the new one it got it.
  void SetSelectedGameObject(SceneObject* object);
  // Whether the primary pointer was over a UI element that catches rays at
  // the last update.
  bool IsPointerOverGameObject() const { return overUi_; }
  // The hit test at a screen point, top-most first.
  std::vector<RaycastResult> RaycastAll(Vec2 screenPoint) const { return platform::RaycastAll(screenPoint); }
  // The state of a mouse button's pointer, for inspection.
  const PointerEventData& pointer(PointerEventData::InputButton button) const {
    return pointers_[static_cast<int>(button)];
  }
  // Processes the current input now (Update calls it once a frame).
  void Process();

 protected:
  void Enabled() override;
  void Disabled() override;
  void Update() override { Process(); }

 private:
  void ProcessPress(PointerEventData& data, bool pressed, bool released, SceneObject* over);
  void ProcessDrag(PointerEventData& data);
  void ProcessEnterExit(SceneObject* over);

  std::array<PointerEventData, 3> pointers_;
  Handle<SceneObject> selected_;
  Handle<SceneObject> hovered_;
  Vec2 lastPosition_;
  bool hasLastPosition_ = false;
  bool overUi_ = false;
};

}  // namespace platform
