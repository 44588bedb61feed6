/*
 * Turns mouse state into enter, exit, press, click, drag and scroll calls on UI components.
 * Process hit-tests the pointer once, updates hovering, then runs ProcessPress and ProcessDrag for
 * each button on that button's own PointerEventData, and last sends the wheel. The press step
 * records which objects took the press and may take a drag; later frames act on those records
 * until the release clears them. Enabled event systems sit in a shared list whose last entry is
 * the current one.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/event_dispatch.h"
#include "platform/ui/event_handlers.h"

namespace platform {
namespace {
std::vector<EventSystem*>& Live() {
  static std::vector<EventSystem*> list;
  return list;
}
constexpr double kDoubleClickTime = 0.3;
}  // namespace

using ui_detail::Execute;
using ui_detail::ExecuteHierarchy;
using ui_detail::GetEventHandler;

EventSystem* EventSystem::current() { return Live().empty() ? nullptr : Live().back(); }

void EventSystem::Enabled() { Live().push_back(this); }

void EventSystem::Disabled() {
  std::erase(Live(), this);
  // A press or drag in progress ends with this event system.
  for (PointerEventData& d : pointers_) {
    // The drag handler gets its end call while `d` still describes the drag; the next line then
    // wipes everything but the button.
    if (d.dragging) Execute<IEndDragHandler>(d.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d = PointerEventData{.button = d.button};
  }
  hasLastPosition_ = false;
}

void EventSystem::SetSelectedGameObject(SceneObject* object) {
  if (selected_.Get() == object) return;
  SceneObject* old = selected_.Get();
  // The new selection is stored before either callback, so a handler that asks for the current
  // selection already sees the new object.
  selected_ = object;
  Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::Process() {
  Input& input = Engine::Current().input();
  const Vec2 pos = input.mousePosition();
  // The first update after enabling has no earlier position, so it reports no movement instead of
  // a jump from a stale point.
  const Vec2 delta = hasLastPosition_ ? pos - lastPosition_ : Vec2{};
  lastPosition_ = pos;
  hasLastPosition_ = true;

  const auto hits = platform::RaycastAll(pos);
  const bool elsewhere = pointerTakenElsewhere && pointerTakenElsewhere();
  SceneObject* over = hits.empty() || elsewhere ? nullptr : hits.front().object;
  overUi_ = over != nullptr;
  ProcessEnterExit(over);

  for (int b = 0; b < Input::kButtons; ++b) {
    PointerEventData& d = pointers_[b];
    d.button = static_cast<PointerEventData::InputButton>(b);
    d.position = pos;
    d.delta = delta;
    d.scrollDelta = {};
    d.pointerCurrentRaycast = over;
    // Press runs before drag: a press zeroes the delta, so no drag can start in the same frame,
    // and a release clears pointerDrag, so ProcessDrag then does nothing.
    ProcessPress(d, input.GetMouseButtonDown(b), input.GetMouseButtonUp(b), over);
    ProcessDrag(d);
  }

  const float wheel = input.GetAxis("Mouse ScrollWheel");
  if (wheel != 0 && over) {
    // The wheel shares button 0's data; its scrollDelta was zeroed in the loop above, so one
    // frame's scroll does not carry into the next.
    PointerEventData& d = pointers_[0];
    d.scrollDelta = {0, wheel * 10};
    ExecuteHierarchy<IScrollHandler>(over, [&](IScrollHandler& h) { h.OnScroll(d); });
  }
}

void EventSystem::ProcessEnterExit(SceneObject* over) {
  SceneObject* old = hovered_.Get();
  if (old == over) return;
  hovered_ = over;
  PointerEventData& d = pointers_[0];
  // Exit from every object left, enter into every object newly under the
  // pointer, stopping at the common ancestor.
  auto isAncestorOrSelf = [](SceneObject* a, SceneObject* of) {
    for (SceneObject* o = of; o; o = o->parent())
      if (o == a) return true;
    return false;
  };
  // Moving from one button to its sibling exits the first and enters the second, while their
  // shared parent hears nothing. With nothing under the pointer the test is false for each object,
  // so the whole old chain is left.
  for (SceneObject* o = old; o && !isAncestorOrSelf(o, over); o = o->parent())
    Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
  for (SceneObject* o = over; o && !isAncestorOrSelf(o, old); o = o->parent())
    Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
}

// The press is handled before the release, so a button that goes down and up within one frame
// still gives down, up and click in that order.
void EventSystem::ProcessPress(PointerEventData& d, bool pressed, bool released, SceneObject* over) {
  if (pressed) {
    d.eligibleForClick = true;
    d.delta = {};
    d.dragging = false;
    // Reset before the handlers run, so that one of them can switch the threshold off for this
    // press.
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = over;

    // A press outside the current selection clears it; a selectable's own
    // down handler selects it again.
    if (GetEventHandler<ISelectHandler>(over) != selected_.Get()) SetSelectedGameObject(nullptr);

    SceneObject* pressedObject =
        ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // An element that handles clicks but not pointer-down still counts as pressed, otherwise it
    // could not be clicked.
    if (!pressedObject) pressedObject = GetEventHandler<IPointerClickHandler>(over);

    const double now = Engine::Current().clock().unscaledTime();
    if (pressedObject && pressedObject == d.pointerPress.Get() && now - d.clickTime < kDoubleClickTime)
      ++d.clickCount;
    else
      d.clickCount = 1;
    d.clickTime = now;
    d.pointerPress = pressedObject;
    d.rawPointerPress = over;

    // The drag target is chosen at the press and stays the same wherever the pointer moves
    // afterwards.
    d.pointerDrag = GetEventHandler<IDragHandler>(over);
    Execute<IInitializePotentialDragHandler>(d.pointerDrag.Get(), [&](IInitializePotentialDragHandler& h) {
      h.OnInitializePotentialDrag(d);
    });
  }

  if (released) {
    SceneObject* press = d.pointerPress.Get();
    // Pointer-up goes to the object that took the press, even when the release happens elsewhere;
    // only the click also depends on what lies under the pointer now.
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    SceneObject* clickHandler = GetEventHandler<IPointerClickHandler>(over);
    if (press && press == clickHandler && d.eligibleForClick)
      Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    d.eligibleForClick = false;
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
    // The end of the drag comes after pointer-up and click, and `dragging` is still true while
    // those handlers run.
    if (d.dragging) Execute<IEndDragHandler>(d.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.dragging = false;
    d.pointerDrag.Reset();
  }
}

void EventSystem::ProcessDrag(PointerEventData& d) {
  SceneObject* drag = d.pointerDrag.Get();
  if (!drag) return;
  const bool moving = d.delta.x != 0 || d.delta.y != 0;
  if (!moving) return;
  if (!d.dragging) {
    const float moved = (d.position - d.pressPosition).Length();
    // With a threshold of 10, a press at (100, 100) starts a drag at (106, 108), since the
    // distance is exactly 10. The distance is taken from the press point, so slow movement adds up
    // over frames.
    if (!d.useDragThreshold || moved >= static_cast<float>(pixelDragThreshold)) {
      Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
      d.dragging = true;
    }
  }
  if (!d.dragging) return;
  // An object that takes both the press and the drag keeps its press and can still be clicked on
  // release.
  if (SceneObject* press = d.pointerPress.Get(); press && press != drag) {
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    d.eligibleForClick = false;
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
  }
  // The handle is read again because the handlers called above may have changed it. The frame that
  // begins a drag also sends its first OnDrag.
  Execute<IDragHandler>(d.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

}  // namespace platform
